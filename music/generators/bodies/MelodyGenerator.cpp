// The "Melody Generator": one note per rhythm event, chord notes on strong beats by the mode,
// fixed first, second-last and last notes and an optional climax near the middle, the rest found
// by the melody note search.
#include <algorithm>
#include <span>

#include "core/Saturate.h"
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

// These values are indices into the controller's parameters, so they must keep the order in which
// InitializeMelodyGenerator adds the options. ReadMelodySearchOptions is handed kAfterLeapSlot as
// the start of its group.
enum MelodySlot : int32 {
    kModeSlot,
    kOptionsSlot,
    kMotionSlot,
    kFirstNoteSlot,
    kLastNoteSlot,
    kSecondLastSlot,
    kClimaxSlot,
    kAfterLeapSlot,
    kStepLeapSlot,
    kRepetitionSlot,
    kRangeSlot,
    kMovementSlot,
};

constexpr uint32 kLegacyStepAboveRoot = 0x1;
// The option bits follow the entries of the "meloptions" label, headings and placeholders counted:
// the conversion entry is number 8, hence 0x100, and the entries for the 2nd and the 7th are 13
// and 14, hence 0x2000 and 0x4000.
constexpr uint32 kChordNotePlusSteps = 0x100;
constexpr uint32 kAllowSecond = 0x2000;
constexpr uint32 kAllowSeventh = 0x4000;
constexpr int32 kLegacySecondLastRule = 4;
// In the order of the climax choices from 2 on: choice 2 is 3 semitones and choice 10 is 16.
// Choice 1 draws one of them at random.
constexpr int16 kClimaxIntervals[] = {3, 4, 5, 7, 8, 9, 12, 15, 16};
// Added to a choice to get a note number. The first note has four choices ahead of the names, so
// C#0 is choice 4 and 4 + 9 = 13; the last note has seven, so C#0 is choice 7 and 7 + 6 = 13. A
// choice added ahead of the names needs the constant lowered by one.
constexpr int32 kFirstNamedNote = 9;
constexpr int32 kLastNamedNote = 6;
constexpr int32 kThirdBeat = 480;

// One name per semitone without gaps, which lets a single offset turn a choice into a note. The
// leading bar lets the list be appended directly to the other choices.
const char* const kNoteNames = "|C#0|D0|D#0|E0|F0|F#0|G0|G#0|A0|A#0|B0|C1|C#1|D1|D#1|E1|F1|F#1|G1|G#1|A1|A#1|B1"
                               "|C2|C#2|D2|D#2|E2|F2|F#2|G2|G#2|A2|A#2|B2|C3|C#3|D3|D#3|E3|F3|F#3|G3|G#3|A3|A#3|B3"
                               "|C4|C#4|D4|D#4|E4|F4|F#4|G4|G#4|A4|A#4|B4|C5|C#5|D5|D#5|E5|F5|F#5|G5|G#5|A5|A#5|B5"
                               "|C6|C#6|D6|D#6|E6|F6|F#6|G6|G#6|A6|A#6|B6|C7";

// The state of one application, filled by ApplyMelodyGenerator and passed to the slot builders. It
// isn't constant while the slots are built: firstSlot sets climaxNote and may raise highest, and
// the later slots rely on both.
struct MelodyRun {
    int32 mode = 1;
    uint32 options = 0;
    int32 firstNote = 1;
    int32 lastNote = 3;
    int32 secondLast = 0;
    int32 climax = 0;
    int32 lowest = 43;
    int32 highest = 65;
    int32 climaxNote = 0;
    // An index into the events, -1 when no climax is wanted. It also decides whether the search
    // runs in one part or two.
    int32 climaxEvent = -1;
    HarmonyContext* harmony = nullptr;
    // Event starts count from the beginning of the phrase, while chords, scales and bars are
    // looked up by position + start.
    int32 position = 0;
    // The draws share this one state in a fixed order: first note, climax interval, last note,
    // then the search. An extra draw in between changes what follows it for the same seed.
    rnd_context random;
};

int32 randomBelow(int32 m, rnd_context& random)
{
    // A negative index becomes 0, so the result can be added to the lowest note or used on a list
    // that isn't empty.
    return std::max(MelodyRandomIndex(m, random), 0);
}

int32 firstRendered(HarmonyContext& harmony, int32 tick)
{
    // Without chord notes the result is note 60, so callers get a usable note in any case.
    const MelodyChordNotes notes = ChordNotesAgainst(harmony.GetChordAt(tick), harmony.GetScaleAt(tick));
    return notes.rendered.empty() ? 60 : notes.rendered.front();
}

