// Rows and columns share their space as the layout rules say, rounding included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/UIElement.h"

namespace {

// One child of a group under test. The limits, like the preferred size, apply along the group's
// direction; their defaults leave the child practically free. The cases fill the members by
// position, so {1, -1, 0, 50} is weight 1, no preferred size, minimum 0 and maximum 50, and the
// order of the members must stay.
struct ChildSpec {
    float weight;
    float preferred; // along the group's direction; -1 leaves it to the limits
    float minimum = 0;
    float maximum = 64000;
};

// One layout and its outcome. A kind of 1 is a row and 2 a column; size, sizes and positions are
// measured along that direction, with one entry per child in the order the children are added.
struct DistributionCase {
    const char* name;
    int32 kind;
    float size;
    std::vector<ChildSpec> children;
    std::vector<float> sizes;
    std::vector<float> positions;
};

// Builds the group without laying it out. Spacing is 0, so each expected position follows from the
// sizes before it. Only the limits along the group's direction come from the case; the other
// direction stays at 0 to 64000.
std::unique_ptr<UIElement> makeGroup(const DistributionCase& c)
{
    auto group = std::make_unique<UIElement>(c.kind, "group", 1.0f, 0.0f);
    group->SetSpacing(0);
    const bool horizontal = c.kind == 1;
    for (const ChildSpec& spec : c.children) {
        auto* child = horizontal
            ? new UIElement(0, spec.minimum, spec.maximum, 0, 64000, spec.weight, 0)
            : new UIElement(0, 0, 64000, spec.minimum, spec.maximum, spec.weight, 0);
        if (spec.preferred >= 0) {
            if (horizontal)
                child->SetLayoutRule(UI_SET_PREFW, spec.preferred);
            else
                child->SetLayoutRule(UI_SET_PREFH, spec.preferred);
        }
        group->AddChild(child);
    }
    return group;
}

// Positive weights divide what the fixed children leave: a child of weight -2 takes its 60 first,
// and the other 240 splits 1:2 into 80 and 160. Weight 0 shares by preferred size: 101 for 30 and
// 70 gives 30.3 and 70.7, which a row cuts to 30 and 70, leaving a pixel over, and a column rounds
// to 30 and 71. A share cut by a maximum goes back to the others: 150 is capped at 50, so the
// sibling gets 250.
TEST(ElementLayoutTests, DistributesSpaceByWeightAndPreferredSize)
{
    const std::vector<DistributionCase> cases = {
        {"weights 1 and 2", 1, 300, {{1, -1}, {2, -1}}, {100, 200}, {0, 100}},
        {"no-resize child takes its preferred width first", 1, 300,
            {{1, -1}, {2, -1}, {-2, 60}}, {80, 160, 60}, {0, 80, 240}},
        {"proportional row", 1, 100, {{0, 30}, {0, 70}}, {30, 70}, {0, 30}},
        {"proportional row rounds down", 1, 101, {{0, 30}, {0, 70}}, {30, 70}, {0, 30}},
        {"proportional column rounds to nearest", 2, 101, {{0, 30}, {0, 70}}, {30, 71},
            {0, 30}},
        {"proportional size on the minimum is fixed there", 1, 100,
            {{0, 20, 20}, {0, 80}}, {20, 80}, {0, 20}},
        {"weight share above the maximum is capped", 1, 300,
            {{1, -1, 0, 50}, {1, -1}}, {50, 250}, {0, 50}},
        {"an element of weight -1 gets no share", 1, 300, {{-1, 30}, {1, -1}}, {0, 300},
            {0, 0}},
    };
    for (const DistributionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = makeGroup(c);
        if (c.kind == 1)
            group->LayoutAtSize(c.size, 50);
        else
            group->LayoutAtSize(50, c.size);
        // This has to stop the test on a mismatch, since the loop below uses the child index to
        // read the expected sizes and positions.
        ASSERT_EQ(group->CountChildren(), int32(c.sizes.size()));
        for (int32 i = 0; i < group->CountChildren(); i++) {
            const PRect frame = group->ChildAt(i)->Frame();
            if (c.kind == 1) {
                EXPECT_EQ(frame.Width(), c.sizes[i]) << "child " << i;
                EXPECT_EQ(frame.left, c.positions[i]) << "child " << i;
            } else {
                EXPECT_EQ(frame.Height(), c.sizes[i]) << "child " << i;
                EXPECT_EQ(frame.top, c.positions[i]) << "child " << i;
            }
        }
    }
}

// A limit below 0, a weight below -3 and an ortho below 0 leave the value as it is; a limit
// given becomes the declared limit too.
TEST(ElementLayoutTests, SizeLimitsBelowTheirRangeKeepTheValue)
{
    struct WeightCase {
        float given;
        float kept;
    };
    // -3 is the lowest weight that is taken over. For kKeepWeight and -10 the element keeps the
    // weight of 1 from its constructor.
    const std::vector<WeightCase> weights = {{2.5f, 2.5f}, {0, 0}, {-1, -1}, {-2, -2}, {-3, -3},
        {UIElement::kKeepWeight, 1}, {-10, 1}};
    for (const WeightCase& c : weights) {
        SCOPED_TRACE(c.given);
        UIElement element(0, 10, 100, 5, 50, 1, 0.5f);
        // The two limits given as -1 keep their constructor values, minimum width 10 and maximum
        // height 50, while 80 and 20 replace 100 and 5.
        element.SetSizeLimits(-1, 80, 20, -1, c.given, -1);
        float minWidth, maxWidth, minHeight, maxHeight, weight, ortho;
        element.GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, &weight, &ortho);
        EXPECT_EQ(weight, c.kept);
        EXPECT_EQ(ortho, 0.5f);
        EXPECT_EQ(minWidth, 10);
        EXPECT_EQ(maxWidth, 80);
        EXPECT_EQ(minHeight, 20);
        EXPECT_EQ(maxHeight, 50);
        element.GetDeclaredLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
        EXPECT_EQ(maxWidth, 80);
        EXPECT_EQ(minHeight, 20);
    }
}

