// Rhythm generators that lay notes on a grid or a fixed figure: "Simple Divisions" (equal notes
// with a strong accent every Nth), "Toggle Divisions" (grid points switched by note values and
// joined), "Retro Rhythm" (one short figure per beat), "Euclidean Rhythm" (pulses spread evenly
// over steps), "Smooth Rhythm" (a gapless chain of lengths that drift by a power of two),
// "Modern Rhythm" (groups of three sixteenths split and merged), "Modern Rhythm Patterns"
// (pattern texts over a 4/4 or 8/4 cycle) and "Modern Irregular Rhythm" (multiples of a
// division with an optional long note). Each body replaces the phrase's rhythm notes over the
// generation length; those that draw take a copy of slot 0's random state, so the same seed
// gives the same rhythm.
#pragma once

#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Each fills the definition's generator controller, which must exist and hold no slots.
void InitializeSimpleDivisions(PhraseDef* definition);
void InitializeToggleDivisions(PhraseDef* definition);
void InitializeRetroRhythm(PhraseDef* definition);
void InitializeEuclideanRhythm(PhraseDef* definition);
void InitializeSmoothRhythm(PhraseDef* definition);
void InitializeModernRhythm(PhraseDef* definition);
void InitializeModernRhythmPatterns(PhraseDef* definition);
void InitializeModernIrregularRhythm(PhraseDef* definition);

// The bar entries of the division come from the harmony's time signature (4/4 bars without a
// context); a division index past the last entry uses the last.
void ApplySimpleDivisions(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyToggleDivisions(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyRetroRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyEuclideanRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplySmoothRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyModernRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyModernRhythmPatterns(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyModernIrregularRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// The event of the Euclidean, Smooth and Modern rhythms: a rhythm event made an absolute note 60
// (NOTE_ABSOLUTE | NOTE_BY_SEMITONES) with a strong accent.
PhraseNoteEvent AbsoluteRhythmEvent(int32 start, int32 length);
