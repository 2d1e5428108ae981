// Byte swaps, reads of fixed-order numbers from byte buffers, and chunk ids.
// FourCC ids (RIFF and IFF chunks only) keep the first character in the lowest byte, so the
// id's bytes in memory read as the text; the system's own codes are multi-character literals
// ('Sett') with the first character most significant. ByteSwap32 converts between the two.
#pragma once

#include <cstring>

#include "core/Types.h"

constexpr uint32 ByteSwap32(uint32 value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

constexpr uint16 ByteSwap16(uint16 value)
{
    return uint16((value >> 8) | (value << 8));
}

// Source and destination may be the same array.
void ByteSwap16Array(const uint16* source, uint16* destination, int64 count);

constexpr uint32 FourCC(char a, char b, char c, char d)
{
    return uint32(uint8(a)) | (uint32(uint8(b)) << 8) | (uint32(uint8(c)) << 16) | (uint32(uint8(d)) << 24);
}

constexpr uint32 FourCC(const char (&text)[5])
{
    return FourCC(text[0], text[1], text[2], text[3]);
}

inline uint32 ReadU32Raw(const void* pointer)
{
    uint32 value;
    std::memcpy(&value, pointer, sizeof value);
    return value;
}

inline uint32 ReadBigEndian32(const uint8* bytes)
{
    return (uint32(bytes[0]) << 24) | (uint32(bytes[1]) << 16) | (uint32(bytes[2]) << 8) | bytes[3];
}

inline uint16 ReadBigEndian16(const uint8* bytes)
{
    return uint16((bytes[0] << 8) | bytes[1]);
}

inline uint32 ReadLittleEndian32(const uint8* bytes)
{
    return uint32(bytes[0]) | (uint32(bytes[1]) << 8) | (uint32(bytes[2]) << 16) | (uint32(bytes[3]) << 24);
}

inline uint16 ReadLittleEndian16(const uint8* bytes)
{
    return uint16(bytes[0] | (bytes[1] << 8));
}

inline void WriteBigEndian32(uint8* bytes, uint32 value)
{
    bytes[0] = uint8(value >> 24);
    bytes[1] = uint8(value >> 16);
    bytes[2] = uint8(value >> 8);
    bytes[3] = uint8(value);
}

inline void WriteBigEndian16(uint8* bytes, uint16 value)
{
    bytes[0] = uint8(value >> 8);
    bytes[1] = uint8(value);
}

inline void WriteLittleEndian32(uint8* bytes, uint32 value)
{
    bytes[0] = uint8(value);
    bytes[1] = uint8(value >> 8);
    bytes[2] = uint8(value >> 16);
    bytes[3] = uint8(value >> 24);
}

inline void WriteLittleEndian16(uint8* bytes, uint16 value)
{
    bytes[0] = uint8(value);
    bytes[1] = uint8(value >> 8);
}
