// The built-in variations that work on note descriptions: "Show/Hide Non-Existent Chord Notes"
// (whether a chord note the chord in force lacks is ignored or sounds a lower chord note an
// octave up) and "Extract Notes" (only the notes matching one of four pass values stay).
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

// Fill a freshly constructed controller.
void InitializeShowHideChordNotes(PhraseController* controller);
void InitializeExtractNotes(PhraseController* controller);

// Both read their options once: at the phrase's position, or at the range's start over a track.
void ApplyShowHideChordNotes(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// A pass value names an absolute note (0..127), the chord's bass (128), a scale degree
// (130..141) or a chord note (150..159); -1 names nothing.
void ApplyExtractNotes(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
