// The "Fingerpicking Generator": a picking pattern over a phrase's rhythm. Every rhythm event
// plays one or more strings, each string one entry of a note pattern (by default the first five
// chord notes). The pattern is typed as string numbers or drawn from a fixed set that fits the
// number of strings; the lowest one or two entries may serve as a bass on the first event of
// every bar, the pattern may restart every so many quarter notes, and notes may ring until
// their string is picked again.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "music/phrases/PhraseApplyTarget.h"

class PhraseDef;

// Names the generator, sets its controller flags, its five option slots and its apply function.
void InitializeFingerpickingGenerator(PhraseDef* definition);
// Replaces the phrase's generated notes by the picked rhythm.
void ApplyFingerpickingGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// A typed picking pattern: one step per part between spaces, each a mask of strings (bit 0 for
// '6', the lowest, up to bit 5 for '1'); a part without string numbers plays string 0, and a
// text without parts is the one step {0}.
TArray<uint8> ParsePickingPattern(const PString& text);
