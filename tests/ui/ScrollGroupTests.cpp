// UIScrollGroup on the test window: the placement table with borders and square corners,
// limits, moving-content scrolling, the wheel with Shift, and the corner.
#include <gtest/gtest.h>

#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UIScrollbar.h"

namespace {

// Builds scroll groups under the root of a test window and checks the frames, limits and bar
// states they arrive at. Most tests add a group around a plain element, set the bar thicknesses
// where numbers depend on them, give the group a rectangle and then read the frames back.
// ScrollBar(true) is the vertical bar and ScrollBar(false) the horizontal one. Content is normally
// resized to the space left over, while moving content keeps its full size and is shifted instead.
UIElement* plainElement(const char* name, float width = 10, float height = 10)
{
    return new UIElement(PRect(0, 0, width, height), name, UI_WILL_DRAW, 1, 64000, 1, 64000,
        1, 0);
}

// The destructor deletes the window alone; the root and the groups added under it are not deleted
// here.
struct GroupFixture {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIElement* root = plainElement("root", 400, 300);
    GroupFixture() { window->SetRootElement(root, false, true, false); }
    ~GroupFixture() { delete window; }

    UIScrollGroup* add(UIScrollGroup* group)
    {
        root->AddChild(group);
        return group;
    }
};

// Turns a size into edges, as PRect takes left, top, right and bottom: boxAt(285, 1, 14, 184) is
// PRect(285, 1, 299, 185).
PRect boxAt(float x, float y, float width, float height)
{
    return PRect(x, y, x + width, y + height);
}

// Placement 0 hides a bar, 1 puts it at the left or top and 2 at the right or bottom. In the first
// row the content is 300 - 2 - 14 = 284 wide and 200 - 2 - 14 = 184 high.
TEST(ScrollGroupTests, PlacesBarsAndContentByPlacement)
{
    struct Case {
        int32 flags;
        int32 horizontal, vertical;
        float hThickness, vThickness;
        PRect content, hBar, vBar;
    };
    // In a 300 x 200 rectangle at (0, 0); flags 2 and 66 add a border of width 1.
    const Case cases[] = {
        {66, 2, 2, 14, 14, boxAt(1, 1, 284, 184), boxAt(1, 185, 284, 14), boxAt(285, 1, 14, 184)},
        {2, 2, 2, 14, 20, boxAt(1, 1, 278, 184), boxAt(1, 185, 278, 14), boxAt(279, 1, 20, 184)},
        {66, 2, 2, 14, 20, boxAt(1, 1, 278, 184), boxAt(1, 185, 278, 14), boxAt(279, 1, 20, 178)},
        {0, 0, 0, 14, 14, boxAt(0, 0, 300, 200), PRect(), PRect()},
        {0, 0, 1, 14, 14, boxAt(14, 0, 286, 200), PRect(), boxAt(0, 0, 14, 200)},
        {0, 0, 2, 14, 14, boxAt(0, 0, 286, 200), PRect(), boxAt(286, 0, 14, 200)},
        {0x40, 0, 2, 14, 14, boxAt(0, 0, 286, 200), PRect(), boxAt(286, 0, 14, 186)},
        {0, 1, 0, 14, 14, boxAt(0, 14, 300, 186), boxAt(0, 0, 300, 14), PRect()},
        {0, 2, 0, 14, 14, boxAt(0, 0, 300, 186), boxAt(0, 186, 300, 14), PRect()},
        {0, 1, 1, 14, 14, boxAt(14, 14, 286, 186), boxAt(14, 0, 286, 14), boxAt(0, 14, 14, 186)},
        {0, 1, 2, 14, 14, boxAt(0, 14, 286, 186), boxAt(0, 0, 286, 14), boxAt(286, 14, 14, 186)},
        {0, 2, 1, 14, 14, boxAt(14, 0, 286, 186), boxAt(14, 186, 286, 14), boxAt(0, 0, 14, 186)},
    };
    for (const Case& c : cases) {
        GroupFixture f;
        UIElement* content = plainElement("content");
        auto* group = f.add(new UIScrollGroup(c.flags, "scroller", c.horizontal, c.vertical,
            content));
        // Both thicknesses are set even where a bar is hidden; the expected frames show that a
        // hidden bar takes no space.
        group->ScrollBar(false)->SetThickness(c.hThickness);
        group->ScrollBar(true)->SetThickness(c.vThickness);
        group->LayoutInRect(PRect(0, 0, 300, 200));
        const auto label = ::testing::Message() << "flags " << c.flags << " placements "
                                                << c.horizontal << ", " << c.vertical;
        EXPECT_EQ(content->Frame(), c.content) << label;
        if (c.horizontal != 0)
            EXPECT_EQ(group->ScrollBar(false)->Frame(), c.hBar) << label;
        else
            EXPECT_TRUE(group->ScrollBar(false)->IsHidden()) << label;
        if (c.vertical != 0)
            EXPECT_EQ(group->ScrollBar(true)->Frame(), c.vBar) << label;
        else
            EXPECT_TRUE(group->ScrollBar(true)->IsHidden()) << label;
        // The group keeps a bar object for placement 0, but the content must get null for it.
        EXPECT_EQ(content->Scrollbar(false),
            c.horizontal != 0 ? group->ScrollBar(false) : nullptr) << label;
    }
}

TEST(ScrollGroupTests, BorderAndBarsAddToTheContentsLimits)
{
    GroupFixture f;
    UIElement* content = plainElement("content");
    content->SetSizeLimits(50, 500, 40, 400, 1, 0);
    auto* group = f.add(new UIScrollGroup(2, "scroller", 2, 2, content));
    group->ScrollBar(false)->SetThickness(14);
    group->ScrollBar(true)->SetThickness(14);
    group->CalculateLimits();
    float minWidth, maxWidth, minHeight, maxHeight;
    group->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, nullptr, nullptr);
    // The vertical bar widens the limits and the horizontal bar heightens them, and the border
    // adds 1 on each side: 50 + 14 + 2 = 66 at least, 500 + 14 + 2 = 516 at most.
    EXPECT_EQ(minWidth, 50 + 14 + 2);
    EXPECT_EQ(maxWidth, 500 + 14 + 2);
    EXPECT_EQ(minHeight, 40 + 14 + 2);
    EXPECT_EQ(maxHeight, 400 + 14 + 2);
    EXPECT_NE(group->Border(), nullptr);
    EXPECT_NE(group->Border()->Flags() & UI_SCROLLGROUP_BORDER_SPECIAL_HANDLING, 0u);
}

