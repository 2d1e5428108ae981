// The plain-integer blend step of the scalar kernels: two 8-bit channels per 32-bit
// operation, blue with red and green with alpha. Borrows between the two halves are part
// of its arithmetic, which is why its pixels may differ from the SSE2 kernels'.
#pragma once

#include "core/Types.h"

// Moves every channel of d toward t by weight / 256.
inline uint32 MovePackedChannels(uint32 d, uint32 t, uint32 weight)
{
    uint32 dRB = d & 0x00FF00FF;
    uint32 tRB = t & 0x00FF00FF;
    uint32 dAG = (d >> 8) & 0x00FF00FF;
    uint32 tAG = (t >> 8) & 0x00FF00FF;
    uint32 rb = (dRB + ((weight * (tRB - dRB)) >> 8)) & 0x00FF00FF;
    uint32 ag = (dAG * 256 + (tAG - dAG) * weight) & 0xFF00FF00;
    return rb | ag;
}
