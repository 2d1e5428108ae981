// The standard panels in the test window: the arrow panel's side flips and its arrow
// sliding near the edges, the minimum sizes, the OK and Cancel row, the centred panel over
// its fading shade, the text entry panel delivering its text, and the movable panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "draw/FontManager.h"
#include "tests/ui/LayerWindow.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIRoundedBackground.h"
#include "ui/widgets/UITextControl.h"

namespace {

// Apart from the last test, which builds a background without a window, the tests open a panel in
// a fresh window of 400 by 300, look up its parts in the element tree and compare frames, flags
// and callback counts. Anchors close to an edge are what forces a panel to turn, slide or be cut.
// Clicks travel through the window's own routing, so a button test covers the path from the press
// to the closing of the layer. Fades run on a clock that the test advances by hand, so nothing
// waits in real time.
UIElement* content(float width, float height)
{
    // Minimum and maximum are equal in both directions, so the element asks for exactly this size
    // and the layout has no room to choose another.
    auto* element = new UIElement(PRect(0, 0, width, height), "content", 0, width, width,
        height, height, 0, 0);
    element->SetPreferredSize(width, height);
    return element;
}

struct PanelWindow : LayerWindow {
    UICalloutBackground* callout(layer_id id)
    {
        // The cast is unchecked: pass only the id of a panel opened at an anchor with
        // OpenStandardModalLayer, whose element is a callout background.
        return static_cast<UICalloutBackground*>(element(id));
    }
    void click(PPoint point)
    {
        // The mouse state is set before each event, so that code which polls the mouse while it
        // handles the press or the release sees the same point and button as the event.
        window->SetMouse(point, 1);
        window->QueueMouseButton(int32(point.x), int32(point.y), 0, 1, 1);
        window->SetMouse(point, 0);
        window->QueueMouseRelease(int32(point.x), int32(point.y));
    }
    // Returns null when nothing matches. The label counts only for UIButton; for another type it
    // is ignored and an element of that type is enough.
    template <class T> T* find(UIElement* tree, const char* label = nullptr)
    {
        return static_cast<T*>(tree->FindIf([label](UIElement* e) {
            auto* typed = dynamic_cast<T*>(e);
            if (typed == nullptr)
                return false;
            // Decided at compile time, so T needs a Label() only when it is UIButton.
            if constexpr (std::is_same_v<T, UIButton>)
                return label == nullptr || std::string(typed->Label()) == label;
            return true;
        }));
    }
};

PPoint centre(PRect frame)
{
    // Rounded down to whole pixels, so the cast to int32 in click() loses nothing: edges at 10 and
    // 15 give 12.
    return PPoint(std::floor((frame.left + frame.right) * 0.5f),
        std::floor((frame.top + frame.bottom) * 0.5f));
}

} // namespace