// The label's spacing of 120 is measured from the row's left edge, margin included, so the field
// starts at 120 and not at 130. The label begins after the margin of 10 and ends one row spacing
// before the field: 120 - 10 - 4 = 106. This lines up the fields of several rows whatever their
// labels hold.
TEST(ElementLayoutTests, WeightMinusThreeStartsTheNextSiblingAtItsSpacing)
{
    UIElement row(1, "row", 1.0f, 0.0f);
    row.SetSpacing(4);
    row.SetMargins(10, 0, 0, 0);
    auto* label = new UIElement(0, 0, 64000, 0, 64000, -3, 0);
    label->SetSpacing(120);
    auto* field = new UIElement(0, 0, 64000, 0, 64000, 1, 0);
    row.AddChild(label);
    row.AddChild(field);
    row.LayoutAtSize(400, 20);
    EXPECT_EQ(label->Frame().left, 10);
    EXPECT_EQ(label->Frame().Width(), 106);
    EXPECT_EQ(field->Frame().left, 120);
}

// Three fixed children of 40 need 120. At a width of 100 the last one is flagged as excluded and
// its frame emptied, which leaves 80 for the other two. At 120 all three fit again, so the flag is
// cleared and the child returns at 80. The flag is temporary state that the layout sets and clears
// by itself.
TEST(ElementLayoutTests, RemovableChildrenLeaveFromTheEndAndReturn)
{
    UIElement row(1, "row", 1.0f, 0.0f);
    row.SetSpacing(0);
    row.SetFlags(UI_CHECK_CHILDREN_FOR_EXCLUDING_FROM_LAYOUT);
    std::vector<UIElement*> children;
    for (int32 i = 0; i < 3; i++) {
        auto* child = new UIElement(UI_REMOVE_WHEN_SIZED_TO_SMALLER_THAN_MINIMUM, 40, 40, 0,
            64000, -2, 0);
        child->SetPreferredSize(40, 10);
        children.push_back(child);
        row.AddChild(child);
    }
    // Layout is called directly here, after the limits are worked out; the tests that go through
    // LayoutAtSize make no such call.
    row.CalculateLimits();
    row.Layout(100, 20);
    EXPECT_EQ(children[2]->Flags() & UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT,
        uint32(UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT));
    EXPECT_EQ(children[2]->Frame(), PRect(0, 0, 0, 0));
    EXPECT_EQ(children[1]->Flags() & UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT, 0u);
    row.Layout(120, 20);
    EXPECT_EQ(children[2]->Flags() & UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT, 0u);
    EXPECT_EQ(children[2]->Frame().left, 80);
}

// Two children of equal weight share 200. Without the flag the hidden one still holds its 100, so
// the second starts at 100; with it the second gets the whole row.
TEST(ElementLayoutTests, HiddenChildLeavesAGapOnlyWithoutTheExcludeFlag)
{
    for (const bool exclude : {true, false}) {
        SCOPED_TRACE(exclude ? "excluded when hidden" : "keeps its share");
        UIElement row(1, "row", 1.0f, 0.0f);
        row.SetSpacing(0);
        auto* first = new UIElement(exclude ? uint32(UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN) : 0u, 0,
            64000, 0, 64000, 1, 0);
        auto* second = new UIElement(0, 0, 64000, 0, 64000, 1, 0);
        row.AddChild(first);
        row.AddChild(second);
        first->Hide();
        row.LayoutAtSize(200, 20);
        EXPECT_EQ(second->Frame().left, exclude ? 0 : 100);
        EXPECT_EQ(second->Frame().Width(), exclude ? 200 : 100);
    }
}

