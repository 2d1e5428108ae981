// Snapping tick positions to a grid: triplet tables and power-of-two masks.
#include "core/TickGrid.h"

#include <cstdint>

namespace {

enum class Snap { Round, Floor, Ceil };

// One line of a triplet table: the line chosen for remainders below (Round, Floor) or up to
// (Ceil) the threshold. Ceil keeps a remainder of 0 on the block start before its table.
struct TripletStep {
    int32 threshold;
    int32 line;
};

struct TripletGrid {
    int32 grid;
    int32 block;
    // Each ends with a step that catches every remainder.
    TripletStep round[8];
    TripletStep floor[7];
    TripletStep ceil[7];
};

constexpr int32 kLast = INT32_MAX;

constexpr TripletGrid kTripletGrids[] = {
    {170, 512, {{85, 0}, {256, 170}, {427, 340}, {kLast, 512}}, {{170, 0}, {340, 170}, {kLast, 340}},
        {{170, 170}, {340, 340}, {kLast, 512}}},
    {85, 256, {{42, 0}, {128, 85}, {214, 170}, {kLast, 256}}, {{85, 0}, {170, 85}, {kLast, 170}},
        {{85, 85}, {170, 170}, {kLast, 256}}},
    {42, 256, {{21, 0}, {63, 43}, {105, 85}, {147, 128}, {189, 171}, {235, 213}, {kLast, 256}},
        {{42, 0}, {84, 43}, {126, 85}, {168, 128}, {210, 171}, {kLast, 213}},
        {{42, 43}, {84, 85}, {126, 128}, {168, 171}, {210, 213}, {kLast, 256}}},
};

// Round adds this multiple of every block size to a negative tick before taking the remainder.
constexpr int32 kNegativeOffset = 30720;

const TripletGrid* tripletGridOf(int32 grid)
{
    for (const TripletGrid& triplet : kTripletGrids) {
        if (triplet.grid == grid)
            return &triplet;
    }
    return nullptr;
}

int32 lineForRemainder(const TripletStep* steps, int32 remainder, bool inclusive)
{
    for (;; ++steps) {
        if (steps->threshold == kLast || remainder < steps->threshold
            || (inclusive && remainder == steps->threshold))
            return steps->line;
    }
}

int64 snapTriplet(const TripletGrid& triplet, int32 tick, Snap snap)
{
    // Truncating remainders keep the sign of the tick; Round lifts ticks from -30720 up into the
    // block below them first.
    const int32 remainder
        = (snap == Snap::Round && tick < 0 ? tick + kNegativeOffset : tick) % triplet.block;
    const int64 blockStart = int64(tick) - remainder;
    switch (snap) {
    case Snap::Round:
        return blockStart + lineForRemainder(triplet.round, remainder, false);
    case Snap::Floor:
        return blockStart + lineForRemainder(triplet.floor, remainder, false);
    case Snap::Ceil:
        return remainder == 0 ? blockStart : blockStart + lineForRemainder(triplet.ceil, remainder, true);
    }
    return tick;
}

int64 snapByMask(int32 tick, int32 grid, Snap snap)
{
    const int64 mask = -int64(grid);
    switch (snap) {
    case Snap::Round:
        return (int64(tick) + grid / 2) & mask;
    case Snap::Floor:
        return int64(tick) & mask;
    case Snap::Ceil:
        return (int64(tick) + grid - 1) & mask;
    }
    return tick;
}

// A line past the 32-bit range gives way to the line at or before the tick.
int32 snapTick(int32 tick, int32 grid, Snap snap)
{
    if (grid <= 0)
        return tick;
    const TripletGrid* triplet = tripletGridOf(grid);
    const int64 line = triplet != nullptr ? snapTriplet(*triplet, tick, snap) : snapByMask(tick, grid, snap);
    if (line <= INT32_MAX)
        return int32(line);
    return int32(triplet != nullptr ? snapTriplet(*triplet, tick, Snap::Floor) : snapByMask(tick, grid, Snap::Floor));
}

} // namespace

int64 RoundTickToGrid64(int64 tick, int32 grid)
{
    if (grid <= 0)
        return tick;
    const int64 shifted = tick + grid / 2;
    int64 quotient = shifted / grid;
    if (shifted % grid < 0)
        --quotient;
    return quotient * grid;
}

int32 RoundTickToGrid(int32 tick, int32 grid)
{
    return snapTick(tick, grid, Snap::Round);
}

int32 FloorTickToGrid(int32 tick, int32 grid)
{
    return snapTick(tick, grid, Snap::Floor);
}

int32 CeilTickToGrid(int32 tick, int32 grid)
{
    return snapTick(tick, grid, Snap::Ceil);
}

int32 SnapUpToQuarter(int32 tick, int32 tolerance)
{
    if (tolerance < 0)
        tolerance = kSnapUpToQuarterTolerance;
    const int32 remainder = tick % 256;
    if (remainder <= 256 - int64(tolerance))
        return tick;
    const int64 line = int64(tick) - remainder + 256;
    return line <= INT32_MAX ? int32(line) : tick;
}
