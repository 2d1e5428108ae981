// Accent folding of two-byte UTF-8 sequences (Latin-1 vowels and the Hungarian double acute).
#include "core/AccentFolding.h"

#include <string>

#include "core/PString.h"

namespace {

// One run of two-byte sequences that share a lead byte and a base letter; both ends of the run are
// included.
struct FoldRange {
    unsigned char lead;
    unsigned char first;
    unsigned char last;
    char letter;
};

// É is C3 89, which lies in 88 to 8B and gives 'E'. The gaps are deliberate boundaries: C3 97, the
// multiplication sign, sits just past the 'O' run and must stay unfolded.
constexpr FoldRange kFoldRanges[] = {
    {0xC3, 0x80, 0x85, 'A'}, {0xC3, 0x88, 0x8B, 'E'}, {0xC3, 0x8C, 0x8F, 'I'},
    {0xC3, 0x92, 0x96, 'O'}, {0xC3, 0x99, 0x9C, 'U'}, {0xC3, 0xA0, 0xA5, 'a'},
    {0xC3, 0xA8, 0xAB, 'e'}, {0xC3, 0xAC, 0xAF, 'i'}, {0xC3, 0xB2, 0xB6, 'o'},
    {0xC3, 0xB9, 0xBC, 'u'}, {0xC5, 0x90, 0x90, 'O'}, {0xC5, 0x91, 0x91, 'o'},
    {0xC5, 0xB0, 0xB0, 'U'}, {0xC5, 0xB1, 0xB1, 'u'},
};

// Reads the next comparison value of a text that holds a byte of 0x80 or above on one side.
unsigned char takeFolded(const char*& text)
{
    // A folded letter uses up two bytes, anything else one, so an unlisted sequence is compared
    // byte by byte.
    if (const char letter = FoldedAccentLetter(text)) {
        text += 2;
        return static_cast<unsigned char>(letter);
    }
    return static_cast<unsigned char>(*text++);
}

int compareFolded(const char* a, const char* b, bool ignoreCase)
{
    for (;;) {
        if (*a == 0)
            return *b == 0 ? 0 : -1;
        if (*b == 0)
            return 1;
        int x;
        int y;
        // One high byte on either side sends both through folding and skips the case step for this
        // pair. The pointers may advance by different amounts: 'é' against 'e' moves two bytes and
        // one, and compares equal.
        if (static_cast<unsigned char>(*a) >= 0x80 || static_cast<unsigned char>(*b) >= 0x80) {
            x = takeFolded(a);
            y = takeFolded(b);
        } else {
            x = static_cast<unsigned char>(*a++);
            y = static_cast<unsigned char>(*b++);
            if (ignoreCase) {
                x = (x >= 'a' && x <= 'z') ? x - 'a' + 'A' : x;
                y = (y >= 'a' && y <= 'z') ? y - 'a' + 'A' : y;
            }
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
}

} // namespace

char FoldedAccentLetter(const char* text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead != 0xC3 && lead != 0xC5)
        return 0;
    // The lead byte is not zero, so in a terminated text this reads the terminator at worst, which
    // no range contains.
    const auto second = static_cast<unsigned char>(text[1]);
    for (const FoldRange& range : kFoldRanges) {
        if (range.lead == lead && second >= range.first && second <= range.last)
            return range.letter;
    }
    return 0;
}

size_t FoldedSortKey(const char* text, size_t length, bool ignoreCase, char* key)
{
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        char value = text[i];
        if (static_cast<unsigned char>(value) >= 0x80) {
            // The text is bounded by length, not by a terminator, so a lead byte in the last place
            // is copied as it is instead of reading past the end.
            if (const char letter = i + 1 < length ? FoldedAccentLetter(text + i) : 0) {
                value = letter;
                ++i;
            }
        }
        // Runs after folding, so with ignoreCase 'é' becomes 'e' and then 'E'.
        if (ignoreCase && value >= 'a' && value <= 'z')
            value = char(value - 'a' + 'A');
        key[written++] = value;
    }
    return written;
}

int CompareIgnoreAccents(const char* a, const char* b)
{
    return compareFolded(a, b, false);
}

int CompareIgnoreCaseAndAccents(const char* a, const char* b)
{
    return compareFolded(a, b, true);
}

PString PString::WithoutAccents() const
{
    std::string plain;
    // Each folded pair shrinks to one byte: "café" goes from five bytes to four.
    for (const char* p = String(); *p != 0;) {
        if (const char letter = FoldedAccentLetter(p)) {
            plain.push_back(letter);
            p += 2;
        } else {
            plain.push_back(*p++);
        }
    }
    return PString(plain);
}
