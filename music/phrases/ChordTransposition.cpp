// Chord and scale transposition of a placed phrase's harmony.
#include "music/phrases/ChordTransposition.h"

#include <algorithm>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"

namespace {

// The first of the lowest (highest) notes.
int32 indexOfLowest(int32 count, const int16* notes)
{
    // The strict comparison keeps the first of several equal notes, so a voice's index decides
    // which of them moves first.
    int32 lowest = 0;
    for (int32 i = 1; i < count; ++i) {
        if (notes[i] < notes[lowest])
            lowest = i;
    }
    return lowest;
}

int32 indexOfHighest(int32 count, const int16* notes)
{
    int32 highest = 0;
    for (int32 i = 1; i < count; ++i) {
        if (notes[i] > notes[highest])
            highest = i;
    }
    return highest;
}

bool allEqual(int32 count, const int16* notes)
{
    // A single note counts as all equal and so moves by plain octaves.
    return std::all_of(notes, notes + count, [&](int16 note) { return note == notes[0]; });
}

// Whole octaves up that bring the note at or above (strictly above) the limit.
int32 octavesUpTo(int32 note, int32 limit, bool strictly)
{
    if (strictly ? note > limit : note >= limit)
        return 0;
    const int32 gap = limit - note;
    // From 60 to limit 72 the gap is 12: one octave reaches it, but passing it strictly takes two.
    // A gap of 7 takes one octave either way.
    return strictly ? gap / 12 + 1 : (gap + 11) / 12;
}

// Mirrors both pitches and searches upwards: from 60 down to 55 becomes -60 up to -55, one octave,
// ending at 48.
int32 octavesDownTo(int32 note, int32 limit, bool strictly)
{
    return octavesUpTo(-note, -limit, strictly);
}

void shiftAll(int32 count, int16* notes, int32 semitones)
{
    for (int32 i = 0; i < count; ++i)
        notes[i] = int16(notes[i] + semitones);
}

// A chord whose notes are all equal has no inversion to turn to: it moves by octaves until it
// reaches the target. Answers the note before its last move (the chord's last "highest").
int32 moveEqualNotesTowards(int32 count, int16* notes, int32 target, bool up)
{
    const int32 octaves = up ? octavesUpTo(notes[0], target, false) : octavesDownTo(notes[0], target, false);
    const int32 semitones = (up ? 12 : -12) * octaves;
    // Notes at 60 with target 80 move two octaves to 84, and the answer is 72, the stop before the
    // last octave.
    const int32 before = notes[0] + (octaves > 0 ? semitones - (up ? 12 : -12) : 0);
    shiftAll(count, notes, semitones);
    return before;
}

int32 octaveRoundedToNearest(int32 amount)
{
    // The half octave rounds away from zero: 5 gives 0, 6 gives 1 and -6 gives -1.
    return amount > 0 ? (amount + 6) / 12 : (amount - 6) / 12;
}

// Any started octave counts whole: 1 and 12 give 1, 13 gives 2, and -1 gives -1.
int32 octaveRoundedAwayFromZero(int32 amount)
{
    return amount > 0 ? (amount + 11) / 12 : (amount - 11) / 12;
}

void sortAscending(int32 count, int16* notes)
{
    std::sort(notes, notes + count);
}

// The chord's sounding notes (voiced) against the scale into notes; their count (0 without any).
int32 chordNotes(const BasicChord* chord, const Scale* scale, int16* notes)
{
    // The notes are rendered on a copy, so the caller's chord is not changed. A null chord is
    // replaced by a fresh one.
    BasicChord copy = chord != nullptr ? BasicChord(*chord) : BasicChord("tmp");
    copy.UpdateAbsoluteNotes(scale);
    const int32 count = std::clamp(copy.renderedCount, 0, BasicChord::kMaxRenderedNotes);
    std::copy(copy.renderedNotes, copy.renderedNotes + count, notes);
    return count;
}

int32 transposeStep(int32 current, int32 mode, bool skip, const BasicChord* chord, const Scale* scale, int32 direction)
{
    if (mode == 0 || skip)
        return 0;
    // Tested before the scale and the notes, since octave steps need neither.
    if (mode == 3)
        return current + 12 * direction;
    if (scale == nullptr)
        return 0;
    int16 original[BasicChord::kMaxRenderedNotes];
    const int32 count = chordNotes(chord, scale, original);
    if (count == 0)
        return 0;
    int16 reference[BasicChord::kMaxRenderedNotes];
    std::copy(original, original + count, reference);
    // The reference is the voicing at the current amount. It and each candidate start from the
    // untransposed notes, so the amounts tried are absolute and do not add up.
    TransposeByInversion(current, mode, count, reference, nullptr);
    for (int32 tries = 1; tries <= kTransposeStepTries; ++tries) {
        const int32 amount = current + tries * direction;
        int16 candidate[BasicChord::kMaxRenderedNotes];
        std::copy(original, original + count, candidate);
        TransposeByInversion(amount, mode, count, candidate, nullptr);
        if (!std::equal(candidate, candidate + count, reference))
            return amount;
    }
    return 0;
}

} // namespace

