// TList and TObjectList: inline slots, growth, item operations, sorting, ownership.
#include "core/TList.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/PString.h"
#include "core/TObjectList.h"

namespace {

// Only the addresses of these elements matter: lists hold pointers into the array, the tests
// compare pointers, and the ints themselves are never read. Subtracting gValues from an item gives
// its index back, which the predicates rely on. Indices must stay below 1000; the largest used is
// 448, in the growth test.
int gValues[1000];

int* item(int index)
{
    return &gValues[index];
}

std::vector<int*> itemsOf(const TList<int*>& list)
{
    return std::vector<int*>(list.begin(), list.end());
}

TList<int*> listOf(std::initializer_list<int> indices)
{
    TList<int*> list;
    for (int index : indices)
        list.Add(item(index));
    return list;
}

// A capacity of 0 means the items still sit in the eight inline slots. The ninth item moves them
// to a heap array of 128 and leaves the step at 128. Later growths add the current step, then
// raise it by half: 128 + 128 = 256 with step 192, 256 + 192 = 448 with step 288, 448 + 288 = 736
// with step 432.
TEST(TList, GrowthSequence)
{
    struct Step {
        int count;
        int32 capacity;
        int32 growthStep;
    };
    const Step steps[] = {
        {1, 0, 128}, {8, 0, 128}, {9, 128, 128}, {128, 128, 128}, {129, 256, 192},
        {257, 448, 288}, {449, 736, 432},
    };
    TList<int*> list;
    int added = 0;
    for (const auto& step : steps) {
        // The list is filled once across all rows, so the rows must stay in ascending order of
        // count.
        while (added < step.count)
            list.Add(item(added++));
        EXPECT_EQ(list.Capacity(), step.capacity) << "after " << step.count << " items";
        EXPECT_EQ(list.GrowthStep(), step.growthStep) << "after " << step.count << " items";
    }
    // Reads everything back after four growths, since each one has to carry the earlier items into
    // the new array.
    for (int i = 0; i < added; ++i)
        ASSERT_EQ(list.ItemAt(i), item(i));
}

// A growth step smaller than the inline slots still makes room for the item past them.
TEST(TList, SmallGrowthStepsStillGrowPastTheInlineSlots)
{
    for (int32 step : {1, 2, 7, 8}) {
        TList<int*> list;
        list.SetGrowthStep(step);
        for (int i = 0; i < 40; ++i) {
            list.Add(item(i));
            // The first eight items may report 0. From the ninth on, the capacity has to cover the
            // count, which 0 plus a step of 1 would not.
            ASSERT_GE(list.Capacity(), i < 8 ? 0 : i + 1) << "step " << step << ", " << i + 1 << " items";
        }
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(list.ItemAt(i), item(i)) << "step " << step;
    }
}

TEST(TList, AddItemPositions)
{
    struct Case {
        int32 index;
        std::vector<int*> expected;
    };
    // An index equal to the count appends, and so does one out of range on either side: -1 and 77
    // give the same list as 3.
    const Case cases[] = {
        {0, {item(9), item(0), item(1), item(2)}},
        {1, {item(0), item(9), item(1), item(2)}},
        {2, {item(0), item(1), item(9), item(2)}},
        {3, {item(0), item(1), item(2), item(9)}},
        {-1, {item(0), item(1), item(2), item(9)}},
        {77, {item(0), item(1), item(2), item(9)}},
    };
    for (const auto& c : cases) {
        TList<int*> list = listOf({0, 1, 2});
        list.AddItem(item(9), c.index);
        EXPECT_EQ(itemsOf(list), c.expected) << "index " << c.index;
    }
}

TEST(TList, InsertingAcrossTheInlineBoundary)
{
    // Eight items fill the inline slots exactly, so the insertion at the front must both change to
    // a heap array and shift every item by one.
    TList<int*> list = listOf({0, 1, 2, 3, 4, 5, 6, 7});
    list.AddItem(item(8), 0);
    EXPECT_EQ(list.Capacity(), 128);
    EXPECT_EQ(itemsOf(list), (std::vector<int*>{item(8), item(0), item(1), item(2), item(3), item(4), item(5),
                                                item(6), item(7)}));
}

TEST(TList, OutOfRangeIsRefusedSoftly)
{
    // With two items, index 2 is the first one past the end. Reads and removals answer nullptr
    // there, changes answer false, and the count stays as it was.
    TList<int*> list = listOf({0, 1});
    EXPECT_EQ(list.RemoveItemAt(-1), nullptr);
    EXPECT_EQ(list.RemoveItemAt(2), nullptr);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ItemAt(2), nullptr);
    EXPECT_EQ(list.ItemSlotAt(-1), nullptr);
    EXPECT_FALSE(list.ReplaceItem(2, item(5)));
    EXPECT_FALSE(list.SwapItems(0, 2));
    EXPECT_EQ(list.IndexOf(item(7)), -1);
}

