// A text dump of a song's rendered MIDI events, track by track, for looking into a render.
#include "core/FileFunctions.h"
#include "core/PMutex.h"
#include "music/instruments/Instrument.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kRhythmChannel = 9;
constexpr int32 kTicksPerQuarter = 256;

// Renders carry note-ons as 0x90; the short form 0 is one too.
const char* eventName(uint8 status)
{
    return status == 0 || status == 0x90 ? "note on" : "note off";
}

// The program of the track's instrument; 0 when it has none.
unsigned programOf(const Instrument& instrument)
{
    return instrument.program >= 0 && instrument.program <= 127 ? unsigned(instrument.program) : 0;
}

}  // namespace

int Song::DumpMIDIEvents(const char* path)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked() || path == nullptr)
        return -1;
    UpdateTree();
    const int32 length = rootFragment->length;
    PString text;
    for (int32 i = 0; i < tracks.Count(); ++i) {
        Track* track = tracks.ItemAt(i);
        track->InvalidateRange(0, kWholeSong, true);
        track->Refresh();
        // Rendered into a list of its own, as the exports do: the player's lists stay.
        TFMIDIEventList events;
        track->RenderMIDIEvents(0, kWholeSong, &events, false);
        const int32 channel = track->GetChannel();
        text.AppendString(PString::Format("Track %d: midi_channel=%d  length=%d (%d beats)\n", int(i), int(channel),
            int(length), int(length / kTicksPerQuarter)));
        if (channel != kRhythmChannel) {
            text.AppendString(PString::Format("%d: PRGCHG  ch%d  data[0]=%u\n", 0, int(channel),
                programOf(*track->GetInstrument())));
        }
        int64 previous = 0;
        for (int32 e = 0; e < events.CountEvents(); ++e) {
            const TFMIDIEvent& event = *events.EventAt(e);
            text.AppendString(PString::Format("%ld: %s  ch%d  data[0]=%u  data[1]=%u\n",
                long((int64(event.tick) - previous) * 96 / kTicksPerQuarter), eventName(event.status),
                int(channel), unsigned(event.data1), unsigned(event.data2)));
            previous = event.tick;
        }
    }
    const int64 size = text.Length();
    return WriteWholeFile(path, text.String(), size) == size ? 0 : -1;
}
