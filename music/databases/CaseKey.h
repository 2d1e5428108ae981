// Hashing and comparing texts ignoring ASCII case, for the libraries' lookups by key and by
// record name. Both take string views, so a lookup builds no string (transparent lookup).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "core/Types.h"

inline char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Eight bytes at once with their ASCII capitals lowered: a byte gets its 0x80 bit where it
// lies in 'A' to 'Z' (adding to each byte's low seven bits never carries into the next).
inline uint64 LowerASCIIWord(uint64 word)
{
    const uint64 low = word & 0x7F7F7F7F7F7F7F7Full;
    const uint64 fromA = low + 0x3F3F3F3F3F3F3F3Full;  // bit 7 set from 'A' (0x41) on
    const uint64 pastZ = low + 0x2525252525252525ull;  // bit 7 set past 'Z' (0x5A)
    const uint64 capitals = fromA & ~pastZ & ~word & 0x8080808080808080ull;
    return word | (capitals >> 2);
}

// Names and keys are hashed eight bytes at a time (loads take the first the lowest).
struct CaseInsensitiveHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const
    {
        const auto mix = [](uint64 hash, uint64 word) {
            hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
            return hash ^ (hash >> 29);
        };
        uint64 hash = 1469598103934665603ull ^ text.size();
        const char* p = text.data();
        size_t left = text.size();
        for (; left >= 8; p += 8, left -= 8) {
            uint64 word = 0;
            std::memcpy(&word, p, 8);
            hash = mix(hash, LowerASCIIWord(word));
        }
        if (left > 0) {
            uint64 word = 0;
            for (size_t i = 0; i < left; ++i)
                word |= uint64(uint8(p[i])) << (8 * i);
            hash = mix(hash, LowerASCIIWord(word));
        }
        return hash;
    }
};

struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (LowerASCII(a[i]) != LowerASCII(b[i]))
                return false;
        }
        return true;
    }
};
