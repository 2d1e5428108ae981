// Fuzzes the 'chrd' reader: a chunk read into a chord is written and read back the same.
#include <cstring>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/chords/BasicChord.h"

// Reads a chord, renders its notes, writes it and compares a second reading with the first. Input
// that ReadChunk refuses ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    BasicChord chord;
    if (chord.ReadChunk(buffer) != 0)
        return 0;
    // Checked before rendering and writing, which work from the chord just read.
    FuzzCheck(chord.noteCount >= 0 && chord.noteCount <= BasicChord::kMaxNotes);
    FuzzCheck(buffer.Position() <= buffer.Size());
    chord.UpdateAbsoluteNotes(nullptr);
    FuzzCheck(chord.renderedCount <= BasicChord::kMaxRenderedNotes);
    PBuffer written;
    chord.WriteChunk(written);
    PBuffer again;
    again.AppendBuffer(written);
    again.SetPosition(0);
    BasicChord read;
    FuzzCheck(read.ReadChunk(again) == 0);
    FuzzCheck(read.noteCount == chord.noteCount);
    // Compares the whole array, so entries beyond noteCount must survive the round trip too.
    FuzzCheck(std::memcmp(read.notes, chord.notes, sizeof(chord.notes)) == 0);
    FuzzCheck(read.name == chord.name && read.root == chord.root && read.octave == chord.octave);
    // The name isn't compared; formatting just has to cope with whatever chord was read.
    PString name;
    chord.FormatName(name, 1, nullptr, true, true, true, true);
    return 0;
}
