// Option slots of the rhythm generators' definitions.
#include "music/generators/bodies/RhythmGeneratorOptions.h"

void AddRhythmOption(PhraseController& controller, const RhythmOptionSpec& spec)
{
    PhraseController::Param* slot = controller.AddParam(-1);
    slot->key = spec.key;
    slot->label = spec.label;
    slot->helpText = spec.helpText;
    slot->format = spec.format;
    slot->minValue = spec.minValue;
    slot->maxValue = spec.maxValue;
    slot->value = spec.value;
    slot->flags = spec.flags;
    slot->displayFlags = spec.displayFlags;
    slot->controlKind = spec.controlKind;
    slot->texts[0] = spec.leftText;
    slot->texts[1] = spec.middleText;
    slot->texts[2] = spec.rightText;
}
