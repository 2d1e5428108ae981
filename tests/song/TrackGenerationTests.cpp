// Generating a track into a song's lines and harmonising its phrases into a new line: the two
// reports that stop generation, the empty form text, generator phrases placed as independent
// phrases, consumed pool phrases, settings past the run's 16 slots, and harmonisation with and
// without phrases in the span. On songs of one part built in the tests.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/song/SongTrees.h"
#include "tests/song/TrackGenerationFixtures.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Builds small songs, sets a track's generation fields by hand, runs GenerateTrack or
// HarmonizeTrack, and checks what ends up on the track, in the pool and in the song tree. A song
// gets its fragments and an UpdateTree before its track is added, and the pool has to be filled
// before generation, which otherwise stops with a report. Generation reads the fragment it is
// given and writes phrases to the track; harmonising goes the other way, reading phrases and
// replacing the children of a target fragment. placedOn turns a generated track into plain values
// that can be compared.
struct Placed {
    std::string name;
    int32 position;
    bool ghost;
};

// Keeps the track's own order, which callers rely on when they compare by index. A phrase counts
// as a ghost when ghostOf points at another phrase, so a repeat is told apart from an independent
// phrase of the same name.
std::vector<Placed> placedOn(const Track& track)
{
    std::vector<Placed> placed;
    for (PhraseInstance* phrase : track.phrases)
        placed.push_back({phrase->def.name.String(), phrase->GetPosition(), phrase->ghostOf != nullptr});
    return placed;
}

// A song of one part with two lines of 2048 ticks (one chord each), laid out, and a
// track named "Lead".
class TrackGenerationTest : public ::testing::Test {
protected:
    TrackGenerationTest()
    {
        BuildSong(song, {{{2048}, {2048}}});
        song.UpdateTree();
        track = AddPlainTrack(song);
        track->SetName("Lead");
    }

    SongFragment* root() const { return song.GetRootFragment(); }
    SongFragment* part() const { return root()->ChildAt(0); }

    Song song;
    Track* track = nullptr;
};

} // namespace

// Both cases run on the same song but each on a new track, so phrases left by one cannot satisfy
// the checks of the next. The fields start with values that an accepted run could overwrite, such
// as an empty form text and one phrase already placed.
TEST_F(TrackGenerationTest, GenerationStopsWithAReportBeforeAnythingChanges)
{
    struct Case {
        const char* what;
        bool withPool;
        bool fragmentWithoutChildren;
        const char* report;
    };
    // The first case passes a fragment with lines and lacks only the pool. The second has a pool
    // phrase, so it gets past the pool check and fails on the fragment alone.
    const std::vector<Case> cases{
        {"no pool phrases", false, false, "Track 'Lead' cannot be generated due to lack of phrases!\n"},
        {"a part without lines", true, true, "Internal Error! Part has no line!\n"},
    };
    for (const Case& c : cases) {
        Track* generated = AddPlainTrack(song);
        generated->SetName("Lead");
        if (c.withPool)
            generated->generationPhrases.Add(PoolPhrase("a"));
        generated->formText = "";
        generated->formIndex = -3;
        generated->variationDensity = 0.46f;
        ASSERT_TRUE(generated->InsertPhrase(PoolPhrase("kept", 512), 0));
        SongFragment bare;
        // Text put in beforehand shows that the report is replaced and not appended to, because
        // the whole string is compared below.
        PString report("earlier text");
        generated->GenerateTrack(c.fragmentWithoutChildren ? &bare : root(), report);
        EXPECT_STREQ(report.String(), c.report) << c.what;
        EXPECT_EQ(generated->CountPhrases(), 1) << c.what;
        EXPECT_STREQ(generated->formText.String(), "") << c.what;
        EXPECT_EQ(generated->variationDensity, 0.46f) << c.what;
        EXPECT_EQ(generated->generationPhrases.Count(), c.withPool ? 1 : 0) << c.what;
    }
}

