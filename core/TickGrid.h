// Snapping tick positions to a grid (note lists, MIDI import, controller curves, the timeline
// ruler and chord recognition). 170, 85 and 42 name the quarter-, eighth- and sixteenth-note
// triplet grids, whose lines come from a table per 512- or 256-tick block (the sixteenth-note
// triplet lines are 0, 43, 85, 128, 171 and 213); every other grid is taken as a power of two
// and snapped with two's-complement masks, so negative ticks snap toward minus infinity. A grid
// of 0 or less leaves the tick as it is.
#pragma once

#include "core/Types.h"

// The nearest multiple of the grid, halves rounded up; the tick itself for a grid of 0 or
// less. The 32-bit form stays within the 32-bit range.
int64 RoundTickToGrid64(int64 tick, int32 grid);

// The nearest grid line (a half rounds up). On a triplet grid a negative tick from -30720 up
// snaps inside its own block; below that the block boundary toward zero counts as its start.
int32 RoundTickToGrid(int32 tick, int32 grid);
// The grid line at or before the tick. On the sixteenth-note triplet grid the thresholds are
// multiples of 42, so the line chosen can lie up to 3 ticks after the tick (42 gives 43).
int32 FloorTickToGrid(int32 tick, int32 grid);
// The grid line at or after the tick; a tick on a line stays. On a triplet grid a negative
// tick snaps from the block boundary toward zero (-100 on 170 gives 170).
int32 CeilTickToGrid(int32 tick, int32 grid);

// The engine's tolerance for a note played just ahead of the beat.
constexpr int32 kSnapUpToQuarterTolerance = 24;
// A tick less than the tolerance (negative: kSnapUpToQuarterTolerance) before the next
// multiple of 256 moves up to it. The remainder keeps the sign of the tick, so a negative
// tick moves only under a tolerance above 256; a line past the 32-bit range leaves the tick.
int32 SnapUpToQuarter(int32 tick, int32 tolerance);
