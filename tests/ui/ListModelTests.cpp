// The list's rows: positions of added rows, moving blocks, sorting, expansion by depth,
// the selection kinds and Shift ranges, and the filters that keep the parents of matches.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/ui/ListTestSupport.h"

namespace {

// A tree: a, b (children b1, b2 (child b2x)), c. Names are the filter texts.
struct Tree : ListWindow {
    // In list order the rows stand at a 0, b 1, b1 2, b2 3, b2x 4, c 5. The tables and event
    // checks below name rows by these indexes.
    UIListItem *a, *b, *b1, *b2, *b2x, *c;
    // The top-level rows go in first, so adding b1, b2 and b2x has to insert them between b and c.
    // The order of adding therefore differs from the order of the list.
    Tree() : ListWindow(0, PRect(0, 0, 200, 400))
    {
        a = list->AddItem(new BoxRow("a"));
        b = list->AddItem(new BoxRow("b"));
        c = list->AddItem(new BoxRow("c"));
        b1 = list->AddItem(new BoxRow("b1"), -1, b);
        b2 = list->AddItem(new BoxRow("b2"), -1, b);
        b2x = list->AddItem(new BoxRow("b2x"), -1, b2);
    }
    // Joins the filter texts of all rows in list order, including rows hidden by a collapsed
    // parent or a filter, so it tests the model's order alone.
    std::string names() const
    {
        std::string out;
        for (int32 i = 0; i < list->CountItems(); i++) {
            if (!out.empty())
                out += ' ';
            out += list->ItemAt(i)->FilterText().String();
        }
        return out;
    }
    // Like names(), but skips rows that are not shown, so it reflects both expansion and
    // filtering.
    std::string shown() const
    {
        std::string out;
        for (int32 i = 0; i < list->CountItems(); i++) {
            if (!list->ItemAt(i)->IsShown())
                continue;
            // Testing the text rather than the index keeps a hidden first row from leaving a
            // leading space: with a filtered out the result starts "b b2", not " b b2".
            if (!out.empty())
                out += ' ';
            out += list->ItemAt(i)->FilterText().String();
        }
        return out;
    }
};

TEST(ListModelTests, TreeOrderDepthAndChildCounts)
{
    Tree t;
    EXPECT_EQ(t.names(), "a b b1 b2 b2x c");
    EXPECT_EQ(t.b2x->Depth(), 2);
    EXPECT_EQ(t.b->ChildCount(), 2);
    // The index counts direct children, so b2 is 1 although it is row 3 of the list. A row that is
    // not a child of the given parent gives -1.
    EXPECT_EQ(t.list->ChildIndex(t.b2, t.b), 1);
    EXPECT_EQ(t.list->ChildIndex(t.c, t.b), -1);
    EXPECT_EQ(t.list->FirstChildOrLeaf(t.b, false), t.b1);
    EXPECT_EQ(t.list->FirstChildOrLeaf(t.b2, true), t.b2x);
    // From b at row 1 the search steps over its subtree, rows 2 to 4, to c at row 5. The next
    // check goes back up the same way. From b2x, which has no later row at depth 2, the search
    // ends at the shallower c.
    EXPECT_EQ(t.list->NextAtLevel(1, 1), 5);
    EXPECT_EQ(t.list->NextAtLevel(5, -1), 1);
    EXPECT_EQ(t.list->NextAtLevel(4, 1), 5);
}

TEST(ListModelTests, AddItemPositionTable)
{
    struct Case {
        const char* parent; // null: top level
        // With a parent this counts that parent's direct children; at top level it counts all
        // rows. That is why top-level index 2 puts N between b and b1, while index 1 under b puts
        // it after b1.
        int32 index;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, -1, "a b b1 b2 b2x c N"},
        {nullptr, 0, "N a b b1 b2 b2x c"},
        {nullptr, 2, "a b N b1 b2 b2x c"},
        {nullptr, 99, "a b b1 b2 b2x c N"},
        // Before the parent's first child, even when a later child has children.
        {"b", 0, "a b N b1 b2 b2x c"},
        {"b", 1, "a b b1 N b2 b2x c"},
        // Past the children: after the last child's subtree.
        {"b", 5, "a b b1 b2 b2x N c"},
        {"b", -1, "a b b1 b2 b2x N c"},
        // A parent without children: right after it.
        {"a", -1, "a N b b1 b2 b2x c"},
        {"c", 0, "a b b1 b2 b2x c N"},
        {"b2", 0, "a b b1 b2 N b2x c"},
    };
    for (const Case& c : cases) {
        Tree t;
        UIListItem* parent = nullptr;
        // The names are unique in the tree, so at most one row matches. A top-level case leaves
        // the parent null.
        if (c.parent != nullptr) {
            for (int32 i = 0; i < t.list->CountItems(); i++) {
                if (t.list->ItemAt(i)->FilterText().Equals(c.parent))
                    parent = t.list->ItemAt(i);
            }
        }
        UIListItem* row = t.list->AddItem(new BoxRow("N"), c.index, parent);
        EXPECT_EQ(t.names(), c.expected) << (c.parent ? c.parent : "top") << " " << c.index;
        // Depth comes from the parent passed in, not from the neighbours: N added at top-level
        // index 2 has depth 0 though it stands between b and b's first child.
        EXPECT_EQ(row->Depth(), parent != nullptr ? parent->Depth() + 1 : 0);
    }
}

