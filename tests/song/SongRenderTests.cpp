// Song rendering: the two cached windows of the event lists, the instrument filter, and the
// order in which a pass renders ghost tracks and the tracks that read other tracks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "music/instruments/Instrument.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseController.h"
#include "music/song/SongFragment.h"
#include "core/PThread.h"
#include "music/phrases/PhraseDef.h"
#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Adds a track with one phrase over the first 1024 ticks and marks it as changed, so that the next
// pass has something to render. The caller picks the id, which some tests use as a reference to
// the track.
Track* trackWithNotes(Song& song, int32 id)
{
    Track* track = AddPlainTrack(song);
    track->SetId(id);
    ChordRootPhrase(*track, 0, 1024);
    track->InvalidateAll(true);
    return track;
}

// The bounds are kept per slot, so they have to be read through the index of the slot in use; the
// other slot may hold an older window.
int32 currentStart(Song& song) { return song.renderStart[song.renderSlot.load()]; }
int32 currentEnd(Song& song) { return song.renderEnd[song.renderSlot.load()]; }

} // namespace

TEST(SongRender, WindowsAreClampedToTheSong)
{
    struct Case {
        int32 from, to, start, end;
    };
    // The end is exclusive and may reach one past the song's length, 4097 for 4096 ticks, so tick
    // 4096 itself can still be rendered. A window wholly behind the song shrinks to that one tick:
    // 5000 to 6000 becomes 4096 to 4097.
    const std::vector<Case> cases = {
        {5000, 6000, 4096, 4097}, {0, 9000, 0, 4097}, {100, 4096, 100, 4096}, {4096, 4097, 4096, 4097}};
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 4096);
        trackWithNotes(song, 1);
        song.RenderMIDIEvents(c.from, c.to, 0, true);
        EXPECT_EQ(currentStart(song), c.start) << c.from << ".." << c.to;
        EXPECT_EQ(currentEnd(song), c.end) << c.from << ".." << c.to;
    }
}

TEST(SongRender, TheTwoCachedWindowsAreServedAgainUntilAnEdit)
{
    Song song;
    ShapeSong(song, 4096);
    Track* track = trackWithNotes(song, 1);
    EXPECT_TRUE(song.RenderPhrases()) << "the new track is dirty";

    Song fresh;
    ShapeSong(fresh, 4096);
    // A result of 1 is what a window served from the cache returns, without rendering.
    EXPECT_EQ(fresh.RenderMIDIEvents(0, 0, 0, true), 1) << "a new song caches (0, 0) in both slots";

    const int32 first = song.RenderMIDIEvents(0, 1024, 0, true);
    // The count has to be above 1, or a real rendering could not be told from a cache hit in the
    // checks below.
    ASSERT_GT(first, 1);
    const int32 slot = song.renderSlot.load();
    TFMIDIEventList* list = track->GetEventList();
    EXPECT_EQ(song.RenderMIDIEvents(0, 1024, 0, true), 1);
    EXPECT_EQ(song.renderSlot.load(), slot);
    EXPECT_EQ(track->GetEventList(), list);
    // The list still holds what the first call produced, so the hit neither emptied it nor added
    // the events twice.
    EXPECT_EQ(list->CountEvents(), first);

    // The window asked for next is the same as before, so the change to the track is the sole
    // reason to render it again.
    track->InvalidateAll(false);
    EXPECT_EQ(song.RenderMIDIEvents(0, 1024, 0, true), first) << "an edit renders again";
    EXPECT_NE(song.renderSlot.load(), slot) << "into the other slot";

    // A, B, A, B: each window once.
    std::vector<int32> results;
    for (int32 round = 0; round < 2; round++) {
        // The two windows take turns, which a cache of one slot would miss on each call. With two
        // slots the second round finds both of them.
        results.push_back(song.RenderMIDIEvents(512, 1024, 0, true));
        results.push_back(song.RenderMIDIEvents(0, 512, 0, true));
    }
    // A weaker check than the next one: this window may hold a single event, and that would give
    // the same number as a cache hit.
    EXPECT_GT(results[0], 0);
    EXPECT_GT(results[1], 1);
    EXPECT_EQ(results[2], 1);
    EXPECT_EQ(results[3], 1);
    // The slot in use belongs to the window asked for last, also when that window came from the
    // cache.
    EXPECT_EQ(currentStart(song), 0);
    EXPECT_EQ(currentEnd(song), 512);
}

