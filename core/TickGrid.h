// Snapping tick positions to a grid (note lists and chord recognition).
#pragma once

#include "core/Types.h"

// The nearest multiple of the grid, halves rounded up; the tick itself for a grid of 0 or
// less. The 32-bit form stays within the 32-bit range.
int64 RoundTickToGrid64(int64 tick, int32 grid);
int32 RoundTickToGrid(int32 tick, int32 grid);
