// Note, interval, key, mode and roman-numeral names.
#include "music/chords/NoteNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "music/chords/Scale.h"

namespace {

// Checks the naming functions against tables of expected spellings, in both directions between
// text and numbers. The two helpers produce a pitch name as a string and a named scale moved to a
// root, which together drive the key spelling checks. Many rows are edge cases: pitches outside
// the MIDI range, unknown letters, missing octaves and indexes past the end of a list.
std::string noteName(int pitch, bool withOctave, const Scale* scale, bool signs)
{
    PString name;
    GetNoteName(name, pitch, withOctave, scale, signs);
    return name.String();
}

Scale keyOf(const char* name, int root)
{
    Scale scale(name, 0, nullptr);
    scale.SetRoot(root);
    return scale;
}

} // namespace

TEST(NoteNames, PitchesAndOctaves)
{
    struct Case {
        int pitch;
        const char* withOctave;
    };
    // The octave is the pitch divided by 12, less one: 60 gives 4 and 127 gives 9. Pitch -1 reads
    // "B-1" just like 11, so the octave number does not drop further there.
    const Case cases[] = {{21, "A0"}, {60, "C4"}, {69, "A4"}, {108, "C8"}, {61, "C#4"}, {-1, "B-1"}, {11, "B-1"},
        {0, "C-1"}, {127, "G9"}};
    for (const Case& c : cases)
        EXPECT_EQ(noteName(c.pitch, true, nullptr, false), c.withOctave) << c.pitch;
    EXPECT_EQ(noteName(61, false, nullptr, true), "C♯");
    // A pitch far below zero keeps its pitch class.
    EXPECT_EQ(noteName(-40000, false, nullptr, false), noteName(-40000 + 12 * 4000, false, nullptr, false));

    char buffer[16];
    // With no scale, this function's last argument picks the symbol style and the spelling is
    // flat, whereas GetNoteName above gives C# for the same pitch.
    EXPECT_STREQ(GetNoteNameWithOctave(61, buffer, nullptr, false), "Db4");
    EXPECT_STREQ(GetNoteNameWithoutOctave(61, buffer, nullptr, true), "D♭");
    const Scale fMajor = keyOf("Major", 5);
    const Scale dMajor = keyOf("Major", 2);
    // The key decides the spelling even for a note outside it: F major is a flat key and gives Db,
    // D major contains C#.
    EXPECT_EQ(noteName(61, false, &fMajor, false), "Db");
    EXPECT_STREQ(GetNoteNameWithOctave(61, buffer, &fMajor, false), "Db4");
    EXPECT_STREQ(GetNoteNameWithOctave(61, buffer, &dMajor, false), "C#4");
    EXPECT_STREQ(GetOctaveText(-1, buffer), "-1");
    PString octave;
    // Pitch 72 is octave 5 in note names, one less than its plain division by 12.
    GetOctaveString(octave, 72);
    EXPECT_STREQ(octave.String(), "5");
}

TEST(NoteNames, KeysSpellSevenLetters)
{
    struct Key {
        const char* name;
        int root;
    };
    const Key keys[] = {{"Major", 0}, {"Major", 7}, {"Major", 2}, {"Major", 9}, {"Major", 4}, {"Major", 11},
        {"Major", 5}, {"Major", 10}, {"Major", 3}, {"Major", 8}, {"Major", 1}, {"Minor", 9}, {"Minor", 4},
        {"Minor", 11}, {"Minor", 6}, {"Minor", 1}, {"Minor", 2}, {"Minor", 7}, {"Minor", 0}, {"Minor", 5}};
    for (const Key& key : keys) {
        const Scale scale = keyOf(key.name, key.root);
        std::set<char> letters;
        std::string spelled;
        for (int i = 0; i < scale.CountNotes(); ++i) {
            const std::string name = noteName(key.root + scale.NoteAt(i), false, &scale, false);
            letters.insert(name[0]);
            spelled += name + " ";
        }
        // Seven different letters mean that none is used twice. In F major, pitch class 10 must be
        // Bb, as A# would repeat the A and leave out B.
        EXPECT_EQ(letters.size(), 7u) << key.name << " " << key.root << ": " << spelled;
    }
}