void TransposeChordNotesByMode(int32 mode, int32 amount, int32 count, int16* notes, bool skip)
{
    if (count <= 0 || amount == 0 || mode == 0 || skip)
        return;
    amount = ClampedTransposeAmount(amount);
    if (mode == 3) {
        // An amount of 5 leaves the chord in place, and 7 lifts it by 12.
        shiftAll(count, notes, 12 * octaveRoundedToNearest(amount));
        return;
    }
    if (amount > 0) {
        // The target is fixed before any note moves; measured again inside the loop it would run
        // ahead of the chord.
        const int32 target = notes[indexOfLowest(count, notes)] + amount;
        if (allEqual(count, notes)) {
            moveEqualNotesTowards(count, notes, target, true);
        } else {
            for (;;) {
                const int32 lowest = indexOfLowest(count, notes);
                if (notes[lowest] >= target)
                    break;
                // Strictly above the highest, so every pass lifts a note by at least an octave.
                // Notes 60, 64, 67 with amount 5 have target 65: 60 goes to 72, then 64 to 76,
                // giving 72, 76, 67.
                const int32 highest = notes[indexOfHighest(count, notes)];
                notes[lowest] = int16(notes[lowest] + 12 * octavesUpTo(notes[lowest], highest, true));
            }
        }
    } else {
        const int32 target = notes[indexOfHighest(count, notes)] + amount;
        if (allEqual(count, notes)) {
            moveEqualNotesTowards(count, notes, target, false);
        } else {
            for (;;) {
                const int32 highest = indexOfHighest(count, notes);
                if (notes[highest] <= target)
                    break;
                // The same turn downwards: 60, 64, 67 with amount -5 have target 62, so 67 drops
                // to 55, then 64 to 52, giving 60, 52, 55.
                const int32 lowest = notes[indexOfLowest(count, notes)];
                notes[highest] = int16(notes[highest] - 12 * octavesDownTo(notes[highest], lowest, true));
            }
        }
    }
    // Until here each note kept its index; sorting gives up that link between voice and position.
    if (mode == 2)
        sortAscending(count, notes);
}

