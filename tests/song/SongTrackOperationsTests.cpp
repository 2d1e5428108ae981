// Song: whole tracks: duplicates and the one-track clipboard through the track record, ghost
// tracks released into independent copies (also when their source is deleted), the queries
// over all tracks and the alternate track view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "tests/song/TrackPhraseFixtures.h"
#include "tests/song/TrackRecordFixtures.h"

namespace {

// Ids in list order, so a comparison covers the places of the tracks as well.
std::vector<int32> trackIds(const Song& song)
{
    std::vector<int32> ids;
    for (const Track* track : song.tracks)
        ids.push_back(track->GetId());
    return ids;
}

// "tick:note" of every note-on the track hands the player over the song's first 4096 ticks.
std::vector<std::string> renderedNotes(Track& track)
{
    // The events go into a list of the caller's, so this renders one track alone, without
    // rendering the song as played does.
    TFMIDIEventList list;
    track.RenderMIDIEvents(0, 4096, &list, false);
    std::vector<std::string> notes;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const TFMIDIEvent* event = list.EventAt(i);
        // The low four bits of a status byte are the channel. Masking them off lets a note-on of
        // any channel through, 0x93 as well as 0x90, and leaves out note-offs and controllers.
        if ((event->status & 0xF0) == 0x90)
            notes.push_back(std::to_string(event->tick) + ":" + std::to_string(event->data1));
    }
    return notes;
}

// "tick:note" of every note-on the song hands the player for the track over its first 4096
// ticks, the whole song rendered as for playing.
std::vector<std::string> played(Song& song, Track& track)
{
    // The whole song is rendered before the track's own event list is read, since a ghost depends
    // on another track. The result holds copies as strings, so it can still be compared after
    // later renders or after the track is gone.
    song.RenderMIDIEvents(0, 4096, 0, true);
    std::vector<std::string> notes;
    const TFMIDIEventList* list = track.GetEventList();
    for (int32 i = 0; i < list->CountEvents(); ++i) {
        const TFMIDIEvent* event = list->EventAt(i);
        if ((event->status & 0xF0) == 0x90)
            notes.push_back(std::to_string(event->tick) + ":" + std::to_string(event->data1));
    }
    return notes;
}

// A 4096-tick song whose first track, the source, plays a chord-root phrase over its first
// 1024 ticks, and a ghost of that track.
struct SourceAndGhost {
    // The source gets its phrase and is invalidated before the ghost is made. The ghost pointer is
    // not checked here; each test asserts it before relying on it.
    SourceAndGhost()
    {
        ShapeSong(song, 4096);
        source = AddPlainTrack(song);
        ChordRootPhrase(*source, 0, 1024);
        source->InvalidateAll(true);
        ghost = song.CreateGhostTrack(source, false);
    }
    // Members are built in this order and destroyed in reverse, so the libraries are there before
    // the song and outlast it. The two track pointers refer to tracks in the song's list and own
    // nothing.
    TrackRecordLibraries libraries;
    Song song;
    Track* source = nullptr;
    Track* ghost = nullptr;
};

