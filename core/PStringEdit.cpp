// PString operations that change text: replacing, removing and inserting, case changes and
// numeric conversions.
#include "core/PString.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Saturate.h"

namespace {

constexpr uint32 kReplaceHeadroom = 1025; // short texts get room for typical replacements
constexpr uint32 kReplaceGrowthStep = 256;

} // namespace

// --- replacing and removing -------------------------------------------------------------

PString PString::ReplaceChar(char from, char to) const
{
    PString replaced(*this);
    if (from == 0)
        return replaced;
    for (char* p = std::strchr(replaced.writableText(), from); p != nullptr; p = std::strchr(p + 1, from))
        *p = to;
    return replaced;
}

PString PString::ReplaceCharByString(char byte, const char* text) const
{
    if (byte == 0)
        return *this;
    std::string replaced;
    const char* put = text != nullptr ? text : "";
    for (const char* p = String(); *p != 0; ++p) {
        if (*p == byte)
            replaced.append(put);
        else
            replaced.push_back(*p);
    }
    return PString(replaced);
}

// One pass from left to right; the search resumes after each replacement, so a replacement
// that holds the search text is never replaced again. The buffer is the one an in-place
// replacement would end with: short texts get generous headroom, longer ones grow in steps.
PString PString::ReplaceAll(const PString& find, const PString& put) const
{
    const char* needle = find.String();
    const size_t findLength = std::strlen(needle);
    if (findLength == 0)
        return *this;
    const char* text = String();
    const size_t length = std::strlen(text);
    const size_t putLength = size_t(put.Length());

    size_t count = 0;
    for (const char* p = std::strstr(text, needle); p != nullptr; p = std::strstr(p + findLength, needle))
        ++count;
    const size_t resultLength = length - count * findLength + count * putLength;

    PString result;
    size_t capacity = length < size_t(result.InlineSize()) ? 2 * length + kReplaceHeadroom : length + 1;
    while (capacity < resultLength + 1)
        capacity += kReplaceGrowthStep;

    char* buffer = static_cast<char*>(std::malloc(capacity));
    char* out = buffer;
    const char* rest = text;
    for (const char* p = std::strstr(rest, needle); p != nullptr; p = std::strstr(rest, needle)) {
        std::memcpy(out, rest, size_t(p - rest));
        out += p - rest;
        std::memcpy(out, put.String(), putLength);
        out += putLength;
        rest = p + findLength;
    }
    std::memcpy(out, rest, std::strlen(rest) + 1);
    result.adoptHeapBuffer(buffer, uint32(capacity), kHeap);
    return result;
}

PString& PString::ReplaceAllChars(const char* find, const char* put)
{
    if (find == nullptr || find[0] == 0)
        return *this;
    PString findText;
    PString putText;
    const PString replaced = ReplaceAll(findText.Borrow(find), putText.Borrow(put));
    return SetChars(replaced.String(), -1);
}

PString PString::WithoutChar(char byte) const
{
    return ReplaceCharByString(byte, "");
}

PString PString::WithoutFirst(char byte) const
{
    const int32 index = IndexOfChar(byte);
    return index < 0 ? *this : Erase(index, 1);
}

PString PString::WithoutString(const PString& other) const
{
    return ReplaceAll(other, PString());
}

PString PString::Erase(int32 index, int32 count) const
{
    const int32 length = Length();
    if (index < 0 || index >= length || count <= 0)
        return *this;
    if (count > length - index)
        count = length - index;
    std::string erased(String(), size_t(index));
    erased.append(String() + index + count);
    return PString(erased);
}

PString PString::Inserted(const char* text, int32 index) const
{
    if (text == nullptr || text[0] == 0)
        return *this;
    const int32 length = Length();
    index = index < 0 ? 0 : (index > length ? length : index);
    std::string inserted(String(), size_t(index));
    inserted.append(text);
    inserted.append(String() + index);
    return PString(inserted);
}

PString& PString::AppendChars(const char* text, int32 count)
{
    if (text == nullptr || count == 0)
        return *this;
    const size_t added = count < 0 ? std::strlen(text) : strnlen(text, size_t(count));
    const size_t length = size_t(Length());
    // The text may lie in our own buffer: assemble first (short results on the stack), then
    // assign once.
    char small[256];
    std::string large;
    char* combined = small;
    if (length + added >= sizeof small) {
        large.resize(length + added);
        combined = large.data();
    }
    std::memcpy(combined, String(), length);
    std::memcpy(combined + length, text, added);
    combined[length + added] = 0;
    return SetChars(combined, int32(length + added));
}

PString& PString::EnsureSuffix(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return *this;
    PString suffix;
    if (!EndsWithString(suffix.Borrow(text), false))
        Append(text);
    return *this;
}

// --- case -------------------------------------------------------------------------------

const char* PString::ToLowerInPlace()
{
    for (char* p = writableText(); *p != 0; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p - 'A' + 'a');
    }
    return String();
}

const char* PString::ToUpperInPlace()
{
    for (char* p = writableText(); *p != 0; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = char(*p - 'a' + 'A');
    }
    return String();
}

PString PString::ToLower() const
{
    PString lower(*this);
    lower.ToLowerInPlace();
    return lower;
}

PString PString::ToUpper() const
{
    PString upper(*this);
    upper.ToUpperInPlace();
    return upper;
}

// Bytes of 32 or less read as signed values separate words; that takes in every byte of
// 0x80 and above, so a letter right after a non-ASCII character starts a word.
PString PString::Capitalized() const
{
    PString capitalized(*this);
    bool wordStart = true;
    for (char* p = capitalized.writableText(); *p != 0; ++p) {
        const bool separator = static_cast<signed char>(*p) <= 32;
        if (wordStart) {
            if (separator)
                continue;
            wordStart = false;
            if (*p >= 'a' && *p <= 'z')
                *p = char(*p - 'a' + 'A');
        } else if (separator) {
            wordStart = true;
        } else if (*p >= 'A' && *p <= 'Z') {
            *p = char(*p - 'A' + 'a');
        }
    }
    return capitalized;
}

// --- numbers ----------------------------------------------------------------------------

int32 PString::ToInt32() const
{
    return SaturateToInt32(std::strtoll(String(), nullptr, 0));
}

int64 PString::ToInt64() const
{
    return std::strtoll(String(), nullptr, 0);
}

float PString::ToFloat() const
{
    return float(std::strtod(String(), nullptr));
}

double PString::ToDouble() const
{
    return std::strtod(String(), nullptr);
}
