// Fuzzes the 'gfng' reader: a fingering read is written and read back the same, its texts and
// edits stay inside its twelve entries, and the notes it carries are searched on the standard
// tuning within a five-fret window.
#include <cstring>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/guitar/GuitarFingering.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    guitar_fingering fingering;
    if (fingering.Read(buffer) != 0)
        return 0;
    FuzzCheck(fingering.count >= 0 && fingering.count <= kGuitarMaxStrings);
    FuzzCheck(buffer.Position() <= buffer.Size());
    PBuffer written;
    fingering.Write(written);
    written.SetPosition(0);
    guitar_fingering again;
    FuzzCheck(again.Read(written) == 0);
    FuzzCheck(again.count == fingering.count && again.fingers == fingering.fingers);
    FuzzCheck(std::memcmp(again.positions, fingering.positions, sizeof(fingering.positions)) == 0);

    fingering.ToText();
    fingering.Dump();
    fingering.GetScore();
    fingering.SetStringFret(fingering.count > 0 ? fingering.positions[0].string : 0, 3);
    fingering.SetStringFret(11, 0);
    FuzzCheck(fingering.count <= kGuitarMaxStrings);

    const guitar_tuning standard;
    TArray<int32> notes;
    for (int32 i = 0; i < again.count; ++i)
        notes.Add(again.positions[i].note);
    GuitarFingeringList found;
    const int8 fromFret = int8(again.fingers & 0x0F);
    FindPossibleFingeringsForAbsoluteNotes(notes, found, standard, fromFret, int8(fromFret + 4), 3, 4,
        kFingeringsLowestFretFirst);
    FindPossibleFingerings2(notes, found, standard, fromFret, int8(fromFret + 4), 3, 5, kFingeringsBestScoreFirst, 3,
        again.spare);
    for (const guitar_fingering& result : found)
        FuzzCheck(result.count == standard.stringCount && result.fingers <= 5);
    RemoveDuplicateFingerings(found);
    return 0;
}
