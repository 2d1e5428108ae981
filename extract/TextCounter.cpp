// Counting a text's lines and words, on bytes or on UTF-16 units.
#include "extract/TextExtractors.h"

#include <vector>

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

} // namespace

template <typename Character>
void TextCounter::count(const Character* characters, size_t count)
{
    int64 lines = fLines;
    int64 words = fWords;
    BreakState state = fState;
    bool inWord = fInWord;
    for (size_t i = 0; i < count; ++i) {
        const Character character = characters[i];
        const bool wordCharacter = character > 32;
        words += wordCharacter && !inWord;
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
    fLines = lines;
    fWords = words;
    fState = state;
    fInWord = inWord;
}

void TextCounter::addUnits(const uint8* bytes, size_t count)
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
    this->count(units.data() + first, units.size() - first);
}

void TextCounter::Add(const uint8* bytes, size_t count)
{
    if (fForm == TextForm::kBytes)
        this->count(bytes, count);
    else
        addUnits(bytes, count);
}
