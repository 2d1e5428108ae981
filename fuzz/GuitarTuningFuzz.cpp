// Fuzzes the 'GUIT' reader, then searches fingerings and places notes with the decoded tuning,
// the bytes after the chunk giving the notes. The search is cut to a window of five frets and a
// stretch of three so every input runs quickly; the results must sound only the asked notes.
#include <algorithm>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/guitar/GuitarPositions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    guitar_tuning tuning;
    if (tuning.Read(buffer) != 0)
        return 0;
    FuzzCheck(tuning.stringCount >= 0 && tuning.stringCount <= kGuitarMaxStrings);
    tuning.Dump();
    tuning.DumpSetup();
    PBuffer written;
    tuning.Write(written);
    written.SetPosition(0);
    guitar_tuning again;
    FuzzCheck(again.Read(written) == 0 && again.stringCount == tuning.stringCount);

    TArray<int32> notes;
    for (uint8 note = 0; buffer.Remaining() > 0 && notes.Count() < 6;) {
        buffer.ReadUInt8(note);
        notes.Add(note);
    }
    const int8 toFret = int8(std::min<int32>(tuning.toFret, tuning.fromFret + 4));
    tuning.maxStretch = int8(std::min<int32>(tuning.maxStretch, 3));
    GuitarFingeringList found;
    FindPossibleFingeringsForAbsoluteNotes(notes, found, tuning, tuning.fromFret, toFret, tuning.maxStretch,
        tuning.maxFingers, tuning.sorting);
    for (const guitar_fingering& fingering : found) {
        FuzzCheck(fingering.count == tuning.stringCount);
        for (int32 i = 0; i < fingering.count; ++i) {
            if (fingering.positions[i].fret < 0)
                continue;
            const int32 sounding = tuning.openNotes[i] + fingering.positions[i].fret;
            FuzzCheck(std::find(notes.begin(), notes.end(), sounding) != notes.end());
        }
        fingering.Dump();
    }
    const guitar_error_t error = FindPossibleFingerings2(notes, found, tuning, tuning.fromFret, toFret,
        tuning.maxStretch, tuning.maxFingers, tuning.sorting, tuning.minNotes, tuning.minInterval);
    FuzzCheck(error == 0 || error == 254 || error == 255);
    GetGuitarErrorText(error);

    // The first four notes as a melody on the tuning.
    SetCurrentGuitarTuningWithOptions(tuning, tuning.fromFret, toFret, tuning.maxStretch, tuning.maxFingers);
    GuitarNoteEventList events;
    for (int32 i = 0; i < notes.Count() && i < 4; ++i) {
        GuitarNoteEvent event;
        event.note = int16(notes[i]);
        event.release = uint8(i % 2);
        events.Add(event);
    }
    ResetGuitarFingeringOptions(events);
    for (const GuitarNoteEvent& event : events)
        event.Dump();
    DumpCurrentGuitar();
    return 0;
}