TEST(ScrollGroupTests, MovingContentScrollsByTheBarsPosition)
{
    GroupFixture f;
    UIElement* content = plainElement("content", 200, 1000);
    // Equal minimum and maximum fix the content at 200 x 1000, so the group, 214 wide to leave 14
    // for the bar, shows 300 of its 1000 rows: a proportion of 0.3.
    content->SetSizeLimits(200, 200, 1000, 1000, 0, 0);
    auto* group = f.add(new UIScrollGroup(SCROLLGROUP_MOVE_CONTENT, "scroller", 0, 2, content));
    group->ScrollBar(true)->SetThickness(14);
    group->CalculateLimits();
    group->MoveTo(PPoint(0, 0), false);
    group->ResizeTo(214, 300, false);
    group->LayoutInRect(PRect(0, 0, 214, 300));
    EXPECT_EQ(content->Frame(), PRect(0, 0, 200, 1000));
    float position, proportion;
    group->ScrollBar(true)->GetPositionAndProportion(&position, &proportion);
    EXPECT_FLOAT_EQ(proportion, 0.3f);
    content->ScrollTo(PPoint(0, 200), true);
    PBitmap* surface = f.window->Surface();
    // Draw is called directly here, so the test holds the window lock around it; the moved frame
    // and bar position are read after it.
    f.window->LockWindow();
    group->Draw(*surface, surface->ClipRect());
    f.window->UnlockWindow();
    EXPECT_EQ(content->Frame().top, -200);
    group->ScrollBar(true)->GetPositionAndProportion(&position, &proportion);
    // Position is a share of the scrollable range, not of the content: 1000 - 300 = 700, so 200
    // gives about 0.286.
    EXPECT_FLOAT_EQ(position, 200.0f / 700);
}

TEST(ScrollGroupTests, ShiftTurnsTheWheelToTheHiddenHorizontalBar)
{
    GroupFixture f;
    UIElement* content = plainElement("content");
    auto* group = f.add(new UIScrollGroup(0, "scroller", 0, 2, content));
    // The last argument carries the modifiers, 1 being Shift. The horizontal bar has placement 0,
    // yet its animator must run, and the vertical one is checked before the next turn starts it.
    group->MouseWheel(PPoint(), 1, 1);
    EXPECT_TRUE(group->ScrollBar(false)->Animator().IsRunning());
    EXPECT_FALSE(group->ScrollBar(true)->Animator().IsRunning());
    group->MouseWheel(PPoint(), 1, 0);
    EXPECT_TRUE(group->ScrollBar(true)->Animator().IsRunning());
}

TEST(ScrollGroupTests, CornerExistsOnlyForMovingContent)
{
    GroupFixture f;
    auto* plain = f.add(new UIScrollGroup(0, "scroller", 2, 2, plainElement("a")));
    plain->ShowCorner();
    EXPECT_EQ(plain->Corner(), nullptr);
    EXPECT_NE(plain->Flags() & UI_REQUIRES_MOUSE_DOWN_EVENTS, 0u);
    auto* moving = f.add(new UIScrollGroup(SCROLLGROUP_MOVE_CONTENT, "filescroller", 2, 2,
        plainElement("b")));
    moving->ShowCorner();
    ASSERT_NE(moving->Corner(), nullptr);
    moving->LayoutInRect(PRect(0, 0, 300, 200));
    // The corner is a square with the vertical bar's thickness as its side, read from the bar so
    // that the test does not depend on the default.
    const float g = moving->ScrollBar(true)->Thickness();
    EXPECT_EQ(moving->Corner()->Frame(), PRect(300 - g, 200 - g, 300, 200));
}

TEST(ScrollGroupTests, SetPlacementShowsAndHidesTheBar)
{
    GroupFixture f;
    UIElement* content = plainElement("content");
    auto* group = f.add(new UIScrollGroup(0, "scroller", 0, 2, content));
    group->MoveTo(PPoint(0, 0), false);
    group->ResizeTo(300, 200, false);
    // No LayoutInRect follows, so SetPlacement itself must lay the content out again within the
    // 300 x 200 size set above; hiding the bar later gives the full 200 back.
    group->SetPlacement(false, 2);
    EXPECT_FALSE(group->ScrollBar(false)->IsHidden());
    EXPECT_EQ(content->Frame().Height(), 200 - group->ScrollBar(false)->Thickness());
    group->SetPlacement(false, 0);
    EXPECT_TRUE(group->ScrollBar(false)->IsHidden());
    EXPECT_EQ(content->Frame().Height(), 200);
}

} // namespace
