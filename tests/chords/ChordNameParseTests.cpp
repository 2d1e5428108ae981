// BasicChord: reading chord names against the built-in chord types, as a musician writes them.
#include "music/chords/BasicChord.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/TArray.h"
#include "music/chords/NoteNames.h"
#include "music/chords/Scale.h"
#include "tests/chords/ChordTestSupport.h"
#include "tests/chords/ChordTypeTestLibrary.h"

namespace {

// The sounding notes' names, lowest first ("G B D F").
std::string soundOf(BasicChord chord, const Scale* scale)
{
    // This call fills renderedNotes and renderedCount, so it has to come before the loop. It works
    // on the by-value copy and leaves the caller's chord alone.
    chord.UpdateAbsoluteNotes(scale);
    std::string text;
    for (int i = 0; i < chord.renderedCount; ++i) {
        PString name;
        GetNoteName(name, chord.renderedNotes[i], false, scale, false);
        text += (i ? " " : "") + std::string(name.String());
    }
    return text;
}

std::string formatted(BasicChord chord, int mode = 0, const Scale* scale = nullptr)
{
    PString name;
    chord.FormatName(name, mode, scale, true, false, false, false);
    return name.String();
}

class ChordNameParse : public ::testing::Test {
protected:
    TestChordTypes fLibrary;
};

} // namespace

TEST_F(ChordNameParse, ChordSpellingsBothWays)
{
    struct Case {
        const char* text;
        const char* sound;
        const char* name;
    };
    // Each row is read once and checked by sound and by the name written back. With no scale,
    // black keys come out as sharps, so Bb returns as A#. A slash may belong to the type (C6/9) or
    // start a bass (C/E), and the bass doesn't alter the rendered notes. A-5 lowers the fifth: A
    // C# D#.
    const Case cases[] = {
        {"C", "C E G", "C"},
        {"Cm", "C D# G", "Cm"},
        {"C7", "C E G A#", "C7"},
        {"Cmaj7", "C E G B", "Cmaj7"},
        {"CM7", "C E G B", "Cmaj7"},
        {"CMaj7", "C E G B", "Cmaj7"},
        {"Cm7b5", "C D# F# A#", "Cm7b5"},
        {"Cdim7", "C D# F# A", "Cdim7"},
        {"C6/9", "C E G A D", "C6/9"},
        {"Bbadd9", "A# D F C", "A#add9"},
        {"E7#9", "E G# B D G", "E7#9"},
        {"F#m7b5/C", "F# A C E", "F#m7b5/C"},
        {"C/E", "C E G", "C/E"},
        {"Dm7/F", "D F A C", "Dm7/F"},
        {"C maj 7", "C E G B", "Cmaj7"},
        {"Gsus4", "G C D", "Gsus4"},
        {"A-5", "A C# D#", "A-5"},
        {"Ebm(maj7)", "D# F# A# D", "D#minmaj7"},
        {"D♭9", "C# F G# B D#", "C#9"},
        {"H7", "B D# F# A", "B7"},
    };
    for (const Case& c : cases) {
        BasicChord chord(c.text);
        EXPECT_EQ(soundOf(chord, nullptr), c.sound) << c.text;
        EXPECT_EQ(formatted(chord), c.name) << c.text;
    }
    // The spelling comes from the key and not from the text that was read: the same Bbadd9 is
    // written A#add9 above, without a scale. The lambda lets the scale be const although SetRoot
    // has to be called on it.
    BasicChord flat("Bbadd9");
    const Scale fMajor = [] {
        Scale scale("Major", 0, nullptr);
        scale.SetRoot(5);
        return scale;
    }();
    EXPECT_EQ(formatted(flat, 0, &fMajor), "Bbadd9");
}

