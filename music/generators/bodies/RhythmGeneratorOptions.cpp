// Option slots of the rhythm generators' definitions.
#include "music/generators/bodies/RhythmGeneratorOptions.h"

// Copies an option into a new slot at the end of the controller, so the order of calls fixes the
// index under which a body later reads it. The middle text goes to index 1, though the struct
// lists it last.
void AddRhythmOption(PhraseController& controller, const RhythmOptionSpec& option)
{
    PhraseController::Param* slot = controller.AddParam(-1);
    slot->key = option.key;
    slot->label = option.label;
    slot->helpText = option.helpText;
    slot->format = option.format;
    slot->minValue = option.minValue;
    slot->maxValue = option.maxValue;
    slot->value = option.value;
    slot->flags = option.flags;
    slot->displayFlags = option.displayFlags;
    slot->controlKind = option.controlKind;
    slot->texts[0] = option.leftText;
    slot->texts[1] = option.middleText;
    slot->texts[2] = option.rightText;
}
