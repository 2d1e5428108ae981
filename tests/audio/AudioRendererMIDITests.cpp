// The renderer's MIDI front: the events its channel messages, notes and clean-up put on the
// sequencer (in sample mode, so the times read back as device frames), and the sample rate it
// hands the composition library.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "audio/devices/TransportInfo.h"
#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/SongPlayer.h"
#include "audio/midi/RTSequencer.h"
#include "music/instruments/Instrument.h"
#include "music/song/RendererSampleRate.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "platform/LoopbackMidiPorts.h"
#include "tests/audio/RendererTestBed.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// One queued MIDI event as the tests compare it. A test calls the renderer, takes the sequencer's
// queue as a list of these and compares it whole, so order, timing and port are checked together.
// The status holds only the message type, such as 0x90, with the channel kept apart.
struct Event {
    int64 time;
    uint8 status, channel, data1, data2;
    int32 port;
    bool operator==(const Event&) const = default;
};

// Lets gtest print mismatching events readably. The casts matter because a uint8 would be printed
// as a character, and std::dec undoes the hex mode for the fields after the status.
std::ostream& operator<<(std::ostream& out, const Event& e)
{
    return out << "{" << e.time << ", 0x" << std::hex << int(e.status) << std::dec << ", " << int(e.channel) << ", "
               << int(e.data1) << ", " << int(e.data2) << ", port " << e.port << "}";
}

// Connects a renderer to MIDI ports over a loopback backend. Nothing needs to reach the backend:
// the tests read the events while they still wait in the sequencer.
class AudioRendererMIDITest : public testing::Test {
protected:
    void SetUp() override
    {
        backend.SetOutputs({"Synth:Port 1"});
        bed.renderer->SetMIDIOutPorts(&ports);
        // Makes event times count in samples, so half a second at 48 kHz reads as 24000.
        sequencer()->SetClockSync(true);
    }

    RTSequencer* sequencer() { return bed.mixer.Sequencer(); }

    // Every queued event, in due order; their slots are freed.
    std::vector<Event> Taken()
    {
        std::vector<RTEventSlot*> due;
        // A time this far ahead makes every event due, however late it was scheduled.
        sequencer()->TakeDueEvents(INT64_MAX / 2, &due);
        std::vector<Event> events;
        for (RTEventSlot* slot : due) {
            // Each event must carry the callback and the ports object that would send it on when
            // due.
            EXPECT_EQ(slot->callback, &MIDIOutPorts::DispatchEvent);
            EXPECT_EQ(slot->data, &ports);
            events.push_back(Event{slot->time, slot->status, slot->channel, slot->data1, slot->data2, slot->port});
            // A time of -1 marks the slot as free, so the fields are copied out before this.
            slot->time = -1;
        }
        return events;
    }

    // A track on channel 3, port 5, whose instrument is of the kind; no song (120 BPM).
    std::unique_ptr<Track> TrackOfKind(int32 instrumentKind)
    {
        Instrument preset;
        preset.name = "Preset";
        preset.kind = instrumentKind;
        auto track = std::make_unique<Track>(Track::kKindInstrument, 1, nullptr, nullptr, false);
        track->midiPort = 5;
        track->SetInstrument(&preset, 3);
        return track;
    }

    RendererTestBed bed;
    // The ports are built on this backend, so it has to be declared before them.
    platform::LoopbackMidiPorts backend;
    MIDIOutPorts ports{backend};
};

