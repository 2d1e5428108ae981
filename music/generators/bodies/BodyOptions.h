// How every built-in generator and variation body reads its options: the slot's fixed value or
// its curve at a tick (0 for a missing slot), a value that is not a number read as 0, and
// counts, steps and table indexes kept inside the slot's own range, so that a damaged chunk
// cannot ask a body for more work than its options allow.
#pragma once

#include "core/RandomNumbers.h"
#include "core/Types.h"
#include "music/notes/PhraseNoteEvent.h"

class HarmonyContext;
class PhraseApplyTarget;
class PhraseController;
class PhraseInstance;

// The longest rhythm a body generates, in ticks.
constexpr int32 kMaxGenerationLength = 0x7FFFFF;

// The option at the tick; 0 for a missing slot or a value that is not a number.
float ReadOption(const PhraseController& controller, int32 index, int32 tick);
// The option kept within the slot's range (0 for a missing slot or a value that is not a
// number): for amounts whose size sets the work a body does.
float ReadOptionInRange(const PhraseController& controller, int32 index, int32 tick);
// The option truncated toward zero (0 for not a number, the 32-bit ends past them).
int32 ReadOptionInt(const PhraseController& controller, int32 index, int32 tick);
// The option truncated toward zero and kept within the slot's range (0 for a missing slot).
int32 ReadOptionIndex(const PhraseController& controller, int32 index, int32 tick);
// The generation length kept within 0..kMaxGenerationLength.
int32 BodyGenerationLength(const PhraseController& controller, PhraseInstance* instance, const HarmonyContext* harmony);
// Where a body generates: the phrase the target names (null, and the rest 0, when it names
// none), the generation length (BodyGenerationLength) and the phrase's position, the tick at
// which its options are read.
struct BodyPlace {
    PhraseInstance* instance = nullptr;
    int32 length = 0;
    int32 at = 0;
};
BodyPlace BodyPlaceOf(const PhraseController& controller, PhraseApplyTarget target, const HarmonyContext* harmony);
// A copy of the slot's random state (the slot clamped to the controller's), seeded first when
// the slot has none: the body draws from the copy, so the stored state never advances. An
// unseeded state for a controller without slots.
rnd_context SeededRandomCopy(PhraseController& controller, int32 slot);
// The event a rhythm body writes: the plain event (offset 0, expression 1.0, flags 0, no
// curves) at the start, of the length, with the velocity byte (an accent code 255, 254, 253 or a
// velocity).
PhraseNoteEvent RhythmEvent(int32 start, int32 length, uint8 level);
