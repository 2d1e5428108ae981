// The pool of one generation run: generator phrases copied up to the count asked for, the first
// or randomly drawn pool phrases, consumed phrases freed with the run, nominal lengths, rhythms
// handed to generator phrases with a rhythm part, variations drawn in pool order, the density
// rounded to tenths, and settings larger than the run's 16 slots.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "music/song/track/TrackGenerationRun.h"
#include "tests/song/TrackGenerationFixtures.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Each test fills a track's pools and count settings and then constructs a TrackGenerationRun,
// whose constructor makes the whole selection for the given line; the accessors are read
// afterwards. The constructor also acts on the track: it can take consumed phrases out of the
// pool, and it writes the rounded density back. A run may point at definitions still in the pool
// as well as at its own copies, so pool entries must stay alive while it is read. Tests that sweep
// seeds set the global generator before building the run.
std::vector<std::string> namesOf(const TrackGenerationRun& run)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < run.CountPhrases(); i++)
        names.emplace_back(run.Phrases()[i]->name.String());
    return names;
}

// Shows what is left in the track's pool, where namesOf() shows what the run took; comparing the
// two reveals consumption.
std::vector<std::string> poolNames(const Track& track)
{
    std::vector<std::string> names;
    for (PhraseInstance* phrase : track.generationPhrases)
        names.emplace_back(phrase->def.name.String());
    return names;
}

// Lets a rhythm be recognised by its content once its notes have been handed on as a separate
// list.
std::vector<int32> rhythmStarts(const PhraseNoteList& notes)
{
    std::vector<int32> starts;
    for (int32 i = 0; i < notes.CountEvents(); i++)
        starts.push_back(notes.events[i].start);
    return starts;
}

class TrackGenerationRunTest : public ::testing::Test {
protected:
    // The line is a grandchild of the root fragment, so ShapeSong() must have built the tree
    // before it is looked up.
    TrackGenerationRunTest()
    {
        ShapeSong(song, 4096);
        track = AddPlainTrack(song);
        line = song.GetRootFragment()->ChildAt(0)->ChildAt(0);
    }

    Song song;
    Track* track = nullptr;
    SongFragment* line = nullptr;
};

} // namespace

TEST_F(TrackGenerationRunTest, GeneratorPhrasesAreCopiedUpToTheCountAndEachGeneratesAnew)
{
    track->generationPhrases.Add(GeneratorPoolPhrase("G"));
    // Three phrases from a pool of one: slot 0 is the pool phrase itself, slots 1 and 2 are copies
    // of it.
    track->phraseCount = 3;
    const TrackGenerationRun run(*track, line);
    ASSERT_EQ(run.CountPhrases(), 3);
    EXPECT_EQ(run.Phrases()[0], &track->generationPhrases.ItemAt(0)->def);
    std::set<const PhraseDef*> definitions;
    // The random state of the generator's single slot stands for its seed, so two phrases sharing
    // a state would leave fewer than three entries.
    std::set<std::pair<uint64, uint64>> seeds;
    for (int32 i = 0; i < 3; i++) {
        const PhraseDef* definition = run.Phrases()[i];
        definitions.insert(definition);
        EXPECT_EQ(std::string(definition->name.String()), "G");
        // The flag is expected on the pool phrase in slot 0 too, not just on the copies.
        EXPECT_NE(definition->flags & PhraseDefFlags::NeedsRegeneration, 0u) << i;
        const rnd_context& state = definition->generator->params[0].random;
        seeds.insert({state.s0, state.s1});
        EXPECT_EQ(run.Lengths()[i], 1024);
    }
    EXPECT_EQ(definitions.size(), 3u) << "two copies besides the pool phrase";
    EXPECT_EQ(seeds.size(), 3u) << "each copy reseeded on its own";
}

