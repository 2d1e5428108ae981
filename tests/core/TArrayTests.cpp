// TArray: aligned storage, growth, resizing rules and constructed item types.
#include "core/TArray.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/PString.h"

namespace {

// Drives the array through growth, resizing, insertion and removal, and checks three things after
// each: capacity, count and items. Plain integers show the numbers, strings show whether items are
// moved or copied, and a counting type shows which slots ever held a value. The constructor's
// three numbers are the count, the capacity and the growth step. SetSize may drop the items,
// whereas SetCapacity and Reserve keep those that fit or all of them.
TEST(TArray, GrowthSequences)
{
    struct Case {
        const char* name;
        TArray<int> array;
        std::vector<int32> capacities;
    };
    // The capacities fit one rule: the larger of the old capacity plus the step and 2.5 times the
    // old capacity, rounded down. With step 16, 8 becomes 24 (8 + 16 beats 20), then 60 and 150;
    // with step 0, 5 becomes 12.
    Case cases[] = {
        {"default step", TArray<int>(), {128, 320, 800, 2000}},
        {"message field table", TArray<int>(0, 8, 16), {8, 24, 60, 150}},
        {"step 0", TArray<int>(0, 0, 0), {1, 2, 5, 12}},
    };
    for (auto& c : cases) {
        std::vector<int32> seen;
        for (int i = 0; i < 2000; ++i) {
            c.array.Add(i);
            if (seen.empty() || seen.back() != c.array.Capacity())
                seen.push_back(c.array.Capacity());
        }
        // Small steps pass through more capacities than are listed, so only the first ones are
        // compared. A sequence that is too short stays short and fails, instead of being padded
        // with zeros.
        seen.resize(std::min(seen.size(), c.capacities.size()));
        EXPECT_EQ(seen, c.capacities) << c.name;
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(c.array[i], i) << c.name;
    }
}

TEST(TArray, StorageIs32ByteAligned)
{
    TArray<char> bytes;
    for (int i = 0; i < 1000; ++i) {
        bytes.Add(char(i));
        // Checked after every append, because each growth can move the items to a new address.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(bytes.Items()) % 32, 0u);
    }
}

TEST(TArray, SetSizeRules)
{
    struct Case {
        int32 capacity;
        int32 newSize;
        bool replaced;
    };
    const Case cases[] = {
        {100, 10, false}, // small arrays never shrink
        {200, 10, true},
        {100, 100, false},
        {100, 300, true},
    };
    for (const auto& c : cases) {
        TArray<int> array(c.capacity, c.capacity, 128);
        // Filled from 1, so that a kept first item (1) differs from a zeroed one (0).
        for (int32 i = 0; i < c.capacity; ++i)
            array[i] = i + 1;
        // Replacing the storage throws the old items away, even when the array gets larger: from
        // 100 to 300, item 0 is 0 again.
        array.SetSize(c.newSize);
        EXPECT_EQ(array.Capacity(), c.replaced ? c.newSize : c.capacity) << c.capacity << " -> " << c.newSize;
        EXPECT_LE(array.Count(), array.Capacity()) << "the count stays within the capacity";
        EXPECT_EQ(array[0], c.replaced ? 0 : 1) << "fresh storage holds zeroed items";
    }
}

TEST(TArray, SetCapacityKeepsItems)
{
    TArray<int> array(300, 300, 128);
    for (int32 i = 0; i < 300; ++i)
        array[i] = i;
    // Unlike SetSize, this keeps what fits: the count drops from 300 to 50 and the first 50 items
    // stay.
    array.SetCapacity(50);
    EXPECT_EQ(array.Capacity(), 50);
    EXPECT_EQ(array.Count(), 50);
    EXPECT_EQ(array[49], 49);
}

TEST(TArray, InsertRemoveAndClamp)
{
    TArray<int> array{10, 20, 30};
    EXPECT_EQ(array.Capacity(), 3);
    array.Insert(15, 1);
    // An index of -1 appends here, while RemoveAt below ignores -1 just as it ignores an index
    // past the end.
    array.Insert(40, -1);
    array.Insert(5, 0);
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{5, 10, 15, 20, 30, 40}));
    array.RemoveAt(0);
    array.RemoveAt(99);
    array.RemoveAt(-1);
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{10, 15, 20, 30, 40}));
    EXPECT_EQ(array.ItemClamped(-3), 10);
    EXPECT_EQ(array.ItemClamped(100), 40);
    // With no item to clamp to, the call gives an empty value, 0 for int.
    EXPECT_EQ(TArray<int>().ItemClamped(3), 0);

    // The function answers whether a goes before b, so a > b sorts in descending order.
    array.Sort([](int a, int b) { return a > b; });
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{40, 30, 20, 15, 10}));

    // Appends chain; a value of the array itself is copied before the storage grows.
    TArray<PString> texts;
    (texts += PString("a")) += PString("b");
    texts += texts[0];
    ASSERT_EQ(texts.Count(), 3);
    EXPECT_EQ(texts[2], PString("a"));
}