TEST_F(AudioRendererMIDITest, ChannelMessagesGoOutNowOnPortZeroWithTheirClamps)
{
    struct Case {
        const char* name;
        std::function<void(AudioRenderer&)> call;
        std::vector<Event> events;
    };
    // A 14-bit value is split into two 7-bit halves, with the low half sent first on the
    // controller 32 above: 16383 on controller 7 gives 39 = 127, then 7 = 127. The value 99999 is
    // first clamped to 16383. Controller 64 has no such partner and sends its high half alone.
    // Pitch bend 0x2001 gives the data bytes 1 and 0x40, low half first. In the program change,
    // 200 is clamped to 127 for controller 0, and 2 goes to controller 32.
    const std::vector<Case> cases = {
        {"note on velocity 0 is 1", [](AudioRenderer& r) { r.NoteOn(1, 60, 0); }, {{0, 0x90, 1, 60, 1, 0}}},
        {"bit 7 becomes 127", [](AudioRenderer& r) { r.NoteOn(1, 200, 200); }, {{0, 0x90, 1, 127, 127, 0}}},
        {"note off velocity 0 is 1", [](AudioRenderer& r) { r.NoteOff(2, 61, 0); }, {{0, 0x80, 2, 61, 1, 0}}},
        {"control change clamps", [](AudioRenderer& r) { r.ControlChange(0, 300, -5); }, {{0, 0xB0, 0, 127, 0, 0}}},
        {"14-bit volume", [](AudioRenderer& r) { r.ControlChange14(0, 7, 16383); },
            {{0, 0xB0, 0, 39, 127, 0}, {0, 0xB0, 0, 7, 127, 0}}},
        {"14-bit value clamps", [](AudioRenderer& r) { r.ControlChange14(0, 1, 99999); },
            {{0, 0xB0, 0, 33, 127, 0}, {0, 0xB0, 0, 1, 127, 0}}},
        {"sustain alone", [](AudioRenderer& r) { r.ControlChange14(0, 64, 127 << 7); }, {{0, 0xB0, 0, 64, 127, 0}}},
        {"pitch bend", [](AudioRenderer& r) { r.PitchBend(2, 0x2001); }, {{0, 0xE0, 2, 1, 0x40, 0}}},
        {"channel pressure", [](AudioRenderer& r) { r.ChannelPressure(3, 200); }, {{0, 0xD0, 3, 127, 0, 0}}},
        {"program then banks", [](AudioRenderer& r) { r.ProgramChange(4, 5, 200, 2); },
            {{0, 0xC0, 4, 5, 0, 0}, {0, 0xB0, 4, 0, 127, 0}, {0, 0xB0, 4, 32, 2, 0}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.call(*bed.renderer);
        // Taking the events also empties the queue, so each case starts without the previous
        // one's.
        EXPECT_EQ(Taken(), test.events);
    }
}

TEST_F(AudioRendererMIDITest, ScheduledNotesStartNowAndLastTheirTicksInSamples)
{
    std::unique_ptr<Track> track = TrackOfKind(Instrument::kKindMIDI);
    // 256 ticks at 120 BPM and 48 kHz: 24,000 samples; a start before tick 0 is now.
    bed.renderer->ScheduleNote(track.get(), -50, 256, 64, 0, 0xFFFFFFFF);
    // The late start does not shorten the note, which still ends 24000 samples from now. Velocity
    // 0 becomes 64 here, unlike in NoteOn, where it becomes 1.
    EXPECT_EQ(Taken(), (std::vector<Event>{{0, 0x90, 3, 64, 64, 5}, {24000, 0x80, 3, 64, 0, 5}}));
    bed.renderer->ScheduleNote(track.get(), 512, 128, 64, 300, 0xFFFFFFFF);
    // 512 ticks are 48000 samples and 128 ticks are 12000, so the note ends at 60000. Velocity 300
    // is clamped to 127.
    EXPECT_EQ(Taken(), (std::vector<Event>{{48000, 0x90, 3, 64, 127, 5}, {60000, 0x80, 3, 64, 0, 5}}));
    EXPECT_EQ(bed.renderer->TicksToSamples(256, 120.0f), 24000);
}

// The last argument carries the articulation; 0xFFFFFFFF, used in the other tests, adds no event.
// In 0x3C7FFFFF the top byte 0x3C is key 60 and 0x7F its velocity 127. In 0xFFFF0140 the byte 0x01
// is the controller and 0x40 its value 64.
TEST_F(AudioRendererMIDITest, ArticulationWordsAddAKeySwitchOrAController)
{
    std::unique_ptr<Track> track = TrackOfKind(Instrument::kKindMIDI);
    bed.renderer->ScheduleNote(track.get(), 0, 256, 70, 90, 0x3C7FFFFF);
    // The key switch is queued ahead of the note although both are due at 0, and is released after
    // 2000 samples, long before the note ends.
    EXPECT_EQ(Taken(), (std::vector<Event>{{0, 0x90, 3, 60, 127, 5}, {0, 0x90, 3, 70, 90, 5},
                           {2000, 0x80, 3, 60, 64, 5}, {24000, 0x80, 3, 70, 0, 5}}));
    bed.renderer->ScheduleNote(track.get(), 0, 256, 70, 90, 0xFFFF0140);
    EXPECT_EQ(Taken(), (std::vector<Event>{{0, 0xB0, 3, 1, 64, 5}, {0, 0x90, 3, 70, 90, 5}, {24000, 0x80, 3, 70, 0, 5}}));
    // A note sent now comes two samples after its controller.
    bed.renderer->SendNoteNow(track->GetInstrument(), 3, 70, 0, 0xFFFF0140);
    // With SendNoteNow, velocity 0 means a note off, so the status is 0x80.
    EXPECT_EQ(Taken(), (std::vector<Event>{{0, 0xB0, 3, 1, 64, 5}, {2, 0x80, 3, 70, 0, 5}}));
}

// A VSTi instrument yields no MIDI events by any of the three calls. For a VST3 instrument the
// entry point decides: ScheduleNoteForTrack queues nothing, while ScheduleNote with the track
// queues the note on and the note off.
TEST_F(AudioRendererMIDITest, PlugInInstrumentsGetNothingAndVST3OnlyFromTheTrack)
{
    std::unique_ptr<Track> vsti = TrackOfKind(Instrument::kKindVSTi);
    bed.renderer->ScheduleNote(vsti.get(), 0, 256, 60, 90, 0xFFFFFFFF);
    bed.renderer->SendNoteNow(vsti->GetInstrument(), 3, 60, 90, 0xFFFFFFFF);
    bed.renderer->AllNotesOff(vsti->GetInstrument(), 3);
    EXPECT_TRUE(Taken().empty());
    std::unique_ptr<Track> vst3 = TrackOfKind(Instrument::kKindVST3);
    bed.renderer->ScheduleNoteForTrack(120.0f, vst3->GetInstrument(), 3, 0, 256, 60, 90, 0xFFFFFFFF);
    EXPECT_TRUE(Taken().empty());
    bed.renderer->ScheduleNote(vst3.get(), 0, 256, 60, 90, 0xFFFFFFFF);
    EXPECT_EQ(Taken().size(), 2u);
}

// In the MIDI standard, controller 123 is All Notes Off and 120 is All Sound Off, which also cuts
// notes that are still fading.
TEST_F(AudioRendererMIDITest, AllNotesOffOfAMIDIInstrumentSends123Then120)
{
    std::unique_ptr<Track> track = TrackOfKind(Instrument::kKindMIDI);
    bed.renderer->AllNotesOff(track->GetInstrument(), 3);
    EXPECT_EQ(Taken(), (std::vector<Event>{{0, 0xB0, 3, 123, 0, 5}, {0, 0xB0, 3, 120, 0, 5}}));
}

TEST_F(AudioRendererMIDITest, StopSongReleasesTheSoundingNotesOfItsMIDITracks)
{
    Song song;
    Instrument midi;
    midi.name = "MIDI";
    midi.kind = Instrument::kKindMIDI;
    Track* playing = new Track(Track::kKindInstrument, 1, nullptr, &song, false);
    song.AppendTrack(playing);
    playing->midiPort = 5;
    playing->SetInstrument(&midi, 3);
    Track* folder = new Track(Track::kKindFolder, 2, nullptr, &song, false);
    song.AppendTrack(folder);
    folder->midiPort = 5;
    folder->SetInstrument(&midi, 4);
    // Marks notes as sounding without playing them: two on the instrument track's channel 3 and
    // one on the folder's channel 4, all on port 5. The channel alone tells the folder's note
    // apart.
    sequencer()->MarkNoteActive(60, 3, 5);
    sequencer()->MarkNoteActive(67, 3, 5);
    sequencer()->MarkNoteActive(62, 4, 5);
    // A note that is still waiting when the song stops. If StopSong left it queued, its note on
    // for key 72 would appear in the list below.
    bed.renderer->ScheduleNote(playing, 256, 256, 72, 90, 0xFFFFFFFF);
    bed.renderer->StopSong(&song);
    // The track's later notes are cancelled; the folder is left alone.
    EXPECT_EQ(Taken(), (std::vector<Event>{{0, 0x80, 3, 60, 0, 5}, {0, 0x80, 3, 67, 0, 5}}));
}

// The inner scope ends the renderer's life before the last check, since the shared rate goes back
// to the default only then.
TEST(AudioRendererSampleRate, ADeviceOpenedAt44100TellsTheTickConversionsUntilItsRendererGoes)
{
    {
        RendererTestBed bed({{"Test Speakers", 44100, 2, 16}});
        ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "", 44100, 10, 0, false, nullptr), 0);
        EXPECT_EQ(bed.renderer->SampleRate(), 44100);
        EXPECT_EQ(GetRendererSampleRate(), 44100);
        // 256 ticks at 120 BPM last half a second, hence half of 44100.
        EXPECT_EQ(bed.renderer->TicksToSamples(256, 120.0f), 22050);
    }
    // Songs played after the renderer is gone count at the default rate again.
    EXPECT_EQ(GetRendererSampleRate(), kDefaultRendererSampleRate);
}

