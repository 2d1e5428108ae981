// Fuzzes the 'cprg' reader: an accepted chunk holds at most 256 chords, and written and read
// again it gives the same name and chords.
#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/progressions/ChordProgression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    ChordProgression progression;
    if (progression.ReadChunk(&buffer) != 0)
        return 0;
    FuzzCheck(progression.CountChords() <= ChordProgression::kMaxStoredChords);
    FuzzCheck(buffer.Position() <= int32((size + 3) / 4 * 4));
    PBuffer written;
    FuzzCheck(progression.WriteChunk(&written) == 0);
    PBuffer again;
    again.SetView(written.Data(), written.Position());
    ChordProgression read;
    FuzzCheck(read.ReadChunk(&again) == 0);
    FuzzCheck(read == progression);
    FuzzCheck(PString(read.GetName()).Equals(progression.GetName()));
    FuzzCheck(again.Position() == written.Position());
    // The lookups and texts run on whatever the chunk held.
    read.UpdateStarts();
    read.GetChordAt(1000);
    PString text;
    read.GetChordNamesText(&text, 0, nullptr);
    return 0;
}