TEST(SongTrackCopies, PasteBeforeAnyCopyThenRepeatedly)
{
    TrackRecordLibraries libraries;
    Song song;
    ShapeSong(song, 4096);
    Track* first = AddPlainTrack(song);
    Track* last = AddPlainTrack(song);
    EXPECT_EQ(song.PasteTrack(first), nullptr) << "nothing was copied";
    first->SetName("Lead");
    PutPhrase(*first, 512, 256);
    song.CopyTrack(first);
    // Both pastes go directly behind the same track, so the later one pushes the earlier back: ids
    // 3 and 4 end up as 1, 4, 3, 2.
    Track* pasted = song.PasteTrack(first);
    Track* again = song.PasteTrack(first);
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(trackIds(song), (std::vector<int32>{1, 4, 3, 2}));
    EXPECT_STREQ(again->GetName()->String(), "Lead");
    EXPECT_EQ(PositionsOf(*again), (std::vector<int32>{512}));
    EXPECT_EQ(song.GetSelectedTrack(0), again);
    EXPECT_EQ(song.GetSelectedTrack(1), nullptr) << "the only selected track";
    EXPECT_EQ(again->GetSong(), &song);
    // Cutting fills the clipboard too, replacing the "Lead" record. The paste with a null anchor
    // then goes to the end and takes the new id 5 instead of the old 2.
    song.CutTrack(last);
    EXPECT_EQ(trackIds(song), (std::vector<int32>{1, 4, 3}));
    Track* back = song.PasteTrack(nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(trackIds(song), (std::vector<int32>{1, 4, 3, 5}));

    song.trackClipboard.Reserve(0, 0);
    // The clipboard now starts with a tag and a number that make no track record. The paste has to
    // fail without leaving a partly read track in the list.
    song.trackClipboard.AddUInt32('junk').AddInt32(7);
    const int32 before = song.CountTracks();
    EXPECT_EQ(song.PasteTrack(first), nullptr) << "a record that does not read";
    EXPECT_EQ(song.CountTracks(), before);
}

TEST(SongTrackCopies, DuplicateTakesTheNextIdRightAfterItsSource)
{
    TrackRecordLibraries libraries;
    Song song;
    ShapeSong(song, 4096);
    Track* before = AddPlainTrack(song);
    Track* source = AddPlainTrack(song);
    Track* after = AddPlainTrack(song);
    // Source id and counter are set apart on purpose: the copy's 9 can only come from the counter,
    // as one more than the source's id would be 6.
    source->SetId(5);
    song.nextTrackId = 9;
    before->SetMidiThru(true);
    PutPhrase(*source, 0, 512);
    PutPhrase(*source, 1024, 512);
    Track* copy = song.DuplicateTrack(source, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetId(), 9);
    EXPECT_EQ(song.tracks.IndexOf(copy), 2);
    EXPECT_EQ(song.tracks.ItemAt(3), after);
    EXPECT_EQ(song.GetSelectedTrack(0), copy);
    EXPECT_EQ(song.GetSelectedTrack(1), nullptr) << "the only selected track";
    EXPECT_EQ(PositionsOf(*copy), (std::vector<int32>{0, 1024}));
    EXPECT_NE(copy->GetPhrase(0), source->GetPhrase(0)) << "phrases of its own";

    // The second argument asks for a channel of its own. The source sits on 4 and its neighbours
    // on 0 and 1, and the new copy has to hold the channel the song reports as free for it.
    source->SetChannel(4);
    before->SetChannel(0);
    after->SetChannel(1);
    Track* fresh = song.DuplicateTrack(source, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetChannel(), song.FindFreeChannel(fresh->GetInstrument()->kind, fresh));
    EXPECT_NE(fresh->GetChannel(), 4) << "a channel of its own";
}

TEST(SongTrackCopies, ACopyPlaysWhatItsOriginalPlays)
{
    // A ghost, a plain track and a source with a ghost, each duplicated, and the duplicate cut
    // and pasted back. The copy of a ghost follows the same source; the others are plain.
    enum class Original { Ghost, Plain, SourceWithGhost };
    struct Case {
        const char* what;
        Original original;
        bool cutAndPasted;
    };
    const std::vector<Case> cases = {
        {"a ghost", Original::Ghost, false},
        {"a ghost, its copy cut and pasted", Original::Ghost, true},
        {"a plain track", Original::Plain, false},
        {"a plain track, its copy cut and pasted", Original::Plain, true},
        {"a source with a ghost", Original::SourceWithGhost, false},
        {"a source with a ghost, its copy cut and pasted", Original::SourceWithGhost, true},
    };
    for (const Case& c : cases) {
        // A cut and several pastes change the song for good, so each case builds its own.
        SourceAndGhost bed;
        Song& song = bed.song;
        Track* source = bed.source;
        Track* ghost = bed.ghost;
        Track* plain = AddPlainTrack(song);
        // The plain track plays at 2048, away from the source's phrase at 0, so a copy that
        // followed the wrong track would give other ticks.
        ChordRootPhrase(*plain, 2048, 512);
        plain->InvalidateAll(true);
        ASSERT_NE(ghost, nullptr) << c.what;
        Track* original = c.original == Original::Ghost ? ghost : c.original == Original::Plain ? plain : source;
        // What the original plays is recorded before any copy exists, and serves for the copy and
        // for the original afterwards. It must not be empty, or two silent tracks would pass as
        // equal.
        const std::vector<std::string> expected = played(song, *original);
        ASSERT_FALSE(expected.empty()) << c.what;

        Track* copy = song.DuplicateTrack(original, false);
        ASSERT_NE(copy, nullptr) << c.what;
        if (c.cutAndPasted) {
            song.CutTrack(copy);
            // The paste returns a different track, so the pointer has to be replaced; the one from
            // before the cut is not used again.
            copy = song.PasteTrack(plain);
            ASSERT_NE(copy, nullptr) << c.what;
        }
        // For a ghost this is the source, so the copy is a second ghost of it and not a ghost of
        // the ghost. For the other two originals it is null, even where the source itself has a
        // ghost.
        EXPECT_EQ(copy->ghostOf, original->ghostOf) << c.what;
        EXPECT_FALSE(song.HasGhosts(copy)) << c.what;
        EXPECT_EQ(played(song, *copy), expected) << c.what;
        EXPECT_EQ(played(song, *original), expected) << c.what << ": the original is untouched";

        // A later paste of another track links nothing anew.
        song.CopyTrack(plain);
        // Reading another record must not disturb links that already exist, so every ghostOf is
        // checked again after it.
        ASSERT_NE(song.PasteTrack(plain), nullptr) << c.what;
        EXPECT_EQ(copy->ghostOf, original->ghostOf) << c.what;
        EXPECT_EQ(ghost->ghostOf, source) << c.what;
        EXPECT_EQ(plain->ghostOf, nullptr) << c.what;
        EXPECT_EQ(played(song, *copy), expected) << c.what;
    }
}

TEST(SongGhostTracks, DetachedGhostKeepsThePhrasesItMirrored)
{
    TrackRecordLibraries libraries;
    Song song;
    ShapeSong(song, 4096);
    Track* source = AddPlainTrack(song);
    Track* after = AddPlainTrack(song);
    ChordRootPhrase(*source, 0, 1024);
    ChordRootPhrase(*source, 2048, 512);
    Track* ghost = song.CreateGhostTrack(source, false);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->ghostOf, source);
    EXPECT_EQ(song.tracks.ItemAt(1), ghost);
    EXPECT_EQ(song.tracks.ItemAt(2), after);
    EXPECT_EQ(song.GetSelectedTrack(0), ghost);
    ASSERT_EQ(ghost->controllers.Count(), source->controllers.Count());
    for (int32 i = 0; i < ghost->controllers.Count(); ++i) {
        // Controllers with flag 0x4 on the source are the exception: their counterparts on the
        // ghost do not get 0x400. All the others do, and the source's own flags stay clear of it.
        const bool fixed = (source->controllers.ItemAt(i)->flags & 0x4) != 0;
        EXPECT_EQ((ghost->controllers.ItemAt(i)->flags & 0x400) != 0, !fixed) << "the ghost's controllers are off";
        EXPECT_EQ(source->controllers.ItemAt(i)->flags & 0x400, 0u);
    }
    // The ghost's phrases are looked at only after this render, which brings it in line with its
    // source.
    song.RenderPhrases2(true);
    EXPECT_EQ(PositionsOf(*ghost), (std::vector<int32>{0, 2048})) << "the ghost mirrors its source";
    EXPECT_TRUE(song.HasGhosts(source));

    song.DetachGhostTrack(ghost);
    EXPECT_EQ(ghost->ghostOf, nullptr);
    EXPECT_FALSE(song.HasGhosts(source));
    ASSERT_EQ(PositionsOf(*ghost), (std::vector<int32>{0, 2048}));
    EXPECT_EQ(ghost->GetPhrase(0)->def.notes.CountEvents(), 4) << "the source's notes, copied";
    // The source loses its phrase at 0 and has the other moved from 2048 to 3072. A ghost still
    // linked would show just 3072 after the next render.
    source->RemovePhrase(source->GetPhrase(0), true, true);
    source->GetPhrase(0)->SetPosition(3072);
    source->InvalidateAll(true);
    ghost->InvalidateAll(true);
    song.RenderPhrases2(true);
    EXPECT_EQ(PositionsOf(*ghost), (std::vector<int32>{0, 2048})) << "no longer following the source";
    EXPECT_EQ(ghost->GetPhrase(0)->def.notes.CountEvents(), 4);
    // The phrases carry one note per 256 ticks: 4 from the one of 1024 ticks and 2 from the one of
    // 512.
    EXPECT_EQ(renderedNotes(*ghost).size(), 6u) << "its own phrases play";

    Track* plain = AddPlainTrack(song);
    PutPhrase(*plain, 256, 256);
    song.DetachGhostTrack(plain);
    EXPECT_EQ(PositionsOf(*plain), (std::vector<int32>{256})) << "not a ghost: nothing changes";
}

