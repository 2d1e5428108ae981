// A track's phrases against the song's harmony: notes described anew keep their sound and
// take the transposition into them, a definition given to a ghost chain with each length mode,
// chords detected in a phrase written into the song, a chord applied over a fragment, and one
// phrase generated again.
#include <gtest/gtest.h>

#include <vector>

#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Marks every track for a full rebuild before rendering, so that workingNotes are worked out again
// even where a test has changed a definition's notes directly.
void Render(Song& song)
{
    for (int32 i = 0; i < song.CountTracks(); ++i)
        song.GetTrack(i)->InvalidateAll(true);
    song.RenderPhrases();
}

// Reads the rendered pitches from workingNotes, not the description in def.notes, so the result is
// only current after Render. Comparing two of these lists shows whether a new description still
// sounds the same.
std::vector<int32> Sounds(const PhraseInstance& phrase)
{
    std::vector<int32> notes;
    for (const PhraseNoteEvent& event : phrase.workingNotes.events)
        notes.push_back(event.note_rendered);
    return notes;
}

std::vector<int32> Starts(const PhraseNoteList& list)
{
    std::vector<int32> starts;
    for (const PhraseNoteEvent& event : list.events)
        starts.push_back(event.start);
    return starts;
}

// Scale degrees 0, 2 and 4 one after another, then the chord's notes 0 and 1.
PhraseInstance* MixedPhrase(Track& track, int32 position)
{
    PhraseInstance* phrase = PutPhrase(track, position, 1280);
    phrase->def.length = 1280;
    phrase->def.notes.len = 1280;
    for (int32 i = 0; i < 3; ++i) {
        PhraseNoteEvent event;
        event.Init(i * 256, 128, i * 2, 0, 0);
        phrase->def.notes.AppendEvent(event);
    }
    for (int32 i = 0; i < 2; ++i) {
        PhraseNoteEvent event;
        // The additional last argument makes these chord notes instead of scale degrees. They
        // start at 768 and 1024, after the degrees at 0, 256 and 512, and the last one ends at
        // 1152, inside the phrase's 1280 ticks.
        event.Init(768 + i * 256, 128, i, 0, 0, 0);
        phrase->def.notes.AppendEvent(event);
    }
    return phrase;
}

} // namespace

TEST(TrackStructureNotes, ConvertedNotesSoundTheSameWithoutTransposition)
{
    for (int32 kind : {0, 1, 3, 6}) {
        SCOPED_TRACE(kind);
        // Song and phrase are built anew for each kind, because a conversion rewrites the phrase's
        // notes and would leave the next kind a different starting point.
        Song song;
        ShapeSong(song, 4096);
        Track* track = AddPlainTrack(song);
        PhraseInstance* phrase = MixedPhrase(*track, 0);
        phrase->SetTranspose(2, 2, false);
        Render(song);
        const std::vector<int32> before = Sounds(*phrase);
        track->ConvertPhraseNotes(kind, phrase);
        // The transposition now lives in the notes, so the amount must drop to 0 or the next
        // render would apply it a second time. The mode is kept.
        EXPECT_EQ(phrase->GetTransposeAmount(), 0);
        EXPECT_EQ(phrase->GetTransposeMode(), 2);
        Render(song);
        EXPECT_EQ(Sounds(*phrase), before);
    }
}

TEST(TrackStructureNotes, NotesFoldedIntoScaleSteps)
{
    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    PhraseInstance* phrase = MixedPhrase(*track, 0);
    phrase->SetTranspose(2, 2, false);
    Render(song);
    const std::vector<int32> before = Sounds(*phrase);
    track->ConvertPhraseNotesToSteps(phrase);
    // Every note must end up with no chromatic steps and no octave of its own. The pitch they
    // carried has to move into the rest of the description, which the second render checks by
    // sound.
    for (const PhraseNoteEvent& event : phrase->def.notes.events) {
        EXPECT_EQ(event.steps, 0);
        EXPECT_EQ(event.oct, 0);
    }
    Render(song);
    EXPECT_EQ(Sounds(*phrase), before);
}

