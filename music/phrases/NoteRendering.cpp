// One event's note against a chord and a scale, and scale degrees moved by a transposition.
#include "music/phrases/NoteRendering.h"

#include <algorithm>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/ChordTransposition.h"
#include "music/phrases/NoteRenderingRules.h"

using namespace NoteRenderingRules;

namespace {

uint8 classOf(int32 note, const int16* chord, int32 chordCount, const Scale& scale)
{
    // The chord is tested before the scale, so a note in both gets 2. With a C major triad in C
    // major, 76 gives 2, 62 gives 1 and 61 gives 0.
    const int32 pitchClass = PitchClass(note);
    for (int32 i = 0; i < chordCount; ++i) {
        if (PitchClass(chord[i]) == pitchClass)
            return 2;
    }
    for (int32 j = 0; j < scale.CountNotes(); ++j) {
        // The scale's notes are offsets from its root, so the root is added before comparing pitch
        // classes.
        if (PitchClass(scale.NoteAt(j) + scale.GetRoot()) == pitchClass)
            return 1;
    }
    return 0;
}

} // namespace

int16 TransposeScaleIndex(int16 degree, const Scale* scale, int32 transposeMode, int32 transposeAmount)
{
    if (transposeAmount == 0 || transposeMode == 0 || scale == nullptr || scale->CountNotes() == 0)
        return degree;
    const int32 amount = ClampedTransposeAmount(transposeAmount);
    const int32 root = scale->GetRoot();
    int32 steps = 0;
    // Mode 2 counts the steps from the root, so every degree moves by the same number of steps.
    if (transposeMode == 2) {
        steps = ScaleStepsBetween(*scale, root, root + amount);
    } else if (transposeMode == 3) {
        // Rounds away from zero to whole octaves: 1 and 12 give 1, 13 gives 2, and -13 gives -2.
        const int32 octaves = amount > 0 ? (amount + 11) / 12 : (amount - 11) / 12;
        steps = ScaleStepsBetween(*scale, root, root + 12 * octaves);
    } else {
        const int32 m = scale->CountNotes();
        // The remaining modes count from the degree's own pitch, so the number of steps can differ
        // between degrees. In C major with root 0, degree 9 of 7 notes is octave 1, note 2, which
        // is pitch 16.
        const int32 pitch = root + 12 * Div(degree, m) + scale->NoteAt(ModPlus(degree, m));
        steps = ScaleStepsBetween(*scale, pitch, pitch + amount);
    }
    return int16(degree + steps);
}

int16 RenderPhraseNotes(PhraseNoteEvent& event, BasicChord* chord, const Scale* scale, bool transpose,
    bool showNonExistent, int32 transposeMode, int32 transposeAmount, bool computeChord)
{
    if (chord == nullptr || scale == nullptr)
        return kSilent;
    // This changes the caller's chord. Without computeChord, the notes already in the chord are
    // used as they are.
    if (computeChord)
        chord->UpdateAbsoluteNotes(scale);
    const int32 n = std::clamp(chord->renderedCount, 0, BasicChord::kMaxRenderedNotes);
    if (n == 0)
        return kSilent;
    // Transposing works on this copy, so the chord's own rendered notes stay untransposed.
    int16 chordNotes[BasicChord::kMaxRenderedNotes];
    std::copy(chord->renderedNotes, chord->renderedNotes + n, chordNotes);
    if (transpose) {
        TransposeChordNotesByMode(transposeMode, transposeAmount, n, chordNotes, false);
        // Sorted again so that an index counts upward through the transposed notes.
        std::sort(chordNotes, chordNotes + n);
    }
    int16 scaleIntervals[Scale::kMaxNotes];
    const int32 m = std::min(scale->CountNotes(), Scale::kMaxNotes);
    for (int32 j = 0; j < m; ++j)
        scaleIntervals[j] = scale->NoteAt(j);
    const Harmony harmony
        = MakeHarmony(chordNotes, n, scaleIntervals, m, scale->GetRoot(), showNonExistent, Variant::Event);

    // Cleared before the flags are read: a mark left by an earlier rendering would make empty
    // flags non-zero, and the event would miss the chord branch below.
    event.flags &= ~NOTE_WRAPPED;
    const uint32 flags = event.flags;
    int32 note = kSilent;
    // Empty flags mean a chord note. The branches are tried in order, so NOTE_CHORD wins over any
    // other kind flag set with it.
    if ((flags & NOTE_CHORD) != 0 || flags == 0) {
        if (!ChordRelativeNote(event, event.note_index, harmony, note))
            return kSilent;
    } else if ((flags & NOTE_SEMITONE) != 0) {
        note = PitchNote(event.note_index);
    } else if ((flags & NOTE_BASS) != 0) {
        int16 bass = int16(chord->GetBassNote(scale));
        if (transpose)
            TransposeChordNotesByMode(transposeMode, transposeAmount, 1, &bass, false);
        note = bass;
    } else if ((flags & NOTE_ABSOLUTE) != 0) {
        note = event.note_index;
        // Absolute notes move by the plain clamped amount whatever the mode, unless
        // NOTE_FIXED_PITCH holds them.
        if (transpose && (flags & NOTE_FIXED_PITCH) == 0)
            note = int16(note + ClampedTransposeAmount(transposeAmount));
    } else if ((flags & NOTE_SCALE) != 0) {
        const int32 degree = transpose ? TransposeScaleIndex(event.note_index, scale, transposeMode, transposeAmount)
                                       : int32(event.note_index);
        if (!ScaleRelativeNote(event, degree, harmony, note))
            return kSilent;
    }
    // The order matters: scale steps first, then semitones. From 60 in C major, 2 steps and -1
    // semitone give 63.
    note = ApplyScaleSteps(note, event.steps, *scale);
    note += event.semi;
    // The class is taken before snapping, so it describes the note as written and not the one
    // returned. The octaves added last would not change it.
    event.note_class = classOf(note, chordNotes, n, *scale);
    note = SnapToScale(note, flags, *scale);
    note += 12 * event.oct;
    return int16(note);
}
