// The beginning of a text file as the information panel shows it: UTF-16 told apart from
// 8-bit text and turned into UTF-8.
#include "extract/TextExtractors.h"

#include <algorithm>
#include <string_view>

#include "platform/TextEncoding.h"

namespace {

enum class Encoding { kBytes, kLittleEndian, kBigEndian };

// A byte-order mark decides; else the first line feed at an even offset whose other byte is
// zero.
Encoding encodingOf(const uint8* bytes, size_t count)
{
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return Encoding::kLittleEndian;
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return Encoding::kBigEndian;
    for (size_t i = 0; i + 1 < count; i += 2) {
        if (bytes[i] == '\n' && bytes[i + 1] == 0)
            return Encoding::kLittleEndian;
        if (bytes[i] == 0 && bytes[i + 1] == '\n')
            return Encoding::kBigEndian;
    }
    return Encoding::kBytes;
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The longest start of the UTF-8 text that ends on a character boundary and fits the limit.
size_t wholeCharactersWithin(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t end = limit;
    while (end > 0 && (uint8(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

} // namespace

std::string TextBeginning(const uint8* bytes, size_t count, size_t limit)
{
    const Encoding encoding = encodingOf(bytes, count);
    if (encoding == Encoding::kBytes)
        return std::string(reinterpret_cast<const char*>(bytes), std::min(count, limit));
    // A big-endian byte-order mark is dropped; a little-endian one is kept and converted.
    const size_t first = encoding == Encoding::kBigEndian && bytes[0] == 0xFE && bytes[1] == 0xFF ? 2 : 0;
    std::u16string units;
    for (size_t i = first; i + 1 < count; i += 2) {
        const char16_t unit = encoding == Encoding::kLittleEndian ? char16_t(bytes[i] | bytes[i + 1] << 8)
                                                                  : char16_t(bytes[i] << 8 | bytes[i + 1]);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    // A pair cut by the end of what was read is not a character yet.
    if (!units.empty() && isHighSurrogate(units.back()))
        units.pop_back();
    std::string text = platform::Utf16ToUtf8(units);
    text.resize(wholeCharactersWithin(text, limit));
    return text;
}
