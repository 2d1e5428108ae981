// Expressing a note relative to another as a chord-note or bass description: by semitones, or
// by steps of a scale given as intervals (the note-adding variations describe their added
// notes so).
#pragma once

#include "core/Types.h"

// Detail is always 0. Without intervals (a count of 0 or less, or none): the flags of a chord
// or bass note by semitones and the semitones from the reference. With intervals: the flags
// of one by steps and the steps of the scale from the reference to the note; false when the
// note is not in the scale.
bool DescribeInterval(int16 note, bool bass, int16 reference, int32& flags, int32& detail, int32& amount,
    int32 intervalCount, const int16* intervals);
