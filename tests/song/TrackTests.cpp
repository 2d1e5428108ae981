// Track: what a new track is made with (channel, height, colour, default controller), free
// channels from the song, shown names of templates and ghosts, the three instrument
// assignments with what they send, shared soundfonts outliving a track, the dirty range and
// the dump.
#include "music/song/track/Track.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "draw/FontManager.h"
#include "music/song/Song.h"
#include "tests/instruments/RecordingOutput.h"
#include "ui/UIElement.h"

namespace {

// The kind stays at the Instrument default, which the tests use as a MIDI preset; a test that
// needs another kind sets it on the returned copy.
Instrument midiPreset(const char* name, int32 function = 0)
{
    Instrument preset;
    preset.name = name;
    preset.function = function;
    return preset;
}

// The file is given relative to the folder registered with the output, so "A.sf2" is counted there
// as "/sf/A.sf2". The preset only holds the folder and the name; loading happens when a track
// takes it.
Instrument soundfontPreset(RecordingOutput& output, const char* file)
{
    Instrument preset;
    preset.name = file;
    preset.kind = Instrument::kKindSoundfont;
    preset.soundfontFolder = output.AddSoundfontFolder("/sf", false);
    preset.file = file;
    preset.program = 0;
    preset.bank = 0;
    return preset;
}

TEST(Track, Construction)
{
    Instrument audio;
    audio.kind = Track::kAudioInstrumentKind;
    const Instrument drums = midiPreset("Standard Kit", Track::kPercussionFunction);
    struct Case {
        const char* what;
        int32 kind, id;
        const Instrument* instrument;
        int32 channel;
        bool needsChannel;
        const char* controller;
        float hue;
    };
    // The hue is 180 plus 50 for each id, taken modulo 360: id 1 gives 230 and id 4 gives 380,
    // shown as 20. A track without an instrument sits on channel 0 and still needs a channel,
    // while any instrument settles that. "Audio Gain" comes from either an audio track or an audio
    // instrument.
    const Case cases[] = {
        {"no song, no instrument", Track::kKindInstrument, 1, nullptr, 0, true, "Expression", 230},
        {"second id", Track::kKindInstrument, 2, nullptr, 0, true, "Expression", 280},
        {"hue wraps at 360", Track::kKindPercussion, 4, &drums, 9, false, "Expression", 20},
        {"the metronome keeps fmod's sign", Track::kKindInstrument, Track::kMetronomeId, nullptr, 0, true,
            "Expression", -140},
        {"audio track", Track::kKindAudio, 3, nullptr, 0, true, "Audio Gain", 330},
        {"audio instrument on an instrument track", Track::kKindInstrument, 3, &audio, 0, false, "Audio Gain", 330},
        {"rhythm track", Track::kKindRhythm, 5, nullptr, 0, true, nullptr, 70},
        {"folder", Track::kKindFolder, 6, nullptr, 0, true, "Expression", 120},
    };
    // The application loads its fonts before it makes songs.
    FontManager::Get()->LoadBuiltinFont();
    // The expected heights come from the same scaling and font calls the interface uses, so they
    // hold at any display scale. The font must be loaded first, and the two assertions below keep
    // a height of 0 from passing unnoticed.
    const int32 rowHeight = int32(UIElement::Scaled(10.0f));
    const int32 folderHeight = int32(2.0f * FontManager::Get()->TextHeight(nullptr));
    ASSERT_GT(rowHeight, 0);
    ASSERT_GT(folderHeight, 0);
    for (const Case& c : cases) {
        const Track track(c.kind, c.id, c.instrument, nullptr, false);
        EXPECT_EQ(track.GetChannel(), c.channel) << c.what;
        EXPECT_EQ(track.needsChannel, c.needsChannel) << c.what;
        // A rhythm track has no default controller, so there is no first item whose name could be
        // compared.
        if (c.controller == nullptr) {
            EXPECT_EQ(track.DefaultControllerName(), nullptr) << c.what;
            EXPECT_EQ(track.controllers.Count(), 0) << c.what;
        } else {
            EXPECT_STREQ(track.DefaultControllerName(), c.controller) << c.what;
            ASSERT_EQ(track.controllers.Count(), 1) << c.what;
            EXPECT_EQ(track.controllers.ItemAt(0)->name, PString(c.controller)) << c.what;
        }
        float color[4];
        track.GetColor(color);
        EXPECT_FLOAT_EQ(color[0], c.hue) << c.what;
        EXPECT_FLOAT_EQ(color[1], 0.2f) << c.what;
        EXPECT_FLOAT_EQ(color[2], 0.8f) << c.what;
        EXPECT_FLOAT_EQ(color[3], 1.0f) << c.what;
        EXPECT_EQ(track.GetHeight(), c.kind == Track::kKindFolder ? folderHeight : rowHeight) << c.what;
        EXPECT_EQ(track.GetVolume(), 1.0f) << c.what;
        EXPECT_EQ(track.GetPitchBendRange(), 2) << c.what;
        EXPECT_EQ(track.articulationEvent, -1) << c.what;
        EXPECT_EQ(track.midiPort, -1) << c.what;
        EXPECT_FALSE(track.envelopeEnabled) << c.what;
        EXPECT_EQ(track.tuning.openNotes[5], 64) << c.what;
    }
}

TEST(Track, ARhythmTrackTurnedIntoAnInstrumentTrackGetsExpression)
{
    Track rhythm(Track::kKindRhythm, 5, nullptr, nullptr, false);
    ASSERT_EQ(rhythm.controllers.Count(), 0);
    rhythm.SetKind(Track::kKindInstrument);
    ASSERT_EQ(rhythm.controllers.Count(), 1);
    EXPECT_EQ(rhythm.controllers.ItemAt(0)->name, PString("Expression"));
    // Going back to rhythm leaves the controller in place. The second change to an instrument
    // track therefore finds one and must not add another.
    rhythm.SetKind(Track::kKindRhythm);
    rhythm.SetKind(Track::kKindInstrument);
    EXPECT_EQ(rhythm.controllers.Count(), 1) << "one is enough";

    Track audio(Track::kKindAudio, 6, nullptr, nullptr, false);
    audio.SetKind(Track::kKindInstrument);
    ASSERT_EQ(audio.controllers.Count(), 1);
    EXPECT_EQ(audio.controllers.ItemAt(0)->name, PString("Audio Gain")) << "only from a rhythm track";
}

TEST(Track, FreeChannelsComeFromTheSong)
{
    // Declared before the songs so that it is destroyed after them, since their soundfont tracks
    // report to it when they go.
    RecordingOutput output;
    const Instrument sharedSoundfont = soundfontPreset(output, "A.sf2");
    struct Existing {
        int32 instrumentKind, channel;
    };
    struct Case {
        const char* what;
        std::vector<Existing> tracks;
        int32 newKind;
        int32 channel;
    };
    const int32 midi = Instrument::kKindMIDI;
    const int32 soundfont = Instrument::kKindSoundfont;
    std::vector<Existing> allMIDI;
    for (int32 c = 0; c < 16; ++c)
        allMIDI.push_back({midi, c});
    // Only tracks of the same kind block a channel. In the first case MIDI tracks hold 0, 1 and 3,
    // and the soundfont track on 2 does not count, so 2 is free. With all sixteen taken the answer
    // falls back to 15, which a plug-in gets even in an empty song.
    const Case cases[] = {
        {"the first gap", {{midi, 0}, {midi, 1}, {midi, 3}, {soundfont, 2}}, midi, 2},
        {"soundfont tracks count for soundfont tracks", {{midi, 0}, {soundfont, 0}, {soundfont, 2}}, soundfont, 1},
        {"channels above 15 leave 0 to 15 free", {{midi, 16}, {midi, 40}}, midi, 0},
        {"all sixteen taken", allMIDI, midi, 15},
        {"a plug-in", {}, Instrument::kKindVSTi, 15},
    };
    for (const Case& c : cases) {
        Song song;
        for (const Existing& existing : c.tracks) {
            Instrument preset = existing.instrumentKind == soundfont ? sharedSoundfont : midiPreset("Organ");
            // AddTrack picks a channel by itself, so the one from the table is set afterwards to
            // get exactly the layout the case describes.
            song.AddTrack(&preset, false)->SetChannel(existing.channel);
        }
        // The channel is asked for before the track is added, and AddTrack must then arrive at the
        // same one.
        EXPECT_EQ(song.FindFreeChannel(c.newKind, nullptr), c.channel) << c.what;
        Instrument preset = c.newKind == soundfont ? sharedSoundfont : midiPreset("Bass");
        preset.kind = c.newKind;
        const Track* added = song.AddTrack(&preset, false);
        ASSERT_NE(added, nullptr) << c.what;
        EXPECT_EQ(added->GetChannel(), c.channel) << c.what;
        EXPECT_FALSE(added->needsChannel) << c.what;
    }
    // The percussion channel without asking: even when another MIDI track plays on 9 already.
    Song song;
    Instrument organ = midiPreset("Organ");
    song.AddTrack(&organ, false)->SetChannel(9);
    const Instrument drums = midiPreset("Standard Kit", Track::kPercussionFunction);
    EXPECT_EQ(song.AddTrack(&drums, false)->GetChannel(), 9);
    // Both earlier tracks are on 9, so the organ gets the lowest free channel, 0. The song now
    // holds channels 9, 9 and 0 in track order, which the three questions below depend on.
    EXPECT_EQ(song.AddTrack(&organ, false)->GetChannel(), 0);
    // The asking track's own channel does not count.
    EXPECT_EQ(song.FindFreeChannel(Instrument::kKindMIDI, song.GetTrack(2)), 0);
    // The first track asks: its own 9 is left out, but the third track holds 0, so the answer is
    // 1. With nobody asking, 0 is taken as well and the answer is again 1.
    EXPECT_EQ(song.FindFreeChannel(Instrument::kKindMIDI, song.GetTrack(0)), 1);
    EXPECT_EQ(song.FindFreeChannel(Instrument::kKindMIDI, nullptr), 1);
}

TEST(Track, ShownNames)
{
    struct Case {
        const char* name;
        int32 channel;
        bool ghost;
        const char* shown;
    };
    // Channels are stored from 0 and shown from 1. From 16 on the name also gives the bus: 20 is
    // shown as channel 21, on bus 20 / 16 + 1 = 2, channel 20 % 16 + 1 = 5. Without an instrument
    // "{preset}" falls back to the channel text, and a ghost gets its prefix whatever the name is.
    const Case cases[] = {
        {"{preset}", 0, false, "Channel 1"},
        {"{preset}", 15, false, "Channel 16"},
        {"{preset}", 16, false, "Ch 17 (Bus 2 Ch 1)"},
        {"{preset}", 20, false, "Ch 21 (Bus 2 Ch 5)"},
        {"{preset}", 0, true, "['ghst'] Channel 1"},
        {"Bass {ch}", 15, false, "Bass 16"},
        {"Bass", 3, false, "Bass"},
        {"Bass", 3, true, "['ghst'] Bass"},
    };
    Track source(Track::kKindInstrument, 1, nullptr, nullptr, false);
    for (const Case& c : cases) {
        Track track(Track::kKindInstrument, 2, nullptr, nullptr, false);
        track.SetName(c.name);
        track.SetChannel(c.channel);
        track.ghostOf = c.ghost ? &source : nullptr;
        EXPECT_STREQ(track.GetChannelName()->String(), c.shown) << c.name << " on " << c.channel;
        // Working out the shown name must leave the template in the track's name untouched, or
        // later channel changes could no longer reach it.
        EXPECT_STREQ(track.GetName()->String(), c.name);
    }
    // A new channel shows at once, and a name change empties the cache.
    Track track(Track::kKindInstrument, 3, nullptr, nullptr, false);
    track.SetName("{preset}");
    EXPECT_STREQ(track.GetChannelName()->String(), "Channel 1");
    track.SetChannel(4);
    // GetChannelName keeps its result in displayName, so both setters have to empty it. Otherwise
    // "Channel 1" would still be shown after the move to channel 4.
    EXPECT_TRUE(track.displayName.IsEmpty());
    EXPECT_STREQ(track.GetChannelName()->String(), "Channel 5");
    track.SetName("Lead");
    EXPECT_TRUE(track.displayName.IsEmpty());
    EXPECT_STREQ(track.GetChannelName()->String(), "Lead");
}

TEST(Track, InstrumentAssignment)
{
    Track bare(Track::kKindInstrument, 1, nullptr, nullptr, false);
    EXPECT_EQ(bare.GetChannel(), 0);
    EXPECT_TRUE(bare.needsChannel) << "no instrument yet: the first one picks the channel";
    Instrument drums = midiPreset("Standard Kit", Track::kPercussionFunction);
    // A channel of -1 leaves the choice to the track, which puts a percussion preset on 9. The
    // choice also ends the need for a channel.
    bare.SetInstrument(&drums, -1);
    EXPECT_EQ(bare.GetChannel(), 9);
    EXPECT_FALSE(bare.needsChannel);
    bare.SetInstrument(&drums, 4);
    EXPECT_EQ(bare.GetChannel(), 4) << "a channel given is taken";

    Track percussion(Track::kKindPercussion, 2, &drums, nullptr, false);
    EXPECT_EQ(percussion.GetChannel(), 9);
    EXPECT_STREQ(percussion.GetName()->String(), "Standard Kit");
    EXPECT_EQ(percussion.GetInstrument()->Channel(), 9) << "the instrument reads the track's channel";
    // The instrument holds no copy of the channel: changing it on the track alone must be visible
    // through the instrument.
    percussion.SetChannel(3);
    EXPECT_EQ(percussion.GetInstrument()->Channel(), 3);

    drums.file = "kit.sf2";
    drums.kind = Instrument::kKindSoundfont;
    Track fromFile(Track::kKindPercussion, 3, &drums, nullptr, false);
    EXPECT_EQ(fromFile.GetChannel(), 0) << "only a MIDI preset without a file goes to channel 9";

    // Shared and nothing to load: taken over as it is, its channel and port with it.
    std::atomic<int32> sharedChannel{5};
    int32 sharedPort = 2;
    Instrument midi = midiPreset("Organ");
    midi.SetChannelReference(&sharedChannel);
    midi.SetPortReference(&sharedPort);
    // The last argument asks for sharing. It is granted here because a MIDI preset without a file
    // has nothing to load, and the track starts with the values behind the references, 5 and 2.
    Track shared(Track::kKindInstrument, 4, &midi, nullptr, true);
    EXPECT_TRUE(shared.sharedInstrument);
    EXPECT_EQ(shared.GetChannel(), 5);
    EXPECT_EQ(shared.midiPort, 2);
    EXPECT_STREQ(shared.GetInstrument()->name.String(), "Organ");
    // A soundfont preset that is not loaded is assigned instead.
    Instrument unloaded;
    unloaded.kind = Instrument::kKindSoundfont;
    Track notShared(Track::kKindInstrument, 5, &unloaded, nullptr, true);
    // Sharing was asked for but falls back to an ordinary assignment, which settles the channel as
    // any assignment does.
    EXPECT_FALSE(notShared.sharedInstrument);
    EXPECT_FALSE(notShared.needsChannel);

    // ShareInstrument takes the preset's channel value and keeps a name the track has.
    Track sharing(Track::kKindInstrument, 6, nullptr, nullptr, false);
    sharing.SetName("Mine");
    sharing.ShareInstrument(&midi);
    EXPECT_TRUE(sharing.sharedInstrument);
    EXPECT_EQ(sharing.GetChannel(), 5);
    // The track's name and the instrument's name are separate: the track stays "Mine" while its
    // instrument is "Organ".
    EXPECT_STREQ(sharing.GetName()->String(), "Mine");
    EXPECT_STREQ(sharing.GetInstrument()->name.String(), "Organ");
}

TEST(Track, AssignmentsSendVolumeAndPitchBendRange)
{
    using PitchBend = RecordingOutput::PitchBendRange;
    using Volume = RecordingOutput::ChannelVolume;
    RecordingOutput output;
    Instrument plugin = midiPreset("Synth");
    plugin.kind = Instrument::kKindVSTi;
    const Instrument soundfont = soundfontPreset(output, "A.sf2");
    const Instrument midi = midiPreset("Organ");
    Instrument audio;
    audio.kind = Track::kAudioInstrumentKind;
    struct Case {
        const char* what;
        int32 kind;
        const Instrument* preset;
        std::vector<Volume> setVolumes;
        std::vector<Volume> assignVolumes;
        std::vector<PitchBend> assignPitchBends;
    };
    // A volume is channel and level; a pitch bend range is channel, semitones and destination.
    // Volume goes out for soundfonts on any track but a folder. The range goes out for soundfonts
    // and MIDI presets on instrument tracks only, to the synthesiser for the former and to the
    // track's port 3 for the latter.
    const Case cases[] = {
        {"soundfont", Track::kKindInstrument, &soundfont, {{6, 0.5f}}, {{6, 0.5f}}, {{6, 2, RecordingOutput::kSynthesiser}}},
        {"soundfont folder", Track::kKindFolder, &soundfont, {}, {}, {}},
        {"soundfont audio track", Track::kKindAudio, &soundfont, {{6, 0.5f}}, {{6, 0.5f}}, {}},
        {"MIDI", Track::kKindInstrument, &midi, {}, {}, {{6, 2, 3}}},
        {"MIDI audio track", Track::kKindAudio, &midi, {}, {}, {}},
        {"plug-in", Track::kKindInstrument, &plugin, {}, {}, {}},
        {"audio instrument", Track::kKindInstrument, &audio, {}, {}, {}},
    };
    for (const Case& c : cases) {
        Track track(c.kind, 1, nullptr, nullptr, false);
        // Volume and port are written straight into the fields, and the record is cleared before
        // each call, so what is compared was sent by that one call.
        track.volume = 0.5f;
        track.midiPort = 3;
        output.ClearSent();
        track.SetInstrument(c.preset, 6);
        EXPECT_EQ(output.volumes, c.setVolumes) << c.what;
        EXPECT_TRUE(output.pitchBendRanges.empty()) << c.what << ": SetInstrument sends no range";
        output.ClearSent();
        // AssignInstrument takes no channel. The expectations below check that the 6 given to
        // SetInstrument and the port 3 are still what the instrument reads.
        track.AssignInstrument(c.preset);
        EXPECT_EQ(output.volumes, c.assignVolumes) << c.what;
        EXPECT_EQ(output.pitchBendRanges, c.assignPitchBends) << c.what;
        EXPECT_EQ(track.GetInstrument()->Channel(), 6) << c.what;
        EXPECT_EQ(track.GetInstrument()->Port(), 3) << c.what;
    }
}

TEST(Track, SharedSoundfontOutlivesTheTrackThatSharedIt)
{
    // Lives outside the inner block, so that the counts can still be read once the song and its
    // tracks are gone.
    RecordingOutput output;
    {
        Song song;
        const Instrument preset = soundfontPreset(output, "A.sf2");
        Track* owner = song.AddTrack(&preset, false);
        // The owner's soundfont must really be loaded, because a preset that is not loaded would
        // be assigned instead of shared and the test would prove nothing about sharing.
        ASSERT_GE(owner->GetInstrument()->soundfontId, 0);
        Track* sharing = song.AddTrack(owner->GetInstrument(), true);
        ASSERT_TRUE(sharing->sharedInstrument);
        EXPECT_EQ(sharing->GetInstrument()->soundfontId, owner->GetInstrument()->soundfontId);
        EXPECT_EQ(sharing->GetChannel(), owner->GetChannel());
        EXPECT_EQ(output.ReferencesOf("/sf/A.sf2"), 2) << "the owner's and the sharer's";
        // Deleting the sharing track gives back one reference, from 2 to 1, and must not unload
        // the file under the owner.
        song.DeleteTrack(sharing->GetId());
        EXPECT_EQ(output.ReferencesOf("/sf/A.sf2"), 1) << "still loaded for the owner";
        EXPECT_EQ(output.unloadsToZero, 0);
    }
    EXPECT_TRUE(output.AllReleased());
    // The file is unloaded exactly once, when the owner goes with the song.
    EXPECT_EQ(output.unloadsToZero, 1);
}

TEST(Track, DirtyRange)
{
    enum Operation { kInvalidate, kWiden, kAll };
    // The first four fields are the call to make, the last three the state expected after it. The
    // steps of a run share one track, so each builds on the range left by the step before.
    struct Step {
        Operation operation;
        int32 from, to;
        bool full;
        int32 dirtyFrom, dirtyTo;
        bool fullAfter;
    };
    // A range outside the dirty one is joined to it: 50 to 200 onto 100 to 300 gives 50 to 300.
    // Once a full rebuild is wanted, a later call without it does not take it back, as the step
    // from 250 to 900 shows. Widening ignores the table's full flag, and it accepts a start before
    // the song, such as -5.
    const std::vector<std::vector<Step>> runs = {
        {
            {kInvalidate, 100, 300, false, 100, 300, false},
            // Inside the range: nothing changes, a full rebuild asked for included.
            {kInvalidate, 150, 200, true, 100, 300, false},
            {kInvalidate, 50, 200, true, 50, 300, true},
            {kInvalidate, 250, 900, false, 50, 900, true},
        },
        {
            // Widening a clean track marks it without asking for a full rebuild.
            {kWiden, 100, 300, true, 100, 300, false},
            {kWiden, 0, 200, true, 0, 300, false},
            {kAll, 0, 0, true, 0, Track::kWholeSongEnd, true},
            {kWiden, -5, 10, false, -5, Track::kWholeSongEnd, true},
        },
    };
    for (const std::vector<Step>& run : runs) {
        Track track(Track::kKindInstrument, 1, nullptr, nullptr, false);
        EXPECT_FALSE(track.dirty);
        for (const Step& step : run) {
            if (step.operation == kInvalidate)
                track.InvalidateRange(step.from, step.to, step.full);
            else if (step.operation == kWiden)
                track.WidenDirtyRange(step.from, step.to);
            else
                track.InvalidateAll(step.full);
            // Every operation has to leave the track dirty, even a call whose range was already
            // covered.
            EXPECT_TRUE(track.dirty);
            EXPECT_EQ(track.dirtyFrom, step.dirtyFrom) << step.from << "-" << step.to;
            EXPECT_EQ(track.dirtyTo, step.dirtyTo) << step.from << "-" << step.to;
            EXPECT_EQ(track.fullRebuild, step.fullAfter) << step.from << "-" << step.to;
        }
    }
}

TEST(Track, DumpAndSongLock)
{
    Track track(Track::kKindInstrument, 7, nullptr, nullptr, false);
    track.SetName("{preset}");
    track.folderId = 3;
    // The text already in the string must be gone afterwards: Dump replaces it and does not
    // append.
    PString out("old text");
    track.Dump(out);
    // The dump gives the shown name, so "{preset}" appears as "Channel 1". The address goes
    // through the same formatter, since the text for a pointer differs between platforms.
    const std::string expected = PString::Format("Track[%p]  ID=7  FolderID=3  name=Channel 1  0 phrases:\n",
        static_cast<void*>(&track))
                                     .String();
    EXPECT_EQ(std::string(out.String()), expected);

    // Without a song LockSong still reports success, so callers can go on in the same way for a
    // track that stands alone.
    EXPECT_TRUE(track.LockSong()) << "no song: nothing to lock";
    track.UnlockSong();
    Song song;
    Track* member = song.AddTrack(nullptr, false);
    EXPECT_TRUE(member->LockSong());
    member->UnlockSong();
    // Binding the lock to a thread id other than the current one makes LockSong fail here. A
    // failed lock is not held, so no UnlockSong follows, and the binding is lifted again before
    // the song is destroyed.
    song.lock.SetBoundThread(CurrentThreadId() + 1);
    EXPECT_FALSE(member->LockSong());
    song.lock.SetBoundThread(0);
}

} // namespace