TEST_F(TrackGenerationRunTest, CopiesCycleThroughTheGeneratorPhrasesInPoolOrder)
{
    struct Case {
        std::vector<std::string> pool;
        int32 count;
        std::vector<std::string> expected;
    };
    // Both counts exceed the pool, so it is taken whole and in order first. In the first case
    // three slots remain, and the copies go round the generator phrases G1, G2, G1, passing over
    // "plain". In the second nothing can be copied and the run stays at 2 of the 5 asked for.
    const std::vector<Case> cases{
        {{"plain", "G1", "G2"}, 6, {"plain", "G1", "G2", "G1", "G2", "G1"}},
        // Without a generator phrase the pool is all there is.
        {{"a", "b"}, 5, {"a", "b"}},
    };
    for (const Case& c : cases) {
        // A new track per case keeps the pools from adding up.
        Track* other = AddPlainTrack(song);
        for (const std::string& name : c.pool)
            other->generationPhrases.Add(name[0] == 'G' ? GeneratorPoolPhrase(name) : PoolPhrase(name));
        other->phraseCount = c.count;
        const TrackGenerationRun run(*other, line);
        EXPECT_EQ(namesOf(run), c.expected) << c.count;
    }
}

TEST_F(TrackGenerationRunTest, WithoutRandomChoiceTheFirstPoolPhrasesAreTaken)
{
    for (const char* name : {"a", "b", "c"})
        track->generationPhrases.Add(PoolPhrase(name));
    track->phraseCount = 2;
    // With the choice off, the pool is taken from the front, so "c" is left out whatever the state
    // of the global generator.
    track->randomPhraseChoice = 0;
    const TrackGenerationRun run(*track, line);
    EXPECT_EQ(namesOf(run), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TrackGenerationRunTest, RandomChoiceDrawsDistinctPoolPhrasesAndReachesEveryOne)
{
    for (const char* name : {"a", "b", "c", "d"})
        track->generationPhrases.Add(PoolPhrase(name));
    track->phraseCount = 2;
    std::set<std::string> seen;
    // Four phrases give 4 * 3 = 12 ordered pairs. Seeing more than 4 of them over 40 seeds shows
    // that both the members and their order vary.
    std::set<std::vector<std::string>> orders;
    for (uint64 seed = 1; seed <= 40; seed++) {
        SeedGlobalRandom(seed);
        const TrackGenerationRun run(*track, line);
        const std::vector<std::string> names = namesOf(run);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_NE(names[0], names[1]) << seed;
        seen.insert(names.begin(), names.end());
        orders.insert(names);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_GT(orders.size(), 4u) << "the draws are not one fixed choice";
}

TEST_F(TrackGenerationRunTest, ConsumedPhrasesLeaveThePoolAndServeTheRunUntilItEnds)
{
    for (const char* name : {"a", "b", "c", "d"})
        track->generationPhrases.Add(PoolPhrase(name));
    track->phraseCount = 2;
    track->consumePhrases = 1;
    SeedGlobalRandom(7);
    // Holds copies of the names, since the run and the phrases it consumed are gone when the pool
    // is compared below.
    std::vector<std::string> drawn;
    {
        const TrackGenerationRun run(*track, line);
        // Read after the removal: the consumed phrases are still alive (ASan would tell).
        drawn = namesOf(run);
        EXPECT_EQ(run.Lengths()[0], 1024);
    }
    ASSERT_EQ(track->generationPhrases.Count(), 2);
    // Starts with the two drawn names and adds the two still in the pool. The count check inside
    // the loop fails if a name is on both sides, and the final comparison fails if one was lost.
    std::set<std::string> all(drawn.begin(), drawn.end());
    for (const std::string& name : poolNames(*track)) {
        EXPECT_EQ(all.count(name), 0u) << name << " was drawn and stayed";
        all.insert(name);
    }
    EXPECT_EQ(all, (std::set<std::string>{"a", "b", "c", "d"}));

    // Asking for more than the pool holds consumes the whole pool.
    track->generationPhrases.Add(GeneratorPoolPhrase("G"));
    // The pool now holds the two phrases left over and G. All three are consumed, and the fourth
    // slot is filled with a copy of G.
    track->phraseCount = 4;
    const TrackGenerationRun whole(*track, line);
    EXPECT_EQ(whole.CountPhrases(), 4);
    EXPECT_EQ(track->generationPhrases.Count(), 0);
}

TEST_F(TrackGenerationRunTest, NominalLengthsFallBackToABarOfTheLinesSignature)
{
    line->timeSignature = Signature{3, 4};
    // The signature was changed directly on the fragment, so the tree is marked and updated before
    // the run asks for the length of a bar.
    song.MarkTreeChanged();
    song.UpdateTree();
    track->generationPhrases.Add(PoolPhrase("sized", 500));
    track->generationPhrases.Add(PoolPhrase("unsized", 0));
    track->phraseCount = 2;
    track->randomPhraseChoice = 0;
    const TrackGenerationRun run(*track, line);
    ASSERT_EQ(run.CountPhrases(), 2);
    EXPECT_EQ(run.Lengths()[0], 500);
    // A length of 0 counts as unsized and becomes one bar: 3 * 256 = 768 in the line's 3/4, where
    // a 4/4 bar would give 1024.
    EXPECT_EQ(run.Lengths()[1], 768);
}

TEST_F(TrackGenerationRunTest, DrawnRhythmsReplaceTheRhythmPartsOfCopiesInDrawOrder)
{
    track->generationPhrases.Add(GeneratorPoolPhrase("R1", true));
    track->generationPhrases.Add(PoolPhrase("plain"));
    track->generationPhrases.Add(GeneratorPoolPhrase("R2", true));
    track->generationPhrases.Add(GeneratorPoolPhrase("R3", true));
    // The two rhythms differ in their starts, which is how the check below tells them apart.
    track->generationDefs.Add(PoolRhythm("first", {0, 512}));
    track->generationDefs.Add(PoolRhythm("second", {0, 256, 768}));
    track->phraseCount = 4;
    track->randomPhraseChoice = 0;
    track->rhythmCount = 2;
    const TrackGenerationRun run(*track, line);
    ASSERT_EQ(run.CountRhythms(), 2);
    // Which pool rhythm comes first is left to the draw, so the expectations are built from the
    // run's own order.
    const PhraseDef* firstDrawn = run.Rhythms()[0];
    const PhraseDef* secondDrawn = run.Rhythms()[1];
    ASSERT_NE(firstDrawn, secondDrawn);
    EXPECT_EQ(run.Phrases()[1], &track->generationPhrases.ItemAt(1)->def) << "no rhythm part, no copy";
    // Rhythms are dealt out by counting the phrases that have a rhythm part, not by slot. The
    // plain phrase in slot 1 uses none up, so slot 2 gets the second rhythm and slot 3 starts over
    // with the first; slot % 2 would give them the other way round.
    const std::vector<std::pair<int32, const PhraseDef*>> expected{{0, firstDrawn}, {2, secondDrawn}, {3, firstDrawn}};
    for (const auto& [index, drawnRhythm] : expected) {
        const PhraseDef* definition = run.Phrases()[index];
        // A phrase given a rhythm is copied even though the count equals the pool size, because
        // its rhythm generator is replaced and the pool's must stay as it was.
        EXPECT_NE(definition, &track->generationPhrases.ItemAt(index)->def) << index;
        ASSERT_NE(definition->rhythmGenerator, nullptr);
        EXPECT_EQ(std::string(definition->rhythmGenerator->name.String()), "Manual Editing");
        ASSERT_NE(definition->rhythmGenerator->patternNotes, nullptr);
        EXPECT_EQ(rhythmStarts(*definition->rhythmGenerator->patternNotes), rhythmStarts(drawnRhythm->notes)) << index;
        EXPECT_NE(definition->flags & PhraseDefFlags::NeedsRegeneration, 0u);
        // The pool phrase keeps its own rhythm generator.
        EXPECT_EQ(std::string(track->generationPhrases.ItemAt(index)->def.rhythmGenerator->name.String()),
            "Generic Rhythm");
    }
}

TEST_F(TrackGenerationRunTest, RhythmsAskedForFromAnEmptyPoolArriveAsNulls)
{
    track->generationPhrases.Add(GeneratorPoolPhrase("R", true));
    track->phraseCount = 1;
    track->rhythmCount = 3;
    const TrackGenerationRun run(*track, line);
    // The count stays at the 3 asked for, so code that walks Rhythms() has to expect null entries.
    ASSERT_EQ(run.CountRhythms(), 3);
    for (int32 i = 0; i < 3; i++)
        EXPECT_EQ(run.Rhythms()[i], nullptr);
    // With no rhythm to hand over, the phrase is used straight from the pool despite its rhythm
    // part.
    EXPECT_EQ(run.Phrases()[0], &track->generationPhrases.ItemAt(0)->def);
}

TEST_F(TrackGenerationRunTest, DrawnVariationsKeepPoolOrderUnlessTheDrawOrderIsKept)
{
    track->generationPhrases.Add(PoolPhrase("a"));
    track->phraseCount = 1;
    for (int32 i = 0; i < 5; i++)
        track->generationControllers.Add(PoolVariation("V" + std::to_string(i)));
    track->variationCount = 2;
    // A single draw may ascend by chance even when its order is kept, so one descending pair over
    // the 30 seeds is enough.
    bool sawDescendingDraw = false;
    for (int32 keepDrawOrder : {0, 1}) {
        track->keepDrawOrder = keepDrawOrder;
        for (uint64 seed = 1; seed <= 30; seed++) {
            SeedGlobalRandom(seed);
            const TrackGenerationRun run(*track, line);
            ASSERT_EQ(run.CountVariations(), 2);
            // The run hands out the pool's own controllers, which is why they can be looked up by
            // address. The cast is there because IndexOf() takes a pointer to non-const.
            const int32 first = track->generationControllers.IndexOf(const_cast<PhraseController*>(run.Variations()[0]));
            const int32 second =
                track->generationControllers.IndexOf(const_cast<PhraseController*>(run.Variations()[1]));
            ASSERT_GE(first, 0);
            ASSERT_GE(second, 0);
            if (keepDrawOrder == 0) {
                EXPECT_LT(first, second) << seed;
            } else if (first > second) {
                sawDescendingDraw = true;
            }
        }
    }
    EXPECT_TRUE(sawDescendingDraw) << "kept draw order never differed from pool order";
}

TEST_F(TrackGenerationRunTest, TheDensityIsRoundedToTenthsAndStoredBack)
{
    struct Case {
        float density;
        float stored;
    };
    // Scaled by ten, 0.46 is 4.6 and rounds to 5, stored as 0.5, while 0.44 is 4.4 and rounds down
    // to 0.4. Values above 1 are kept, as 1.26 gives 1.3. Negative, NaN and infinite densities
    // become 0.
    const std::vector<Case> cases{
        {0.46f, 0.5f},
        {0.44f, 0.4f},
        {1.26f, 1.3f},
        {0.0f, 0.0f},
        {-0.3f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    track->generationPhrases.Add(PoolPhrase("a"));
    track->phraseCount = 1;
    for (const Case& c : cases) {
        track->variationDensity = c.density;
        // Building the run is enough to change the track's setting; nothing is read from the run
        // itself.
        const TrackGenerationRun run(*track, line);
        EXPECT_EQ(track->variationDensity, c.stored) << c.density;
    }
}

TEST_F(TrackGenerationRunTest, StoredCountsAboveSixteenAreCutToTheRunsSlots)
{
    for (int32 i = 0; i < 40; i++) {
        track->generationPhrases.Add(PoolPhrase("p" + std::to_string(i)));
        track->generationDefs.Add(PoolRhythm("r" + std::to_string(i), {0}));
        track->generationControllers.Add(PoolVariation("v" + std::to_string(i)));
    }
    // Each pool holds 40 entries, so the slots are the limit here and not the supply.
    track->phraseCount = 40;
    track->rhythmCount = 40;
    track->variationCount = 40;
    const TrackGenerationRun run(*track, line);
    EXPECT_EQ(run.CountPhrases(), 16);
    EXPECT_EQ(run.CountRhythms(), 16);
    EXPECT_EQ(run.CountVariations(), 16);

    // Copies of one generator phrase stop at the slots too, and so do rhythms of an empty pool.
    Track* generated = AddPlainTrack(song);
    // One pool phrase and 15 copies fill the 16 slots, and the rhythm pool is left empty, so its
    // 16 entries are nulls.
    generated->generationPhrases.Add(GeneratorPoolPhrase("G"));
    generated->phraseCount = 40;
    generated->rhythmCount = 40;
    const TrackGenerationRun copies(*generated, line);
    EXPECT_EQ(copies.CountPhrases(), 16);
    EXPECT_EQ(copies.CountRhythms(), 16);
}

TEST_F(TrackGenerationRunTest, APhraseCountBelowOneGivesAnEmptyPool)
{
    track->generationPhrases.Add(PoolPhrase("a"));
    track->phraseCount = 0;
    // Consumption is on to show that a run which takes nothing also removes nothing: the pool
    // still has its one phrase.
    track->consumePhrases = 1;
    const TrackGenerationRun run(*track, line);
    EXPECT_EQ(run.CountPhrases(), 0);
    EXPECT_EQ(track->generationPhrases.Count(), 1);
}
