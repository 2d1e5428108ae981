// BasicChord: reading a chord name (a note letter, a roman numeral or a degree number, then a
// chord type's short name, an optional bass after "/" and a voicing in brackets). An unknown
// text is shortened and read again, down to the major triad.
#include <cstring>
#include <string>

#include "music/chords/BasicChord.h"
#include "music/chords/ChordNames.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/NoteNames.h"

namespace {

constexpr int32 kMaxNameLength = 127;

enum class RootForm { roman, degree, letter, none };

struct Numeral {
    const char* text;
    int32 value;
};
// Longest first, so that "iii" is not read as "ii".
constexpr Numeral kNumerals[] = {{"iii", 3}, {"III", 3}, {"xii", 12}, {"XII", 12}, {"viii", 8}, {"VIII", 8},
    {"vii", 7}, {"VII", 7}, {"xi", 11}, {"XI", 11}, {"vi", 6}, {"VI", 6}, {"iv", 4}, {"IV", 4}, {"ix", 9}, {"IX", 9},
    {"ii", 2}, {"II", 2}, {"i", 1}, {"I", 1}, {"x", 10}, {"X", 10}, {"v", 5}, {"V", 5}};

int32 letterValue(char c)
{
    switch (c) {
    case 'C': case 'c': return 0;
    case 'D': case 'd': return 2;
    case 'E': case 'e': return 4;
    case 'F': case 'f': return 5;
    case 'G': case 'g': return 7;
    case 'A': case 'a': return 9;
    default: return 11; // B and H
    }
}

bool startsAlteredDegree(char c)
{
    return IsRomanNumeralChar(c) || IsNoteLetter(c) || IsAsciiDigit(c);
}

// A roman numeral (1..12) at the position, or 0; lowerCase tells its case.
int32 readNumeral(const std::string& text, size_t& at, bool* lowerCase)
{
    for (const Numeral& numeral : kNumerals) {
        if (text.compare(at, std::strlen(numeral.text), numeral.text) == 0) {
            at += std::strlen(numeral.text);
            if (lowerCase != nullptr)
                *lowerCase = numeral.text[0] >= 'a';
            return numeral.value;
        }
    }
    return 0;
}

// A degree number 1..12 ("10" to "12" as two digits), or -1 when there is no digit.
int32 readDegreeNumber(const std::string& text, size_t& at)
{
    if (at >= text.size() || !IsAsciiDigit(text[at]))
        return -1;
    if (text[at] == '1' && at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '2') {
        const int32 value = 10 + (text[at + 1] - '0');
        at += 2;
        return value;
    }
    return text[at++] - '0';
}

// Blanks and parentheses removed and musical signs read as "#" and "b", up to a voicing in
// brackets, which stays as written.
std::string normalized(const char* text)
{
    std::string copy(text, strnlen(text, kMaxNameLength));
    const size_t voicing = copy.find('[');
    std::string result;
    for (size_t i = 0; i < copy.size(); ++i) {
        if (i == voicing) {
            result += copy.substr(i);
            break;
        }
        if (copy.compare(i, 3, "♯") == 0) {
            result += '#';
            i += 2;
        } else if (copy.compare(i, 3, "♭") == 0) {
            result += 'b';
            i += 2;
        } else if (copy[i] != ' ' && copy[i] != '(' && copy[i] != ')') {
            result += copy[i];
        }
    }
    size_t start = 0;
    while (start < result.size() && uint8(result[start]) < '!')
        ++start;
    return result.substr(start);
}

bool isTypeEnd(const std::string& text, size_t at, RootForm form)
{
    const char c = text[at];
    if (c == '/')
        return form != RootForm::letter || (at + 1 < text.size() && IsNoteLetter(text[at + 1]));
    return c == ';' || c == '&' || c == '\r' || c == '\n' || c == '\t' || c == '[';
}

const BasicChord* findType(const std::string& typeText)
{
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    if (library == nullptr)
        return nullptr;
    for (int32 i = 0; i < library->CountChordTypes(); ++i) {
        const BasicChord* type = library->ChordTypeAt(i);
        if (type == nullptr)
            break;
        if (typeText.empty() ? type->name.Equals("Major") : type->MatchesShortName(typeText.c_str()))
            return type;
    }
    return nullptr;
}

// After a numeral or degree a "/" starts the bass, unless the type text with the part after the
// slash (up to the next ending) names a chord type: "II6/9" is the 6/9 chord on II, as the
// names are written, and "V7/V" still the seventh over V.
size_t slashedTypeEnd(const std::string& text, size_t start, size_t typeEnd)
{
    if (typeEnd >= text.size() || text[typeEnd] != '/')
        return typeEnd;
    size_t end = typeEnd + 1;
    while (end < text.size() && !isTypeEnd(text, end, RootForm::roman))
        ++end;
    return findType(text.substr(start, end - start)) != nullptr ? end : typeEnd;
}

// The text shortened by its last blank-separated word, or by its last character.
std::string shortened(const std::string& text)
{
    const size_t blank = text.find_last_of(' ');
    if (blank != std::string::npos)
        return text.substr(0, blank);
    if (text.empty())
        return text;
    // A character is a whole UTF-8 sequence.
    size_t cut = text.size() - 1;
    while (cut > 0 && (uint8(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

} // namespace

void BasicChord::SetName(const char* text)
{
    if (text == nullptr || *text == 0) {
        SetMajorTriad();
        return;
    }
    std::string current(text, strnlen(text, kMaxNameLength));
    while (!current.empty()) {
        if (trySetName(current.c_str()))
            return;
        current = shortened(current);
    }
    SetMajorTriad();
}

bool BasicChord::trySetName(const char* original)
{
    const std::string text = normalized(original);
    const int16 entryRoot = root;
    noteCount = 0;
    bass = -1;
    rootAlteration = 0;
    bassAlteration = 0;

    size_t at = 0;
    int32 alteration = 0;
    for (const char sign : {'b', '#'}) {
        if (at + 1 < text.size() && text[at] == sign && startsAlteredDegree(text[at + 1])) {
            alteration = sign == 'b' ? -1 : 1;
            ++at;
            if (at + 1 < text.size() && text[at] == sign && startsAlteredDegree(text[at + 1])) {
                alteration *= 2;
                ++at;
            }
            break;
        }
    }

    RootForm form = RootForm::none;
    int32 degree = 0;
    bool lowerCase = false;
    int32 letterRoot = 0;
    const size_t letterStart = at;
    if (at < text.size() && IsRomanNumeralChar(text[at])) {
        degree = readNumeral(text, at, &lowerCase);
        form = RootForm::roman;
    } else if (at < text.size() && IsAsciiDigit(text[at])) {
        degree = readDegreeNumber(text, at);
        form = RootForm::degree;
    } else if (at < text.size() && IsNoteLetter(text[at])) {
        letterRoot = letterValue(text[at++]);
        if (at < text.size() && (text[at] == 'b' || text[at] == '#'))
            letterRoot += text[at++] == 'b' ? -1 : 1;
        letterRoot = PositiveModulo(letterRoot, 12);
        form = RootForm::letter;
    }

    size_t typeEnd = at;
    while (typeEnd < text.size() && !isTypeEnd(text, typeEnd, form))
        ++typeEnd;
    if (form == RootForm::roman || form == RootForm::degree)
        typeEnd = slashedTypeEnd(text, at, typeEnd);
    const char ending = typeEnd < text.size() ? text[typeEnd] : 0;
    std::string typeText = text.substr(at, typeEnd - at);
    int32 octaveNumber = -2;
    if (form == RootForm::letter && !typeText.empty() && typeText[0] >= '2' && typeText[0] <= '4') {
        octaveNumber = typeText[0] - '0' - BaseOctave;
        typeText = typeText.substr(1);
    }
    if (form == RootForm::roman && lowerCase && typeText.empty())
        typeText.assign(1, 'm');

    const BasicChord* type = findType(typeText);
    bool fromLetter = false;
    if (type == nullptr && form == RootForm::letter) {
        // Type names that begin with a letter ("dim", "add9") are read whole.
        type = findType(text.substr(letterStart, typeEnd - letterStart));
        fromLetter = type != nullptr;
    }
    if (type == nullptr)
        return false;
    *this = *type;
    if (form == RootForm::roman || form == RootForm::degree) {
        scaleRelative = true;
        SetRoot(degree - 1);
        rootAlteration = int8(alteration);
    } else if (form == RootForm::letter && !fromLetter) {
        root = int16(letterRoot);
        if (octaveNumber != -2)
            octave = octaveNumber;
    } else {
        root = entryRoot;
    }

    at = typeEnd;
    if (ending == '/') {
        ++at;
        if (form == RootForm::roman || form == RootForm::degree) {
            int32 bassSign = 0;
            if (at < text.size() && (text[at] == 'b' || text[at] == '#'))
                bassSign = text[at++] == 'b' ? -1 : 1;
            int32 bassDegree = at < text.size() && IsRomanNumeralChar(text[at]) ? readNumeral(text, at, nullptr)
                                                                                 : readDegreeNumber(text, at);
            if (bassDegree > 0) {
                bass = int16(bassDegree - 1);
                bassAlteration = int8(bassSign);
            }
        } else if (at < text.size() && IsNoteLetter(text[at])) {
            int32 bassValue = letterValue(text[at++]);
            if (at < text.size() && (text[at] == 'b' || text[at] == '#'))
                bassValue += text[at++] == 'b' ? -1 : 1;
            bass = int16(PositiveModulo(bassValue, 12));
        }
    }
    if (at < text.size() && text[at] == '[') {
        const size_t close = text.find(']', at + 1);
        SetInversionText(text.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1).c_str());
    }
    if (name.IsEmpty() || noteCount == 0 || !valid)
        return false;
    kind = 0;
    UpdateHarmony();
    return true;
}