// An item appended empty is empty whether its slot is new, held a value before the count
// was lowered, or came with growth; the items before it stay.
TEST(TArray, AddEmptyGivesAnEmptyItemInEverySlot)
{
    // A step of 2 starts the array small, so the few appends below already make it grow.
    TArray<PString> texts(0, 0, 2);
    texts.AddEmpty().SetTo("a");
    texts.AddEmpty().SetTo("b");
    texts.AddEmpty().SetTo("c");
    // Lowers the count only; the next append lands in the slot that held "b" and must not show it.
    texts.SetCount(1);
    PString& reused = texts.AddEmpty();
    EXPECT_TRUE(reused.IsEmpty());
    // The reference is used before the next append, which may move the items and leave it
    // dangling.
    reused.SetTo("d");
    for (int32 i = 0; i < 40; ++i)
        texts.AddEmpty();
    ASSERT_EQ(texts.Count(), 42);
    EXPECT_EQ(texts[0], PString("a"));
    EXPECT_EQ(texts[1], PString("d"));
    EXPECT_TRUE(texts[2].IsEmpty());
    EXPECT_TRUE(texts[41].IsEmpty());
}

// The zeroed integer arrays of the form placement and the rich-text layout.
TEST(TArray, SizedIntegerArrayIsZeroed)
{
    // A negative size is taken as 0 for both count and capacity.
    for (int32 size : {0, 1, 37, -3}) {
        const TArray<int32> array(size, size, 128);
        const int32 expected = size < 0 ? 0 : size;
        EXPECT_EQ(array.Count(), expected) << size;
        EXPECT_EQ(array.Capacity(), expected) << size;
        EXPECT_EQ(array.GrowthStep(), 128);
        for (int32 value : array)
            ASSERT_EQ(value, 0) << size;
    }
}

TEST(TArray, ReserveMovesConstructedItems)
{
    TArray<PString> names;
    names.Add(PString("a name long enough for the heap"));
    names.Add(PString("short"));
    // The address of the long text is kept to prove that growth hands the same buffer on.
    const char* heapText = names[0].String();
    names.Reserve(500);
    EXPECT_EQ(names.Capacity(), 500);
    EXPECT_EQ(names[0].String(), heapText) << "strings are moved, not copied";
    EXPECT_STREQ(names[1].String(), "short");
    // A request below the capacity does nothing unless the second argument forces it, as the next
    // call does.
    names.Reserve(10);
    EXPECT_EQ(names.Capacity(), 500);
    names.Reserve(2, true);
    EXPECT_EQ(names.Capacity(), 2);
    names.RemoveAt(0);
    EXPECT_STREQ(names[0].String(), "short");
    EXPECT_EQ(names.Count(), 1);
    TArray<PString> copy(names);
    EXPECT_STREQ(copy[0].String(), "short");
    names.FreeStorage();
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(names.Capacity(), 0);
}

// A forced Reserve below the count keeps every item: the capacity never falls under the count.
TEST(TArray, ForcedReserveBelowTheCountKeepsEveryItem)
{
    TArray<PString> names;
    const char* texts[] = {"one", "two", "a third name long enough for the heap", "four", "five"};
    for (const char* text : texts)
        names.Add(PString(text));
    names.Reserve(2, true);
    EXPECT_EQ(names.Count(), 5);
    EXPECT_EQ(names.Capacity(), 5);
    for (int32 i = 0; i < 5; ++i)
        EXPECT_STREQ(names[i].String(), texts[i]) << i;
    // The storage is exactly full at five items, so this append has to grow it right after the
    // forced shrink.
    names.Add(PString("six"));
    EXPECT_STREQ(names[5].String(), "six");
    EXPECT_STREQ(names[0].String(), "one");
}

