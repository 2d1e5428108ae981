// ChordTypeLibrary: recognition of played notes, inversion matching and rating, mask lookups,
// collections, extensions, and the chord record line.
#include "music/chords/ChordTypeLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "music/chords/ChordTypeRecord.h"
#include "music/chords/Scale.h"
#include "music/databases/RecordFile.h"
#include "tests/chords/ChordTestSupport.h"
#include "tests/chords/ChordTypeTestLibrary.h"

namespace {

// Feeds note arrays, note flags, pitch-class masks and scales to a library built from the built-in
// table, then compares the results as formatted names, octaves, voicing text and pitches. The
// fixture builds a new library for each test and installs it process-wide, so it is in place even
// for the extension test, which never mentions it. Collected chords arrive as heap objects that
// the calling test has to delete. The record test at the end needs no fixture, because it only
// runs the parser and the writer on text.
std::string nameOf(BasicChord chord)
{
    PString name;
    chord.FormatName(name, 0, nullptr, true, false, false, true);
    return name.String();
}

// GoogleTest creates a new fixture object for each test, so the library is installed before the
// test body and uninstalled by its destructor afterwards. A second TestChordTypes inside a test
// would clear the process-wide pointer when it dies, even with this one still alive.
class ChordTypes : public ::testing::Test {
protected:
    TestChordTypes fLibrary;
};

} // namespace

TEST_F(ChordTypes, PlayedNotesAreNamed)
{
    struct Case {
        std::vector<int16> notes;
        bool inversions;
        const char* name;
        int octave;
    };
    // In the root-position rows the octave is the lowest pitch divided by 12: 62 gives 5, 55 gives
    // 4. With inversions allowed, 64, 67, 72 is read as C. Without them the lowest note is the
    // root, and the offsets 0, 3, 8 are spelled out as R, b3, #5.
    const Case cases[] = {
        {{62, 65, 69, 72}, false, "Dm7", 5},
        {{55, 59, 62, 65}, false, "G7", 4},
        {{60, 64, 67}, false, "C", 5},
        {{64, 67, 72}, true, "C [Custom]", 5},
        {{64, 67, 72}, false, "E(R-b3-#5)", 5},
        {{48, 64, 67, 70, 74}, true, "C9 [Custom]", 5},
        {{60, 64, 67, 84}, false, "C(+4+7+24)", 5},
        {{60, 61, 62}, true, "C(R-b2-2)", 5},
    };
    for (const Case& c : cases) {
        BasicChord out;
        // The result is 0 for spelled-out names as well, so the return code does not tell a named
        // type from a list of intervals.
        EXPECT_EQ(fLibrary.FindChordForNoteArray(c.notes.data(), int32(c.notes.size()), &out, c.inversions, true), 0);
        EXPECT_EQ(nameOf(out), c.name);
        EXPECT_EQ(out.octave, c.octave) << c.name;
    }

    BasicChord out;
    const int16 inverted[] = {64, 67, 72};
    fLibrary.FindChordForNoteArray(inverted, 3, &out, true, true);
    // The voicing text has one field per chord note, holding its octave shifts. Octave 5 starts at
    // 60, so the root moves up to 72 while 64 and 67 stay, which gives back the played notes.
    EXPECT_STREQ(out.voicingText.String(), "Custom@1;0;0");
    out.UpdateAbsoluteNotes(nullptr);
    EXPECT_EQ(RenderedOf(out), (std::vector<int>{64, 67, 72}));
    // With the last argument false the octave is reported as -1 instead of being taken from the
    // notes.
    fLibrary.FindChordForNoteArray(inverted, 3, &out, true, false);
    EXPECT_EQ(out.octave, -1);

    // A null array is acceptable with a count of 0, and both names become a dash.
    fLibrary.FindChord(nullptr, 0, &out, true, true);
    EXPECT_STREQ(out.name.String(), "-");
    EXPECT_STREQ(out.shortNames.String(), "-");

    // 128 notes: the voicing text stays within a 64-byte step string.
    std::vector<int16> all(128);
    for (int i = 0; i < 128; ++i)
        all[i] = int16(i);
    fLibrary.FindChordForNoteArray(all.data(), 128, &out, true, true);
    // A chord holds at most 32 of the 128 played notes. The record test below meets the same
    // bound, where 33 notes are refused.
    EXPECT_EQ(out.noteCount, 32);

    uint8 flags[128] = {};
    // The flags are indexed by pitch: 55, 59, 62 and 65 are G, B, D and F, the G7 of the table
    // above.
    flags[55] = flags[59] = flags[62] = flags[65] = 1;
    fLibrary.FindChordForNoteFlags(flags, &out, false, false);
    EXPECT_EQ(nameOf(out), "G7");
    EXPECT_EQ(out.octave, -1);

    // Root 9 with offsets 0, 3, 7, 10 gives A, C, E, G. The name "x" must not affect the result,
    // which comes from the notes.
    BasicChord played = MakeChord("x", "x", {0, 3, 7, 10}, 9);
    fLibrary.IdentifyChord(&played, &out, false, false);
    EXPECT_EQ(nameOf(out), "Am7");
}

