// The renderer's MIDI front: notes, channel messages and clean-up on the device clock, to the
// soundfont synthesiser or through the sequencer to a MIDI output port.
#include "audio/devices/AudioRenderer.h"

#include <algorithm>

#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/RTSequencer.h"
#include "audio/midi/SoundfontSynth.h"
#include "music/instruments/Instrument.h"
#include "music/notes/ControllerNames.h"
#include "music/song/RendererSampleRate.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// How long a key switch is held, in samples, so its duration depends on the rate: about 42 ms at
// 48000 Hz, 21 ms at 96000 Hz.
constexpr int64 kKeySwitchSamples = 2000;
constexpr int32 kChannelMessagePort = 0;

// Looks at bit 7 alone: 200 becomes 127, but 300 has that bit clear and comes out as 44. Callers
// holding a wider value therefore cut it to a byte first.
uint8 clampBit7(int32 value)
{
    return (value & 0x80) != 0 ? 127 : uint8(value);
}

// Saturates at both ends, unlike clampBit7: -5 becomes 0 and 300 becomes 127.
uint8 clamp7(int32 value)
{
    return uint8(std::clamp(value, 0, 127));
}

// The flag is inverted: a set bit means there is no key switch. An articulation word of 0
// therefore asks for key switch note 0 and controller 0; a word for neither needs both 0x80000000
// and 0x8000 set.
bool hasKeySwitch(uint32 articulation)
{
    return (articulation & 0x80000000u) == 0;
}

bool hasController(uint32 articulation)
{
    return (articulation & 0x8000u) == 0;
}

// Example for the four fields: 0x18640B50 has both flag bits clear and holds key switch note 24,
// velocity 100, controller 11 and value 80.
uint8 keySwitchNote(uint32 articulation)
{
    return uint8((articulation >> 24) & 0x7F);
}

uint8 keySwitchVelocity(uint32 articulation)
{
    return uint8((articulation >> 16) & 0x7F);
}

uint8 articulationController(uint32 articulation)
{
    return uint8((articulation >> 8) & 0x7F);
}

uint8 articulationValue(uint32 articulation)
{
    return uint8(articulation & 0x7F);
}

} // namespace

// Only the current renderer speaks for the songs' tick conversions: a second renderer's
// device must not change what the first one's songs count in.
void AudioRenderer::setSampleRate(int32 rate)
{
    fSampleRate.store(rate);
    if (Current() == this)
        SetRendererSampleRate(rate);
}

void AudioRenderer::SetNoteHook(NoteHook hook, void* data)
{
    // The data goes in before the hook, and PlayNote loads them in the opposite order, so a first
    // hook is not called with the null that was there before its data.
    fNoteHookData.store(data);
    fNoteHook.store(hook);
}

void AudioRenderer::SetMIDIOutPorts(MIDIOutPorts* ports)
{
    fPorts.store(ports);
}

void AudioRenderer::SetSynth(SoundfontSynth* synth)
{
    fSynth.store(synth);
}

MIDIOutPorts* AudioRenderer::ports() const
{
    MIDIOutPorts* ports = fPorts.load();
    return ports != nullptr ? ports : MIDIOutPorts::Instance();
}

// The process's synthesiser is asked for only once it exists. Until then the result can be null,
// and callers drop their soundfont events.
SoundfontSynth* AudioRenderer::synth() const
{
    if (SoundfontSynth* synth = fSynth.load())
        return synth;
    return SoundfontSynth::HasInstance() ? SoundfontSynth::Instance(1.0f, false, false, nullptr, 48000) : nullptr;
}

int64 AudioRenderer::TicksToSamples(int64 ticks, float tempo) const
{
    if (tempo <= 0.0f)
        tempo = 120.0f;
    // At 120 BPM one tick lasts 1/512 second, so 256 ticks, a quarter note, are 24000 samples at
    // 48000 Hz. Fractions are cut off.
    return int64(double(ticks) * 15.0 * double(fSampleRate.load()) / (64.0 * double(tempo)));
}

// The time is an absolute position on the device clock, not a delay. Without a sequencer the event
// is dropped silently. The ports are looked up now, when the event is queued, not when it falls
// due.
void AudioRenderer::sequence(int64 time, uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port)
{
    if (fSequencer != nullptr)
        fSequencer->ScheduleEvent(time, true, &MIDIOutPorts::DispatchEvent, ports(), status, channel, data1, data2, port);
}

