// The built-in variations that reshape a phrase after a melody phrase, which the user drops on
// the first option and the controller keeps as its source definition: "Apply Melody" moves the
// phrase's notes to follow the melody, "Apply Shape" keeps the phrase's rhythm and takes the
// melody's shape. Both start with the "Simple 1-3-5-3" melody. A track hands them its phrases
// one at a time.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

void InitializeApplyMelody(PhraseController* controller);
void InitializeApplyShape(PhraseController* controller);

// Without a source definition the phrase stays as it is. Options are read once at the
// phrase's position; the melody is rendered against the harmony there.
void ApplyApplyMelody(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
void ApplyApplyShape(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