// The form A has one letter, so one pool phrase is enough and b must not appear. The two lines
// cover 4096 ticks and a phrase takes 1024, which gives four placements, two to a line.
TEST_F(TrackGenerationTest, AnEmptyFormTextBecomesAAndFillsEveryLineWithTheFirstPhrase)
{
    track->generationPhrases.Add(PoolPhrase("a"));
    track->generationPhrases.Add(PoolPhrase("b"));
    track->randomPhraseChoice = 0;
    track->formIndex = -3;
    track->formText = "";
    PString report;
    track->GenerateTrack(root(), report);
    EXPECT_STREQ(track->formText.String(), "A");
    EXPECT_STREQ(report.String(), "");
    const std::vector<Placed> placed = placedOn(*track);
    // Has to end the test on a mismatch: the loop runs to placed.size() and would read past the
    // four expected positions.
    ASSERT_EQ(placed.size(), 4u);
    const std::vector<int32> positions{0, 1024, 2048, 3072};
    for (size_t i = 0; i < placed.size(); i++) {
        EXPECT_EQ(placed[i].name, "a") << i;
        EXPECT_EQ(placed[i].position, positions[i]);
        // The second of each line repeats the line's first.
        EXPECT_EQ(placed[i].ghost, i % 2 == 1) << i;
    }
}

// The line of 3072 ticks has room for three phrases of 1024, one for each letter of the form. All
// three come from the single pool entry, yet none may be a ghost, since a ghost would repeat
// another phrase's content.
TEST(TrackGeneration, OneGeneratorPhraseBecomesThreeIndependentPhrases)
{
    Song wide;
    BuildSong(wide, {{{3072}}});
    wide.UpdateTree();
    Track* generated = AddPlainTrack(wide);
    generated->generationPhrases.Add(GeneratorPoolPhrase("G"));
    generated->phraseCount = 3;
    // ABC among the forms of three phrases.
    generated->formIndex = 6;
    PString report;
    generated->GenerateTrack(wide.GetRootFragment(), report);
    ASSERT_EQ(generated->CountPhrases(), 3);
    std::set<std::pair<uint64, uint64>> seeds;
    for (PhraseInstance* phrase : generated->phrases) {
        EXPECT_EQ(phrase->ghostOf, nullptr);
        EXPECT_STREQ(phrase->def.name.String(), "G");
        ASSERT_NE(phrase->def.generator, nullptr);
        // Both state words go into the set as one pair, so two phrases sharing a seed would
        // collapse into one entry and leave fewer than three.
        const rnd_context& state = phrase->def.generator->params[0].random;
        seeds.insert({state.s0, state.s1});
    }
    EXPECT_EQ(seeds.size(), 3u) << "each placed phrase generates with a seed of its own";
    EXPECT_EQ(PositionsOf(*generated), (std::vector<int32>{0, 1024, 2048}));
}

// Four phrases go in and the form uses two, so two must remain. Names can stand for the phrases
// themselves because none occurs twice in the pool.
TEST_F(TrackGenerationTest, ConsumedPhrasesArePlacedAndLeaveThePool)
{
    for (const char* name : {"a", "b", "c", "d"})
        track->generationPhrases.Add(PoolPhrase(name));
    track->phraseCount = 2;
    track->consumePhrases = 1;
    // AB.
    track->formIndex = 0;
    // Makes the random draws repeatable; the checks hold whichever two phrases are drawn.
    SeedGlobalRandom(3);
    PString report;
    track->GenerateTrack(root(), report);
    ASSERT_EQ(track->generationPhrases.Count(), 2);
    std::set<std::string> left;
    for (PhraseInstance* phrase : track->generationPhrases)
        left.insert(phrase->def.name.String());
    std::set<std::string> placedNames;
    for (const Placed& placed : placedOn(*track))
        placedNames.insert(placed.name);
    EXPECT_EQ(placedNames.size(), 2u);
    for (const std::string& name : placedNames)
        EXPECT_EQ(left.count(name), 0u) << name << " was placed and stayed in the pool";
}

// The lists really hold 40 entries, so the stored counts are not cut down by a short pool. Phrases
// of 256 ticks fill the song's 4096 ticks with 4096 / 256 = 16 placements.
TEST_F(TrackGenerationTest, StoredCountsOfFortyGenerateWithSixteen)
{
    for (int32 i = 0; i < 40; i++) {
        track->generationPhrases.Add(PoolPhrase("p" + std::to_string(i), 256));
        auto* rhythm = new PhraseDef;
        rhythm->length = 1024;
        track->generationDefs.Add(rhythm);
        track->generationControllers.Add(PoolVariation("v" + std::to_string(i)));
    }
    track->phraseCount = 40;
    track->rhythmCount = 40;
    track->variationCount = 40;
    track->variationDensity = 3.0f;
    // A random pool phrase per occurrence: there are no built-in forms past eight phrases.
    track->formIndex = -2;
    // All five runs use one track: a count that stays at 16 shows that a run replaces the phrases
    // of the run before it.
    for (uint64 seed = 1; seed <= 5; seed++) {
        SeedGlobalRandom(seed);
        PString report;
        track->GenerateTrack(root(), report);
        std::set<std::string> names;
        for (PhraseInstance* phrase : track->phrases) {
            names.insert(phrase->def.name.String());
            EXPECT_LE(phrase->CountControllers(), 4);
        }
        EXPECT_EQ(track->CountPhrases(), 16) << seed;
        EXPECT_LE(names.size(), 16u) << seed;
        EXPECT_EQ(track->generationPhrases.Count(), 40);
    }
}