void AudioRenderer::NoteOn(uint8 channel, uint8 note, uint8 velocity)
{
    // MIDI reads a note-on with velocity 0 as a note-off, so 0 is raised to 1 to keep it a
    // note-on.
    sequence(GetFramesPlayed(), 0x90, channel, clampBit7(note), velocity == 0 ? 1 : clampBit7(velocity), kChannelMessagePort);
}

void AudioRenderer::NoteOff(uint8 channel, uint8 note, uint8 velocity)
{
    sequence(GetFramesPlayed(), 0x80, channel, clampBit7(note), velocity == 0 ? 1 : clampBit7(velocity), kChannelMessagePort);
}

void AudioRenderer::ControlChange(int32 channel, int32 controller, int32 value)
{
    sequence(GetFramesPlayed(), 0xB0, uint8(channel), clamp7(controller), clamp7(value), kChannelMessagePort);
}

// The value has 14 bits: 8197 goes out as low part 5 and high part 64. Clamping to 16383 keeps the
// high part within 127, and one clock reading gives both messages the same time.
void AudioRenderer::ControlChange14(int32 channel, int32 controller, int32 value)
{
    const uint8 high = clamp7(controller);
    value = std::clamp(value, 0, 16383);
    const int64 now = GetFramesPlayed();
    const uint8 low = GetPairedLSBController(high);
    // 255 is no controller: one without a low part goes out alone.
    if (low != 255)
        sequence(now, 0xB0, uint8(channel), low, uint8(value & 0x7F), kChannelMessagePort);
    sequence(now, 0xB0, uint8(channel), high, uint8(value >> 7), kChannelMessagePort);
}

void AudioRenderer::PitchBend(int32 channel, int32 value)
{
    // Low seven bits first, as MIDI orders them; the centre, 8192, is sent as 0 and 64. The value
    // is masked, not clamped, so 16384 wraps round to 0.
    sequence(GetFramesPlayed(), 0xE0, uint8(channel), uint8(value & 0x7F), uint8((value >> 7) & 0x7F), kChannelMessagePort);
}

void AudioRenderer::ChannelPressure(int32 channel, int32 value)
{
    sequence(GetFramesPlayed(), 0xD0, uint8(channel), clampBit7(value & 0xFF), 0, kChannelMessagePort);
}

void AudioRenderer::ProgramChange(int32 channel, int32 program, int32 bankMSB, int32 bankLSB)
{
    const int64 now = GetFramesPlayed();
    sequence(now, 0xC0, uint8(channel), clampBit7(program & 0xFF), 0, kChannelMessagePort);
    sequence(now, 0xB0, uint8(channel), 0, clampBit7(bankMSB & 0xFF), kChannelMessagePort);
    sequence(now, 0xB0, uint8(channel), 32, clampBit7(bankLSB & 0xFF), kChannelMessagePort);
}

// Events for the synthesiser carry device-clock times, so its own clock has to be brought to the
// same count for them to fall due at the right moment.
void AudioRenderer::SyncSynthClock()
{
    if (SoundfontSynth* soundfont = synth())
        soundfont->SetClock(GetFramesPlayed());
}

void AudioRenderer::PlayNote(Track* track, int32 length, int32 note, int32 velocity, uint32 articulation)
{
    if (track == nullptr)
        return;
    // The synthesiser's clock is set before the hook runs and before the note is queued against
    // it. The start tick of 0 passed below also means that the length is measured at the song's
    // tempo at tick 0.
    SyncSynthClock();
    if (NoteHook hook = fNoteHook.load())
        hook(fNoteHookData.load(), track->GetInstrument());
    ScheduleNote(track, 0, length, note, velocity, articulation);
}

void AudioRenderer::ScheduleNote(Track* track, int32 startTick, int32 length, int32 note, int32 velocity, uint32 articulation)
{
    if (track == nullptr)
        return;
    const Song* song = track->GetSong();
    // The tempo at the start tick is used for the whole note, even if the song changes tempo
    // before it ends. A track outside a song counts at 120 BPM.
    const float tempo = song != nullptr ? song->GetTempoAt(std::max(startTick, 0)) : 120.0f;
    Instrument* instrument = track->GetInstrument();
    scheduleNote(tempo, instrument, track->GetChannel(), startTick, length, note, velocity, articulation);
}

void AudioRenderer::ScheduleNoteForTrack(float tempo, Instrument* instrument, int32 channel, int32 startTick,
    int32 length, int32 note, int32 velocity, uint32 articulation)
{
    // VST3 instruments are turned away here because scheduleNote itself turns away just null and
    // VSTi.
    if (instrument == nullptr || instrument->kind == Instrument::kKindVST3)
        return;
    scheduleNote(tempo, instrument, channel, startTick, length, note, velocity, articulation);
}

