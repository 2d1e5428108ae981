// The "Chord Generator".
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/ChordBassGenerators.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PatternText.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Rebuilds a phrase definition's notes from its rhythm events. The note pattern is parsed once
// from the first slot's text and the bass mask is read once at the phrase position; both are then
// applied to each rhythm event in turn. The rhythm list is only read, so the generator can run
// again on the same rhythm.
constexpr int32 kNotesSlot = 0;
constexpr int32 kAddBassSlot = 1;
constexpr uint32 kGeneratedFlag = 0x800;
// Already contains the 0x800 bit, so it is assigned whole rather than combined with the generated
// flag.
constexpr uint32 kAddedBassFlags = 0x890;
constexpr int32 kBassOctaves = 4;

PhraseNoteEvent eventOn(const PhraseNoteEvent& rhythm)
{
    PhraseNoteEvent event;
    event.start = rhythm.start;
    event.length = rhythm.length;
    event.level = rhythm.level;
    return event;
}

} // namespace

void InitializeChordGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Chord Generator";
    controller.flags = 0;
    // The order of these two calls fixes the slot numbers that the apply function reads: notes
    // first, bass second.
    AddRhythmOption(controller, {"notesel", "Notes to use:", 0, 15, 0, 1, 57, 32,
        "Set which notes the phrase generator uses.\nBy default the [b]Chord Generator[/b] uses chord notes.",
        "#1,#2,(#3),(#4),(#5),(#6),(#7)"});
    AddRhythmOption(controller, {"addbass", "Add bass note|-1 Octave|-2 Octaves|-3 Octaves|-4 Octaves", 0, 15, 0,
        1, 57, 17, "You can add the bass note if necessary.\nWhen there is no slash note provided, the chord root is used."});
    controller.apply = ApplyChordGenerator;
}

void ApplyChordGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    // Leaving here keeps the existing notes, since the list is reset only further down.
    if (instance == nullptr || controller->CountParams() <= kAddBassSlot)
        return;
    PhraseDef& definition = *instance->GetPhraseDef();
    TArray<PhraseNoteEvent> pattern;
    FromString(pattern, controller->params[kNotesSlot].format);
    const int32 addBass = ReadOptionIndex(*controller, kAddBassSlot, instance->GetPosition());
    definition.notes.Reset(instance->GetLength());
    for (const PhraseNoteEvent& rhythm : definition.rhythmNotes.events) {
        for (const PhraseNoteEvent& entry : pattern) {
            PhraseNoteEvent event = eventOn(rhythm);
            event.flags = entry.flags | kGeneratedFlag;
            event.note_index = entry.note_index;
            event.steps = entry.steps;
            event.semi = entry.semi;
            event.oct = entry.oct;
            definition.notes.events += event;
        }
        for (int32 octave = 1; octave <= kBassOctaves; octave++) {
            // Bit 0 stands for one octave down and bit 3 for four, so a mask of 5 adds basses at
            // -1 and -3. Several bits give several bass notes on the same rhythm event.
            if ((addBass & (1 << (octave - 1))) == 0)
                continue;
            PhraseNoteEvent bass = eventOn(rhythm);
            bass.flags = kAddedBassFlags;
            bass.oct = int8(-octave);
            definition.notes.events += bass;
        }
    }
}
