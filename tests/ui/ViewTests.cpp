// The integer-coordinate view: truncated frames, rounded moves, hide counts and wheel
// forwarding.
#include <gtest/gtest.h>

#include "ui/UIView.h"

namespace {

// Counts the wheel calls that reach this view and then lets the base class act, so forwarding
// still takes place.
class WheelView : public UIView {
public:
    explicit WheelView(uint32 flags) : UIView(flags, PRect(0, 0, 10, 10)) {}
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override
    {
        wheels++;
        UIView::MouseWheel(point, delta, modifiers);
    }
    int32 wheels = 0;
};

TEST(ViewTests, FrameIsTruncatedToWholePixels)
{
    // Rounding would give 11 for the left edge and 111 for the right, so the values tell
    // truncation from rounding.
    UIView view(0, PRect(10.7f, 20.2f, 110.9f, 40.5f));
    EXPECT_EQ(view.Frame(), PRect(10, 20, 110, 40));
}

TEST(ViewTests, MoveToRoundsAndCarriesChildren)
{
    UIView parent(0, PRect(10, 20, 50, 60));
    auto* child = new UIView(0, PRect(15, 25, 20, 30));
    parent.AddChild(child);
    // The target rounds to (12, 31), a shift of (2, 11), and the child moves by the same amount
    // from (15, 25) to (17, 36).
    parent.MoveTo(PPoint(12.4f, 30.6f), false);
    EXPECT_EQ(parent.Frame(), PRect(12, 31, 52, 71));
    EXPECT_EQ(child->Frame(), PRect(17, 36, 22, 41));
    // A width of -1 keeps the present 40 pixels; only the height changes, so the bottom becomes 31
    // + 50 = 81.
    parent.ResizeTo(-1, 50, false);
    EXPECT_EQ(parent.Frame(), PRect(12, 31, 52, 81));
}

TEST(ViewTests, ChildOfAHiddenViewTakesItsHideCount)
{
    UIView parent(0, PRect(0, 0, 10, 10));
    parent.Hide();
    auto* child = new UIView(0, PRect(0, 0, 5, 5));
    auto* grandchild = new UIView(0, PRect(0, 0, 2, 2));
    // Joined before the child enters the hidden parent, so the count has to travel down a finished
    // subtree.
    child->AddChild(grandchild);
    parent.AddChild(child);
    EXPECT_EQ(child->HideCount(), 1);
    EXPECT_EQ(grandchild->HideCount(), 1);
    parent.Show();
    EXPECT_EQ(grandchild->HideCount(), 0);
    EXPECT_EQ(parent.RemoveChild(child, false), 0);
    EXPECT_EQ(parent.CountChildren(), 0);
}

TEST(ViewTests, WheelForwardsToTheParentWithTheFlag)
{
    WheelView parent(0);
    auto* child = new WheelView(UI_FORWARD_MOUSE_WHEEL_TO_PARENT);
    parent.AddChild(child);
    child->DispatchMouseWheel(PPoint(1, 1), 1, 0);
    EXPECT_EQ(parent.wheels, 1);
}

} // namespace
