// UTF-8 <-> UTF-16 conversion. A broken UTF-8 sequence is replaced by one U+FFFD per
// maximal subpart, the way the Unicode standard recommends, so results match other tools.
#include "platform/TextEncoding.h"

#include <cstdint>

namespace platform {

namespace {

// Converts text between UTF-8, UTF-16 and Windows-1252 and checks UTF-8 for well-formedness.
// Everything that reads UTF-8 goes through decodeUtf8, so conversion, validation and sequence
// lengths agree on what counts as broken; everything that writes it goes through appendUtf8. The
// public functions loop over their input with a local position and keep no shared state, so they
// need no order of calls.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[pos] and advances pos past it (or past the maximal
// subpart of a broken sequence, which yields U+FFFD).
char32_t decodeUtf8(std::string_view text, size_t& pos)
{
    // The caller guarantees pos < text.size(). The cast matters because plain char may be signed,
    // and 0xE2 would then compare as negative.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;

    int length;
    char32_t value;
    // Only the second byte ever has a narrower range than 80..BF. Checking it there refuses E0 80
    // after the lead alone, so the 80 is then read as a broken sequence of its own.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            secondLow = 0xA0; // overlong
        else if (lead == 0xED)
            secondHigh = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            secondLow = 0x90; // overlong
        else if (lead == 0xF4)
            secondHigh = 0x8F; // past U+10FFFF
    } else {
        // Stray continuation bytes, C0, C1 and F5 to FF end up here, with one byte consumed.
        return kReplacement;
    }

    for (int i = 1; i < length; ++i) {
        if (pos >= text.size())
            return kReplacement;
        // The byte is inspected before pos moves, so one that does not fit stays for the next
        // call: E2 28 gives U+FFFD and then '('.
        const auto byte = static_cast<unsigned char>(text[pos]);
        const unsigned char low = i == 1 ? secondLow : 0x80;
        const unsigned char high = i == 1 ? secondHigh : 0xBF;
        if (byte < low || byte > high)
            return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte & 0x3F);
        ++pos;
    }
    return value;
}

// Writes the shortest form, so 0xE9 becomes C3 A9. It does not check the value: callers replace
// surrogates beforehand.
void appendUtf8(std::string& out, char32_t value)
{
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (value >> 18)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

// Bytes 0x80 to 0x9F of Windows-1252; the rest of its upper half is Latin-1's.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // Byte 0x80 takes entry 0 and becomes U+20AC, three bytes; 0xE9 is already its own code
        // point.
        appendUtf8(out, value >= 0x80 && value < 0xA0 ? kWindows1252High[value - 0x80] : char32_t(value));
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes, bool allowCutEnd)
{
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t length = Utf8SequenceLength(bytes, pos);
        if (length != 0) {
            pos += length;
            continue;
        }
        // Decodes the broken sequence again just to learn where it stops. With E2 82 at the end of
        // the bytes, end reaches the size and allowCutEnd accepts it; with E2 41 it stops before
        // the 41, so the answer is false.
        size_t end = pos;
        decodeUtf8(bytes, end);
        return allowCutEnd && end == bytes.size() && static_cast<unsigned char>(bytes[pos]) >= 0xC2;
    }
    return true;
}

size_t Utf8SequenceLength(std::string_view bytes, size_t position)
{
    if (position >= bytes.size())
        return 0;
    size_t end = position;
    // The lead byte is tested as well as the length, because a cut F0 9F 98 also consumes three
    // bytes. With lead EF, three consumed bytes mean a complete sequence, so EF BF BD is a genuine
    // U+FFFD.
    const char32_t value = decodeUtf8(bytes, end);
    // U+FFFD itself is three bytes long; a broken sequence gives it with fewer.
    if (value == kReplacement && !(end - position == 3 && static_cast<unsigned char>(bytes[position]) == 0xEF))
        return 0;
    return end - position;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, and four bytes yield at most two.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t value = decodeUtf8(utf8, pos);
        if (value >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(value));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    // Three bytes per unit is the worst case, since a surrogate pair needs four bytes for two
    // units.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        char32_t value = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i keeps
                // the low half from being read again as a lone one.
                value = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
                ++i;
            } else {
                // Only the high surrogate is replaced; the unit after it is read normally in the
                // next round.
                value = kReplacement;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            value = kReplacement;
        }
        appendUtf8(out, value);
    }
    return out;
}

// Counts units, not characters, so a surrogate pair adds two. The text must be non-null and end in
// a zero unit.
size_t Utf16Length(const char16_t* text)
{
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

} // namespace platform