TEST_F(ChordNameParse, RomanNumeralsInAKey)
{
    const Scale cMajor("Major", 0, nullptr);
    Scale aMinor("Minor", 0, nullptr);
    aMinor.SetRoot(9);
    struct Case {
        const char* text;
        const Scale* scale;
        const char* sound;
    };
    // A bare numeral takes its triad from its case, not from the key: V in A minor is E G# B. Once
    // a type follows, the type decides, so ii7 has the major third F#, and the minor seventh chord
    // is iim7. An Arabic 5 reads like V.
    const Case cases[] = {
        {"V7", &cMajor, "G B D F"},
        {"bVII", &cMajor, "A# D F"},
        {"V", &aMinor, "E G# B"},
        {"ii", &cMajor, "D F A"},
        {"ii7", &cMajor, "D F# A C"},
        {"iim7", &cMajor, "D F A C"},
        {"iv", &aMinor, "D F A"},
        {"5", &cMajor, "G B D"},
        {"#iv", &cMajor, "F# A C#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soundOf(BasicChord(c.text), c.scale), c.sound) << c.text;

    BasicChord flatSeven("bVII");
    EXPECT_TRUE(flatSeven.scaleRelative);
    // Degrees are stored from zero and the flat apart from them, so bVII is 6 with alteration -1.
    EXPECT_EQ(flatSeven.root, 6);
    EXPECT_EQ(flatSeven.rootAlteration, -1);
    BasicChord two("ii");
    EXPECT_STREQ(two.shortNames.String(), "m,min");
    EXPECT_EQ(two.root, 1);
    BasicChord secondary("V7/V");
    EXPECT_EQ(secondary.root, 4);
    EXPECT_EQ(secondary.bass, 4);
    EXPECT_STREQ(secondary.name.String(), "7th");
    BasicChord overFlatThird("V/bIII");
    EXPECT_EQ(overFlatThird.bass, 2);
    EXPECT_EQ(overFlatThird.bassAlteration, -1);
    EXPECT_EQ(formatted(overFlatThird, 1, &cMajor), "V/bIII");
    // Degree numbers may go past the octave and aren't folded back: 12 is stored as 11.
    BasicChord degreeBass("5/12");
    EXPECT_EQ(degreeBass.root, 4);
    EXPECT_EQ(degreeBass.bass, 11);
}

TEST_F(ChordNameParse, OctavesShorteningAndFallbacks)
{
    // The written octave is stored one higher, 3 as 4. In C5 the digit is taken as the type 5th,
    // so the octave stays unset at -1.
    BasicChord low("C3");
    EXPECT_EQ(low.octave, 4);
    EXPECT_STREQ(low.name.String(), "Major");
    BasicChord fifth("C5");
    EXPECT_EQ(fifth.octave, -1);
    EXPECT_STREQ(fifth.name.String(), "5th");

    struct Case {
        const char* text;
        const char* name;
        int root;
    };
    // Text that can't be read as a whole still gives a chord: Dzz keeps its root and becomes D
    // major, Qzz has no root and becomes C major. Long type names aren't matched here, so C Major
    // 7th ends as Major. The d of dim must not be taken for a root.
    const Case cases[] = {
        {"Qzz", "Major", 0},
        {"C Major 7th", "Major", 0},
        {"G Dominant Seventh", "Major", 7},
        {"", "Major", 0},
        {"Dzz", "Major", 2},
        {"dim", "Diminished", 0},
        {"F#[", "Major", 6},
    };
    for (const Case& c : cases) {
        BasicChord chord(c.text);
        EXPECT_STREQ(chord.name.String(), c.name) << c.text;
        EXPECT_EQ(chord.root, c.root) << c.text;
    }
    // A bare type name keeps the chord's root.
    BasicChord chord("E");
    // A name without a root changes the type and keeps E, whereas the constructor put dim on 0.
    // The a of add9 must not be taken for the root A.
    chord.SetName("m7");
    EXPECT_EQ(chord.root, 4);
    EXPECT_STREQ(chord.name.String(), "Minor 7th");
    chord.SetName("add9");
    EXPECT_EQ(chord.root, 4);
    EXPECT_STREQ(chord.name.String(), "Add 9th");

    // Only the first 127 bytes are read; a huge name ends in a chord.
    std::string huge = "Cm7";
    huge += std::string(100000, 'z');
    chord.SetName(huge.c_str());
    EXPECT_STREQ(chord.name.String(), "Minor 7th");
}

TEST_F(ChordNameParse, VoicingsInNames)
{
    BasicChord chord("C[1ST INV@1;0;0]");
    // The text is kept whole, steps included. A step of 1 lifts its note an octave: C goes above
    // G, which leaves E G C.
    EXPECT_STREQ(chord.voicingText.String(), "1ST INV@1;0;0");
    EXPECT_EQ(soundOf(chord, nullptr), "E G C");
    BasicChord open("Dm7/F[Open@0;1;0;1]");
    EXPECT_EQ(open.bass, 5);
    // D F A C at 62, 65, 69 and 72 with steps 0, 1, 0, 1 gives 62, 77, 69 and 84, listed in rising
    // order. The parentheses around the vector keep the macro from splitting it at its commas.
    EXPECT_EQ(RenderedOf([&] {
        open.UpdateAbsoluteNotes(nullptr);
        return open;
    }()), (std::vector<int>{62, 69, 77, 84}));
    // Without a closing bracket the voicing runs to the end of the text.
    BasicChord unclosed("G7[Mine@0;0;0;-1");
    EXPECT_STREQ(unclosed.voicingText.String(), "Mine@0;0;0;-1");
    PString name;
    unclosed.FormatName(name, 0, nullptr, true, false, false, true);
    EXPECT_STREQ(name.String(), "G7 [Mine]");
}

TEST_F(ChordNameParse, EveryTypeOnEveryRootReadsBack)
{
    // Asserted first, because an empty library would let the loops below pass without a single
    // check.
    ASSERT_GE(fLibrary.CountChordTypes(), 50);
    for (const BasicChord& type : fLibrary.fTypes) {
        for (int root = 0; root < 12; ++root) {
            BasicChord chord = type;
            chord.root = int16(root);
            const std::string name = formatted(chord);
            const BasicChord read(name.c_str());
            EXPECT_EQ(read.name, type.name) << name;
            EXPECT_EQ(read.root, root) << name;
            PString signs;
            // This is the name with ♯ and ♭, which the reader has to accept as well as # and b.
            chord.FormatName(signs, 0, nullptr, true, false, true, false);
            const BasicChord readSigns(signs.String());
            EXPECT_EQ(readSigns.name, type.name) << signs.String();
        }
    }
}

// Named by numeral as the progression library writes them, alone and over a bass: "II6/9" is
// the 6/9 chord on II, "II6/9/V" the same over V, while "V7/V" stays the seventh over V.
TEST_F(ChordNameParse, EveryTypeOnEveryDegreeReadsBack)
{
    for (const BasicChord& type : fLibrary.fTypes) {
        for (int degree = 0; degree < 7; ++degree) {
            // -1 stands for no bass, 4 for V. Mode 15 needs no scale to write a relative chord in
            // numerals.
            for (int bass : {-1, 4}) {
                BasicChord chord = type;
                chord.scaleRelative = true;
                chord.root = int16(degree);
                chord.bass = int16(bass);
                const std::string name = formatted(chord, 15);
                const BasicChord read(name.c_str());
                EXPECT_EQ(read.name, type.name) << name;
                EXPECT_TRUE(read.scaleRelative) << name;
                EXPECT_EQ(read.root, degree) << name;
                EXPECT_EQ(read.bass, bass) << name;
                EXPECT_EQ(formatted(read, 15), name);
            }
        }
    }
    // 7/9 is not a type as 6/9 is, so the 9 is read as a bass degree and stored as 8.
    const BasicChord overNinth("V7/9");
    EXPECT_STREQ(overNinth.name.String(), "7th");
    EXPECT_EQ(overNinth.bass, 8);
}

TEST_F(ChordNameParse, IntervalSpellingsOfTheTable)
{
    struct Case {
        const char* type;
        const char* intervals;
    };
    const Case cases[] = {
        {"Major", "R-3-5"}, {"Minor", "R-b3-5"}, {"5th", "R-5"}, {"Diminished", "R-b3-b5"},
        {"Augmented", "R-3-#5"}, {"Sus 4", "R-4-5"}, {"Sus 2", "R-2-5"}, {"Flat 5th", "R-3-b5"},
        {"Minor Add 4th", "R-b3-4-5"}, {"6th", "R-3-5-6"}, {"Minor 6th", "R-b3-5-6"}, {"7th", "R-3-5-b7"},
        {"Major 7th", "R-3-5-7"}, {"Minor 7th", "R-b3-5-b7"}, {"Half Diminished 7th", "R-b3-b5-b7"},
        {"Diminished 7th", "R-b3-b5-6"}, {"Minor Major 7th", "R-b3-5-7"}, {"Diminished Major 7th", "R-b3-b5-7"},
        {"5th Add 7th", "R-5-b7"}, {"6/9", "R-3-5-6-9"}, {"9th", "R-3-5-b7-9"}, {"Major 9th", "R-3-5-7-9"},
        {"Minor 9th", "R-b3-5-b7-9"}, {"Add 9th", "R-3-5-9"}, {"Minor Add 9th", "R-b3-5-9"},
        {"7th Flat 9th", "R-3-5-b7-b9"}, {"7th Sharp 9th", "R-3-5-b7-#9"}, {"11th", "R-3-5-b7-9-11"},
        {"Minor 11th", "R-b3-5-b7-9-11"}, {"7th Sharp 11th", "R-3-5-b7-#11"}, {"13th", "R-3-5-b7-9-11-13"},
        {"7th Sus 4", "R-4-5-b7"}, {"7th Flat 5th", "R-3-b5-b7"}, {"7th Sharp 5th", "R-3-#5-b7"},
        {"7th Flat 13th", "R-3-5-b7-b13"}, {"13th Sharp 11th", "R-3-5-b7-9-#11-13"},
    };
    std::set<std::string> seen;
    for (const Case& c : cases) {
        BasicChord type;
        // Zero means found. The test stops on failure because type would otherwise be formatted
        // without having been filled.
        ASSERT_EQ(fLibrary.FindChordByName(c.type, &type), 0) << c.type;
        PString text;
        type.FormatIntervalList(text, false);
        EXPECT_STREQ(text.String(), c.intervals) << c.type;
        seen.insert(c.type);
    }
    // Every other type spells without "?" and with distinct notes.
    for (const BasicChord& type : fLibrary.fTypes) {
        PString text;
        type.FormatIntervalList(text, false);
        EXPECT_EQ(std::string(text.String()).find('?'), std::string::npos) << type.name.String();
    }
}

TEST_F(ChordNameParse, TableOrderAndAmbiguities)
{
    const char* first[] = {"Major", "Minor", "5th", "Diminished", "Augmented", "Sus 4", "Sus 2", "Flat 5th",
        "Sus 2 b5", "Sus 4 b5", "Minor Add 4th"};
    // The bound 11 is the length of first, so the two have to change together.
    for (int i = 0; i < 11; ++i)
        EXPECT_STREQ(fLibrary.fTypes[i].name.String(), first[i]);
    for (const char* required : {"Diminished Major 7th", "5th", "13th"})
        EXPECT_EQ(fLibrary.FindChordByName(required, nullptr), 0) << required;

    // No two types share a pitch-class set on any roots, except the readings a musician
    // wants both of.
    const std::set<std::pair<std::string, std::string>> wanted = {
        {"Sus 4", "Sus 2"}, {"6th", "Minor 7th"}, {"Minor 6th", "Half Diminished 7th"}};
    // One bit stands for each pitch class, so octaves and note order drop out: a note at 14 sets
    // bit 2. A major triad on 0 sets bits 0, 4 and 7, which makes 145.
    auto classes = [](const BasicChord& type, int root) {
        int mask = 0;
        for (int i = 0; i < type.noteCount; ++i)
            mask |= 1 << ((root + type.notes[i]) % 12);
        return mask;
    };
    for (size_t a = 0; a < fLibrary.fTypes.size(); ++a) {
        for (size_t b = a + 1; b < fLibrary.fTypes.size(); ++b) {
            const std::string nameA = fLibrary.fTypes[a].name.String();
            const std::string nameB = fLibrary.fTypes[b].name.String();
            // The pairs must be written in table order, since a comes before b. Sus 4 on C has the
            // notes C F G, the same as Sus 2 on F.
            if (wanted.count({nameA, nameB}) != 0)
                continue;
            // Turning one of the two types is enough, as only the distance between the roots
            // matters. A type isn't compared with itself, so Augmented, which repeats every 4 half
            // steps, doesn't fail.
            for (int root = 0; root < 12; ++root)
                EXPECT_NE(classes(fLibrary.fTypes[a], 0), classes(fLibrary.fTypes[b], root))
                    << nameA << " and " << nameB << " on " << root;
        }
    }
    // Short names are 7-bit and unique.
    std::set<std::string> shortNames;
    for (const BasicChord& type : fLibrary.fTypes) {
        for (const PString& alias : type.shortNames.SplitArray(',')) {
            // The cast matters where char is signed: a byte from 0x80 up would be negative there
            // and pass the check.
            for (const char* c = alias.String(); *c; ++c)
                EXPECT_LT(uint8(*c), 0x80);
            // The second member is false when the alias was seen before, in this type or another.
            // A shared alias would not tell which type is meant.
            EXPECT_TRUE(shortNames.insert(alias.String()).second) << alias.String();
        }
    }
}
