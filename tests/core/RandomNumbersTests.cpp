// The generator's step, unit and range draws, seeding, the process-wide state (on several
// threads too) and archiving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "core/PBuffer.h"
#include "core/RandomNumbers.h"

namespace {

// Draws from a state whose next 31 unit bits are the given value: s1 = 0 makes the raw
// output s0, and the unit takes bits 32-62 of it.
rnd_context stateForUnitBits(uint64 bits)
{
    return rnd_context{bits << 32, 0};
}

} // namespace

TEST(RandomNumbers, StepMatchesTheGeneratorDefinition)
{
    rnd_context state{1, 2};
    EXPECT_EQ(RandomNext64(&state), 3u);
    EXPECT_EQ(state.s0, 0x1030003u);
    EXPECT_EQ(state.s1, 0x6000000000u);

    rnd_context zero{0, 0};
    EXPECT_EQ(RandomUnitFloat(&zero), 0.0f);
    EXPECT_EQ(zero.s0, 0u);
    EXPECT_EQ(zero.s1, 0u);

    rnd_context half{1, 2};
    EXPECT_EQ(RandomNext32(&half), 0u);
}

TEST(RandomNumbers, UnitValueRoundsToOneAtTheTopOfItsRange)
{
    struct Case {
        uint64 bits;
        float expected;
    };
    const Case cases[] = {
        {0, 0.0f},
        {0x40000000, 0.5f},
        {0x7FFFFFFF - 64, float(double(0x7FFFFFFF - 64) / 2147483648.0)},
        {0x7FFFFFFF - 63, 1.0f},
        {0x7FFFFFFF, 1.0f},
        // Bit 63 is not part of the unit value.
        {0xC0000000, 0.5f},
    };
    for (const Case& c : cases) {
        rnd_context state = stateForUnitBits(c.bits);
        EXPECT_EQ(RandomUnitFloat(&state), c.expected) << c.bits;
    }
}

TEST(RandomNumbers, DoubleIsTheExactUnitBelowOne)
{
    rnd_context top = stateForUnitBits(0x7FFFFFFF);
    EXPECT_EQ(RandomDouble(&top), 1.0 - std::ldexp(1.0, -31));
    rnd_context topWithBit63 = stateForUnitBits(0xFFFFFFFF);
    EXPECT_EQ(RandomDouble(&topWithBit63), 1.0 - std::ldexp(1.0, -31));
    rnd_context zero = stateForUnitBits(0);
    EXPECT_EQ(RandomDouble(&zero), 0.0);

    // Over many states the draw is bits 32-62 of the raw output times 2^-31, exactly.
    rnd_context state{0x123456789ABCDEFULL, 0xFEDCBA9876543210ULL};
    for (int i = 0; i < 100000; ++i) {
        rnd_context peek = state;
        const uint64 raw = RandomNext64(&peek);
        const double drawn = RandomDouble(&state);
        ASSERT_EQ(drawn, double((raw >> 32) & 0x7FFFFFFF) * std::ldexp(1.0, -31)) << i;
        ASSERT_LT(drawn, 1.0);
        ASSERT_EQ(state.s0, peek.s0) << "one step per draw";
    }
}

TEST(RandomNumbers, IndexFromFraction)
{
    struct Case {
        int32 count;
        double fraction;
        int32 index;
    };
    const Case cases[] = {
        {5, 0.995, 4}, {5, -0.1, 0}, {5, std::nan(""), 0}, {5, 0.5, 2}, {5, 0.0, 0}, {5, 0.99, 4}, {5, 0.7999, 3},
        {5, 1.0, 4}, {5, 7.5, 4}, {1, 0.5, 0}, {0, 0.5, 0}, {0, 0.995, -1}, {0, -1.0, 0},
        {1000000, 0.25, 250000}, {5, 0.199, 0}, {5, 0.2, 1}, {100, 0.9899, 98}, {-3, 0.5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexFromFraction(c.count, c.fraction), c.index) << c.count << " " << c.fraction;
}

TEST(RandomNumbers, RangeDrawsHoldAtTheirEdges)
{
    for (int i = 0; i < 200; ++i) {
        rnd_context state{uint64(i) * 7919, uint64(i) + 1};
        EXPECT_EQ(RandomInt(5, 5, &state), 5);
    }
    rnd_context low = stateForUnitBits(0x7FFFFFFF - 64);
    EXPECT_EQ(RandomInt(0, 1, &low), 0);
    rnd_context top = stateForUnitBits(0x7FFFFFFF);
    EXPECT_EQ(RandomInt(0, 1, &top), 1);
    rnd_context topWith = stateForUnitBits(0x7FFFFFFF);
    EXPECT_EQ(RandomIntWith(&topWith, 10, 20), 20);
    // Truncation toward zero: a range across 0 gives 0 from both sides.
    rnd_context nearMiddle = stateForUnitBits(0x3F000000);
    EXPECT_EQ(RandomInt(-1, 1, &nearMiddle), 0);

    rnd_context floatState = stateForUnitBits(0x40000000);
    EXPECT_EQ(RandomFloat(2.0f, 4.0f, &floatState), 3.0f);
    rnd_context floatWith = stateForUnitBits(0x40000000);
    EXPECT_EQ(RandomFloatWith(&floatWith, -4.0f, 4.0f), 0.0f);

    rnd_context around{12345, 678};
    for (int i = 0; i < 1000; ++i) {
        const float value = RandomAround(10.0f, 0.5f, 0.0f, 100.0f, &around);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 35.0f);
    }
    rnd_context bottom = stateForUnitBits(0);
    EXPECT_EQ(RandomAroundWith(&bottom, 10.0f, 0.5f, 0.0f, 100.0f), 0.0f);
    rnd_context upper = stateForUnitBits(0x7FFFFFFF);
    EXPECT_EQ(RandomAround(90.0f, 0.5f, 0.0f, 100.0f, &upper), 100.0f);
}