int32 randomRendered(HarmonyContext& harmony, int32 tick, rnd_context& random)
{
    const MelodyChordNotes notes = ChordNotesAgainst(harmony.GetChordAt(tick), harmony.GetScaleAt(tick));
    // This return comes before the draw, so an empty chord leaves the random state untouched.
    if (notes.rendered.empty())
        return 60;
    return notes.rendered[size_t(randomBelow(int32(notes.rendered.size()), random))];
}

// The one candidate here is a full note number, whereas the other slot builders list pitch classes
// from 0 to 11 and leave the octave to the search.
MelodyNoteSlot fixedSlot(int32 note, int32 position)
{
    MelodyNoteSlot slot;
    slot.fixed = true;
    slot.candidates = {int16(note)};
    slot.position = position;
    return slot;
}

// A slot of one pitch class: the scale's tonic (which 0), the step above it (1) or below it (2).
MelodyNoteSlot tonicSlot(const Scale& scale, int32 which, int32 position)
{
    MelodyNoteSlot slot;
    slot.position = position;
    // The step below the tonic is the scale's last entry: in a seven-note scale the three choices
    // take entries 0, 1 and 6. A one-note scale gives entry 0 for all of them, and an empty scale
    // leaves the slot without candidates.
    const int32 count = scale.CountNotes();
    if (count > 0)
        slot.candidates = {ScalePitchClass(scale, which == 0 ? 0 : which == 1 ? std::min(1, count - 1) : count - 1)};
    return slot;
}

// The octave moves of the chord-derived last and second-last notes.
int32 adjustEndingOctave(const MelodyRun& run, int32 note)
{
    // A note that is too low rises by octaves until it reaches the lowest note, and is returned
    // without a test against the top: with 43 as the lowest, 36 becomes 48.
    if (note < run.lowest) {
        while (note < run.lowest)
            note += 12;
        return note;
    }
    // With a climax the ending should also stay at or below the climax note, but never by falling
    // under the lowest note. For a range of 43 to 65 and a climax of 55, 60 becomes 48; with 50 as
    // the lowest it stays 60.
    if (run.climax > 0) {
        while ((note > run.highest || note > run.climaxNote) && note - 12 >= run.lowest)
            note -= 12;
    } else {
        while (note > run.highest)
            note -= 12;
    }
    return note;
}

// Tells whether the slot at this tick is limited to chord notes: in mode 3 throughout, in modes 1
// and 2 on the downbeat, and in mode 2 also around the third beat of a bar with four beats. Modes
// 0 and 4 set no such limit.
bool isChordSlot(const MelodyRun& run, int32 tick)
{
    if (run.mode == 3)
        return true;
    if (run.mode != 1 && run.mode != 2)
        return false;
    const BarPlace place = PlaceInBar(*run.harmony, tick);
    if (place.onDownbeat)
        return true;
    // The window runs from the third beat to 32 ticks past the middle of the bar, so a slightly
    // late note still counts. In a bar of 960 ticks that is 480 to 512.
    return run.mode == 2 && run.harmony->TimeSignature.numerator == 4 && tick >= place.barStart + kThirdBeat
        && tick <= place.barStart + place.barLength / 2 + 32;
}

MelodyNoteSlot ordinarySlot(const MelodyRun& run, int32 tick)
{
    MelodyNoteSlot slot;
    slot.position = tick;
    const Scale& scale = *run.harmony->GetScaleAt(tick);
    const MelodyChordNotes chord = ChordNotesAgainst(run.harmony->GetChordAt(tick), &scale);
    if (isChordSlot(run, tick)) {
        slot.candidates = PitchClassesOf(chord.absolute);
        const std::vector<int16>& a = chord.absolute;
        // Only a chord built as root, minor or major third and perfect fifth gets the extra notes,
        // because a[0] is then known to be the root they are counted from.
        if (a.size() > 2 && (a[1] - a[0] == 3 || a[1] - a[0] == 4) && a[2] - a[0] == 7) {
            const int32 f = a[0];
            // The minor seventh is tried first and the major one only if the scale lacks it, so at
            // most one is added. In C major a chord on 67 gets 77, class 5; a chord on 60 gets 71,
            // class 11, as 70 isn't in the scale.
            if ((run.options & kAllowSeventh) != 0) {
                if (scale.Contains(f + 10))
                    slot.candidates.push_back(int16((f + 10) % 12));
                else if (scale.Contains(f + 11))
                    slot.candidates.push_back(int16((f + 11) % 12));
            }
            // The second must be in the scale too: in C major a chord on 62 gets 64, while one on
            // 64 gets nothing, as 66 is outside.
            if ((run.options & kAllowSecond) != 0 && scale.Contains(f + 2))
                slot.candidates.push_back(int16((f + 2) % 12));
        }
        return slot;
    }
    for (int32 i = 0; i < scale.CountNotes(); i++)
        slot.candidates.push_back(ScalePitchClass(scale, i));
    // Mode 4 adds the chord notes that the scale lacks, each class once. In C major an E major
    // chord adds class 8 to the seven classes of the scale.
    if (run.mode == 4) {
        for (int16 pitchClass : PitchClassesOf(chord.absolute)) {
            if (std::find(slot.candidates.begin(), slot.candidates.end(), pitchClass) == slot.candidates.end())
                slot.candidates.push_back(pitchClass);
        }
    }
    std::sort(slot.candidates.begin(), slot.candidates.end());
    return slot;
}

