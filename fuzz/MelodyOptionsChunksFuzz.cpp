// Fuzzes the 'RhyO' and 'MelO' readers on the same bytes: an accepted chunk written, read and
// written again gives the same bytes, and the randomisers keep the contour mode in range.
#include "RecordRoundTrip.h"
#include "music/notes/MelodyOptions.h"
#include "music/notes/RhythmOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RhythmOptions rhythm;
    if (ReadAndCheckRoundTrip(data, size, rhythm)) {
        rhythm.Randomize(0.5f);
        rhythm.GetNoteCount(4096, 1);
    }
    MelodyOptions melody;
    if (ReadAndCheckRoundTrip(data, size, melody)) {
        melody.Randomize(1.0f);
        melody.Randomize(0.5f);
        FuzzCheck(melody.contourMode >= 0 && melody.contourMode <= MelodyOptions::kHighestContourMode);
    }
    return 0;
}
