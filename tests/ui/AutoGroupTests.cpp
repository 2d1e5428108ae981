// UIAutoGroup: row breaks by the items' measures and the spacing, the structure of row and
// column groups it builds, kept at the same breaks and rebuilt at new ones, spacers that
// fill a short last row, the width limits it keeps or takes, and a layout in a window.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIAutoGroup.h"

namespace {

// Fills UIAutoGroup with items of fixed size and checks where the rows break, which groups are
// built around the items and where these end up. As an item's minimum and maximum are equal,
// positions are plain sums: widths and spacing across, the tallest item of each row and the row
// gap down. The gap is asked from a real column group, so the expected heights follow its default.
// Tests either settle a group by hand through layoutAt, call its measuring methods directly, or
// let a window's draw passes do the layout.
UIElement* item(float width, float height = 20)
{
    return new UIElement(PRect(0, 0, 1, 1), "item", 0, width, width, height, height, 0, 0);
}

// The gap a column group of the structure leaves between its rows.
float rowGap()
{
    return UIElement(2, "column", 0, 0).Spacing();
}

std::vector<int32> rowsOf(const TArray<int32>& rows)
{
    // A std::vector can be compared with a literal list, and a failing check prints its contents.
    return std::vector<int32>(rows.begin(), rows.end());
}

// Measures and lays out the group at the width as a parent's layout does.
void layoutAt(UIAutoGroup& group, float width, float height = 200)
{
    group.SetFrame(PRect(0, 0, width, height));
    group.CalculateLimits();
    // A true result means the structure changed and has to be measured again before the next try.
    // The bound of four keeps a group that does not settle from hanging the test.
    for (int32 pass = 0; pass < 4 && group.Layout(width, height); pass++)
        group.CalculateLimits();
}

TEST(AutoGroupTests, RowsBreakWhereTheNextItemWouldNotFit)
{
    struct Case {
        const char* what;
        std::vector<float> widths;
        float spacing;
        float width;
        std::vector<int32> rows;
    };
    // The break is exact to the pixel: 30 + 5 + 30 + 5 + 30 = 100 fits into 100, while 101 moves
    // the last item down. An item wider than the row is placed alone and not dropped, and no items
    // still count as one row of 0.
    const std::vector<Case> cases = {
        {"no items", {}, 4, 100, {0}},
        {"one row", {30, 30, 30}, 5, 200, {3}},
        {"exact fit stays", {30, 30, 30}, 5, 100, {3}},
        {"one pixel over breaks", {30, 30, 31}, 5, 100, {2, 1}},
        {"a wide item gets its own row", {20, 150, 20}, 0, 100, {1, 1, 1}},
        {"wide first item", {150, 20, 20}, 0, 100, {1, 2}},
    };
    for (const Case& c : cases) {
        UIAutoGroup group(100, 0);
        group.SetSpacing(c.spacing);
        TList<UIElement*> items;
        for (float width : c.widths) {
            items.Add(item(width));
            group.AddChild(items.ItemAt(items.Count() - 1));
        }
        group.CalculateLimits();
        TArray<int32> rows;
        // Starting at -1 shows that ComputeRows sets the height even with no items, where 0 is
        // expected.
        float height = -1;
        group.ComputeRows(items, c.width, rows, &height);
        EXPECT_EQ(rowsOf(rows), c.rows) << c.what;
        const float rowCount = float(c.rows.size());
        // There is one gap fewer than rows: three rows give 60 and two gaps. The empty case needs
        // its own branch, since its list still has one entry and would count as a row of 20.
        EXPECT_EQ(height, c.widths.empty() ? 0 : rowCount * 20 + (rowCount - 1) * rowGap())
            << c.what;
    }
}

TEST(AutoGroupTests, RowsOfDifferentHeightsStackByTheirTallestItem)
{
    UIAutoGroup group(100, 0);
    group.SetSpacing(0);
    // At a width of 100, 60 + 30 share a row and the next 60 does not fit; 60 + 60 would not
    // either. The rows are 25, 15 and 5 high, so the last starts at 25 + 15 = 40 plus two gaps.
    UIElement* items[] = {item(60, 10), item(30, 25), item(60, 15), item(60, 5)};
    for (UIElement* element : items)
        group.AddChild(element);
    layoutAt(group, 100);
    EXPECT_EQ(rowsOf(group.RowCounts()), (std::vector<int32>{2, 1, 1}));
    EXPECT_EQ(items[1]->Frame().top, 0);
    EXPECT_EQ(items[2]->Frame().top, 25 + rowGap());
    EXPECT_EQ(items[3]->Frame().top, 40 + 2 * rowGap());
    EXPECT_EQ(items[1]->Frame().left, 60);
}

TEST(AutoGroupTests, StructureIsKeptAtTheSameBreaksAndRebuiltAtNewOnes)
{
    UIAutoGroup group(200, 0);
    group.SetSpacing(0);
    std::vector<UIElement*> items;
    for (int32 i = 0; i < 9; i++) {
        items.push_back(item(50));
        group.AddChild(items.back());
    }
    // Four items of 50 fill the 200 exactly, which leaves the ninth alone in a third row.
    layoutAt(group, 200);
    EXPECT_EQ(rowsOf(group.RowCounts()), (std::vector<int32>{4, 4, 1}));
    ASSERT_EQ(group.CountChildren(), 1);
    UIElement* column = group.ChildAt(0);
    EXPECT_STREQ(column->Name(), "UIAutoGroup");
    EXPECT_EQ(column->GroupType(), 2);
    ASSERT_EQ(column->CountChildren(), 3);
    UIElement* secondRow = column->ChildAt(1);
    EXPECT_EQ(secondRow->GroupType(), 1);
    // Rows hold four, so the item at index 5 is the second one of the second row, at 50 from the
    // left.
    EXPECT_EQ(items[5]->Parent(), secondRow);
    EXPECT_EQ(items[5]->Frame().left, 50);
    EXPECT_EQ(items[5]->Frame().top, 20 + rowGap());

    // Same width: the very same groups, only laid out again.
    EXPECT_FALSE(group.Layout(200, 200));
    EXPECT_EQ(group.ChildAt(0), column);
    EXPECT_EQ(column->ChildAt(1), secondRow);

    // Narrower: three to a row, in new groups.
    layoutAt(group, 160);
    // In 160 three items take 150 and a fourth would need 200. The item at index 5 is now the last
    // of its row, at 2 * 50 = 100.
    EXPECT_EQ(rowsOf(group.RowCounts()), (std::vector<int32>{3, 3, 3}));
    ASSERT_EQ(group.CountChildren(), 1);
    EXPECT_NE(group.ChildAt(0), column);
    EXPECT_NE(items[5]->Parent(), secondRow);
    EXPECT_EQ(items[5]->Frame().left, 100);
    EXPECT_EQ(items[5]->Frame().top, 20 + rowGap());

    // An item added later joins after the placed ones.
    UIElement* late = item(50);
    group.AddChild(late);
    layoutAt(group, 160);
    EXPECT_EQ(rowsOf(group.RowCounts()), (std::vector<int32>{3, 3, 3, 1}));
    // The new item opens a fourth row, below three rows of 20 and the gap after each.
    EXPECT_EQ(late->Frame().top, 3 * (20 + rowGap()));
}

TEST(AutoGroupTests, OneRowIsItsOwnStructureAndNoItemsGiveAnEmptyRow)
{
    UIAutoGroup empty(200, 0);
    empty.SetSpacing(0);
    layoutAt(empty, 200);
    EXPECT_EQ(rowsOf(empty.RowCounts()), (std::vector<int32>{0}));
    ASSERT_EQ(empty.CountChildren(), 1);
    // Group type 1 is a row and 2 a column. A lone row hangs directly under the auto group, with
    // no column around it.
    EXPECT_EQ(empty.ChildAt(0)->GroupType(), 1);
    EXPECT_EQ(empty.ChildAt(0)->CountChildren(), 0);

    UIAutoGroup single(200, UIAutoGroup::FILL_LAST_ROW);
    single.AddChild(item(50));
    single.AddChild(item(50));
    layoutAt(single, 200);
    ASSERT_EQ(single.CountChildren(), 1);
    EXPECT_EQ(single.ChildAt(0)->GroupType(), 1);
    // Half the width is free here, but no spacers are added despite FILL_LAST_ROW: a row that is
    // also the first has no fuller row above it to match.
    EXPECT_EQ(single.ChildAt(0)->CountChildren(), 2);
}

TEST(AutoGroupTests, ShortLastRowIsFilledWithSpacersShapedLikeItsLastItem)
{
    UIAutoGroup group(200, UIAutoGroup::FILL_LAST_ROW);
    group.SetSpacing(0);
    // The heights run from 20 to 28, so the ninth item can be told from the others by its 28.
    for (int32 i = 0; i < 9; i++)
        group.AddChild(item(50, 20 + float(i)));
    layoutAt(group, 200);
    UIElement* lastRow = group.ChildAt(0)->ChildAt(2);
    ASSERT_EQ(lastRow->CountChildren(), 4);
    // The rows are 4, 4 and 1, so three spacers follow the one item. They copy its width of 50 and
    // height of 28, which keeps the columns in line with the rows above.
    for (int32 i = 1; i < 4; i++) {
        UIElement* spacer = lastRow->ChildAt(i);
        EXPECT_STREQ(spacer->Name(), "UIAutoGroup");
        float minWidth, maxHeight;
        spacer->GetSizeLimits(&minWidth, nullptr, nullptr, &maxHeight, nullptr, nullptr);
        EXPECT_EQ(minWidth, 50);
        EXPECT_EQ(maxHeight, 28);
        EXPECT_EQ(spacer->Frame().left, 50 * i);
    }
    // The spacers go with the structure when it is rebuilt; the items stay.
    layoutAt(group, 160);
    EXPECT_EQ(rowsOf(group.RowCounts()), (std::vector<int32>{3, 3, 3}));
    TList<UIElement*> items;
    TList<UIElement*> containers;
    UIAutoGroup::CollectItems(&group, items, containers);
    EXPECT_EQ(items.Count(), 9);
    // Nine items make three full rows, so no spacers are due now; the four containers are the
    // column and its three rows.
    EXPECT_EQ(containers.Count(), 4);
}

TEST(AutoGroupTests, WidthLimitsFollowTheStructureUnlessKept)
{
    // Six items at 200 make rows of 4 and 2. By default the minimum width becomes the 4 * 50 of
    // the fuller row; with KEEP_OWN_WIDTH_LIMITS the group's own 1 to 64000 stay. The height
    // follows the two rows in both cases, as the option covers widths alone.
    for (int32 options : {0, int32(UIAutoGroup::KEEP_OWN_WIDTH_LIMITS)}) {
        UIAutoGroup group(200, options);
        group.SetSpacing(0);
        for (int32 i = 0; i < 6; i++)
            group.AddChild(item(50));
        layoutAt(group, 200);
        group.CalculateLimits();
        float minWidth, maxWidth, minHeight, maxHeight;
        group.GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, nullptr, nullptr);
        if (options == 0) {
            EXPECT_EQ(minWidth, 200);
        } else {
            EXPECT_EQ(minWidth, 1);
            EXPECT_EQ(maxWidth, 64000);
        }
        EXPECT_EQ(minHeight, 40 + rowGap()) << options;
        EXPECT_EQ(maxHeight, 40 + rowGap()) << options;
    }
}