TEST(SongGhostTracks, AGhostPlaysWhatItsSourcePlays)
{
    // What the song hands the player for each track: made as a ghost, and cut and pasted
    // back, with or without a change of its source while it was away.
    struct Case {
        const char* what;
        bool pasted;
        bool sourceChanged;
    };
    const std::vector<Case> cases = {
        {"made as a ghost", false, false},
        {"pasted back", true, false},
        {"pasted back after its source changed", true, true},
    };
    for (const Case& c : cases) {
        SourceAndGhost bed;
        Song& song = bed.song;
        Track* source = bed.source;
        Track* ghost = bed.ghost;
        ASSERT_NE(ghost, nullptr) << c.what;
        // Four notes come from the single phrase of 1024 ticks. The extra phrase of 512 ticks in
        // the last case adds two, which makes the 6 expected below.
        EXPECT_EQ(played(song, *ghost).size(), 4u) << c.what;
        if (c.pasted) {
            // While the ghost is away only its record exists. The source may change in the
            // meantime, and the paste has to link to the source as it is now, not to what it
            // played when the ghost was cut.
            song.CutTrack(ghost);
            if (c.sourceChanged) {
                ChordRootPhrase(*source, 2048, 512);
                source->InvalidateAll(true);
            }
            EXPECT_EQ(played(song, *source).size(), c.sourceChanged ? 6u : 4u) << c.what;
            ghost = song.PasteTrack(source);
            ASSERT_NE(ghost, nullptr) << c.what;
            ASSERT_EQ(ghost->ghostOf, source) << c.what;
        }
        // The source is rendered again after the paste, so both sides of the comparison come from
        // the same state of the song.
        const std::vector<std::string> fromSource = played(song, *source);
        EXPECT_EQ(played(song, *ghost), fromSource) << c.what;
    }
}