TEST_F(ChordTypes, InversionMatchingAndRating)
{
    BasicChord major;
    ASSERT_EQ(fLibrary.FindChordByName("Major", &major), 0);
    const uint8 spread[] = {52, 60, 79, 84};
    BasicChord out;
    ASSERT_EQ(ChordTypeLibrary::MatchChordTypeToNotes(major, spread, 4, &out, true), 0);
    // A field may hold several shifts when a chord note is doubled. From 60, the root sounds at 60
    // and 84 (0 and 2), the third 64 drops to 52 (-1), and the fifth 67 rises to 79 (1).
    EXPECT_STREQ(out.voicingText.String(), "Custom@0,2;-1;1");
    EXPECT_EQ(out.octave, 5);
    out.UpdateAbsoluteNotes(nullptr);
    EXPECT_EQ(RenderedOf(out), (std::vector<int>{52, 60, 79, 84}));

    ASSERT_EQ(ChordTypeLibrary::MatchChordTypeToNotesCentred(major, spread, 4, &out, true), 0);
    EXPECT_STREQ(out.voicingText.String(), "Custom@0,2;-1;1");
    // Octave 7 starts at 84, so the third and fifth are 88 and 91 unshifted, and the root moves up
    // one octave to 96.
    const uint8 high[] = {88, 91, 96};
    ASSERT_EQ(ChordTypeLibrary::MatchChordTypeToNotesCentred(major, high, 3, &out, true), 0);
    EXPECT_STREQ(out.voicingText.String(), "Custom@1;0;0");
    EXPECT_EQ(out.octave, 7);
    // Pitch 63 is a minor third above C and belongs to no note of the major type, so the match
    // fails with -1.
    const uint8 minorNotes[] = {60, 63, 67};
    EXPECT_EQ(ChordTypeLibrary::MatchChordTypeToNotes(major, minorNotes, 3, &out, true), -1);

    std::vector<BasicChord> candidates = {MakeChord("a", "a", {0, 4, 7}), MakeChord("b", "b", {0, 4, 7, 9}),
        MakeChord("c", "c", {0, 4, 7, 10, 14}), MakeChord("d", "d", {0, 4, 7, 10, 14, 17, 21}),
        MakeChord("e", "e", {0, 4, 7, 14}), MakeChord("f", "f", {0, 4, 7, 12})};
    ChordTypeLibrary::RateChordCandidates(candidates, 3);
    // The rating goes into harmony. Only the first candidate has the 3 notes asked for; the others
    // lose 20. The last one loses 30 more, as its 12 repeats the root an octave up where "e" has
    // 14. These small whole numbers are exact as floats, so plain equality works.
    const float scores[] = {5, 6 - 20, 9 - 20, 13 - 20, 5 - 20, 5 - 20 - 30};
    for (size_t i = 0; i < candidates.size(); ++i)
        EXPECT_EQ(candidates[i].harmony, scores[i]) << i;

    const int16 triad[] = {0, 4, 7};
    EXPECT_STREQ(ChordTypeLibrary::MakeChordNameForNotes(3, triad).String(), "(R-3-5)");
    // One note 24 semitones up switches the whole name from interval names to signed semitone
    // offsets, and the first note is then left out. A note below the first does the same: 55 - 60
    // gives -5.
    const int16 wide[] = {0, 4, 7, 24};
    EXPECT_STREQ(ChordTypeLibrary::MakeChordNameForNotes(4, wide).String(), "(+4+7+24)");
    const int16 below[] = {60, 55};
    EXPECT_STREQ(ChordTypeLibrary::MakeChordNameForNotes(2, below).String(), "(-5)");
    EXPECT_STREQ(ChordTypeLibrary::MakeChordNameForNotes(0, triad).String(), "-");
}

