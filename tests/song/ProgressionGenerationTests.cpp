// Generated parts and progressions: a fresh part by the default settings, each progression
// source with its report, copies of the current part fitted to the settings' length, a
// damaged bar count, progressions laid onto lines and a line's chords copied into the song.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "music/chords/Scale.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionDB.h"
#include "music/song/ProgressionToLine.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/song/SongEditFixtures.h"

namespace {

// A progression of the comma-separated chord names, named.
ChordProgression* makeProgression(const char* name, const char* chords)
{
    // The caller owns the returned object. Two tests wrap it in a unique_ptr, the others hand it
    // to the progression library or to the song's own list.
    auto* progression = new ChordProgression(PString(chords), ',');
    progression->SetName(name);
    return progression;
}

// Names and comma-separated chords.
using Entries = std::vector<std::pair<const char*, const char*>>;

// The progression library in memory, installed while it lives.
class TestProgressions {
public:
    // The library is filled before it is installed, so code reading the installed pointer meets
    // the complete set. An empty entry list installs a library without progressions, which differs
    // from installing none.
    explicit TestProgressions(const Entries& entries)
    {
        for (const auto& [name, chords] : entries)
            library.StoreProgression(makeProgression(name, chords), "");
        SetChordProgressionDB(&library);
    }
    // The destructor body runs before the member library is destroyed, so the installed pointer is
    // cleared while its target still exists.
    ~TestProgressions() { SetChordProgressionDB(nullptr); }
    ChordProgressionDB library{nullptr};
};

// The roots of the line's chords, in order.
std::vector<int32> rootsOf(SongFragment* line)
{
    std::vector<int32> roots;
    for (int32 i = 0; i < line->CountChildren(); ++i)
        roots.push_back(line->ChildAt(i)->chord.GetRoot());
    return roots;
}

// Lengths are in ticks, 1024 to a 4/4 bar. Like rootsOf, this reads the direct children, so it
// must be given a line and not a part.
std::vector<int32> lengthsOf(SongFragment* line)
{
    std::vector<int32> lengths;
    for (int32 i = 0; i < line->CountChildren(); ++i)
        lengths.push_back(line->ChildAt(i)->length);
    return lengths;
}

// gtest builds a new fixture for each test and destroys it after the test body ends, so the chord
// types and scales outlive the songs and progressions the bodies create as locals.
class ProgressionGeneration : public ::testing::Test {
protected:
    TestChordTypes chordTypes;
    TestScales scales;
};

// With settings untouched and no source chord, the part is built from nothing: four bars of 1024
// ticks make 4096. D, G and C give the roots 2, 7 and 0.
TEST_F(ProgressionGeneration, DefaultsMakeAFourBarPartWithAProgressionOfTheLibrary)
{
    TestProgressions progressions(Entries{{"Turnaround", "Dm7,G7,Cmaj7"}});
    Song song;
    PString report;
    SongFragment* part = song.AddGeneratedPart(nullptr, report);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(report.String(), "");
    EXPECT_STREQ(part->name.String(), "Generated Part");
    EXPECT_EQ(part->length, 4096);
    EXPECT_FLOAT_EQ(part->tempo, 120.0f);
    EXPECT_EQ(part->timeSignature, (Signature{4, 4}));
    ASSERT_EQ(part->CountChildren(), 1);
    SongFragment* line = part->ChildAt(0);
    EXPECT_STREQ(line->name.String(), "Line 1");
    EXPECT_EQ(line->length, 4096);
    EXPECT_EQ(rootsOf(line), (std::vector<int32>{2, 7, 0}));
    // Three chords cannot share 4096 ticks evenly (4096 / 3 leaves a remainder of 1), so the test
    // fixes the sum and leaves the split open.
    int32 total = 0;
    for (int32 length : lengthsOf(line))
        total += length;
    EXPECT_EQ(total, 4096);
    EXPECT_STREQ(part->scale.Name().String(), song.generation.generationScale.Name().String());
}

TEST_F(ProgressionGeneration, EachSourceReportsWhatItLacks)
{
    struct Case {
        const char* what;
        // 0 draws on the library's progressions, 1 on the song's own list, and 2 uses the scale
        // with a single chord. 3 takes the song's list and looks for a scale that fits it, 4 does
        // the same with absolute progressions of the library. 7 matches no source: it reports
        // nothing and leaves one chord and no scale.
        int32 source;
        Entries library;
        std::vector<const char*> songList;
        // Compared in full, line breaks included. When several steps fail their messages add up in
        // order, as the three lines for source 4 with an empty library show.
        std::string report;
        // Absolute chords give semitones above C, so E,A is 4, 9. Roman numerals stay scale
        // degrees counted from 0, so I,IV,V is 0, 3, 4 and not 0, 5, 7. A lone 0 is the single
        // chord the line holds when no progression was laid.
        std::vector<int32> roots;
        // Empty: the part's scale stays unset.
        std::string scaleName;
    } cases[] = {
        {"library without progressions", 0, {}, {}, "No relative progressions found in the browser?!\n", {0},
            "Major"},
        {"library of a one-chord progression", 0, {{"One", "Dm7"}}, {},
            "No relative progressions found in the browser?!\n", {0}, "Major"},
        {"relative progression outside the scale", 0, {{"Out", "I,bII"}}, {},
            "No relative progressions found in the browser?!\n", {0}, "Major"},
        // Scale-relative chords stay degrees (I, IV, V).
        {"fitting relative progression", 0, {{"Fits", "I,IV,V"}}, {}, "", {0, 3, 4}, "Major"},
        {"empty song list", 1, {}, {}, "Progression list is empty!\n", {0}, "Major"},
        {"song list", 1, {}, {"E,A"}, "", {4, 9}, "Major"},
        {"scale only", 2, {{"Turnaround", "Dm7,G7,Cmaj7"}}, {}, "", {0}, "Major"},
        {"empty song list, scale found", 3, {}, {}, "Progression list is empty!\n", {0}, ""},
        {"roman numerals refused", 3, {}, {"I,IV,V"},
            "Progression list should not contain chords\nwith roman numeral notation otherwise the\n"
            "scale cannot be figured out.\n",
            {0}, ""},
        // No major or minor scale holds E major with A minor: the search widens.
        {"absolute list on the first chord's root", 3, {}, {"Am,Dm,E"}, "", {9, 2, 4}, "Harmonic Minor"},
        // The empty stand-in, which has no name, fits no scale.
        {"nothing absolute in the library", 4, {}, {},
            "No absolute progressions found in the browser?!\nNot a single scale found for progression\n"
            "No chord progression was found for this scale\n",
            {0}, ""},
        {"unknown source", 7, {{"Turnaround", "Dm7,G7,Cmaj7"}}, {}, "", {0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the song, so the song is destroyed first, while the library is still
        // installed.
        TestProgressions progressions(c.library);
        Song song;
        song.generation.progressionSource = c.source;
        for (const char* chords : c.songList)
            song.generation.progressions.Add(makeProgression("Mine", chords));
        PString report;
        SongFragment* part = song.AddGeneratedPart(nullptr, report);
        // A source that reports a problem still yields a part with one line and one chord. Callers
        // learn of the problem from the report text, not from a null result.
        ASSERT_NE(part, nullptr);
        SongFragment* line = part->ChildAt(0);
        EXPECT_EQ(report.String(), c.report);
        EXPECT_EQ(part->scale.Name().String(), c.scaleName);
        EXPECT_EQ(rootsOf(line), c.roots);
        // Am, Dm and E together need A, B, C, D, E, F and G sharp. A natural minor has G instead
        // of G sharp, while A harmonic minor holds them all, hence the root 9, which is the first
        // chord's A.
        if (c.scaleName == "Harmonic Minor") {
            EXPECT_EQ(part->scale.GetRoot(), 9);
        }
    }
}

// Dm7, G7 and Cmaj7 use the seven notes of C major. D major and D natural minor both lack one of
// them (F and B), so the search cannot stay on the first chord's root.
TEST_F(ProgressionGeneration, AnAbsoluteProgressionWithoutAScaleOnItsRootTakesTheFirstScaleFound)
{
    TestProgressions progressions(Entries{{"Turnaround", "Dm7,G7,Cmaj7"}});
    Song song;
    song.generation.progressionSource = 4;
    PString report;
    SongFragment* part = song.AddGeneratedPart(nullptr, report);
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(report.String(), "");
    EXPECT_EQ(rootsOf(part->ChildAt(0)), (std::vector<int32>{2, 7, 0}));
    EXPECT_TRUE(part->scale.IsValid());
    // The chord at index 1 is G7, whose B and F together rule out the natural minor scale on D.
    // The scale's name and root are left open, since they depend on the order in which scales are
    // tried.
    EXPECT_TRUE(part->scale.ContainsAllChordNotes(part->ChildAt(0)->ChildAt(1)->GetChord()));
}

// A null first argument is valid for AddGeneratedPart, where it means there is no chord to start
// from. GenerateProgression needs a part to fill, so here null ends in a message.
TEST_F(ProgressionGeneration, ANullPartIsReported)
{
    Song song;
    PString report;
    song.GenerateProgression(nullptr, report);
    EXPECT_STREQ(report.String(), "Internal error: Part is NULL!\n");
}

// The source part lasts 2048 + 1024 + 2048 = 5120 ticks. With partSource 2 the copy is fitted to
// partBars * 1024, with 1 it keeps its length whatever partBars says.
TEST_F(ProgressionGeneration, CopiesAreFittedRelativeToTheirPart)
{
    struct Case {
        const char* what;
        int32 partSource;
        int32 bars;
        // For 4 bars the first two chords fill 3072 of 4096 ticks, so the third is cut from 2048
        // to 1024. For 3 bars the third would start exactly at the target and is dropped. For 8
        // bars the third grows to 8192 - 3072 = 5120.
        std::vector<int32> lengths;
    } cases[] = {
        {"longer: the crossing chord ends at the target", 2, 4, {2048, 1024, 1024}},
        {"target on a chord boundary", 2, 3, {2048, 1024}},
        {"shorter: the last chord grows", 2, 8, {2048, 1024, 5120}},
        {"copied unfitted", 1, 4, {2048, 1024, 2048}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song;
        // The copied part starts at tick 2048, after a part of two chords.
        BuildNamedSong(song, {{{1024, 1024}}, {{2048, 1024, 2048}}});
        song.generation.partSource = c.partSource;
        song.generation.partBars = c.bars;
        // This part starts at 2048, so its first chord ends at song tick 4096. Fitting that
        // measured from the song's start would stop there for 4 bars and lose the second chord.
        SongFragment* source = song.GetRootFragment()->ChildAt(1);
        PString report;
        // A chord is passed here and the whole part around it is copied;
        // ACopyThenGenerateFillsTheCopy passes the part itself. Both kinds of node are accepted.
        SongFragment* copy = song.AddGeneratedPart(source->ChildAt(0)->ChildAt(0), report);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(report.String(), "");
        EXPECT_STREQ(copy->name.String(), "Part 3");
        EXPECT_EQ(song.GetRootFragment()->ChildAt(2), copy);
        // The copy goes behind the last part: 2048 ticks of the first and 5120 of the second put
        // it at 7168.
        EXPECT_EQ(copy->position, 2048 + 5120);
        EXPECT_EQ(lengthsOf(copy->ChildAt(0)), c.lengths);
        // The source keeps its chords.
        EXPECT_EQ(lengthsOf(source->ChildAt(0)), (std::vector<int32>{2048, 1024, 2048}));
    }
}

// The source line has two chords and the copy ends with three, so the progression replaces the
// copied chords instead of following their rhythm. The name "Part 2", not "Generated Part", shows
// that the copy path was taken.
TEST_F(ProgressionGeneration, ACopyThenGenerateFillsTheCopy)
{
    TestProgressions progressions(Entries{{"Turnaround", "Dm7,G7,Cmaj7"}});
    Song song;
    BuildNamedSong(song, {{{1024, 1024}}});
    song.generation.copyThenGenerate = 1;
    PString report;
    SongFragment* copy = song.AddGeneratedPart(song.GetRootFragment()->ChildAt(0), report);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(report.String(), "");
    EXPECT_STREQ(copy->name.String(), "Part 2");
    EXPECT_EQ(rootsOf(copy->ChildAt(0)), (std::vector<int32>{2, 7, 0}));
}

TEST_F(ProgressionGeneration, ACopyWithoutChordsInItsFirstLineIsReported)
{
    Song song;
    BuildNamedSong(song, {{{1024}}});
    // This part has no line at all, so there is nothing to fit. The copy is still made and
    // returned next to the error text.
    auto* empty = new SongFragment;
    empty->name = "Part 2";
    song.GetRootFragment()->AddChild(empty);
    song.generation.partSource = 2;
    PString report;
    SongFragment* copy = song.AddGeneratedPart(empty, report);
    EXPECT_STREQ(report.String(), "Unexpected error #1");
    EXPECT_NE(copy, nullptr);
}

// In 32 bits, 0x40000000 * 1024 would wrap to 0 and 0x7FFFFFFF * 1024 to -1024. The length must
// instead stop at kWholeSong, so the count has to be limited before it is turned into ticks.
TEST_F(ProgressionGeneration, ADamagedBarCountStaysInTheSongsRange)
{
    const int32 bars[] = {0x40000000, 0x7FFFFFFF};
    for (int32 count : bars) {
        SCOPED_TRACE(count);
        Song song;
        song.generation.partBars = count;
        // Source 2 lays a single chord over the part, so that chord's length can be compared
        // directly with the limit.
        song.generation.progressionSource = 2;
        PString report;
        SongFragment* part = song.AddGeneratedPart(nullptr, report);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->length, Song::kWholeSong);
        EXPECT_EQ(part->ChildAt(0)->ChildAt(0)->length, Song::kWholeSong);
    }
}

TEST_F(ProgressionGeneration, ProgressionsLaidOntoALine)
{
    struct Case {
        const char* what;
        // The functions share this signature so that one table can hold them. The first argument
        // is passed as nullptr for every case.
        void (*assign)(void*, ChordProgression*, SongFragment*);
        // The number of entries also selects the checks below. Two entries mean the line's rhythm
        // is kept and its lengths are compared one by one; three entries are checked by their
        // roots and the common total.
        std::vector<int32> lengths;
    } cases[] = {
        {"forced over the line's length", AssignProgressionToLine, {1024, 1024, 2048}},
        {"into the existing chords", AssignProgressionToLineRhythm, {1024, 3072}},
        {"unforced, chords without lengths", AssignProgressionToLineUnforced, {1024, 1024, 2048}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song;
        BuildNamedSong(song, {{{1024, 3072}}});
        SongFragment* line = song.GetRootFragment()->ChildAt(0)->ChildAt(0);
        std::unique_ptr<ChordProgression> progression(makeProgression("Three", "C,F,G"));
        c.assign(nullptr, progression.get(), line);
        // The assignment changes the line directly, so the tree is marked as changed before
        // UpdateTree lays it out again.
        song.MarkTreeChanged();
        song.UpdateTree();
        int32 total = 0;
        for (int32 length : lengthsOf(line))
            total += length;
        EXPECT_EQ(total, 4096);
        if (c.lengths.size() == 2) {
            EXPECT_EQ(lengthsOf(line), c.lengths);
            // The rhythm has room for two chords, so C and F are used and G is left out.
            EXPECT_EQ(rootsOf(line), (std::vector<int32>{0, 5}));
        } else {
            EXPECT_EQ(rootsOf(line), (std::vector<int32>{0, 5, 7}));
        }
    }
}

// In C major II is D, so mode 0 stores the semitone 2, and V becomes 7. Mode 1 keeps the degrees
// counted from 0, here 1 and 4, and the chords stay marked as scale-relative.
TEST_F(ProgressionGeneration, ALinesChordsAreCopiedIntoTheSong)
{
    struct Case {
        const char* what;
        const char* chords;
        int32 chordDegreeMode;
        std::vector<int32> roots;
        bool relative;
    } cases[] = {
        {"absolute chords", "D,A", 0, {2, 9}, false},
        {"degrees resolved in the scale in force", "II,V", 0, {2, 7}, false},
        {"degrees kept as degrees", "II,V", 1, {1, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song;
        BuildNamedSong(song, {{{1024, 1024, 2048}}, {{1024, 3072}}});
        // The scale and the mode are set on the root. The test sets neither on the parts or lines,
        // so the second part has to find them further up the tree.
        song.GetRootFragment()->scale.SetMajor();
        song.GetRootFragment()->chordDegreeMode = c.chordDegreeMode;
        // This pointer just names the place to copy to. The checks fetch the line again by its
        // index, so they hold even if copying replaces the node.
        SongFragment* line = song.GetRootFragment()->ChildAt(1)->ChildAt(0);
        std::unique_ptr<ChordProgression> progression(makeProgression("Two", c.chords));
        song.CopyLineChordsToSong(progression.get(), line);
        song.MarkTreeChanged();
        song.UpdateTree();
        // The second part's line keeps its rhythm and takes the progression.
        SongFragment* target = song.GetRootFragment()->ChildAt(1)->ChildAt(0);
        EXPECT_EQ(lengthsOf(target), (std::vector<int32>{1024, 3072}));
        EXPECT_EQ(rootsOf(target), c.roots);
        for (int32 i = 0; i < target->CountChildren(); ++i) {
            EXPECT_EQ(target->ChildAt(i)->chord.scaleRelative, c.relative);
        }
        // The first part lies outside the copied line and must keep its three-chord rhythm.
        EXPECT_EQ(lengthsOf(song.GetRootFragment()->ChildAt(0)->ChildAt(0)), (std::vector<int32>{1024, 1024, 2048}));
    }
}

// The part was added without a line to lay chords on. The error must leave the rest of the song
// alone, so the first part's line is checked for its single chord of 1024.
TEST_F(ProgressionGeneration, APartWithoutALineIsReported)
{
    TestProgressions progressions(Entries{{"Turnaround", "Dm7,G7,Cmaj7"}});
    Song song;
    BuildNamedSong(song, {{{1024}}});
    auto* part = new SongFragment;
    song.GetRootFragment()->AddChild(part);
    PString report;
    song.GenerateProgression(part, report);
    EXPECT_STREQ(report.String(), "Unexpected error #1");
    EXPECT_EQ(lengthsOf(song.GetRootFragment()->ChildAt(0)->ChildAt(0)), (std::vector<int32>{1024}));
}

} // namespace
