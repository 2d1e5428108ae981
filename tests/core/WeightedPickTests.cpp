// Weighted picks: the index follows the weights, vanishing or broken weights give 0 without
// a draw, and n limits the weighed part to the array.
#include <gtest/gtest.h>

#include <cmath>

#include "core/RandomNumbers.h"
#include "core/WeightedPick.h"

TEST(WeightedPick, OnlyPositiveWeightIsPicked)
{
    // Whatever the draw, only index 2 can win. The final argument -1 weighs the whole array.
    const float weights[] = {0.0f, 0.0f, 1.0f};
    rnd_context state{0x1234, 0x5678};
    for (int32 i = 0; i < 50; i++)
        EXPECT_EQ(PickWeightedIndex(weights, 3, &state, -1), 2);
    const rnd_context global{0xABCD, 0x1357};
    // A null state makes the pick use the global generator, so that one is set first to keep the
    // run repeatable.
    SetGlobalRandomState(&global);
    EXPECT_EQ(PickWeightedIndex(weights, 3, nullptr, -1), 2);
}

TEST(WeightedPick, NoDrawForZeroOrNaNSums)
{
    const float zeros[] = {0.0f, 0.0f, 0.0f};
    // A single NaN makes the whole sum NaN.
    const float broken[] = {1.0f, NAN, 1.0f};
    for (const float* weights : {zeros, broken}) {
        rnd_context state{0x1234, 0x5678};
        EXPECT_EQ(PickWeightedIndex(weights, 3, &state, -1), 0);
        // An unchanged state proves that no number was drawn, so a caller's random sequence does
        // not shift.
        EXPECT_EQ(state.s0, 0x1234u);
        EXPECT_EQ(state.s1, 0x5678u);
    }
}

TEST(WeightedPick, NLimitsTheWeighedPart)
{
    // With n = 2 the weight 5 at index 3 is out of reach, leaving only index 1.
    const float weights[] = {0.0f, 1.0f, 0.0f, 5.0f};
    rnd_context state{0x77, 0x99};
    for (int32 i = 0; i < 50; i++) {
        EXPECT_EQ(PickWeightedIndex(weights, 4, &state, 2), 1);
        // Beyond the count: the whole array, never past it.
        const int32 index = PickWeightedIndex(weights, 4, &state, 40);
        EXPECT_TRUE(index == 1 || index == 3) << index;
    }
    // Only zeros in the weighed part.
    EXPECT_EQ(PickWeightedIndex(weights, 4, &state, 1), 0);
    const TArray<float> array{0.0f, 0.0f, 3.0f};
    EXPECT_EQ(PickWeightedIndex(array, &state, -1), 2);
}

TEST(WeightedPick, FollowsTheWeights)
{
    const float weights[] = {1.0f, 3.0f};
    rnd_context state{0x2468, 0x1357};
    int32 ones = 0;
    // The result is 0 or 1, so adding it up counts the ones. The expected share is 3 / (1 + 3) =
    // 0.75.
    for (int32 i = 0; i < 4000; i++)
        ones += PickWeightedIndex(weights, 2, &state, -1);
    EXPECT_NEAR(ones / 4000.0, 0.75, 0.03);
}

TEST(WeightedPick, SumsInOrder)
{
    // These values and their partial sums are exact in binary, which allows comparing with
    // EXPECT_EQ.
    const float values[] = {0.5f, 0.25f, 2.0f, -1.0f};
    struct Case {
        int32 count;
        float sum;
    };
    const Case cases[] = {{0, 0.0f}, {1, 0.5f}, {3, 2.75f}, {4, 1.75f}};
    for (const Case& c : cases)
        EXPECT_EQ(Sum(values, c.count), c.sum) << c.count;
    EXPECT_EQ(Sum(TArray<float>()), 0.0f);
    EXPECT_EQ(Sum(TArray<float>{1.0f, 2.0f, 3.5f}), 6.5f);
}
