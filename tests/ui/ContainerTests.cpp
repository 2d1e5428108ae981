// The flow group's rows, the stack view's pages and the column group's columns, laid out
// in the test window; and AddChildren4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/UIColorManager.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIColumnGroup.h"
#include "ui/widgets/UIFlowGroup.h"
#include "ui/widgets/UIStackView.h"

namespace {

// A child of a fixed preferred size.
class Box : public UIElement {
public:
    // The limits of 1 to 64000 are wide enough that the preferred size, not a limit, decides the
    // expected places, unless a test narrows them.
    Box(float width, float height, uint32 flags = 0)
        : UIElement(PRect(0, 0, width, height), nullptr, flags, 1, 64000, 1, 64000, 0, 0),
          fWidth(width), fHeight(height)
    {
    }
    // Goes back to the constructor's size each time, whatever frame a layout has given the box
    // since.
    void ResetPreferredSize() override { SetPreferredSize(fWidth, fHeight); }

private:
    float fWidth;
    float fHeight;
};

// One group of boxes, 20 high, with the places they should get in a window 100 wide. Hidden
// children have no entry in the list of places.
struct FlowCase {
    const char* name;
    uint32 options;
    std::vector<float> widths;
    std::vector<int32> hidden; // indexes hidden and excluded from layout when hidden
    // Expected (x, row) of each child that takes part; row r lies at r * (20 + 4).
    std::vector<std::pair<float, int32>> places;
};

} // namespace

TEST(ContainerTests, FlowGroupWrapsChildrenIntoRows)
{
    // With gaps of 4, three boxes of 30 take 98 and a fourth would need 132, so it wraps. In the
    // pair that never parts, 20 + 4 + 50 + 4 + 20 = 98 would fit the third box, but its partner of
    // 40 would not, so both move down. With one box hidden, the other three take 98 again and
    // share a row. A box of 150 still starts at x 0 in the first row, with no empty row before it.
    const std::vector<FlowCase> cases = {
        {"five of 30 in 100", 0, {30, 30, 30, 30, 30}, {},
            {{0, 0}, {34, 0}, {68, 0}, {0, 1}, {34, 1}}},
        {"pairs of 40 in 100", UIFlowGroup::kKeepPairs, {40, 40, 40, 40}, {},
            {{0, 0}, {44, 0}, {0, 1}, {44, 1}}},
        {"a pair never parts", UIFlowGroup::kKeepPairs, {20, 50, 20, 40}, {},
            {{0, 0}, {24, 0}, {0, 1}, {24, 1}}},
        {"hidden child leaves no gap", 0, {30, 30, 30, 30}, {1},
            {{0, 0}, {34, 0}, {68, 0}}},
        {"wider than the group", 0, {150, 30}, {}, {{0, 0}, {0, 1}}},
    };
    for (const FlowCase& c : cases) {
        TestWindow* window = new TestWindow(PRect(0, 0, 100, 300));
        auto* flow = new UIFlowGroup(100, c.options);
        flow->SetSpacing(4);
        window->SetRootElement(flow, false, true, false);
        std::vector<UIElement*> children;
        for (size_t i = 0; i < c.widths.size(); i++) {
            auto* box = new Box(c.widths[i], 20, UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
            flow->AddChildQuietly(box);
            children.push_back(box);
        }
        // Hiding comes before the window is shown, so the first layout already has to leave these
        // boxes out.
        for (int32 index : c.hidden)
            children[size_t(index)]->Hide();
        window->PlatformShow();
        window->DrawPass();

        // Counts visible children only, because the expected places skip the hidden ones and the
        // two lists can't share an index.
        size_t placed = 0;
        for (size_t i = 0; i < children.size(); i++) {
            if (children[i]->IsHidden(flow))
                continue;
            ASSERT_LT(placed, c.places.size()) << c.name;
            const auto [x, row] = c.places[placed++];
            EXPECT_EQ(children[i]->Frame().LeftTop(), PPoint(x, float(row) * 24))
                << c.name << ", child " << i;
        }
        // Catches a case that expects more places than there are visible children.
        EXPECT_EQ(placed, c.places.size()) << c.name;
        // The last place lies in the last row, so its row number plus one is the row count; every
        // case therefore needs at least one place.
        const float rows = float(c.places.back().second + 1);
        float preferredHeight;
        flow->GetPreferredSize(nullptr, &preferredHeight);
        // Gaps lie only between rows: two rows need 2 * 20 + 4 = 44.
        EXPECT_EQ(preferredHeight, rows * 20 + (rows - 1) * 4) << c.name;
        delete window;
    }
}

TEST(ContainerTests, FlowGroupWithoutAFrameMeasuresAtItsDefaultWidth)
{
    UIFlowGroup flow(64, 0);
    flow.SetSpacing(4);
    for (int32 i = 0; i < 4; i++)
        flow.AddChildQuietly(new Box(30, 20));
    // A frame 5 wide would force one box per row if it were used for measuring. At the default
    // width of 64, two boxes fit exactly (30 + 4 + 30), which gives two rows.
    flow.SetFrame(PRect(0, 0, 5, 5));
    flow.CalculateLimits();
    float width, height;
    flow.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 20 + 4 + 20);
}