void AudioRenderer::scheduleNote(float tempo, Instrument* instrument, int32 channel, int32 startTick,
    int32 length, int32 note, int32 velocity, uint32 articulation)
{
    // With the clock at 96000, start tick 256 and length 128 at 120 BPM and 48000 Hz give a start
    // of 120000 and an end of 132000. Negative ticks and lengths count as 0, and a velocity of 0
    // means the default of 64.
    const int64 start = GetFramesPlayed() + TicksToSamples(std::max(startTick, 0), tempo);
    const int64 end = start + TicksToSamples(std::max(length, 0), tempo);
    velocity = velocity == 0 ? 64 : std::min(velocity, 127);
    if (instrument == nullptr || instrument->kind == Instrument::kKindVSTi)
        return;
    const uint8 ch = uint8(channel);
    const uint8 key = uint8(note & 0x7F);
    if (instrument->kind == Instrument::kKindSoundfont) {
        SoundfontSynth* soundfont = synth();
        if (soundfont == nullptr)
            return;
        // The key switch, controller and note share one start time, so the order of these calls is
        // what places the first two ahead of the note. The key switch's release is tied to its
        // fixed hold, not to the note's length, and may come after a short note has ended.
        if (hasKeySwitch(articulation)) {
            soundfont->ScheduleEvent(start, 0x90, ch, keySwitchNote(articulation), keySwitchVelocity(articulation));
            soundfont->ScheduleEvent(start + kKeySwitchSamples, 0x80, ch, keySwitchNote(articulation), 0);
        }
        if (hasController(articulation))
            soundfont->ScheduleEvent(start, 0xB0, ch, articulationController(articulation), articulationValue(articulation));
        soundfont->ScheduleEvent(start, 0x90, ch, key, uint8(velocity));
        soundfont->ScheduleEvent(end, 0x80, ch, key, 0);
        return;
    }
    const int32 port = instrument->Port();
    if (hasKeySwitch(articulation)) {
        sequence(start, 0x90, ch, keySwitchNote(articulation), keySwitchVelocity(articulation), port);
        sequence(start + kKeySwitchSamples, 0x80, ch, keySwitchNote(articulation), 64, port);
    }
    if (hasController(articulation))
        sequence(start, 0xB0, ch, articulationController(articulation), articulationValue(articulation), port);
    sequence(start, 0x90, ch, key, uint8(velocity), port);
    sequence(end, 0x80, ch, key, 0, port);
}

// No note-off is queued for the note: the caller ends it with a second call at velocity 0. The
// articulation is sent with that call too, unless its two flag bits are set.
void AudioRenderer::SendNoteNow(Instrument* instrument, int32 channel, int32 note, int32 velocity, uint32 articulation)
{
    if (instrument == nullptr || instrument->kind == Instrument::kKindVSTi)
        return;
    const uint8 status = velocity != 0 ? 0x90 : 0x80;
    const uint8 level = clampBit7(velocity & 0xFF);
    const uint8 ch = uint8(channel);
    const uint8 key = uint8(note & 0x7F);
    const int64 now = GetFramesPlayed();
    if (instrument->kind == Instrument::kKindSoundfont) {
        SoundfontSynth* soundfont = synth();
        if (soundfont == nullptr)
            return;
        if (hasKeySwitch(articulation)) {
            soundfont->ScheduleEvent(now, 0x90, ch, keySwitchNote(articulation), 100);
            soundfont->ScheduleEvent(now + kKeySwitchSamples, 0x80, ch, keySwitchNote(articulation), 0);
        }
        if (hasController(articulation))
            soundfont->ScheduleEvent(now, 0xB0, ch, articulationController(articulation), articulationValue(articulation));
        soundfont->ScheduleEvent(now, status, ch, key, level);
        return;
    }
    const int32 port = instrument->Port();
    if (hasKeySwitch(articulation)) {
        sequence(now, 0x90, ch, keySwitchNote(articulation), keySwitchVelocity(articulation), port);
        sequence(now + kKeySwitchSamples, 0x80, ch, keySwitchNote(articulation), 64, port);
    }
    if (hasController(articulation))
        sequence(now, 0xB0, ch, articulationController(articulation), articulationValue(articulation), port);
    // Two samples late, so the key switch and controller are surely there first.
    sequence(now + 2, status, ch, key, level, port);
}

