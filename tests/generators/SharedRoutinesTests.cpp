// The routines the generators share: candidate note cells, the Euclidean pattern, the draws and
// roundings, and the note value of a position.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "music/generators/Generators.h"

namespace {

// Pins the exact results of the helpers the generators build on, mostly through tables of input
// and expected output. Cells are made by cellsAt from positions and weights, and Euclidean
// patterns are turned into text so that they can be compared and printed. The random helpers are
// checked by copying the context first and replaying the same draws from the copy. The last test
// builds patterns on two threads at once.
std::vector<RhythmCell> cellsAt(std::initializer_list<std::pair<int32, float>> positionsAndWeights)
{
    std::vector<RhythmCell> cells;
    for (const auto& [position, weight] : positionsAndWeights) {
        RhythmCell cell;
        cell.position = position;
        cell.weight = weight;
        cells.push_back(cell);
    }
    return cells;
}

// "x" a pulse, "." a rest.
std::string patternText(const EuclideanPattern& pattern)
{
    std::string text;
    // A step that is neither pulse nor rest becomes '?', so a step left unset makes the text
    // comparisons fail.
    for (int32 i = 0; i < pattern.count; i++)
        text += pattern.steps[i] == EuclideanPattern::kPulse ? 'x' : pattern.steps[i] == EuclideanPattern::kRest ? '.' : '?';
    return text;
}

std::string euclidean(int32 steps, int32 pulses)
{
    EuclideanPattern pattern;
    BuildEuclideanPattern(pattern, steps, pulses);
    return patternText(pattern);
}

bool isRotationOf(const std::string& text, const std::string& wanted)
{
    // The doubled text contains each rotation: "x.x.." doubled holds "x..x." from index 2. The
    // size check is needed because shorter pieces would be found as well.
    return text.size() == wanted.size() && (wanted + wanted).find(text) != std::string::npos;
}

} // namespace

