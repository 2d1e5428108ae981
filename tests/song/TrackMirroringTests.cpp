// Ghost tracks mirroring their source, independent copies of another track's phrases, the
// selection a song collects, drum maps, the generation defaults and the beat clean-up of a
// placed phrase.
#include <gtest/gtest.h>

#include <vector>

#include "tests/song/TrackPhraseFixtures.h"

TEST(TrackMirroring, AGhostTrackEndsWithTheSourcesLayout)
{
    struct Case {
        int32 sourceCount;
        int32 ghostCount;
    };
    // The pairs cover a ghost with too many phrases, an empty source, a ghost with too few and
    // equal counts.
    const std::vector<Case> cases = {{2, 5}, {0, 3}, {4, 1}, {3, 3}};
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 16384);
        Track* source = AddPlainTrack(song);
        Track* ghost = AddPlainTrack(song);
        std::vector<int32> expected;
        for (int32 i = 0; i < c.sourceCount; ++i) {
            // Position, length and transposition all depend on i, so a phrase copied to the wrong
            // place shows: phrase 1 is at 1100, 257 long and transposed by 1.
            PhraseInstance* phrase = PutPhrase(*source, 100 + i * 1000, 256 + i);
            phrase->SetTranspose(i, 0, false);
            expected.push_back(100 + i * 1000);
        }
        // These old phrases match no source phrase in position or length. For {2, 5} the five at 7
        // to 11 have to end as two, at 100 and 1100.
        for (int32 i = 0; i < c.ghostCount; ++i)
            PutPhrase(*ghost, 7 + i, 64);
        ghost->SyncGhostPhrases(source);
        EXPECT_EQ(PositionsOf(*ghost), expected) << c.sourceCount << " onto " << c.ghostCount;
        for (int32 i = 0; i < ghost->CountPhrases(); ++i) {
            EXPECT_EQ(ghost->GetPhrase(i)->GetLength(), 256 + i);
            EXPECT_EQ(ghost->GetPhrase(i)->GetTransposeAmount(), i);
            // The mirrored phrases belong to the ghost track, not to the source they were taken
            // from.
            EXPECT_EQ(ghost->GetPhrase(i)->GetTrack(), ghost);
        }
    }
}

TEST(TrackMirroring, SortingAGhostTrackMirrorsAndASourceMarksItsGhosts)
{
    Song song;
    ShapeSong(song, 16384);
    Track* source = AddPlainTrack(song);
    Track* ghost = AddPlainTrack(song);
    Track* ghostOfGhost = AddPlainTrack(song);
    // A chain of two links: ghostOfGhost names only ghost, so a mark set from source has to travel
    // through ghost to reach it.
    ghost->ghostOf = source;
    ghostOfGhost->ghostOf = ghost;
    // Placed in reverse order, so that sorting has something to do.
    PutPhrase(*source, 2048, 512);
    PutPhrase(*source, 0, 512);
    EXPECT_TRUE(song.HasGhosts(source));
    EXPECT_FALSE(song.HasGhosts(ghostOfGhost));
    source->needsSort = true;
    // The source goes first: sorting it puts its own phrases in order and also marks the ghosts
    // that the next steps look at.
    source->SortPhrases(true);
    EXPECT_EQ(PositionsOf(*source), (std::vector<int32>{0, 2048}));
    EXPECT_TRUE(ghost->needsSort);
    EXPECT_TRUE(ghostOfGhost->needsSort) << "marked through the ghost";
    // No phrase was ever put on the ghost, so the two positions can only come from mirroring the
    // source.
    ghost->SortPhrases(true);
    EXPECT_EQ(PositionsOf(*ghost), (std::vector<int32>{0, 2048}));
    EXPECT_FALSE(ghost->needsSort);
}

TEST(TrackMirroring, MarkingGhostsEndsOnARingOfTracks)
{
    Song song;
    ShapeSong(song, 4096);
    Track* a = AddPlainTrack(song);
    Track* b = AddPlainTrack(song);
    Track* c = AddPlainTrack(song);
    // The ring runs a to b to c and back to a. Marking from a reaches b, then c, and then meets a
    // again, where the walk has to stop; that the call returns at all is part of the test.
    a->ghostOf = c;
    b->ghostOf = a;
    c->ghostOf = b;
    song.MarkGhostsForSort(a);
    EXPECT_TRUE(b->needsSort);
    EXPECT_TRUE(c->needsSort);
}