TEST(SongGhostTracks, CuttingTheSourceLeavesItsGhostsWhatTheyPlayed)
{
    SourceAndGhost bed;
    Song& song = bed.song;
    Track* source = bed.source;
    Track* ghost = bed.ghost;
    ASSERT_NE(ghost, nullptr);
    ChordRootPhrase(*source, 2048, 512);
    source->InvalidateAll(true);
    // This makes a chain: the second ghost follows the first, which follows the source. Cutting
    // the source may break only the first link.
    Track* ghostOfGhost = song.CreateGhostTrack(ghost, false);
    ASSERT_NE(ghostOfGhost, nullptr);
    // A phrase of another track that repeats the source's first phrase at its own place.
    Track* other = AddPlainTrack(song);
    PhraseInstance* repeat = PutPhrase(*other, 3072, 1024);
    // This link is between phrases, not tracks: a phrase in a plain track takes its notes from a
    // phrase of the source. It has to be released as well when the source goes.
    repeat->ghostOf = source->GetPhrase(0);
    other->InvalidateAll(true);
    // All expectations are taken before the cut, because the source pointer is not used after it.
    const std::vector<std::string> expected = played(song, *source);
    ASSERT_EQ(played(song, *ghost), expected);
    const std::vector<std::string> repeated = played(song, *other);
    ASSERT_FALSE(repeated.empty());

    // Everything that drew on the source must have its own copy of the notes by the time this
    // returns. The ghost keeps both phrases, at 0 and 2048, and the repeating phrase gets the 4
    // notes of its master.
    song.CutTrack(source);
    EXPECT_EQ(ghost->ghostOf, nullptr) << "its source is gone";
    EXPECT_EQ(ghostOfGhost->ghostOf, ghost) << "the ghost it follows is still there";
    EXPECT_EQ(PositionsOf(*ghost), (std::vector<int32>{0, 2048}));
    EXPECT_EQ(played(song, *ghost), expected) << "phrases of its own";
    EXPECT_EQ(played(song, *ghostOfGhost), expected);
    EXPECT_EQ(repeat->ghostOf, nullptr) << "its master is gone";
    EXPECT_EQ(repeat->def.notes.CountEvents(), 4) << "notes of its own";
    EXPECT_EQ(played(song, *other), repeated);

    // The source comes back as a new track. The former ghost now has phrases of its own and must
    // not be linked to it again.
    Track* back = song.PasteTrack(nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(played(song, *back), expected);
    EXPECT_EQ(ghost->ghostOf, nullptr) << "the pasted track has an id of its own";
    EXPECT_FALSE(song.HasGhosts(back));
}

TEST(SongTrackQueries, PortsSelectionAndOutputs)
{
    Song song;
    ShapeSong(song, 4096);
    Track* a = AddPlainTrack(song);
    Track* b = AddPlainTrack(song);
    Track* c = AddPlainTrack(song);
    a->midiPort = 0;
    b->midiPort = 1;
    c->midiPort = 0;
    TArray<int32> ports;
    // A leftover entry shows that the list is emptied first: afterwards it holds only ports 0 and
    // 1. The result is 3, one for each track, although two of them share port 0.
    ports.Add(42);
    EXPECT_EQ(song.CollectMidiPorts(ports), 3);
    ASSERT_EQ(ports.Count(), 2);
    EXPECT_EQ(ports[0], 0);
    EXPECT_EQ(ports[1], 1);
    EXPECT_TRUE(song.IsMidiOnly());

    b->SetMarked(true);
    c->SetMarked(true);
    EXPECT_EQ(song.CountMarkedTracks(), 2);
    PhraseInstance* phrase = PutPhrase(*c, 0, 256);
    phrase->id = 77;
    EXPECT_EQ(song.FindPhraseById(77), phrase);
    EXPECT_TRUE(song.ContainsPhrase(phrase));
    // The phrase sits on a track, which makes it part of the song but not of a phrase pool.
    EXPECT_FALSE(song.IsInAnyPhrasePool(phrase));
    EXPECT_EQ(song.FindPhraseById(78), nullptr);

    TObjectList<SharedPluginInstance*> shared;
    EXPECT_EQ(song.ListSharedPluginInstances(shared), 3);
    EXPECT_TRUE(shared.IsEmpty()) << "plug-ins are data only: no running instance";

    Track* audio = song.AddAudioTrack();
    audio->levels[0] = 1.0f;
    audio->levels[1] = 0.5f;
    // One call scales each level by 0.8, so 1.0 becomes 0.8 and 0.5 becomes 0.4.
    song.DecayAudioLevels();
    EXPECT_FLOAT_EQ(audio->levels[0].load(), 0.8f);
    EXPECT_FLOAT_EQ(audio->levels[1].load(), 0.4f);
    EXPECT_FALSE(song.IsMidiOnly()) << "an audio track";
    EXPECT_EQ(song.GetLongestLineLength(), 4096);
}

TEST(SongTrackQueries, SharedPluginInstancesAndReloads)
{
    Song song;
    ShapeSong(song, 4096);
    // Only the address of this variable matters. It stands in for a running plug-in instance, and
    // four tracks holding the same address count as sharing it.
    int running = 0;
    std::vector<Track*> users;
    for (const char* name : {"One", "Two", "Three", "Four"}) {
        Track* track = AddPlainTrack(song);
        track->SetName(name);
        Instrument* instrument = track->GetInstrument();
        instrument->kind = Instrument::kKindVSTi;
        instrument->name = "Synth";
        instrument->pluginData = &running;
        users.push_back(track);
    }
    AddPlainTrack(song)->SetName("Plain");
    TObjectList<SharedPluginInstance*> shared;
    // The result covers all five tracks, the plain one included, while the list gets one entry per
    // shared instance.
    EXPECT_EQ(song.ListSharedPluginInstances(shared), 5);
    ASSERT_EQ(shared.Count(), 1);
    const SharedPluginInstance* entry = shared.First();
    EXPECT_EQ(entry->count, 4);
    EXPECT_EQ(entry->instance, &running);
    // The entry counts four users but its text names no more than three, so "Four" must not
    // appear. Channel names are read from the tracks, as those are what the text shows.
    const std::string expected = std::string("Synth (existing instance used in '") +
        users[0]->GetChannelName()->String() + "', '" + users[1]->GetChannelName()->String() + "', '" +
        users[2]->GetChannelName()->String() + "'";
    EXPECT_EQ(std::string(entry->text.String()), expected) << "the first three tracks named";

    Instrument* instrument = users[0]->GetInstrument();
    // With no instance and a file name set, the reload has to leave kind, name and file as they
    // were.
    instrument->pluginData = nullptr;
    instrument->file = "synth.so";
    song.ReloadTrackPlugin(users[0]);
    EXPECT_EQ(instrument->kind, Instrument::kKindVSTi);
    EXPECT_STREQ(instrument->name.String(), "Synth");
    EXPECT_STREQ(instrument->file.String(), "synth.so") << "assigned again as written";
    EXPECT_FALSE(song.IsMidiOnly()) << "a plug-in instrument";
}

TEST(SongAlternateView, SwitchedOnOnceAndRestored)
{
    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    // The three values differ from one another, so the checks can tell which one ended up where.
    track->height = 100;
    track->altHeight = 40;
    track->viewValue = 7;
    auto* controller = new PhraseController;
    controller->AddParam(-1)->displayFlags = PhraseControllerParam::kDisplayAutomationLane;
    // This parameter already carries the alternate flag but not the lane flag. After the switch it
    // has neither, so an old alternate flag is cleared and not merely added to.
    controller->AddParam(-1)->displayFlags = 0x4;
    track->controllers.Add(controller);
    track->curves = new MIDICCCurveSet;
    MIDICCCurve* curve = track->curves->AddCurve(7, 0, false, -1);
    ASSERT_NE(curve, nullptr);
    curve->flags = Track::kCurveAutomationMarked;

    song.SetAlternateView(true, true, true);
    EXPECT_EQ(track->height, 40);
    // In bits, 7 is 0x07 and 139 is 0x8B: 0x80 and 0x08 are set, 0x04 is cleared and the lowest
    // two stay.
    EXPECT_EQ(track->viewValue, 139);
    EXPECT_EQ(controller->params[0].displayFlags, 0x4u) << "the lane flag moved to the alternate one";
    EXPECT_EQ(controller->params[1].displayFlags, 0x0u);
    EXPECT_EQ(curve->flags, 0x10);
    // The height is changed by hand while the alternate view is on. If the second call switched
    // again, it would save 55 over the normal height of 100, and that could not be restored.
    track->height = 55;
    song.SetAlternateView(true, true, true);
    EXPECT_EQ(track->height, 55) << "a second switch changes nothing";
    EXPECT_EQ(track->savedHeight, 100);

    // Switching back restores the saved height of 100 and keeps the 55 as the alternate height, so
    // a change made in the alternate view replaces the former 40. The lane and curve flags return
    // to their normal bits.
    song.SetAlternateView(false, false, false);
    EXPECT_EQ(track->height, 100);
    EXPECT_EQ(track->viewValue, 7);
    EXPECT_EQ(track->altHeight, 55);
    EXPECT_EQ(controller->params[0].displayFlags & 0x2u, 0x2u);
    EXPECT_EQ(curve->flags & 0x02, 0x02);

    song.SetAlternateHeights(30.0f);
    EXPECT_EQ(track->altHeight, 30);
    // A height of 0 is not stored as such: the alternate height becomes 100, the height the track
    // has at this point.
    song.SetAlternateHeights(0.0f);
    EXPECT_EQ(track->altHeight, 100);
}

} // namespace
