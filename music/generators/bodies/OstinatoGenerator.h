// The "Ostinato Generator": a figure of chord notes (such as 1-3-5-3) walked along the rhythm,
// each note repeated a few times, rhythm and figure restarted every pattern length, a few notes
// per pattern length moved by random scale steps (never on a bar line or among the first three)
// and the chord root added an octave down on every N-th note.
#pragma once

#include <vector>

#include "core/RandomNumbers.h"
#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Fills the definition's generator controller, which must exist and hold no slots.
void InitializeOstinatoGenerator(PhraseDef* definition);
// Reads the time signature of the harmony context (4/4 without one). Draws from a copy of slot
// 1's random state.
void ApplyOstinatoGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// The scale-step intervals a changed note may move by: bit i of the mask (0..6) for +(i + 1),
// bit 7 + i for -(i + 1), in bit order; +1 alone when no bit is set. Shuffled by the state.
std::vector<int32> OstinatoIntervals(int32 mask, rnd_context& random);
