// Test helpers: bitmaps filled with a colour or a pattern, and pixel reads by column and
// row from the bitmap's first pixel.
#pragma once

#include "draw/PBitmap.h"

inline void fillAll(PBitmap& bitmap, uint32 color)
{
    for (int32 row = 0; row < bitmap.height; ++row)
        for (int32 column = 0; column < bitmap.width; ++column)
            bitmap.SetPixel(column, row, color);
}

// Every pixel distinct: 0xFF000000 | row << 8 | column.
inline void fillNumbered(PBitmap& bitmap)
{
    for (int32 row = 0; row < bitmap.height; ++row)
        for (int32 column = 0; column < bitmap.width; ++column)
            bitmap.SetPixel(column, row, 0xFF000000u | uint32(row) << 8 | uint32(column));
}

inline uint32 numbered(int32 column, int32 row)
{
    return 0xFF000000u | uint32(row) << 8 | uint32(column);
}