TEST(ListModelTests, MoveItemsTable)
{
    struct Case {
        std::vector<int32> rows;
        // The row the block is placed before, as an index into the tree before the move. Both -1
        // and the row count, 6, mean the end.
        int32 target;
        bool subtrees;
        const char* expected;
    };
    const Case cases[] = {
        {{5}, 0, true, "c a b b1 b2 b2x"},
        {{0}, -1, true, "b b1 b2 b2x c a"},
        {{0}, 6, true, "b b1 b2 b2x c a"},
        // A block with its subtree, to before a.
        {{1}, 0, true, "b b1 b2 b2x a c"},
        // Without subtrees only the row moves.
        {{1}, 0, false, "b a b1 b2 b2x c"},
        // A target inside the moved block moves nothing.
        {{1}, 2, true, "a b b1 b2 b2x c"},
        // Two rows keep their order before the target.
        {{0, 5}, 2, false, "b a c b1 b2 b2x"},
    };
    for (const Case& c : cases) {
        Tree t;
        TList<UIListItem*> rows;
        // The indexes are turned into pointers before anything moves, since a move changes which
        // row an index means.
        for (int32 index : c.rows)
            rows.Add(t.list->ItemAt(index));
        // Moving rows 0 and 5 to target 2 puts a and c before b1, which stood at 2 at the call,
        // even though taking a out shifts b1 to 1.
        t.list->MoveItems(&rows, c.target, c.subtrees);
        EXPECT_EQ(t.names(), c.expected) << "target " << c.target;
    }
}

TEST(ListModelTests, MoveItemSkipsSubtreesAndRefusesInsideTheBlock)
{
    Tree t;
    // Onto b, which has children: the block lands after b's subtree.
    EXPECT_EQ(t.list->MoveItem(t.a, 1, true), 0);
    EXPECT_EQ(t.names(), "b b1 b2 b2x a c");
    // The order is now b b1 b2 b2x a c, so row 2 is b2, inside b's own subtree. The move is
    // refused with -1 and changes nothing.
    EXPECT_EQ(t.list->MoveItem(t.b, 2, true), -1);
    // Moved up onto b, c lands before it, whereas a, moved down onto b, went behind the whole
    // subtree.
    EXPECT_EQ(t.list->MoveItem(t.c, 0, false), 0);
    EXPECT_EQ(t.names(), "c b b1 b2 b2x a");
}

TEST(ListModelTests, MoveFilterRefusesABlock)
{
    Tree t;
    // The filter returns true to allow a row to move. One refused row holds back the whole call: c
    // stays put while a is in the same block, and moves once it is asked for alone.
    t.list->SetMoveFilter([&](UIList*, UIListItem* row, int32) { return row != t.a; });
    TList<UIListItem*> rows;
    rows.Add(t.a);
    rows.Add(t.c);
    t.list->MoveItems(&rows, -1, false);
    EXPECT_EQ(t.names(), "a b b1 b2 b2x c");
    rows.MakeEmpty();
    rows.Add(t.c);
    t.list->MoveItems(&rows, 0, false);
    EXPECT_EQ(t.names(), "c a b b1 b2 b2x");
}

TEST(ListModelTests, SortAndRemove)
{
    ListWindow w(0);
    for (const char* name : {"d", "b", "a", "c"})
        w.list->AddItem(new BoxRow(name));
    // As with qsort, the comparator gets pointers to the array's elements. The elements are row
    // pointers, so each argument is dereferenced once to reach the row.
    w.list->SortItems([](const void* x, const void* y) {
        return strcmp((*static_cast<UIListItem* const*>(x))->FilterText().String(),
            (*static_cast<UIListItem* const*>(y))->FilterText().String());
    });
    EXPECT_EQ(w.order(), "abcd");
    w.list->RemoveItem(w.list->ItemAt(1), false);
    EXPECT_EQ(w.order(), "acd");
    // A row is also a child element of the list, so removing it must lower both counts.
    EXPECT_EQ(w.list->CountChildren(), 3);
}

