// The "Dummy" generator, and the body that plays a phrase's rhythm as it is: the "Dummy"
// generator's, and every generator's on a rhythm track.
#pragma once

#include "music/phrases/PhraseApplyTarget.h"

class PhraseController;

// Names the controller "Dummy", removes its options and makes ApplyRhythmGenerator its body.
void InitializeDummyGenerator(PhraseController* controller);
// The definition's notes become its rhythm notes as absolute notes 60 (flags 0x4010, the note's
// step, semitone and octave bytes 0). Options and harmony are not read.
void ApplyRhythmGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);
