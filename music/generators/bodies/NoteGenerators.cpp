// "Random Note Generator" and "Motive Generator".
#include <algorithm>
#include <cmath>
#include <memory>

#include "music/chords/Scale.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/NoteGenerators.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Sets up two generators and fills a phrase's note list for them. The random one reduces two
// ranges to a single absolute note, while the motive one hands the work to the melody settings
// that its initializer stored in the controller. Both replace the notes that were there, and both
// initializers register their apply function on the controller.
constexpr int32 kMotiveLength = 4096;

// Rounds to the nearest whole number, so 59.5 gives 60. NaN is caught before the cast, since
// converting it to an integer is undefined, and the limit of 127 lets the result fit both int8 and
// uint8.
int32 drawInRange(float low, float high, rnd_context& random)
{
    const float value = std::floor(RandomFloat(low, high, &random) + 0.5f);
    return std::isnan(value) ? 0 : int32(std::clamp(value, 0.0f, 127.0f));
}

} // namespace

void InitializeRandomNoteGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Random Note Generator";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"noterange", "Note Range", 0, 127, 0, 1, 57, 8,
        "Specify note range where a random note is selected from", "%s", "C-1", "G9", ""});
    AddRhythmOption(controller,
        {"velocity", "Velocity Range", 0, 127, 0, 1, 57, 8, "Specify velocity range", "%.0f", "0", "127", ""});
    for (int32 slot = 0; slot < 2; slot++) {
        // The second value is the upper end of the range, so both options start out spanning 0 to
        // 127.
        controller.SetParamSecondValue(slot, 127);
        controller.SetParamThirdValue(slot, 1);
    }
    controller.apply = ApplyRandomNoteGenerator;
}

void ApplyRandomNoteGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr)
        return;
    const int32 at = instance->GetPosition();
    // With a single parameter the velocity is drawn from the note range's slot.
    const int32 velocitySlot = controller->CountParams() > 1 ? 1 : 0;
    const float lowNote = ReadOption(*controller, 0, at);
    const float highNote = controller->GetParamSecondValue(0);
    const float lowVelocity = ReadOption(*controller, velocitySlot, at);
    const float highVelocity = controller->GetParamSecondValue(velocitySlot);
    rnd_context random = SeededRandomCopy(*controller, 0);
    const int32 length = std::clamp(instance->GetLength(), 0, kMaxGenerationLength);
    PhraseNoteList& notes = instance->GetPhraseDef()->notes;
    notes.Reset(length);
    // The pitch is drawn before the velocity; swapping the two lines would change both for a given
    // seed.
    const int32 note = drawInRange(lowNote, highNote, random);
    const int32 velocity = drawInRange(lowVelocity, highVelocity, random);
    if (length <= 0)
        return;
    PhraseNoteEvent event = RhythmEvent(0, length, uint8(velocity));
    event.flags = NOTE_ABSOLUTE;
    event.note_index = int8(note);
    notes.AddEvent(event);
}

void InitializeMotiveGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Motive Generator";
    controller.flags = 0x60020000;
    AddRhythmOption(controller, {"complexui", "UI", 1, 100, 1, 1, 57, 30});
    // Sixteen quarters of 256 ticks, four bars in 4/4; the first melody below is generated for the
    // same length.
    definition->length = kMotiveLength;
    auto settings = std::make_unique<MelodyEditorSettings>();
    settings->time_signature = Signature{4, 4};
    Scale major;
    major.SetMajorOrMinor(0, false);
    settings->PropagateSettings(&major);
    settings->GenerateMelody(kMotiveLength, 2, 2, &major);
    controller.melodySettings = std::move(settings);
    controller.apply = ApplyMotiveGenerator;
}

void ApplyMotiveGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr || controller->melodySettings == nullptr)
        return;
    PhraseNoteList& notes = instance->GetPhraseDef()->notes;
    notes.Clear();
    // The events are written straight into the list's array, so the list's length and order are
    // set by hand afterwards. The length comes from the definition, not from the instance.
    controller->melodySettings->GenerateMotive(notes.events, -1);
    notes.len = instance->GetPhraseDef()->length;
    notes.SortEvents();
}
