// Fuzzes the 'Melo' reader: an accepted record holds at most 8 motives, and written, read and
// written again it gives the same bytes; the settings then copy and fill options.
#include "RecordRoundTrip.h"
#include "music/notes/MelodyEditorSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MelodyEditorSettings settings;
    if (!ReadAndCheckRoundTrip(data, size, settings))
        return 0;
    FuzzCheck(settings.CountMotives() <= MelodyEditorSettings::kMaxMotives);
    const MelodyEditorSettings copy(settings);
    FuzzCheck(copy.CountMotives() == settings.CountMotives());
    MelodyOptions melody;
    settings.FillMelodyOptions(melody);
    RhythmOptions rhythm;
    settings.FillRhythmOptions(rhythm);
    settings.PropagateSettings(nullptr);
    for (MelodyEditorSettings::MelodySegment* segment : settings.segments)
        segment->RandomizeVariations();
    return 0;
}
