// The built-in variations that thicken a phrase: "Add Interval" (copies a number of scale steps
// above or below, doubled in lower octaves), "Add Chord Notes" (the chord note found a number
// of chord notes above or below, doubled the same way) and "Spread Out Chord Notes" (each chord
// note replaced by copies in the octaves a scheme gives for its chord index). They act on the
// working notes; after them the track renders its phrases again.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

// Fill a freshly constructed controller.
void InitializeAddInterval(PhraseController* controller);
void InitializeAddChordNotes(PhraseController* controller);
void InitializeSpreadChordNotes(PhraseController* controller);

// Options and the scale are read at each phrase's position; an octave is the scale's interval
// count (seven steps without a harmony context).
void ApplyAddInterval(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// One placed phrase at a time; nothing without a harmony context. The list always ends sorted
// with same-note overlaps merged, also when a note finds no chord note in range (which ends the
// adding there).
void ApplyAddChordNotes(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Over a track the copies move from each note's octave and rendered note instead of replacing
// the octave.
void ApplySpreadChordNotes(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
