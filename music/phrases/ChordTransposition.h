// Transposing a phrase's harmony: a chord's notes re-voiced by inversions or moved by octaves,
// a scale's intervals rotated by the steps a transposition spans, and the search for the next
// or previous amount that changes a chord's voicing. Plain functions on note arrays.
#pragma once

#include "core/Types.h"

class BasicChord;
class Scale;

// Amounts beyond this many semitones act as this many: far past any MIDI note, and the note
// arrays are 16-bit.
constexpr int32 kMaxTransposeAmount = 1024;
// The amount as it acts: a stored amount is any 32-bit number.
inline int32 ClampedTransposeAmount(int32 amount)
{
    if (amount < -kMaxTransposeAmount)
        return -kMaxTransposeAmount;
    return amount > kMaxTransposeAmount ? kMaxTransposeAmount : amount;
}
// How many amounts NextTransposeStep and PreviousTransposeStep try before giving up.
constexpr int32 kTransposeStepTries = 128;

// Mode 0 unchanged; 3 by whole octaves (the amount rounded to the nearest one); any other by
// inversions, mode 2 then sorted ascending. Nothing with skip set (chords of guitar tracks).
void TransposeChordNotesByMode(int32 mode, int32 amount, int32 count, int16* notes, bool skip);
// By inversions in every non-zero mode (mode 2 then sorted); the bass (may be null) follows to
// the target and above (below) the last inversion.
void TransposeByInversion(int32 amount, int32 mode, int32 count, int16* notes, int16* bass);
// The intervals (ascending, within an octave) moved by scale steps: mode 2 the steps the amount
// spans above the root, mode 3 whole octaves rounded away from zero, others each interval's own.
void TransposeScaleIntervals(int32 mode, int32 amount, int32 count, int16* intervals);
// The nearest amount above (below) the current one that changes the chord's voicing: ±12 in
// mode 3; 0 in mode 0, with skip, without a scale, without notes or when none changes it.
int32 NextTransposeStep(int32 current, int32 mode, bool skip, const BasicChord* chord, const Scale* scale);
int32 PreviousTransposeStep(int32 current, int32 mode, bool skip, const BasicChord* chord, const Scale* scale);
// The scale steps from one pitch to another, negative downwards, in 32 bits.
int32 ScaleStepsBetween(const Scale& scale, int32 from, int32 to);
