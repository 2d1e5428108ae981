// What every MIDI import promises, however it was filled: records of channels 0..15 holding
// notes and controller changes a MIDI file can hold, tempo and signature changes in time
// order, and a cache record that reads back into the same record.
#pragma once

#include <cstring>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/song/midi/MIDIFileImport.h"

inline void CheckMIDIImportNotes(const MIDIFileImport& import)
{
    for (const MIDIImportTrack* track : import.tracks) {
        FuzzCheck(track->channel <= 15);
        for (const MIDIImportNote& note : track->notes)
            FuzzCheck(note.status == 0x90 && note.note <= 127 && note.velocity <= 127);
        for (const MIDIImportController& change : track->controllers) {
            const bool bend = change.controller == kMIDIImportPitchBend;
            FuzzCheck((bend || MIDIFileImport::IsKeptController(change.controller)) && change.value <= (bend ? 16383 : 127));
        }
    }
    for (int32 i = 0; i < import.tempoChanges.Count(); ++i) {
        FuzzCheck(import.tempoChanges[i].microsecondsPerQuarter > 0);
        FuzzCheck(i == 0 || import.tempoChanges[i - 1].tick <= import.tempoChanges[i].tick);
    }
    for (int32 i = 1; i < import.signatureChanges.Count(); ++i)
        FuzzCheck(import.signatureChanges[i - 1].tick <= import.signatureChanges[i].tick);
}

// The record of the import, read into a fresh import and written again, gives the same bytes.
inline void CheckMIDIImportCacheRoundTrip(const MIDIFileImport& import)
{
    PBuffer written;
    import.WriteCache(written);
    PBuffer view;
    view.SetView(written.Data(), written.Position());
    MIDIFileImport back;
    FuzzCheck(back.ReadCache(view) == P_OK);
    CheckMIDIImportNotes(back);
    PBuffer again;
    back.WriteCache(again);
    FuzzCheck(again.Position() == written.Position()
        && std::memcmp(again.Data(), written.Data(), size_t(written.Position())) == 0);
}
