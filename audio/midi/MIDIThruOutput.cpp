// The MIDI thru: the target track's instrument plays what arrives at the input; without a
// target the fallback instrument does.
#include <cstring>
#include <mutex>

#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/RTMidiEventHandler.h"
#include "audio/midi/SoundfontSynth.h"
#include "music/instruments/Instrument.h"
#include "music/song/track/Track.h"

namespace {

// The thru state, written by the interface thread and read by the processor thread.
struct ThruState {
    // Held through the whole of HandleDefault, sending included, so a message cannot go out with
    // one target's channel and another's port.
    std::mutex mutex;
    Instrument* target = nullptr;   // not owned
    Instrument* fallback = nullptr; // not owned
    uint8 channel = 0;
    int32 port = -1;
};

ThruState& thru()
{
    static ThruState state;
    return state;
}

bool isPlugIn(const Instrument* instrument)
{
    return instrument->kind == Instrument::kKindVSTi || instrument->kind == Instrument::kKindVST3;
}

// An incoming message uses a synthesiser that exists but does not ask for a new one.
SoundfontSynth* synth()
{
    return SoundfontSynth::HasInstance() ? SoundfontSynth::Instance(1.0f, false, false, nullptr, 48000) : nullptr;
}

void playOnSynth(uint8 type, uint8 channel, uint8 data1, uint8 data2)
{
    SoundfontSynth* soundfont = synth();
    if (soundfont == nullptr)
        return;
    switch (type) {
    case 0x80: soundfont->NoteOff(channel, data1); break;
    case 0x90: soundfont->NoteOn(channel, data1, data2); break;
    case 0xB0: soundfont->SendControlChange(channel, data1, data2); break;
    case 0xD0: soundfont->ChannelPressure(channel, data1); break;
    // Rejoins the two 7-bit halves: data1 0 and data2 64 give 8192, the centre.
    case 0xE0: soundfont->PitchBend(channel, int32(data2) << 7 | data1); break;
    default: break;
    }
}

void playOnPort(MIDIOutPorts* ports, uint8 type, uint8 channel, uint8 data1, uint8 data2, int32 port, bool withPressure)
{
    switch (type) {
    case 0x80: ports->NoteOff(channel, data1, data2, port); break;
    case 0x90: ports->NoteOn(channel, data1, data2, port); break;
    case 0xB0: ports->SendControlChange(channel, data1, data2, port); break;
    case 0xD0:
        // Channel pressure reaches a port only for a target; HandleDefault passes false for the
        // fallback.
        if (withPressure)
            ports->ChannelPressure(channel, data1, port);
        break;
    case 0xE0: ports->PitchBend(channel, int32(data2) << 7 | data1, port); break;
    default: break;
    }
}

} // namespace

// 0x00643C93 gives type 0x90, data1 60 and data2 100; the 3, the sender's channel, is dropped, as
// the thru chooses the channel itself.
void RTMidiEventHandler::HandleDefault(uint32 message)
{
    const uint8 type = uint8(message & 0xF0);
    const uint8 data1 = uint8((message >> 8) & 0x7F);
    const uint8 data2 = uint8((message >> 16) & 0x7F);
    ThruState& state = thru();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.target != nullptr) {
        // A plug-in target gets nothing from here, and the fallback does not step in for it.
        if (isPlugIn(state.target))
            return;
        if (state.target->kind == Instrument::kKindSoundfont)
            playOnSynth(type, state.channel, data1, data2);
        else
            playOnPort(ports(), type, state.channel, data1, data2, state.port, true);
        return;
    }
    // Without a target state.port is -1, so a fallback that is no soundfont plays on the default
    // port.
    if (state.fallback == nullptr || isPlugIn(state.fallback))
        return;
    if (state.fallback->kind == Instrument::kKindSoundfont)
        playOnSynth(type, uint8(state.fallback->Channel()), data1, data2);
    else
        playOnPort(ports(), type, 0, data1, data2, state.port, false);
}

void RTMidiEventHandler::SetThruTarget(Track* track, Instrument*, void* fallback)
{
    ThruState& state = thru();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The pointer must be to an Instrument, as the cast does not check; null keeps the former
    // fallback.
    if (fallback != nullptr)
        state.fallback = static_cast<Instrument*>(fallback);
    if (track == nullptr) {
        state.target = nullptr;
        state.channel = 0;
        state.port = -1;
        return;
    }
    // Notes still held end on the instrument that started them.
    uint8 held[128] = {};
    int32 heldCount = 0;
    RTMidiEventHandler* handler = Existing();
    if (handler != nullptr) {
        // Count and table are copied together, so the note-offs go out without fStateMutex. It is
        // taken inside the thru's mutex here; code that holds it and then asks for the thru's
        // could deadlock.
        std::lock_guard<std::mutex> stateLock(handler->fStateMutex);
        heldCount = handler->fHeldCount;
        std::memcpy(held, handler->fHeld, sizeof held);
    }
    MIDIOutPorts* ports = handler != nullptr ? handler->ports() : MIDIOutPorts::Instance();
    if (heldCount > 0) {
        for (int32 note = 0; note < 128; ++note) {
            if (held[note] == 0)
                continue;
            // This must run before the fields below are replaced. Note 60 held on a target at port
            // 2, channel 3 ends with NoteOff(3, 60, 0, 2).
            if (state.target != nullptr) {
                if (state.target->kind == Instrument::kKindSoundfont)
                    playOnSynth(0x80, state.channel, uint8(note), 0);
                else if (!isPlugIn(state.target))
                    ports->NoteOff(state.channel, uint8(note), 0, state.port);
            } else if (state.fallback != nullptr && !isPlugIn(state.fallback)) {
                if (state.fallback->kind == Instrument::kKindSoundfont)
                    playOnSynth(0x80, 0, uint8(note), 0);
                else
                    ports->NoteOff(0, uint8(note), 0, state.port);
            }
        }
    }
    // The track needs an instrument, whose port is read untested. Later changes to the track reach
    // the thru only through another call here or to SetThruChannel.
    state.target = track->GetInstrument();
    // The synthesiser takes its 64 channels; a port takes the low four bits.
    state.channel = uint8(track->GetChannel());
    state.port = track->GetInstrument()->Port();
}

// Channel 20 stays 20 on the synthesiser, while a port takes 20 & 0x0F = 4.
void RTMidiEventHandler::SetThruChannel(uint8 channel)
{
    ThruState& state = thru();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.channel = channel;
}

// Without a target the channel is given as 0 and the fallback returned, which may itself be null.
Instrument* RTMidiEventHandler::GetThruTarget(uint8* channel)
{
    ThruState& state = thru();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.target == nullptr) {
        if (channel != nullptr)
            *channel = 0;
        return state.fallback;
    }
    if (channel != nullptr)
        *channel = state.channel;
    return state.target;
}
