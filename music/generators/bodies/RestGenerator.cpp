// The "Rest" generator.
#include "music/generators/bodies/RestGenerator.h"

#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

// Sets up a generator whose apply function empties the phrase's generated notes and gives them the
// instance's length; the rhythm is not read, and without an instance nothing changes.
void InitializeRest(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Rest";
    controller.flags = 0x100000;
    controller.apply = ApplyRest;
}

void ApplyRest(PhraseController*, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    if (instance != nullptr)
        instance->GetPhraseDef()->notes.Reset(instance->GetLength());
}