TEST(ListModelTests, RemoveWithAndWithoutChildren)
{
    {
        Tree t;
        t.list->RemoveItem(t.b, true);
        EXPECT_EQ(t.names(), "a c");
        EXPECT_EQ(t.list->CountChildren(), 2);
    }
    {
        Tree t;
        // Without its children, b leaves alone and its subtree keeps its place in the order. b1
        // loses its parent link but keeps the depth it had under b.
        t.list->RemoveItem(t.b, false);
        EXPECT_EQ(t.names(), "a b1 b2 b2x c");
        EXPECT_EQ(t.b1->ParentItem(), nullptr);
        EXPECT_EQ(t.b1->Depth(), 1);
    }
}

TEST(ListModelTests, DeleteAllKeepsRowsKeptByTheirOwner)
{
    ListWindow w(0);
    w.addRows({20, 20});
    UIListItem* kept = w.list->ItemAt(1);
    // A row kept by its owner is taken off the list by DeleteAllItems but not deleted, so the
    // pointer stays usable and the test has to delete the row itself.
    kept->SetKeptByOwner(true);
    w.list->AddTextItem("child", -1, kept);
    w.list->DeleteAllItems();
    EXPECT_EQ(w.list->CountItems(), 0);
    EXPECT_EQ(w.list->CountChildren(), 0);
    EXPECT_EQ(kept->Parent(), nullptr);
    // Added again it has no children until it gets new ones.
    w.list->AddItem(kept);
    // The row had one child before the list was emptied. A count left over from then would make
    // the list treat later rows as its children.
    EXPECT_EQ(kept->ChildCount(), 0);
    EXPECT_EQ(kept->Depth(), 0);
    // This takes the kept row off the list again, so that the list no longer holds it when it is
    // deleted below.
    w.list->DeleteAllItems();
    delete kept;
}

TEST(ListModelTests, ExpansionByDepth)
{
    Tree t;
    // The event record is shared, so it is cleared before the steps whose events are checked.
    CurrentListEvents().clear();
    t.list->SetItemExpanded(t.b, false);
    EXPECT_EQ(t.shown(), "a b c");
    // The second number of each pair is the index of the row concerned, here b at row 1.
    EXPECT_EQ(CurrentListEvents().hook.back(), std::make_pair(6, 1));
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(32u, 1));
    t.list->SetItemExpanded(t.b, true);
    EXPECT_EQ(t.shown(), "a b b1 b2 b2x c");

    CurrentListEvents().clear();
    // Collapsing the children leaves b itself open: b2 closes and hides b2x, while b1 and b2 stay
    // in view. The single bits event names b, the row the call was made on, and not b2.
    t.list->CollapseChildren(t.b, true, 0);
    EXPECT_TRUE(t.b->IsExpanded());
    EXPECT_FALSE(t.b2->IsExpanded());
    EXPECT_EQ(t.shown(), "a b b1 b2 c");
    ASSERT_EQ(CurrentListEvents().bits.size(), 1u);
    EXPECT_EQ(CurrentListEvents().bits[0], std::make_pair(64u, 1));

    t.list->CollapseAll();
    EXPECT_EQ(t.shown(), "a b c");
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(64u, 0));
    CurrentListEvents().clear();
    // CollapseAll had closed b as well, so the rows shown afterwards prove that this call opens b
    // along with b2. The childless b2x stays collapsed.
    t.list->ExpandChildren(t.b, false, 0);
    EXPECT_TRUE(t.b2->IsExpanded());
    EXPECT_FALSE(t.b2x->IsExpanded());
    EXPECT_EQ(t.shown(), "a b b1 b2 b2x c");
    t.list->ExpandAll();
    EXPECT_EQ(t.shown(), "a b b1 b2 b2x c");
    EXPECT_EQ(CurrentListEvents().hook.back(), std::make_pair(6, 0));
    // An index of -1 reports a change to the list as a whole, while the hook's last call still
    // names a single row.
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(32u, -1));

    // Ctrl on the expander: some child with children is expanded, so all collapse.
    t.list->ToggleChildren(t.b);
    EXPECT_EQ(t.shown(), "a b b1 b2 c");
    // The first toggle closed b2, so no child of b with children is open any more and the same
    // call now expands.
    t.list->ToggleChildren(t.b);
    EXPECT_EQ(t.shown(), "a b b1 b2 b2x c");
}

