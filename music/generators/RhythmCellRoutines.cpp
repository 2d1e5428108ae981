// The candidate note cells of the weighted rhythm generators.
#include <algorithm>

#include "music/generators/Generators.h"

namespace {

constexpr int32 kLongestCommonLength = 1024;
constexpr int32 kBeat = 256;

// The distance to the next cell, or to `end` for the last one. The subtraction is done in 64 bits
// and clamped because two extreme positions could overflow 32 bits. The result is negative when
// the next position lies before this one.
int32 gapAfter(int32 count, const RhythmCell* cells, int32 index, int32 end)
{
    const int64 next = index + 1 < count ? cells[index + 1].position : end;
    return int32(std::clamp<int64>(next - cells[index].position, INT32_MIN, INT32_MAX));
}

} // namespace

// Mode 0 gives each cell its own gap. The other modes give every cell one shared length: mode 1
// the smallest gap, at most 1024, mode 2 a beat of 256, and from mode 3 on a halved beat, so 3
// gives 128 and 4 gives 64. A negative mode changes nothing.
void SetRhythmCellLengths(int32 count, RhythmCell* cells, int32 end, int32 mode)
{
    if (cells == nullptr || count <= 0 || mode < 0)
        return;
    if (mode == 0) {
        for (int32 i = 0; i < count; i++)
            cells[i].length = gapAfter(count, cells, i, end);
        return;
    }
    int32 length = kBeat;
    if (mode == 1) {
        length = kLongestCommonLength;
        for (int32 i = 0; i < count; i++)
            length = std::min(length, gapAfter(count, cells, i, end));
    } else if (mode >= 3) {
        // Shifting a 32-bit value by 32 or more is undefined, hence the test. The result is
        // already 0 from mode 11 on, as 256 >> 9 is 0.
        length = mode - 2 >= 32 ? 0 : kBeat >> (mode - 2);
    }
    for (int32 i = 0; i < count; i++)
        cells[i].length = length;
}

int32 CountFreeRhythmCells(int32 count, const RhythmCell* cells)
{
    int32 free = 0;
    for (int32 i = 0; i < count; i++) {
        if (cells[i].taken == 0)
            free++;
    }
    return free;
}

// Needs cells in ascending position, since the search gives up at the first later one. Among equal
// positions the lowest index is returned.
int32 FindRhythmCellAt(int32 count, const RhythmCell* cells, int32 position)
{
    for (int32 i = 0; i < count; i++) {
        if (cells[i].position == position)
            return i;
        if (cells[i].position > position)
            return -1;
    }
    return -1;
}

int32 CountRhythmCellsOnGrid(int32 count, const RhythmCell* cells, int32 step)
{
    // Also keeps the remainder below from dividing by zero.
    if (step < 1)
        return 0;
    int32 onGrid = 0;
    for (int32 i = 0; i < count; i++) {
        if (cells[i].position >= 0 && cells[i].position % step == 0)
            onGrid++;
    }
    return onGrid;
}

int32 CompareRhythmCellPositions(const RhythmCell& a, const RhythmCell& b)
{
    // Gives -1, 0 or 1 from two comparisons; a plain difference could overflow.
    return (a.position > b.position) - (a.position < b.position);
}

void SortRhythmCells(int32 count, RhythmCell* cells)
{
    if (cells == nullptr || count <= 1)
        return;
    // Stable, so cells at the same position keep their relative order.
    std::stable_sort(cells, cells + count,
        [](const RhythmCell& a, const RhythmCell& b) { return CompareRhythmCellPositions(a, b) < 0; });
}

void RandomizeRhythmCellWeights(rnd_context* random, int32 count, RhythmCell* cells)
{
    for (int32 i = 0; i < count; i++)
        cells[i].weight = float(RandomDouble(random));
}

// Ranks distinct weights, so equal ones count once: 0.9, 0.9, 0.5 with n = 2 gives 0.5. When there
// are fewer than n distinct weights above -1 the result is -1, and for n below 1 it is 1000.
float NthLargestRhythmCellWeight(int32 count, const RhythmCell* cells, int32 n)
{
    if (n < 1)
        return 1000.0f;
    float found = -1.0f;
    for (int32 i = 0; i < count; i++)
        found = std::max(found, cells[i].weight);
    for (int32 k = 1; k < n; k++) {
        float below = -1.0f;
        for (int32 i = 0; i < count; i++) {
            if (cells[i].weight < found)
                below = std::max(below, cells[i].weight);
        }
        found = below;
    }
    return found;
}

// Cells weighing -1 or less are passed over, and -1 is returned when no other is left. The strict
// comparison keeps the first of equal weights.
int32 IndexOfLargestRhythmCellWeight(int32 count, const RhythmCell* cells)
{
    int32 best = -1;
    for (int32 i = 0; i < count; i++) {
        if (cells[i].weight > -1.0f && (best < 0 || cells[i].weight > cells[best].weight))
            best = i;
    }
    return best;
}