TEST(TrackMirroring, CopiesFromAnotherTrack)
{
    Song song;
    ShapeSong(song, 16384);
    Track* source = AddPlainTrack(song);
    PhraseInstance* original = PutPhrase(*source, 0, 512);
    // The definition and the working notes hold different pitches, 60 and 72, so the copy's pitch
    // tells which of the two lists it was taken from.
    original->def.notes.AddEvent(PhraseNoteEvent(0, 64, 60, 100));
    original->workingNotes.AddEvent(PhraseNoteEvent(32, 64, 72, 100));
    PhraseInstance* repeat = PutPhrase(*source, 1024, 512);
    // The second phrase is a ghost of the first. In a copy that link must lead to the copied first
    // phrase, or the new track would depend on a phrase of the old one.
    repeat->ghostOf = original;

    Track* plainCopy = AddPlainTrack(song);
    plainCopy->CopyPhrasesFrom(source);
    ASSERT_EQ(plainCopy->CountPhrases(), 2);
    EXPECT_NE(plainCopy->GetPhrase(0), original);
    EXPECT_EQ(plainCopy->GetPhrase(0)->GetTrack(), plainCopy);
    EXPECT_EQ(plainCopy->GetPhrase(0)->def.notes.GetEvent(0)->note_index, 60);
    EXPECT_EQ(plainCopy->GetPhrase(1)->ghostOf, plainCopy->GetPhrase(0)) << "the ghost follows the copy";

    Track* mirror = AddPlainTrack(song);
    mirror->ghostOf = source;
    PhraseInstance* mirrored = PutPhrase(*mirror, 0, 512);
    // Only the working notes are filled here and the definition stays empty, so the 74 found in
    // the copy's definition must have been moved over from the rendered notes.
    mirrored->workingNotes.AddEvent(PhraseNoteEvent(32, 64, 74, 100));
    Track* fromGhost = AddPlainTrack(song);
    fromGhost->CopyPhrasesFrom(mirror);
    ASSERT_EQ(fromGhost->CountPhrases(), 1);
    const PhraseNoteList& notes = fromGhost->GetPhrase(0)->def.notes;
    ASSERT_EQ(notes.CountEvents(), 1);
    EXPECT_EQ(notes.events[0].note_index, 74) << "a ghost track's copies take its rendered notes";
}

TEST(TrackMirroring, SelectionCollectedAcrossTracks)
{
    Song song;
    ShapeSong(song, 16384);
    Track* first = AddPlainTrack(song);
    Track* second = AddPlainTrack(song);
    PhraseInstance* a = PutPhrase(*first, 0, 512);
    PhraseInstance* ghost = PutPhrase(*first, 1024, 512);
    // This phrase is not selected and must stay out of both results.
    PutPhrase(*first, 2048, 512);
    PhraseInstance* b = PutPhrase(*second, 0, 512);
    ghost->ghostOf = a;
    a->selected = ghost->selected = b->selected = 1;
    struct Case {
        bool includeGhosts;
        std::vector<PhraseInstance*> expected;
    };
    // The order is that of the tracks and, within a track, of its phrases; the ghost phrase
    // appears only when ghosts are asked for.
    const std::vector<Case> cases = {{false, {a, b}}, {true, {a, ghost, b}}};
    for (const Case& c : cases) {
        TList<PhraseInstance*> out;
        // The list already holds b. Both expected results begin with a and contain b once, so
        // collecting must drop what was in the list.
        out.Add(b);
        song.CollectSelectedPhrases(out, c.includeGhosts);
        EXPECT_EQ(std::vector<PhraseInstance*>(out.begin(), out.end()), c.expected) << c.includeGhosts;
    }
}

TEST(TrackMirroring, DrumMapIsCopied)
{
    Track track(Track::kKindPercussion, 1, nullptr, nullptr, false);
    drummap map;
    map.SetName("Kit");
    auto kick = std::make_unique<drumpreset>();
    kick->SetName("Kick");
    kick->note = 36;
    kick->show = 1;
    // The map takes over the preset and leaves kick empty, which is why the later change goes
    // through map.presets.
    map.presets.push_back(std::move(kick));
    track.SetDrumMap(&map);
    // Changed after the hand-over: the track still has note 36, so it holds a preset of its own
    // and not a link to this one.
    map.presets[0]->note = 40;
    EXPECT_STREQ(track.drumMap.Name(), "Kit");
    ASSERT_EQ(track.drumMap.presets.size(), 1u);
    EXPECT_EQ(track.drumMap.presets[0]->note, 36);
    EXPECT_EQ(track.drumMap.IndexOfNote(36), 0);
}