TEST(TList, RemovingANullItemReportsFalse)
{
    TList<int*> list;
    list.Add(item(0));
    list.Add(nullptr);
    // The result alone cannot tell a removed null from an item that was not found; the count,
    // falling from 2 to 1, does.
    EXPECT_FALSE(list.RemoveItem(nullptr));
    EXPECT_EQ(list.Count(), 1) << "the null item is removed all the same";
    EXPECT_TRUE(list.RemoveItem(item(0)));
    EXPECT_FALSE(list.RemoveItem(item(0)));
}

TEST(TList, AddList)
{
    TList<int*> target = listOf({0});
    EXPECT_FALSE(target.AddList(TList<int*>()));
    EXPECT_EQ(target.Capacity(), 0) << "an empty list changes nothing";

    TList<int*> fresh;
    EXPECT_TRUE(fresh.AddList(listOf({1})));
    EXPECT_EQ(fresh.Capacity(), 21) << "combined count + 20 leaves inline mode";

    EXPECT_TRUE(target.AddList(listOf({1, 2})));
    EXPECT_EQ(itemsOf(target), (std::vector<int*>{item(0), item(1), item(2)}));
    EXPECT_TRUE(target.AddListAtStart(listOf({7, 8})));
    EXPECT_EQ(itemsOf(target), (std::vector<int*>{item(7), item(8), item(0), item(1), item(2)}));
    // Source and target are the same list, so the five items must be appended exactly once
    // although the append changes the list being read.
    EXPECT_TRUE(target.AddList(target));
    EXPECT_EQ(target.Count(), 10);
}