TEST(AudioRendererSampleRate, ANewRendererSpeaksForTheSongsAndAnOlderOneNoLonger)
{
    // A rate some earlier device left behind.
    SetRendererSampleRate(44100);
    RendererTestBed older({{"Test Speakers", 44100, 2, 16}});
    EXPECT_EQ(GetRendererSampleRate(), older.renderer->SampleRate());
    {
        // Creating a second renderer makes it the one that sets the shared rate. The older one can
        // still open a device and change its own rate, but the shared value keeps following the
        // newer.
        AudioRenderer newer;
        ASSERT_EQ(older.renderer->SetDevice("Windows MME", "", 44100, 10, 0, false, nullptr), 0);
        EXPECT_EQ(older.renderer->SampleRate(), 44100);
        EXPECT_EQ(GetRendererSampleRate(), newer.SampleRate());
    }
    // When the newer renderer goes, the rate falls back to the default and not to the older one's
    // 44100, although that renderer still exists.
    EXPECT_EQ(GetRendererSampleRate(), kDefaultRendererSampleRate);
}

} // namespace

namespace {

// Reads the transport in three states: no player, a player that has not started, and a playing
// one. The flags are compared as whole values at first, so an unexpected extra bit fails the test
// too.
TEST(AudioRendererTransport, WithoutAPlayerAStopped44At120AndWithOneItsState)
{
    RendererTestBed bed;
    TransportInfo info;
    bed.renderer->GetTransportInfo(&info);
    EXPECT_EQ(info.flags, 0x2400);
    EXPECT_EQ(info.tempo, 120.0);
    EXPECT_EQ(info.timeSignatureNumerator, 4);
    EXPECT_EQ(info.timeSignatureDenominator, 4);
    EXPECT_EQ(info.sampleRate, 48000.0);

    auto* song = new Song();
    ShapeSong(*song, 2048);
    auto* player = new SongPlayer(song, true, false, false);
    // Adding the player to the mixer is enough for the renderer to report on it; the renderer is
    // not told separately.
    bed.mixer.AddSource(player, &bed);
    bed.renderer->GetTransportInfo(&info);
    EXPECT_EQ(info.flags, 0x2400 | 0x200 | 0x800 | 0x1000);
    EXPECT_EQ(info.samplePosition, 0.0);
    EXPECT_EQ(info.musicalPosition, 0.0);

    // The cycle is given in ticks, 256 to a quarter note, and reported in quarter notes: 256 and
    // 1024 come back as 1.0 and 4.0.
    player->Play(512, 256, 1024, true);
    bed.renderer->GetTransportInfo(&info);
    // The first call after the start reports the change, the next one not.
    EXPECT_EQ(info.flags, 0x2400 | 0x200 | 0x800 | 0x1000 | 2 | 1 | 4);
    EXPECT_EQ(info.barStart, 2.0);
    EXPECT_EQ(info.cycleStart, 1.0);
    EXPECT_EQ(info.cycleEnd, 4.0);
    // Reading the transport changes it: the first call after Play uses up the change bit, 1. An
    // extra call before the flags check above would therefore make that check fail.
    bed.renderer->GetTransportInfo(&info);
    EXPECT_EQ(info.flags & 1, 0);
    // Destroys the player while the renderer and mixer of the bed still exist.
    bed.mixer.DeleteAllSources();
}

} // namespace
