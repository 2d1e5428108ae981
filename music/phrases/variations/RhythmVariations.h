// The built-in variations that give a phrase a rhythm from elsewhere. "Apply Rhythm" slices the
// phrase's notes against the controller's rhythm pattern; "Rhythm Mapper" maps the phrase's
// onsets one by one onto the pattern's events, or slices like "Apply Rhythm"; "Follow Track
// Rhythm" does the same with the rhythm another track plays during the phrase; "Extract Rhythm"
// keeps only the phrase's rhythm, one note per onset, and sets every note to one description
// (the bass, a chord note or an absolute note). A track hands them its phrases one at a time.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

// Fill a freshly constructed controller; the first two also give it a pattern of eighth notes
// over 1024 ticks.
void InitializeApplyRhythm(PhraseController* controller);
void InitializeRhythmMapper(PhraseController* controller);
void InitializeFollowTrackRhythm(PhraseController* controller);
void InitializeExtractRhythm(PhraseController* controller);

// Options read once at the phrase's position; overlapping notes end where the next onset starts.
void ApplyExtractRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// Slices against the pattern (joined first, unmatched notes removed, accents kept as asked);
// with "Sustain Notes" each note lasts to the next later onset at or after its end.
void ApplyApplyRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// The pattern repeated until it has an event per onset of the phrase, then the direct mapping
// or the slicing. Nothing without pattern events.
void ApplyRhythmMapperVariation(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// The track named by the first slot (its id, which adding the variation to a phrase stores)
// gives its rhythm over the phrase's span, mapped or sliced as in "Rhythm Mapper" but never
// repeated. Nothing without that track, for the phrase's own track, or without onsets there.
void ApplyFollowTrackRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