TEST(ListModelTests, BoundFlagsFollowTheStates)
{
    Tree t;
    // Starting at -1 makes the 0 expected after the collapse proof that the row wrote the flag.
    int32 flag = -1;
    uint32 mask = 0, selected = 0;
    t.b->boundExpandedFlag = &flag;
    t.b->boundExpandedMask = &mask;
    // This is the mask value itself, not a bit number: expanding sets the mask to 4, not to 1 <<
    // 4. The selected bit below works the same way.
    t.b->expandedBit = 4;
    t.b->boundSelectedMask = &selected;
    t.b->selectedBit = 8;
    t.list->SetItemExpanded(t.b, false);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(mask, 0u);
    t.list->SetItemExpanded(t.b, true);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(mask, 4u);
    t.b->Select();
    EXPECT_EQ(selected, 8u);
    t.b->Deselect();
    EXPECT_EQ(selected, 0u);
}

TEST(ListModelTests, FiltersKeepTheParentsOfMatches)
{
    struct Case {
        // Matched anywhere in the row's text, ignoring case: "1" finds b1, and "B2X" finds b2x,
        // whose ancestors b and b2 then stay in view.
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"", "a b c"},
        {"B2X", "b b2 b2x"},
        {"1", "b b1"},
        {"zz", ""},
        {"c", "c"},
    };
    for (const Case& c : cases) {
        Tree t;
        // b starts collapsed so that the cases can tell whether a filter opens it. The empty text
        // does not, which gives "a b c".
        t.list->SetItemExpanded(t.b, false);
        t.list->SetFilterText(c.text);
        EXPECT_EQ(t.shown(), c.shown) << c.text;
        if (c.text[0] != 0) {
            EXPECT_TRUE(t.b->IsExpanded()) << "a filter text expands every row";
        }
    }
    Tree t;
    // The function returns true for rows to hide. It asks to hide b too, but b stays as the parent
    // of b1, the one row let through.
    t.list->SetFilterFunction([](UIListItem* row) { return !row->FilterText().Equals("b1"); });
    EXPECT_EQ(t.shown(), "b b1");
    // A null function removes the filter, and every row comes back.
    t.list->SetFilterFunction(nullptr);
    EXPECT_EQ(t.shown(), "a b b1 b2 b2x c");
}

// Selection kinds: which rows stay selected after a plain or Ctrl click on row 3 when rows
// 0, 1 and 4 were selected. Rows 0, 1 have group 1; 3, 4 group 2; rows 3 and 4 are children
// of row 2.
TEST(ListModelTests, SelectionKindTable)
{
    struct Case {
        uint8 kind;
        bool toggle;
        const char* selected; // one char per row: '1' selected
        // Kind 254 leaves the selection as it was but still has an event pending; 255 leaves both
        // alone.
        int32 event;          // the pending event, -1 none
    };
    const Case cases[] = {
        {0, false, "00010", 2},
        {0, true, "11011", 2},
        {1, true, "00010", 2},
        {2, true, "11010", 2}, // its group (2): row 4 deselected
        {3, true, "00011", 2}, // other groups: rows 0 and 1
        {4, false, "11010", 2},
        {4, true, "11011", 2},
        {5, true, "11010", 2},
        {6, true, "11010", 2},
        {7, true, "11011", 2},
        {254, true, "11001", 2},
        {255, true, "11001", -1},
        {9, false, "11001", -1},
    };
    for (const Case& c : cases) {
        ListWindow w(0, PRect(0, 0, 200, 300));
        UIListItem* rows[5];
        rows[0] = w.list->AddItem(new BoxRow("a"));
        rows[1] = w.list->AddItem(new BoxRow("b"));
        rows[2] = w.list->AddItem(new BoxRow("c"));
        rows[3] = w.list->AddItem(new BoxRow("d"), -1, rows[2]);
        rows[4] = w.list->AddItem(new BoxRow("e"), -1, rows[2]);
        // The clicked row shares its group with row 4 only, so kind 2 drops row 4 and keeps 0 and
        // 1, and kind 3 does the reverse.
        const int32 groups[5] = {1, 1, 0, 2, 2};
        for (int32 i = 0; i < 5; i++)
            rows[i]->SetGroupId(groups[i]);
        for (int32 i : {0, 1, 4})
            rows[i]->Select();
        // Set after the starting selection is made and on the clicked row alone; the other rows
        // keep their default kind.
        rows[3]->SetSelectionKind(c.kind);
        w.list->HandleItemClick(rows[3], c.toggle, false, true, false);
        std::string selected;
        for (UIListItem* row : rows)
            selected += row->IsSelected() ? '1' : '0';
        EXPECT_EQ(selected, c.selected) << "kind " << int(c.kind) << " toggle " << c.toggle;
        const auto pending = w.list->PendingChange();
        EXPECT_EQ(pending.first, c.event) << "kind " << int(c.kind);
        // The row index means something only when an event is pending, and then it is the clicked
        // row, 3.
        if (c.event >= 0) {
            EXPECT_EQ(pending.second, 3);
        }
    }
}