TEST_F(ChordTypes, MaskLookups)
{
    // Pitch class 0 sits on bit 11 and class 11 on bit 0, so {2, 5, 9} becomes 512 + 64 + 4 = 580.
    // Classes must stay within 0 to 11, or the shift count leaves the mask's range.
    const auto mask = [](std::initializer_list<int> classes) {
        int value = 0;
        for (int c : classes)
            value |= 1 << (11 - c);
        return value;
    };
    BasicChord out;
    ASSERT_EQ(fLibrary.FindChordByMaskAtRoot(mask({2, 5, 9}), 2, &out), 0);
    EXPECT_EQ(nameOf(out), "Dm");
    // Root -1 searches all roots, and the name shows which one was found.
    ASSERT_EQ(fLibrary.FindChordByMaskAtRoot(mask({2, 5, 9}), -1, &out), 0);
    EXPECT_EQ(nameOf(out), "Dm");
    // A wrong root falls back to the search over all roots.
    ASSERT_EQ(fLibrary.FindChordByMaskAtRoot(mask({7, 11, 2, 5}), 0, &out), 0);
    EXPECT_EQ(nameOf(out), "G7");
    // A major sixth chord is also a minor seventh: the earlier type in the table wins.
    ASSERT_EQ(fLibrary.FindChordByMaskAtRoot(mask({9, 0, 4, 7}), -1, &out), 0);
    EXPECT_EQ(nameOf(out), "C6");
    ASSERT_EQ(fLibrary.FindChordByMaskAtRoot(mask({9, 0, 4, 7}), 9, &out), 0);
    EXPECT_EQ(nameOf(out), "Am7");
    // The marker name shows that a failed lookup leaves the output chord as it was.
    out.name = "unchanged";
    EXPECT_EQ(fLibrary.FindChordByMaskAtRoot(mask({0, 1, 2, 3, 4, 5}), -1, &out), -1);
    EXPECT_STREQ(out.name.String(), "unchanged");

    ASSERT_EQ(fLibrary.FindSimplestChordByMaskIncludingNotes(mask({0, 4}), 0, &out), 0);
    EXPECT_EQ(nameOf(out), "C");
    // E and Bb are the third and flat seventh of C7. F#7 contains the same two classes, so this
    // also pins down which root is returned.
    ASSERT_EQ(fLibrary.FindSimplestChordByMaskIncludingNotes(mask({4, 10}), -1, &out), 0);
    EXPECT_EQ(nameOf(out), "C7");
    EXPECT_EQ(fLibrary.FindSimplestChordByMaskIncludingNotes(mask({0, 1, 2, 3, 4, 5, 6}), -1, &out), -1);

    std::vector<std::unique_ptr<BasicChord>> owned;
    std::vector<BasicChord*> found;
    fLibrary.CollectChordsContainingMask(mask({0, 4, 7}), found, true);
    // Ownership is taken before the first ASSERT, because a failing ASSERT returns from the test
    // at once and would leak the chords.
    for (BasicChord* chord : found)
        owned.emplace_back(chord);
    ASSERT_FALSE(found.empty());
    for (BasicChord* chord : found) {
        // The plain major triad has exactly the mask asked for, and it must not be among the
        // results.
        EXPECT_STRNE(chord->name.String(), "Major");
        EXPECT_EQ(chord->GetPitchClassMask() & mask({0, 4, 7}), mask({0, 4, 7}));
        EXPECT_GT(chord->absoluteCount, 0);
    }
    // The stored types keep their roots: lookups never write them.
    for (const BasicChord& type : fLibrary.fTypes)
        EXPECT_EQ(type.root, 0);
}