TEST(RandomNumbers, StoredStateReproducesItsSequenceAndArchives)
{
    rnd_context state;
    RandomSeed(&state);
    rnd_context stored = state;
    uint64 first[8];
    for (uint64& value : first)
        value = RandomNext64(&state);
    for (uint64 value : first)
        EXPECT_EQ(RandomNext64(&stored), value);

    PBuffer buffer;
    state.Archive(buffer);
    EXPECT_EQ(buffer.Position(), 16);
    EXPECT_EQ(buffer.Data()[0], uint8(state.s0));
    buffer.SetPosition(0);
    rnd_context restored;
    restored.Unarchive(buffer);
    EXPECT_EQ(restored.s0, state.s0);
    EXPECT_EQ(restored.s1, state.s1);
    EXPECT_EQ(RandomNext64(&restored), RandomNext64(&state));

    PBuffer empty;
    rnd_context fromEmpty{5, 6};
    fromEmpty.Unarchive(empty);
    EXPECT_EQ(fromEmpty.s0, 0u);
    EXPECT_EQ(fromEmpty.s1, 0u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(RandomNext64(&fromEmpty), 0u);
}

TEST(RandomNumbers, SeedingTwiceGivesDifferentStates)
{
    rnd_context a;
    rnd_context b;
    RandomSeed(&a);
    RandomSeed(&b);
    EXPECT_FALSE(a.s0 == b.s0 && a.s1 == b.s1);
    RandomSeed(nullptr);
}

TEST(RandomNumbers, GlobalStateCanBeSetAndRead)
{
    rnd_context saved;
    CopyGlobalRandomState(&saved);

    const rnd_context fixed{1, 2};
    SetGlobalRandomState(&fixed);
    rnd_context read;
    CopyGlobalRandomState(&read);
    EXPECT_EQ(read.s0, 1u);
    EXPECT_EQ(read.s1, 2u);
    EXPECT_EQ(RandomUInt64(), 3u);
    EXPECT_EQ(RandomNext64(nullptr), 0x1030003u + 0x6000000000u);

    SetGlobalRandomState(&fixed);
    const float fromGlobal = RandomUnitFloatGlobal();
    rnd_context copy{1, 2};
    EXPECT_EQ(RandomUnitFloat(&copy), fromGlobal);

    SetGlobalRandomState(&fixed);
    rnd_context target;
    CopyRandomState(&target, nullptr);
    EXPECT_EQ(target.s0, 1u);
    CopyRandomState(&target, &saved);
    EXPECT_EQ(target.s1, saved.s1);
    CopyRandomState(nullptr, &saved);
    SetGlobalRandomState(nullptr);
    CopyGlobalRandomState(&read);
    EXPECT_EQ(read.s0, 1u);
    EXPECT_EQ(RandomUInt32(), 0u);

    SetGlobalRandomState(&saved);
}

TEST(RandomNumbers, ThreadsDrawingFromTheGlobalStateShareOneSequence)
{
    constexpr int kThreads = 4;
    constexpr int kDraws = 50000;
    const rnd_context start{0x0123456789ABCDEFULL, 0x0FEDCBA987654321ULL};
    SetGlobalRandomState(&start);
    std::vector<std::vector<uint64>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kDraws; ++i) {
                // Seeding takes two steps of the global state as well.
                if (i % 100 == 0) {
                    rnd_context seeded;
                    RandomSeed(&seeded);
                    drawn[size_t(t)].push_back(0);
                    continue;
                }
                drawn[size_t(t)].push_back(RandomUInt64());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Every draw and seed took its own steps of the one sequence: no step was lost or taken
    // twice.
    std::vector<uint64> all;
    for (const std::vector<uint64>& one : drawn)
        all.insert(all.end(), one.begin(), one.end());
    all.erase(std::remove(all.begin(), all.end(), uint64(0)), all.end());
    rnd_context copy;
    CopyGlobalRandomState(&copy);
    rnd_context replay = start;
    std::vector<uint64> sequence;
    while (replay.s0 != copy.s0 || replay.s1 != copy.s1) {
        sequence.push_back(RandomNext64(&replay));
        ASSERT_LE(sequence.size(), size_t(kThreads) * kDraws * 2) << "the global state left its sequence";
    }
    EXPECT_EQ(sequence.size(), all.size() + size_t(kThreads) * (kDraws / 100) * 2);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a draw was taken twice";
    std::vector<uint64> sortedSequence = sequence;
    std::sort(sortedSequence.begin(), sortedSequence.end());
    EXPECT_TRUE(std::includes(sortedSequence.begin(), sortedSequence.end(), all.begin(), all.end()));
}