TEST(TrackMirroring, GenerationDefaults)
{
    Track track(Track::kKindInstrument, 1, nullptr, nullptr, false);
    // Each setting gets a value other than its default, so a reset that skips one is noticed.
    // formText and harmonizeSeventhsOther are set as well, but to show that the reset leaves them
    // alone.
    track.generationMode = 4;
    track.phraseCount = 9;
    track.formIndex = 3;
    track.rhythmCount = 5;
    track.variationCount = 6;
    track.variationDensity = 0.9f;
    track.autoTransposeMode = 2;
    track.instanceMode = 1;
    track.distributeVariations = 0;
    track.rhythmMappingMode = 3;
    track.keepVariationOrder = 0;
    track.keepDrawOrder = 1;
    track.randomPhraseChoice = 0;
    track.consumePhrases = 1;
    track.harmonizeMode = 2;
    track.harmonizeRule = "rule";
    track.harmonizeSectioning = 4;
    track.harmonizeVariation = 9;
    track.harmonizeSevenths = 1;
    track.harmonizeSeventhsAlt = 7;
    track.harmonizeSpare = 5;
    track.harmonizeOptions = 0x80;
    track.harmonizeOptionsExtra = 1;
    track.savedHeight = 20;
    track.formText = "AABA";
    track.harmonizeSeventhsOther = 6;
    // Each list gets one entry, so the counts of 0 at the end show that the reset empties them.
    track.generationPhrases.Add(new PhraseInstance(nullptr));
    track.generationDefs.Add(new PhraseDef);
    track.generationControllers.Add(new PhraseController);
    track.ResetGenerationSettings();

    // This list and the one below are matched by index, so a new setting needs an entry at the
    // same place in both. All values are turned into float to fit one table.
    const std::vector<std::pair<const char*, float>> expected = {{"generationMode", 1}, {"phraseCount", 2},
        {"formIndex", 0}, {"rhythmCount", 1}, {"variationCount", 1}, {"variationDensity", 0.5f},
        {"autoTransposeMode", 0}, {"instanceMode", 0}, {"distributeVariations", 1}, {"rhythmMappingMode", 0},
        {"keepVariationOrder", 1}, {"keepDrawOrder", 0}, {"randomPhraseChoice", 1}, {"consumePhrases", 0},
        {"harmonizeMode", 0}, {"harmonizeSectioning", 0}, {"harmonizeVariation", 3}, {"harmonizeSevenths", 0},
        {"harmonizeSeventhsAlt", 3}, {"harmonizeSpare", 0}, {"harmonizeOptions", 1}, {"harmonizeOptionsExtra", 128},
        {"savedHeight", 160}};
    const std::vector<float> actual = {float(track.generationMode), float(track.phraseCount), float(track.formIndex),
        float(track.rhythmCount), float(track.variationCount), track.variationDensity, float(track.autoTransposeMode),
        float(track.instanceMode), float(track.distributeVariations), float(track.rhythmMappingMode),
        float(track.keepVariationOrder), float(track.keepDrawOrder), float(track.randomPhraseChoice),
        float(track.consumePhrases), float(track.harmonizeMode), float(track.harmonizeSectioning),
        float(track.harmonizeVariation), float(track.harmonizeSevenths), float(track.harmonizeSeventhsAlt),
        float(track.harmonizeSpare), float(track.harmonizeOptions), float(track.harmonizeOptionsExtra),
        float(track.savedHeight)};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i].second) << expected[i].first;
    // Text and lists do not fit the table of numbers and are checked one by one.
    EXPECT_TRUE(track.harmonizeRule.IsEmpty());
    EXPECT_EQ(track.formText, PString("AABA")) << "kept";
    EXPECT_EQ(track.harmonizeSeventhsOther, 6) << "kept";
    EXPECT_EQ(track.generationPhrases.Count(), 0);
    EXPECT_EQ(track.generationDefs.Count(), 0);
    EXPECT_EQ(track.generationControllers.Count(), 0);
}

TEST(TrackMirroring, NormalizingAndAligningBeats)
{
    struct Case {
        bool normalize;
        bool align;
        std::vector<int32> expected;
    };
    // Onsets 192 apart, 300 in: spaced as beats they move a beat back (44, 300, 556); aligned
    // they land on the beat grid.
    const std::vector<Case> cases = {{false, false, {300, 492, 684}}, {true, false, {44, 300, 556}},
        {true, true, {0, 256, 512}}};
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        // Position 1024 is a multiple of the 256-tick beat, so beats counted from the phrase's
        // start fall on the song's beats too.
        phrase.position = 1024;
        phrase.def.length = 1024;
        // Normalizing widens the gaps from 192 to 256, which gives 300, 556 and 812, and one beat
        // back gives 44, 300 and 556. Aligning then takes off the remaining 44 ticks to reach 0,
        // 256 and 512.
        for (int32 start : {300, 492, 684})
            phrase.def.notes.AddEvent(PhraseNoteEvent(start, 64, 60, 100));
        phrase.NormalizeAndAlignBeats(c.normalize, c.align);
        std::vector<int32> starts;
        for (const PhraseNoteEvent& event : phrase.def.notes.events)
            starts.push_back(event.start);
        EXPECT_EQ(starts, c.expected) << c.normalize << c.align;
    }
}
