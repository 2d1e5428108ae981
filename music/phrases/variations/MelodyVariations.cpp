// The melody variations.
#include "music/phrases/variations/MelodyVariations.h"

#include <memory>

#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/VariationSlots.h"

namespace {

// Shared by both melody variations. HandlesRange is not among these flags, which matches the apply
// functions below: they work on target.Instance() only.
constexpr uint32 kMelodyFlags = PhraseControllerFlags::RendersAgain | 0x2000;
// Four notes of 256 ticks fill the default melody's 1024 exactly; change one constant and the
// other, or the number of notes, has to follow.
constexpr int32 kMelodyLength = 1024;
constexpr int32 kMelodyNoteLength = 256;

// Shared by both slot tables so that the dropped melody is option 0 in either variation.
constexpr VariationSlot kMelodySlot = {
    "rhythm", "Melody Phrase:", "Drop a melody phrase here.", "", 27, 0x39, 0, 0, "Empty", "", "", 0};

constexpr VariationSlot kApplyMelodySlots[] = {
    kMelodySlot,
    {"allnotes", "Affect All Notes Vertically At The Same Position",
        "Not just the closest note is adjusted to the melody\nbut all other notes that begin at the same position.",
        "%.0f", 2, 0x39, 0, 1, "", "", "", 1},
    {"usemelacc", "Use Accent From Melody",
        "The resulting phrase will use the 'note on' velocity values from the melody.", "%.0f", 2, 0x39, 0, 1, "",
        "", "", 0},
    {"removehigher", "Remove Notes Higher Than Melody", "The melody note will be on top.", "%.0f", 2, 0x39, 0, 1, "",
        "", "", 0},
    {"mtranspose", "Melody Transposition", "Specify scale steps to transpose the melody by.", "%.0f", 0, 0x1, -36,
        36, "-36", "", "36", 0},
    {"mexpr", "Melody Expression", "Change the velocity of melody notes.", "%.0f", 0, 0x1, 0, 200, "0", "",
        "200%", 100},
    {"bgexpr", "Background Expression", "Change the velocity of the background phrase.", "%.0f", 0, 0x1, 0, 200,
        "0", "", "200%", 100},
};

// Indexes into kApplyMelodySlots, where 0 is the melody slot itself. Reordering the table without
// these numbers would make the code read the wrong option. They hold for "Apply Melody" alone,
// since "Apply Shape" has just the one slot.
enum ApplyMelodyOption : int32 {
    kAllNotesAtPosition = 1,
    kMelodyAccents = 2,
    kRemoveHigher = 3,
    kMelodyTransposition = 4,
    kMelodyExpression = 5,
    kBackgroundExpression = 6,
};

// The first, third, fifth and third of the chord, a quarter each.
void giveDefaultMelody(PhraseController& controller)
{
    // The definition is built completely before the controller takes ownership, and the assignment
    // replaces any source it held. The events start at 0, 256, 512 and 768.
    auto melody = std::make_unique<PhraseDef>();
    melody->name = "Simple 1-3-5-3";
    melody->length = kMelodyLength;
    melody->notes = PhraseNoteList(kMelodyLength);
    const int32 chordNotes[] = {0, 1, 2, 1};
    int32 start = 0;
    for (int32 index : chordNotes) {
        PhraseNoteEvent event;
        // The third argument is an index into the chord and not a pitch, so the same melody fits
        // whatever chord it is rendered against.
        event.Init(start, kMelodyNoteLength, index, 0, 0, 0);
        melody->notes.AppendEvent(event);
        start += kMelodyNoteLength;
    }
    controller.sourceDef = std::move(melody);
}

// The option read as a percentage factor.
float readFactor(const PhraseController& controller, int32 index, int32 tick)
{
    return ReadOption(controller, index, tick) * 0.01f;
}

// The source definition as a phrase of the instance's track, regenerated without a harmony;
// "Apply Melody" moves it by scale steps and scales its velocities; then rendered whole
// against the harmony at the instance's position, untransposed, non-existent notes hidden.
std::unique_ptr<PhraseInstance> prepareMelody(
    const PhraseController& controller, PhraseInstance& phrase, HarmonyContext* harmony, bool adjusted)
{
    // The new instance is given a plain pointer to the source definition, which the controller
    // goes on owning; the source must stay in place while the melody is in use. Transposition and
    // scaling below act on this temporary instance's working notes.
    auto melody = std::make_unique<PhraseInstance>(controller.sourceDef.get());
    melody->track = phrase.GetTrack();
    // Regenerating comes before any adjustment, because the steps and velocities are changed in
    // the working notes, and rendering comes last so that the rendered pitches include the
    // transposition.
    melody->Regenerate(nullptr);
    const int32 position = phrase.GetPosition();
    // "Apply Shape" passes false here since it has no slots at the transposition and expression
    // indexes. A shift of 0 and a factor of 1 are skipped as they would change nothing; an
    // expression of 150 reads as 1.5.
    if (adjusted) {
        const int32 steps = ReadOptionInt(controller, kMelodyTransposition, position);
        if (steps != 0)
            melody->workingNotes.AddScaleSteps(steps);
        const float expression = readFactor(controller, kMelodyExpression, position);
        if (expression != 1.0f)
            melody->workingNotes.ScaleVelocities(expression);
    }
    // One chord and one scale, those at the phrase's start, serve the whole melody, even if the
    // harmony changes further on. Without a harmony both are null.
    const BasicChord* chord = harmony != nullptr ? harmony->GetChordAt(position) : nullptr;
    const Scale* scale = harmony != nullptr ? harmony->GetScaleAt(position) : nullptr;
    melody->Render(0, melody->GetLength(), chord, scale, false, false, false);
    return melody;
}

} // namespace

