// Record-line text helpers: folding, escapes, quote-aware search and scrambling.
#include "music/databases/RecordText.h"

#include <cstring>

namespace {

// The ASCII letter for a character of U+0080 to U+00FF (Latin-1), '?' when it has none.
char foldLatin1(uint8 code)
{
    struct Range {
        uint8 first;
        uint8 last;
        char letter;
    };
    static constexpr Range kRanges[] = {
        {0xC0, 0xC6, 'A'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'}, {0xD2, 0xD6, 'O'}, {0xD9, 0xDC, 'U'},
        {0xE0, 0xE6, 'a'}, {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'}, {0xF2, 0xF6, 'o'}, {0xF9, 0xFC, 'u'},
        {0xB5, 0xB5, 'u'},
    };
    for (const Range& range : kRanges) {
        if (code >= range.first && code <= range.last)
            return range.letter;
    }
    return '?';
}

bool isContinuation(uint8 byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of a well-formed UTF-8 sequence of several bytes at text (0 when there is
// none) and its code point.
int32 utf8Sequence(const uint8* text, uint32& code)
{
    const uint8 lead = text[0];
    int32 length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    for (int32 i = 1; i < length; ++i) {
        if (!isContinuation(text[i]))
            return 0;
        code = (code << 6) | (text[i] & 0x3F);
    }
    return length;
}

} // namespace

void SanitizeRecordText(char* text)
{
    if (text == nullptr)
        return;
    uint8* read = reinterpret_cast<uint8*>(text);
    uint8* write = read;
    while (*read != 0) {
        const uint8 byte = *read;
        if (byte == '"') {
            const bool escaped = write > reinterpret_cast<uint8*>(text) && write[-1] == '\\';
            *write++ = escaped ? '"' : '\'';
            ++read;
        } else if (byte < 0x80) {
            *write++ = byte;
            ++read;
        } else {
            uint32 code = 0;
            const int32 length = utf8Sequence(read, code);
            if (length == 0) {
                *write++ = uint8(foldLatin1(byte));
                ++read;
            } else {
                *write++ = code <= 0xFF ? uint8(foldLatin1(uint8(code))) : '?';
                read += length;
            }
        }
    }
    *write = 0;
}

int32 EscapeRecordText(const char* in, char* out, int32 outSize)
{
    if (out == nullptr || outSize <= 0)
        return 0;
    int32 length = 0;
    for (const char* p = in != nullptr ? in : ""; *p != 0; ++p) {
        const char* escape = *p == '\r' ? "\\n" : *p == '\n' ? "\\r" : *p == '"' ? "\\\"" : nullptr;
        const int32 count = escape != nullptr ? 2 : 1;
        if (length + count > outSize - 1)
            break;
        if (escape != nullptr)
            std::memcpy(out + length, escape, 2);
        else
            out[length] = *p;
        length += count;
    }
    out[length] = 0;
    return length;
}

void UnescapeRecordText(char* text)
{
    if (text == nullptr)
        return;
    char* write = text;
    for (const char* read = text; *read != 0; ++read) {
        if (*read == '\\' && (read[1] == '"' || read[1] == 'n' || read[1] == 'r')) {
            ++read;
            *write++ = *read == '"' ? '"' : *read == 'n' ? '\r' : '\n';
        } else if (*read == '\\' && read[1] != 0) {
            *write++ = *read++;
            *write++ = *read;
        } else {
            *write++ = *read;
        }
    }
    *write = 0;
}

int32 QuotableLength(const char* text, int32 length)
{
    while (length > 0 && text[length - 1] == '\\')
        --length;
    return length;
}

const char* FindUnquotedChar(const char* text, const char* end, char byte)
{
    const char* p = text;
    for (;;) {
        // Outside quotes: up to the byte or an opening quote.
        while (p < end && *p != 0 && *p != '"' && *p != byte)
            ++p;
        if (p >= end || *p == 0 || *p != '"')
            return p;
        // Inside: up to the closing quote; a backslash keeps a quote after it.
        for (++p; p < end && *p != 0 && *p != '"'; ++p) {
            if (*p == '\\' && p + 1 < end && p[1] == '"')
                ++p;
        }
        if (p >= end || *p == 0)
            return p;
        ++p;
    }
}

const char* FindUnquotedChar(const char* text, char byte)
{
    if (text == nullptr)
        return nullptr;
    return FindUnquotedChar(text, text + std::strlen(text), byte);
}

void UnscrambleLegacyBody(char* data, int32 length)
{
    for (int32 i = 0; i < length; ++i)
        data[i] = char(uint8(data[i]) ^ kRecordScrambleKey);
}