// Chooses the first note and, from it, the climax note. It has to run before the other slots are
// built, since the climax slot, lastSlot and adjustEndingOctave read the climaxNote and highest it
// leaves in the run.
MelodyNoteSlot firstSlot(MelodyRun& run, int32 tick)
{
    HarmonyContext& harmony = *run.harmony;
    const Scale& scale = *harmony.GetScaleAt(tick);
    int32 note = 0;
    if (run.firstNote == 0)
        note = MoveIntoRangeByOctaves(firstRendered(harmony, tick), run.lowest, run.highest);
    else if (run.firstNote == 1)
        note = MoveIntoRangeByOctaves(randomRendered(harmony, tick, run.random), run.lowest, run.highest);
    else if (run.firstNote == 2)
        note = SnapToScale(scale, run.lowest + randomBelow(run.highest - run.lowest, run.random));
    else if (run.firstNote == 3)
        note = SnapToScale(scale, (run.lowest + run.highest) >> 1);
    else
        note = run.firstNote + kFirstNamedNote;
    if (run.climax >= 1) {
        // Choice 1 draws an interval; the others index the table after subtracting 2. Choice 3 is
        // entry 1, 4 semitones, so a first note of 60 in C major gives a climax of 64.
        const int32 entry = run.climax == 1 ? randomBelow(int32(std::size(kClimaxIntervals)), run.random)
                                            : std::min(run.climax - 2, int32(std::size(kClimaxIntervals)) - 1);
        run.climaxNote = SnapToScale(scale, note + kClimaxIntervals[entry]);
        // The climax may lie above the chosen range, so the top is raised to admit it.
        // ApplyMelodyGenerator passes the raised value on to the search.
        run.highest = std::max(run.highest, run.climaxNote);
    }
    return fixedSlot(note, tick);
}

MelodyNoteSlot secondLastSlot(const MelodyRun& run, int32 tick, int32 lastTick)
{
    HarmonyContext& harmony = *run.harmony;
    const int32 rule = run.secondLast;
    // Rules 1 to 3 become tonicSlot's 0 to 2. The scale and the slot's position are those of the
    // last note, so this note is later matched with the final chord instead of the one sounding
    // under it.
    if (rule >= 1 && rule <= 3)
        return tonicSlot(*harmony.GetScaleAt(lastTick), rule - 1, lastTick);
    if (rule < 4 || rule > 6)
        return ordinarySlot(run, tick);
    const int32 t = firstRendered(harmony, lastTick);
    int32 note = t;
    // Rules 5 and 6 go up or down from the last chord's first note to the nearest note of the
    // scale at this event. From 60 in C major that is 62 or 59. If no scale note lies within six
    // semitones, the chord note itself is kept.
    if (rule != 4) {
        const Scale& scale = *harmony.GetScaleAt(tick);
        for (int32 d = 1; d <= 6; d++) {
            const int32 candidate = rule == 5 ? t + d : t - d;
            if (scale.Contains(candidate)) {
                note = candidate;
                break;
            }
        }
    }
    return fixedSlot(adjustEndingOctave(run, note), lastTick);
}