void InitializeApplyMelody(PhraseController* controller)
{
    DefineVariation(controller, "Apply Melody", "Move phrase notes according to a melody phrase", kMelodyFlags,
        kVariationPitch, ApplyApplyMelody, kApplyMelodySlots);
    // DefineVariation sets up the slots but no melody. Without this call the source would be
    // missing and ApplyApplyMelody would return without touching the phrase.
    giveDefaultMelody(*controller);
}

void InitializeApplyShape(PhraseController* controller)
{
    DefineVariation(controller, "Apply Shape", "Use existing rhythm with the shape of another phrase", kMelodyFlags,
        kVariationPitch, ApplyApplyShape, std::span(&kMelodySlot, 1));
    giveDefaultMelody(*controller);
}

// Renders the melody into a temporary phrase, scales the background and then lets
// FollowTrackRhythm fit the phrase's notes to it. The melody is freed on return, so it only has to
// last for that call.
void ApplyApplyMelody(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* phrase = target.Instance();
    if (phrase == nullptr || controller->sourceDef == nullptr)
        return;
    std::unique_ptr<PhraseInstance> melody = prepareMelody(*controller, *phrase, harmony, true);
    const int32 position = phrase->GetPosition();
    // The background factor is applied before the melody is brought in, so it scales the phrase's
    // own velocities and not accents taken over from the melody, which have had their own factor
    // in prepareMelody.
    const float background = readFactor(*controller, kBackgroundExpression, position);
    if (background != 1.0f)
        phrase->workingNotes.ScaleVelocities(background);
    phrase->workingNotes.FollowTrackRhythm(melody->workingNotes,
        ReadOption(*controller, kAllNotesAtPosition, position) != 0,
        ReadOption(*controller, kMelodyAccents, position) != 0, ReadOption(*controller, kRemoveHigher, position) != 0);
}

void ApplyApplyShape(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* phrase = target.Instance();
    if (phrase == nullptr || controller->sourceDef == nullptr)
        return;
    std::unique_ptr<PhraseInstance> melody = prepareMelody(*controller, *phrase, harmony, false);
    // The phrase's working notes are passed twice, as the list being changed and as the second
    // argument, so both names refer to the same list during the call.
    phrase->workingNotes.ApplyMelody(melody->workingNotes, phrase->workingNotes);
}
