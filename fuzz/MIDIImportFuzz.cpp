// Fuzzes the MIDI import: any bytes parsed as a MIDI file, classified, analysed for chords and
// scales (from markers on odd-sized inputs) and written as a cache record. Parsed notes are
// always notes a MIDI file can hold, with lengths of 0 or more, and the record reads back to
// the same bytes. Seeds: small files csvmidi wrote (formats 0 and 1, with and without
// running status, an SMPTE division) and damaged ones (a note-on cut after its note, an empty
// tempo meta with an exponent of 40, data bytes above 127, a file cut inside its last track
// and one whose last chunk claims 1,000 bytes too many).
#include <cstddef>
#include <cstdint>

#include "FuzzChordTypes.h"
#include "FuzzScales.h"
#include "MIDIImportCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallBuiltinChordTypes();
    InstallBuiltinScales();
    MIDIFileImport import;
    import.LoadFromMemory(data, int64(size));
    import.ClassifyTracks();
    CheckMIDIImportNotes(import);
    for (const MIDIImportTrack* track : import.tracks) {
        for (const MIDIImportNote& note : track->notes)
            FuzzCheck(note.length >= 0 && note.velocity > 0);
    }
    MIDIFileImport::chordsFromMarkers = size % 2 == 1;
    import.AnalyseHarmony(0, true);
    CheckMIDIImportCacheRoundTrip(import);
    return 0;
}
