// A placed phrase written as a standard MIDI file: a conductor track and one track of the
// phrase's note-ons, note-offs and controllers at 96 ticks a quarter.
#include <climits>
#include <cstring>

#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/midi/MidiFileWrite.h"
#include "music/song/midi/MidiTrackEvents.h"

namespace {

constexpr int kTrackNameMeta = 0x03;
constexpr int kChannel = 1;

int writePhraseTrack(MfWriter* writer, int, void* userData)
{
    auto* phrase = static_cast<PhraseInstance*>(userData);
    const char* name = phrase->GetPhraseDef()->name.String();
    mf_write_meta_event(writer, 0, kTrackNameMeta, name, int(std::strlen(name)));
    TFMIDIEventList events;
    phrase->RenderMIDIEvents(0, INT32_MAX, &events);
    MIDITrackEventWriter track(writer, kChannel, 0);
    for (int32 i = 0; i < events.CountEvents(); ++i)
        track.WriteEvent(*events.EventAt(i));
    // Notes still sounding end with the phrase.
    track.CloseSounding(MIDIFileTick(int64(phrase->GetPhraseDef()->length) - 1));
    return 0;
}

}  // namespace

status_t PhraseInstance::ExportMIDIFile(const char* path, const BasicChord* chord, const Scale* scale, float tempo)
{
    Regenerate(nullptr);
    Render(0, GetLength(), chord, scale, false, false, false);
    SetExpressionFromAccents(false);
    const int bpm = tempo >= 1.0f && tempo < float(INT_MAX) ? int(tempo) : 1;
    return WriteMIDIFile(path, 0, 1, bpm, writePhraseTrack, this, nullptr, def.name.String(), "MIDI saved", 4, 4, 0,
        nullptr);
}
