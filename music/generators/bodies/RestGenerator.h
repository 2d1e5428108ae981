// The "Rest" generator: a phrase of silence as long as its placement.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Names the generator "Rest" (controller flags 0x100000), without options.
void InitializeRest(PhraseDef* definition);
// Resets the phrase's generated notes to the phrase's length, with no events.
void ApplyRest(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