TEST(SongRender, TheInstrumentFilterPicksTracksByInstrumentKind)
{
    struct Case {
        int32 filter;
        std::vector<bool> rendered; // MIDI, soundfont, VST3
    };
    // Filter 0 lets all three kinds through, 1 picks the MIDI instrument and 4 the soundfont. The
    // VST3 track stays empty under both of the narrower filters.
    const std::vector<Case> cases = {{0, {true, true, true}}, {1, {true, false, false}}, {4, {false, true, false}}};
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 4096);
        std::vector<Track*> tracks = {trackWithNotes(song, 1), trackWithNotes(song, 2), trackWithNotes(song, 3)};
        // The kinds have to be set before rendering, which reads them to choose the tracks. The
        // first track keeps the kind it was created with.
        tracks[1]->GetInstrument()->kind = Instrument::kKindSoundfont;
        tracks[2]->GetInstrument()->kind = Instrument::kKindVST3;
        song.RenderMIDIEvents(0, 1024, c.filter, true);
        for (size_t i = 0; i < tracks.size(); i++)
            EXPECT_EQ(tracks[i]->GetEventList()->CountEvents() > 0, c.rendered[i]) << "filter " << c.filter << " track " << i;
    }
}

TEST(SongRender, GhostTracksRenderAfterTheirSourcesByLevel)
{
    // Listed C, B, A; B mirrors A and C mirrors B: one pass in list order gives C level 1 only.
    Song song;
    ShapeSong(song, 4096);
    Track* c = AddPlainTrack(song);
    Track* b = AddPlainTrack(song);
    // Added last though the others depend on it, so rendering in list order would reach the ghosts
    // before their source.
    Track* a = trackWithNotes(song, 3);
    ChordRootPhrase(*a, 2048, 512);
    b->ghostOf = a;
    c->ghostOf = b;
    b->InvalidateAll(true);
    c->InvalidateAll(true);
    EXPECT_TRUE(song.RenderPhrases());
    EXPECT_EQ(a->renderOrder, 0.0f);
    EXPECT_EQ(b->renderOrder, 1.0f);
    // C is looked at first, while B still has level 0, and so gets 1 like B. The levels alone
    // therefore do not put B before C.
    EXPECT_EQ(c->renderOrder, 1.0f);
    for (Track* track : {a, b, c}) {
        EXPECT_TRUE(track->renderedInPass);
        EXPECT_FALSE(track->dirty);
        // Both ghosts end with the starts of the source's two phrases, so C received its notes
        // through B although they share a level.
        EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 2048}));
    }
    EXPECT_FALSE(song.RenderPhrases()) << "nothing is dirty any more";
}

TEST(SongRender, TracksGhostingEachOtherEndThePass)
{
    Song song;
    ShapeSong(song, 4096);
    Track* a = trackWithNotes(song, 1);
    Track* b = trackWithNotes(song, 2);
    Track* plain = trackWithNotes(song, 3);
    // The links are set by hand, so the step that cuts rings after reading has not run and the
    // renderer meets the ring itself.
    a->ghostOf = b;
    b->ghostOf = a;
    EXPECT_TRUE(song.RenderPhrases());
    // Each of the two waits for the other, so neither is rendered. The pass must still end and
    // serve the independent track.
    EXPECT_FALSE(a->renderedInPass);
    EXPECT_FALSE(b->renderedInPass);
    EXPECT_TRUE(plain->renderedInPass);
}

