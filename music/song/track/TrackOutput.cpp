// Track: what reaches the outputs: channel, volume, pitch-bend range, levels, the event list
// the player plays and the MIDI-thru target.
#include "music/song/track/Track.h"

#include <algorithm>

#include "music/instruments/InstrumentOutput.h"
#include "music/song/Song.h"
#include "music/song/track/MIDIThru.h"

void Track::SetChannel(int32 value)
{
    // The synthesiser's and the player's per-channel tables are indexed by it.
    channel.store(std::max(value, 0));
    sendVolume();
    displayName = "";
}

void Track::SetVolume(float value)
{
    volume.store(value);
    sendVolume();
}

void Track::SetPitchBendRange(int32 semitones)
{
    if (kind == kKindAudio || kind == kKindFolder)
        return;
    pitchBendRange = int16(semitones);
    sendPitchBendRange();
}

void Track::GetLevels(float* left, float* right) const
{
    const int32 outputChannel = GetChannel();
    const bool playsNotes = kind == kKindInstrument || kind == kKindPercussion || kind == kKindGuitar;
    if (playsNotes && instrument.kind == Instrument::kKindSoundfont && outputChannel < kSynthesiserChannels) {
        InstrumentOutput::Current()->GetChannelLevels(outputChannel, left, right);
        return;
    }
    if (kind == kKindAudio) {
        *left = levels[0].load();
        *right = levels[1].load();
        return;
    }
    *left = 0;
    *right = 0;
}

TFMIDIEventList* Track::GetEventList()
{
    if (song == nullptr)
        return &eventLists[0];
    return &eventLists[song->renderSlot.load() == 1 ? 1 : 0];
}

void Track::SetMidiThru(bool on)
{
    midiThru = on;
    if (on)
        MIDIThru::SetTarget(this, &instrument, nullptr);
    else
        MIDIThru::SetTarget(nullptr, nullptr, nullptr);
}
