// The "Manual Editing" rhythm generator.
#include "music/generators/bodies/ManualEditing.h"

#include "music/phrases/PhraseInstance.h"

void InitializeManualEditing(PhraseController* controller, const PhraseNoteList* pattern)
{
    controller->name = "Manual Editing";
    // The controller owns its copy, so later edits to the caller's pattern do not reach it.
    controller->patternNotes
        = pattern != nullptr ? std::make_unique<PhraseNoteList>(*pattern) : std::make_unique<PhraseNoteList>();
    PhraseController::Param* snap = controller->AddParam(-1);
    snap->key = "snap";
    snap->label = "Snap|1/4|1/8|1/16|1/32|1/64";
    snap->minValue = 0.0f;
    snap->maxValue = 4.0f;
    snap->value = 0.0f;
    snap->flags = 0x41;
    snap->displayFlags = 0x39;
    snap->controlKind = 3;
    controller->apply = ApplyManualEditing;
}

void ApplyManualEditing(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr)
        return;
    PhraseDef& definition = *instance->GetPhraseDef();
    // Saved and put back around Clear, so the rhythm keeps its length. This must happen before
    // GetGenerationLength below, which falls back to this length when the pattern length and the
    // phrase's length are both 0.
    const int32 rhythmLength = definition.rhythmNotes.len;
    definition.rhythmNotes.Clear();
    definition.rhythmNotes.len = rhythmLength;
    // The generation length is worked out from this controller's patternLength: -2 without a
    // harmony context gives 2 * 1024 = 2048 ticks.
    if (definition.rhythmGenerator != nullptr)
        definition.rhythmGenerator->patternLengthOverride = controller->GetGenerationLength(instance, harmony);
    controller->GetPatternRhythm(definition.rhythmNotes);
}