// A phrase is taken when its start or its end falls in the span. "Ending inside" stops at 1024 +
// 2048 = 3072; "starting inside" begins at 3072 and runs on to 5120. The phrase from 1024 to 5120
// has both ends outside and is left out, although it sounds throughout the span.
TEST(TrackGeneration, OnlyPhrasesStartingOrEndingInsideTheSpanAreHarmonised)
{
    struct Case {
        const char* what;
        int32 position;
        int32 length;
        bool harmonised;
    };
    // The span is the middle part, [2048, 4096).
    const std::vector<Case> cases{
        {"before", 0, 1024, false},
        {"after", 4096, 1024, false},
        {"across the whole span", 1024, 4096, false},
        {"ending inside", 1024, 2048, true},
        {"starting inside", 3072, 2048, true},
    };
    for (const Case& c : cases) {
        Song song;
        BuildSong(song, {{{2048}}, {{2048}}, {{2048}}});
        song.UpdateTree();
        Track* track = AddPlainTrack(song);
        track->SetName("Lead");
        ASSERT_TRUE(track->InsertPhrase(PoolPhrase("melody", c.length), c.position));
        SongFragment* middle = song.GetRootFragment()->ChildAt(1);
        SongFragment* target = song.GetRootFragment()->ChildAt(2);
        // Kept for comparison by pointer: the target has one child whether or not the run went
        // ahead, so the count alone cannot tell the two apart.
        SongFragment* line = target->ChildAt(0);
        PString report("earlier text");
        track->HarmonizeTrack(middle, target, report);
        ASSERT_EQ(target->CountChildren(), 1) << c.what;
        if (c.harmonised) {
            EXPECT_NE(target->ChildAt(0), line) << c.what;
            EXPECT_FALSE(report.Contains("No phrases found")) << c.what;
        } else {
            EXPECT_STREQ(report.String(), "No phrases found to harmonize in track 'Lead'!\n") << c.what;
            EXPECT_EQ(target->ChildAt(0), line) << c.what;
        }
    }
}

// Source and target are the same part, so the phrases are read over the span whose own two lines
// get replaced.
TEST_F(TrackGenerationTest, HarmonisingPutsOneNewLineOfChordsUnderTheTarget)
{
    PhraseInstance* melody = PoolPhrase("melody", 4096);
    // Eight notes alternate between two pitches: 0 gives 60, 512 gives 67, 1024 gives 60 again.
    for (int32 start = 0; start < 4096; start += 512)
        melody->def.notes.AppendEvent(PhraseNoteEvent(start, 512, start % 1024 == 0 ? 60 : 67, 100));
    melody->def.notes.len = 4096;
    ASSERT_TRUE(track->InsertPhrase(melody, 0));
    // The harmoniser reads the rendered notes.
    track->Refresh();
    SongFragment* oldLine = part()->ChildAt(0);
    PString report;
    track->HarmonizeTrack(part(), part(), report);
    EXPECT_STREQ(report.String(), "");
    ASSERT_EQ(part()->CountChildren(), 1);
    SongFragment* newLine = part()->ChildAt(0);
    EXPECT_NE(newLine, oldLine);
    EXPECT_EQ(newLine->depth, SongFragment::kLineDepth);
    ASSERT_GT(newLine->CountChildren(), 0);
    // The chord lengths must add up to what the two old lines had together, 2048 + 2048, so that
    // the part keeps its length.
    int32 covered = 0;
    for (int32 i = 0; i < newLine->CountChildren(); i++) {
        EXPECT_TRUE(newLine->ChildAt(i)->chord.HasNameAndNotes()) << i;
        covered += newLine->ChildAt(i)->length;
    }
    EXPECT_EQ(covered, 4096);
    EXPECT_EQ(part()->length, 4096);
}
