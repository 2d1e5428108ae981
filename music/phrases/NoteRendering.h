// Note descriptions against the harmony: the MIDI note of one phrase event against a chord and
// a scale, a scale degree moved by a transposition, and the reverse, the description of an
// absolute note for a description kind. Plain functions; the callers own the events and chords.
#pragma once

#include "core/Types.h"

class BasicChord;
class Scale;
struct PhraseNoteEvent;

// The note of the event, not stored in it; -1000 for a note that does not sound and without a
// chord, a scale or chord notes. Clears and may set the event's NOTE_WRAPPED and writes its
// note_class. With computeChord the chord's notes are first computed against the scale.
int16 RenderPhraseNotes(PhraseNoteEvent& event, BasicChord* chord, const Scale* scale, bool transpose,
    bool showNonExistent, int32 transposeMode, int32 transposeAmount, bool computeChord);

// The degree moved by the scale steps the transposition spans.
int16 TransposeScaleIndex(int16 degree, const Scale* scale, int32 transposeMode, int32 transposeAmount);

// A note's description for a kind: 0 scale degree, 1 chord note and semitones, 2 and 3 chord
// note and scale steps, 4 bass and scale steps, 5 bass and semitones, 6 absolute.
struct NoteDescription {
    uint32 flags = 0;
    int32 value = 0;
    int32 steps = 0;
    int32 semitones = 0;
    int32 octave = 0;
};
void GetChordNoteForEvent(int32 kind, int32 note, const Scale* scale, BasicChord* chord, NoteDescription& out);
// As GetChordNoteForEvent against the chord's rendered notes as they are, without a bass kind.
void MakeNoteDescription(int32 kind, int32 note, const Scale* scale, BasicChord* chord, NoteDescription& out);
// The note as a given chord index plus one offset: scale steps where the note is in the scale,
// else semitones. Wrapped indices continue into the next octaves.
void DescribeChordIndex(int32 note, int32 index, bool wrapped, const Scale* scale, BasicChord* chord,
    uint32& flags, int32& value, int32& offset);