TEST(PanelTests, ArrowPanelTurnsOnceWhenItDoesNotFit)
{
    struct Case {
        const char* name;
        PRect anchor;
        int32 side;
        PPoint size;
        bool keepBelow;
        int32 finalSide;
    };
    // The content alone shows which sides fail: 340 + 100 is past the right edge at 400, 270 + 60
    // past the bottom at 300, 20 - 60 above the top. The last row fits on neither side (220 + 300
    // and 180 - 300), so it turns left once and stays there.
    const Case cases[] = {
        {"right fits", PRect(50, 100, 70, 120), SIDE_RIGHT, PPoint(100, 60), false, SIDE_RIGHT},
        {"right near the right edge turns left", PRect(320, 100, 340, 120), SIDE_RIGHT,
            PPoint(100, 60), false, SIDE_LEFT},
        {"left near the left edge turns right", PRect(30, 100, 50, 120), SIDE_LEFT,
            PPoint(100, 60), false, SIDE_RIGHT},
        {"left fits", PRect(300, 100, 320, 120), SIDE_LEFT, PPoint(100, 60), false, SIDE_LEFT},
        {"below near the bottom turns above", PRect(150, 250, 170, 270), SIDE_BELOW,
            PPoint(100, 60), false, SIDE_ABOVE},
        {"below near the bottom kept below", PRect(150, 250, 170, 270), SIDE_BELOW,
            PPoint(100, 60), true, SIDE_BELOW},
        {"above near the top turns below", PRect(150, 20, 170, 40), SIDE_ABOVE, PPoint(100, 60),
            false, SIDE_BELOW},
        {"too wide for either side: no second turn", PRect(180, 100, 220, 120), SIDE_RIGHT,
            PPoint(300, 60), false, SIDE_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWindow f;
        const layer_id id = f.window->OpenStandardModalLayer(c.anchor, c.side,
            content(c.size.x, c.size.y), nullptr, MODAL_NO_BUTTONS, 0, nullptr, false, false,
            c.keepBelow);
        ASSERT_NE(id, 0);
        UICalloutBackground* panel = f.callout(id);
        EXPECT_EQ(panel->ArrowSide(), c.finalSide);
        EXPECT_EQ(f.window->LayerFlags(id), 0x1504 | (c.keepBelow ? 0x2000 : 0));
        const PRect frame = panel->Frame();
        // Holds for every row, also for the panel that fits on neither side: it is pushed inside
        // and may then cover its anchor.
        EXPECT_GE(frame.left, 0);
        EXPECT_LE(frame.right, 400);
        EXPECT_GE(frame.top, 0);
        EXPECT_LE(frame.bottom, 300);
        if (c.keepBelow) {
            // Only 30 pixels are left between the anchor's bottom at 270 and the window's edge,
            // less than the content's 60, so the panel gives up height and not its place.
            EXPECT_EQ(frame.top, c.anchor.bottom);
            EXPECT_EQ(frame.bottom, 300); // cut to the window
        }
    }
}

TEST(PanelTests, ArrowSitsAtTheStartOrTheMiddleOfItsSide)
{
    for (const bool centred : {false, true}) {
        SCOPED_TRACE(centred);
        PanelWindow f;
        const PRect anchor(150, 50, 250, 70);
        const layer_id id = f.window->OpenStandardModalLayer(anchor,
            SIDE_BELOW | (centred ? SIDE_ARROW_CENTRED : 0), content(120, 60), nullptr,
            MODAL_NO_BUTTONS, 0, nullptr);
        UICalloutBackground* panel = f.callout(id);
        const PRect frame = panel->Frame();
        // ArrowTip() counts from the panel's own corner, so the corner is added to get a point in
        // the window.
        const PPoint tip = frame.LeftTop() + panel->ArrowTip();
        // The tip points at the middle of the anchor's bottom edge, (150 + 250) / 2 = 200, in both
        // rounds; what differs is how the panel lies around it.
        EXPECT_EQ(tip, PPoint(200, 70));
        // At the start the tip lies a corner and half an arrow from the left edge.
        const float radius = float(panel->fRadius);
        if (centred)
            EXPECT_NEAR(tip.x - frame.left, frame.Width() * 0.5f, 1);
        else
            EXPECT_EQ(tip.x - frame.left, radius + 12);
    }
}

TEST(PanelTests, PanelPushedInsideKeepsItsArrowOnTheAnchor)
{
    struct Case {
        const char* name;
        PRect anchor;
        int32 side;
        bool tipOnPoint;
    };
    // In the first row the tip belongs at x 350, but a panel with content 150 wide that starts
    // near there would pass 400. It moves left, and the arrow slides right along its side by as
    // much.
    const Case cases[] = {
        {"below, near the right edge", PRect(340, 50, 360, 70), SIDE_BELOW, true},
        {"below, at the very right edge: as far as the arrow slides", PRect(390, 50, 400, 70),
            SIDE_BELOW, false},
        {"below, near the left edge", PRect(10, 50, 40, 70), SIDE_BELOW | SIDE_ARROW_CENTRED,
            true},
        {"right, near the bottom", PRect(50, 270, 70, 290), SIDE_RIGHT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWindow f;
        const layer_id id = f.window->OpenStandardModalLayer(c.anchor, c.side,
            content(150, 60), nullptr, MODAL_NO_BUTTONS, 0, nullptr);
        UICalloutBackground* panel = f.callout(id);
        const PRect frame = panel->Frame();
        EXPECT_GE(frame.left, 0);
        EXPECT_LE(frame.right, 400);
        EXPECT_LE(frame.bottom, 300);
        const PPoint tip = frame.LeftTop() + panel->ArrowTip();
        // The mask drops SIDE_ARROW_CENTRED, which one row adds. The rows use only right and
        // below, so two formulas are enough; a row with another side needs its own.
        const PPoint point = (c.side & 3) == SIDE_RIGHT
            ? PPoint(c.anchor.right, centre(c.anchor).y)
            : PPoint(centre(c.anchor).x, c.anchor.bottom);
        if (c.tipOnPoint) {
            EXPECT_EQ(tip, point);
        } else {
            // The anchor's middle is at x 395, too close to the edge for the arrow, which cannot
            // slide into the panel's corner. The test asks only that the panel touches the edge
            // and the tip is in its right half.
            EXPECT_EQ(frame.right, 400);
            EXPECT_GT(tip.x, frame.left + frame.Width() * 0.5f);
        }
    }
}

TEST(PanelTests, MinimumSizesOnlyRaise)
{
    struct Case {
        float minWidth;
        float minHeight;
        bool raised;
    };
    float plainWidth = 0, plainHeight = 0;
    // The first row must be one that raises nothing, since its frame becomes the measure for the
    // others. Zero, negative and too small minimums must all leave that size as it is.
    for (const Case c : {Case{0, 0, false}, Case{-1, -1, false}, Case{5, 5, false},
             Case{250, 200, true}}) {
        SCOPED_TRACE(testing::Message() << c.minWidth << " x " << c.minHeight);
        PanelWindow f;
        // The anchor ends at y 40, so a height of 200 reaches only 240 and the raised panel is not
        // cut by the window.
        const layer_id id = f.window->OpenStandardModalLayer(PRect(150, 20, 170, 40), SIDE_BELOW,
            content(80, 40), nullptr, MODAL_NO_BUTTONS, 0, nullptr, false, false, false, false,
            c.minWidth, c.minHeight);
        const PRect frame = f.element(id)->Frame();
        if (plainWidth == 0) {
            plainWidth = frame.Width();
            plainHeight = frame.Height();
        }
        EXPECT_EQ(frame.Width(), c.raised ? c.minWidth : plainWidth);
        EXPECT_EQ(frame.Height(), c.raised ? c.minHeight : plainHeight);
    }
}

TEST(PanelTests, ButtonRowHasCancelThenOKOfOneWidth)
{
    PanelWindow f;
    int32 oks = 0;
    const layer_id id = f.window->OpenStandardModalLayer(PRect(150, 20, 170, 40), SIDE_BELOW,
        content(200, 40), "Rename", MODAL_OK | MODAL_CANCEL, 0, [&oks] { oks++; });
    UIElement* panel = f.element(id);
    auto* cancel = f.find<UIButton>(panel, "Cancel");
    auto* ok = f.find<UIButton>(panel, "OK");
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(ok, nullptr);
    // The panel carries its OK button as user data, so that slot is taken and not free for a
    // caller's own use.
    EXPECT_EQ(panel->UserData(), ok);
    float width = 0;
    // Both buttons get the measured width of the padded longer word, so OK is as wide as Cancel.
    FontManager::Get()->TextWidth("____Cancel____", &width, nullptr, nullptr);
    EXPECT_EQ(cancel->Frame().Width(), width);
    EXPECT_EQ(ok->Frame().Width(), width);
    // The added 1 lets the two edges touch.
    EXPECT_LT(cancel->Frame().right, ok->Frame().left + 1);
    EXPECT_GT(ok->Frame().top, f.find<UILabel>(panel)->Frame().bottom);

    // The point is worked out before the click; the click closes the layer, so panel, cancel and
    // ok must not be used after it.
    f.click(centre(ok->Frame()));
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(f.window->HasLayer(id));
}

TEST(PanelTests, CancelClosesWithoutOK)
{
    PanelWindow f;
    int32 oks = 0;
    int32 closed = 0;
    const layer_id id = f.window->OpenStandardModalLayer(PRect(150, 20, 170, 40), SIDE_BELOW,
        content(200, 40), nullptr, MODAL_OK | MODAL_CANCEL, 0, [&oks] { oks++; });
    f.window->SetLayerCallback(id, [&closed](layer_id) { closed++; });
    f.click(centre(f.find<UIButton>(f.element(id), "Cancel")->Frame()));
    EXPECT_EQ(oks, 0);
    // Cancel still reports through the layer callback, so code that must act on every close
    // belongs there and not in the OK function.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(f.window->HasLayer(id));
}

TEST(PanelTests, CentredPanelDimsTheWindowAndTheShadeFadesWithIt)
{
    PanelWindow f;
    const layer_id id = f.window->OpenStandardModalLayer2(content(120, 80), "Settings",
        MODAL_OK, 0, nullptr);
    ASSERT_NE(id, 0);
    EXPECT_EQ(f.window->LayerFlags(id), 0x9504);
    const PRect frame = f.element(id)->Frame();
    // Half the size is rounded down before it is taken from the window's centre at (200, 150): a
    // width of 125 would give 200 - 62 = 138.
    EXPECT_EQ(frame.left, 200 - std::floor(frame.Width() * 0.5f));
    EXPECT_EQ(frame.top, 150 - std::floor(frame.Height() * 0.5f));
    // The shade is a layer of its own at the bottom of the stack, and its id is known only from
    // that position.
    const layer_id shade = f.window->LayerAt(0)->id;
    EXPECT_EQ(f.window->LayerFlags(shade), LAYER_SHADE);
    EXPECT_EQ(f.opacity(shade), 0);
    f.window->Clock().Advance(500000);
    // Advancing the clock changes nothing by itself; the opacity follows at the next Tick.
    f.window->Tick();
    EXPECT_FLOAT_EQ(f.opacity(shade), 0.4f);

    // The panel's closing starts the shade's way back from 0.4. After 125000 it is about half way,
    // at 0.2, and after 250000 in all the layer is gone.
    f.window->CloseLayer(id, true, true);
    EXPECT_TRUE(f.window->HasLayer(shade));
    f.window->Clock().Advance(125000);
    f.window->Tick();
    EXPECT_NEAR(f.opacity(shade), 0.2f, 0.01f);
    f.window->Clock().Advance(125000);
    f.window->Tick();
    EXPECT_FALSE(f.window->HasLayer(shade));
}

TEST(PanelTests, BareCentredPanelIsTheContentWithMarginsAndButtons)
{
    PanelWindow f;
    UIElement* bare = new UIElement(2, "bare", 0, 0);
    bare->AddChildQuietly(content(120, 80));
    const layer_id id = f.window->OpenStandardModalLayer2(bare, nullptr, MODAL_OK | MODAL_CANCEL,
        1, nullptr);
    // Nothing is wrapped around the element that was passed in: it becomes the layer's element
    // itself, and the margins and buttons are added to it.
    EXPECT_EQ(f.element(id), bare);
    float left, top, right, bottom;
    bare->GetMargins(&left, &top, &right, &bottom);
    EXPECT_EQ(PRect(left, top, right, bottom), PRect(10, 10, 10, 10));
    EXPECT_NE(f.find<UIButton>(bare, "OK"), nullptr);
    EXPECT_NE(f.find<UIButton>(bare, "Cancel"), nullptr);
}

TEST(PanelTests, TextEntryPanelDeliversItsTextHoweverItCloses)
{
    struct Case {
        const char* name;
        const char* typed; // null: never edited
        bool byOutsideClick;
    };
    const Case cases[] = {
        {"never edited, closed outside", nullptr, true},
        {"typed, ended by the field", "Kick 02", false},
        {"typed, closed outside", "Snare", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWindow f;
        // A start value that no row delivers, so a callback that never ran cannot pass for one
        // that brought an empty text.
        std::string delivered = "(nothing)";
        int32 deliveries = 0;
        const layer_id id = f.window->OpenStandardModalTextEditingLayer2("Name", "Kick 01", 0,
            PRect(100, 100, 120, 120), SIDE_BELOW, [&](PString text) {
                delivered = text.String();
                deliveries++;
            });
        ASSERT_NE(id, 0);
        EXPECT_EQ(f.window->LayerFlags(id) & (LAYER_MODAL | LAYER_CLOSE_ON_OUTSIDE_CLICK),
            LAYER_MODAL | LAYER_CLOSE_ON_OUTSIDE_CLICK);
        auto* field = f.find<UITextControl>(f.element(id));
        ASSERT_NE(field, nullptr);
        if (c.typed != nullptr) {
            f.window->DrawPass(); // the field starts editing when drawn
            // Must come before the typing: the expected result is the typed text alone, without
            // the initial "Kick 01".
            f.window->FlyingTextKeyDown('A', 2);
            f.window->TypeText(c.typed);
        }
        if (c.byOutsideClick)
            f.click(PPoint(390, 290));
        else
            f.window->FinishFlyingTextControl(1);
        EXPECT_FALSE(f.window->HasLayer(id));
        // Ending the edit and closing the panel are both occasions to deliver, and the text must
        // still come exactly once.
        EXPECT_EQ(deliveries, 1);
        EXPECT_EQ(delivered, c.typed != nullptr ? c.typed : "Kick 01");
    }
}

TEST(PanelTests, SizeOutPointersFollowResizes)
{
    PanelWindow f;
    float width = -1, height = -1;
    // Wide limits instead of content(), whose fixed size would not follow a resize.
    auto* flexible = new UIElement(PRect(0, 0, 80, 40), "content", 0, 80, 64000, 40, 64000,
        1, 0);
    // The panel keeps both pointers and writes through them later, so the variables must stay
    // valid as long as its resize callback can run.
    const layer_id id = f.window->OpenStandardLayer(PRect(150, 20, 170, 40), SIDE_BELOW,
        flexible, true, 0, 0, &width, &height, nullptr, true, false, false);
    EXPECT_EQ(f.window->LayerFlags(id), 0x1504 | 0x80 | 0x40);
    f.window->ResizeLayer(id, 220, 160);
    UILayerRecord* record = f.window->FindLayer(id);
    ASSERT_TRUE(record->resizedCallback);
    // The sizes are written by this callback, so the test calls it by hand after ResizeLayer and
    // before it reads them.
    record->resizedCallback(id);
    EXPECT_EQ(width, 220);
    EXPECT_EQ(height, 160);
}

TEST(PanelTests, MovablePanelHasATitleBarAndCloses)
{
    PanelWindow f;
    const layer_id id = f.window->OpenStandardMovableLayer(PPoint(30, 40), content(150, 90),
        "Inspector", true, true, 0xff303030, 0, 6, 0xff808080, 1);
    ASSERT_NE(id, 0);
    EXPECT_EQ(f.window->LayerFlags(id), 0x160 | 0x80);
    UIElement* panel = f.element(id);
    EXPECT_EQ(panel->Frame().LeftTop(), PPoint(30, 40));
    // No label is given, so this relies on the content having no button of its own; the help text
    // then confirms which one was found.
    auto* close = f.find<UIButton>(panel);
    ASSERT_NE(close, nullptr);
    EXPECT_STREQ(close->HelpText(), "Close");
    auto* title = f.find<UILabel>(panel);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->Text(), "Inspector");
    EXPECT_LE(close->Frame().right, title->Frame().left);
    f.click(centre(close->Frame()));
    EXPECT_FALSE(f.window->HasLayer(id));
}

TEST(PanelTests, TitledBackgroundIsBuiltDetached)
{
    // There is no window fixture here, so the test loads the fonts for the title itself.
    LoadTestFonts();
    UIRoundedBackground* plain = UIWindowBase::PrepareBackgroundWithTitle(false, nullptr,
        "Tools", false, false, true, 0xff202020, 0, 4, 0xff000000, 2);
    EXPECT_EQ(plain->Window(), nullptr);
    EXPECT_TRUE(plain->fWindowHandle);
    // A background that serves as the window's handle has to receive presses, so the flag goes
    // with fWindowHandle.
    EXPECT_NE(plain->Flags() & UI_REQUIRES_MOUSE_DOWN_EVENTS, 0u);
    EXPECT_EQ(plain->CountChildren(), 1); // the header with its title only
    EXPECT_GT(plain->Frame().Width(), 0);
    // It was never added to a window or a parent, so the caller owns it and must delete it.
    delete plain;
}
