// Undoing the filter of one PNG scanline: each byte was stored as the difference from a
// prediction made of the bytes to its left and above.
#pragma once

#include <cstddef>

#include "core/Types.h"

enum PNGFilter : uint8 {
    kPNGFilterNone = 0,
    kPNGFilterSub,
    kPNGFilterUp,
    kPNGFilterAverage,
    kPNGFilterPaeth,
};

// Restores row (length bytes, a whole number of pixels of pixelBytes each: 1, 2, 3, 4, 6 or
// 8) in place, given the previous row restored (zeros above the first row). False for a
// filter type other than the five or another pixel size (the row is then left as it is).
bool UnfilterPNGRow(uint8 filter, int32 pixelBytes, uint8* row, const uint8* previous, size_t length);
