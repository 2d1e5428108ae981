// Chord, scale and range helpers of the melody generators.
#include "music/generators/bodies/MelodyHarmony.h"

#include <algorithm>
#include <cmath>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"

namespace {

// Turns chords, scales, option values and ticks into the plain numbers the note search works with,
// and turns a found note back into an event's description. The functions keep no state between
// calls: results come back by value or through the caller's references, and random draws advance
// the state the caller passes in. The search options are appended and read by a pair of functions
// that must agree on the slot order.
constexpr int32 kSnapReach = 6;
constexpr int32 kDownbeatTolerance = 32;
constexpr int32 kFirstUpBit = 1;
constexpr int32 kFirstDownBit = 13;
// The index is the bit's offset within its group, so the order must match the labels of the motion
// option. The tritone and both sevenths have no bit.
constexpr int16 kMotionIntervals[] = {1, 2, 3, 4, 5, 7, 8, 9, 12};

int32 pitchClassOf(int32 note)
{
    // The remainder of a negative number is negative in C++: -1 gives -1, raised here to 11.
    const int32 rest = note % 12;
    return rest < 0 ? rest + 12 : rest;
}

} // namespace

MelodyChordNotes ChordNotesAgainst(const BasicChord* chord, const Scale* scale)
{
    MelodyChordNotes notes;
    if (chord == nullptr)
        return notes;
    // Updating the notes against the scale changes the chord, so it is done on a copy and the
    // caller's chord stays as it was.
    BasicChord working(*chord);
    working.UpdateAbsoluteNotes(scale);
    // The counts are clamped to the array sizes, so a negative or oversized count cannot read past
    // the arrays.
    notes.absolute.assign(working.absoluteNotes, working.absoluteNotes + std::clamp(working.absoluteCount, 0, BasicChord::kMaxNotes));
    const int32 rendered = std::clamp(working.renderedCount, 0, BasicChord::kMaxRenderedNotes);
    if (rendered > 0)
        notes.rendered.assign(working.renderedNotes, working.renderedNotes + rendered);
    else
        notes.rendered = notes.absolute;
    // Only the rendered list is sorted, as callers take its first entry for the lowest note; the
    // absolute notes keep the chord's order.
    std::sort(notes.rendered.begin(), notes.rendered.end());
    return notes;
}

std::vector<int16> PitchClassesOf(const std::vector<int16>& notes)
{
    std::vector<int16> classes;
    for (int16 note : notes)
        classes.push_back(int16(pitchClassOf(note)));
    return classes;
}

int16 ScalePitchClass(const Scale& scale, int32 index)
{
    // With root 7 and interval 11 the sum 18 folds to pitch class 6.
    return int16(pitchClassOf(scale.GetRoot() + scale.NoteAt(index)));
}

int32 SnapToScale(const Scale& scale, int32 t)
{
    if (scale.Contains(t))
        return t;
    // Six semitones either way reach all twelve pitch classes. Up is tried before down, so 54 in C
    // major becomes 55 and not 53.
    for (int32 d = 1; d <= kSnapReach; d++) {
        if (scale.Contains(t + d))
            return t + d;
        if (scale.Contains(t - d))
            return t - d;
    }
    return t;
}

int32 MoveIntoRangeByOctaves(int32 note, int32 lowest, int32 highest)
{
    // Only one loop runs, so a note cannot bounce between the ends of a range narrower than an
    // octave. There it may pass the far end: 40 in 43 to 50 becomes 52.
    if (note < lowest) {
        while (note < lowest)
            note += 12;
        return note;
    }
    while (note > highest)
        note -= 12;
    return note;
}

int32 MelodyRandomIndex(int32 m, rnd_context& random)
{
    const double x = RandomDouble(&random);
    if (std::isnan(x) || x < 0.0)
        return 0;
    if (x > 0.99)
        return m - 1;
    // With m of 4 a draw of 0.7 gives 2. With m of 0 the result is -1 for ordinary draws, which
    // callers must handle.
    return std::min(int32(std::floor(m * x)), m - 1);
}

void MotionIntervals(int32 mask, std::vector<int16>& up, std::vector<int16>& down)
{
    up.clear();
    down.clear();
    for (int32 i = 0; i < int32(std::size(kMotionIntervals)); i++) {
        // A mask of 0x2002 has bits 1 and 13 set and gives up {1} and down {-1}. Down intervals
        // are stored negative, so the search simply adds either kind to a note.
        if ((mask & (1 << (kFirstUpBit + i))) != 0)
            up.push_back(kMotionIntervals[i]);
        if ((mask & (1 << (kFirstDownBit + i))) != 0)
            down.push_back(int16(-kMotionIntervals[i]));
    }
}

