// The melody note generator: gives a rhythm its pitches by walking over the scale one note at
// a time (repeat, return, step or leap, inside a range of steps, landing on chord tones where
// the options ask for it), recording each move as a contour letter; and the replay of such a
// contour on another rhythm. Pitches are scale degrees with alterations: the degree goes into
// a note's note field, the alteration into semi. Both start from the options' seed, so the
// same options and rhythm give the same pitches.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "music/notes/MelodyOptions.h"
#include "music/notes/NoteList.h"

// Degrees are signed bytes: every search and move stays inside this range.
constexpr int32 kLowestMelodyDegree = -128;
constexpr int32 kHighestMelodyDegree = 127;
constexpr const char* kNoStartNoteMessage = "No allowed start note found. Using I, III, V...\n";

// Pitches for every note of the rhythm (in list order); the contour of n - 1 letters. The
// options' message is emptied, or set when no start degree was allowed.
PString GenerateMelodyNotes(NoteList& rhythm, MelodyOptions& options, int32 startTick);
// Pitches by the contour's letters: 0, or -1 when a letter is no contour letter, the first is
// "R" or the contour is shorter than the rhythm's moves (the notes from there keep theirs).
int32 ApplyMelodyContour(PString contour, NoteList& rhythm, MelodyOptions& options, int32 startTick);

// Whether the move into a note at the tick (on the chord timeline) must land on a chord tone.
bool IsMelodyChordMove(const MelodyOptions& options, int32 tick);

// The degree d reduced to one octave of size steps: a true modulo for every degree.
int32 MelodyDegreeClass(int32 degree, int32 size);
// A scale size as the generator uses it: 1 to 12 steps per octave, since it indexes the
// twelve degree weights and divides.
int32 ClampMelodyScaleSize(int32 size);
// The options' scale size, clamped.
int32 MelodyScaleSize(const MelodyOptions& options);

// The weights of the leaps of 2 to 12 steps from a degree: the degree weight of the target
// times the base weight, 0 for a target past the bound (highest upward, lowest downward). The
// size is clamped to 1..12, here and in the chord searches.
void ComputeLeapWeights(float* out, int32 degree, int32 size, bool upward, const float* base,
    const float* degreeWeights, int32 bound);
// The chord searches over packed tones. Up: a flat pitch whose degree class is a natural tone
// becomes that natural; else the first degree above the pitch, up to the bound, whose class
// is a tone, with that tone's alteration. Down mirrors it (a sharp pitch, degrees below).
// False when none is found inside the bound and the byte range of degrees.
bool FindAllowedDegreeUp(const TArray<int16>& tones, int32 degree, int32 alteration, int32 bound, int32 size,
    int32* outDegree, int32* outAlteration);
bool FindAllowedDegreeDown(const TArray<int16>& tones, int32 degree, int32 alteration, int32 bound, int32 size,
    int32* outDegree, int32* outAlteration);
