// Putting phrases on a track: lengths given on insertion, Phrase Morphers between phrases,
// refusals that leave the phrase with the caller, generators on percussion tracks, removing
// one phrase and its ghosts, ranges, fills, repeats and splits.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "core/PThread.h"
#include "music/generators/bodies/DummyGenerator.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

constexpr uint32 kMorpher = TrackPhraseFlags::PhraseMorpher;

PhraseInstance* newPhrase(int32 length, uint32 flags = 0)
{
    auto* phrase = new PhraseInstance(nullptr);
    phrase->SetLength(length);
    phrase->def.flags = flags;
    return phrase;
}

PhraseInstance* generatorPhrase(const char* name, uint32 controllerFlags)
{
    PhraseInstance* phrase = newPhrase(1024, PhraseDefFlags::Generator);
    phrase->def.name = name;
    phrase->def.generator = std::make_unique<PhraseController>();
    phrase->def.generator->name = name;
    phrase->def.generator->flags = controllerFlags;
    phrase->def.generator->transposition = 3;
    return phrase;
}

} // namespace

TEST(TrackPhrasePlacement, AZeroLengthPhraseIsOneBar)
{
    struct Case {
        Signature signature;
        int32 length;
    };
    const std::vector<Case> cases = {{Signature{3, 8}, 384}, {Signature{4, 4}, 1024}, {Signature{6, 8}, 768}};
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 8192, c.signature);
        Track* track = AddPlainTrack(song);
        PhraseInstance* phrase = newPhrase(0);
        ASSERT_TRUE(track->InsertPhrase(phrase, 256));
        EXPECT_EQ(phrase->GetLength(), c.length) << int(c.signature.numerator) << "/" << int(c.signature.denominator);
        EXPECT_EQ(phrase->GetPosition(), 256);
        EXPECT_EQ(phrase->originalPosition, 256);
        EXPECT_EQ(phrase->GetTrack(), track);
    }
}

TEST(TrackPhrasePlacement, PhraseIdsComeFromTheSong)
{
    Song song;
    ShapeSong(song, 8192);
    song.nextPhraseId = 40;
    Track* track = AddPlainTrack(song);
    PhraseInstance* first = newPhrase(256);
    PhraseInstance* second = newPhrase(256);
    ASSERT_TRUE(track->InsertPhrase(first, 512));
    ASSERT_TRUE(track->InsertPhrase(second, 0));
    EXPECT_EQ(first->GetId(), 40);
    EXPECT_EQ(second->GetId(), 41);
    EXPECT_EQ(song.nextPhraseId, 42);
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 512})) << "sorted by validation";
}

TEST(TrackPhrasePlacement, AMorpherFillsTheGapAfterThePhraseBefore)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 0, 512);
    PutPhrase(*track, 1024, 512);
    PhraseInstance* morpher = newPhrase(0, kMorpher);
    ASSERT_TRUE(track->InsertPhrase(morpher, 700));
    EXPECT_EQ(morpher->GetPosition(), 512);
    EXPECT_EQ(morpher->GetLength(), 512);
}

TEST(TrackPhrasePlacement, RefusedPhrasesStayWithTheCaller)
{
    // Refused before it is placed, or dropped by the validation that follows: either way the
    // phrase is the caller's again, alive (the caller deletes it here).
    struct Case {
        const char* what;
        bool withSong;
        std::vector<int32> standing;
        int32 position;
        int32 length;
        uint32 flags;
    };
    const std::vector<Case> cases = {
        {"a morpher on an empty track", true, {}, 700, 0, kMorpher},
        {"a morpher before the first phrase", true, {1024}, 100, 0, kMorpher},
        {"a track without a song", false, {}, 0, 0, kMorpher},
        {"a phrase past the song's end", true, {0}, 9000, 256, 0},
    };
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 8192);
        Track* track = c.withSong ? AddPlainTrack(song) : new Track(Track::kKindInstrument, 1, nullptr, nullptr, false);
        for (int32 position : c.standing)
            PutPhrase(*track, position, 512);
        std::unique_ptr<PhraseInstance> phrase(newPhrase(c.length, c.flags));
        EXPECT_FALSE(track->InsertPhrase(phrase.get(), c.position)) << c.what;
        EXPECT_FALSE(track->HasPhrase(phrase.get())) << c.what;
        EXPECT_EQ(track->CountPhrases(), int32(c.standing.size())) << c.what;
        if (!c.withSong)
            delete track;
    }
}

