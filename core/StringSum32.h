// StringSum32: a quick 32-bit sum of a text used as a lookup value of names, and the
// small readers of unsigned little-endian values at a memory address it is built on.
#pragma once

#include <cstring>

#include "core/Types.h"

inline uint32 ReadLittleEndian8(const void* address)
{
    return *static_cast<const uint8*>(address);
}

inline uint32 ReadLittleEndian16(const void* address)
{
    const auto* bytes = static_cast<const uint8*>(address);
    return uint32(bytes[0]) | uint32(bytes[1]) << 8;
}

// Byte 0 plus the 16-bit value at byte 1 shifted left by 8.
inline uint32 ReadLittleEndian24(const void* address)
{
    const auto* bytes = static_cast<const uint8*>(address);
    return uint32(bytes[0]) + (ReadLittleEndian16(bytes + 1) << 8);
}

inline uint32 ReadLittleEndian32(const void* address)
{
    const auto* bytes = static_cast<const uint8*>(address);
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 | uint32(bytes[3]) << 24;
}

// The text's bytes as little-endian 32-bit words summed modulo 2^32; the last one to three
// bytes count as one little-endian value. A null or empty text gives 0.
uint32 StringSum32(const char* text);
