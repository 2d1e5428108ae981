// Element geometry: whole-pixel moves and sizes, data-position clamps and the wheel.
#include <gtest/gtest.h>

#include <vector>

#include "ui/UIElement.h"

namespace {

// The requested corner (10.4, 20.6) rounds to (10, 21), and the child moves by that same
// whole-pixel step, from (5, 5) to (15, 26). Child frames are kept in the same coordinates as the
// parent's, not relative to it, so a move has to shift them. The second MoveTo names the place the
// parent already has and must leave the child still.
TEST(ElementGeometryTests, MoveToRoundsAndCarriesTheChildren)
{
    UIElement parent(PRect(0, 0, 50, 50), "parent", 0, 0, 64000, 0, 64000, 0, 0);
    auto* child = new UIElement(PRect(5, 5, 10, 10), "child", 0, 0, 64000, 0, 64000, 0, 0);
    parent.AddChild(child);
    parent.MoveTo(PPoint(10.4f, 20.6f), false);
    EXPECT_EQ(parent.Frame(), PRect(10, 21, 60, 71));
    EXPECT_EQ(child->Frame(), PRect(15, 26, 20, 31));
    parent.MoveTo(PPoint(10, 21), false);
    EXPECT_EQ(child->Frame(), PRect(15, 26, 20, 31));
}

// A size of 99.5 rounds up to 100. A negative size means "leave this edge alone", so ResizeTo(-1,
// 30) changes the height and keeps the width of 100.
TEST(ElementGeometryTests, ResizeToRoundsAndKeepsNegativeEdges)
{
    UIElement element(PRect(0, 0, 10, 10), "e", 0, 0, 64000, 0, 64000, 0, 0);
    element.ResizeTo(99.5f, 10, false);
    EXPECT_EQ(element.Frame().Width(), 100);
    element.ResizeTo(-1, 30, false);
    EXPECT_EQ(element.Frame(), PRect(0, 0, 100, 30));
}

TEST(ElementGeometryTests, HitTestExcludesRightAndBottomEdges)
{
    UIElement element(PRect(10, 10, 20, 20), "e", 0, 0, 64000, 0, 64000, 0, 0);
    EXPECT_TRUE(element.HitTest(PPoint(10, 10)));
    EXPECT_FALSE(element.HitTest(PPoint(20, 15)));
    EXPECT_FALSE(element.HitTest(PPoint(15, 20)));
}

// The view is 200 x 100, so the furthest position is the data size less the view size: 1000 - 200
// = 800 across and 500 - 100 = 400 down. With data 150 wide that difference is negative, and the
// lower bound of 0 wins.
TEST(ElementGeometryTests, DataPositionClampsIntoTheDataRectangle)
{
    struct ClampCase {
        const char* name;
        PRect data;
        PPoint requested;
        PPoint expected;
    };
    const std::vector<ClampCase> cases = {
        {"past the right edge", PRect(0, 0, 1000, 500), PPoint(950, 10), PPoint(800, 10)},
        {"before the start", PRect(0, 0, 1000, 500), PPoint(-20, -5), PPoint(0, 0)},
        {"content narrower than the view", PRect(0, 0, 150, 500), PPoint(30, 10),
            PPoint(0, 10)},
        {"past the bottom edge", PRect(0, 0, 1000, 500), PPoint(0, 450), PPoint(0, 400)},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIElement element(PRect(0, 0, 200, 100), "e", 0, 0, 64000, 0, 64000, 0, 0);
        element.SetDataRect(c.data, 1, 1, false);
        element.SetDataPosition(c.requested, true);
        EXPECT_EQ(element.DataPosition(), c.expected);
    }
}

// DataPosition gives whole pixels, (11, 3), while ScrollOffset still holds the unrounded (10.6,
// 3.2), so small scroll steps are not lost to rounding.
TEST(ElementGeometryTests, UnclampedPositionKeepsTheRoundingRemainder)
{
    UIElement element(PRect(0, 0, 200, 100), "e", 0, 0, 64000, 0, 64000, 0, 0);
    element.SetDataPosition(PPoint(10.6f, 3.2f), false);
    EXPECT_EQ(element.DataPosition(), PPoint(11, 3));
    EXPECT_NEAR(element.ScrollOffset().x, 10.6f, 1e-5);
    EXPECT_NEAR(element.ScrollOffset().y, 3.2f, 1e-5);
}

TEST(ElementGeometryTests, ParentsDataPositionIsSharedOnlyWithAParent)
{
    UIElement parent(PRect(0, 0, 200, 100), "p", 0, 0, 64000, 0, 64000, 0, 0);
    auto* child = new UIElement(PRect(0, 0, 200, 100), "c", UI_USE_PARENTS_DATAPOSITION, 0,
        64000, 0, 64000, 0, 0);
    parent.AddChild(child);
    child->SetDataPosition(PPoint(7, 8), false);
    EXPECT_EQ(parent.DataPosition(), PPoint(7, 8));
    // With the same flag but no parent, the element stores the position itself.
    UIElement alone(PRect(0, 0, 10, 10), "a", UI_USE_PARENTS_DATAPOSITION, 0, 64000, 0, 64000,
        0, 0);
    alone.SetDataPosition(PPoint(3, 4), false);
    EXPECT_EQ(alone.DataPosition(), PPoint(3, 4));
}

// Here the data rectangle is smaller than the element, as a thumb is in its track. ScrollTo lets
// it travel 100 - 30 = 70, where SetDataPosition with clamping pins narrow content to 0.
TEST(ElementGeometryTests, ThumbFitsIntoItsTrack)
{
    UIElement track(PRect(0, 0, 100, 10), "track", 0, 0, 64000, 0, 64000, 0, 0);
    track.SetDataRect(PRect(0, 0, 30, 10), 1, 1);
    track.ScrollTo(PPoint(90, 0), true);
    EXPECT_EQ(track.DataPosition().x, 70);
    // No scroll call follows: SetDataRect itself brings the old position of 70 back to 0, because
    // 130 no longer fits into 100.
    track.SetDataRect(PRect(0, 0, 130, 10), 1, 1);
    EXPECT_EQ(track.DataPosition().x, 0);
}

// Counts the wheel calls that arrive. With forward set, the base class handles the event as well
// and may go on to call MouseWheel; without it, the event ends here.
class WheelElement : public UIElement {
public:
    WheelElement() : UIElement(PRect(0, 0, 10, 10), "w", 0, 0, 64000, 0, 64000, 0, 0) {}
    void MouseWheel(PPoint, float, uint32) override { wheels++; }
    void MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers) override
    {
        xyWheels++;
        if (forward)
            UIElement::MouseWheelXY(point, dx, dy, modifiers);
    }
    int32 wheels = 0;
    int32 xyWheels = 0;
    bool forward = true;
};