// Every case starts from a minimum width of 25 and a minimum height of 5. A value may be a size or
// a factor, depending on the code: 2 with 0x0113 turns 25 into a preferred width of 50. Raising
// the minimum height to 240 leaves the preferred height at 5, so the preferred size can lie below
// the minimum.
TEST(ElementLayoutTests, LayoutRulesAdjustLimits)
{
    struct RuleCase {
        const char* name;
        int16 code;
        float value;
        float minW, maxW, prefW, minH, prefH;
    };
    const std::vector<RuleCase> cases = {
        {"min width to max and preferred width", 0x0930, 0, 25, 25, 25, 5, 5},
        {"min height only", 0x1000, 240, 25, 64000, 25, 240, 5},
        {"fixed width", 0x0D00, 70, 70, 70, 70, 5, 5},
        {"preferred width doubled", 0x0113, 2, 25, 64000, 50, 5, 5},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIElement element(0, 25, 64000, 5, 64000, 0, 0);
        element.SetLayoutRule(c.code, c.value);
        element.ResetPreferredSize();
        float minW, maxW, minH, prefW, prefH;
        element.GetSizeLimits(&minW, &maxW, &minH, nullptr, nullptr, nullptr);
        element.GetPreferredSize(&prefW, &prefH);
        EXPECT_EQ(minW, c.minW);
        EXPECT_EQ(maxW, c.maxW);
        EXPECT_EQ(prefW, c.prefW);
        EXPECT_EQ(minH, c.minH);
        EXPECT_EQ(prefH, c.prefH);
    }
}

// The second call overwrites the first rule, so the width is 90. The dump is compared as text,
// which ties this test to the flag names, the two spaces and the three decimals that Dump writes.
TEST(ElementLayoutTests, SetLayoutRuleReplacesTheSlotOfTheSameCode)
{
    UIElement element(0, 0, 64000, 0, 64000, 0, 0);
    element.SetFixedWidth(40);
    element.SetFixedWidth(90);
    element.ResetPreferredSize();
    float width;
    element.GetPreferredSize(&width, nullptr);
    EXPECT_EQ(width, 90);
    EXPECT_NE(std::string(element.Dump(0, false).String()).find("UI_SET_MINW|UI_SET_MAXW|UI_SET_PREFW  90.000"),
        std::string::npos);
}

// Each direction is clamped on its own: a width of 0 becomes the minimum of 30, while a height of
// 50 is cut to the maximum of 40.
TEST(ElementLayoutTests, LayoutAtSizeClampsToTheLimits)
{
    UIElement element(0, 30, 200, 20, 40, 0, 0);
    element.LayoutAtSize(0, 0);
    EXPECT_EQ(element.Frame().Width(), 30);
    EXPECT_EQ(element.Frame().Height(), 20);
    element.LayoutAtSize(0, 50);
    EXPECT_EQ(element.Frame().Width(), 30);
    EXPECT_EQ(element.Frame().Height(), 40);
}

TEST(ElementLayoutTests, RowInAColumnSpansTheFullWidth)
{
    UIElement column(2, "column", 1.0f, 0.0f);
    auto* row = new UIElement(1, "row", 1.0f, 0.0f);
    // Only the maximum width is set. It does not hold the row back across the column's direction,
    // where the row still gets the full 300.
    row->SetSizeLimits(-1, 50, -1, -1, -1, -1);
    row->AddChild(new UIElement(0, 10, 20, 10, 20, 1, 0));
    column.AddChild(row);
    column.AddChild(new UIElement(0, 0, 64000, 10, 20, 1, 0));
    column.LayoutAtSize(300, 100);
    EXPECT_EQ(row->Frame().Width(), 300);
}

// Along the row the limits add up, with the side margins 1 + 3 and one gap of 5 between the two
// children: the minimum is 39 and the maximum 309. Across it the largest child value counts, plus
// the margins 2 + 4: 9 + 6 = 15 and 60 + 6 = 66.
TEST(ElementLayoutTests, GroupLimitsSumAlongAndTakeMaximaAcross)
{
    UIElement row(1, "row", 1.0f, 0.0f);
    row.SetSpacing(5);
    row.SetMargins(1, 2, 3, 4);
    row.AddChild(new UIElement(0, 10, 100, 7, 50, 1, 0));
    row.AddChild(new UIElement(0, 20, 200, 9, 60, 1, 0));
    row.CalculateLimits();
    float minW, maxW, minH, maxH;
    row.GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
    EXPECT_EQ(minW, 10 + 20 + 4 + 5);
    EXPECT_EQ(maxW, 100 + 200 + 4 + 5);
    EXPECT_EQ(minH, 9 + 6);
    EXPECT_EQ(maxH, 60 + 6);
}

// The rule is checked again at each layout: at 100, below the threshold of 150, the side element
// is hidden, and at 200 the layout shows it again without a call to the element.
TEST(ElementLayoutTests, CollapseRuleHidesBelowItsThreshold)
{
    UIElement row(1, "row", 1.0f, 0.0f);
    auto* side = new UIElement(0, 10, 64000, 0, 64000, 1, 0);
    row.AddChild(new UIElement(0, 10, 64000, 0, 64000, 1, 0));
    row.AddChild(side);
    row.SetCollapseRule(0, 150, 1, side, nullptr);
    row.LayoutAtSize(100, 20);
    EXPECT_TRUE(side->IsHidden());
    row.LayoutAtSize(200, 20);
    EXPECT_FALSE(side->IsHidden());
}

} // namespace
