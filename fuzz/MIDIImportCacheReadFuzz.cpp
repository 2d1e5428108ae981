// Fuzzes reading the MIDI import's cache record from disk: any bytes, then the tracks
// classified and the record written again. A record that reads holds only notes a MIDI file
// can hold, and what it writes reads back to the same bytes. Seeds: the records of the
// midi_import seeds (compact and full notes, no tracks), one cut short, one claiming 2^31 - 1
// tracks, and one of tempo and signature lists and controller changes of both forms.
#include <cstddef>
#include <cstdint>

#include "MIDIImportCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer input;
    input.SetView(data, int32(size));
    MIDIFileImport import;
    if (import.ReadCache(input) != P_OK)
        return 0;
    CheckMIDIImportNotes(import);
    import.ClassifyTracks();
    CheckMIDIImportCacheRoundTrip(import);
    return 0;
}
