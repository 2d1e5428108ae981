// Finding bytes in record-line text sixteen at a time (SSE2, which every x86-64 processor
// has; other processors take the byte loop): a library load asks each of its lines where it
// ends and whether it holds a key, and the lines are mostly longer than their fields.
// Neither reads a byte outside the range it is given.
#pragma once

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first CR, LF or zero byte in [p, end), or end.
inline const char* FindLineEnd(const char* p, const char* end)
{
#if defined(__SSE2__)
    if (end - p >= 16) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i zero = _mm_setzero_si128();
        for (;;) {
            // The last block ends with the range, over places already looked at.
            const char* block = end - p >= 16 ? p : end - 16;
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
            const __m128i stops = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)), _mm_cmpeq_epi8(bytes, zero));
            const unsigned mask = unsigned(_mm_movemask_epi8(stops)) >> (p - block) << (p - block);
            if (mask != 0)
                return block + __builtin_ctz(mask);
            p = block + 16;
            if (p >= end)
                return end;
        }
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n' || *p == 0)
            return p;
    }
    return end;
}

// Whether [p, end) holds the length bytes of the needle (length at least 1).
inline bool HoldsBytes(const char* p, const char* end, const char* needle, size_t length)
{
    if (end - p < std::ptrdiff_t(length))
        return false;
    // The last place the needle can begin.
    const char* last = end - length;
#if defined(__SSE2__)
    if (length >= 2 && end - p >= 17) {
        // Places where the needle's first two bytes are, sixteen places at a time; each
        // block reads the bytes of its places and the one after them.
        const __m128i first = _mm_set1_epi8(needle[0]);
        const __m128i second = _mm_set1_epi8(needle[1]);
        const auto candidates = [&](const char* block) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 1));
            return unsigned(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
        };
        const auto holdsAt = [&](const char* block, unsigned mask) {
            for (; mask != 0; mask &= mask - 1) {
                const char* at = block + __builtin_ctz(mask);
                if (length == 2 || std::memcmp(at + 2, needle + 2, length - 2) == 0)
                    return true;
            }
            return false;
        };
        // Whole blocks of places, then one block that ends with the range, over places
        // already looked at (masked off, as are those past the last).
        for (; last - p >= 16 && end - p >= 17; p += 16) {
            if (const unsigned mask = candidates(p); mask != 0 && holdsAt(p, mask))
                return true;
        }
        if (p > last)
            return false;
        const char* block = end - p >= 17 ? p : end - 17;
        unsigned mask = candidates(block) >> (p - block) << (p - block);
        if (last - block < 15)
            mask &= (1u << (last - block + 1)) - 1;
        return holdsAt(block, mask);
    }
#endif
    for (; p <= last; ++p) {
        if (*p == needle[0] && std::memcmp(p + 1, needle + 1, length - 1) == 0)
            return true;
    }
    return false;
}
