// Arithmetic on the 8-bit description fields of a phrase note event (oct, semi, steps).
#pragma once

#include "core/Types.h"

// The sum as the 8-bit field holds it: it wraps instead of overflowing.
inline int8 WrappingAddToByte(int8 field, int32 amount)
{
    return int8(uint8(uint32(uint8(field)) + uint32(amount)));
}
