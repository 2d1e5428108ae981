// PhraseNoteList: snapping grid positions up to quarter notes, grid offsets, quantising and
// scaling the timing by 2 or 3.
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr int32 kBeat = 256;
constexpr int32 kDefaultOffsetGrid = 256;
constexpr int32 kShortestScaledLength = 16;

// The quantise grids by index, and the whole beats of the block each odd grid is laid from (0:
// the plain grids, snapped as they are).
struct QuantizeGrid {
    int32 grid;
    int32 beatsPerBlock;
};

constexpr QuantizeGrid kQuantizeGrids[] = {
    {256, 0}, {128, 0}, {64, 0}, {32, 0}, {16, 0},
    {384, 3}, {170, 2}, {85, 1}, {42, 1}, {192, 3}, {153, 3}, {204, 4}, {146, 4}, {219, 6},
};
constexpr int32 kQuantizeGridCount = int32(sizeof(kQuantizeGrids) / sizeof(kQuantizeGrids[0]));

// The line of an odd grid laid from the start of the block of whole beats that holds the
// position; a remainder beyond half the grid rounds up.
int64 blockGridTarget(int64 position, const QuantizeGrid& grid)
{
    // With grid 170 in blocks of 2 beats, position 600 lies in the block starting at 512, 88 ticks
    // in. That is beyond half the grid, 85, so the target is 682. Three steps reach only 510 of
    // the 512 ticks; starting again at each block keeps that shortfall from adding up.
    const int64 blockLength = int64(grid.beatsPerBlock) * kBeat;
    const int64 blockStart = (position / kBeat / grid.beatsPerBlock) * blockLength;
    const int64 into = position - blockStart;
    const int64 steps = into / grid.grid + (into % grid.grid > (grid.grid >> 1) ? 1 : 0);
    return blockStart + grid.grid * steps;
}

int64 scaledStart(int32 mode, int64 start, int64 anchor)
{
    switch (mode) {
    // The anchor is the point that stays put: with anchor 256, a start at 384 goes to 512, its
    // distance doubled from 128 to 256.
    case 2: return 2 * start - anchor;
    case 3: return 3 * start - 2 * anchor;
    case -2: return anchor + ((start - anchor) >> 1);
    case -3: return anchor + (start - anchor) / 3;
    default: return start;
    }
}

int64 scaledLength(int32 mode, int64 length)
{
    switch (mode) {
    case 2: return 2 * length;
    case 3: return 3 * length;
    case -2: return length >> 1;
    case -3: return length / 3;
    default: return length;
    }
}

} // namespace

void PhraseNoteList::SnapStartsUpToQuarters(int32 tolerance)
{
    for (PhraseNoteEvent& event : events) {
        const int32 remainder = event.start % kBeat;
        // The start stays and only the offset changes. With tolerance 20 and offset 0, a start at
        // 500 has remainder 244, above 236, and gets offset -12, so its grid position becomes 512.
        if (remainder > int64(kBeat) - tolerance)
            event.offset = SaturateToInt32(int64(event.offset) + remainder - kBeat);
    }
}

void PhraseNoteList::SetOffsetsToGrid(int32 grid, int32 tolerance)
{
    if (grid <= 0)
        grid = kDefaultOffsetGrid;
    if (tolerance < 0)
        tolerance = kSnapUpToQuarterTolerance;
    for (PhraseNoteEvent& event : events) {
        const int64 up = int64(CeilTickToGrid(event.start, grid)) - event.start;
        const int64 down = int64(event.start) - FloorTickToGrid(event.start, grid);
        // A tie takes the lower line. With grid 256 and tolerance 30, a start at 250 gets offset
        // -6 and one at 270 gets 14, both standing at 256; a start at 128 is too far from either
        // line and gets 0.
        if (up < down)
            event.offset = up <= tolerance ? SaturateToInt32(-up) : 0;
        else
            event.offset = down <= tolerance ? SaturateToInt32(down) : 0;
    }
}

void PhraseNoteList::Quantize(int32 gridIndex, float strength, int32 position, bool selectedOnly)
{
    if (gridIndex < 0 || gridIndex >= kQuantizeGridCount)
        return;
    const QuantizeGrid& grid = kQuantizeGrids[gridIndex];
    for (PhraseNoteEvent& event : events) {
        if (!TakesEdit(event, selectedOnly))
            continue;
        // The position shifts only the odd grids: it is added to find the block and taken off
        // again afterwards. Plain grids ignore it.
        const int64 target = grid.beatsPerBlock == 0
            ? int64(RoundTickToGrid(event.start, grid.grid))
            : blockGridTarget(int64(event.start) + position, grid) - position;
        // Strength scales the distance to the target: 28 ticks at 0.5 moves the start by 14.
        const int32 moved = TruncateToInt32(float(target - event.start) * strength);
        const int32 start = SaturateToInt32(int64(event.start) + moved);
        event.start = start < 0 ? 0 : start;
    }
}

void PhraseNoteList::ScaleTiming(int32 startMode, int32 lengthMode, bool selectedOnly)
{
    if (startMode == 1 && lengthMode == 1)
        return;
    // Read once before the loop, since the loop moves the very starts it is taken from.
    const int64 anchor = selectedOnly ? FirstSelectedStart() : 0;
    for (PhraseNoteEvent& event : events) {
        if (!TakesEdit(event, selectedOnly))
            continue;
        event.start = SaturateToInt32(scaledStart(startMode, event.start, anchor));
        event.length = SaturateToInt32(scaledLength(lengthMode, event.length));
        // The minimum applies in every length mode, so an edited event of 10 ticks becomes 16 even
        // when lengths are not scaled.
        if (event.length < kShortestScaledLength)
            event.length = kShortestScaledLength;
    }
    // Scaled events can pass ones that were not edited, so the order is restored.
    SortEvents();
}
