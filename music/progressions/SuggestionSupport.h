// What the chord suggesters share: the working copies of a chord, its display name in a key
// and the sharp note names that absolute chords are built from.
#pragma once

#include "core/PString.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"

class Scale;

// A copy in scale degrees (converted when the chord is absolute; a conversion that does not
// fit is used as it stands).
BasicChord DegreeCopy(const BasicChord& chord, const Scale* scale);
// A copy on its absolute root (resolved through the scale when it is scale-relative).
BasicChord AbsoluteCopy(const BasicChord& chord, const Scale* scale);
// The chord's name in roman numerals relative to the scale, with plain accidentals and no
// bass, octave or voicing ("bVI7", "IIm7").
PString DegreeName(BasicChord& chord, const Scale* scale);
// "C", "C#", "D" ... "B" for pitch classes 0 to 11 (any value is taken modulo 12).
const char* SharpNoteName(int32 pitchClass);
// A chord set from the name of its absolute root followed by a chord suffix ("A" and "m7"
// give Am7), then put in scale degrees.
BasicChord ChordOnRootInDegrees(int32 pitchClass, const char* suffix, const Scale* scale);
