// BasicChord: names formatted from chords built by notes (no chord-type library needed):
// roots and degrees in every naming mode, basses, voicings, signs, short and marked-up names,
// interval and note lists.
#include "music/chords/BasicChord.h"

#include <gtest/gtest.h>

#include <string>

#include "draw/RichText.h"
#include "music/chords/ChordNames.h"
#include "music/chords/Scale.h"
#include "tests/chords/ChordTestSupport.h"

namespace {

// The chord is taken by value because FormatName writes scaleFitFlags on the chord it is called
// on, and the tests pass const chords. The flags come here as bass, signs, voicing, octave, but
// FormatName wants bass, octave, signs, voicing, so arguments can't be copied from one call to the
// other.
std::string nameOf(BasicChord chord, int mode, const Scale* scale, bool bass = true, bool signs = false,
    bool voicing = false, bool octave = false)
{
    PString name;
    chord.FormatName(name, mode, scale, bass, octave, signs, voicing);
    return name.String();
}

// The root is a zero-based scale degree: 4 is V, and 6 with alteration -1 is bVII. MakeChord gets
// it as a plain root; setting scaleRelative is what makes it count as a degree and not as a pitch
// class.
BasicChord onDegree(const char* shortNames, std::initializer_list<int> notes, int degree, int alteration = 0)
{
    BasicChord chord = MakeChord("Type", shortNames, notes, degree);
    chord.scaleRelative = true;
    chord.rootAlteration = int8(alteration);
    return chord;
}

// The root is a pitch class counted from C: 5 gives F, 9 gives A. No notes are passed, so just the
// name tells Major from Minor.
Scale keyOf(const char* name, int root)
{
    Scale scale(name, 0, nullptr);
    scale.SetRoot(root);
    return scale;
}

} // namespace

TEST(ChordNameFormat, DiatonicSeventhsOfCMajorInMode2)
{
    const Scale cMajor("Major", 0, nullptr);
    struct Case {
        const char* shortNames;
        std::initializer_list<int> notes;
        int root;
        const char* name;
    };
    // Roots are pitch classes here, so 2 is D and becomes ii. Mode 2 shows the quality by the case
    // of the numeral: {0, 3, 7, 10} on 2 loses its m and reads ii7. For maj7,M7 the second
    // spelling is expected, not the first.
    const Case cases[] = {
        {"maj7,M7", {0, 4, 7, 11}, 0, "IM7"},
        {"m7,min7", {0, 3, 7, 10}, 2, "ii7"},
        {"m7,min7", {0, 3, 7, 10}, 4, "iii7"},
        {"maj7,M7", {0, 4, 7, 11}, 5, "IVM7"},
        {"7", {0, 4, 7, 10}, 7, "V7"},
        {"m7,min7", {0, 3, 7, 10}, 9, "vi7"},
        {"m7b5", {0, 3, 6, 10}, 11, "viiø7"},
    };
    for (const Case& c : cases) {
        // Absolute chords are converted to degrees first.
        const BasicChord chord = MakeChord("Type", c.shortNames, c.notes, c.root);
        EXPECT_EQ(nameOf(chord, 2, &cMajor), c.name) << c.root;
    }
}