MelodyNoteSlot lastSlot(MelodyRun& run, int32 tick)
{
    HarmonyContext& harmony = *run.harmony;
    const Scale& scale = *harmony.GetScaleAt(tick);
    const int32 rule = run.lastNote;
    // Rules 0 to 2 fix only the pitch class; the rules after them fix the note and its octave.
    if (rule <= 2)
        return tonicSlot(scale, std::max(rule, 0), tick);
    if (rule == 3)
        return fixedSlot(adjustEndingOctave(run, firstRendered(harmony, tick)), tick);
    if (rule == 4)
        return fixedSlot(adjustEndingOctave(run, randomRendered(harmony, tick, run.random)), tick);
    if (rule == 5) {
        // With a climax the draw gets a lower upper bound, so that the ending doesn't compete with
        // the peak. run.highest may already have been raised by firstSlot.
        const int32 top = run.climax > 0 ? std::min(run.climaxNote, run.highest - 1) : run.highest;
        return fixedSlot(SnapToScale(scale, run.lowest + randomBelow(top - run.lowest, run.random)), tick);
    }
    if (rule == 6)
        return fixedSlot(SnapToScale(scale, (run.lowest + run.highest) >> 1), tick);
    // A named note is taken as it is, even outside the range: choice 7 gives 13.
    return fixedSlot(rule + kLastNamedNote, tick);
}

// The strong event nearest the middle of the phrase (any event in mode 0).
int32 findClimaxEvent(const MelodyRun& run, const PhraseNoteList& notes, int32 half)
{
    const int32 n = notes.CountEvents();
    // The fallback when no strong event fits. The comparison is strict, so of two events equally
    // far from the middle the earlier one is kept.
    int32 closest = -1;
    int32 lastStrongBefore = -1;
    const auto closer = [&](int32 i) {
        if (closest < 0 || std::abs(notes.events[i].start - half) < std::abs(notes.events[closest].start - half))
            closest = i;
    };
    // Relies on events in order of their start. The first strong event at or after the middle is
    // returned at once, even if a strong one before it lies nearer. With the middle at 1920 and
    // strong events at 960, 1920 and 2880, the one at 1920 is chosen.
    for (int32 i = 0; i < n; i++) {
        const int32 start = notes.events[i].start;
        const bool strong = run.mode == 0 || PlaceInBar(*run.harmony, run.position + start).onDownbeat;
        closer(i);
        if (start < half) {
            if (strong)
                lastStrongBefore = i;
            continue;
        }
        if (strong) {
            // The final event is kept free for the last-note rule where possible: the last strong
            // event before the middle is used instead, or else the event closest to the middle.
            if (i != n - 1)
                return i;
            return lastStrongBefore >= 0 ? lastStrongBefore : closest;
        }
    }
    // Reached when there is no strong event from the middle on. An empty list gives -1.
    return closest;
}

void writeNotes(const MelodyRun& run, PhraseNoteList& notes, const std::vector<MelodyNoteSlot>& slots)
{
    bool stopped = false;
    for (int32 i = 0; i < notes.CountEvents(); i++) {
        PhraseNoteEvent& event = notes.events[i];
        // Slots and events match by index. From the first slot without a note onward, all
        // remaining events are silenced, even where a later slot holds a note.
        stopped = stopped || size_t(i) >= slots.size() || !slots[size_t(i)].HasNote();
        const int32 t = stopped ? 0 : slots[size_t(i)].CurrentNote();
        // A note number below 1 silences just this event, and the loop goes on with the next.
        if (t < 1) {
            MakeSilent(event);
            continue;
        }
        const int32 tick = run.position + event.start;
        const int32 form = (run.options & kChordNotePlusSteps) != 0 ? 3 : 0;
        // The scale and chord are read at the event's own tick, also for a second-last note that
        // was chosen against the final chord.
        DescribeMelodyNote(event, form, t, run.harmony->GetScaleAt(tick), run.harmony->GetChordAt(tick));
    }
}

} // namespace

