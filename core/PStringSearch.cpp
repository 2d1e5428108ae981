// Read-only PString operations: searching, the small pattern language, cutting around bytes
// and texts, trimming, shortening with an ellipsis, and character-class tests.
#include "core/PString.h"

#include <cstring>

#include "core/TArray.h"

namespace {

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

bool isLetter(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool isBlankOrControl(char byte)
{
    const unsigned char value = static_cast<unsigned char>(byte);
    return value >= 1 && value <= 32;
}

bool inByteSet(char byte, const TArray<char>& bytes)
{
    for (char member : bytes) {
        if (member == byte)
            return true;
    }
    return false;
}

// Matches the pattern at text; returns the end of the match or null. Never reads past the
// end of the text: every element checks the byte it takes.
const char* matchPatternAt(const char* text, const char* pattern)
{
    for (const char* p = pattern; *p != 0; ++p) {
        switch (*p) {
        case '#':
            if (!isDigit(*text))
                return nullptr;
            ++text;
            break;
        case '$':
            if (!isLetter(*text))
                return nullptr;
            ++text;
            break;
        case 'A':
            if (!(*text >= 'A' && *text <= 'Z'))
                return nullptr;
            ++text;
            break;
        case 'a':
            if (!(*text >= 'a' && *text <= 'z'))
                return nullptr;
            ++text;
            break;
        case 'N':
            if (*text == '+' || *text == '-')
                ++text;
            [[fallthrough]];
        case 'n':
            if (!isDigit(*text))
                return nullptr;
            while (isDigit(*text))
                ++text;
            break;
        case '+':
            if (*text != '+' && *text != '-')
                return nullptr;
            ++text;
            break;
        case '?':
            if (*text == 0)
                return nullptr;
            ++text;
            break;
        case 'W':
            while (*text == ' ' || *text == '\t')
                ++text;
            break;
        case '\\':
            // A backslash at the pattern's end stands for itself.
            if (p[1] != 0)
                ++p;
            [[fallthrough]];
        default:
            if (*text != *p)
                return nullptr;
            ++text;
            break;
        }
    }
    return text;
}

} // namespace

// --- searching --------------------------------------------------------------------------

int32 PString::IndexOf(const PString& other) const
{
    const char* found = std::strstr(String(), other.String());
    return found != nullptr ? int32(found - String()) : -1;
}

int32 PString::IndexAfter(const PString& other) const
{
    const int32 index = IndexOf(other);
    return index >= 0 ? index + other.Length() : -1;
}

int32 PString::IndexOfChar(char byte) const
{
    if (byte == 0)
        return -1;
    const char* found = std::strchr(String(), byte);
    return found != nullptr ? int32(found - String()) : -1;
}

int32 PString::LastIndexOfChar(char byte) const
{
    if (byte == 0)
        return -1;
    const char* found = std::strrchr(String(), byte);
    return found != nullptr ? int32(found - String()) : -1;
}

int32 PString::CountChar(char byte) const
{
    int32 count = 0;
    if (byte == 0)
        return count;
    for (const char* p = std::strchr(String(), byte); p != nullptr; p = std::strchr(p + 1, byte))
        ++count;
    return count;
}

char PString::LastChar() const
{
    const int32 length = Length();
    return length > 0 ? String()[length - 1] : 0;
}

PString PString::FindPattern(const PString& pattern) const
{
    const char* text = String();
    const int32 lastStart = Length() - pattern.Length();
    for (int32 start = 0; start <= lastStart; ++start) {
        if (const char* end = matchPatternAt(text + start, pattern.String()))
            return PString(text + start, int32(end - text) - start);
    }
    return PString();
}

// --- cutting ----------------------------------------------------------------------------

namespace {

PString beforeAt(const PString& text, const char* found, bool include, bool emptyWhenAbsent)
{
    if (found == nullptr)
        return emptyWhenAbsent ? PString() : text;
    return PString(text.String(), int32(found - text.String()) + (include ? 1 : 0));
}

PString afterAt(const PString& text, const char* found, bool include, bool emptyWhenAbsent)
{
    if (found == nullptr)
        return emptyWhenAbsent ? PString() : text;
    return PString(include ? found : found + 1);
}

const char* findByte(const char* text, char byte, bool last)
{
    if (byte == 0)
        return nullptr;
    return last ? std::strrchr(text, byte) : std::strchr(text, byte);
}

} // namespace

PString PString::BeforeChar(char byte, bool include, bool emptyWhenAbsent) const
{
    return beforeAt(*this, findByte(String(), byte, false), include, emptyWhenAbsent);
}

PString PString::BeforeLastChar(char byte, bool include, bool emptyWhenAbsent) const
{
    return beforeAt(*this, findByte(String(), byte, true), include, emptyWhenAbsent);
}

PString PString::AfterChar(char byte, bool include, bool emptyWhenAbsent) const
{
    return afterAt(*this, findByte(String(), byte, false), include, emptyWhenAbsent);
}

PString PString::AfterLastChar(char byte, bool include, bool emptyWhenAbsent) const
{
    return afterAt(*this, findByte(String(), byte, true), include, emptyWhenAbsent);
}

PString PString::BeforeString(const PString& other, bool wholeWhenAbsent) const
{
    const int32 index = IndexOf(other);
    if (index < 0)
        return wholeWhenAbsent ? *this : PString();
    return PString(String(), index);
}

PString PString::AfterString(const PString& other, bool wholeWhenAbsent) const
{
    const int32 index = IndexAfter(other);
    if (index < 0)
        return wholeWhenAbsent ? *this : PString();
    return PString(String() + index);
}

PString PString::BeforeAnyOf(const TArray<char>& bytes, int32* length) const
{
    const char* text = String();
    int32 count = 0;
    while (text[count] != 0 && !inByteSet(text[count], bytes))
        ++count;
    if (length != nullptr)
        *length = count;
    return PString(text, count);
}

PString PString::SkipAnyOf(const TArray<char>& bytes) const
{
    const char* text = String();
    while (*text != 0 && inByteSet(*text, bytes))
        ++text;
    return PString(text);
}

PString PString::Mid(int32 index) const
{
    return PString(*this, index);
}

// --- trimming and shortening ------------------------------------------------------------

PString PString::TrimLeft() const
{
    const char* text = String();
    while (isBlankOrControl(*text))
        ++text;
    return PString(text);
}

PString PString::TrimRight() const
{
    int32 length = Length();
    while (length > 0 && isBlankOrControl(String()[length - 1]))
        --length;
    return PString(String(), length);
}

PString PString::SkipToAlnum() const
{
    const char* text = String();
    while (*text != 0 && !isLetter(*text) && !isDigit(*text))
        ++text;
    return PString(text);
}

PString PString::Ellipsized(int32 count, bool cutAtLineBreak, bool addEllipsis) const
{
    if (count <= 0)
        return *this;
    const char* text = String();
    if (cutAtLineBreak) {
        const int32 lineEnd = int32(std::strcspn(text, "\r\n"));
        if (text[lineEnd] != 0 && lineEnd < count)
            count = lineEnd;
    }
    if (count >= Length())
        return *this;
    PString shortened(text, count);
    if (addEllipsis)
        shortened.Append("...");
    return shortened;
}

PString PString::EllipsizedStart(int32 count, bool addEllipsis) const
{
    const int32 length = Length();
    if (count <= 0 || count >= length)
        return *this;
    PString shortened(addEllipsis ? "..." : "");
    shortened.Append(String() + length - count);
    return shortened;
}

// --- character classes ------------------------------------------------------------------

bool PString::IsNumber() const
{
    int32 points = 0;
    for (const char* p = String(); *p != 0; ++p) {
        if (*p == '.') {
            if (++points > 1)
                return false;
        } else if (!isDigit(*p) && *p != '+' && *p != '-') {
            return false;
        }
    }
    return true;
}

bool PString::IsInteger() const
{
    for (const char* p = String(); *p != 0; ++p) {
        if (!isDigit(*p) && *p != '+' && *p != '-')
            return false;
    }
    return true;
}

bool PString::ConsistsOf(uint32 classes) const
{
    for (const char* p = String(); *p != 0; ++p) {
        const bool allowed = ((classes & kLowerCase) && *p >= 'a' && *p <= 'z') ||
                             ((classes & kUpperCase) && *p >= 'A' && *p <= 'Z') ||
                             ((classes & kDigits) && isDigit(*p)) || ((classes & kSpace) && *p == ' ');
        if (!allowed)
            return false;
    }
    return true;
}
