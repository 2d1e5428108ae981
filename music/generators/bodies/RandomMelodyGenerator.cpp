// The "Random Melody Generator": a random walk of one or two scale steps (three when wide) over
// the scale in force at the phrase start, with repetitions, one pull back into the note range per
// event, chord tones by chance or on long notes, and optionally a final tonic.
#include <algorithm>
#include <cmath>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/MelodyGenerators.h"
#include "music/generators/bodies/MelodyHarmony.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Writes a melody onto a copy of the phrase's rhythm by walking through scale degrees. The apply
// function takes one scale for the whole phrase and places the walk on a tonic near the note
// range. For each event it may snap the walk to the chord at that time, writes the note, and only
// then steps on for the next event. Chance comes from one local random state, so the order and
// number of draws shape the result.
enum RandomMelodySlot : int32 { kOptionsSlot, kHarmonySlot, kRangeSlot, kRepetitionSlot };

constexpr int32 kWide = 0x1;
constexpr int32 kEndOnTonic = 0x2;
constexpr int32 kChordToneWhenLong = 0x4;
constexpr int32 kLongNote = 512;
constexpr uint32 kScaleNoteFlags = 0x802;
constexpr int32 kDominant = 4;
constexpr int32 kMiddleOctaveStart = 60;

struct Walk {
    int32 degree = 0;
    int32 octave = 0;

    // Brings the degree back into 0 to count - 1 and carries into the octave: with 7 notes, degree
    // 6 plus 2 becomes degree 1 one octave up, and degree 1 minus 3 becomes degree 5 one octave
    // down. A count of 0 would loop forever.
    void Move(int32 steps, int32 count)
    {
        degree += steps;
        while (degree >= count) {
            degree -= count;
            octave++;
        }
        while (degree < 0) {
            degree += count;
            octave--;
        }
    }
};

int32 noteOf(const Scale& scale, const Walk& walk)
{
    return scale.GetRoot() + kMiddleOctaveStart + 12 * walk.octave + scale.NoteAt(walk.degree);
}

// 0..5 scale steps of a range correction.
int32 correctionSteps(rnd_context& random)
{
    const double z = RandomDouble(&random);
    if (std::isnan(z) || z < 0.0)
        return 0;
    return z > 0.99 ? 5 : int32(std::floor(6 * z));
}

// Returns a step that is never 0: -2, -1, 1 or 2, or up to 3 either way when wide. The upper half
// of the draws is moved up by one to skip 0; when not wide, 0.6 gives floor(2.4) - 2 = 0, which
// becomes 1.
int32 walkStep(bool wide, rnd_context& random)
{
    const double x = RandomDouble(&random);
    if (!wide) {
        if (std::isnan(x) || x < 0.0)
            return -2;
        const int32 k = x > 0.99 ? 1 : int32(std::floor(4 * x)) - 2;
        return k >= 0 ? k + 1 : k;
    }
    if (std::isnan(x) || x < 0.0)
        return -3;
    const int32 j = x > 0.99 ? 5 : int32(std::floor(6 * x));
    return j < 3 ? j - 3 : j - 2;
}

void writeScaleNote(PhraseNoteEvent& event, int32 degree, int32 octave)
{
    event.flags = kScaleNoteFlags;
    event.note_index = int8(degree);
    event.steps = 0;
    event.semi = 0;
    event.oct = int8(std::clamp(octave, -128, 127));
}

} // namespace

void InitializeRandomMelodyGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Random Melody Generator";
    controller.flags = 0xa00c0;
    AddRhythmOption(controller, {"options",
        "Options|Wide Melody (Bigger Steps)|Last Note Is 'I'|Force Chord Note For Notes Longer Than 2/4", 0, 7, 7, 1,
        57, 6, "Specify melody options"});
    AddRhythmOption(controller, {"harmonyprob", "Harmony Note Probability", 0, 1, 0.5f, 1, 57, 0,
        "Specify the probability when a note becomes chord note.\nThis is not an exact percentage of chord notes "
        "because a note can be chord note by chance.",
        "%0F %%", "0%", "100%"});
    AddMelodyRangeOption(controller, "Note Range");
    AddRhythmOption(controller, {"repetition", "Note Repetition Probability", 0, 1, 0.2f, 1, 57, 0,
        "Specify the probability of a note repeating.", "%0F %%", "0%", "100%"});
    controller.apply = ApplyRandomMelodyGenerator;
}

void ApplyRandomMelodyGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr || controller->CountParams() <= kRepetitionSlot)
        return;
    const int32 position = instance->GetPosition();
    const int32 options = ReadOptionInt(*controller, kOptionsSlot, position);
    const float harmonyProbability = ReadOption(*controller, kHarmonySlot, position);
    const float repetition = ReadOption(*controller, kRepetitionSlot, position);
    const int32 lowest = MelodyRangeNote(controller->GetParamFixedValue(kRangeSlot));
    const int32 highest = MelodyRangeNote(controller->GetParamSecondValue(kRangeSlot));
    rnd_context random = SeededRandomCopy(*controller, kOptionsSlot);

    // Declared outside the if because harmony may point to it until the end of the function.
    HarmonyContext defaults;
    if (harmony == nullptr) {
        defaults.SetDefaults();
        harmony = &defaults;
    }
    // A scale without notes (an empty default) walks C major, as the default context does.
    Scale scale = *harmony->GetScaleAt(position);
    if (scale.CountNotes() == 0)
        scale = Scale("Major", 0, nullptr);
    const int32 count = scale.CountNotes();
    Walk walk;
    // The start tonic is lowered until it is not above the highest note, then raised until it is
    // not below the lowest, so the lower limit wins in a range without a tonic. Root 0 with range
    // 50 to 55 goes from 60 to 48 and back to 60.
    for (int32 n = scale.GetRoot() + kMiddleOctaveStart; n > highest; n -= 12)
        walk.octave--;
    for (int32 n = scale.GetRoot() + kMiddleOctaveStart + 12 * walk.octave; n < lowest; n += 12)
        walk.octave++;

    PhraseDef& definition = *instance->GetPhraseDef();
    PhraseNoteList& notes = definition.notes;
    notes = definition.rhythmNotes;
    for (PhraseNoteEvent& event : notes.events) {
        const int32 tick = position + event.start;
        // The draw stands first so that it is made for every event, long or not.
        const bool forced = RandomDouble(&random) < harmonyProbability
            || ((options & kChordToneWhenLong) != 0 && event.length >= kLongNote);
        if (forced) {
            const BasicChord* chord = harmony->GetChordAt(tick);
            const int32 snapped = chord != nullptr ? chord->SnapToChordTone(noteOf(scale, walk), &scale) : 0xFFFF;
            if (snapped != 0xFFFF) {
                int8 octave = 0;
                const int32 degree = scale.DegreeIndexOf(snapped, nullptr, &octave);
                // A chord note outside the scale leaves the walk where it is; one inside moves it,
                // so later steps start from there.
                if (degree >= 0) {
                    walk.degree = degree;
                    walk.octave = octave;
                }
            }
        }
        writeScaleNote(event, walk.degree, walk.octave);
        int32 step = walkStep((options & kWide) != 0, random);
        // The step is drawn even when a repetition discards it. A repeated note outside the range
        // can still be moved by the correction below.
        if (RandomDouble(&random) < repetition)
            step = 0;
        walk.Move(step, count);
        const int32 note = noteOf(scale, walk);
        if (note < lowest)
            walk.Move(correctionSteps(random), count);
        else if (note > highest)
            walk.Move(-correctionSteps(random), count);
    }
    if ((options & kEndOnTonic) != 0 && notes.CountEvents() > 0) {
        // The walk has already stepped past the last note, so the closing tonic is chosen from
        // where it would have gone next: up from the degrees above 4, down from those below, by a
        // coin toss from 4 itself.
        if (walk.degree > kDominant)
            walk.octave++;
        else if (walk.degree == kDominant && RandomDouble(&random) < 0.5)
            walk.octave++;
        writeScaleNote(notes.events[notes.CountEvents() - 1], 0, walk.octave);
    }
}
