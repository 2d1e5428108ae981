// The note-description rules: chord and scale indices, pitches, scale steps and the snap.
#include "music/phrases/NoteRenderingRules.h"

#include <algorithm>

#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"

namespace NoteRenderingRules {

namespace {

// Turns chord indices, scale degrees and pitch descriptions into MIDI notes, then moves them by
// scale steps or snaps them to the scale. ChordRelativeNote and ScaleRelativeNote count into the
// arrays of a Harmony, which MakeHarmony points at without copying, so the arrays must outlive it.
// ApplyScaleSteps and SnapToScale work on the resulting note and compare pitch classes with the
// scale. Nothing is kept between calls except the NOTE_WRAPPED bit left in the event.
int32 clampedIndex(int32 index, int32 count, Variant variant)
{
    return variant == Variant::Event ? std::clamp(index, 0, count - 1) : index;
}

bool isScalePitchClass(int32 pitchClass, const Scale& scale)
{
    for (int32 j = 0; j < scale.CountNotes(); ++j) {
        if (PitchClass(scale.GetRoot() + scale.NoteAt(j)) == pitchClass)
            return true;
    }
    return false;
}

} // namespace

Harmony MakeHarmony(const int16* chord, int32 chordCount, const int16* intervals, int32 intervalCount, int32 root,
    bool showNonExistent, Variant variant)
{
    Harmony harmony;
    harmony.chord = chord;
    harmony.chordCount = chordCount;
    harmony.intervals = intervals;
    harmony.intervalCount = intervalCount;
    harmony.root = root;
    harmony.showNonExistent = showNonExistent;
    harmony.variant = variant;
    return harmony;
}

// Needs at least one chord note, because the last one is read and n is a divisor.
bool ChordRelativeNote(PhraseNoteEvent& event, int32 v, const Harmony& harmony, int32& note)
{
    const int16* c = harmony.chord;
    const int32 n = harmony.chordCount;
    const Variant variant = harmony.variant;
    const bool noWrap = (event.flags & NOTE_NO_WRAP) != 0;
    const int32 span = c[n - 1] - c[0];
    auto at = [&](int32 index) { return int32(c[clampedIndex(index, n, variant)]); };
    if (v >= 0 && v < n) {
        note = at(v);
    } else if (v >= n) {
        // With the chord 60, 64, 67, index 4 gives 4 / 3 = 1 octave plus note 1: 12 + 64 = 76.
        note = Div(v, n) * 12 + at(ModPlus(v, n));
        if (noWrap) {
            if (!harmony.showNonExistent)
                return false;
            // A chord spanning an octave or more needs a second octave to clear its own top: for
            // 60, 64, 67, 74, index 4 gives 72, which lies inside the chord, and 84 with the extra
            // 12.
            if (span >= 12)
                note += 12;
            event.flags |= NOTE_WRAPPED;
        }
    } else if ((event.flags & NOTE_FROM_TOP) != 0) {
        const int32 i = n + v;
        if (i >= 0) {
            note = at(i);
        } else {
            // The + 1 keeps a full round of indices in one octave: with three notes, i = -1 to -3
            // go down 12 and i = -4 goes down 24.
            note = Div(i + 1, n) * 12 - 12 + at(ModPlus(i, n));
            if (noWrap && variant == Variant::List) {
                if (!harmony.showNonExistent)
                    return false;
                if (span >= 12)
                    note += 12;
                event.flags |= NOTE_WRAPPED;
            }
        }
    } else {
        note = Div(v + 1, n) * 12 - 12 + at(ModPlus(v, n));
    }
    return true;
}

bool ScaleRelativeNote(PhraseNoteEvent& event, int32 v, const Harmony& harmony, int32& note)
{
    const int16* s = harmony.intervals;
    const int32 m = harmony.intervalCount;
    const int32 r = harmony.root;
    if (m <= 0) {
        // A scale without intervals has no degrees.
        note = kSilent;
        return true;
    }
    auto at = [&](int32 index) { return int32(s[clampedIndex(index, m, harmony.variant)]); };
    if (v >= 0 && v < m) {
        note = 60 + r + at(v);
    } else if (v >= m) {
        // With root 0, seven intervals and 2 as the second, index 8 gives 60 + 12 + 0 + 2 = 74.
        note = 60 + Div(v, m) * 12 + r + at(ModPlus(v, m));
        if ((event.flags & NOTE_NO_WRAP) != 0) {
            if (!harmony.showNonExistent)
                return false;
            event.flags |= NOTE_WRAPPED;
        }
    } else {
        // Counted from the top, -1 of seven degrees becomes 6; an index still negative after that
        // continues in the octave below, from 48.
        const int32 i = (event.flags & NOTE_FROM_TOP) != 0 ? v + m : v;
        if (i >= 0)
            note = 60 + r + at(i);
        else
            note = 48 + Div(i + 1, m) * 12 + r + at(ModPlus(i, m));
    }
    return true;
}

int32 PitchNote(int32 v)
{
    return v >= 0 ? v : Div(v, 12) * 12 + PitchClass(v) - 12;
}

int32 ApplyScaleSteps(int32 note, int32 steps, const Scale& scale)
{
    // Without scale notes no step would ever be counted and the loop below would not end.
    if (steps == 0 || scale.CountNotes() == 0)
        return note;
    const int32 direction = steps > 0 ? 1 : -1;
    int32 counted = 0;
    while (counted < std::abs(steps)) {
        note += direction;
        // Upward the remainder truncates: a note below 0 meets the scale only at multiples of
        // 12. Downward the pitch class is taken in 0..11 however low the note goes, so the
        // walk always meets the scale.
        const int32 pitchClass = direction > 0 ? note % 12 : PitchClass(note);
        if (isScalePitchClass(pitchClass, scale))
            ++counted;
    }
    return note;
}

int32 SnapToScale(int32 note, uint32 flags, const Scale& scale)
{
    if ((flags & NOTE_SNAP_TO_SCALE) == 0 || scale.CountNotes() == 0)
        return note;
    const int32 p = PitchClass(note);
    if (isScalePitchClass(p, scale))
        return note;
    // 100 stands for no scale note on that side; it exceeds any distance between pitch classes, so
    // a real candidate wins.
    int32 up = 100;
    int32 down = 100;
    for (int32 j = 0; j < scale.CountNotes(); ++j) {
        const int32 q = PitchClass(scale.GetRoot() + scale.NoteAt(j));
        if (q > p)
            up = std::min(up, q - p);
        else if (q < p)
            down = std::min(down, p - q);
    }
    if (up < down)
        return note + up;
    if (down < up)
        return note - down;
    // Equally near on both sides: 61 in C major goes down to 60, or up to 62 with NOTE_SNAP_UP.
    return (flags & NOTE_SNAP_UP) != 0 ? note + up : note - down;
}

} // namespace NoteRenderingRules