TEST(SongRender, ATrackReadingAnotherRendersAfterItAndAgainWhenItChanged)
{
    Song song;
    ShapeSong(song, 4096);
    // Stands before the track it reads, so list order alone would render it too early.
    Track* reader = trackWithNotes(song, 1);
    Track* reference = trackWithNotes(song, 2);
    auto* variation = new PhraseController;
    // This flag makes the controller's first parameter the id of the track to read. Parameters are
    // floats, so the id is stored as one.
    variation->flags |= PhraseControllerFlags::TrackReference;
    variation->AddParam(-1);
    variation->GetParam(0)->SetAutomated(false);
    variation->GetParam(0)->value = float(reference->GetId());
    reader->GetPhrase(0)->variations.Add(variation);
    EXPECT_TRUE(song.RenderPhrases());
    EXPECT_EQ(reference->renderOrder, 0.0f);
    EXPECT_EQ(reader->renderOrder, 1.0f);
    // The link back from the source is filled in by the pass. It lets a later change of the source
    // reach its readers.
    EXPECT_TRUE(reference->dependentTracks.HasItem(reader));
    EXPECT_FALSE(reader->dirty);

    // The reader is not touched here, so it can be rendered again just because the track it reads
    // has changed.
    reference->InvalidateRange(0, 256, false);
    EXPECT_TRUE(song.RenderPhrases());
    EXPECT_FALSE(reader->dirty) << "re-rendered in the same pass";
    EXPECT_TRUE(reader->renderedInPass);
}

TEST(SongRender, SplittingAGhostPhraseRendersAtOnce)
{
    Song song;
    ShapeSong(song, 4096);
    Track* track = trackWithNotes(song, 1);
    PhraseInstance* source = track->GetPhrase(0);
    PhraseInstance* ghost = PutPhrase(*track, 2048, 1024);
    ghost->ghostOf = source;
    // Renders everything first, so the track is clean before the split and the ghost has its
    // notes.
    song.RenderPhrases();
    PhraseInstance* right = ghost->Split(2560);
    ASSERT_NE(right, nullptr);
    // No pass is started after the split, so the track can be clean and both halves filled just
    // because the split rendered them itself.
    EXPECT_FALSE(track->dirty);
    EXPECT_EQ(ghost->def.notes.CountEvents(), 2);
    EXPECT_EQ(right->def.notes.CountEvents(), 2);
    // The right half is handed to the caller and not put into the track, so the test has to free
    // it.
    delete right;
}

TEST(SongRender, AChordChangeMarksTheChordFollowingPhrasesOverTheFragment)
{
    // Chords of 512 ticks each; the middle one changes.
    Song song;
    BuildSong(song, {{{512, 512, 512}}});
    song.UpdateTree();
    Track* track = AddPlainTrack(song);
    struct Case {
        int32 position, length;
        bool followsChords, marked;
    };
    // The changed chord covers 512 to 1024 with an exclusive end. A phrase from 0 to 600 reaches
    // into it and one from 1000 shares its last 24 ticks. Those that end at 512 or start at 1024
    // merely touch it, and the phrase that does not follow chords is left alone in spite of its
    // overlap.
    const std::vector<Case> cases = {
        {512, 512, true, true}, {0, 600, true, true}, {1000, 600, true, true},
        {512, 512, false, false}, {1024, 512, true, false}, {0, 512, true, false},
    };
    std::vector<PhraseInstance*> phrases;
    for (const Case& c : cases) {
        PhraseInstance* phrase = PutPhrase(*track, c.position, c.length);
        phrase->def.generator = std::make_unique<PhraseController>();
        // Bit 0x80 of the generator's flags is what makes a phrase follow the chords.
        phrase->def.generator->flags = c.followsChords ? 0x80 : 0;
        phrases.push_back(phrase);
    }
    // The player's thread holds the song, so the marks stay to be seen.
    song.lock.SetBoundThread(CurrentThreadId() + 1000);
    EXPECT_TRUE(song.MarkPhrasesForChordChange(ChordOf(song, 0, 0, 1)));
    for (size_t i = 0; i < cases.size(); i++) {
        const bool marked = (phrases[i]->def.flags & PhraseDefFlags::NeedsRegeneration) != 0;
        EXPECT_EQ(marked, cases[i].marked) << "phrase at " << cases[i].position;
    }
    EXPECT_TRUE(track->dirty);
    // Unbinds the lock again, so the call with a null fragment fails because of the null and not
    // because of the lock.
    song.lock.SetBoundThread(0);
    EXPECT_FALSE(song.MarkPhrasesForChordChange(nullptr));
}
