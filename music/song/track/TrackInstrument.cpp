// Track: assigning an instrument: the channel it plays on, the track's references in it, the
// name it gives the track, and the volume and pitch-bend range the output gets.
#include "music/song/track/Track.h"

#include "music/instruments/InstrumentOutput.h"
#include "music/phrases/variations/BuiltinVariations.h"
#include "music/song/Song.h"

namespace {

// The General MIDI drum channel suits a MIDI preset marked percussion only when no file
// brings its own sounds.
bool isMIDIPercussionPreset(const Instrument& preset)
{
    return preset.kind == Instrument::kKindMIDI && preset.file.IsEmpty()
        && (preset.function & Track::kPercussionFunction) != 0;
}

} // namespace

// An explicit channel wins over everything. Otherwise a track that still needs a channel picks
// one, once: needsChannel is cleared, so later presets leave the channel alone. A null preset does
// not use up that choice.
void Track::SetInstrument(const Instrument* preset, int32 channelToUse)
{
    displayName = "";
    if (channelToUse >= 0) {
        channel.store(channelToUse);
    } else if (needsChannel && preset != nullptr) {
        needsChannel = false;
        if (isMIDIPercussionPreset(*preset))
            channel.store(kPercussionChannel);
        else if (song != nullptr)
            channel.store(song->FindFreeChannel(preset->kind, this));
    }
    // The instrument gets the addresses of the track's channel and port, not their present values.
    instrument.SetChannelReference(&channel);
    instrument.SetPortReference(&midiPort);
    instrument.AssignKeepingSoundfont(preset, song, id);
    if (name.IsEmpty())
        name = instrument.name;
    // Comes last because it reads both the channel and the instrument kind set above.
    sendVolume();
}

// Takes over the preset's channel along with its settings and marks the instrument as shared;
// unlike the other two ways of assigning, it sends nothing to the output. A null preset changes
// nothing.
void Track::ShareInstrument(const Instrument* preset)
{
    if (preset == nullptr)
        return;
    instrument = *preset;
    channel.store(preset->Channel());
    sharedInstrument = true;
    displayName = "";
    if (name.IsEmpty())
        name = instrument.name;
}

// Unlike SetInstrument, this leaves the track's channel as it is, and it also sends the pitch-bend
// range unless the track is an audio track or a folder.
void Track::AssignInstrument(const Instrument* preset)
{
    displayName = "";
    instrument.SetChannelReference(&channel);
    instrument.SetPortReference(&midiPort);
    instrument.CopyFrom(preset, song, id);
    if (name.IsEmpty())
        name = instrument.name;
    sendVolume();
    if (kind != kKindAudio && kind != kKindFolder)
        sendPitchBendRange();
}

void Track::SetKind(int32 value)
{
    // Worked out before kind is overwritten. Only a rhythm track turned into an instrument track
    // gains an Expression controller, and only if it has none by that name.
    const bool rhythmToInstrument = kind == kKindRhythm && value == kKindInstrument;
    kind = value;
    if (!rhythmToInstrument)
        return;
    for (const PhraseController* controller : controllers) {
        if (controller->name.Equals("Expression"))
            return;
    }
    controllers.Add(CreateExpressionController());
}

// Callers must expect nullptr, which a rhythm track returns.
const char* Track::DefaultControllerName() const
{
    if (kind == kKindRhythm)
        return nullptr;
    if (kind == kKindAudio || instrument.kind == kAudioInstrumentKind)
        return "Audio Gain";
    return "Expression";
}

void Track::sendVolume()
{
    if (kind != kKindFolder && instrument.kind == Instrument::kKindSoundfont)
        InstrumentOutput::Current()->SetChannelParam(GetChannel(), GetVolume());
}

// Instruments of other kinds get no range sent.
void Track::sendPitchBendRange()
{
    if (instrument.kind == Instrument::kKindSoundfont)
        InstrumentOutput::Current()->SetSynthPitchBendRange(GetChannel(), pitchBendRange);
    else if (instrument.kind == Instrument::kKindMIDI)
        InstrumentOutput::Current()->SetPortPitchBendRange(GetChannel(), pitchBendRange, midiPort);
}
