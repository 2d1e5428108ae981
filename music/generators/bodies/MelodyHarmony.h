// What the melody generators share: the chord and scale notes they build candidates from, the
// interval lists of an "Allowed Motion" mask, snapping to a scale, octave moves into a range and
// writing an event without a note.
#pragma once

#include <vector>

#include "core/RandomNumbers.h"
#include "core/Types.h"
#include "music/generators/bodies/MelodyNoteSearch.h"

class BasicChord;
class HarmonyContext;
class PhraseController;
class Scale;
struct PhraseNoteEvent;

// The notes the chord sounds against the scale: its absolute notes, and its rendered notes (the
// voicing's, lowest first; the absolute notes when the voicing gives none).
struct MelodyChordNotes {
    std::vector<int16> absolute;
    std::vector<int16> rendered;
};
MelodyChordNotes ChordNotesAgainst(const BasicChord* chord, const Scale* scale);

// The pitch classes of the absolute notes, in order.
std::vector<int16> PitchClassesOf(const std::vector<int16>& notes);
// The pitch class of the scale's note at the index (its interval plus the root).
int16 ScalePitchClass(const Scale& scale, int32 index);

// The first of t, t+1, t-1, ..., t+6, t-6 the scale holds; t when none.
int32 SnapToScale(const Scale& scale, int32 t);
// Raised by octaves until at least the lowest note, or else lowered while above the highest.
int32 MoveIntoRangeByOctaves(int32 note, int32 lowest, int32 highest);
// m times the draw truncated; m - 1 above 0.99, 0 below 0 or for not a number.
int32 MelodyRandomIndex(int32 m, rnd_context& random);

// The up (bits 1..9) and down (bits 13..21) intervals of an "Allowed Motion" mask.
void MotionIntervals(int32 mask, std::vector<int16>& up, std::vector<int16>& down);

// Whether the tick lies within 32 ticks of a bar line of the signature counted from the origin,
// and the start of its bar.
struct BarPlace {
    int32 barStart;
    int32 barLength;
    bool onDownbeat;
};
BarPlace PlaceInBar(const HarmonyContext& harmony, int32 tick);

// The event sounds no note: flags 0, note index 255.
void MakeSilent(PhraseNoteEvent& event);
// The event's description of the note in the form (0 scale degree, 1 chord note and semitones, 3
// chord note and scale steps) against the scale and chord; start, length and level stay.
void DescribeMelodyNote(PhraseNoteEvent& event, int32 form, int32 note, const Scale* scale, BasicChord* chord);
// A stored range end as a note 0..127 (0 for not a number).
int32 MelodyRangeNote(float value);

// The options the two note-search generators share, from the "After Leap" slot on: the rule,
// the step proportion, the repetition, the note range and the expected movement, in this order.
// Appends them with the generator's own labels.
struct MelodySearchLabels {
    const char* afterLeap;
    const char* stepLeap;
    const char* repetition;
    const char* range;
};
void AddMelodySearchOptions(PhraseController& controller, const MelodySearchLabels& labels);
// Reads them at the tick (the range as notes 0..127); the intervals, scale and flags are left.
MelodySearchOptions ReadMelodySearchOptions(const PhraseController& controller, int32 afterLeapSlot, int32 tick);
// Appends the "noterange" slot: 43 to 65 of 12..96.
void AddMelodyRangeOption(PhraseController& controller, const char* label);
