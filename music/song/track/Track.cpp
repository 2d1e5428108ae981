// Track: construction, names and the instrument assignment, and the dirty range.
#include "music/song/track/Track.h"

#include "music/notes/TextVariables.h"

namespace {

// A shared instrument is taken over only while its sound source is loaded: a plug-in
// instance, a soundfont id; other kinds need nothing loaded.
bool soundSourceLoaded(const Instrument& preset)
{
    switch (preset.kind) {
    case Instrument::kKindVSTi:
    case Instrument::kKindVST3:
        return preset.pluginData != nullptr;
    case Instrument::kKindSoundfont:
        return preset.soundfontId >= 0;
    default:
        return true;
    }
}

PString presetText(int32 channel)
{
    if (channel <= 15)
        return PString::Format("Channel %d", channel + 1);
    return PString::Format("Ch %d (Bus %d Ch %d)", channel + 1, channel / 16 + 1, channel % 16 + 1);
}

} // namespace

Track::Track(int32 trackKind, int32 trackId, const Instrument* preset, Song* owner, bool shared)
    : id(trackId), song(owner), kind(trackKind), sharedInstrument(shared)
{
    if (shared && preset != nullptr && soundSourceLoaded(*preset)) {
        instrument = *preset;
        channel = preset->Channel();
        midiPort = preset->Port();
        return;
    }
    sharedInstrument = false;
    needsChannel = true;
    SetInstrument(preset, -1);
}

void Track::SetName(const char* text)
{
    name.SetTo(text);
    displayName = "";
}

PString32* Track::GetChannelName()
{
    if (name.HasChar('{')) {
        // Each thread expands with its own table: the preview and the player name tracks at
        // once.
        TextVariables& variables = GlobalTextVariables();
        variables.Set("ch", PString::Format("%d", channel + 1).String());
        variables.Set("preset", presetText(channel).String());
        PString expanded;
        variables.Expand(name.String(), expanded);
        displayName = expanded;
        if (ghostOf != nullptr)
            displayName = PString::Format("['ghst'] %s", expanded.String());
        return &displayName;
    }
    if (ghostOf != nullptr) {
        displayName = PString::Format("['ghst'] %s", name.String());
        return &displayName;
    }
    return &name;
}

void Track::SetInstrument(const Instrument* preset, int32 channelToUse)
{
    displayName = "";
    if (channelToUse >= 0) {
        channel = channelToUse;
    } else if (needsChannel && preset != nullptr) {
        needsChannel = false;
        const bool percussionPreset = preset->kind == Instrument::kKindMIDI && preset->file.IsEmpty()
            && (preset->function & kPercussionFunction) != 0;
        if (percussionPreset)
            channel = kPercussionChannel;
    }
    instrument.SetChannelReference(&channel);
    instrument.SetPortReference(&midiPort);
    instrument.AssignKeepingSoundfont(preset, song, id);
    if (name.IsEmpty())
        name = instrument.name;
}

void Track::InvalidateRange(int32 fromTick, int32 toTick, bool fullRebuildWanted)
{
    if (!dirty) {
        dirty = true;
        fullRebuild = fullRebuildWanted;
        dirtyFrom = fromTick;
        dirtyTo = toTick;
        return;
    }
    if (fromTick >= dirtyFrom && toTick <= dirtyTo)
        return;
    if (fromTick < dirtyFrom)
        dirtyFrom = fromTick;
    if (toTick > dirtyTo)
        dirtyTo = toTick;
    fullRebuild = fullRebuild || fullRebuildWanted;
}
