// The "Dyads Run Generator".
#include <algorithm>

#include "music/chords/Scale.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/generators/bodies/RunGenerators.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

enum DyadsSlot : int32 { kDirectionSlot = 0, kIntervalSlot = 1, kPolyphonySlot = 2 };
// Choices count from 0 after the title, so "Upwards" is 0 and "Downwards" is 1.
constexpr int32 kDownwards = 1;
constexpr int32 kMiddleC = 60;
constexpr uint32 kScaleNote = 0x12;
// The octave copies the polyphony adds from 3 voices on, in order: whether the copy is of the
// upper note, and its octave byte.
struct OctaveCopy {
    bool upper;
    int8 octave;
};
// The ten entries match the highest polyphony of 12 less the two notes of the dyad. Raising that
// limit needs more entries here, or the copy loop would read past the end.
constexpr OctaveCopy kOctaveCopies[] = {
    {true, -1}, {false, -1}, {true, -2}, {false, -2}, {true, -3}, {false, -3}, {true, -4}, {false, -4}, {true, -5},
    {false, -5}};

} // namespace

void InitializeDyadsRunGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Dyads Run Generator";
    controller.flags = 192;
    AddRhythmOption(controller, {"direction", "Motion|Upwards|Downwards", 0, 1, 1, 1, 57, 15,
        "Specify motion direction."});
    AddRhythmOption(controller, {"interval", "Interval|Third|Fourth|Fifth|Sixth|Seventh|Octave", 0, 5, 0, 1, 57, 15,
        "Specify interval."});
    AddRhythmOption(controller, {"poly", "Polyphony", 2, 12, 2, 0x4000001, 1, 0, "Specify polyphony.", "%.0f", "2",
        "12", ""});
    controller.apply = ApplyDyadsRunGenerator;
}

// Works in two passes over the phrase's notes. The first turns the rhythm into a run of
// neighbouring scale degrees from middle C. The second adds to each run note its upper partner and
// the octave copies that the polyphony asks for.
void ApplyDyadsRunGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    // Polyphony is the highest slot number, so this one comparison covers all three option reads.
    if (instance == nullptr || controller->CountParams() <= kPolyphonySlot)
        return;
    controller->EnsureParamRandomSeeded(kIntervalSlot);
    const int32 position = instance->GetPosition();
    const int32 direction = ReadOptionIndex(*controller, kDirectionSlot, position);
    // The choice becomes a distance in scale degrees: choice 0 (Third) gives 2, choice 5 (Octave)
    // gives 7.
    const int32 steps = std::clamp(ReadOptionIndex(*controller, kIntervalSlot, position), 0, 5) + 2;
    const int32 polyphony = std::clamp(ReadOptionIndex(*controller, kPolyphonySlot, position), 2, 12);
    PhraseDef& definition = *instance->GetPhraseDef();
    PhraseNoteList& notes = definition.notes;
    notes = definition.rhythmNotes;
    notes.ConvertToRhythm();
    const int32 count = notes.CountEvents();
    if (count == 0)
        return;

    HarmonyContext defaults;
    if (harmony == nullptr) {
        defaults.SetDefaults();
        harmony = &defaults;
    }
    const Scale* scale = harmony->GetScaleAt(position);
    int8 accidental = 0;
    int8 octave = 0;
    // Without a scale the run starts from degree 0 in octave 0.
    int32 degree = scale != nullptr ? scale->DegreeIndexOf(kMiddleC, &accidental, &octave) : 0;
    for (PhraseNoteEvent& event : notes.events) {
        event.flags = kScaleNote;
        event.note_index = int8(degree);
        event.steps = 0;
        event.semi = 0;
        event.oct = octave;
        // The degree is not wrapped at the scale's size: a downward run from degree 0 goes 0, -1,
        // -2, while the octave byte stays the same.
        degree += direction == kDownwards ? -1 : 1;
    }
    const int32 copies = polyphony - 2;
    // The bound is the count taken before the loop, so the notes appended below do not get
    // partners of their own.
    for (int32 i = 0; i < count; i++) {
        PhraseNoteEvent base;
        // The event is copied out because AddEvent grows the list it comes from.
        base.CopyFrom(notes.events[i]);
        PhraseNoteEvent upper;
        upper.CopyFrom(base);
        upper.note_index = int8(base.note_index + steps);
        notes.AddEvent(upper);
        // A polyphony of 4 gives two copies: the upper note with octave byte -1, then the run note
        // with -1.
        for (int32 c = 0; c < copies; c++) {
            PhraseNoteEvent copy;
            copy.CopyFrom(kOctaveCopies[c].upper ? upper : base);
            copy.oct = kOctaveCopies[c].octave;
            notes.AddEvent(copy);
        }
    }
    notes.SortEvents();
}
