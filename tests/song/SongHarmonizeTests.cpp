// Harmonising a melody into a song: the chords a chord line receives up to its length, the
// chords placed into the song's lines on the quarter-note grid, the time signature and the
// sectioning the song gives, snapped note starts, and the two reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/RandomNumbers.h"
#include "music/chords/BasicChord.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/SongHarmonize.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/song/HarmonyFixtures.h"

namespace {

constexpr const char* kNoChordsOnLine = "No chords found during harmonization. Bad rule?";
constexpr const char* kSectionWithoutChord =
    "No solution found with the current rule and settings.\n"
    "Please relax the restrictions by allowing more 'good' chords.";

// E, then F with A and C over A's bar, then B: the adaptive harmoniser gives C, F and G.
std::vector<MelodyNote> threeBarMelody(int32 lastBarLength)
{
    return {{0, 1024, 64}, {1024, 256, 65}, {1024, 1024, 69}, {1024, 512, 72}, {2048, lastBarLength, 71}};
}

// One part in the signature with "Line 1" holding a D minor chord of the length; with a chord
// line length, an empty second line of that length.
struct HarmonySong {
    HarmonySong(Signature signature, int32 chordLength, int32 chordLineLength = -1)
    {
        SongFragment* root = song.GetRootFragment();
        part = new SongFragment;
        part->name = root->NextChildName();
        part->timeSignature = signature;
        root->AddChild(part);
        auto* line = new SongFragment;
        line->name = part->NextChildName();
        part->AddChild(line);
        auto* chord = new SongFragment;
        chord->name = line->NextChildName();
        chord->chord = BasicChord("Dm");
        chord->length = chordLength;
        chord->tempo = -1.0f;
        line->AddChild(chord);
        if (chordLineLength >= 0) {
            chordLine = new SongFragment;
            chordLine->name = part->NextChildName();
            chordLine->length = chordLineLength;
            part->AddChild(chordLine);
        }
        song.MarkTreeChanged();
        song.UpdateTree();
    }