TEST(AutoGroupTests, PreferredSizeIsForTheWrapWidth)
{
    UIAutoGroup group(120, 0);
    group.SetSpacing(0);
    for (int32 i = 0; i < 5; i++)
        group.AddChild(item(50));
    // No layout has run and the group has no frame yet, so the wrap width decides: two items fit
    // into 120, giving rows of 2, 2 and 1. The preferred width is the full 120, not the 100 the
    // items take up.
    group.CalculateLimits();
    float width, height;
    group.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 60 + 2 * rowGap());
}

TEST(AutoGroupTests, WindowLayoutSettlesWithItemsInRows)
{
    auto* window = new TestWindow(PRect(0, 0, 230, 200));
    auto* root = new UIElement(2, "root", 1, 1);
    auto* group = new UIAutoGroup(230, 0);
    // With this spacing four items need 4 * 50 + 3 * 10 = 230, exactly the window's width, so
    // seven items break into 4 and 3 and the fourth starts at 3 * 60 = 180.
    group->SetSpacing(10);
    std::vector<UIElement*> items;
    for (int32 i = 0; i < 7; i++) {
        items.push_back(item(50));
        group->AddChild(items.back());
    }
    window->SetRootElement(root, false, true, false);
    root->AddChild(group);
    window->PlatformShow();
    // The passes are bounded, so a group that keeps asking for layout fails the check below and
    // does not loop forever.
    for (int32 pass = 0; pass < 5 && window->HasPendingLayout(); pass++)
        window->DrawPass();
    EXPECT_FALSE(window->HasPendingLayout());
    EXPECT_EQ(rowsOf(group->RowCounts()), (std::vector<int32>{4, 3}));
    EXPECT_EQ(items[3]->Frame().left, 180);
    EXPECT_EQ(items[4]->Frame().left, 0);
    EXPECT_EQ(items[4]->Frame().top, 20 + rowGap());
    delete window;
}

} // namespace
