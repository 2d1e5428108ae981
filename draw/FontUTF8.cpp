// Lenient UTF-8 decoding for text measuring and drawing.
#include "draw/FontUTF8.h"

int32 DecodeUTF8(const char** cursor, const char* end)
{
    const uint8* p = reinterpret_cast<const uint8*>(*cursor);
    const uint8* limit = reinterpret_cast<const uint8*>(end);
    const uint32 lead = *p++;
    if (lead < 0x80) {
        *cursor = reinterpret_cast<const char*>(p);
        return int32(lead);
    }
    // Each 1 bit after the top bit of the lead byte asks for one continuation byte.
    uint32 code = 0;
    int32 extra = 0;
    for (uint32 shifted = lead; (shifted & 0xC0) == 0xC0; shifted = (shifted << 1) & 0xFF) {
        if (p >= limit || *p == 0) {
            *cursor = reinterpret_cast<const char*>(p);
            return -1;
        }
        code = (code << 6) | (*p++ & 0x3F);
        ++extra;
    }
    const uint32 top = extra < 6 ? (lead & (0x3Fu >> extra)) << (6 * extra) : 0;
    *cursor = reinterpret_cast<const char*>(p);
    return int32((top | code) & 0x7FFFFFFF);
}

int32 CountUTF8Chars(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* end = text;
    while (*end != 0)
        ++end;
    int32 count = 0;
    for (const char* p = text; p < end;) {
        if (DecodeUTF8(&p, end) < 0)
            break;
        ++count;
    }
    return count;
}