TEST(NoteNames, Parsing)
{
    struct Parse {
        const char* text;
        int note;
        int octave;
    };
    // An unknown letter such as H counts as C, giving 48 in octave 3. A missing or unreadable
    // octave is 0, so G is 12 + 7 = 19. The octave 260 wraps to 4 in eight bits.
    const Parse parses[] = {{"C4", 60, 4}, {"Bb3", 58, 3}, {"C#-1", 1, -1}, {"H3", 48, 3}, {"a4", 69, 4},
        {"G", 19, 0}, {"D#x", 15, 0}, {"C260", 60, 4}};
    for (const Parse& p : parses) {
        // The value 99 matches no row, so an octave that was never written would show up.
        int8 octave = 99;
        EXPECT_EQ(ParseNoteName(p.text, &octave), p.note) << p.text;
        EXPECT_EQ(octave, p.octave) << p.text;
    }

    struct Valid {
        const char* text;
        bool valid;
    };
    // The pitch has to lie within 0 to 127: G9 is 127 and passes, G#9 would be 128 and Cb-1 would
    // be -1. H is accepted here, X is not.
    const Valid valids[] = {{"H3", true}, {"G9", true}, {"G#9", false}, {"X4", false}, {"c-1", true}, {"Cb-1", false},
        {"", false}};
    for (const Valid& v : valids)
        EXPECT_EQ(IsValidNoteName(v.text), v.valid) << v.text;

    struct Letter {
        const char* text;
        int pitch;
    };
    // Unlike ParseNoteName, an unknown letter gives 60 whatever octave follows, so H3 is 60 here
    // and 48 there.
    const Letter letters[] = {{"a4", 69}, {"x", 60}, {"C#4", 61}, {"Bb3", 58}, {"H3", 60}, {"g", 19}};
    for (const Letter& l : letters)
        EXPECT_EQ(NoteLetterToPitch(l.text), l.pitch) << l.text;
}

TEST(NoteNames, IntervalsAndRomanNumerals)
{
    struct Interval {
        int degree;
        int alteration;
        bool signs;
        const char* text;
    };
    // Degree 14 has no name and yields empty text, and an alteration of 2 is dropped, leaving a
    // plain 5.
    const Interval intervals[] = {{3, -1, true, "♭3"}, {3, -1, false, "b3"}, {1, 0, false, "R"}, {14, 0, false, ""},
        {11, 1, false, "#11"}, {13, 0, true, "13"}, {5, 2, false, "5"}};
    for (const Interval& i : intervals) {
        PString text;
        FormatIntervalName(text, uint8(i.degree), int8(i.alteration), i.signs);
        EXPECT_STREQ(text.String(), i.text);
    }

    struct Roman {
        const char* text;
        int value;
    };
    // Reading stops at the first character that is no numeral, so VIIb is 7, while a leading
    // accidental gives 0. Malformed numerals such as IIII give 0 as well.
    const Roman romans[] = {{"iv", 4}, {"VII", 7}, {"XXIV", 24}, {"IIII", 0}, {"bVII", 0}, {"VIIb", 7}, {"xii7", 12},
        {"", 0}, {"M", 0}};
    for (const Roman& r : romans)
        EXPECT_EQ(ParseRomanNumeral(r.text), r.value) << r.text;

    struct Format {
        int index;
        int accidental;
        bool unicode;
        const char* text;
    };
    // The index counts from zero and is held within the list: 30 gives the last entry, XXIV, and
    // -4 the first. Accidentals repeat up to the two shown here, and 5 adds none.
    const Format formats[] = {{3, -1, true, "♭Ⅳ"}, {30, 0, false, "XXIV"}, {-4, 2, false, "##I"},
        {12, -2, true, "♭♭XIII"}, {6, 5, false, "VII"}};
    for (const Format& f : formats) {
        PString text;
        FormatRomanNumeral(text, f.index, int8(f.accidental), f.unicode);
        EXPECT_STREQ(text.String(), f.text);
    }

    EXPECT_TRUE(IsBlackKey(70));
    // Pitch -2 has the same pitch class as 70, but a negative pitch is not reported as black.
    EXPECT_FALSE(IsBlackKey(-2));
    EXPECT_FALSE(IsBlackKey(72));
}

TEST(NoteNames, Lists)
{
    EXPECT_STREQ(GetKeyNamesBoth()[10], "A#/Bb");
    EXPECT_STREQ(GetKeyNamesBothSigns()[1], "C♯/D♭");
    EXPECT_STREQ(GetIntervalNamesSharpFifth()[8], "#5");
    EXPECT_STREQ(GetIntervalNamesFlatSixth()[8], "b6");
    EXPECT_STREQ(GetIntervalNamesFlatSixthSigns()[8], "♭6");
    // The index is in semitones and runs past the octave: 22 is 12 + 10, a raised thirteenth.
    EXPECT_STREQ(GetIntervalNamesSharpFifthSigns()[22], "♯13");
    EXPECT_STREQ(GetRomanNumerals()[kRomanNumeralCount - 1], "XXIV");
    EXPECT_STREQ(GetRomanNumeralsUnicode()[11], "Ⅻ");
    // Single-character numerals end at twelve, so from index 12 the list uses plain letters.
    EXPECT_STREQ(GetRomanNumeralsUnicode()[12], "XIII");
    EXPECT_STREQ(GetModeNamesWithAliases()[5], "Minor/Aeolian");
    EXPECT_STREQ(GetModeNamesGreek()[0], "Ionian");
    EXPECT_STREQ(GetModeNames()[6], "Locrian");
}