TEST(ChordNameFormat, ModesOfScaleRelativeChords)
{
    const Scale cMajor("Major", 0, nullptr);
    const Scale aMinor = keyOf("Minor", 9);
    struct Case {
        BasicChord chord;
        int mode;
        const Scale* scale;
        const char* name;
    };
    BasicChord overBass = onDegree("7", {0, 4, 7, 10}, 4);
    overBass.bass = 4;
    BasicChord overFlatThird = onDegree(",M,Maj", {0, 4, 7}, 4);
    // The bass has an alteration of its own: degree 2 lowered by 1 is bIII, while the root V stays
    // unaltered.
    overFlatThird.bass = 2;
    overFlatThird.bassAlteration = -1;
    // Mode 0 needs a key to turn a degree into a note: degree 6 of C major is 11, lowered by 1 it
    // is 10, named A#; with a null scale the same chord falls back to bVII. Mode 1 keeps numerals
    // upper case, mode 2 lets the case tell the quality, and mode 3 keeps the m (Tpm). The dim7
    // literal is split because the hex escape would otherwise take the 7 as a further digit.
    const Case cases[] = {
        {onDegree("7", {0, 4, 7, 10}, 4), 0, &cMajor, "G7"},
        {onDegree("7", {0, 4, 7, 10}, 4), 1, &cMajor, "V7"},
        {onDegree("7", {0, 4, 7, 10}, 4), 15, nullptr, "V7"},
        {onDegree(",M,Maj", {0, 4, 7}, 6, -1), 1, &cMajor, "bVII"},
        {onDegree(",M,Maj", {0, 4, 7}, 6, -1), 0, &cMajor, "A#"},
        {onDegree(",M,Maj", {0, 4, 7}, 6, -1), 0, nullptr, "bVII"},
        {onDegree("m", {0, 3, 7}, 1), 2, &cMajor, "ii"},
        {onDegree("dim", {0, 3, 6}, 6), 2, &cMajor, "vii\xE2\x97\xA6"},
        {onDegree("dim7", {0, 3, 6, 9}, 6), 2, &cMajor, "vii\xE2\x97\xA6" "7"},
        {onDegree("aug", {0, 4, 8}, 2), 2, &cMajor, "III+"},
        {onDegree("m6", {0, 3, 7, 9}, 1), 2, &cMajor, "ii6"},
        {onDegree("minmaj7", {0, 3, 7, 11}, 1), 2, &cMajor, "iimaj7"},
        {onDegree("sus4", {0, 5, 7}, 4), 2, &cMajor, "vsus4"},
        {onDegree(",M,Maj", {0, 4, 7}, 4), 3, &cMajor, "D"},
        {onDegree("m", {0, 3, 7}, 5), 3, &cMajor, "Tpm"},
        {onDegree("m", {0, 3, 7}, 0), 3, &aMinor, "Tm"},
        {onDegree("m", {0, 3, 7}, 2), 3, &aMinor, "dPm"},
        {onDegree("7", {0, 4, 7, 10}, 4), 7, &cMajor, "7"},
        {overBass, 1, &cMajor, "V7/V"},
        {overBass, 0, &cMajor, "G7/G"},
        {overFlatThird, 1, &cMajor, "V/bIII"},
        {overFlatThird, 2, &cMajor, "V/bIII"},
        {overFlatThird, 9, &cMajor, "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameOf(c.chord, c.mode, c.scale), c.name) << c.name;
}

TEST(ChordNameFormat, AbsoluteChordsBassOctaveSignsAndVoicing)
{
    const Scale fMajor = keyOf("Major", 5);
    // Pitch class 10 is spelled A# without a key and Bb in F major. Mode 15 leaves an absolute
    // chord its note name, though it gave a relative one its numeral. Mode 1 counts from the key:
    // 10 - 5 = 5 half steps above F is IV.
    BasicChord bFlat7 = MakeChord("Dominant 7th", "7,dom7", {0, 4, 7, 10}, 10);
    EXPECT_EQ(nameOf(bFlat7, 0, nullptr), "A#7");
    EXPECT_EQ(nameOf(bFlat7, 0, &fMajor), "Bb7");
    EXPECT_EQ(nameOf(bFlat7, 0, &fMajor, true, true), "B♭7");
    EXPECT_EQ(nameOf(bFlat7, 15, &fMajor), "Bb7");
    EXPECT_EQ(nameOf(bFlat7, 1, &fMajor), "IV7");
    // The stored octave is one above the printed one, so 3 shows as 2.
    bFlat7.octave = 3;
    EXPECT_EQ(nameOf(bFlat7, 0, &fMajor, true, false, false, true), "Bb2" "7");

    BasicChord sharpNine = MakeChord("7#9", "7#9", {0, 4, 7, 10, 15}, 4);
    EXPECT_EQ(nameOf(sharpNine, 0, nullptr, true, true), "E7♯9");
    EXPECT_EQ(nameOf(sharpNine, 0, nullptr, true, false), "E7#9");

    BasicChord halfDiminished = MakeChord("Half Diminished", "m7b5", {0, 3, 6, 10}, 6);
    // In an absolute chord the bass is a pitch class, not an interval above the root: 0 is C. Zero
    // is therefore a real bass, and -1 means none.
    halfDiminished.bass = 0;
    EXPECT_EQ(nameOf(halfDiminished, 0, nullptr), "F#m7b5/C");
    EXPECT_EQ(nameOf(halfDiminished, 0, nullptr, false), "F#m7b5");
    EXPECT_EQ(nameOf(halfDiminished, 0, nullptr, true, true), "F♯m7♭5/C");

    BasicChord inverted("tmp");
    inverted.SetInversionText("1ST INV@1;0;0");
    EXPECT_EQ(nameOf(inverted, 0, nullptr, true, false, true), "C [1ST INV]");
    EXPECT_EQ(nameOf(inverted, 0, nullptr, true, false, false), "C");
    BasicChord custom("tmp");
    // Steps written straight into the array leave the voicing without a label, so the name shows
    // Custom instead.
    custom.voicingSteps[0] = 1;
    custom.voicingSteps[1] = 1;
    custom.voicingSteps[2] = 0xFF;
    EXPECT_EQ(nameOf(custom, 0, nullptr, true, true, true), "C [Custom]");

    // No notes: the short names before the first comma.
    BasicChord empty;
    empty.shortNames = "maj7,M7";
    EXPECT_EQ(nameOf(empty, 0, nullptr), "maj7");
    empty.shortNames = ",M,Maj";
    EXPECT_EQ(nameOf(empty, 0, nullptr), "");

    // Long short names from a user library are cut within the name buffer.
    BasicChord longName = MakeChord("Long", std::string(300, 'x').c_str(), {0, 4, 7}, 1);
    const std::string cut = nameOf(longName, 0, nullptr);
    // The cut counts the root name too: C# takes 2 bytes and 125 of the 300 x follow.
    EXPECT_EQ(cut.size(), 127u);
    EXPECT_EQ(cut.substr(0, 3), "C#x");
}

TEST(ChordNameFormat, ScaleFitFlags)
{
    const int16 pentatonic[] = {0, 2, 4, 7, 9};
    const Scale fiveNotes("Pentatonic", 5, pentatonic);
    BasicChord outside = MakeChord("Major", ",M,Maj", {0, 4, 7}, 5);
    PString name;
    // Called directly because nameOf would set the flags on its own copy. The chord sounds 5, 9
    // and 0, and 5 is not in the five-note scale, hence both flags. The mask below leaves other
    // flags open.
    outside.FormatName(name, 2, &fiveNotes, true, false, false, false);
    EXPECT_EQ(outside.scaleFitFlags & (BasicChord::kScaleNotSevenNotes | BasicChord::kNoteOutsideScale),
        BasicChord::kScaleNotSevenNotes | BasicChord::kNoteOutsideScale);
    const int16 wholeTone[] = {0, 2, 4, 6, 8, 10};
    const Scale noTriad("Whole Tone", 6, wholeTone);
    BasicChord fits = onDegree("aug", {0, 4, 8}, 0);
    fits.FormatName(name, 3, &noTriad, true, false, false, false);
    // Compared without a mask, so no further flag may be set. The notes 0, 4 and 8 all lie in the
    // scale, but it has no 7, the perfect fifth above its root.
    EXPECT_EQ(fits.scaleFitFlags, BasicChord::kScaleNotSevenNotes | BasicChord::kScaleWithoutTriadOnRoot);
    EXPECT_STREQ(name.String(), "Taug");
}

TEST(ChordNameFormat, ShortAndRootNames)
{
    const Scale cMajor("Major", 0, nullptr);
    PString out;
    BasicChord g7 = MakeChord("Dominant 7th", "7,dom7", {0, 4, 7, 10}, 7);
    EXPECT_STREQ(g7.FormatShortName(out, 0, nullptr), "G Dominant 7th");
    EXPECT_STREQ(g7.FormatShortName(out, 1, &cMajor), "V Dominant 7th");
    g7.octave = 4;
    EXPECT_STREQ(g7.FormatShortName(out, 0, nullptr), "G3 Dominant 7th");
    BasicChord degree = onDegree("m", {0, 3, 7}, 1);
    degree.name = "Minor";
    EXPECT_STREQ(degree.FormatShortName(out, 2, &cMajor), "ii Minor");
    EXPECT_STREQ(degree.FormatShortName(out, 0, &cMajor), "D Minor");
    EXPECT_STREQ(degree.FormatShortName(out, 5, &cMajor), "Minor");
    degree.octave = 5;
    // Octave 5 prints as 4. Adding 0x400 to the mode drops the octave and leaves the rest of the
    // name as it was.
    EXPECT_STREQ(degree.FormatShortName(out, 1, &cMajor), "II4 Minor");
    EXPECT_STREQ(degree.FormatShortName(out, 1 | 0x400, &cMajor), "II Minor");
    EXPECT_STREQ(out.String(), "II Minor");

    g7.bass = 11;
    // The third argument is a zero-based index into the short names: 1 picks dom7, 0 picks 7.
    // Index 2 is past the end and empties the whole text, root and bass included.
    EXPECT_STREQ(g7.FormatRootAndShortName(out, true, 1, nullptr), "Gdom7/B");
    EXPECT_STREQ(g7.FormatRootAndShortName(out, false, 0, nullptr), "G7");
    EXPECT_STREQ(g7.FormatRootAndShortName(out, true, 2, nullptr), "");
    g7.GetFirstShortName(out);
    EXPECT_STREQ(out.String(), "7");

    struct Match {
        const char* shortNames;
        const char* text;
        bool matches;
    };
    // Case is ignored except for the letter m, which tells minor from major: m7B5 matches m7b5,
    // M7B5 does not. A space after the comma is skipped, and empty text matches an empty alias.
    const Match matches[] = {{"maj7,M7", "Maj7", false}, {"maj7,M7,Maj7", "Maj7", true}, {"maj7,M7", "M7", true}, {"maj7, M7", "M7", true},
        {"maj7,M7", "m7", false}, {",M,Maj", "", true}, {",M,Maj", "Maj", true}, {"m,min", "MIN", false},
        {"m7b5", "M7B5", false}, {"m7b5", "m7B5", true}};
    for (const Match& m : matches)
        EXPECT_EQ(MakeChord("x", m.shortNames, {0, 4}).MatchesShortName(m.text), m.matches) << m.text;
}

TEST(ChordNameFormat, IntervalAndNoteLists)
{
    struct Case {
        const char* shortNames;
        std::initializer_list<int> notes;
        const char* intervals;
    };
    // Notes are half steps above the root. Those beyond the octave get extension numbers: 14, 17
    // and 21 are 9, 11 and 13. A distance without a spelling, such as 24, becomes a question mark.
    const Case cases[] = {
        {"m7b5", {0, 3, 6, 10}, "R-b3-b5-b7"},
        {"13", {0, 4, 7, 10, 14, 17, 21}, "R-3-5-b7-9-11-13"},
        {"aug", {0, 4, 8}, "R-3-#5"},
        {"7#9", {0, 4, 7, 10, 15}, "R-3-5-b7-#9"},
        {"wide", {0, 24}, "R-?"},
    };
    for (const Case& c : cases) {
        PString text;
        MakeChord("x", c.shortNames, c.notes).FormatIntervalList(text, false);
        EXPECT_STREQ(text.String(), c.intervals);
    }
    PString text;
    MakeChord("x", "m7b5", {0, 3, 6, 10}).FormatIntervalList(text, true);
    EXPECT_STREQ(text.String(), "R-♭3-♭5-♭7");

    const Scale fMajor = keyOf("Major", 5);
    MakeChord("x", "7", {0, 4, 7, 10}, 0).FormatNoteList(text, &fMajor, false);
    EXPECT_STREQ(text.String(), "C, E, G, Bb");
    MakeChord("x", "7", {0, 4, 7, 10}, 0).FormatNoteList(text, nullptr, true);
    EXPECT_STREQ(text.String(), "C, E, G, A♯");
    // Degree 4 of F major lies 7 half steps above 5, and 12 wraps to 0, so the list starts at C.
    onDegree("", {0, 4, 7}, 4).FormatNoteList(text, &fMajor, false);
    EXPECT_STREQ(text.String(), "C, E, G");
}

TEST(ChordNameFormat, MarkupEscapesLibraryTexts)
{
    BasicChord chord = MakeChord("Odd", "[b]x", {0, 4, 7}, 0);
    chord.SetInversionText("[i]Mine@1;0;0");
    RichText text;
    // An opening bracket from library text is written as [[] so that it can't start a tag; the
    // closing one stays as it is. A factor of 1.0 adds no size tag.
    chord.FormatNameMarkup(text, 0, nullptr, true, false, true, 1.0f);
    EXPECT_STREQ(text.Text(), "C[[]b]x ([[]i]Mine)");
    // The last argument is markup from the caller: it goes in unescaped, inside the size tag and
    // before the label.
    chord.FormatNameMarkup(text, 0, nullptr, true, false, true, 0.5f, "[c:FF0000]*[/c]");
    EXPECT_STREQ(text.Text(), "C[[]b]x [*0.5][c:FF0000]*[/c]([[]i]Mine)[/*]");
    chord.FormatNameMarkup(text, 0, nullptr, true, false, false, 1.0f);
    EXPECT_STREQ(text.Text(), "C[[]b]x");
}

TEST(ChordNames, Helpers)
{
    PString text;
    LowerCaseExceptM(text, "MAJ7 Add9");
    EXPECT_STREQ(text.String(), "Maj7 add9");
    GetTriadSuffix(text, 2);
    EXPECT_STREQ(text.String(), "dim");
    GetTriadSuffix(text, 0);
    EXPECT_STREQ(text.String(), "");
    char buffer[12] = "Dorian";
    // The text with its mark takes 10 characters and a terminator, which fits the 12 bytes. A
    // second call must leave it unchanged.
    AppendWarningMark(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "Dorian (!)");
    AppendWarningMark(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "Dorian (!)");
    EXPECT_TRUE(IsRomanNumeralChar('x'));
    EXPECT_FALSE(IsRomanNumeralChar('L'));
    EXPECT_TRUE(IsNoteLetter('h'));
    EXPECT_FALSE(IsNoteLetter('i'));
    EXPECT_TRUE(IsAsciiDigit('7'));
}
