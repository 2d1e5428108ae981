// Scale harmony and kinds: degree triads and chords against what musicians know, the tonic
// chord, the best triad on a pitch, the kind filter, kind codes and mode indexes of every
// built-in scale, and the scale of a chord context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TArray.h"
#include "music/chords/Scale.h"
#include "tests/chords/ChordTestSupport.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"

namespace {

// SetByName looks the name up in the process-wide library, so this helper works only while a
// TestScales lives, as it does in the fixture below. Without one, SetByName would set the root and
// leave the scale without notes.
Scale libraryScale(const char* name, int root)
{
    Scale scale;
    scale.SetByName(name, root);
    return scale;
}

std::vector<int> degreeTriads(const Scale& scale)
{
    // Twelve entries are enough for the largest scale. Only the first CountNotes() are copied out;
    // the rest would look like the code 0, which means a major triad.
    uint8 codes[12] = {};
    scale.GetDegreeTriads(codes);
    return std::vector<int>(codes, codes + scale.CountNotes());
}

std::vector<std::string> resolvedDegreeChords(const Scale& scale)
{
    // Resolved chords carry real pitch classes as roots, so they can be described by note name.
    // The chords of GetDegreeChords carry degree numbers instead.
    TArray<BasicChord> chords;
    scale.GetResolvedDegreeChords(chords);
    std::vector<std::string> names;
    for (const BasicChord& chord : chords)
        names.push_back(DescribeChord(chord));
    return names;
}

// Holds both libraries for the length of one test. The scales have to be installed before a test
// body calls libraryScale or SetFromText.
class ScaleHarmony : public testing::Test {
protected:
    TestChordTypes fChordTypes;
    TestScales fScales;
};

} // namespace

