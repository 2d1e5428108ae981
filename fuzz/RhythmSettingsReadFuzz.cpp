// Fuzzes the '!rhy' reader: whatever it accepts is written (always the chunk's 251 bytes),
// read and written again to the same bytes.
#include "RecordRoundTrip.h"
#include "music/notes/RhythmModifierSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RhythmModifierSettings settings;
    if (!ReadAndCheckRoundTrip(data, size, settings))
        return 0;
    PBuffer written;
    settings.Write(written);
    FuzzCheck(written.Position() == 251);
    return 0;
}