TEST(TList, MoveItem)
{
    struct Case {
        int32 from;
        int32 to;
        bool moved;
        std::vector<int> expected;
    };
    // The target index is counted before the item is taken out. For 0 -> 2, removing item 0 leaves
    // 1, 2, 3, and the item goes in at index 1. A move down therefore ends one place short of
    // 'to', and 0 -> 3 does not reach the last place. Equal or out-of-range indices answer false
    // and change nothing.
    const Case cases[] = {
        {0, 2, true, {1, 0, 2, 3}}, // moving down lands before the item that was at 'to'
        {0, 3, true, {1, 2, 0, 3}},
        {3, 0, true, {3, 0, 1, 2}}, // moving up lands at 'to'
        {2, 1, true, {0, 2, 1, 3}},
        {1, 1, false, {0, 1, 2, 3}},
        {-1, 2, false, {0, 1, 2, 3}},
        {1, 4, false, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        TList<int*> list = listOf({0, 1, 2, 3});
        EXPECT_EQ(list.MoveItem(c.from, c.to), c.moved) << c.from << " -> " << c.to;
        std::vector<int*> expected;
        for (int index : c.expected)
            expected.push_back(item(index));
        EXPECT_EQ(itemsOf(list), expected) << c.from << " -> " << c.to;
    }
}

TEST(TList, SortIsStableAndSortItemsSorts)
{
    // The key repeats while the order is unique: (i * 7) % 5 runs 0, 2, 4, 1, 3, giving 60 entries
    // for each key. The order field shows whether equal keys kept their sequence.
    struct Entry {
        int key;
        int order;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back({(i * 7) % 5, i});
    TList<Entry*> list;
    // Addresses are taken only after the vector is complete, because push_back may reallocate and
    // leave earlier pointers dangling.
    for (auto& entry : entries)
        list.Add(&entry);

    list.Sort([](const Entry* a, const Entry* b) { return a->key < b->key; });
    for (int32 i = 1; i < list.Count(); ++i) {
        const Entry* a = list.ItemAt(i - 1);
        const Entry* b = list.ItemAt(i);
        ASSERT_TRUE(a->key < b->key || (a->key == b->key && a->order < b->order)) << "at " << i;
    }

    // Unlike Sort, this comparator follows the qsort convention: it receives pointers to the
    // slots, hence the extra dereference, and returns a signed int. y minus x sorts descending,
    // and with orders from 0 to 299 the subtraction cannot overflow.
    list.SortItems([](const void* a, const void* b) {
        const Entry* x = *static_cast<Entry* const*>(a);
        const Entry* y = *static_cast<Entry* const*>(b);
        return y->order - x->order;
    });
    EXPECT_EQ(list.First()->order, 299);
    EXPECT_EQ(list.Last()->order, 0);
}

TEST(TList, ReserveNeverCutsTheList)
{
    TList<int*> list;
    for (int i = 0; i < 200; ++i)
        list.Add(item(i));
    list.Reserve(10);
    EXPECT_EQ(list.Count(), 200);
    EXPECT_EQ(list.ItemAt(199), item(199));

    TList<int*> small = listOf({0, 1, 2});
    small.Reserve(2);
    EXPECT_EQ(itemsOf(small), (std::vector<int*>{item(0), item(1), item(2)}));

    // Even an empty list leaves the inline slots here, with exactly the capacity asked for.
    small.ClearAndReserve(50);
    EXPECT_EQ(small.Count(), 0);
    EXPECT_EQ(small.Capacity(), 50);
}

TEST(TList, CopyAssignMoveAndSwap)
{
    TList<int*> big;
    for (int i = 0; i < 20; ++i)
        big.Add(item(i));

    TList<int*> copy(big);
    // A copy is sized from the item count plus the growth step, not from the source's capacity,
    // which is 128 here.
    EXPECT_EQ(copy.Capacity(), 20 + 128);
    EXPECT_EQ(itemsOf(copy), itemsOf(big));

    TList<int*> assigned = listOf({5});
    // Assignment keeps the target's own growth step, so the new array has room for 20 + 4096
    // items.
    assigned.SetGrowthStep(4096);
    assigned = big;
    EXPECT_EQ(assigned.Capacity(), 20 + 4096);

    TList<int*> small = listOf({1, 2});
    assigned = small;
    EXPECT_EQ(assigned.Capacity(), 0) << "eight items or fewer go back inline";
    EXPECT_EQ(itemsOf(assigned), itemsOf(small));

    // Remembered before the move, so that the same address can be looked for in the new owner and
    // again after the swap.
    int* const* heapArray = big.Items();
    TList<int*> taken(std::move(big));
    EXPECT_EQ(taken.Items(), heapArray) << "a heap array is handed over";
    EXPECT_EQ(big.Count(), 0);
    EXPECT_EQ(big.Capacity(), 0);
    // The moved-from list must remain usable as an empty inline list.
    big.Add(item(3));
    EXPECT_EQ(big.ItemAt(0), item(3));

    // Inline items have no heap array to hand over, so the move has to transfer the items
    // themselves and still leave the source empty.
    TList<int*> inlineSource = listOf({4, 5});
    TList<int*> inlineTarget = std::move(inlineSource);
    EXPECT_EQ(itemsOf(inlineTarget), (std::vector<int*>{item(4), item(5)}));
    EXPECT_TRUE(inlineSource.IsEmpty());

    TList<int*> a = listOf({1});
    // Swaps an inline list with a heap list: the array changes owner while the single inline item
    // goes the other way. The later Add checks that the now inline list still accepts items.
    a.Swap(taken);
    EXPECT_EQ(a.Count(), 20);
    EXPECT_EQ(a.Items(), heapArray);
    EXPECT_EQ(itemsOf(taken), (std::vector<int*>{item(1)}));
    taken.Add(item(2));
    EXPECT_EQ(itemsOf(taken), (std::vector<int*>{item(1), item(2)}));
}

TEST(TList, PredicatesAndSearches)
{
    TList<int*> list = listOf({0, 1, 2, 3, 4, 5});
    const auto isEven = [](int* p) { return (p - gValues) % 2 == 0; };
    EXPECT_EQ(list.FindFrom(isEven, 1), 2);
    EXPECT_EQ(list.FindFrom(isEven, 5), -1);
    EXPECT_EQ(list.CountIf(isEven), 3);
    // Filter copies the matching items in order and leaves the list as it is.
    EXPECT_EQ(itemsOf(list.Filter(isEven)), (std::vector<int*>{item(0), item(2), item(4)}));
    EXPECT_TRUE(list.Filter([](int*) { return false; }).IsEmpty());
    EXPECT_EQ(list.Count(), 6);
    list.RemoveIf(isEven);
    EXPECT_EQ(itemsOf(list), (std::vector<int*>{item(1), item(3), item(5)}));

    TList<const char*> names;
    names.Add("Kick.wav");
    names.Add("Snare.wav");
    EXPECT_TRUE(names.ContainsStringIgnoreCase("snare.WAV"));
    EXPECT_FALSE(names.ContainsStringIgnoreCase("hat.wav"));

    // Two strings with equal text at different addresses: the search compares contents, answers
    // the first match, and respects case.
    PString first("b"), second("a"), third("a");
    TList<PString*> strings;
    strings.Add(&first);
    strings.Add(&second);
    strings.Add(&third);
    EXPECT_EQ(strings.FindFirstEqualItem(PString("a")), 1);
    EXPECT_EQ(strings.FindFirstEqualItem(PString("A")), -1);
}

// Counts live instances through the default constructor and the destructor. Instances must not be
// copied, because an implicit copy is not counted on creation but is subtracted on destruction.
struct Counted {
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(TObjectList, DeletesOnlyWhatItOwns)
{
    {
        TObjectList<Counted*> owning;
        for (int i = 0; i < 12; ++i)
            owning.Add(new Counted);
        EXPECT_EQ(Counted::alive, 12);

        // Lives on the stack, so a list that deleted it would corrupt memory. It adds one to the
        // counts below: 12 + 1 = 13, then 11 after two owned items go.
        Counted outsider;
        EXPECT_FALSE(owning.RemoveItem(&outsider));
        EXPECT_EQ(Counted::alive, 13) << "a pointer that is not in the list deletes nothing";

        EXPECT_TRUE(owning.RemoveItem(owning.ItemAt(3)));
        owning.RemoveItemAt(0);
        EXPECT_EQ(Counted::alive, 11);

        owning.RemoveIf([](Counted*) { return true; });
        EXPECT_EQ(Counted::alive, 1);
        owning.Add(new Counted);
        owning.Add(new Counted);
        owning.MakeEmpty();
        EXPECT_EQ(Counted::alive, 1);
        // Left in the list on purpose, so that the destructor has something to delete at the end
        // of the block.
        owning.Add(new Counted);
    }
    EXPECT_EQ(Counted::alive, 0) << "the destructor deletes owned items";

    Counted a, b;
    {
        // Passing false turns ownership off. Removal, emptying and destruction must all leave the
        // two stack objects alive, so the count is read after the block.
        TObjectList<Counted*> borrowing(false);
        borrowing.Add(&a);
        borrowing.Add(&b);
        borrowing.RemoveItemAt(0);
        borrowing.MakeEmpty();
    }
    EXPECT_EQ(Counted::alive, 2);
}

} // namespace
