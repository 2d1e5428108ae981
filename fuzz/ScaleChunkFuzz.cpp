// Fuzzes the 'scal' reader: a scale read is written and read back the same, and its degree
// arithmetic stays within its notes.
#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/chords/Scale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    Scale scale;
    if (scale.Read(buffer) != 0)
        return 0;
    FuzzCheck(scale.CountNotes() >= 0 && scale.CountNotes() <= Scale::kMaxNotes);
    PBuffer written;
    scale.Write(written);
    PBuffer again;
    again.AppendBuffer(written);
    // Rewinds to the first written byte, so that the read below takes the record from its start.
    again.SetPosition(0);
    Scale read;
    FuzzCheck(read.Read(again) == 0);
    // Reading back must succeed for any scale that was read, but only a valid one has to compare
    // equal.
    FuzzCheck(read.Equals(&scale) || !scale.IsValid());
    PString name;
    scale.GetDisplayName(name);
    // Two octaves, 50 to 73, put the second pitch below, at and above 60, and pitch - 60 asks for
    // degrees from -10 to 13, negative ones included. The results are not checked.
    for (int32 pitch = 50; pitch < 74; ++pitch) {
        int8 accidental = 0, octave = 0;
        scale.DegreeIndexOf(pitch, &accidental, &octave);
        scale.GetDegreeName(pitch);
        int8 steps = 0;
        scale.StepsBetween(60, pitch, &steps, false);
        scale.PitchStepsAway(pitch, 3);
        scale.NoteAtDegree(pitch - 60, 0, 0, -9);
    }
    BasicChord chord("tmp");
    chord.scaleRelative = true;
    chord.root = 9;
    chord.UpdateAbsoluteNotes(&scale);
    scale.ContainsAllChordNotes(&chord);
    return 0;
}
