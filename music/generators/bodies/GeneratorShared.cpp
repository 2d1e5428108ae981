// What every generator body shares: the length it generates and the seeding of a slot's random
// state before the body draws from a copy of it.
#include "core/Saturate.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// A bar counted without a harmony context.
constexpr int32 kDefaultBarTicks = 1024;

} // namespace

int32 PhraseController::GetGenerationLength(PhraseInstance* instance, const HarmonyContext* harmony) const
{
    if (patternLength > 0)
        return patternLength;
    if (patternLength == 0) {
        const int32 phraseLength = instance != nullptr ? instance->GetLength() : 0;
        return phraseLength != 0 || instance == nullptr ? phraseLength : instance->GetPhraseDef()->rhythmNotes.len;
    }
    const int64 bar = harmony != nullptr ? harmony->TimeSignature.GetTicksPerBar() : kDefaultBarTicks;
    return SaturateToInt32(-int64(patternLength) * bar);
}

void PhraseController::EnsureParamRandomSeeded(int32 index)
{
    if (params.IsEmpty())
        return;
    Param& slot = paramAt(index);
    if (slot.random.s0 == 0)
        RandomSeed(&slot.random);
}
