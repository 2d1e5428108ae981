// UIExpander: its size from the font, the target left as it is until the user acts,
// presses inside the inset frame that show and hide the target (and drop it out of the
// layout) while the owner's variable follows, and the triangle drawn for each state.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "draw/FontManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIExpander.h"

namespace {

// A column holding the expander, the panel it shows and hides, and a row below them.
struct ExpanderWindow {
    // Members are initialised in the order they are declared, and that order matters: the fonts
    // come before the expander, which takes its size from them, and the panel and shown exist
    // before the expander is given them.
    FontManager* fonts = LoadTestFonts();
    TestWindow* window = new TestWindow(PRect(0, 0, 200, 200));
    UIElement* root = new UIElement(2, "root", 1, 1);
    UIElement* panel = new UIElement(PRect(0, 0, 1, 1), "panel", 0, 50, 200, 30, 30, 0, 0);
    UIElement* below = new UIElement(PRect(0, 0, 1, 1), "below", 0, 50, 200, 20, 20, 0, 0);
    // The expander writes 0 or 1, so -1 shows that it has not written yet.
    int32 shown = -1;
    UIExpander* expander = new UIExpander(panel, true, &shown, nullptr);

    ExpanderWindow()
    {
        window->SetRootElement(root, false, true, false);
        root->AddChild(expander);
        root->AddChild(panel);
        root->AddChild(below);
        window->PlatformShow();
        settle();
    }
    ~ExpanderWindow() { delete window; }
    // A pass can leave another layout pending, so up to three are run for that, and then one more
    // in any case. The limit keeps a layout that never comes to rest from hanging the test.
    void settle()
    {
        for (int32 pass = 0; pass < 3 && window->HasPendingLayout(); pass++)
            window->DrawPass();
        window->DrawPass();
    }
    // Calls MouseDown directly, with the window lock held around it. The point uses the same
    // coordinates as the expander's Frame().
    void press(PPoint point)
    {
        window->LockWindow();
        expander->MouseDown(point, 1, 1, 0);
        window->UnlockWindow();
    }
};

TEST(ExpanderTests, SizeFollowsTheTextHeightAndTheTargetIsLeftAlone)
{
    ExpanderWindow scene;
    // The text height is cut to a whole number: 17.6 would give a square of 17.
    const float size = float(int32(FontManager::Get()->TextHeight(nullptr)));
    EXPECT_EQ(scene.expander->Frame().Width(), size);
    EXPECT_EQ(scene.expander->Frame().Height(), size);
    EXPECT_EQ(scene.panel->HideCount(), 0);
    EXPECT_EQ(scene.shown, -1);
    EXPECT_NE(scene.panel->Flags() & UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN, 0u);

    UIElement other(PRect(0, 0, 1, 1), "other", 0, 1, 1, 1, 1, 0, 0);
    other.Hide();
    int32 variable = 7;
    // The target is already hidden and the state given is collapsed. Its count stays 1 instead of
    // rising to 2, and the variable keeps its 7; just the layout flag is set.
    scene.expander->SetTarget(&other, false, &variable);
    EXPECT_EQ(other.HideCount(), 1);
    EXPECT_EQ(variable, 7);
    EXPECT_NE(other.Flags() & UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN, 0u);
    EXPECT_FALSE(scene.expander->IsExpanded());
    // Points the expander back at the panel, because other and variable are gone at the end of
    // this test while the expander lives on until the scene is destroyed.
    scene.expander->SetTarget(scene.panel, true, &scene.shown);
}

TEST(ExpanderTests, PressesInsideTheInsetFrameShowAndHideTheTarget)
{
    ExpanderWindow scene;
    const PRect frame = scene.expander->Frame();
    // Taken while the panel is shown. The panel is fixed at 30 high, so hiding it has to move the
    // row up by 30 plus one spacing.
    const float belowTop = scene.below->Frame().top;
    struct Case {
        PPoint point;
        bool expanded;
        int32 variable;
    };
    // The presses run in order on one scene, each starting from the state the last one left. (1,
    // 1) misses and (2, 2) hits, so the inset is 2 and its left and top edges count as inside. At
    // the far corner a distance of 2 still misses, and 3 hits.
    const std::vector<Case> cases = {
        {frame.LeftTop() + PPoint(1, 1), true, -1},
        {frame.LeftTop() + PPoint(2, 2), false, 0},
        {PPoint(frame.right - 2, frame.bottom - 2), false, 0},
        {PPoint(frame.right - 3, frame.bottom - 3), true, 1},
    };
    for (const Case& c : cases) {
        scene.press(c.point);
        scene.settle();
        EXPECT_EQ(scene.expander->IsExpanded(), c.expanded) << c.point.x;
        EXPECT_EQ(scene.shown, c.variable) << c.point.x;
        EXPECT_EQ(scene.panel->HideCount(), c.expanded ? 0 : 1) << c.point.x;
        // A hidden panel frees its place for the row below.
        EXPECT_EQ(scene.below->Frame().top,
            c.expanded ? belowTop : belowTop - 30 - scene.root->Spacing())
            << c.point.x;
    }
}

TEST(ExpanderTests, SetExpandedWithTheSameStateChangesNothing)
{
    ExpanderWindow scene;
    // Already expanded: no layout is asked for and the variable isn't written, so it still holds
    // -1.
    scene.expander->SetExpanded(true);
    EXPECT_FALSE(scene.window->HasPendingLayout());
    EXPECT_EQ(scene.shown, -1);
    scene.expander->SetExpanded(false);
    EXPECT_TRUE(scene.window->HasPendingLayout());
    EXPECT_EQ(scene.shown, 0);
    EXPECT_EQ(scene.panel->HideCount(), 1);

    // Neither a target nor a variable is required; the state changes all the same.
    UIExpander detached(nullptr, false, nullptr, nullptr);
    detached.SetExpanded(true);
    EXPECT_TRUE(detached.IsExpanded());
}

TEST(ExpanderTests, EachStateDrawsItsOwnTriangle)
{
    ExpanderWindow scene;
    // Draws into a new bitmap each time, so nothing of one state is left in the picture of the
    // other.
    auto draw = [&] {
        auto canvas = std::make_unique<PBitmap>(PRect(0, 0, 40, 40), 4);
        scene.expander->Draw(*canvas, canvas->Bounds());
        return canvas;
    };
    const std::unique_ptr<PBitmap> open = draw();
    scene.expander->SetExpanded(false);
    const std::unique_ptr<PBitmap> closed = draw();
    // A pixel counts as drawn when its top byte is above 0x40, that is 64 of 255, so faint edge
    // pixels do not widen the measured bounds.
    auto inked = [](uint32 pixel) { return (pixel >> 24) > 0x40; };
    const PRect frame = scene.expander->Frame();
    for (const PBitmap* picture : {open.get(), closed.get()}) {
        const PRect ink = InkBounds(*picture, inked);
        ASSERT_TRUE(ink.IsValid());
        EXPECT_GE(ink.left, frame.left);
        EXPECT_LE(ink.right, frame.right);
        EXPECT_LE(ink.bottom, frame.bottom);
    }
    // Both canvases have the same size, so one byte count serves for both.
    EXPECT_NE(std::memcmp(open->pixels, closed->pixels, size_t(open->ByteSize())), 0);
}

} // namespace
