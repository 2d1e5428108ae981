// Chunks assembled by hand in a test: little-endian fields appended one by one, and readers
// run over the result.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "core/Types.h"

class ChunkBytes {
public:
    ChunkBytes& U8(uint8 value) { return raw(&value, 1); }
    ChunkBytes& I8(int8 value) { return raw(&value, 1); }
    ChunkBytes& I16(int16 value) { return raw(&value, 2); }
    ChunkBytes& I32(int32 value) { return raw(&value, 4); }
    ChunkBytes& U32(uint32 value) { return raw(&value, 4); }
    ChunkBytes& U64(uint64 value) { return raw(&value, 8); }
    ChunkBytes& F32(float value) { return raw(&value, 4); }
    // The text and its zero byte.
    ChunkBytes& Str(const char* text) { return raw(text, std::strlen(text) + 1); }
    // A four-character code as the int32 the engine writes: "ctrl" becomes the bytes "lrtc".
    ChunkBytes& Tag(const char (&code)[5])
    {
        for (int32 i = 3; i >= 0; --i)
            bytes.push_back(uint8(code[i]));
        return *this;
    }
    ChunkBytes& Append(const ChunkBytes& other)
    {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
    ChunkBytes& Append(const std::vector<uint8>& other)
    {
        bytes.insert(bytes.end(), other.begin(), other.end());
        return *this;
    }
    // What a record of the notes library writes (a note list, a curve, a chord ...).
    template <typename Record>
    ChunkBytes& Written(const Record& record)
    {
        PBuffer buffer;
        record.Write(buffer);
        return Append(std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position()));
    }
    // The bytes as a buffer to read, the read position at the start; valid while this lives.
    PBuffer View() const
    {
        PBuffer buffer;
        buffer.SetView(bytes.data(), int32(bytes.size()));
        return buffer;
    }
    int32 Size() const { return int32(bytes.size()); }

    std::vector<uint8> bytes;

private:
    ChunkBytes& raw(const void* data, size_t count)
    {
        const auto* first = static_cast<const uint8*>(data);
        bytes.insert(bytes.end(), first, first + count);
        return *this;
    }
};

// What Write produced.
template <typename Record>
std::vector<uint8> WrittenBytes(const Record& record)
{
    PBuffer buffer;
    record.Write(buffer);
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}
