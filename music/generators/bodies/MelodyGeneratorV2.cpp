// "Melody Generator v2": one note per rhythm event from the scale degrees the user enables, of
// the master scale or of each chord's own scale, found by the melody note search and written as
// scale notes of the master scale or as chord notes.
#include <algorithm>
#include <memory>

#include "music/chords/Scale.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/MelodyGenerators.h"
#include "music/generators/bodies/MelodyHarmony.h"
#include "music/generators/bodies/MelodyNoteSearch.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Turns each rhythm event into a slot holding either one fixed pitch or a list of pitch classes,
// lets the search pick a note per slot, and writes the result back into the events. The harmony is
// looked up once to build a slot and again to describe the found note, and both lookups must use
// the same tick and scale choice. One random state feeds slot building first and the search
// afterwards, so an extra draw in either shifts the draws that follow. Options are read by slot
// number, so setup must append them in the order declared here.
enum MelodyV2Slot : int32 {
    kScaleDegreesSlot,
    kMotionSlot,
    kFirstNoteSlot,
    kLastNoteSlot,
    kAfterLeapSlot,
    kStepLeapSlot,
    kRepetitionSlot,
    kRangeSlot,
    kMovementSlot,
};

constexpr int32 kDegreeBits = 7;
// Any bit above the seven degree bits, the sign bit included, selects the master scale.
constexpr int32 kMasterScaleBits = ~0x7F;
constexpr int32 kNamedFirstNote = 100;
constexpr int32 kNearMiddle = 3;
constexpr int32 kAnyNote = 7;

int32 randomBelow(int32 m, rnd_context& random)
{
    // For m of 0 the drawn index can be -1; raising it to 0 lets a range of one note yield that
    // note.
    return std::max(MelodyRandomIndex(m, random), 0);
}

// The master scale in force at the tick, or the scale of the chord in force there.
struct EventHarmony {
    BasicChord* chord;
    Scale scale;
};

EventHarmony harmonyAt(HarmonyContext& harmony, int32 tick, bool masterScale)
{
    EventHarmony at{harmony.GetChordAt(tick), Scale()};
    if (!masterScale)
        at.scale.FromChord(at.chord);
    // Without the scale library a chord's scale has no notes: the master scale serves.
    if (masterScale || at.scale.CountNotes() == 0)
        at.scale = *harmony.GetScaleAt(tick);
    return at;
}

// The candidate is a full pitch, not a pitch class, so the search may not move it by octaves. As
// the last slot it also becomes the target that the melody is steered towards.
MelodyNoteSlot fixedSlot(int32 note)
{
    MelodyNoteSlot slot;
    slot.fixed = true;
    slot.candidates = {int16(note)};
    return slot;
}

struct V2Run {
    int32 degrees = 29;
    int32 lowest = 43;
    int32 highest = 65;
    rnd_context random;
};

int32 renderedNote(const EventHarmony& at, bool random, rnd_context& state)
{
    const MelodyChordNotes notes = ChordNotesAgainst(at.chord, &at.scale);
    if (notes.rendered.empty())
        return 60;
    // The rendered notes are sorted, so index 0 is the lowest sounding note. A random state is
    // consumed only when `random` is set.
    return notes.rendered[random ? size_t(randomBelow(int32(notes.rendered.size()), state)) : 0];
}

MelodyNoteSlot ordinarySlot(const V2Run& run, const Scale& scale)
{
    MelodyNoteSlot slot;
    // Bit j enables degree j, and a scale with fewer than seven notes ignores the bits beyond its
    // count. The default 29 has bits 0, 2, 3 and 4 set, which in C major gives the pitch classes
    // 0, 4, 5 and 7.
    for (int32 j = 0; j < std::min(scale.CountNotes(), kDegreeBits); j++) {
        if ((run.degrees & (1 << j)) != 0)
            slot.candidates.push_back(ScalePitchClass(scale, j));
    }
    std::sort(slot.candidates.begin(), slot.candidates.end());
    return slot;
}

MelodyNoteSlot inRangeSlot(V2Run& run, const Scale& scale, bool nearMiddle)
{
    // With the range 43 to 65 the middle is 54; C major lacks it, so the snap tries 55 first and
    // takes it.
    if (nearMiddle)
        return fixedSlot(SnapToScale(scale, (run.lowest + run.highest) >> 1));
    // The draw excludes the highest note: 43 to 65 gives 43 to 64 before snapping. Snapping can
    // move a note past an end of the range, and the search then rejects it.
    return fixedSlot(SnapToScale(scale, run.lowest + randomBelow(run.highest - run.lowest, run.random)));
}