void TransposeByInversion(int32 amount, int32 mode, int32 count, int16* notes, int16* bass)
{
    if (amount == 0 || mode == 0 || count <= 0)
        return;
    amount = ClampedTransposeAmount(amount);
    const bool up = amount > 0;
    // A non-zero amount puts the target beyond the outermost note, so at least one note moves and
    // lastLimit is set before the bass uses it.
    const int32 target = up ? notes[indexOfLowest(count, notes)] + amount : notes[indexOfHighest(count, notes)] + amount;
    int32 lastLimit = 0;
    if (allEqual(count, notes)) {
        lastLimit = moveEqualNotesTowards(count, notes, target, up);
    } else if (up) {
        for (;;) {
            const int32 lowest = indexOfLowest(count, notes);
            if (notes[lowest] >= target)
                break;
            lastLimit = notes[indexOfHighest(count, notes)];
            // Not strict, unlike TransposeChordNotesByMode: a note may land on the highest one.
            // With 60, 72 and amount 5 this gives 72, 72, where the strict form gives 84, 72.
            notes[lowest] = int16(notes[lowest] + 12 * octavesUpTo(notes[lowest], lastLimit, false));
        }
    } else {
        for (;;) {
            const int32 highest = indexOfHighest(count, notes);
            if (notes[highest] <= target)
                break;
            lastLimit = notes[indexOfLowest(count, notes)];
            notes[highest] = int16(notes[highest] - 12 * octavesDownTo(notes[highest], lastLimit, false));
        }
    }
    if (bass != nullptr) {
        int32 note = *bass;
        if (up) {
            note += 12 * octavesUpTo(note, target, false);
            // The second lift is needed when the target lies below the last inversion. For 60, 64,
            // 67 with amount 5 the target is 65 and lastLimit 72: a bass of 43 first reaches 67,
            // then 79.
            note += 12 * octavesUpTo(note, lastLimit, false);
        } else {
            note -= 12 * octavesDownTo(note, target, false);
            note -= 12 * octavesDownTo(note, lastLimit, false);
        }
        *bass = int16(note);
    }
    if (mode == 2)
        sortAscending(count, notes);
}

int32 ScaleStepsBetween(const Scale& scale, int32 from, int32 to)
{
    // Whole octaves counted here: the 8-bit count of StepsBetween overflows past ten octaves.
    const int32 octaves = (to - from) / 12;
    int8 rest = 0;
    // The division truncates toward zero, so the rest is under an octave and keeps the sign of the
    // distance: -14 splits into -1 octave and -2 semitones.
    scale.StepsBetween(from + 12 * octaves, to, &rest, false);
    return octaves * scale.CountNotes() + rest;
}

void TransposeScaleIntervals(int32 mode, int32 amount, int32 count, int16* intervals)
{
    if (amount == 0 || mode == 0 || count <= 0)
        return;
    count = std::min(count, Scale::kMaxNotes);
    amount = ClampedTransposeAmount(amount);
    const Scale scale("", count, intervals);
    int16 before[Scale::kMaxNotes];
    // Intervals are overwritten in place while later ones still look up their old values, hence
    // the copy.
    std::copy(intervals, intervals + count, before);
    for (int32 i = 0; i < count; ++i) {
        int32 steps = 0;
        if (mode == 2)
            steps = ScaleStepsBetween(scale, 0, amount);
        else if (mode == 3)
            steps = ScaleStepsBetween(scale, 0, 12 * octaveRoundedAwayFromZero(amount));
        else
            steps = ScaleStepsBetween(scale, before[i], before[i] + amount);
        const int32 position = i + steps;
        int32 octave = position / count;
        int32 index = position % count;
        // Division truncates toward zero, so positions below the root need this correction. In 0,
        // 2, 4, 5, 7, 9, 11, position -1 becomes index 6 of octave -1, which is -1; position 8
        // becomes index 1 of octave 1, which is 14.
        if (index < 0) {
            index += count;
            --octave;
        }
        intervals[i] = int16(12 * octave + before[index]);
    }
}

int32 NextTransposeStep(int32 current, int32 mode, bool skip, const BasicChord* chord, const Scale* scale)
{
    return transposeStep(current, mode, skip, chord, scale, 1);
}

int32 PreviousTransposeStep(int32 current, int32 mode, bool skip, const BasicChord* chord, const Scale* scale)
{
    return transposeStep(current, mode, skip, chord, scale, -1);
}
