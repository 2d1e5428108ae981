// The tokenizer of line-based text files: tokens (quoted or bare), integers, floats, blanks
// and line breaks taken from the start of a PString, which keeps the rest.
#include "core/PString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Saturate.h"

PString PString::TakeToken(bool unescape, bool bareWords)
{
    const char* text = String();
    const bool quoted = text[0] == '"';
    if (!quoted && !bareWords)
        return PString();
    const char* start = quoted ? text + 1 : text;
    const char* end = start;
    while (*end != 0) {
        if (end[0] == '\\' && end[1] == '"') {
            end += 2;
            continue;
        }
        // Bare words end at bytes of 32 or less read as signed values, inside quotes too.
        if (*end == '"' || (bareWords && static_cast<signed char>(*end) <= 32))
            break;
        ++end;
    }

    std::string token(start, size_t(end - start));
    if (unescape) {
        size_t kept = 0;
        for (size_t i = 0; i < token.size(); ++i) {
            if (!(token[i] == '\\' && i + 1 < token.size() && token[i + 1] == '"'))
                token[kept++] = token[i];
        }
        token.resize(kept);
    }
    // A closing quote is used up; any other ending byte stays for the next step to skip.
    // A quote that ends a bare word opens the next token.
    const char* rest = (*end == '"' && quoted) ? end + 1 : end;
    SetChars(rest, -1);
    return PString(token);
}

int32 PString::TakeInteger()
{
    const char* text = String();
    char* end = nullptr;
    int32 value;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Hexadecimal is a bit pattern: 0xFFFFFFFF reads as -1.
        const unsigned long long bits = std::strtoull(text, &end, 16);
        value = int32(uint32(bits > UINT32_MAX ? UINT32_MAX : bits));
    } else {
        const long long number = std::strtoll(text, &end, 0);
        value = SaturateToInt32(number);
    }
    if (end == text)
        return 0;
    SetChars(end, -1);
    return value;
}

float PString::TakeFloat()
{
    const char* text = String();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text)
        return 0;
    SetChars(end, -1);
    return float(value);
}

PString PString::SkipBlanks(bool anyControl) const
{
    const char* p = String();
    if (anyControl) {
        while (static_cast<unsigned char>(*p) >= 1 && static_cast<unsigned char>(*p) <= 32)
            ++p;
    } else {
        while (*p == ' ' || *p == '\t')
            ++p;
    }
    return PString(p);
}

PString PString::NextLine() const
{
    const char* text = String();
    const char* lineBreak = std::strpbrk(text, "\r\n");
    if (lineBreak == nullptr)
        return PString();
    const char* next = lineBreak + 1;
    if ((lineBreak[0] == '\r' && next[0] == '\n') || (lineBreak[0] == '\n' && next[0] == '\r'))
        ++next;
    return PString(next);
}
