// Note, interval, key, mode and roman-numeral names.
#include "music/chords/NoteNames.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"

namespace {

// The note tables are indexed by pitch class, with C at 0. They share this order, so nameTable can
// swap one for another without touching the index.
constexpr const char* kSharps[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr const char* kFlats[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
constexpr const char* kSharpSigns[12] = {
    "C", "C♯", "D", "D♯", "E", "F", "F♯", "G", "G♯", "A", "A♯", "B"};
constexpr const char* kFlatSigns[12] = {"C", "D♭", "D", "E♭", "E", "F", "G♭", "G", "A♭", "A", "B♭", "B"};
constexpr const char* kBoth[12] = {
    "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"};
constexpr const char* kBothSigns[12] = {
    "C", "C♯/D♭", "D", "D♯/E♭", "E", "F", "F♯/G♭", "G", "G♯/A♭", "A", "A♯/B♭", "B"};
// The index is the distance from the root in semitones, 0 to 22. The two spellings differ at index
// 8 alone, "#5" here and "b6" in the flat-sixth tables.
constexpr const char* kIntervalsSharpFifth[23] = {"Root", "b2", "2", "b3", "3", "4", "b5", "5", "#5", "6",
    "b7", "7", "8", "b9", "9", "#9", "b11", "11", "#11", "12", "b13", "13", "#13"};
constexpr const char* kIntervalsFlatSixth[23] = {"Root", "b2", "2", "b3", "3", "4", "b5", "5", "b6", "6",
    "b7", "7", "8", "b9", "9", "#9", "b11", "11", "#11", "12", "b13", "13", "#13"};
constexpr const char* kIntervalsSharpFifthSigns[23] = {"Root", "♭2", "2", "♭3", "3", "4", "♭5", "5", "♯5",
    "6", "♭7", "7", "8", "♭9", "9", "♯9", "♭11", "11", "♯11", "12", "♭13", "13", "♯13"};
constexpr const char* kIntervalsFlatSixthSigns[23] = {"Root", "♭2", "2", "♭3", "3", "4", "♭5", "5", "♭6",
    "6", "♭7", "7", "8", "♭9", "9", "♯9", "♭11", "11", "♯11", "12", "♭13", "13", "♯13"};
// The index is one less than the numeral's value; ParseRomanNumeral adds the 1 back and
// FormatRomanNumeral takes the index itself.
constexpr const char* kRoman[24] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII",
    "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX", "XXI", "XXII", "XXIII", "XXIV"};
// Unicode has single characters for the numerals up to twelve, so the entries from XIII on are
// spelled with plain letters.
constexpr const char* kRomanUnicode[24] = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ", "Ⅷ", "Ⅸ", "Ⅹ", "Ⅺ",
    "Ⅻ", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX", "XXI", "XXII", "XXIII", "XXIV"};
// Ordered by the degree of the major scale on which the mode starts: index 5, the sixth degree, is
// Minor. The other two mode tables keep this order.
constexpr const char* kModes[7] = {"Major", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Minor", "Locrian"};
constexpr const char* kModesWithAliases[7] = {
    "Major/Ionian", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Minor/Aeolian", "Locrian"};
constexpr const char* kModesGreek[7] = {"Ionian", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Aeolian", "Locrian"};

const char* const* nameTable(bool flats, bool signs)
{
    const bool useSigns = signs && NoteNameSignsEnabled != 0;
    if (flats)
        return useSigns ? kFlatSigns : kFlats;
    return useSigns ? kSharpSigns : kSharps;
}

// The flag decided tells whether the scale settles the spelling. When it is false the returned
// false means nothing, and the caller has to fall back on AccidentalPreference. The short circuit
// also keeps a null scale from being dereferenced.
bool flatsWithScale(const Scale* scale, bool* decided)
{
    *decided = scale != nullptr && AccidentalPreference == 0;
    return *decided && scale->UsesFlats() == 1;
}

// The decimal integer after the letter and its accidental: a sign, then digits up to the
// first non-digit; none gives 0.
int32 readOctave(const char* text)
{
    // The pointer is a copy, so the caller's position does not move. "-1" gives -1, and "4x" gives
    // 4.
    int32 sign = 1;
    if (*text == '-' || *text == '+') {
        sign = *text == '-' ? -1 : 1;
        ++text;
    }
    int32 value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10 + (*text - '0');
        // Only the low 8 bits count: keep the running value small.
        value &= 0xFFFF;
        ++text;
    }
    return sign * value;
}

// Moves the caller's pointer past the accidental, so that readOctave can start at the number; the
// order of the two calls matters. One accidental is taken at most: in "C##4" the second '#' stops
// readOctave at once, and the octave is 0.
int32 accidentalAt(const char*& text)
{
    if (*text == '#') {
        ++text;
        return 1;
    }
    if (*text == 'b') {
        ++text;
        return -1;
    }
    return 0;
}

} // namespace

const char* const* GetKeyNamesSharp() { return kSharps; }
const char* const* GetKeyNamesFlat() { return kFlats; }
const char* const* GetKeyNamesSharpSigns() { return kSharpSigns; }
const char* const* GetKeyNamesFlatSigns() { return kFlatSigns; }
const char* const* GetKeyNamesBoth() { return kBoth; }
const char* const* GetKeyNamesBothSigns() { return kBothSigns; }
const char* const* GetIntervalNamesSharpFifth() { return kIntervalsSharpFifth; }
const char* const* GetIntervalNamesFlatSixth() { return kIntervalsFlatSixth; }
const char* const* GetIntervalNamesSharpFifthSigns() { return kIntervalsSharpFifthSigns; }
const char* const* GetIntervalNamesFlatSixthSigns() { return kIntervalsFlatSixthSigns; }
const char* const* GetRomanNumerals() { return kRoman; }
const char* const* GetRomanNumeralsUnicode() { return kRomanUnicode; }
const char* const* GetModeNames() { return kModes; }
const char* const* GetModeNamesWithAliases() { return kModesWithAliases; }
const char* const* GetModeNamesGreek() { return kModesGreek; }

int32 OctaveNumberOf(int32 pitch)
{
    // Pitch 60 gives 60 / 12 - 1 = 4. Pitch -1 divides to 0 and so gets octave -1, the same as
    // pitches 0 to 11.
    return pitch / 12 + BaseOctave;
}

void GetNoteName(PString& out, int32 pitch, bool withOctave, const Scale* scale, bool signs)
{
    bool decided = false;
    bool flats = flatsWithScale(scale, &decided);
    // Preference 0 without a scale means sharps here but flats in the two functions that write
    // into a buffer: pitch 61 is "C#" here and "Db" there. Keep the two conditions apart.
    if (!decided)
        flats = AccidentalPreference >= 2;
    const char* name = nameTable(flats, signs)[PitchClassOf(pitch)];
    out = withOctave ? PString::Format("%s%d", name, OctaveNumberOf(pitch)) : PString(name);
}

char* GetNoteNameWithOctave(int32 pitch, char* out, const Scale* scale, bool signs)
{
    bool decided = false;
    bool flats = flatsWithScale(scale, &decided);
    if (!decided)
        flats = AccidentalPreference != 1;
    // The 16 bytes are enough for every pitch: a letter with a three-byte sign takes 4, the
    // longest octave number 10 and the terminator 1.
    std::snprintf(out, 16, "%s%d", nameTable(flats, signs)[PitchClassOf(pitch)], OctaveNumberOf(pitch));
    return out;
}

char* GetNoteNameWithoutOctave(int32 pitch, char* out, const Scale* scale, bool signs)
{
    bool decided = false;
    bool flats = flatsWithScale(scale, &decided);
    if (!decided)
        flats = AccidentalPreference != 1;
    std::snprintf(out, 16, "%s", nameTable(flats, signs)[PitchClassOf(pitch)]);
    return out;
}

char* GetOctaveText(int32 pitch, char* out)
{
    std::snprintf(out, 16, "%d", OctaveNumberOf(pitch));
    return out;
}

void GetOctaveString(PString& out, int16 pitch)
{
    out = PString::Format("%d", OctaveNumberOf(pitch));
}

int16 ParseNoteName(const char* text, int8* octave)
{
    // The 12 for missing text is what a plain "C" gives too, as octave 0 starts at 12.
    if (text == nullptr || *text == 0) {
        if (octave != nullptr)
            *octave = 0;
        return 12;
    }
    int32 pitchClass = 0;
    switch (*text) {
    case 'D': case 'd': pitchClass = 2; break;
    case 'E': case 'e': pitchClass = 4; break;
    case 'F': case 'f': pitchClass = 5; break;
    case 'G': case 'g': pitchClass = 7; break;
    case 'A': case 'a': pitchClass = 9; break;
    case 'B': case 'b': pitchClass = 11; break;
    default: break;
    }
    // The letter is consumed first, so in "bb3" the first b is the note and the second the flat.
    ++text;
    // The sum may leave 0 to 11 and is not wrapped, so the note moves into the neighbouring
    // octave: "Cb4" gives 59 and "B#4" gives 72.
    pitchClass += accidentalAt(text);
    // The low 8 bits are read as a signed number, so "C200" has octave -56. This range also keeps
    // the returned pitch well within int16.
    const int8 octaveValue = int8(uint8(readOctave(text)));
    if (octave != nullptr)
        *octave = octaveValue;
    // Octave -1 starts at pitch 0, hence the + 1: "F#3" gives 4 * 12 + 6 = 54.
    return int16((octaveValue + 1) * 12 + pitchClass);
}

bool IsValidNoteName(const char* text)
{
    if (text == nullptr)
        return false;
    int32 pitchClass = 0;
    // The cast to uint8 is needed because toupper is undefined for negative values other than EOF.
    // Empty text ends in the default case and is not valid.
    switch (std::toupper(uint8(*text))) {
    case 'C': pitchClass = 0; break;
    case 'D': pitchClass = 2; break;
    case 'E': pitchClass = 4; break;
    case 'F': pitchClass = 5; break;
    case 'G': pitchClass = 7; break;
    case 'A': pitchClass = 9; break;
    case 'B': case 'H': pitchClass = 11; break;
    default: return false;
    }
    ++text;
    const int32 accidental = accidentalAt(text);
    const int8 octave = int8(uint8(readOctave(text)));
    // The unsigned cast turns a negative pitch into a large number, so one comparison checks both
    // ends. "G9" is 127 and passes, "G#9" is 128 and fails, and "C-2" is -12, which becomes 65524
    // and fails.
    return uint16((octave + 1) * 12 + pitchClass + accidental) <= 127;
}

int16 NoteLetterToPitch(const char* text)
{
    if (text == nullptr)
        return 60;
    constexpr int32 kLetterClasses[7] = {9, 11, 0, 2, 4, 5, 7}; // A to G
    const int32 letter = std::toupper(uint8(*text));
    if (letter < 'A' || letter > 'G')
        return 60;
    ++text;
    const int32 accidental = accidentalAt(text);
    const int8 octave = int8(uint8(readOctave(text)));
    // Subtracting BaseOctave makes this agree with OctaveNumberOf: "A3" gives (3 + 1) * 12 + 9 =
    // 57. A letter without a number has octave 0, so "C" gives 12 and not the 60 of unreadable
    // text.
    return int16((octave - BaseOctave) * 12 + kLetterClasses[letter - 'A'] + accidental);
}

void FormatIntervalName(PString& out, uint8 degree, int8 alteration, bool signs)
{
    const bool useSigns = signs && NoteNameSignsEnabled != 0;
    std::string text;
    if (alteration == -1)
        text = IntervalNamingStyle != 0 ? "m" : useSigns ? "♭" : "b";
    else if (alteration == 1)
        text = IntervalNamingStyle != 0 ? "A" : useSigns ? "♯" : "#";
    // Degree 1 is written as "R". A degree outside 1 to 13 adds nothing, which leaves the
    // alteration alone or an empty text.
    if (degree == 1)
        text += "R";
    else if (degree >= 2 && degree <= 13)
        text += std::to_string(degree);
    // Replaces the whole text, since the steps above have already made it "m5" in this style.
    if (degree == 5 && alteration == -1 && IntervalNamingStyle == 1)
        text = "d5";
    out = text.c_str();
}

int16 ParseRomanNumeral(const char* text)
{
    // strchr also finds the terminating zero of its list, so empty text passes that test and needs
    // the check of its own. The loop below tests for zero first for the same reason.
    if (text == nullptr || std::strchr("IVXivx", *text) == nullptr || *text == 0)
        return 0;
    // The zeroed array and the limit of 31 letters leave a terminator for strcmp. A run cut at 31
    // cannot match by accident, as the longest numeral in the table has 5 letters.
    char run[32] = {};
    int32 length = 0;
    while (length < 31 && text[length] != 0 && std::strchr("IVXivx", text[length]) != nullptr) {
        run[length] = char(std::toupper(uint8(text[length])));
        ++length;
    }
    // The run has to match a numeral whole: "ivsus" stops at the s and gives 4, while "IIII"
    // matches nothing and gives 0.
    for (int32 i = 0; i < kRomanNumeralCount; ++i) {
        if (std::strcmp(run, kRoman[i]) == 0)
            return int16(i + 1);
    }
    return 0;
}

const char* AlterationSigns(int32 alteration, bool signs)
{
    // Unlike nameTable, this follows the signs argument alone and does not consult
    // NoteNameSignsEnabled.
    switch (alteration) {
    case 1: return signs ? "♯" : "#";
    case 2: return signs ? "♯♯" : "##";
    case -1: return signs ? "♭" : "b";
    case -2: return signs ? "♭♭" : "bb";
    default: return "";
    }
}

void FormatRomanNumeral(PString& out, int32 degreeIndex, int8 accidental, bool unicode)
{
    std::string text = AlterationSigns(accidental, unicode);
    // Clamping keeps the table access in range: -3 is written as "I" and 30 as "XXIV".
    const int32 index = degreeIndex < 0 ? 0 : degreeIndex >= kRomanNumeralCount ? kRomanNumeralCount - 1 : degreeIndex;
    text += unicode ? kRomanUnicode[index] : kRoman[index];
    out = text.c_str();
}

bool IsBlackKey(int16 pitch)
{
    // Negative pitches answer false before the remainder is taken. For the others it is the pitch
    // class: 61 leaves 1, a black key.
    if (pitch < 0)
        return false;
    switch (pitch % 12) {
    case 1: case 3: case 6: case 8: case 10: return true;
    default: return false;
    }
}
