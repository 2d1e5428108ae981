// Snapping tick positions to a grid.
#include "core/TickGrid.h"

#include <cstdint>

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
    const int64 rounded = RoundTickToGrid64(tick, grid);
    return int32(rounded > INT32_MAX ? rounded - grid : rounded);
}