// Counts the values alive and the empty ones made, so that slots the array never used can be
// told from slots that hold a value.
struct Counted {
    static inline int alive = 0;
    static inline int emptyMade = 0;
    Counted() : value(0) { ++alive, ++emptyMade; }
    explicit Counted(int v) : value(v) { ++alive; }
    Counted(const Counted& other) : value(other.value) { ++alive; }
    // A move counts as a new value as well, since the source still has to be destroyed; growth by
    // moving must end with the same number alive.
    Counted(Counted&& other) noexcept : value(other.value) { ++alive; }
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) noexcept = default;
    ~Counted() { --alive; }
    int value;
};

std::vector<int> valuesOf(const TArray<Counted>& array)
{
    std::vector<int> values;
    for (const Counted& item : array)
        values.push_back(item.value);
    return values;
}

// Growing touches no capacity past the items; every value made is destroyed once, whichever
// way the array was filled, grown, copied or emptied.
TEST(TArray, GrowthLeavesUnusedCapacityUntouched)
{
    // The counters are shared by all Counted values, so they start from zero here.
    Counted::alive = Counted::emptyMade = 0;
    {
        TArray<Counted> array;
        for (int i = 0; i < 1000; ++i)
            array.Add(Counted(i));
        EXPECT_EQ(array.Capacity(), 2000);
        // The temporaries are gone after each append, so 1000 values are alive in a capacity of
        // 2000. Any empty value made would mean that growth had filled the spare slots.
        EXPECT_EQ(Counted::emptyMade, 0);
        EXPECT_EQ(Counted::alive, 1000);
        array.Reserve(100000);
        EXPECT_EQ(Counted::emptyMade, 0);
        EXPECT_EQ(Counted::alive, 1000);

        array.Insert(Counted(-1), 0);
        array.Insert(Counted(-2), 500);
        // Removes the original 0, which the first insertion had pushed to index 1. The -2 placed
        // at 500 therefore moves to 499, and the 1001 items end with 999 at index 1000.
        array.RemoveAt(1);
        EXPECT_EQ(array.Count(), 1001);
        EXPECT_EQ(array[0].value, -1);
        EXPECT_EQ(array[499].value, -2);
        EXPECT_EQ(array[1000].value, 999);

        // Slots brought into use by SetCount read as empty values.
        array.SetCount(0);
        // Indexes 1001 to 1004 lie past the items held before, so they need values made for them.
        array.SetCount(1005);
        EXPECT_EQ(array[1001].value, 0);
        EXPECT_EQ(array[1004].value, 0);
        TArray<Counted> copy(array);
        EXPECT_EQ(valuesOf(copy), valuesOf(array));
        array.FreeStorage();
        // Only the copy's 1005 values remain; the freed array must have destroyed all of its own.
        EXPECT_EQ(Counted::alive, 1005);
        TArray<Counted> moved(std::move(copy));
        // Shrinks by replacing the storage: 1005 values go and 300 empty ones come. The total of
        // 300 also proves that the array moved from holds none.
        moved.SetSize(300);
        EXPECT_EQ(moved.Capacity(), 300);
        EXPECT_EQ(moved[0].value, 0);
        EXPECT_EQ(Counted::alive, 300);
        TArray<Counted> fromList{Counted(1), Counted(2)};
        fromList.Insert(Counted(3), 1);
        EXPECT_EQ(valuesOf(fromList), (std::vector<int>{1, 3, 2}));
        // The empty value returned here outlives the array, which accounts for the one still alive
        // at the end.
        EXPECT_EQ(TArray<Counted>().ItemClamped(0).value, 0);
        TArray<Counted> reserved;
        reserved.Reserve(8);
        // Slot 0 exists as memory but holds no value yet, so the count, not the capacity, has to
        // decide.
        EXPECT_EQ(reserved.ItemClamped(0).value, 0) << "an empty array with capacity gives the empty value";
    }
    EXPECT_EQ(Counted::alive, 1) << "only the empty value ItemClamped keeps for empty arrays";
}

} // namespace