void AudioRenderer::StopSong(Song* song)
{
    const int64 now = GetFramesPlayed();
    // The hook goes first, so that it mixes no further blocks while the queues are being emptied.
    // This and the synthesiser's clean-up happen even when there is no song.
    ClearMixHook();
    SoundfontSynth* soundfont = synth();
    if (soundfont != nullptr) {
        // Clearing the queue also discards note-offs still waiting, so the loop below sends
        // controller 123, all notes off, for the soundfont tracks. It must come after this call or
        // it would be discarded as well.
        soundfont->ClearEvents();
        soundfont->SetClock(now);
    }
    if (song == nullptr)
        return;
    for (int32 index = 0; index < song->CountTracks(); ++index) {
        Track* track = song->GetTrack(index);
        if (track == nullptr || track->GetKind() == Track::kKindFolder)
            continue;
        const int32 kind = track->GetInstrument()->kind;
        if (kind == Instrument::kKindVSTi || kind == Instrument::kKindVST3)
            continue;
        if (kind == Instrument::kKindSoundfont) {
            if (soundfont != nullptr)
                soundfont->ScheduleEvent(now, 0xB0, uint8(track->GetChannel()), 123, 0);
        } else if (fSequencer != nullptr) {
            // Released per track, so tracks sharing a channel and port release it more than once.
            fSequencer->ReleaseChannel(now, true, &MIDIOutPorts::DispatchEvent, ports(),
                uint8(track->GetChannel()), track->GetInstrument()->Port());
        }
    }
}

void AudioRenderer::AllNotesOff(Instrument* instrument, int32 channel)
{
    if (instrument == nullptr || instrument->kind == Instrument::kKindVSTi || instrument->kind == Instrument::kKindVST3)
        return;
    const int64 now = GetFramesPlayed();
    if (instrument->kind == Instrument::kKindSoundfont) {
        if (SoundfontSynth* soundfont = synth()) {
            soundfont->ScheduleEvent(now, 0xB0, uint8(channel), 123, 0);
            soundfont->ClearEventsAfter(now);
        }
        return;
    }
    // Controller 123 releases the notes, which a held sustain pedal can keep sounding; 120 then
    // cuts the sound itself. Events already queued in the sequencer are not cancelled here,
    // whereas the synthesiser's later ones are.
    sequence(now, 0xB0, uint8(channel), 123, 0, instrument->Port());
    sequence(now, 0xB0, uint8(channel), 120, 0, instrument->Port());
}

void AudioRenderer::AllNotesOffTrack(Track* track)
{
    if (track == nullptr)
        return;
    const int32 kind = track->GetInstrument()->kind;
    const uint8 channel = uint8(track->GetChannel());
    // Until shutdown the message goes straight to the instrument's port, past the sequencer's
    // queue, so it does not wait for the device clock. Instruments that are neither MIDI nor
    // soundfont get nothing.
    if (kind == Instrument::kKindMIDI) {
        if (fShutDown.load())
            sequence(GetFramesPlayed(), 0xB0, channel, 123, 0, kChannelMessagePort);
        else
            ports()->SendControlChange(channel, 123, 0, track->GetInstrument()->Port());
    } else if (kind == Instrument::kKindSoundfont) {
        if (SoundfontSynth* soundfont = synth())
            soundfont->SendControlChange(channel, 123, 0);
    }
}

void AudioRenderer::SendProgram(Instrument* instrument, int32 channel)
{
    if (instrument == nullptr)
        return;
    if (instrument->kind == Instrument::kKindMIDI) {
        // A negative number becomes 0x80, which no 7-bit value can equal, so it stays distinct
        // from a real program or bank 0.
        auto part = [](int32 value) { return value < 0 ? uint8(0x80) : uint8(value & 0x7F); };
        ports()->SendProgramChange(uint8(channel), part(instrument->program), part(instrument->bank),
            part(instrument->bankLSB), instrument->Port());
    }
    SyncSynthClock();
}

void AudioRenderer::ResetAllChannels()
{
    // Read once, so that the synthesiser and the sequencer are both cut off at the same point on
    // the clock.
    const int64 now = GetFramesPlayed();
    if (SoundfontSynth* soundfont = synth()) {
        soundfont->SetClock(now);
        for (int32 channel = 0; channel < 16; ++channel)
            soundfont->ResetChannel(channel);
        soundfont->ClearEventsAfter(now);
    }
    if (fSequencer != nullptr)
        fSequencer->CancelEventsAfter(now);
}