// Sets up the options and hands over ApplyMelodyGenerator as the function to run. The definition
// must already have a generator, which is used without a test. The order of the calls fixes the
// slot numbers, so a new option in between shifts the ones after it.
void InitializeMelodyGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Melody Generator";
    controller.flags = 0x400a00c0;
    AddRhythmOption(controller, {"mode",
        "Mode|Scale notes only (independent of harmony)|Downbeat is always a chord note|Downbeat and on-beat (1st and "
        "3rd beat) is always a chord note|Chord notes only|Scale notes+chord notes (even if not all chords are on scale)",
        0, 4, 1, 1, 57, 3, "Specify if/how the melody notes adjust to chord notes."});
    AddRhythmOption(controller, {"meloptions",
        "Options|#  Penultimate note is step above chord root|#  Penultimate note is step above tonic|#  Penultimate "
        "note is step below tonic|#Future3|#Future4|#Future5|#Future6|-Conversion:|  Convert Notes To 'Chord "
        "Note+Scale Step' Form|#Future9|#Future10|#Future11|-Allowed Notes (When Chord Notes Used):|  Allow 2nd to be "
        "a melody note|  Allow 7th to be a melody note",
        0, 1, 0, 257, 57, 6, "Specify other note placement options"});
    // Again one bit per entry, headings counted. The default sets bits 1 to 9 for the upward
    // intervals and 13 to 21 for the downward ones, so every listed interval starts out allowed.
    AddRhythmOption(controller, {"allowedmotion",
        "Allowed Motion|-Allowed Up-Motion:|  Minor Second|  Major Second|  Minor 3rd|  Major 3rd|  Perfect 4th|  "
        "Perfect 5th|  Minor 6th|  Major 6th|  Octave|#FutureBit10|#FutureBit11|-Allowed Down-Motion:|  Minor "
        "Second|  Major Second|  Minor 3rd|  Major 3rd|  Perfect 4th|  Perfect 5th|  Minor 6th|  Major 6th|  Octave",
        0, 4187134, 4187134, 513, 57, 6, "Specify allowed intervals for steps and leaps"});
    const PString firstLabel = PString("First Note|Chord Root Note|Any Chord Note|Any Scale Note In Note Range|Near To "
                                       "Middle Scale Note in Note Range")
                                   .Plus(kNoteNames);
    AddRhythmOption(controller, {"firstnote", firstLabel.String(), 0, 88, 1, 1, 57, 3, "Specify first note of the melody"});
    const PString lastLabel = PString("Last Note|Tonic|Step Above Tonic|Step Below Tonic|Last Chord Root Note (Tonic If "
                                      "Chord Is I)|Any Chord Note|Any Scale Note In Note Range|Near To Middle Scale "
                                      "Note in Note Range")
                                  .Plus(kNoteNames);
    AddRhythmOption(controller, {"lastnote", lastLabel.String(), 0, 88, 3, 1, 57, 3, "Specify last note of the melody"});
    controller.params[kLastNoteSlot].value3 = 2;
    AddRhythmOption(controller, {"mel2ndlastnote",
        "2nd Last Note|Unspecified|Tonic|Step Above Tonic|Step Below Tonic|Last Chord Root Note|Step Above Last Chord "
        "Root Note|Step Below Last Chord Root Note",
        0, 88, 0, 1, 57, 3, "Specify the note before the last note of the melody"});
    // From the third choice on, the entries must match kClimaxIntervals one for one, as the choice
    // minus 2 is the index into it.
    AddRhythmOption(controller, {"climax",
        "Climax|No Climax|First Note+Random Allowed Offset|First Note+Minor 3rd (3 Semitones)|First Note+Major 3rd (4 "
        "Semitones)|First Note+Perfect 4th (5 Semitones)|First Note+Perfect 5th (7 Semitones)|First Note+Minor 6th (8 "
        "Semitones)|First Note+Major 6th (9 Semitones)|First Note+Octave|First Note+Octave+Minor 3rd (15 "
        "Semitones)|First Note+Octave+Major 3rd (16 Semitones)",
        0, 10, 3, 1, 57, 3,
        "Specify if there is a climax and its interval above the first note.|The climax always occurs on a strong "
        "beat.\nOnly certain intervals are allowed (in semitones):\n3,4,5,7,8,9,12,15,16"});
    // Must follow the seven options above, so that its group starts at kAfterLeapSlot.
    AddMelodySearchOptions(controller, {"After Leap|Step in the opposite direction|Step in any directions|Step or "
                                        "smaller leap in opposite direction|Leap in opposite direction|Any step or "
                                        "leap (Allow 2 leaps in the same direction)",
                                           "Steps/Leaps Proportion", "Note Repetition", "Note Range"});
    controller.apply = ApplyMelodyGenerator;
}