MelodyNoteSlot firstSlot(V2Run& run, int32 rule, const EventHarmony& at)
{
    if (rule == 0 || rule == 1)
        return fixedSlot(MoveIntoRangeByOctaves(renderedNote(at, rule == 1, run.random), run.lowest, run.highest));
    if (rule == 2)
        return inRangeSlot(run, at.scale, false);
    // Values from 100 up carry the note itself, so 160 means note 60. It is not moved into the
    // range, and the search rejects it when it lies outside.
    if (rule >= kNamedFirstNote)
        return fixedSlot(rule - kNamedFirstNote);
    // Rule 3, and the values no rule names: near the middle of the range.
    return inRangeSlot(run, at.scale, true);
}

MelodyNoteSlot lastSlot(V2Run& run, int32 rule, const EventHarmony& at)
{
    const Scale& scale = at.scale;
    // These rules fix only the pitch class and leave the octave to the search, so the slot is not
    // fixed and gives no target. The index is held to count - 1, so a scale of one note ends on
    // that note under each rule.
    if (rule >= 0 && rule <= 2) {
        MelodyNoteSlot slot;
        const int32 count = scale.CountNotes();
        if (count > 0)
            slot.candidates = {ScalePitchClass(scale, rule == 0 ? 0 : rule == 1 ? std::min(1, count - 1) : count - 1)};
        return slot;
    }
    if (rule == 3 || rule == 4) {
        int32 note = renderedNote(at, rule == 4, run.random);
        // Octave steps keep the chord note's pitch class: 36 with the range 43 to 65 becomes 48.
        // In a range narrower than an octave the result may pass the other end.
        if (note < run.lowest) {
            while (note < run.lowest)
                note += 12;
        } else {
            while (note > run.highest)
                note -= 12;
        }
        return fixedSlot(note);
    }
    if (rule == 5 || rule == 6)
        return inRangeSlot(run, scale, rule == 6);
    // "Any note", and the values above it.
    return ordinarySlot(run, scale);
}

} // namespace

void InitializeMelodyGeneratorV2(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Melody Generator v2";
    controller.flags = 0xa00c0;
    AddRhythmOption(controller, {"scaleprob",
        "Scale tone usage|Tonic (I)|Supertonic (II)|Mediant (III)|Subdominant (IV)|Dominant (V)|Submediant "
        "(VI)|Subtonic (VII)|-|Use the master track scale",
        0, 127, 29, 513, 57, 6,
        "Enable/disable scale tones.\nWhen the 'Use the master track scale' option is off,\n'scale' means the chord "
        "scale, not the master track scale!\nE.g. for an E minor chord, the E minor scale is used for the melody."});
    // The bits follow the positions in the label, headings included, which is why up starts at bit
    // 1 and down at bit 13. The default sets bits 1 to 8 and 13 to 20, every interval but the
    // octaves.
    AddRhythmOption(controller, {"allowedmotion",
        "Allowed motion|-Allowed up-motion:|  Minor Second|  Major Second|  Minor 3rd|  Major 3rd|  Perfect 4th|  "
        "Perfect 5th|  Minor 6th|  Major 6th|  Octave|#FutureBit10|#FutureBit11|-Allowed down-motion:|  Minor "
        "Second|  Major Second|  Minor 3rd|  Major 3rd|  Perfect 4th|  Perfect 5th|  Minor 6th|  Major 6th|  Octave",
        0, 4187134, 2089470, 513, 57, 6, "Specify allowed intervals for steps and leaps"});
    AddRhythmOption(controller, {"firstnote",
        "First note|Chord root note|Any chord note|Any scale note in note range|Near to middle scale note in note range",
        0, 88, 0, 1, 57, 3, "Specify first note of the melody"});
    AddRhythmOption(controller, {"lastnote",
        "Last note|Tonic|Step above tonic|Step below tonic|Last chord root note (tonic if chord is I)|Any chord "
        "note|Any scale note in note range|Near to middle scale note in note range|Any note",
        0, 7, 3, 1, 57, 3, "Specify last note of the melody"});
    // Indexing by slot works only once the first four options have been appended.
    controller.params[kLastNoteSlot].value3 = 2;
    // Appends five options, which must land on the slots from kAfterLeapSlot to kMovementSlot.
    AddMelodySearchOptions(controller, {"After leap|Step in the opposite direction|Step in any directions|Step or "
                                        "smaller leap in opposite direction|Leap in opposite direction|Any step or "
                                        "leap (allow 2 leaps in the same direction)",
                                           "Steps/Leaps proportion", "Note repetition", "Note range"});
    controller.apply = ApplyMelodyGeneratorV2;
}