TEST(GeneratorRoutines, GridLengthAtPosition)
{
    struct Case {
        int32 position;
        bool strong;
        int32 expected;
    };
    // Without strong the result is the largest power of two that divides the position, at most
    // 1024, so 768 gives 256. Strong doubles it when the position is 1 modulo 4 in units of that
    // grid: 40 is 5 * 8 and gives 16, while 192 is 3 * 64 and stays at 64. Position 4 lies below
    // the finest grid and gives 0.
    const Case cases[] = {
        {768, false, 256}, {768, true, 256}, {128, true, 256}, {128, false, 128}, {384, false, 128},
        {384, true, 128}, {4, false, 0}, {4, true, 0}, {0, false, 1024}, {1024, true, 1024}, {512, false, 512},
        {512, true, 1024}, {256, false, 256}, {256, true, 512}, {64, true, 128}, {192, true, 64}, {8, false, 8},
        {40, true, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridLengthAtPosition(c.position, c.strong), c.expected) << c.position << " strong " << c.strong;
}

TEST(GeneratorRoutines, CellRoutinesOnOneTable)
{
    // Sorted by position; 512 and 768 share a weight.
    std::vector<RhythmCell> cells = cellsAt({{0, 0.5f}, {128, 0.25f}, {512, 0.75f}, {768, 0.75f}, {800, -1.0f}});
    const int32 n = int32(cells.size());
    // Two of the five cells are marked as taken, which leaves 3 free.
    cells[1].taken = 1;
    cells[3].taken = 1;
    EXPECT_EQ(CountFreeRhythmCells(n, cells.data()), 3);

    EXPECT_EQ(FindRhythmCellAt(n, cells.data(), 512), 2);
    EXPECT_EQ(FindRhythmCellAt(n, cells.data(), 300), -1) << "stops at the first cell beyond";
    EXPECT_EQ(FindRhythmCellAt(n, cells.data(), 5000), -1);

    EXPECT_EQ(CountRhythmCellsOnGrid(n, cells.data(), 256), 3);
    EXPECT_EQ(CountRhythmCellsOnGrid(n, cells.data(), 128), 4);
    // 800 is 25 * 32, so the last cell joins only on this grid. A grid of 0 counts nothing.
    EXPECT_EQ(CountRhythmCellsOnGrid(n, cells.data(), 32), 5);
    EXPECT_EQ(CountRhythmCellsOnGrid(n, cells.data(), 0), 0);

    // Ranks start at 1; a rank of 0 or less gives 1000, above the weights in this table.
    EXPECT_EQ(NthLargestRhythmCellWeight(n, cells.data(), 0), 1000.0f);
    EXPECT_EQ(NthLargestRhythmCellWeight(n, cells.data(), -3), 1000.0f);
    EXPECT_EQ(NthLargestRhythmCellWeight(n, cells.data(), 1), 0.75f);
    EXPECT_EQ(NthLargestRhythmCellWeight(n, cells.data(), 2), 0.5f) << "equal weights count once";
    EXPECT_EQ(NthLargestRhythmCellWeight(n, cells.data(), 3), 0.25f);
    EXPECT_EQ(NthLargestRhythmCellWeight(n, cells.data(), 4), -1.0f);
    EXPECT_EQ(IndexOfLargestRhythmCellWeight(n, cells.data()), 2) << "the first of equals";
    std::vector<RhythmCell> used = cellsAt({{0, -1.0f}, {64, -1.0f}});
    // A weight of -1 takes a cell out of the choice, and with no other cell left there is no index
    // to return.
    EXPECT_EQ(IndexOfLargestRhythmCellWeight(2, used.data()), -1);

    struct LengthCase {
        int32 mode;
        std::vector<int32> lengths;
    };
    // Mode 0 runs each cell to the next one and the last to the end: 128 - 0, 512 - 128, 768 -
    // 512, 800 - 768, 1024 - 800. Mode 1 gives all cells the smallest of the gaps, 32. Higher
    // modes halve 1024 that many times, so 10 gives 1. For 34 and 40 the result must be 0; a
    // 32-bit shift isn't defined for such counts, and one that wrapped 34 to 2 would give 256.
    const LengthCase lengthCases[] = {
        {0, {128, 384, 256, 32, 224}},
        {1, {32, 32, 32, 32, 32}},
        {2, {256, 256, 256, 256, 256}},
        {3, {128, 128, 128, 128, 128}},
        {4, {64, 64, 64, 64, 64}},
        {10, {1, 1, 1, 1, 1}},
        {34, {0, 0, 0, 0, 0}},
        {40, {0, 0, 0, 0, 0}},
    };
    for (const LengthCase& c : lengthCases) {
        SetRhythmCellLengths(n, cells.data(), 1024, c.mode);
        for (int32 i = 0; i < n; i++)
            EXPECT_EQ(cells[size_t(i)].length, c.lengths[size_t(i)]) << "mode " << c.mode << " cell " << i;
    }
    std::vector<RhythmCell> sparse = cellsAt({{0, 0}, {2048, 0}});
    SetRhythmCellLengths(2, sparse.data(), 4096, 1);
    EXPECT_EQ(sparse[0].length, 1024) << "the smallest gap starts from 1024";

    // The weights serve as labels here: the two cells at 512 must keep their input order, 1 before
    // 3.
    std::vector<RhythmCell> unsorted = cellsAt({{512, 1}, {0, 2}, {512, 3}, {-64, 4}});
    SortRhythmCells(int32(unsorted.size()), unsorted.data());
    const float order[] = {4, 2, 1, 3};
    for (size_t i = 0; i < unsorted.size(); i++)
        EXPECT_EQ(unsorted[i].weight, order[i]) << "stable by position, at " << i;
    EXPECT_LT(CompareRhythmCellPositions(unsorted[0], unsorted[1]), 0);
    EXPECT_EQ(CompareRhythmCellPositions(unsorted[2], unsorted[3]), 0);

    rnd_context random{11, 17};
    rnd_context copy = random;
    RandomizeRhythmCellWeights(&random, n, cells.data());
    for (int32 i = 0; i < n; i++)
        EXPECT_EQ(cells[size_t(i)].weight, float(RandomDouble(&copy))) << i;
    // Equal states after the replay show that the routine drew once per cell, taken cells
    // included.
    EXPECT_EQ(random.s0, copy.s0);
}

TEST(GeneratorRoutines, FillRandomRangeAndRoundProduct)
{
    rnd_context random{0x1234, 0x5678};
    const rnd_context start = random;
    std::vector<float> values(64);
    // The second number is the width and not the upper end: from -2 with a width of 5 the values
    // reach up to 3.
    FillRandomRange(64, values.data(), -2.0f, 5.0f, &random);
    for (float value : values) {
        EXPECT_GE(value, -2.0f);
        EXPECT_LE(value, 3.0f);
    }
    EXPECT_NE(random.s0, start.s0) << "the context advances";
    rnd_context replay = start;
    // The sum is formed in double and then rounded to float; the comparison is exact, so doing the
    // arithmetic in float could fail it.
    for (float value : values)
        EXPECT_EQ(value, float(-2.0 + 5.0 * RandomDouble(&replay)));
    EXPECT_EQ(replay.s0, random.s0);

    struct Case {
        int32 a;
        float x;
        int32 expected;
    };
    // Halves round upwards, also below zero: 2.5 gives 3 and -2.5 gives -2. A product too large
    // for int32 stops at INT32_MAX, and NaN gives 0.
    const Case cases[] = {
        {10, 0.25f, 3}, {10, 0.24f, 2}, {3, 0.5f, 2}, {0, 7.0f, 0}, {-10, 0.25f, -2}, {256, 1.5f, 384},
        {INT32_MAX, 4.0f, INT32_MAX}, {5, NAN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundProduct(c.a, c.x), c.expected) << c.a << " x " << c.x;
}

TEST(EuclideanPatterns, PublishedRhythmsAndThisConstruction)
{
    struct Case {
        int32 steps;
        int32 pulses;
        const char* published;
    };
    const Case cases[] = {
        {8, 3, "x..x..x."}, {8, 5, "x.xx.xx."}, {5, 2, "x.x.."}, {12, 5, "x..x.x..x.x."}, {16, 7, "x..x.x.x..x.x.x."},
        {24, 13, "x.xx.x.x.x.x.xx.x.x.x.x."}, {4, 4, "xxxx"}, {7, 1, "x......"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(isRotationOf(euclidean(c.steps, c.pulses), c.published))
            << "E(" << c.pulses << "," << c.steps << ") gave " << euclidean(c.steps, c.pulses);
    // The table above accepts any rotation, so these two lines fix where the pattern starts.
    EXPECT_EQ(euclidean(8, 3), ".x..x..x");
    EXPECT_EQ(euclidean(13, 5), ".x..x.x..x.x.");
}

TEST(EuclideanPatterns, MaximallyEvenAndClamped)
{
    for (int32 steps = 1; steps <= 32; steps++) {
        for (int32 pulses = 1; pulses <= steps; pulses++) {
            const std::string text = euclidean(steps, pulses);
            ASSERT_EQ(int32(text.size()), steps) << steps << "/" << pulses;
            std::vector<int32> onsets;
            for (int32 i = 0; i < steps; i++) {
                if (text[size_t(i)] == 'x')
                    onsets.push_back(i);
            }
            ASSERT_EQ(int32(onsets.size()), pulses) << text;
            int32 shortest = steps;
            int32 longest = 0;
            for (size_t i = 0; i < onsets.size(); i++) {
                // The pattern is a cycle, so the last gap runs on to the first pulse of the next
                // round. For ".x..x..x" the pulses are at 1, 4 and 7, and the gaps are 3, 3 and 1
                // + 8 - 7 = 2.
                const int32 gap = (i + 1 < onsets.size() ? onsets[i + 1] : onsets[0] + steps) - onsets[i];
                shortest = std::min(shortest, gap);
                longest = std::max(longest, gap);
            }
            EXPECT_LE(longest - shortest, 1) << steps << "/" << pulses << ": " << text;
        }
    }
    EuclideanPattern wide;
    // Steps are limited to 128 and pulses raised to at least 1; a single pulse falls on the last
    // step.
    BuildEuclideanPattern(wide, 200, 0);
    EXPECT_EQ(wide.count, 128);
    std::string oneAtTheEnd(128, '.');
    oneAtTheEnd.back() = 'x';
    EXPECT_EQ(patternText(wide), oneAtTheEnd);
    // Both numbers are raised to 1 here, and below 9 pulses are cut to the 3 steps there are.
    EXPECT_EQ(euclidean(-5, -5), "x");
    EXPECT_EQ(euclidean(3, 9), "xxx");
}

TEST(EuclideanPatterns, EventTableEquals)
{
    EuclideanPattern a;
    EuclideanPattern b;
    BuildEuclideanPattern(a, 16, 7);
    BuildEuclideanPattern(b, 16, 7);
    EXPECT_TRUE(EventTableEquals(a, b));
    // Step 15 is the last one within the count, so the comparison has to reach the end. Building b
    // again before the next change removes this one.
    b.steps[15] = EuclideanPattern::kUnset;
    EXPECT_FALSE(EventTableEquals(a, b));
    BuildEuclideanPattern(b, 16, 7);
    b.steps[20] = EuclideanPattern::kPulse;
    EXPECT_TRUE(EventTableEquals(a, b)) << "entries past the count are not compared";
    // The steps still agree here, so the counts must be part of the comparison too.
    b.counts[1] += 1;
    EXPECT_FALSE(EventTableEquals(a, b));
    BuildEuclideanPattern(b, 16, 9);
    EXPECT_FALSE(EventTableEquals(a, b));
    BuildEuclideanPattern(b, 15, 7);
    EXPECT_FALSE(EventTableEquals(a, b)) << "another count";
}

TEST(EuclideanPatterns, ThreadsBuildingAtOnceKeepTheirOwn)
{
    // Each thread has its own size, so storage shared between the builds would mix the two
    // patterns and clear the flag.
    auto build = [](int32 steps, int32 pulses, bool* same) {
        EuclideanPattern expected;
        BuildEuclideanPattern(expected, steps, pulses);
        *same = true;
        for (int32 i = 0; i < 2000; i++) {
            EuclideanPattern pattern;
            BuildEuclideanPattern(pattern, steps, pulses);
            *same = *same && EventTableEquals(pattern, expected);
        }
    };
    bool first = false;
    bool second = false;
    std::thread a(build, 16, 5, &first);
    std::thread b(build, 13, 8, &second);
    // Both flags are read only after the joins, which order the threads' writes before these
    // reads.
    a.join();
    b.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}
