// Slots and phrase walks of the built-in variations.
#include "music/phrases/variations/VariationSlots.h"

#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"

void AddVariationSlots(PhraseController& controller, std::span<const VariationSlot> slots)
{
    // A row's index in the table becomes its option number only if the controller has no slots
    // yet; the apply bodies read their options by these numbers.
    for (const VariationSlot& slot : slots) {
        AddRhythmOption(controller,
            RhythmOptionSpec{.key = slot.key,
                .label = slot.label,
                .minValue = slot.minValue,
                .maxValue = slot.maxValue,
                .value = slot.value,
                .flags = slot.flags,
                .displayFlags = slot.displayFlags,
                .controlKind = slot.controlKind,
                .helpText = slot.helpText,
                .format = slot.format,
                .leftText = slot.leftText,
                .rightText = slot.rightText,
                .middleText = slot.middleText});
        // The option spec is given no layout hint, so it is set on the newest slot, which must
        // happen before the next row is appended.
        controller.params[controller.CountParams() - 1].layoutHint = slot.layoutHint;
    }
}

void DefineVariation(PhraseController* controller, const char* name, const char* helpText, uint32 flags,
    int32 category, PhraseApplyFunction apply, std::span<const VariationSlot> slots)
{
    controller->name = name;
    controller->helpText = helpText;
    controller->flags = flags;
    controller->category = category;
    // Slots are appended, not replaced, so a second call on the same controller would leave both
    // sets in place.
    AddVariationSlots(*controller, slots);
    controller->apply = apply;
}

void ForEachTargetPhrase(PhraseApplyTarget target, const std::function<void(PhraseInstance&)>& visit)
{
    // A range hands over each phrase by pointer and it is dereferenced unchecked; a single target
    // without a phrase simply visits nothing.
    if (target.IsRange())
        VisitPhrasesInRange(*target.Range(), [&visit](PhraseInstance* phrase) { visit(*phrase); });
    else if (target.Instance() != nullptr)
        visit(*target.Instance());
}

int32 SingleReadTick(PhraseApplyTarget target)
{
    if (target.IsRange())
        return target.Range()->from;
    // With neither a range nor a phrase the tick is 0.
    return target.Instance() != nullptr ? target.Instance()->GetPosition() : 0;
}
