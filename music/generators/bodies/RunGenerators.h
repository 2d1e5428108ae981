// Fast runs over the rhythm: the "Dyads Run Generator" (a scale run from the degree nearest
// middle C, every note doubled at an interval and, with more polyphony, in lower octaves) and
// the "Piano Run Generator" (a piano technique's groups of chord notes walked up or down,
// turning after a number of groups). Both write scale- or chord-relative notes.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Each fills the definition's generator controller, which must exist and hold no slots.
void InitializeDyadsRunGenerator(PhraseDef* definition);
void InitializePianoRunGenerator(PhraseDef* definition);

// One run note per distinct rhythm start against the scale at the phrase position (C major
// without a harmony context), with its copies. Draws nothing; seeds slot 1 when unseeded.
void ApplyDyadsRunGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// One group of the technique's table per rhythm event, over the size of the chord at the phrase
// position (a triad without a harmony context). Draws nothing; seeds slot 1 when unseeded.
void ApplyPianoRunGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
