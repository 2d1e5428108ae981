// "Random Note Generator" (one note over the whole phrase, its pitch and velocity drawn from two
// ranges) and "Motive Generator" (the notes of its melody editor settings).
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

void InitializeRandomNoteGenerator(PhraseDef* definition);
// Also makes the definition 4096 ticks long and gives the generator melody settings in 4/4 and
// C major with a first melody.
void InitializeMotiveGenerator(PhraseDef* definition);

// Draws from a copy of slot 0's random state: the same seed gives the same note and velocity.
void ApplyRandomNoteGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
// Nothing without melody settings.
void ApplyMotiveGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