    Song song;
    // Owned by the song's tree.
    SongFragment* part = nullptr;
    SongFragment* chordLine = nullptr;
};

const char* rootName(int32 root)
{
    static const char* const kNames[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    return kNames[((root % 12) + 12) % 12];
}

// "0+1024 C" per child of the line: position (after a tree update), length and the chord's
// root, "-" for a chord without notes.
std::vector<std::string> describeChildren(Song& song, SongFragment* line)
{
    song.MarkTreeChanged();
    song.UpdateTree();
    std::vector<std::string> text;
    for (int32 i = 0; i < line->CountChildren(); ++i) {
        const SongFragment* child = line->ChildAt(i);
        const char* root = child->chord.noteCount > 0 ? rootName(child->chord.GetRoot()) : "-";
        text.push_back(std::to_string(child->position) + "+" + std::to_string(child->length) + " " + root);
    }
    return text;
}

std::vector<int32> childLengths(SongFragment* line)
{
    std::vector<int32> lengths;
    for (int32 i = 0; i < line->CountChildren(); ++i)
        lengths.push_back(line->ChildAt(i)->length);
    return lengths;
}

// The call as track harmonisation makes it, with the settings that matter here.
void harmonize(Song& song, int32 method, PhraseInstance& melody, int32 sectioning, SongFragment* chordLine,
    PString& report)
{
    const Scale scale = MakeScale("Major", 0);
    HarmonizeMelodyIntoSong(&song, method, &scale, PString("Pop"), &melody, 0, sectioning, 0, 3, 0, 0, chordLine,
        report);
}

class SongHarmonize : public ::testing::Test {
protected:
    TestChordTypes chordTypes;
};

TEST_F(SongHarmonize, ChordsFillTheChordLineUpToItsLength)
{
    struct Case {
        const char* what;
        int32 lastBarLength;
        int32 lineLength;
        std::vector<int32> lengths;
    } cases[] = {
        {"a line as long as the melody", 1024, 3072, {1024, 1024, 1024}},
        {"a shorter line cuts the crossing chord and drops the rest", 1024, 1536, {1024, 512}},
        {"a line ending on a section's end drops the rest", 1024, 2048, {1024, 1024}},
        {"a longer line lengthens the last chord", 1024, 5000, {1024, 1024, 2952}},
        {"a melody ending inside its bar, on a longer line", 512, 4096, {1024, 1024, 2048}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarmonySong fixture(Signature{4, 4}, 4096, c.lineLength);
        auto melody = MakeMelody(0, 2048 + c.lastBarLength, threeBarMelody(c.lastBarLength));
        PString report;
        harmonize(fixture.song, kHarmonizeAdaptive, *melody, 0, fixture.chordLine, report);
        EXPECT_STREQ(report.String(), "");
        EXPECT_EQ(childLengths(fixture.chordLine), c.lengths);
        // The chords come in section order; the fragments inherit tempo, signature and scale.
        const char* const roots[] = {"C", "F", "G"};
        for (int32 i = 0; i < fixture.chordLine->CountChildren(); ++i) {
            const SongFragment* chord = fixture.chordLine->ChildAt(i);
            EXPECT_STREQ(rootName(chord->chord.GetRoot()), roots[i]);
            EXPECT_EQ(chord->depth, SongFragment::kChordDepth);
            EXPECT_EQ(chord->song, &fixture.song);
            EXPECT_FLOAT_EQ(chord->tempo, -1.0f);
            EXPECT_FALSE(chord->timeSignature.IsValid());
            EXPECT_TRUE(chord->scale.Name().IsEmpty());
        }
        // The song itself keeps its first line.
        EXPECT_EQ(describeChildren(fixture.song, fixture.part->ChildAt(0)), (std::vector<std::string>{"0+4096 D"}));
    }
}

TEST_F(SongHarmonize, WithoutALineTheChordsArePlacedOnTheQuarterGrid)
{
    struct Case {
        const char* what;
        int32 position;
    } cases[] = {
        {"a melody on the beat", 0},
        // Its sections start at 128, 1152 and 2176: each chord goes to the quarter below.
        {"a melody half a beat late", 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarmonySong fixture(Signature{4, 4}, 4096);
        // The melody ends half-way through its last bar: so does the last chord, and the
        // song's own chord goes on after it.
        auto melody = MakeMelody(c.position, 2560, threeBarMelody(512));
        PString report;
        harmonize(fixture.song, kHarmonizeAdaptive, *melody, 0, nullptr, report);
        EXPECT_STREQ(report.String(), "");
        EXPECT_EQ(describeChildren(fixture.song, fixture.part->ChildAt(0)),
            (std::vector<std::string>{"0+1024 C", "1024+1024 F", "2048+512 G", "2560+1536 D"}));
    }
}

TEST_F(SongHarmonize, SectionsFollowTheSongsSignatureAndTheSectioningMode)
{
    // C for two beats, E for one, G for three: two bars of 3/4.
    const std::vector<MelodyNote> notes = {{0, 512, 60}, {512, 256, 64}, {768, 768, 67}};
    struct Case {
        const char* what;
        Signature signature;
        int32 sectioning;
        std::vector<int32> lengths;
    } cases[] = {
        {"beats merged up to the next note start in 3/4", {3, 4}, 3, {512, 256, 768}},
        {"bars of 3/4", {3, 4}, 0, {768, 768}},
        {"bars of 4/4", {4, 4}, 0, {1024, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarmonySong fixture(c.signature, 1536, 1536);
        auto melody = MakeMelody(0, 1536, notes);
        PString report;
        harmonize(fixture.song, kHarmonizeAdaptive, *melody, c.sectioning, fixture.chordLine, report);
        EXPECT_EQ(childLengths(fixture.chordLine), c.lengths);
    }
}

TEST_F(SongHarmonize, AMelodyPastTheSongsEndTakesTheSignatureOfItsLastTick)
{
    HarmonySong fixture(Signature{3, 4}, 1536, 1536);
    auto melody = MakeMelody(4000, 1536, {{0, 1536, 67}});
    PString report;
    harmonize(fixture.song, kHarmonizeAdaptive, *melody, 0, fixture.chordLine, report);
    EXPECT_EQ(childLengths(fixture.chordLine), (std::vector<int32>{768, 768}));
}

TEST_F(SongHarmonize, StartsJustBeforeABeatSoundOnItButSectionByTheirStoredStart)
{
    // B starts 20 ticks before the second bar, C 30 ticks before the third. By their stored
    // starts both begin in the last beat of a bar, which starts a section there; had B counted
    // from its beat, the first bar would have stayed whole.
    HarmonySong fixture(Signature{4, 4}, 4096, 3072);
    auto melody = MakeMelody(0, 3072, {{0, 1004, 60}, {1004, 1014, 62}, {2018, 1054, 64}});
    PString report;
    harmonize(fixture.song, kHarmonizeAdaptive, *melody, 3, fixture.chordLine, report);
    EXPECT_EQ(childLengths(fixture.chordLine), (std::vector<int32>{768, 1024, 1280}));
    const struct {
        int32 start;
        int32 offset;
    } expected[] = {{0, 0}, {1004, -20}, {2018, 0}};
    ASSERT_EQ(melody->workingNotes.CountEvents(), 3);
    for (int32 i = 0; i < 3; ++i) {
        const PhraseNoteEvent& event = *melody->workingNotes.GetEvent(i);
        EXPECT_EQ(event.start, expected[i].start) << i;
        EXPECT_EQ(event.offset, expected[i].offset) << i;
    }
}

TEST_F(SongHarmonize, MethodsWithoutChordsGiveChordlessFragmentsAndTheSecondMessage)
{
    struct Case {
        const char* what;
        int32 method;
        bool withChordLine;
        std::vector<std::string> chords;
    } cases[] = {
        {"method 1 into a line", 1, true, {"4096+1024 -", "5120+1024 -", "6144+1024 -"}},
        {"an unknown method into a line", 7, true, {"4096+1024 -", "5120+1024 -", "6144+1024 -"}},
        {"method 1 into the song", 1, false, {"0+1024 -", "1024+1024 -", "2048+1024 -", "3072+1024 D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarmonySong fixture(Signature{4, 4}, 4096, c.withChordLine ? 3072 : -1);
        auto melody = MakeMelody(0, 3072, threeBarMelody(1024));
        PString report;
        harmonize(fixture.song, c.method, *melody, 0, fixture.chordLine, report);
        EXPECT_STREQ(report.String(), kSectionWithoutChord);
        SongFragment* line = c.withChordLine ? fixture.chordLine : fixture.part->ChildAt(0);
        EXPECT_EQ(describeChildren(fixture.song, line), c.chords);
    }
}

TEST_F(SongHarmonize, ASectionTheAdaptiveHarmoniserCannotFillIsReported)
{
    TriadsOnly triads;
    HarmonySong fixture(Signature{4, 4}, 4096, 3072);
    // C, then a cluster no triad holds, then G.
    auto melody = MakeMelody(0, 3072, {{0, 1024, 60}, {1024, 1024, 64}, {1024, 1024, 65}, {1024, 1024, 67},
                                          {2048, 1024, 67}});
    PString report;
    harmonize(fixture.song, kHarmonizeAdaptive, *melody, 0, fixture.chordLine, report);
    EXPECT_STREQ(report.String(), kSectionWithoutChord);
    EXPECT_EQ(describeChildren(fixture.song, fixture.chordLine),
        (std::vector<std::string>{"4096+1024 C", "5120+1024 -", "6144+1024 G"}));
}

TEST_F(SongHarmonize, ALineThatReceivesNoChordGetsTheMajorTriadOverItsLength)
{
    // A melody of no length leaves one section of no length, which no chord fragment takes.
    HarmonySong fixture(Signature{4, 4}, 4096, 2048);
    auto melody = MakeMelody(0, 0, {});
    PString report;
    harmonize(fixture.song, kHarmonizeAdaptive, *melody, 0, fixture.chordLine, report);
    // Both reports, the first without a line break of its own.
    const std::string text = report.String();
    const size_t firstLength = std::strlen(kNoChordsOnLine);
    EXPECT_EQ(text.substr(0, firstLength), kNoChordsOnLine);
    EXPECT_EQ(text.substr(std::min(firstLength, text.size())), kSectionWithoutChord);
    ASSERT_EQ(fixture.chordLine->CountChildren(), 1);
    const SongFragment* chord = fixture.chordLine->ChildAt(0);
    EXPECT_EQ(chord->length, 2048);
    EXPECT_EQ(chord->depth, SongFragment::kChordDepth);
    EXPECT_EQ(chord->song, &fixture.song);
    EXPECT_EQ(chord->chord.GetRoot(), DefaultSongChord().GetRoot());
    EXPECT_EQ(chord->chord.GetPitchClassMask(), DefaultSongChord().GetPitchClassMask());
}

TEST_F(SongHarmonize, TheRulesDrawAFreshSequenceSeededFromTheProcessWideState)
{
    rnd_context seed;
    seed.s0 = 0x1234;
    seed.s1 = 0x5678;
    const int32 pitches[] = {60, 65, 67, 60, 69, 62, 67, 60};
    std::vector<std::vector<std::string>> runs;
    for (int32 run = 0; run < 2; ++run) {
        HarmonySong fixture(Signature{4, 4}, 8192, 8192);
        std::vector<MelodyNote> notes;
        for (int32 bar = 0; bar < 8; ++bar)
            notes.push_back({bar * 1024, 1024, pitches[bar]});
        auto melody = MakeMelody(0, 8192, notes);
        PString report;
        SetGlobalRandomState(&seed);
        harmonize(fixture.song, kHarmonizeByRules, *melody, 0, fixture.chordLine, report);
        EXPECT_STREQ(report.String(), "");
        runs.push_back(describeChildren(fixture.song, fixture.chordLine));
        // The call took exactly its two seed words from the process-wide generator.
        rnd_context after;
        CopyGlobalRandomState(&after);
        rnd_context expected = seed;
        RandomNext64(&expected);
        RandomNext64(&expected);
        EXPECT_EQ(after.s0, expected.s0);
        EXPECT_EQ(after.s1, expected.s1);
    }
    ASSERT_EQ(runs[0].size(), 8u);
    for (const std::string& chord : runs[0])
        EXPECT_EQ(chord.find('-'), std::string::npos) << chord;
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SongHarmonize, NoSongOrNoMelodyChangesNothing)
{
    HarmonySong fixture(Signature{4, 4}, 4096, 1024);
    auto melody = MakeMelody(0, 1024, {{1000, 24, 60}});
    PString report;
    const Scale scale = MakeScale("Major", 0);
    HarmonizeMelodyIntoSong(nullptr, 2, &scale, PString(), melody.get(), 0, 0, 0, 0, 0, 0, fixture.chordLine, report);
    HarmonizeMelodyIntoSong(&fixture.song, 2, &scale, PString(), nullptr, 0, 0, 0, 0, 0, 0, fixture.chordLine, report);
    EXPECT_STREQ(report.String(), "");
    EXPECT_EQ(fixture.chordLine->CountChildren(), 0);
    EXPECT_EQ(melody->workingNotes.GetEvent(0)->offset, 0);
}

} // namespace