// At namespace scope, so the lambdas handed to SetWheelClock can use it without a capture.
int64 gWheelNow = 0;

TEST(ElementGeometryTests, WheelWithoutScrollbarsIsThrottled)
{
    UIElement::SetWheelClock([] { return gWheelNow; });
    WheelElement element;
    gWheelNow = 1000;
    element.MouseWheelXY(PPoint(1, 1), 0, 1, 0);
    // Only 5 after the event that was let through, so this one is dropped; the one at 1020 passes.
    gWheelNow = 1005;
    element.MouseWheelXY(PPoint(1, 1), 0, 1, 0);
    EXPECT_EQ(element.wheels, 1);
    gWheelNow = 1020;
    element.MouseWheelXY(PPoint(1, 1), 0, 1, 0);
    EXPECT_EQ(element.wheels, 2);
    // The clock belongs to the class, not to one element, so it must be cleared or later tests
    // would run on this one.
    UIElement::SetWheelClock(nullptr);
}

TEST(ElementGeometryTests, WheelReachesScrollbarsOfUpToFiveAncestors)
{
    // Each reading moves the clock on by 100, which keeps the throttle out of this test.
    UIElement::SetWheelClock([] { return gWheelNow += 100; });
    for (const int32 depth : {3, 6}) {
        SCOPED_TRACE(depth);
        UIElement top(2, "top", 1, 0);
        WheelElement scrollbar;
        scrollbar.forward = false;
        top.AttachScrollbars(nullptr, &scrollbar);
        UIElement* parent = &top;
        // The loop starts at 1 because top is itself an ancestor of the leaf: depth 3 adds two
        // groups and makes top the third ancestor, depth 6 makes it the sixth, out of reach.
        for (int32 i = 1; i < depth; i++) {
            auto* group = new UIElement(2, "g", 1, 0);
            parent->AddChild(group);
            parent = group;
        }
        auto* leaf = new WheelElement();
        parent->AddChild(leaf);
        leaf->MouseWheelXY(PPoint(0, 0), 0, 1, 0);
        EXPECT_EQ(scrollbar.xyWheels, depth <= 5 ? 1 : 0);
    }
    UIElement::SetWheelClock(nullptr);
}

} // namespace