TEST_F(ChordTypes, ScaleCollections)
{
    const Scale cMajor("Major", 0, nullptr);
    std::vector<BasicChord*> found;
    fLibrary.CollectChordsFittingScaleAtRoot(&cMajor, 2, found);
    std::vector<std::string> names;
    for (BasicChord* chord : found) {
        names.push_back(nameOf(*chord));
        EXPECT_TRUE(cMajor.ContainsAllChordNotes(chord)) << names.back();
        delete chord;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Dm7"), names.end());
    // D major needs F#, which C major lacks, while Dm7 (D, F, A, C) fits.
    EXPECT_EQ(std::find(names.begin(), names.end(), "D"), names.end());

    // The pointers left in the vector were deleted in the loop, so they have to go before it is
    // filled again.
    found.clear();
    fLibrary.CollectChordsFittingScale(&cMajor, found);
    int sevenths = 0;
    for (BasicChord* chord : found) {
        // The name field holds the type without the root, so this counts dominant sevenths on
        // every root.
        sevenths += chord->name.Equals("7th");
        delete chord;
    }
    EXPECT_EQ(sevenths, 1); // G7 alone

    found.clear();
    fLibrary.CollectChordsWithTopNoteFittingScale(&cMajor, 72, found);
    for (BasicChord* chord : found) {
        chord->UpdateAbsoluteNotes(nullptr);
        EXPECT_EQ(chord->absoluteNotes[chord->noteCount - 1], 72) << nameOf(*chord);
        delete chord;
    }
    found.clear();
    // A null scale filters nothing out, so there is one chord for each type in the library.
    fLibrary.CollectChordsFittingScaleAtRoot(nullptr, 0, found);
    EXPECT_EQ(int32(found.size()), fLibrary.CountChordTypes());
    for (BasicChord* chord : found)
        delete chord;
}

TEST_F(ChordTypes, ExtensionsRenameTheChord)
{
    const Scale cMajor("Major", 0, nullptr);
    BasicChord chord("G");
    // The scale picks the size of the extension: above G in C major the seventh is F, 10 semitones
    // up. The calls build on each other, so removing the seventh later leaves triad and ninth,
    // "Add 9th".
    chord.SetExtension(7, true, &cMajor);
    EXPECT_STREQ(chord.name.String(), "7th");
    chord.SetExtension(9, true, &cMajor);
    EXPECT_STREQ(chord.name.String(), "9th");
    chord.SetExtension(7, false, &cMajor);
    EXPECT_STREQ(chord.name.String(), "Add 9th");

    BasicChord tonic("C");
    // Above C the scale's seventh is B, 11 semitones up, hence "Major 7th". Without a scale, the
    // case below gets the flat seventh.
    tonic.Transpose(7, true, &cMajor);
    EXPECT_STREQ(tonic.name.String(), "Major 7th");
    BasicChord noScale("C");
    noScale.SetExtension(7, true, nullptr);
    EXPECT_STREQ(noScale.name.String(), "7th");

    // C, the sharp ninth of A, is the scale's candidate when B and Bb are missing.
    BasicChord minor("Am");
    const int16 pentatonic[] = {0, 3, 5, 7, 10};
    Scale aMinorPentatonic("Minor Pentatonic", 5, pentatonic);
    // The offsets count from the root, so root 9 makes the scale A, C, D, E, G.
    aMinorPentatonic.SetRoot(9);
    minor.SetExtension(9, true, &aMinorPentatonic);
    EXPECT_STREQ(minor.name.String(), "(R-b3-5-#9)");
    // None of B, Bb and C: nothing is added.
    BasicChord bare("Am");
    const int16 fifths[] = {0, 7};
    Scale aFifths("Fifths", 2, fifths);
    aFifths.SetRoot(9);
    bare.SetExtension(9, true, &aFifths);
    EXPECT_STREQ(bare.name.String(), "Minor");
    EXPECT_EQ(bare.noteCount, 3);
}

TEST(ChordTypeRecord, ParseAndWrite)
{
    struct Case {
        const char* line;
        int32 result;
        std::vector<int> notes;
        int kind;
    };
    std::string tooMany = "name=\"Big\"; shortname=\"big\"; notes=";
    for (int i = 0; i < 33; ++i)
        tooMany += (i ? "," : "") + std::to_string(i);
    std::string splitAcross = "name=\"Split\"; shortname=\"s\"; notes=";
    for (int i = 0; i < 20; ++i)
        splitAcross += (i ? "," : "") + std::to_string(i);
    // In the "Both" row below, notes1 adds only the entries past those that notes already gave:
    // 9,9 is passed over, and 8,11 become 7 and 10. Here that would make 20 + 20 = 40 notes, over
    // the limit of 32.
    splitAcross += "; notes1=";
    for (int i = 0; i < 40; ++i)
        splitAcross += (i ? "," : "") + std::to_string(i + 1);
    // Values in notes1 count from one, and a 0 among them is skipped. A kind of 257 comes back as
    // 1, its remainder after 256. The table keeps pointers into the two long strings, so they must
    // be complete by now.
    const Case cases[] = {
        {"name=\"Major\"; shortname=\",M,Maj\"; notes=0,4,7; ", 0, {0, 4, 7}, 0},
        {"name=\"Major\"; shortname=\"M\"; notes1=1,5,8; ", 0, {0, 4, 7}, 0},
        {"name=\"Odd\"; shortname=\"o\"; notes1=1,0,5,8; ", 0, {0, 4, 7}, 0},
        {"name=\"Both\"; shortname=\"b\"; notes=0,4; notes1=9,9,8,11; ", 0, {0, 4, 7, 10}, 0},
        {"name=\"Guitar\"; shortname=\"g\"; kind=257; notes=40,47; ", 0, {40, 47}, 1},
        {"shortname=\"x\"; notes=0,4,7; ", kChordRecordRefused, {}, 0},
        {"name=\"x\"; notes=0,4,7; ", kChordRecordRefused, {}, 0},
        {tooMany.c_str(), kChordRecordRefused, {}, 0},
        {splitAcross.c_str(), kChordRecordRefused, {}, 0},
    };
    for (const Case& c : cases) {
        RecordFile reader(c.line, c.line + std::strlen(c.line));
        BasicChord type;
        EXPECT_EQ(ParseChordTypeRecord(reader, &type), c.result) << c.line;
        if (c.result != 0)
            continue;
        EXPECT_EQ(std::vector<int>(type.notes, type.notes + type.noteCount), c.notes) << c.line;
        EXPECT_EQ(type.kind, c.kind) << c.line;
        // The record lines carry no harmony value, so parsing itself has to set one for chords of
        // two or more notes.
        EXPECT_FALSE(type.harmony == 0 && type.noteCount > 1);
    }

    BasicChord guitar = MakeChord("Guitar E", "E", {40, 47, 52});
    guitar.kind = 1;
    BasicChord keyboard = MakeChord("Major", ",M,Maj", {0, 4, 7});
    RecordFile writer(nullptr, true);
    WriteChordTypeRecord(writer, guitar);
    writer.EndRecord();
    WriteChordTypeRecord(writer, keyboard);
    writer.EndRecord();
    // The text is copied out of the writer, so it stays usable after DiscardText.
    const std::string text(writer.Text(), writer.TextLength());
    EXPECT_NE(text.find("name=\"Guitar E\"; shortname=\"E\"; kind=1; notes=40,47,52; "), std::string::npos) << text;
    // The keyboard chord's line has no kind field, unlike the guitar's, and the leading comma of
    // the short names is kept.
    EXPECT_NE(text.find("name=\"Major\"; shortname=\",M,Maj\"; notes=0,4,7; "), std::string::npos) << text;
    writer.DiscardText();
}
