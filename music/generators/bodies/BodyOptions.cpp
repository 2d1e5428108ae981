// Reading a body's options and its generation length.
#include "music/generators/bodies/BodyOptions.h"

#include <algorithm>
#include <cmath>

#include "core/Saturate.h"
#include "music/phrases/PhraseApplyTarget.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"

// Stands between the raw controller values and the bodies, which take their options, length and
// position from here as plain bounded numbers. The ranged readers check the slot index first, then
// read the value, replace not-a-number and clamp. The phrase and random-state helpers likewise
// settle the null or empty case before they touch anything else.
float ReadOption(const PhraseController& controller, int32 index, int32 tick)
{
    const float value = controller.GetParamValue(index, tick);
    return std::isnan(value) ? 0.0f : value;
}

float ReadOptionInRange(const PhraseController& controller, int32 index, int32 tick)
{
    if (index < 0 || index >= controller.CountParams())
        return 0.0f;
    const PhraseControllerParam& slot = controller.params[index];
    // The two limits may be stored in either order, and std::clamp needs low <= high. Not-a-number
    // has already become 0 here and is clamped too, so a range of 1 to 24 turns it into 1.
    const float low = std::min(slot.minValue, slot.maxValue);
    const float high = std::max(slot.minValue, slot.maxValue);
    return std::clamp(ReadOption(controller, index, tick), low, high);
}

int32 ReadOptionInt(const PhraseController& controller, int32 index, int32 tick)
{
    return TruncateToInt32(controller.GetParamValue(index, tick));
}

int32 ReadOptionIndex(const PhraseController& controller, int32 index, int32 tick)
{
    if (index < 0 || index >= controller.CountParams())
        return 0;
    const PhraseControllerParam& slot = controller.params[index];
    const float low = std::min(slot.minValue, slot.maxValue);
    const float high = std::max(slot.minValue, slot.maxValue);
    const float value = std::clamp(std::trunc(ReadOption(controller, index, tick)), low, high);
    // Converting an out-of-range float to int32 is undefined, so the limits are applied first, in
    // double because float cannot hold 2147483647 exactly.
    return int32(std::clamp(double(value), -2147483648.0, 2147483647.0));
}

int32 BodyGenerationLength(const PhraseController& controller, PhraseInstance* instance, const HarmonyContext* harmony)
{
    return std::clamp(controller.GetGenerationLength(instance, harmony), 0, kMaxGenerationLength);
}

BodyPlace BodyPlaceOf(const PhraseController& controller, PhraseApplyTarget target, const HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr)
        return BodyPlace{};
    return BodyPlace{instance, BodyGenerationLength(controller, instance, harmony), instance->GetPosition()};
}

rnd_context SeededRandomCopy(PhraseController& controller, int32 slot)
{
    // This return must precede the clamp below, whose upper limit would otherwise be -1, under its
    // lower limit of 0.
    if (controller.CountParams() == 0)
        return rnd_context{};
    slot = std::clamp(slot, 0, controller.CountParams() - 1);
    controller.EnsureParamRandomSeeded(slot);
    return controller.params[slot].random;
}

PhraseNoteEvent RhythmEvent(int32 start, int32 length, uint8 level)
{
    PhraseNoteEvent event;
    event.start = start;
    event.length = length;
    event.level = level;
    return event;
}
