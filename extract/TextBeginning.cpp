// The beginning of a text file as the information panel shows it: UTF-16 told apart from
// 8-bit text, and both turned into UTF-8.
#include "extract/TextExtractors.h"

#include <algorithm>
#include <string_view>

#include "platform/TextEncoding.h"

namespace {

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

// The bytes without a UTF-8 sequence that the end cut short.
std::string_view withoutCutCharacter(std::string_view text)
{
    size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 4 && (uint8(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0 || uint8(text[lead - 1]) < 0xC0)
        return text;
    const uint8 first = uint8(text[lead - 1]);
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    return text.size() - (lead - 1) < length ? text.substr(0, lead - 1) : text;
}

constexpr std::string_view kUTF8ByteOrderMark = "\xEF\xBB\xBF";

std::string bytesBeginning(const uint8* bytes, size_t count, size_t limit, TextForm form, bool more)
{
    std::string_view text(reinterpret_cast<const char*>(bytes), count);
    std::string utf8;
    if (form == TextForm::kUTF8) {
        // The mark some editors write before UTF-8 tells the form, like UTF-16's.
        if (text.starts_with(kUTF8ByteOrderMark))
            text.remove_prefix(kUTF8ByteOrderMark.size());
        utf8 = std::string(more ? withoutCutCharacter(text) : text);
    } else {
        utf8 = platform::Windows1252ToUtf8(text);
    }
    utf8.resize(wholeCharactersWithin(utf8, limit));
    return utf8;
}

} // namespace

TextForm DetectTextForm(const uint8* bytes, size_t count, bool more)
{
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return TextForm::kUTF16LittleEndian;
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return TextForm::kUTF16BigEndian;
    for (size_t i = 0; i + 1 < count; i += 2) {
        if (bytes[i] == '\n' && bytes[i + 1] == 0)
            return TextForm::kUTF16LittleEndian;
        if (bytes[i] == 0 && bytes[i + 1] == '\n')
            return TextForm::kUTF16BigEndian;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes), count);
    return platform::IsValidUtf8(text, more) ? TextForm::kUTF8 : TextForm::kWindows1252;
}

std::string TextBeginning(const uint8* bytes, size_t count, size_t limit, bool more)
{
    const TextForm form = DetectTextForm(bytes, count, more);
    if (form == TextForm::kUTF8 || form == TextForm::kWindows1252)
        return bytesBeginning(bytes, count, limit, form, more);
    const bool littleEndian = form == TextForm::kUTF16LittleEndian;
    std::u16string units;
    for (size_t i = 0; i + 1 < count; i += 2) {
        const char16_t unit = littleEndian ? char16_t(bytes[i] | bytes[i + 1] << 8) : char16_t(bytes[i] << 8 | bytes[i + 1]);
        if (unit == 0)
            break;
        // The byte-order mark tells the form; it is not part of the text shown.
        if (i == 0 && unit == 0xFEFF)
            continue;
        units.push_back(unit);
    }
    // A pair cut by the end of what was read is not a character yet.
    if (!units.empty() && isHighSurrogate(units.back()))
        units.pop_back();
    std::string text = platform::Utf16ToUtf8(units);
    text.resize(wholeCharactersWithin(text, limit));
    return text;
}
