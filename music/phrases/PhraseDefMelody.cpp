// A phrase definition and the melody editor: its notes become the settings' only motive, and
// a "Motive Generator" definition builds its melody again when it is invalidated.
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"

void MelodyEditorSettings::SetFromPhraseDef(const PhraseDef& definition)
{
    clearSegmentsAndMotives();
    MelodySegment* segment = new MelodySegment;
    // Both parts use number 1; after the clearing above, the motive added at the end is the only
    // one there is.
    segment->melody_motive = 1;
    segment->rhythm_motive = 1;
    segment->length = definition.length;
    segments.Add(segment);
    NoteList* notes = new NoteList(definition.length);
    for (const PhraseNoteEvent& event : definition.notes.events) {
        NoteList::Note note;
        note.pos = event.start;
        note.len = event.length;
        note.note = event.note_index;
        note.octave = event.oct;
        // The level may be an accent code, so it is resolved to a velocity before scaling: 100
        // gives about 0.79. A result of 0 becomes 0.5, so no note enters the motive silent.
        const float velo = float(AccentToVelocity(event.level)) / 127.0f;
        note.velo = velo > 0.0f ? velo : 0.5f;
        notes->AddNote(note);
    }
    Motive* motive = new Motive(notes);
    FillRhythmOptions(motive->rhythm_options);
    FillMelodyOptions(motive->melody_options);
    AddMotive(motive);
}

void GenerateDefinitionMelody(PhraseDef& definition)
{
    PhraseController* generator = definition.generator.get();
    // The name compared is the generator's own, not definition.name, which can differ. The null
    // tests must stay in front of it.
    if (generator == nullptr || generator->melodySettings == nullptr || !generator->GetName().Equals(kMotiveGeneratorName))
        return;
    generator->melodySettings->GenerateMelody(definition.length, -1, -1, nullptr);
}
