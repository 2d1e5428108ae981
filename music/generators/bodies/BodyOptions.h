// How every built-in generator and variation body reads its options: the slot's fixed value or
// its curve at a tick (0 for a missing slot), a value that is not a number read as 0, and
// counts, steps and table indexes kept inside the slot's own range, so that a damaged chunk
// cannot ask a body for more work than its options allow.
#pragma once

#include "core/Types.h"

class HarmonyContext;
class PhraseController;
class PhraseInstance;

// The longest rhythm a body generates, in ticks.
constexpr int32 kMaxGenerationLength = 0x7FFFFF;

// The option at the tick; 0 for a missing slot or a value that is not a number.
float ReadOption(const PhraseController& controller, int32 index, int32 tick);
// The option truncated toward zero and kept within the slot's range (0 for a missing slot).
int32 ReadOptionIndex(const PhraseController& controller, int32 index, int32 tick);
// The generation length kept within 0..kMaxGenerationLength.
int32 BodyGenerationLength(const PhraseController& controller, PhraseInstance* instance, const HarmonyContext* harmony);