void ApplyMelodyGeneratorV2(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    // All slots up to the last one are read below, so a controller with fewer leaves the phrase
    // untouched.
    if (instance == nullptr || controller->CountParams() <= kMovementSlot)
        return;
    const int32 position = instance->GetPosition();
    V2Run run;
    run.degrees = ReadOptionInt(*controller, kScaleDegreesSlot, position);
    const bool masterScale = (run.degrees & kMasterScaleBits) != 0;
    const int32 motion = ReadOptionInt(*controller, kMotionSlot, position);
    const int32 firstRule = ReadOptionInt(*controller, kFirstNoteSlot, position);
    const int32 lastRule = ReadOptionInt(*controller, kLastNoteSlot, position);
    MelodySearchOptions search = ReadMelodySearchOptions(*controller, kAfterLeapSlot, position);
    run.lowest = search.lowest;
    run.highest = search.highest;
    run.random = SeededRandomCopy(*controller, kMotionSlot);

    PhraseDef& definition = *instance->GetPhraseDef();
    PhraseNoteList& notes = definition.notes;
    // The notes are rebuilt from the stored rhythm on each run, so earlier results do not pile up.
    // An empty rhythm therefore leaves an empty note list.
    notes = definition.rhythmNotes;
    notes.ConvertToRhythm();
    const int32 n = notes.CountEvents();
    if (n == 0)
        return;
    HarmonyContext defaults;
    if (harmony == nullptr) {
        defaults.SetDefaults();
        harmony = &defaults;
    }

    std::vector<MelodyNoteSlot> slots;
    slots.reserve(size_t(n));
    for (int32 i = 0; i < n; i++) {
        const int32 tick = position + notes.events[i].start;
        const EventHarmony at = harmonyAt(*harmony, tick, masterScale);
        // The first-note rule is tested first, so a phrase of a single event follows it and
        // ignores the last-note rule.
        MelodyNoteSlot slot = i == 0 ? firstSlot(run, firstRule, at)
            : i == n - 1             ? lastSlot(run, lastRule, at)
                                     : ordinarySlot(run, at.scale);
        slot.position = tick;
        // The chord's pitch classes let "Note repetition" repeat chord notes.
        slot.chordClasses = PitchClassesOf(ChordNotesAgainst(at.chord, &at.scale).absolute);
        slots.push_back(std::move(slot));
    }
    std::vector<int16> up;
    std::vector<int16> down;
    MotionIntervals(motion, up, down);
    search.upIntervals = up;
    search.downIntervals = down;
    // Expected movement is judged against one scale for the whole melody, the one at the last
    // event. The search keeps a pointer to it, so `last` has to outlive the call below.
    const EventHarmony last = harmonyAt(*harmony, slots.back().position, masterScale);
    search.scale = &last.scale;
    search.chordRepetition = true;
    // The result is not needed: after a failed search the slots hold the best partial melody, and
    // the loop below silences what lies past it.
    FindMelodyNotes(slots, search, run.random);

    bool stopped = false;
    for (int32 i = 0; i < n; i++) {
        PhraseNoteEvent& event = notes.events[i];
        // Once a slot has no note, all later events are silent too. A note of 0 also silences its
        // event, but does not stop the ones after it.
        stopped = stopped || !slots[size_t(i)].HasNote();
        const int32 t = stopped ? 0 : slots[size_t(i)].CurrentNote();
        if (t < 1) {
            MakeSilent(event);
            continue;
        }
        EventHarmony at = harmonyAt(*harmony, position + event.start, masterScale);
        DescribeMelodyNote(event, masterScale ? 0 : 1, t, &at.scale, at.chord);
    }
}
