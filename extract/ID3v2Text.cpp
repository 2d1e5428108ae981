// Decoding and encoding of the texts inside ID3v2 frames.
#include "extract/ID3v2Text.h"

#include "platform/TextEncoding.h"

namespace {

bool isUTF16(uint8 encoding)
{
    return encoding == 1 || encoding == 2;
}

// Bytes of the first text, terminator excluded.
int64 textLength(uint8 encoding, const uint8* bytes, int64 count)
{
    if (isUTF16(encoding)) {
        // A 16-bit zero counts only on a character boundary: "A\0\0B" in UTF-16LE is 'A', 'B'.
        int64 i = 0;
        // Steps by whole 16-bit units and needs both bytes of a unit to be zero, so the single
        // zero bytes within UTF-16 letters do not end the text.
        while (i + 1 < count && (bytes[i] != 0 || bytes[i + 1] != 0))
            i += 2;
        // Without a terminator the text is everything, an odd last byte included; utf16ToUTF8 then
        // leaves that byte out.
        return i + 1 < count ? i : count;
    }
    int64 i = 0;
    while (i < count && bytes[i] != 0)
        ++i;
    return i;
}

std::string latin1ToUTF8(const uint8* bytes, int64 count)
{
    // Latin-1 codes equal the first 256 Unicode code points, so widening each byte is the whole
    // conversion.
    std::u16string wide(bytes, bytes + count);
    return platform::Utf16ToUtf8(wide);
}

std::string utf16ToUTF8(uint8 encoding, const uint8* bytes, int64 count)
{
    // Encoding 1 starts with a byte-order mark; without one, little-endian is what the
    // writers that leave it out mean. A mark may also stand before a big-endian text.
    bool bigEndian = encoding == 2;
    std::u16string wide;
    wide.reserve(size_t(count / 2));
    for (int64 i = 0; i + 1 < count; i += 2) {
        const char16_t unit = bigEndian ? char16_t(bytes[i] << 8 | bytes[i + 1]) : char16_t(bytes[i + 1] << 8 | bytes[i]);
        // Marks are dropped wherever they stand, not only at the start.
        if (unit == 0xFEFF)
            continue;
        // A mark that reads as 0xFFFE shows the other byte order. With encoding 1, FE FF is read
        // as 0xFFFE first, and the units after it are taken as big-endian.
        if (unit == 0xFFFE) {
            bigEndian = !bigEndian;
            continue;
        }
        wide.push_back(unit);
    }
    return platform::Utf16ToUtf8(wide);
}

std::string utf8Checked(const uint8* bytes, int64 count)
{
    std::string_view text(reinterpret_cast<const char*>(bytes), size_t(count));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // The way through UTF-16 and back is what replaces broken sequences, so the result is valid
    // UTF-8.
    return platform::Utf16ToUtf8(platform::Utf8ToUtf16(text));
}

} // namespace

std::string ID3v2TextToUTF8(uint8 encoding, const uint8* bytes, int64 count)
{
    if (bytes == nullptr || count <= 0)
        return {};
    const int64 length = textLength(encoding, bytes, count);
    switch (encoding) {
    case 0:
        return latin1ToUTF8(bytes, length);
    case 1:
    case 2:
        return utf16ToUTF8(encoding, bytes, length);
    case 3:
        return utf8Checked(bytes, length);
    default:
        return {};
    }
}

int64 ID3v2TextEnd(uint8 encoding, const uint8* bytes, int64 count)
{
    if (bytes == nullptr || count <= 0)
        return -1;
    const int64 length = textLength(encoding, bytes, count);
    // For Latin-1 "ab", zero, "c" the length is 2 and the end 3. Without a terminator the length
    // equals count, so end exceeds count and gives -1. A terminator in last place gives count
    // itself.
    const int64 end = length + ID3v2TerminatorSize(encoding);
    return end <= count ? end : -1;
}

uint8 ID3v2EncodingFor(std::string_view utf8)
{
    // "é" (U+00E9) still fits encoding 0, while "€" (U+20AC) needs 1, as does anything stored as a
    // surrogate pair.
    for (const char16_t unit : platform::Utf8ToUtf16(utf8)) {
        if (unit > 0xFF)
            return 1;
    }
    return 0;
}

std::vector<uint8> EncodeID3v2Text(std::string_view utf8, uint8 encoding)
{
    const std::u16string wide = platform::Utf8ToUtf16(utf8);
    std::vector<uint8> bytes;
    if (encoding == 0) {
        bytes.reserve(wide.size());
        for (const char16_t unit : wide)
            bytes.push_back(uint8(unit <= 0xFF ? unit : '?'));
        return bytes;
    }
    // An empty text still gets the two bytes of its mark, FF FE.
    bytes.reserve(2 + 2 * wide.size());
    bytes.push_back(0xFF);
    bytes.push_back(0xFE);
    for (const char16_t unit : wide) {
        bytes.push_back(uint8(unit & 0xFF));
        bytes.push_back(uint8(unit >> 8));
    }
    return bytes;
}

int32 ID3v2TerminatorSize(uint8 encoding)
{
    // An unknown encoding counts as one zero byte, matching how textLength searches it.
    return isUTF16(encoding) ? 2 : 1;
}
