// Copying text into a caller's buffer of a given size: never past it, always terminated.
#pragma once

#include <cstring>

#include "core/Types.h"

// Copies at most outSize - 1 of the length bytes and a zero; the count copied. Nothing is
// written for a null buffer or a size below 1.
inline int32 CopyBounded(char* out, int32 outSize, const char* text, size_t length)
{
    if (out == nullptr || outSize <= 0)
        return 0;
    const size_t count = length < size_t(outSize - 1) ? length : size_t(outSize - 1);
    if (count > 0)
        std::memmove(out, text, count);
    out[count] = 0;
    return int32(count);
}

// As CopyBounded, but a UTF-8 text that does not fit is cut before the character the space
// ends in, never inside it.
inline int32 CopyBoundedOnCharacter(char* out, int32 outSize, const char* text, size_t length)
{
    if (out == nullptr || outSize <= 0)
        return 0;
    size_t count = length;
    if (count > size_t(outSize - 1)) {
        count = size_t(outSize - 1);
        while (count > 0 && (uint8(text[count]) & 0xC0) == 0x80)
            --count;
    }
    return CopyBounded(out, outSize, text, count);
}