// Reads the options, copies the rhythm into the phrase, builds one slot per event, lets the search
// fill the open ones and writes the result back to the events. Nothing happens without an instance
// or with fewer than twelve parameters.
void ApplyMelodyGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr || controller->CountParams() <= kMovementSlot)
        return;
    MelodyRun run;
    run.position = instance->GetPosition();
    const int32 at = run.position;
    run.mode = ReadOptionInt(*controller, kModeSlot, at);
    run.options = uint32(ReadOptionInt(*controller, kOptionsSlot, at));
    const int32 motion = ReadOptionInt(*controller, kMotionSlot, at);
    // Within their choices: a named note is the choice plus an offset.
    run.firstNote = ReadOptionIndex(*controller, kFirstNoteSlot, at);
    run.lastNote = ReadOptionIndex(*controller, kLastNoteSlot, at);
    run.secondLast = ReadOptionIndex(*controller, kSecondLastSlot, at);
    run.climax = ReadOptionIndex(*controller, kClimaxSlot, at);
    MelodySearchOptions search = ReadMelodySearchOptions(*controller, kAfterLeapSlot, at);
    run.lowest = search.lowest;
    run.highest = search.highest;
    if ((run.options & kLegacyStepAboveRoot) != 0) {
        run.secondLast = kLegacySecondLastRule;
        // The stored value read as the options are, whatever number it holds.
        const uint32 stored = uint32(TruncateToInt32(controller->GetParamFixedValue(kOptionsSlot)));
        controller->SetParamValue(kOptionsSlot, float(stored & ~kLegacyStepAboveRoot));
    }
    // Follows from the mode: only mode 0, which ignores the harmony, leaves it off.
    search.chordRepetition = run.mode != 0;
    run.random = SeededRandomCopy(*controller, kOptionsSlot);

    PhraseDef& definition = *instance->GetPhraseDef();
    PhraseNoteList& notes = definition.notes;
    // Each run starts again from the stored rhythm, so a melody from an earlier run is replaced
    // and never built upon.
    notes = definition.rhythmNotes;
    notes.ConvertToRhythm();
    const int32 n = notes.CountEvents();
    if (n == 0)
        return;
    // Declared outside the branch because harmony may point to it until writeNotes has finished.
    HarmonyContext defaults;
    if (harmony == nullptr) {
        defaults.SetDefaults();
        harmony = &defaults;
    }
    run.harmony = harmony;
    // Needs run.harmony, which the strong-beat test reads. The middle is half the instance's
    // length, counted from the phrase start like the event starts.
    if (run.climax >= 1)
        run.climaxEvent = findClimaxEvent(run, notes, instance->GetLength() >> 1);

    std::vector<MelodyNoteSlot> slots;
    slots.reserve(size_t(n));
    const int32 lastTick = run.position + notes.events[n - 1].start;
    // The order of the tests settles overlaps: the first note wins over everything, the climax
    // over both ending rules. With two events the first isn't treated as second-last, and with one
    // event only the first-note rule applies.
    for (int32 i = 0; i < n; i++) {
        const int32 tick = run.position + notes.events[i].start;
        if (i == 0)
            slots.push_back(firstSlot(run, tick));
        else if (i == run.climaxEvent)
            slots.push_back(fixedSlot(run.climaxNote, tick));
        else if (i == n - 2)
            slots.push_back(secondLastSlot(run, tick, lastTick));
        else if (i == n - 1)
            slots.push_back(lastSlot(run, tick));
        else
            slots.push_back(ordinarySlot(run, tick));
    }
    for (MelodyNoteSlot& slot : slots) {
        // This is the slot's position, not the event's tick, so a second-last slot placed at the
        // last tick gets the final chord's classes.
        const int32 tick = slot.position;
        slot.chordClasses = PitchClassesOf(ChordNotesAgainst(harmony->GetChordAt(tick), harmony->GetScaleAt(tick)).absolute);
    }
    std::vector<int16> up;
    std::vector<int16> down;
    MotionIntervals(motion, up, down);
    search.upIntervals = up;
    search.downIntervals = down;
    // Set again because firstSlot may have raised the top since the options were read.
    search.lowest = run.lowest;
    search.highest = run.highest;
    // One scale, the one at the last event, serves the whole search.
    search.scale = harmony->GetScaleAt(lastTick);
    const std::span<MelodyNoteSlot> all(slots);
    if (run.climaxEvent < 0) {
        FindMelodyNotes(all, search, run.random);
    } else {
        // Both parts include the climax slot: with eight events and k = 4 they are slots 0 to 4
        // and 4 to 7. The first search therefore ends on the peak and the second starts from it,
        // which joins the halves. Leaving the slot out of one part would leave the interval next
        // to the climax unchecked.
        const size_t k = size_t(run.climaxEvent);
        search.ceiling = int16(run.climaxNote);
        FindMelodyNotes(all.subspan(0, k + 1), search, run.random);
        FindMelodyNotes(all.subspan(k), search, run.random);
    }
    writeNotes(run, notes, slots);
}
