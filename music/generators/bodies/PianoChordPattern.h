// The "Piano Chord Pattern Generator": a piano accompaniment on a phrase's rhythm. The right
// hand strikes a four-note chord voicing on every rhythm event or arpeggiates it by one of 29
// fixed patterns, with optional 7th, 9th, 11th and 13th notes; the left hand adds bass notes on
// chord notes, on every n-th rhythm event, or as one of the fixed one-bar bass figures. Every
// note is chord-relative, so the accompaniment follows the chords when the phrase is rendered.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;
class PhraseNoteEvent;

// Names the generator, sets its controller flags and its 18 option slots and its apply function.
void InitializePianoChordPatternGenerator(PhraseDef* definition);
// Replaces the phrase's generated notes by both hands on its rhythm. A pattern word still
// marked as never set up becomes both hands on, stored back into slot 0.
void ApplyPianoChordPatternGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// Sets the event to a note of a fixed figure: the start, the smaller of the length and the
// longest length, offset 0, expression 1.0, no steps, and the given description and level.
void MakePatternEvent(PhraseNoteEvent& event, int32 longest, int32 start, int32 length, uint32 flags, int32 noteIndex,
    uint8 level, int32 octave, int32 semitones);
