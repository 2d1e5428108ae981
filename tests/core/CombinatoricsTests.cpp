// Factorials and binomials, permutation and combination stepping and ranking, and the
// random selections.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/Combinatorics.h"
#include "core/RandomNumbers.h"

TEST(Combinatorics, BinomialsAndFactorials)
{
    struct Case {
        int32 n;
        int32 k;
        int32 expected;
    };
    const Case cases[] = {{5, 2, 10}, {5, 6, 0}, {5, -1, 0}, {4, 0, 1}, {10, 7, 120}, {12, 6, 924}};
    for (const Case& c : cases)
        EXPECT_EQ(Binomial(c.n, c.k), c.expected) << c.n << " " << c.k;

    InitPermutationTables(3);
    EXPECT_EQ(Factorial(0), 1);
    EXPECT_EQ(Factorial(3), 6);
    EXPECT_EQ(Factorial(12), 479001600);
    EXPECT_EQ(Factorial(20), 479001600);
    // A second call replaces the tables (the old ones are freed; the sanitizer build checks).
    int32* scratch = InitPermutationTables(5);
    EXPECT_EQ(scratch[5], 0);
    EXPECT_EQ(Factorial(5), 120);
}

TEST(Combinatorics, PermutationsRankAndUnrankInOrder)
{
    InitPermutationTables(3);
    const int32 expected[6][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
    for (int32 rank = 0; rank < 6; ++rank) {
        int32 p[4] = {};
        UnrankPermutation(3, rank, p);
        EXPECT_EQ(p[1], expected[rank][0]);
        EXPECT_EQ(p[2], expected[rank][1]);
        EXPECT_EQ(p[3], expected[rank][2]);
        EXPECT_EQ(PermutationRank(3, p), rank);
    }
    int32 wrapped[4] = {};
    UnrankPermutation(3, 6, wrapped);
    EXPECT_EQ(wrapped[1], 1);
    EXPECT_EQ(wrapped[3], 3);

    int32 last[4] = {9, 3, 2, 1};
    int32 hasNext = 1;
    NextPermutation(3, last, hasNext);
    EXPECT_EQ(hasNext, 0);
    EXPECT_EQ(last[1], 3);
    int32 p[4] = {9, 1, 3, 2};
    NextPermutation(3, p, hasNext);
    EXPECT_EQ(hasNext, 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 1);
    EXPECT_EQ(p[3], 3);

    // Stepping from the first permutation visits all 4! in rank order.
    InitPermutationTables(4);
    int32 walk[5] = {0, 1, 2, 3, 4};
    int32 steps = 0;
    do {
        EXPECT_EQ(PermutationRank(4, walk), steps);
        ++steps;
        NextPermutation(4, walk, hasNext);
    } while (hasNext);
    EXPECT_EQ(steps, 24);
}

TEST(Combinatorics, PermuteByFractionAndRankFillZeroBasedArrays)
{
    InitPermutationTables(3);
    int32 q[3] = {7, 7, 7};
    PermuteByFraction(q, 3, 0.0f);
    EXPECT_EQ(q[0], 7);
    PermuteByFraction(q, 3, 0.5f);
    EXPECT_EQ(q[0], 2);
    EXPECT_EQ(q[1], 3);
    EXPECT_EQ(q[2], 1);
    PermuteByFraction(q, 3, 2.0f);
    EXPECT_EQ(q[0], 1);
    EXPECT_EQ(q[2], 3);
    PermuteByRank(q, 3, 5);
    EXPECT_EQ(q[0], 3);
    EXPECT_EQ(q[2], 1);
    PermuteByRank(nullptr, 3, 5);
    PermuteByRank(q, 3, 0);
    EXPECT_EQ(q[0], 3);
}

TEST(Combinatorics, CombinationsStepRankAndUnrank)
{
    SetCombinationSize(2, 4);
    const int32 expected[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    int32 c[3] = {0, 1, 2};
    int32 hasNext = 1;
    for (int32 i = 0; i < 6; ++i) {
        EXPECT_EQ(c[1], expected[i][0]);
        EXPECT_EQ(c[2], expected[i][1]);
        int32 rank = -1;
        CombinationRank(c, rank);
        EXPECT_EQ(rank, i);
        int32 back[3] = {};
        UnrankCombination(i, back);
        EXPECT_EQ(back[1], c[1]);
        EXPECT_EQ(back[2], c[2]);
        NextCombination(c, hasNext);
        EXPECT_EQ(hasNext, i < 5 ? 1 : 0);
    }
    EXPECT_EQ(c[1], 3);
    EXPECT_EQ(c[2], 4);
}

TEST(Combinatorics, RandomCombinationKeepsTheDrawnSelection)
{
    rnd_context saved;
    CopyGlobalRandomState(&saved);
    const int32 source[8] = {10, 20, 30, 40, 50, 60, 70, 80};

    int32 none[1] = {5};
    EXPECT_EQ(RandomCombination(source, 8, 0, none, false), P_OK);
    EXPECT_EQ(none[0], kCombinationEnd);

    int32 bad[4] = {};
    EXPECT_EQ(RandomCombination(source, 2, 3, bad, false), P_ERROR);
    EXPECT_EQ(bad[0], kCombinationEnd);
    EXPECT_EQ(RandomCombination(source, 8, -1, bad, true), P_ERROR);

    // With the same random state, the ordered selection holds the same values as the
    // unordered one, so the ordering never falls back to the first k values.
    std::set<std::set<int32>> seen;
    for (uint64 seed = 1; seed <= 40; ++seed) {
        const rnd_context state{seed * 0x9E3779B97F4A7C15ULL, seed};
        int32 plain[4] = {};
        int32 ordered[4] = {};
        SetGlobalRandomState(&state);
        ASSERT_EQ(RandomCombination(source, 8, 3, plain, false), P_OK);
        SetGlobalRandomState(&state);
        ASSERT_EQ(RandomCombination(source, 8, 3, ordered, true), P_OK);
        EXPECT_EQ(plain[3], kCombinationEnd);
        EXPECT_EQ(ordered[3], kCombinationEnd);
        const std::set<int32> a(plain, plain + 3);
        const std::set<int32> b(ordered, ordered + 3);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.size(), 3u);
        EXPECT_TRUE(std::is_sorted(plain, plain + 3));
        seen.insert(a);
    }
    EXPECT_GT(seen.size(), 10u);
    SetGlobalRandomState(&saved);
}

TEST(Combinatorics, RandomCombinationExcludingSkipsExcludedValues)
{
    const int32 excluded[2] = {1, 3};
    for (int i = 0; i < 30; ++i) {
        int32 out[4] = {};
        int32 count = 0;
        ASSERT_EQ(RandomCombinationExcluding(3, nullptr, 6, out, count, excluded, 2), P_OK);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(out[3], kCombinationEnd);
        for (int32 j = 0; j < 3; ++j) {
            EXPECT_NE(out[j], 1);
            EXPECT_NE(out[j], 3);
            EXPECT_LT(out[j], 6);
        }
    }
    int32 out[5] = {};
    int32 count = 7;
    EXPECT_EQ(RandomCombinationExcluding(5, nullptr, 6, out, count, excluded, 2), P_ERROR);
    EXPECT_EQ(count, 0);
    const int32 source[3] = {4, 5, 6};
    EXPECT_EQ(RandomCombinationExcluding(3, source, 3, out, count, nullptr, 0), P_OK);
    EXPECT_EQ(std::set<int32>(out, out + 3), (std::set<int32>{4, 5, 6}));
}

TEST(Combinatorics, SmallHelpers)
{
    testing::internal::CaptureStdout();
    const int32 c[4] = {0, 4, 7, 9};
    PrintCombination(3, c);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[4,7,9]");

    EXPECT_EQ(IntPower(3, 0), 1u);
    EXPECT_EQ(IntPower(3, 4), 81u);
    EXPECT_EQ(IntPower(3, -1), 0u);

    uint8 digits[3] = {9, 9, 9};
    ToBase3Digits(5, digits, 3);
    EXPECT_EQ(digits[0], 2);
    EXPECT_EQ(digits[1], 1);
    EXPECT_EQ(digits[2], 0);
    uint8 top[2] = {};
    ToBase3Digits(20, top, 2);
    EXPECT_EQ(top[0], 2);
    EXPECT_EQ(top[1], 6);

    const int32 values[4] = {5, 2, 7, 2};
    int32 minimum = 0;
    int32 indices[4] = {};
    int32 count = 0;
    EXPECT_EQ(MinimumIndices(values, 4, minimum, indices, count), 2);
    EXPECT_EQ(minimum, 2);
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 3);
    EXPECT_EQ(MinimumIndices(values, 0, minimum, indices, count), 0);
    EXPECT_EQ(minimum, 1000000000);
}
