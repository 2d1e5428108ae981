// Copying and comparing the few bytes of a key or a value (most are shorter than 16) in two
// overlapping moves instead of a library call, reading and writing only within the count.
#pragma once

#include <cstddef>
#include <cstring>

#include "core/Types.h"

namespace short_bytes {

template <typename Word>
inline Word Load(const char* from)
{
    Word word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

template <typename Word>
inline void Store(char* to, Word word)
{
    std::memcpy(to, &word, sizeof word);
}

} // namespace short_bytes

// Copies count bytes; the end of what was written.
inline char* CopyShortBytes(char* out, const char* bytes, size_t count)
{
    using namespace short_bytes;
    if (count >= 8 && count <= 16) {
        const uint64 head = Load<uint64>(bytes);
        const uint64 tail = Load<uint64>(bytes + count - 8);
        Store(out, head);
        Store(out + count - 8, tail);
    } else if (count >= 4 && count < 8) {
        const uint32 head = Load<uint32>(bytes);
        const uint32 tail = Load<uint32>(bytes + count - 4);
        Store(out, head);
        Store(out + count - 4, tail);
    } else if (count > 16) {
        std::memcpy(out, bytes, count);
    } else {
        for (size_t i = 0; i < count; ++i)
            out[i] = bytes[i];
    }
    return out + count;
}

// Whether the count bytes at a and b are the same.
inline bool SameShortBytes(const char* a, const char* b, size_t count)
{
    using namespace short_bytes;
    if (count >= 8 && count <= 16)
        return Load<uint64>(a) == Load<uint64>(b) && Load<uint64>(a + count - 8) == Load<uint64>(b + count - 8);
    if (count >= 4 && count < 8)
        return Load<uint32>(a) == Load<uint32>(b) && Load<uint32>(a + count - 4) == Load<uint32>(b + count - 4);
    if (count > 16)
        return std::memcmp(a, b, count) == 0;
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}