TEST(ContainerTests, FlowGroupGivenRoomToSpareAsksForAnotherRound)
{
    UIFlowGroup flow(100, 0);
    flow.AddChildQuietly(new Box(30, 20));
    flow.SetFrame(PRect(0, 0, 100, 100));
    flow.CalculateLimits();
    // No window drives a layout pass here, so the box's preferred size of 30 by 20 is set by hand
    // before Layout is called.
    flow.ChildAt(0)->ResetPreferredSize();
    // The single row needs 20, so a height of 20 leaves nothing over and the answer is false; 60
    // leaves 40 to spare and the answer is true.
    EXPECT_FALSE(flow.Layout(100, 20));
    EXPECT_TRUE(flow.Layout(100, 60));
}

TEST(ContainerTests, StackViewShowsOnePageAtTheViewsFullSize)
{
    TestWindow* window = new TestWindow(PRect(0, 0, 300, 200));
    auto* stack = new UIStackView();
    window->SetRootElement(stack, false, true, false);
    std::vector<UIElement*> pages;
    for (float width : {50.0f, 500.0f, 120.0f}) {
        auto* page = new UIElement(1, nullptr, 0, 0);
        // Each page is fixed to one width and a height of 10, with widths below and above the
        // view's 300. A shown page must still get the stack's whole frame, so these limits must
        // not shape it.
        page->SetSizeLimits(width, width, 10, 10, -1, -1);
        stack->AddChild(page);
        pages.push_back(page);
    }
    window->PlatformShow();
    // Adding pages shows none of them; the index stays -1 until one is chosen.
    EXPECT_EQ(stack->ShownIndex(), -1);

    stack->ShowChild(1);
    EXPECT_TRUE(window->HasPendingLayout());
    // ShowChild only leaves a layout pending, so the page's frame can be checked only after this
    // pass.
    window->DrawPass();
    EXPECT_EQ(stack->ShownIndex(), 1);
    EXPECT_TRUE(pages[0]->IsHidden(stack));
    EXPECT_FALSE(pages[1]->IsHidden(stack));
    EXPECT_TRUE(pages[2]->IsHidden(stack));
    EXPECT_EQ(pages[1]->Frame(), stack->Frame());

    // There are three pages, so index 7 is out of range and the shown page stays.
    stack->ShowChild(7);
    EXPECT_EQ(stack->ShownIndex(), 1);

    stack->ShowElement(pages[0]);
    window->DrawPass();
    EXPECT_FALSE(pages[0]->IsHidden(stack));
    EXPECT_TRUE(pages[1]->IsHidden(stack));
    EXPECT_EQ(pages[0]->Frame(), stack->Frame());

    // Removing the shown page doesn't bring up a neighbour: nothing is shown and both remaining
    // pages stay hidden.
    stack->RemoveElement(pages[0]);
    EXPECT_EQ(stack->ShownIndex(), -1);
    EXPECT_EQ(stack->CountChildren(), 2);
    EXPECT_TRUE(pages[1]->IsHidden(stack));
    EXPECT_TRUE(pages[2]->IsHidden(stack));
    delete window;
}

