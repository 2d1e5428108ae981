// The "Dummy" generator and the rhythm-copying body.
#include "music/generators/bodies/DummyGenerator.h"

#include "music/phrases/PhraseInstance.h"

namespace {

constexpr int8 kRhythmNote = 60;

} // namespace

// ApplyRhythmGenerator reads none of the options, so the controller is left without them.
void InitializeDummyGenerator(PhraseController* controller)
{
    controller->name = "Dummy";
    controller->params.FreeStorage();
    controller->apply = ApplyRhythmGenerator;
}

void ApplyRhythmGenerator(PhraseController*, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr)
        return;
    PhraseDef& definition = *instance->GetPhraseDef();
    // The list assignment brings the rhythm's timing along. The loop then replaces only the flags
    // and the pitch fields, so each start and length stays as the rhythm has it.
    definition.notes = definition.rhythmNotes;
    for (PhraseNoteEvent& event : definition.notes.events) {
        event.flags = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;
        event.note_index = kRhythmNote;
        event.steps = 0;
        event.semi = 0;
        event.oct = 0;
    }
}