TEST(TrackPhrasePlacement, GeneratorsOnAPercussionTrack)
{
    Song song;
    ShapeSong(song, 8192);
    Track* drums = AddPlainTrack(song, Track::kKindPercussion);

    PhraseInstance* percussion = generatorPhrase("Percussion Generator", 0);
    ASSERT_TRUE(drums->InsertPhrase(percussion, 0));
    EXPECT_EQ(percussion->def.name, PString32("Percussion Generator"));
    EXPECT_EQ(percussion->def.generator->name, PString("Percussion Generator"));
    EXPECT_EQ(percussion->def.flags & TrackPhraseFlags::RhythmGeneratorBody, 0u);

    PhraseInstance* keepsRhythm = generatorPhrase("Arpeggio", PhraseControllerFlags::PercussionRhythm);
    ASSERT_TRUE(drums->InsertPhrase(keepsRhythm, 1024));
    EXPECT_EQ(keepsRhythm->def.name, PString32("Arpeggio"));

    PhraseInstance* melody = generatorPhrase("Arpeggio", TrackPhraseFlags::TransposesInScaleSteps);
    ASSERT_TRUE(drums->InsertPhrase(melody, 2048));
    EXPECT_EQ(melody->def.name, PString32("Rhythm Generator"));
    EXPECT_EQ(melody->def.generator->name, PString("Dummy"));
    EXPECT_NE(melody->def.flags & 0x200u, 0u);
    EXPECT_EQ(melody->GetTransposeAmount(), 3);
    EXPECT_EQ(melody->GetTransposeMode(), 2);

    Track* keys = AddPlainTrack(song);
    PhraseInstance* onKeys = generatorPhrase("Arpeggio", 0);
    ASSERT_TRUE(keys->InsertPhrase(onKeys, 0));
    EXPECT_EQ(onKeys->def.name, PString32("Arpeggio")) << "only percussion tracks convert";
}

TEST(TrackPhrasePlacement, RemovingAPhraseHandsItsGhostsOn)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    Track* other = AddPlainTrack(song);
    PhraseInstance* source = PutPhrase(*track, 0, 512);
    source->def.name = "Source";
    source->def.notes.AddEvent(PhraseNoteEvent(0, 64, 60, 100));
    PhraseInstance* heir = PutPhrase(*track, 1024, 512);
    PhraseInstance* follower = PutPhrase(*track, 2048, 512);
    PhraseInstance* elsewhere = PutPhrase(*other, 0, 512);
    heir->ghostOf = source;
    follower->ghostOf = source;
    elsewhere->ghostOf = source;

    PhraseInstance* removed = track->RemovePhrase(source, false, true);
    ASSERT_EQ(removed, source);
    std::unique_ptr<PhraseInstance> owned(removed);
    EXPECT_FALSE(track->HasPhrase(source));
    EXPECT_EQ(heir->ghostOf, nullptr);
    EXPECT_EQ(heir->def.name, PString32("Source"));
    EXPECT_EQ(heir->def.notes.CountEvents(), 1);
    EXPECT_EQ(follower->ghostOf, heir);
    EXPECT_EQ(elsewhere->ghostOf, nullptr);
    EXPECT_EQ(elsewhere->def.name, PString32("Source"));
    EXPECT_TRUE(track->fullRebuild);

    EXPECT_EQ(track->RemovePhrase(source, true, true), nullptr) << "no longer in the list";
    EXPECT_EQ(track->RemovePhrase(heir, true, true), nullptr) << "deleted";
    EXPECT_EQ(follower->ghostOf, nullptr);
}

TEST(TrackPhrasePlacement, RemovingARange)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    Track* other = AddPlainTrack(song);
    PutPhrase(*track, 300, 100);
    PhraseInstance* covering = PutPhrase(*track, 0, 512);
    PutPhrase(*track, 0, 1024);
    PhraseInstance* ghost = PutPhrase(*track, 4096, 512);
    ghost->ghostOf = covering;
    PhraseInstance* farGhost = PutPhrase(*other, 0, 512);
    farGhost->ghostOf = covering;
    track->RemovePhrasesInRange(256, 512, true);
    ASSERT_EQ(track->CountPhrases(), 1);
    EXPECT_EQ(track->GetPhrase(0)->GetLength(), 1024) << "the phrase over the whole range stays";
    EXPECT_EQ(farGhost->ghostOf, nullptr) << "a ghost on another track keeps a copy";
    EXPECT_TRUE(track->fullRebuild);
}

TEST(TrackPhrasePlacement, ClearingARangeWidensTheDirtyRangeOnly)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 300, 100);
    track->dirty = false;
    track->fullRebuild = false;
    track->ClearRange(0, 1024);
    EXPECT_EQ(track->CountPhrases(), 0);
    EXPECT_TRUE(track->dirty);
    EXPECT_FALSE(track->fullRebuild);
    EXPECT_EQ(track->dirtyFrom, 0);
    EXPECT_EQ(track->dirtyTo, Track::kWholeSongEnd);
}