TEST(ContainerTests, StackViewWithoutPagesPaintsTheWindowBackground)
{
    UIStackView stack;
    // The frame is smaller than the canvas, so (5, 5) lies inside it and (0, 0) outside, where the
    // canvas must keep its zero.
    stack.SetFrame(PRect(2, 2, 12, 12));
    PBitmap canvas(PRect(0, 0, 16, 16), 4);
    stack.Draw(canvas, canvas.Bounds());
    const uint32 background = UIColorManager::Get()->GetColor(0xf00000);
    EXPECT_EQ(canvas.GetPixel(5, 5), background);
    EXPECT_EQ(canvas.GetPixel(0, 0), 0u);

    stack.AddChildQuietly(new Box(5, 5));
    // A fresh canvas is needed because the first one already holds the background. With one child
    // present, the stack no longer paints it.
    PBitmap untouched(PRect(0, 0, 16, 16), 4);
    stack.Draw(untouched, untouched.Bounds());
    EXPECT_EQ(untouched.GetPixel(5, 5), 0u);
}

TEST(ContainerTests, ColumnGroupPutsEachChildIntoItsColumn)
{
    TestWindow* window = new TestWindow(PRect(0, 0, 300, 100));
    auto* columns = new UIColumnGroup();
    columns->SetSpacing(4);
    // Each stop is a column's left edge. A column ends one gap before the next stop, so the first
    // spans 0 to 96, and the last runs to the group's right edge at 300.
    for (int32 stop : {0, 100, 200})
        columns->ColumnStops().Add(stop);
    window->SetRootElement(columns, false, true, false);
    auto* first = new Box(30, 20);
    auto* second = new Box(30, 20);
    auto* third = new Box(30, 20);
    second->SetSizeLimits(1, 64000, 10, 40, 0, 1);
    third->SetSizeLimits(1, 64000, 1, 64000, -2, 0.5f);
    UIElement::AddChildren4(columns, first, second, third, nullptr);
    window->PlatformShow();
    window->DrawPass();

    EXPECT_EQ(first->Frame(), PRect(0, 0, 96, 100));
    // Height clamped to its maximum of 40 and sat at the bottom (ortho 1).
    EXPECT_EQ(second->Frame(), PRect(100, 60, 196, 100));
    // Fixed size keeps its preferred height, centred (ortho 0.5).
    EXPECT_EQ(third->Frame(), PRect(200, 40, 300, 60));

    float minWidth, maxWidth, preferredWidth;
    columns->GetSizeLimits(&minWidth, &maxWidth, nullptr, nullptr, nullptr, nullptr);
    columns->GetPreferredSize(&preferredWidth, nullptr);
    // The last stop plus two gaps gives 208; the preferred width adds the third box's 30 and comes
    // to 238. The first two boxes' widths don't count, as the stops already fix their columns.
    EXPECT_EQ(minWidth, 200 + 2 * 4);
    EXPECT_EQ(preferredWidth, 200 + 30 + 2 * 4);
    delete window;
}

TEST(ContainerTests, AddChildrenFourAndFiveAppendInOrderAndReturnTheParent)
{
    for (int32 count : {4, 5}) {
        UIElement parent(1, "row", 0, 0);
        // A child that is already there shows that the new ones are appended after it, hence the
        // count + 1 and the index i + 1 below.
        parent.AddChildQuietly(new Box(1, 1));
        UIElement* added[5] = {new Box(1, 1), new Box(2, 2), new Box(3, 3), new Box(4, 4), new Box(5, 5)};
        UIElement* answer = count == 4
            ? UIElement::AddChildren4(&parent, added[0], added[1], added[2], added[3])
            : UIElement::AddChildren5(&parent, added[0], added[1], added[2], added[3], added[4]);
        EXPECT_EQ(answer, &parent);
        ASSERT_EQ(parent.CountChildren(), count + 1);
        for (int32 i = 0; i < count; i++)
            EXPECT_EQ(parent.ChildAt(i + 1), added[i]);
        // In the round of four, the fifth box never gets a parent, so the test has to delete it.
        if (count == 4)
            delete added[4];
    }
}
