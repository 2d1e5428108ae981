// Counting a text's lines and words on its characters: UTF-16 units, UTF-8 sequences or
// Windows-1252 bytes.
#include "extract/TextExtractors.h"

#include <vector>

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
// What a sequence that is no UTF-8 character decodes to.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The spaces above ASCII that wc puts between words in a UTF-8 locale: glibc's wide spaces
// that print, and the no-break spaces. (U+0085, U+2028 and U+2029 do not print: wc passes
// over them inside a word.)
bool isWideSpace(char32_t character)
{
    return character == 0x00A0 || character == 0x1680 || (character >= 0x2000 && character <= 0x200A)
        || character == 0x202F || character == 0x205F || character == 0x3000;
}

// The length a UTF-8 sequence's first byte announces; 0 for a byte no sequence begins with.
uint8 sequenceLength(uint8 first)
{
    return first >= 0xC2 && first <= 0xDF ? 2 : first >= 0xE0 && first <= 0xEF ? 3 : first >= 0xF0 && first <= 0xF4 ? 4 : 0;
}

// The character of a whole sequence; kNoCharacter for an overlong one, a surrogate or one
// past U+10FFFF, as a decoder refuses them.
char32_t decodeSequence(const uint8* bytes, uint8 length)
{
    constexpr char32_t kFirstOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t character = bytes[0] & (0xFF >> (length + 1));
    for (uint8 i = 1; i < length; ++i)
        character = character << 6 | (bytes[i] & 0x3F);
    const bool valid = character >= kFirstOfLength[length] && character <= 0x10FFFF
        && !(character >= 0xD800 && character <= 0xDFFF);
    return valid ? character : kNoCharacter;
}

} // namespace

// The counters while a piece is counted, copied from the members and back once per piece.
struct TextCounter::Counts {
    int64 lines;
    int64 words;
    BreakState state;
    bool inWord;

    void Add(char32_t character)
    {
        const bool wordCharacter = character > 32 && !(character >= 0xA0 && isWideSpace(character));
        AddOf(character, wordCharacter);
    }

    void AddOf(char32_t character, bool wordCharacter)
    {
        // Without a branch: word starts come at random to the branch predictor.
        words += int64(wordCharacter & !inWord);
        inWord = wordCharacter;
        if (character == '\n') [[unlikely]] {
            ++lines;
            state = state == kAfterCR ? kNone : kAfterLF;
        } else if (character == '\r') [[unlikely]] {
            // A carriage return counts the line it ends only once another break follows.
            if (state != kNone)
                ++lines;
            state = state == kAfterLF ? kAfterCR : state == kAfterCR ? kNone : kAfterCR;
        }
    }
};

void TextCounter::addUTF8(const uint8* bytes, size_t count, Counts& counts)
{
    // Bytes that make no character neither begin nor end a word, as wc passes over them.
    Counts local = counts;
    uint8 length = fSequenceLength;
    uint8 needs = fSequenceNeeds;
    for (size_t i = 0; i < count; ++i) {
        const uint8 byte = bytes[i];
        if (byte < 0x80) [[likely]] {
            length = 0;
            local.AddOf(byte, byte > 32);
        } else if (byte < 0xC0) {
            if (length == 0)
                continue;
            fSequence[length++] = byte;
            if (length == needs) {
                if (const char32_t character = decodeSequence(fSequence, length); character != kNoCharacter)
                    local.Add(character);
                length = 0;
            }
        } else {
            needs = sequenceLength(byte);
            fSequence[0] = byte;
            length = needs != 0 ? 1 : 0;
        }
    }
    fSequenceLength = length;
    fSequenceNeeds = needs;
    counts = local;
}

void TextCounter::addUnits(const uint8* bytes, size_t count, Counts& counts)
{
    std::vector<char16_t> units;
    units.reserve(count / 2 + 1);
    const bool littleEndian = fForm == TextForm::kUTF16LittleEndian;
    auto unitOf = [littleEndian](uint8 first, uint8 second) {
        return littleEndian ? char16_t(first | second << 8) : char16_t(first << 8 | second);
    };
    size_t i = 0;
    if (fHoldsByte && count > 0) {
        units.push_back(unitOf(fHeldByte, bytes[0]));
        fHoldsByte = false;
        i = 1;
    }
    for (; i + 1 < count; i += 2)
        units.push_back(unitOf(bytes[i], bytes[i + 1]));
    if (i < count) {
        fHeldByte = bytes[i];
        fHoldsByte = true;
    }
    size_t first = 0;
    if (fAtStart && !units.empty()) {
        first = units[0] == kByteOrderMark ? 1 : 0;
        fAtStart = false;
    }
    // Surrogates stand for characters above U+FFFF, none of which is a space.
    for (size_t unit = first; unit < units.size(); ++unit)
        counts.Add(units[unit]);
}

void TextCounter::Add(const uint8* bytes, size_t count)
{
    Counts counts{fLines, fWords, fState, fInWord};
    switch (fForm) {
    case TextForm::kUTF8:
        addUTF8(bytes, count, counts);
        break;
    case TextForm::kWindows1252:
        // Only its no-break space (0xA0) is a space above ASCII; the rest of the upper half
        // are letters and signs.
        for (size_t i = 0; i < count; ++i)
            counts.AddOf(bytes[i], bytes[i] > 32 && bytes[i] != 0xA0);
        break;
    case TextForm::kUTF16LittleEndian:
    case TextForm::kUTF16BigEndian:
        addUnits(bytes, count, counts);
        break;
    }
    fLines = counts.lines;
    fWords = counts.words;
    fState = counts.state;
    fInWord = counts.inWord;
}