TEST(TrackPhrasePlacement, FillingARange)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PhraseDef definition;
    definition.length = 512;
    definition.flags = PhraseDefFlags::Generator;
    definition.name = "Fill";
    track->FillRangeWithPhrase(&definition, 0, 4096, true, true, true);
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 1024, 2048, 3072}));
    std::set<PhraseInstance*> firstFill(track->phrases.begin(), track->phrases.end());
    PhraseInstance* first = track->GetPhrase(0);
    for (PhraseInstance* phrase : track->phrases) {
        EXPECT_EQ(phrase->GetLength(), 1024) << "a generator takes the default length";
        EXPECT_EQ(phrase->selected, 1);
        if (phrase != first) {
            EXPECT_EQ(phrase->ghostOf, first);
            EXPECT_EQ(phrase->autoTransposeMode, 2);
        }
    }
    std::set<int32> ids;
    for (PhraseInstance* phrase : track->phrases)
        ids.insert(phrase->GetId());
    track->FillRangeWithPhrase(&definition, 0, 4096, false, false, false);
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 1024, 2048, 3072}));
    for (PhraseInstance* phrase : track->phrases) {
        EXPECT_EQ(ids.count(phrase->GetId()), 0u) << "four fresh instances";
        EXPECT_EQ(phrase->ghostOf, nullptr);
    }
}

TEST(TrackPhrasePlacement, Repeating)
{
    struct Case {
        int32 length;
        int32 until;
        std::vector<int32> positions;
    };
    const std::vector<Case> cases = {{300, 1000, {0, 300, 600, 900}}, {300, 300, {0}}, {0, 1000, {0}},
        {-5, 1000, {0}}};
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 8192);
        Track* track = AddPlainTrack(song);
        PhraseInstance* phrase = PutPhrase(*track, 0, c.length);
        phrase->selected = 1;
        EXPECT_EQ(track->RepeatPhraseUntil(phrase, c.until, true, true), c.length);
        EXPECT_EQ(PositionsOf(*track), c.positions) << c.length << " until " << c.until;
        EXPECT_EQ(phrase->selected, 0) << "the copies are the selection";
        for (PhraseInstance* copy : track->phrases) {
            if (copy != phrase) {
                EXPECT_EQ(copy->ghostOf, phrase);
                EXPECT_EQ(copy->selected, 1);
            }
        }
    }
}

TEST(TrackPhrasePlacement, Splitting)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PhraseInstance* phrase = PutPhrase(*track, 0, 1024);
    phrase->def.notes.AddEvent(PhraseNoteEvent(0, 128, 60, 100));
    phrase->def.notes.AddEvent(PhraseNoteEvent(768, 128, 62, 100));
    phrase->workingNotes = phrase->def.notes;
    phrase->workingNotes.len = 1024;
    PhraseInstance* forwarded = PutPhrase(*track, 2048, 1024, TrackPhraseFlags::Unsplittable);
    forwarded->def.notes.AddEvent(PhraseNoteEvent(0, 128, 60, 100));
    EXPECT_EQ(track->SplitPhraseAt(forwarded, 2560), nullptr);
    EXPECT_EQ(track->SplitPhraseAt(phrase, 5000), nullptr) << "not inside";
    PhraseInstance* right = track->SplitPhraseAt(phrase, 512);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(track->HasPhrase(right));
    EXPECT_EQ(right->GetPosition(), 512);
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 512, 2048}));
}

TEST(TrackPhrasePlacement, ABoundSongRefusesRemovalAndRangesStillMarkTheTrack)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PhraseInstance* phrase = PutPhrase(*track, 0, 512);
    track->dirty = false;
    song.lock.SetBoundThread(CurrentThreadId() + 1);
    EXPECT_EQ(track->RemovePhrase(phrase, true, true), nullptr);
    EXPECT_TRUE(track->HasPhrase(phrase));
    track->RemovePhrasesInRange(0, 1024, true);
    EXPECT_TRUE(track->HasPhrase(phrase));
    EXPECT_TRUE(track->dirty) << "the range operations mark the re-render all the same";
    song.lock.SetBoundThread(0);
}

TEST(TrackPhrasePlacement, APlainPhraseOnAPercussionTrackTakesTheTracksDrums)
{
    Song song;
    ShapeSong(song, 8192);
    Track* drums = AddPlainTrack(song, Track::kKindPercussion);
    auto snare = std::make_unique<drumpreset>();
    snare->SetName("Acoustic Snare");
    snare->note = 40;
    snare->show = 1;
    drums->drumMap.presets.push_back(std::move(snare));
    PhraseInstance* phrase = newPhrase(1024);
    phrase->def.notes.AddEvent(PhraseNoteEvent(0, 64, 38, 100));
    phrase->drumNames = "Acoustic Snare=38;";
    ASSERT_TRUE(drums->InsertPhrase(phrase, 0));
    EXPECT_EQ(phrase->def.notes.GetEvent(0)->note_index, 40);
}
