// Track output: channel, volume and pitch-bend range as they reach a recording output, levels
// by kind and channel, the MIDI-thru hook, the event list of the song's render slot; and a
// track on the real synthesiser with Debian's TimGM6mb soundfont.
#include "music/song/track/Track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/files/AudioBufferFloat.h"
#include "audio/midi/SoundfontInstrumentOutput.h"
#include "audio/midi/SoundfontSynth.h"
#include "music/song/Song.h"
#include "music/song/track/MIDIThru.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/instruments/RecordingOutput.h"
#include "tests/support/TempFolder.h"

namespace {

using PitchBend = RecordingOutput::PitchBendRange;
using Volume = RecordingOutput::ChannelVolume;

// A track of the kind on channel 3, port 5, with an instrument of the instrument kind; what
// building it sent is forgotten.
std::unique_ptr<Track> trackOn(RecordingOutput& output, int32 kind, int32 instrumentKind)
{
    Instrument preset;
    preset.name = "Preset";
    preset.kind = instrumentKind;
    auto track = std::make_unique<Track>(kind, 1, nullptr, nullptr, false);
    track->midiPort = 5;
    track->SetInstrument(&preset, 3);
    // Setting the instrument may already have sent something. One output serves all cases of a
    // test, so clearing it here also drops what the case before left behind.
    output.ClearSent();
    return track;
}

TEST(TrackOutput, ChannelVolumeAndPitchBendRangeReachTheOutput)
{
    RecordingOutput output;
    const int32 midi = Instrument::kKindMIDI;
    const int32 soundfont = Instrument::kKindSoundfont;
    // Stands in the place of the port in a recorded pitch-bend range when the synthesiser is
    // meant; the MIDI case has the track's port 5 there.
    const int32 synth = RecordingOutput::kSynthesiser;
    struct Case {
        const char* what;
        int32 kind, instrumentKind;
        std::vector<Volume> volumes;
        std::vector<PitchBend> pitchBends;
        int32 rangeAfter;
    };
    // SetChannel(20), SetVolume(0.25), SetChannel(-4), SetPitchBendRange(12).
    const Case cases[] = {
        {"soundfont", Track::kKindInstrument, soundfont, {{20, 1.0f}, {20, 0.25f}, {0, 0.25f}}, {{0, 12, synth}}, 12},
        {"soundfont percussion", Track::kKindPercussion, soundfont, {{20, 1.0f}, {20, 0.25f}, {0, 0.25f}},
            {{0, 12, synth}}, 12},
        {"soundfont audio track", Track::kKindAudio, soundfont, {{20, 1.0f}, {20, 0.25f}, {0, 0.25f}}, {}, 2},
        {"soundfont folder", Track::kKindFolder, soundfont, {}, {}, 2},
        {"MIDI", Track::kKindInstrument, midi, {}, {{0, 12, 5}}, 12},
        {"MIDI audio track", Track::kKindAudio, midi, {}, {}, 2},
        {"plug-in", Track::kKindInstrument, Instrument::kKindVSTi, {}, {}, 12},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Track> track = trackOn(output, c.kind, c.instrumentKind);
        track->SetName("{preset}");
        // Channels are stored from 0 and shown from 1, so the stored 3 reads as 4.
        EXPECT_STREQ(track->GetChannelName()->String(), "Channel 4");
        track->SetChannel(20);
        EXPECT_TRUE(track->displayName.IsEmpty()) << c.what << ": the shown name is computed anew";
        track->SetVolume(0.25f);
        // The volume is kept by the track even for the kinds that send none.
        EXPECT_EQ(track->GetVolume(), 0.25f) << c.what;
        track->SetChannel(-4);
        EXPECT_EQ(track->GetChannel(), 0) << c.what << ": a negative channel counts as 0";
        track->SetPitchBendRange(12);
        EXPECT_EQ(output.volumes, c.volumes) << c.what;
        EXPECT_EQ(output.pitchBendRanges, c.pitchBends) << c.what;
        EXPECT_EQ(track->GetPitchBendRange(), c.rangeAfter) << c.what;
    }
}

TEST(TrackOutput, LevelsByKindAndChannel)
{
    RecordingOutput output;
    output.levels[3] = {0.5f, 0.25f};
    output.levels[63] = {0.75f, 0.125f};
    // Channel 64 has a level in the output on purpose: the case for it expects 0, so reading past
    // the last synthesiser channel, 63, would show as 1.
    output.levels[64] = {1.0f, 1.0f};
    const int32 soundfont = Instrument::kKindSoundfont;
    struct Case {
        const char* what;
        int32 kind, instrumentKind, channel;
        float left, right;
    };
    const Case cases[] = {
        {"instrument", Track::kKindInstrument, soundfont, 3, 0.5f, 0.25f},
        {"percussion", Track::kKindPercussion, soundfont, 3, 0.5f, 0.25f},
        {"guitar", Track::kKindGuitar, soundfont, 3, 0.5f, 0.25f},
        {"the last synthesiser channel", Track::kKindInstrument, soundfont, 63, 0.75f, 0.125f},
        {"channel 64", Track::kKindInstrument, soundfont, 64, 0, 0},
        {"chord-root track", Track::kKindChordRoot, soundfont, 3, 0, 0},
        {"MIDI instrument", Track::kKindInstrument, Instrument::kKindMIDI, 3, 0, 0},
        {"audio track: its own", Track::kKindAudio, Track::kAudioInstrumentKind, 3, 0.9f, 0.8f},
        {"folder", Track::kKindFolder, soundfont, 3, 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Track> track = trackOn(output, c.kind, c.instrumentKind);
        track->SetChannel(c.channel);
        // All kinds get levels of their own, but only the audio track may report them; the others
        // take the output's or give 0.
        track->levels[0] = 0.9f;
        track->levels[1] = 0.8f;
        // Starting at -1 proves that the zeros are written by GetLevels and not simply left over.
        float left = -1, right = -1;
        track->GetLevels(&left, &right);
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(right, c.right) << c.what;
    }
}

struct ThruCall {
    Track* track;
    Instrument* instrument;
    void* reserved;
    // Compares the three pointers, which lets the recorded calls be checked as a whole list.
    bool operator==(const ThruCall&) const = default;
};
// The hook below captures nothing, so it needs a place outside the test to record its calls.
std::vector<ThruCall> sThruCalls;

TEST(TrackOutput, MidiThruGoesThroughTheInstalledHook)
{
    Track first(Track::kKindInstrument, 1, nullptr, nullptr, false);
    Track second(Track::kKindInstrument, 2, nullptr, nullptr, false);
    first.SetMidiThru(true);
    EXPECT_TRUE(first.IsSelected()) << "stored while nothing is installed";
    MIDIThru::InstallTargetFunction(
        [](Track* track, Instrument* instrument, void* reserved) { sThruCalls.push_back({track, instrument, reserved}); });
    // With the hook installed, switching on names the track and its instrument, and switching off
    // passes null for both; the selection is stored in either case.
    second.SetMidiThru(true);
    first.SetMidiThru(false);
    EXPECT_FALSE(first.IsSelected());
    EXPECT_TRUE(second.IsSelected());
    // Taken out before the last change, so that change must add no third call to the list.
    MIDIThru::InstallTargetFunction(nullptr);
    second.SetMidiThru(false);
    const std::vector<ThruCall> expected = {
        {&second, second.GetInstrument(), nullptr},
        {nullptr, nullptr, nullptr},
    };
    EXPECT_EQ(sThruCalls, expected);
}

TEST(TrackOutput, EventListOfTheSongsRenderSlot)
{
    Track alone(Track::kKindInstrument, 1, nullptr, nullptr, false);
    // A track without a song has no render slot to ask for and uses the first list.
    EXPECT_EQ(alone.GetEventList(), &alone.eventLists[0]);
    Song song;
    Track* track = song.AddTrack(nullptr, false);
    EXPECT_EQ(track->GetEventList(), &track->eventLists[0]);
    song.renderSlot = 1;
    EXPECT_EQ(track->GetEventList(), &track->eventLists[1]);
    song.InvalidateTracks(0, Song::kWholeSong, true);
    EXPECT_EQ(track->GetEventList(), &track->eventLists[0]) << "the render cache is forgotten";
}

float loudest(const std::vector<float>& mix)
{
    // Takes the peak of all samples regardless of sign or channel; an empty mix gives 0.
    float peak = 0;
    for (float sample : mix)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

Instrument timGM6mbFlute(SoundfontInstrumentOutput& output)
{
    Instrument preset;
    preset.name = "Flute";
    preset.kind = Instrument::kKindSoundfont;
    preset.soundfontFolder = output.AddSoundfontFolder("/usr/share/sounds/sf2", false);
    preset.file = "TimGM6mb.sf2";
    // Programs count from 0 here, so 73 is the flute that General MIDI lists as number 74.
    preset.program = 73;
    preset.bank = 0;
    return preset;
}

TEST(TrackOutput, TracksOnTheSynthesiserWithTimGM6mb)
{
    SoundfontSynth synth(1.0f, false, false, nullptr, 48000);
    ASSERT_TRUE(synth.IsUsable());
    SoundfontInstrumentOutput output(&synth);
    // The tracks find the output through this installed pointer, so it has to be set before the
    // first track is made and taken back while the output still exists.
    InstrumentOutput::Install(&output);
    const Instrument preset = timGM6mbFlute(output);
    // Kept outside the block, because the id is looked up once more after the song and its tracks
    // are gone.
    int32 id = -1;
    {
        Song song;
        Track* owner = song.AddTrack(&preset, false);
        id = owner->GetInstrument()->soundfontId;
        ASSERT_GE(id, 0);
        // Passing the owner's instrument with true makes both tracks hold the same loaded
        // soundfont, so its count goes from 2 to 1 when the second track is deleted, and the font
        // is unloaded only when the song goes.
        Track* sharing = song.AddTrack(owner->GetInstrument(), true);
        ASSERT_TRUE(sharing->sharedInstrument);
        EXPECT_EQ(synth.FindLoaded(id)->references, 2);
        song.DeleteTrack(sharing->GetId());
        ASSERT_NE(synth.FindLoaded(id), nullptr) << "the owner still plays it";
        EXPECT_EQ(synth.FindLoaded(id)->references, 1);

        // Levels of the track's channel, and its volume as the channel's gain.
        const int32 channel = owner->GetChannel();
        // Two samples for each of 4800 frames, a tenth of a second at 48000 Hz.
        std::vector<float> mix(4800 * 2);
        synth.NoteOn(channel, 69, 110);
        synth.Render(mix.data(), 4800);
        const float sounding = loudest(mix);
        float left = 0, right = 0;
        // Read after rendering, since the levels come from sound the synthesiser has already
        // produced.
        owner->GetLevels(&left, &right);
        EXPECT_GT(left, 0.01f);
        EXPECT_GT(right, 0.01f);
        // The note is never released, so the silence of the next stretch comes from the volume and
        // not from the note ending.
        owner->SetVolume(0.0f);
        synth.Render(mix.data(), 4800);
        EXPECT_GT(sounding, 0.01f);
        EXPECT_EQ(loudest(mix), 0.0f) << "volume 0 silences the channel";
        // The synthesiser's channels end at 63, so a track on 64 has no level to report.
        owner->SetChannel(64);
        owner->GetLevels(&left, &right);
        EXPECT_EQ(left, 0.0f);
        EXPECT_EQ(right, 0.0f);
    }
    EXPECT_EQ(synth.FindLoaded(id), nullptr) << "unloaded with the last holder";
    InstrumentOutput::Install(nullptr);
}

TEST(TrackOutput, PitchBendRangeReachesTheSynthesiser)
{
    SoundfontSynth synth(1.0f, false, false, nullptr, 48000);
    ASSERT_TRUE(synth.IsUsable());
    SoundfontInstrumentOutput output(&synth);
    InstrumentOutput::Install(&output);
    const Instrument flute = timGM6mbFlute(output);
    testing_support::TempFolder folder;
    struct Case {
        int32 semitones;
        double frequency;
    };
    // An A4 bent fully up: 8191/8192 of the range above 440 Hz.
    const Case cases[] = {{2, 493.86}, {12, 879.9}};
    for (const Case& c : cases) {
        Track track(Track::kKindInstrument, 1, &flute, nullptr, false);
        const int32 channel = track.GetChannel();
        track.SetPitchBendRange(c.semitones);
        // 16383 is the top of the 14-bit bend value, whose centre is 8192. The range is set first,
        // so that it already applies to the bend.
        synth.PitchBend(channel, 16383);
        synth.NoteOn(channel, 69, 100);
        AudioBufferFloat rendered(48000, 2, 48000);
        synth.Render(rendered.data, 48000);
        // Ends this case's bend and note on the channel before the next track uses the
        // synthesiser.
        synth.ResetChannel(channel);
        const std::string path = folder / ("bend" + std::to_string(c.semitones) + ".wav");
        ASSERT_EQ(rendered.WriteFloatWAV(path.c_str()), 0);
        // Low-passed below the second harmonic, which would count as crossings.
        const std::string lowPass = "-" + std::to_string(int(c.frequency * 1.4));
        // For 493.86 Hz the cut lies at 691 Hz, above the tone and below its second harmonic near
        // 988. The result may be off by one percent, about 5 Hz here, far less than the gap
        // between the two cases.
        EXPECT_NEAR(audio_fixtures::SoxRoughFrequency(path, {"sinc", lowPass}), c.frequency, c.frequency * 0.01)
            << c.semitones << " semitones";
    }
    InstrumentOutput::Install(nullptr);
}

} // namespace