TEST(ListModelTests, ClicksOnSelectedRows)
{
    ListWindow w(0);
    w.addRows({20, 20, 20});
    w.list->SelectRange(0, 2, false);
    CurrentListEvents().clear();
    // Ctrl on a selected row takes out just that row, leaving 0 and 2 selected. The plain click
    // that follows keeps row 0 and drops row 2.
    w.list->HandleItemClick(w.list->ItemAt(1), true, true, true, false);
    EXPECT_FALSE(w.list->ItemAt(1)->IsSelected());
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(4u, 1));
    w.list->HandleItemClick(w.list->ItemAt(0), false, true, true, false);
    EXPECT_EQ(w.list->CountSelectedItems(), 1);
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(16u, 0));
    // With option 0x1 a Ctrl-click still deselects the others.
    w.list->SetOptions(LIST_SINGLE_SELECTION);
    w.list->HandleItemClick(w.list->ItemAt(2), true, true, true, false);
    EXPECT_EQ(w.list->CountSelectedItems(), 1);
    EXPECT_TRUE(w.list->ItemAt(2)->IsSelected());
    // The pending change is sent as often as asked.
    w.list->HandleItemClick(w.list->ItemAt(1), false, false, true, false);
    // Cleared after the click, so the two records counted below come from the two sends alone.
    CurrentListEvents().clear();
    w.list->SendPendingChange();
    w.list->SendPendingChange();
    ASSERT_EQ(CurrentListEvents().bits.size(), 2u);
    EXPECT_EQ(CurrentListEvents().bits[1], std::make_pair(2u, 1));
}

TEST(ListModelTests, ShiftClickRanges)
{
    struct Case {
        std::vector<int32> selected;
        int32 clicked;
        const char* expected;
    };
    const Case cases[] = {
        {{}, 3, "00010000"},
        {{1}, 4, "01111000"},
        {{6}, 4, "00001110"},
        // Selected rows above and below: only up to the nearer one.
        {{0, 7}, 5, "10000111"},
        {{0, 6}, 3, "11110010"},
        // A tie goes to the lower index.
        {{1, 5}, 3, "01110100"},
    };
    for (const Case& c : cases) {
        ListWindow w(0, PRect(0, 0, 200, 300));
        w.addRows(std::vector<float>(8, 20));
        for (int32 i : c.selected)
            w.list->ItemAt(i)->Select();
        // The range runs from the nearest selected row to the clicked one, and other selected rows
        // stay. With 0 and 7 selected and 5 clicked, 7 is 2 away and 0 is 5 away, so 5 to 7 are
        // selected and 0 is kept. With nothing selected, the clicked row is selected alone.
        w.list->ExtendSelectionTo(w.list->ItemAt(c.clicked), true);
        std::string selected;
        for (int32 i = 0; i < 8; i++)
            selected += w.list->ItemAt(i)->IsSelected() ? '1' : '0';
        EXPECT_EQ(selected, c.expected) << "clicked " << c.clicked;
    }
}

TEST(ListModelTests, RangesAndNotifications)
{
    ListWindow w(0);
    w.addRows({20, 20, 20, 20});
    CurrentListEvents().clear();
    // The ends may come in either order and are limited to the rows there are: with four rows, 5
    // to 2 selects rows 2 and 3. One bits event with -1 covers the range.
    w.list->SelectRange(5, 2, true);
    EXPECT_EQ(w.list->CountSelectedItems(), 2);
    EXPECT_EQ(w.list->IndexOfNthSelected(0), 2);
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(2u, -1));
    // Only row 2 has to be deselected. The hook names that row, while the bits event again carries
    // -1.
    w.list->DeselectAllExcept(3);
    EXPECT_EQ(CurrentListEvents().hook.back(), std::make_pair(3, 2));
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(4u, -1));
    w.list->SelectAll();
    EXPECT_EQ(w.list->GetSelectedItems().Count(), 4);
    w.list->NotifyItemChanged(w.list->ItemAt(1));
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(1u, 1));
    // With no rows there is nothing to limit the range to, and the call must leave the selection
    // empty.
    ListWindow empty(0);
    empty.list->SelectRange(0, 3, false);
    EXPECT_EQ(empty.list->CountSelectedItems(), 0);
}

} // namespace