TEST_F(ScaleHarmony, DegreeTriadsOfMajorAndMinorScales)
{
    // Codes: 0 major, 1 minor, 2 diminished, 3 augmented, one per degree. In A harmonic minor the
    // third degree is C with E and G sharp, 4 and 8 semitones above it, hence 3 and "C Augmented".
    // On the fifth degree the raised G sharp turns E minor into E major, hence 0.
    const struct {
        const char* scale;
        int root;
        std::vector<int> codes;
        std::vector<std::string> chords;
    } cases[] = {
        // I ii iii IV V vi vii°
        {"Major", 0, {0, 1, 1, 0, 0, 1, 2},
            {"C Major", "D Minor", "E Minor", "F Major", "G Major", "A Minor", "B Diminished"}},
        // i ii° III+ iv V VI vii°
        {"Harmonic Minor", 9, {1, 2, 3, 1, 0, 0, 2},
            {"A Minor", "B Diminished", "C Augmented", "D Minor", "E Major", "F Major", "G# Diminished"}},
        // i ii III+ IV V vi° vii°
        {"Melodic Minor", 9, {1, 1, 3, 0, 0, 2, 2},
            {"A Minor", "B Minor", "C Augmented", "D Major", "E Major", "F# Diminished", "G# Diminished"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const Scale scale = libraryScale(c.scale, c.root);
        EXPECT_EQ(degreeTriads(scale), c.codes);
        EXPECT_EQ(resolvedDegreeChords(scale), c.chords);
    }

    const Scale major = libraryScale("Major", 0);
    // The mask has a bit for each triad type that fits, while the code names a single type. C
    // major's first degree holds just the major triad, so one bit is set.
    EXPECT_EQ(major.GetDegreeTriadMask(0), Scale::kTriadBitMajor);
    EXPECT_EQ(major.GetDegreeTriadMask(6), Scale::kTriadBitDiminished);
    // Every degree of the chromatic scale takes both thirds; no diminished bit then.
    const Scale chromatic = libraryScale("Chromatic", 0);
    // Where major and minor both fit, the code settles on 0, major; the mask below still reports
    // both.
    EXPECT_EQ(degreeTriads(chromatic), std::vector<int>(12, 0));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(chromatic.GetDegreeTriadMask(i), Scale::kTriadBitMajor | Scale::kTriadBitMinor);
}

TEST_F(ScaleHarmony, DegreeChordsAreScaleRelative)
{
    // The scale stands on D, yet the expected roots run 0 to 6: a scale-relative chord stores its
    // degree index, and the scale's root plays no part in it. Code that needs pitches must resolve
    // the chord first.
    Scale major = libraryScale("Major", 2);
    TArray<BasicChord> chords;
    major.GetDegreeChords(chords);
    ASSERT_EQ(chords.Count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(chords[i].scaleRelative);
        EXPECT_EQ(chords[i].root, i);
        EXPECT_EQ(chords[i].rootAlteration, 0);
        EXPECT_EQ(chords[i].octave, -1);
        EXPECT_EQ(chords[i].bass, -1);
    }

    // No chord on the leading note: I to vi.
    const int16 leadingNote = 11;
    // The list names scale notes and not degree indexes: 11 is the interval of the seventh degree,
    // whose index is 6. That degree is skipped altogether, so six chords come back and not seven
    // with a gap.
    Scale withoutSeventh = libraryScale("Major", 0);
    withoutSeventh.SetNoChordBase(&leadingNote, 1);
    EXPECT_EQ(resolvedDegreeChords(withoutSeventh),
        (std::vector<std::string>{"C Major", "D Minor", "E Minor", "F Major", "G Major", "A Minor"}));
}

TEST_F(ScaleHarmony, BorrowedChordsComeFromTheInstalledSuggestions)
{
    const Scale major = libraryScale("Major", 0);
    // Without suggestions the plain degree chords.
    TArray<BasicChord> plain;
    // Run before a callback is installed, as the baseline for the same call further down.
    major.GetDegreeChordsWithBorrowed(plain);
    ASSERT_EQ(plain.Count(), 7);
    EXPECT_EQ(DescribeChord(plain[3]), "F Major");

    // The minor subdominant borrowed from the parallel minor.
    SetBorrowedChordSuggestions([](const BasicChord& chord, const Scale&, std::vector<PString>& names) {
        // The callback gets the scale-relative chord, so root 3 means the fourth degree, F in C
        // major, and not the pitch class D sharp. For the other degrees no name is added, which
        // leaves their chords as they were.
        if (chord.root == 3)
            names.push_back(PString("Fm"));
    });
    TArray<BasicChord> borrowed;
    major.GetDegreeChordsWithBorrowed(borrowed);
    // The callback is installed for the whole process. It has to be removed here, or tests that
    // run later would get F minor in their degree chords too.
    SetBorrowedChordSuggestions(nullptr);
    // A suggestion takes the place of the chord on its degree: the count stays 7, the fourth chord
    // changes, and its neighbour remains G major.
    ASSERT_EQ(borrowed.Count(), 7);
    EXPECT_EQ(DescribeChord(borrowed[3]), "F Minor");
    EXPECT_EQ(DescribeChord(borrowed[4]), "G Major");
}

TEST_F(ScaleHarmony, TonicAndBestTriads)
{
    BasicChord tonic;
    // The kind is 0 for a major tonic, 1 for a minor one and -1 when neither triad fits. The
    // whole-tone scale has no fifth at 7 semitones, so both are ruled out, and 0, 4, 8 gives the
    // augmented chord.
    const struct {
        const char* scale;
        int root;
        int kind;
        const char* chord;
    } cases[] = {
        {"Major", 7, 0, "G Major"},
        {"Minor", 9, 1, "A Minor"},
        {"Dorian", 2, 1, "D Minor"},
        // No major or minor triad on the root: the first type that fits.
        {"Whole Tone", 0, -1, "C Augmented"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const Scale scale = libraryScale(c.scale, c.root);
        EXPECT_EQ(scale.GetTonicKind(), c.kind);
        // Fills the chord passed in. One object is reused for all cases, so a field left over from
        // the previous scale would show in the description.
        scale.GetTonicChord(tonic);
        EXPECT_EQ(DescribeChord(tonic), c.chord);
    }

    const Scale major = libraryScale("Major", 0);
    // Pitch 61 is not in C major, but E and G lie 3 and 6 semitones above it and are, so the
    // diminished triad fits best. Pitch 71 gets its diminished triad from D and F in the same way.
    const struct {
        int pitch;
        const char* chord;
    } best[] = {{62, "D Minor"}, {67, "G Major"}, {71, "B Diminished"}, {61, "C# Diminished"}, {60, "C Major"}};
    for (const auto& c : best) {
        BasicChord triad;
        major.GetBestTriadOnPitch(c.pitch, triad);
        EXPECT_EQ(DescribeChord(triad), c.chord) << c.pitch;
        // The root keeps the full pitch: 62 stays 62 and isn't reduced to 2, unlike the roots of
        // the degree chords.
        EXPECT_EQ(triad.root, c.pitch);
        EXPECT_FALSE(triad.scaleRelative);
    }
}

TEST_F(ScaleHarmony, KindsOfEveryBuiltInScale)
{
    // The filter bits each scale passes (of 0x01 ... 0x20 and 0x80), its kind code and its
    // mode index.
    const struct {
        const char* name;
        // The sum of the single bits that pass: 0xA1 is 0x80 + 0x20 + 0x01. Several bits can pass
        // for one scale, so the kinds overlap.
        int filterBits;
        // Different scales can share a code: Major Pentatonic, Major Blues, Neapolitan Major and
        // Bebop Major all give 30. It can't be used to identify a scale. Whole Tone with six notes
        // gives 206 and Chromatic with twelve gives 212, which is 200 plus the note count.
        int kindCode;
        // Major and Minor share the indexes of Ionian (0) and Aeolian (5). Scales that aren't one
        // of the seven modes give -1.
        int modeIndex;
    } expected[] = {
        {"Major", 0xA1, 0, 0},
        {"Minor", 0xA1, 1, 5},
        {"Harmonic Minor", 0xA2, 11, -1},
        {"Melodic Minor", 0xA4, 13, -1},
        {"Harmonic Major", 0xA2, 10, -1},
        {"Melodic Major", 0xA4, 12, -1},
        {"Ionian", 0xA8, 20, 0},
        {"Dorian", 0xA8, 21, 1},
        {"Phrygian", 0xA8, 22, 2},
        {"Lydian", 0xA8, 23, 3},
        {"Mixolydian", 0xA8, 24, 4},
        {"Aeolian", 0xA8, 25, 5},
        {"Locrian", 0xA8, 26, 6},
        {"Major Pentatonic", 0x20, 30, -1},
        {"Minor Pentatonic", 0x20, 31, -1},
        {"Blues", 0x20, 206, -1},
        {"Major Blues", 0x20, 30, -1},
        {"Whole Tone", 0x20, 206, -1},
        {"Octatonic Half-Whole", 0x20, 208, -1},
        {"Octatonic Whole-Half", 0x20, 208, -1},
        {"Phrygian Dominant", 0xA0, 42, -1},
        {"Lydian Dominant", 0xA0, 43, -1},
        {"Altered", 0xA0, 100, -1},
        {"Hungarian Minor", 0xA0, 31, -1},
        {"Double Harmonic", 0xA0, 100, -1},
        {"Neapolitan Minor", 0xA0, 31, -1},
        {"Neapolitan Major", 0xA0, 30, -1},
        {"Bebop Dominant", 0x20, 208, -1},
        {"Bebop Major", 0x20, 30, -1},
        {"Hirajoshi", 0x20, 205, -1},
        {"Chromatic", 0x10, 212, -1},
        {"None", 0x10, 212, -1},
    };
    // The table follows the order of the built-in scales and is compared by index. A scale added
    // to the built-in table needs a row at the same place here.
    ASSERT_EQ(fScales.CountScales(), int(std::size(expected)));
    for (int i = 0; i < fScales.CountScales(); ++i) {
        const Scale& scale = *fScales.GetScaleAt(i);
        SCOPED_TRACE(scale.Name().String());
        EXPECT_STREQ(scale.Name().String(), expected[i].name);
        int passed = 0;
        // Each bit is tried alone, since a filter with several bits passes as soon as one of them
        // fits and would hide which one it was.
        for (const int bit : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80})
            passed |= scale.PassesKindFilter(uint8(bit)) ? bit : 0;
        EXPECT_EQ(passed, expected[i].filterBits);
        EXPECT_TRUE(scale.PassesKindFilter(0xFF));
        EXPECT_FALSE(scale.PassesKindFilter(0));
        EXPECT_EQ(scale.GetKindCode(), expected[i].kindCode);
        EXPECT_EQ(scale.GetModeIndex(), expected[i].modeIndex);
        EXPECT_EQ(scale.GetExtendedScaleBase(), 0);
    }
    // Names ignore case in the filter and the kind codes.
    Scale lowerCase = *fScales.GetScaleByName("Dorian", false);
    // Renames a copy, so the library's own "Dorian" keeps its name for other lookups.
    lowerCase.SetName("dorian");
    EXPECT_TRUE(lowerCase.PassesKindFilter(Scale::kKindModes));
    EXPECT_EQ(lowerCase.GetKindCode(), 21);
    // The mode index, unlike the filter and the kind code, compares names with their case, so
    // "dorian" is not recognised as a mode.
    EXPECT_EQ(lowerCase.GetModeIndex(), -1);
}

TEST_F(ScaleHarmony, ExtendedScaleBase)
{
    // The first and third rows contain the whole major scale 0,2,4,5,7,9,11 and give 1. The second
    // contains the natural minor scale 0,2,3,5,7,8,10 and gives 2. The last has nine notes but
    // lacks 5 and 7, so it contains neither: the number of notes alone is not enough.
    const struct {
        std::vector<int16> notes;
        int base;
    } cases[] = {
        {{0, 2, 3, 4, 5, 7, 9, 10, 11}, 1},
        {{0, 1, 2, 3, 5, 7, 8, 10, 11}, 2},
        {{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}, 1},
        // Eight notes are not an extended scale.
        {{0, 2, 4, 5, 7, 9, 10, 11}, 0},
        {{0, 1, 2, 4, 6, 8, 9, 10, 11}, 0},
    };
    for (const auto& c : cases) {
        const Scale scale("Extended", int32(c.notes.size()), c.notes.data());
        EXPECT_EQ(scale.GetExtendedScaleBase(), c.base) << c.notes.size();
    }
}

TEST_F(ScaleHarmony, ScaleOfAChordContext)
{
    // The chord notes are intervals from the chord's root, and the expected scale takes over that
    // root. For {0, 4, 6} the raised fourth beside the major third leads to Lydian; for {0, 3, 6}
    // the lowered fifth beside the minor third leads to Locrian.
    const struct {
        std::vector<int> notes;
        int root;
        const char* kind;
    } cases[] = {
        {{0, 4, 7}, 0, "Major"},
        {{0, 3, 7}, 2, "Minor"},
        // The first kind holding the minor seventh besides the major third.
        {{0, 4, 7, 10}, 7, "Melodic Major"},
        {{0, 3, 7, 10}, 9, "Minor"},
        {{0, 4, 6}, 5, "Lydian"},
        {{0, 3, 6}, 11, "Locrian"},
        // No kind holds a minor second with a major third.
        {{0, 1, 4}, 0, "Major"},
        // A ninth written above the octave fits no kind: the major scale.
        {{0, 4, 7, 14}, 0, "Major"},
        {{0, 4, 8}, 0, "Harmonic Major"},
    };
    for (const auto& c : cases) {
        // An initializer list can't be built from the case's vector at run time, so the chord is
        // made without notes. The note array and noteCount are then filled by hand and have to
        // agree.
        BasicChord chord = MakeChord("Test", "t", std::initializer_list<int>{}, 0);
        chord.noteCount = int32(c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i)
            chord.notes[i] = int16(c.notes[i]);
        chord.root = int16(c.root);
        // Place and length are set to values that are easy to tell from defaults, to show below
        // that the scale takes them over from its chord.
        chord.position = 512;
        chord.length = 1024;
        Scale scale;
        scale.FromChord(&chord);
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(scale.Name().String(), c.kind);
        EXPECT_EQ(scale.GetRoot(), c.root);
        // The name alone wouldn't prove the notes right. The mask compares the full pitch-class
        // set with the library scale of the same name and root.
        EXPECT_EQ(scale.GetPitchClassMask(), [&] {
            Scale library = libraryScale(c.kind, c.root);
            return library.GetPitchClassMask();
        }());
        EXPECT_EQ(scale.position, 512);
        EXPECT_EQ(scale.length, 1024);
        EXPECT_TRUE(scale.chord.IsSet());
    }

    // A negative root is taken up an octave; a null chord only clears the chord.
    BasicChord minor = MakeChord("Minor", "m", {0, 3, 7});
    // -3 + 12 = 9, so the scale stands on A. SetByName, in contrast, keeps a root outside 0 to 11
    // as it is given.
    minor.root = -3;
    Scale scale;
    scale.FromChord(&minor);
    EXPECT_EQ(scale.GetRoot(), 9);
    // Null is a valid argument. The name set by the previous call stays, so the scale remains
    // usable without its chord.
    scale.FromChord(nullptr);
    EXPECT_FALSE(scale.chord.IsSet());
    EXPECT_STREQ(scale.Name().String(), "Minor");
}

TEST(ScaleKindChoice, ChordNotesOutsideAnOctaveFitNoKind)
{
    const int16 triad[] = {0, 4, 7};
    const int16 negative[] = {0, -1};
    const int16 dominant[] = {0, 4, 7, 10};
    EXPECT_EQ(ChooseScaleKindForChord(3, triad), 0);
    // The -1 is not folded up to 11. The answer 0 is also what the plain triad above gets, so from
    // the number alone a fit with the major kind can't be told from the fallback.
    EXPECT_EQ(ChooseScaleKindForChord(2, negative), 0);
    // Checked through its name and not its number, so the test still holds if the kinds are put in
    // another order.
    EXPECT_STREQ(ChordScaleKindName(ChooseScaleKindForChord(4, dominant)), "Melodic Major");
    EXPECT_EQ(CountChordScaleKinds(), 11);
}
