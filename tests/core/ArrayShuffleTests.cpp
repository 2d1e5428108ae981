// Shuffling 32-bit arrays: two items swap, more give a permutation in which each index swapped
// with another.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/ArrayShuffle.h"
#include "core/RandomNumbers.h"

namespace {

TArray<int32> itemsUpTo(int32 n)
{
    TArray<int32> items;
    for (int32 i = 0; i < n; i++)
        items += i;
    return items;
}

std::vector<int32> asVector(const TArray<int32>& items)
{
    return std::vector<int32>(items.begin(), items.end());
}

// The shuffle as it should run from the same state, written out swap by swap.
std::vector<int32> expectedShuffle(int32 n, rnd_context state)
{
    std::vector<int32> items(static_cast<size_t>(n));
    for (int32 i = 0; i < n; i++)
        items[size_t(i)] = i;
    for (int32 i = 0; i < n; i++) {
        const double x = RandomDouble(&state);
        int32 j = x > 0.999 ? n - 1 : int32(n * x);
        if (j == i)
            j = i == n - 1 ? i - 1 : i + 1;
        std::swap(items[size_t(i)], items[size_t(j)]);
    }
    return items;
}

} // namespace

TEST(ArrayShuffle, NoneOrOneItemStaysAndTwoAlwaysSwap)
{
    for (rnd_context* state : {static_cast<rnd_context*>(nullptr), new rnd_context{7, 9}}) {
        TArray<int32> none;
        Shuffle(none, state);
        EXPECT_TRUE(none.IsEmpty());
        TArray<int32> one = itemsUpTo(1);
        Shuffle(one, state);
        EXPECT_EQ(asVector(one), std::vector<int32>{0});
        for (int32 round = 0; round < 20; round++) {
            TArray<int32> two{5, 8};
            Shuffle(two, state);
            EXPECT_EQ(asVector(two), (std::vector<int32>{8, 5}));
        }
        delete state;
    }
}

TEST(ArrayShuffle, ThreeOrMoreGiveAPermutationByTheDrawRule)
{
    // Draws that named their own index, at the last index and before it, so that both forms of
    // the rule for them are exercised.
    int32 selfDrawsAtLast = 0;
    int32 selfDrawsBefore = 0;
    for (int32 n : {3, 4, 7, 16}) {
        for (uint64 seed = 1; seed <= 40; seed++) {
            const rnd_context start{seed * 0x9E3779B97F4A7C15ull, seed};
            rnd_context state = start;
            TArray<int32> items = itemsUpTo(n);
            Shuffle(items, &state);
            std::vector<int32> sorted = asVector(items);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, asVector(itemsUpTo(n)));
            EXPECT_EQ(asVector(items), expectedShuffle(n, start)) << n << " seed " << seed;
            rnd_context replay = start;
            for (int32 i = 0; i < n; i++) {
                const double x = RandomDouble(&replay);
                if ((x > 0.999 ? n - 1 : int32(n * x)) == i)
                    (i == n - 1 ? selfDrawsAtLast : selfDrawsBefore)++;
            }
        }
    }
    EXPECT_GT(selfDrawsAtLast, 0);
    EXPECT_GT(selfDrawsBefore, 0);
}