BarPlace PlaceInBar(const HarmonyContext& harmony, int32 tick)
{
    const Signature signature = harmony.TimeSignature;
    const int32 length = signature.GetTicksPerBar();
    const int64 from = int64(tick) - harmony.SignatureStart;
    // Division truncates towards zero, so ticks before the signature's start need rounding down by
    // hand. One tick before it, with bars of 1920, gives bar -1 and not bar 0.
    const int64 bars = from >= 0 ? from / length : -((-from + length - 1) / length);
    const int32 start = int32(harmony.SignatureStart + bars * length);
    // The second test catches ticks just ahead of the next bar line: in a bar of 1920, offsets 0
    // to 32 and 1888 to 1919 count.
    const bool onDownbeat = (tick >= start && tick <= start + kDownbeatTolerance)
        || tick >= start + length - kDownbeatTolerance;
    return {start, length, onDownbeat};
}

void MakeSilent(PhraseNoteEvent& event)
{
    event.flags = 0;
    event.note_index = int8(-1);
}

void DescribeMelodyNote(PhraseNoteEvent& event, int32 form, int32 note, const Scale* scale, BasicChord* chord)
{
    NoteDescription description;
    GetChordNoteForEvent(form, note, scale, chord, description);
    event.flags = description.flags;
    event.note_index = int8(description.value);
    event.steps = int8(description.steps);
    event.semi = int8(description.semitones);
    event.oct = int8(description.octave);
}

int32 MelodyRangeNote(float value)
{
    // Clamping leaves a NaN as it is, and converting that to an integer is undefined, so it is
    // caught first.
    if (std::isnan(value))
        return 0;
    return int32(std::clamp(value, 0.0f, 127.0f));
}

void AddMelodyRangeOption(PhraseController& controller, const char* label)
{
    AddRhythmOption(controller, {"noterange", label, 12, 96, 43, 1, 57, 8, "Specify the melody note range", "%s", "C0", "C7"});
    // The option was just appended, so it is the last slot, whatever the generator added before
    // it.
    PhraseController::Param& range = controller.params[controller.CountParams() - 1];
    range.value2 = 65;
    range.value3 = 6;
}

void AddMelodySearchOptions(PhraseController& controller, const MelodySearchLabels& labels)
{
    // The order of these calls fixes the offsets 0 to 4 that ReadMelodySearchOptions adds to the
    // first slot; change both together.
    AddRhythmOption(controller, {"afterleap", labels.afterLeap, 0, 4, 4, 1, 57, 3, "Specify rule to execute after a leap."});
    AddRhythmOption(controller, {"stepleapprop", labels.stepLeap, 0, 100, 70, 1, 57, 5,
        "The proportion of steps and leaps. The ideal value lies between 50 % and 70 %; other rules or local "
        "conditions may override it.",
        "%.0f", "Steps: %.0f %%", "Leaps: %.0f %%"});
    AddRhythmOption(controller, {"repetition", labels.repetition, 0, 100, 10, 1, 1, 0,
        "The probability of a note repetition; 0 % means none. Only chord notes are repeated, and a repetition is "
        "not guaranteed when other conditions forbid it.",
        "%.1f %%", "0", "100%"});
    AddMelodyRangeOption(controller, labels.range);
    AddRhythmOption(controller, {"expectedmovemnt", "Movement", 0, 100, 0, 1, 1, 0,
        "The probability of the expected movement: at 100 % the seventh degree moves up to the root and the fourth "
        "down to the third (and other rules); other conditions may prevent it.",
        "%.1f %%", "Random", "Expected"});
}

MelodySearchOptions ReadMelodySearchOptions(const PhraseController& controller, int32 afterLeapSlot, int32 tick)
{
    MelodySearchOptions search;
    search.afterLeapRule = ReadOptionInt(controller, afterLeapSlot, tick);
    // Percentages become fractions to compare with random draws: 70 gives 0.7. The range ends
    // below are read without the tick.
    search.stepProportion = ReadOption(controller, afterLeapSlot + 1, tick) * 0.01f;
    search.repetition = ReadOption(controller, afterLeapSlot + 2, tick) * 0.01f;
    search.lowest = MelodyRangeNote(controller.GetParamFixedValue(afterLeapSlot + 3));
    search.highest = MelodyRangeNote(controller.GetParamSecondValue(afterLeapSlot + 3));
    search.expectedMovement = ReadOption(controller, afterLeapSlot + 4, tick) * 0.01f;
    return search;
}