TEST(TrackStructureNotes, ADefinitionGivenToAGhostChain)
{
    PhraseDef empty;
    empty.notes.len = 0;
    PhraseDef longer;
    longer.length = 2048;
    longer.notes.len = 2048;
    for (int32 start : {0, 512, 1024, 1536}) {
        PhraseNoteEvent event;
        event.Init(start, 128, 0, 0, 0, 0);
        longer.notes.AppendEvent(event);
    }
    // The longer definition has 2048 ticks and goes onto phrases of 1024. Mode 1 keeps the starts
    // below 1024, which are 0 and 512; mode 2 halves every start, so 1536 becomes 768; mode 0 lets
    // the phrases grow to 2048.
    const struct {
        const char* name;
        const PhraseDef* definition;
        int32 mode;
        int32 length;
        std::vector<int32> starts;
    } cases[] = {
        {"length 0 keeps the lengths", &empty, 0, 1024, {}},
        {"mode 1 cuts the notes", &longer, 1, 1024, {0, 512}},
        {"mode 2 scales the notes", &longer, 2, 1024, {0, 256, 512, 768}},
        {"mode 0 takes the definition's length", &longer, 0, 2048, {0, 512, 1024, 1536}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Song song;
        ShapeSong(song, 8192);
        Track* track = AddPlainTrack(song);
        PhraseInstance* root = PutPhrase(*track, 0, 1024);
        // The spacing leaves room for the longest case: at 2048 ticks the root ends where the
        // ghost starts, and the ghost ends at 4096 where the unrelated phrase starts.
        PhraseInstance* ghost = PutPhrase(*track, 2048, 1024);
        ghost->ghostOf = root;
        PhraseInstance* other = PutPhrase(*track, 4096, 512);
        // The definition is handed to the ghost, not to its root, yet both must take it. The third
        // phrase, which is outside the chain, keeps its 512 ticks.
        track->ApplyDefinitionToGhosts(ghost, c.definition, true, c.mode);
        for (PhraseInstance* member : {root, ghost}) {
            EXPECT_EQ(member->GetLength(), c.length);
            EXPECT_EQ(Starts(member->def.notes), c.starts);
        }
        EXPECT_EQ(other->GetLength(), 512);
        EXPECT_EQ(root->history.Count(), 0);
    }
}

TEST(TrackStructureNotes, BlockChordsOfAPhraseBecomeTheSongsChords)
{
    TestChordTypes types;
    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    PhraseInstance* phrase = PutPhrase(*track, 0, 4096);
    phrase->def.length = 4096;
    phrase->def.notes.len = 4096;
    // C, F, G and C major as MIDI notes, one bar each. Their lowest notes are the roots: 60, 53,
    // 55 and 60 modulo 12 give the 0, 5, 7 and 0 expected of the song's chords.
    const std::vector<std::vector<int32>> bars = {{60, 64, 67}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67}};
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        for (int32 note : bars[bar])
            phrase->def.notes.AddEvent(PhraseNoteEvent(int32(bar) * 1024, 1024, note, 100));
    }
    Render(song);
    const std::vector<int32> before = Sounds(*phrase);
    track->DetectChordsIntoSong(3, phrase, 0, &types);
    song.UpdateTree();
    EXPECT_EQ(LeafSpans(song), (std::vector<std::string>{"0+1024", "1024+1024", "2048+1024", "3072+1024"}));
    std::vector<int32> roots;
    for (SongFragment* leaf : LeavesOf(song))
        roots.push_back(leaf->chord.GetRoot());
    EXPECT_EQ(roots, (std::vector<int32>{0, 5, 7, 0}));
    ASSERT_TRUE(track->HasPhrase(phrase));
    // The notes went in as absolute pitches and are now described against the detected chords. The
    // render that follows proves that the new harmony and the new description together give the
    // old sound.
    EXPECT_EQ(phrase->def.notes.events[0].flags & NOTE_ABSOLUTE, 0u);
    Render(song);
    EXPECT_EQ(Sounds(*phrase), before);
}

TEST(TrackStructureNotes, AChordAppliedOverAFragment)
{
    TestChordTypes types;
    Song song;
    BuildSong(song, {{{1024, 1024, 1024}}});
    song.UpdateTree();
    Track* plain = AddPlainTrack(song);
    Track* drums = AddPlainTrack(song, Track::kKindPercussion);
    Track* audio = AddPlainTrack(song, Track::kKindAudio);
    // Runs from 768 to 2048 and so begins before the middle fragment, which spans 1024 to 2048.
    // The next phrase starts exactly at 2048, where the fragment ends, and must count as outside.
    PhraseInstance* over = MixedPhrase(*plain, 768);
    PhraseInstance* outside = MixedPhrase(*plain, 2048);
    PhraseInstance* drumPhrase = MixedPhrase(*drums, 1024);
    PhraseInstance* audioPhrase = MixedPhrase(*audio, 1024);
    Render(song);
    // The flags are noted after the render, so that only changes made by applying the chord can
    // show up in the comparison.
    const uint32 drumFlags = drumPhrase->def.notes.events[0].flags;
    const uint32 audioFlags = audioPhrase->def.notes.events[0].flags;
    const uint32 outsideFlags = outside->def.notes.events[0].flags;
    for (int32 i = 0; i < song.CountTracks(); ++i)
        song.GetTrack(i)->dirty = false;

    SongFragment* middle = ChordOf(song, 0, 0, 1);
    const BasicChord f("F");
    EXPECT_EQ(SongFragment::ApplyChordToPhrases(middle, &f), 3);
    EXPECT_EQ(middle->chord.GetRoot(), 5);
    // The chord was made from a name alone, so its place must come from the fragment: the stored
    // chord keeps the fragment's start and length.
    EXPECT_EQ(middle->chord.position, 1024);
    EXPECT_EQ(middle->chord.length, 1024);
    EXPECT_NE(over->def.notes.events[0].flags & NOTE_HAS_SOURCE, 0u);
    EXPECT_EQ(over->noteKind, 3);
    EXPECT_EQ(drumPhrase->def.notes.events[0].flags, drumFlags);
    EXPECT_EQ(audioPhrase->def.notes.events[0].flags, audioFlags);
    EXPECT_EQ(outside->def.notes.events[0].flags, outsideFlags);
    // The drum and audio tracks are marked dirty too, although their notes were left alone.
    for (int32 i = 0; i < song.CountTracks(); ++i) {
        EXPECT_TRUE(song.GetTrack(i)->dirty);
    }
}

TEST(TrackStructureNotes, RegeneratingOnePhrase)
{
    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    PhraseInstance* phrase = ChordRootPhrase(*track, 0, 1024);
    track->dirty = false;
    // Neither a null phrase nor one that is not on the track may have any effect, so the track has
    // to stay clean.
    track->RegeneratePhrase(nullptr);
    PhraseInstance loose(nullptr);
    track->RegeneratePhrase(&loose);
    EXPECT_FALSE(track->dirty);
    // The four notes are in workingNotes as soon as the call returns, without a RenderPhrases in
    // between. The track is left dirty with a full rebuild pending, so its events still follow.
    track->RegeneratePhrase(phrase);
    EXPECT_EQ(phrase->workingNotes.CountEvents(), 4);
    EXPECT_EQ(phrase->workingNotes.HighestNote(), 60);
    EXPECT_TRUE(track->dirty);
    EXPECT_TRUE(track->fullRebuild);
}
