// The description of an absolute note for a description kind, the reverse of rendering.
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/ChordTransposition.h"
#include "music/phrases/NoteRendering.h"

namespace {

void describeAbsolute(int32 note, NoteDescription& out)
{
    // Starting from a fresh description drops any steps, semitones or octave left in out by an
    // earlier use.
    out = NoteDescription();
    out.flags = NOTE_ABSOLUTE;
    out.value = note;
}

void describeScaleDegree(int32 note, const Scale& scale, NoteDescription& out)
{
    // DegreeIndexOf reports both values through int8 pointers, so they pass through locals before
    // going into the description.
    int8 distance = 0;
    int8 octave = 0;
    out = NoteDescription();
    out.flags = NOTE_SCALE | NOTE_BY_SEMITONES;
    out.value = scale.DegreeIndexOf(note, &distance, &octave);
    out.semitones = distance;
    out.octave = octave;
}

// The absolute and scale-degree kinds (a scale degree needs no chord), and any other kind
// without a chord, which is described as absolute; false for the others.
bool describedWithoutChord(int32 kind, int32 note, const Scale* scale, const BasicChord* chord, NoteDescription& out)
{
    // The order of the two tests matters: kind 0 with a scale is settled here, and kind 0 without
    // one falls through to the absolute form. A false result therefore guarantees a chord, which
    // the callers use without testing it again.
    if (kind == 0 && scale != nullptr) {
        describeScaleDegree(note, *scale, out);
        return true;
    }
    if (kind == 6 || kind == 0 || chord == nullptr) {
        describeAbsolute(note, out);
        return true;
    }
    return false;
}

// Relative to a found chord note: scale steps from it when the kind asks for them and the note
// is in the scale, else its semitone distance.
void describeChordNote(int32 note, int32 index, int32 chordNote, int32 distance, int32 octaves, bool bySteps,
    const Scale* scale, NoteDescription& out)
{
    out = NoteDescription();
    out.octave = octaves;
    // A negative index means the search settled on no chord note; the distance is then written as
    // semitones from the bass, and no index is stored.
    if (index < 0) {
        out.flags = NOTE_BASS | NOTE_BY_SEMITONES;
        out.semitones = distance;
        return;
    }
    out.value = index;
    if (bySteps && scale != nullptr && scale->Contains(note)) {
        out.flags = NOTE_CHORD | NOTE_BY_STEPS;
        // The steps start from the chord note moved into the octave found. With chord note 64 and
        // octaves 1 they are counted from 76, and the octave itself is kept in out.octave.
        out.steps = ScaleStepsBetween(*scale, chordNote + 12 * octaves, note);
        return;
    }
    out.flags = NOTE_CHORD | NOTE_BY_SEMITONES;
    out.semitones = distance;
}

} // namespace

void GetChordNoteForEvent(int32 kind, int32 note, const Scale* scale, BasicChord* chord, NoteDescription& out)
{
    if (describedWithoutChord(kind, note, scale, chord, out))
        return;
    // Both kinds measure from the bass. Kind 4 prefers scale steps and kind 5 uses semitones
    // throughout.
    if (kind == 4 || kind == 5) {
        int32 distance = 0;
        int32 octaves = 0;
        chord->BassDistance(scale, note, &distance, &octaves);
        out = NoteDescription();
        out.octave = octaves;
        // A note outside the scale cannot be written as scale steps alone, so it takes the
        // semitone form even for kind 4.
        if (kind == 4 && scale != nullptr && scale->Contains(note)) {
            out.flags = NOTE_BASS | NOTE_BY_STEPS;
            out.steps = ScaleStepsBetween(*scale, chord->GetBassNote(scale) + 12 * octaves, note);
        } else {
            out.flags = NOTE_BASS | NOTE_BY_SEMITONES;
            out.semitones = distance;
        }
        return;
    }
    int32 distance = 0;
    int32 octaves = 0;
    const int32 index = chord->FindClosestNote(scale, note, &distance, &octaves);
    // The test keeps a negative index from reading outside renderedNotes. The 0 is never used,
    // since describeChordNote returns early for such an index.
    const int32 chordNote = index >= 0 ? chord->renderedNotes[index] : 0;
    // Kind 1 asks for semitones; the other kinds that get this far ask for steps.
    describeChordNote(note, index, chordNote, distance, octaves, kind != 1, scale, out);
}

void MakeNoteDescription(int32 kind, int32 note, const Scale* scale, BasicChord* chord, NoteDescription& out)
{
    if (describedWithoutChord(kind, note, scale, chord, out))
        return;
    int32 distance = 0;
    int32 octaves = 0;
    // Unlike GetChordNoteForEvent, this search is given no scale, and kinds 4 and 5 have no bass
    // branch: they are described from the closest chord note like the rest.
    const int32 index = chord->FindClosestRenderedNote(note, &distance, &octaves);
    const int32 chordNote = index >= 0 ? chord->renderedNotes[index] : 0;
    describeChordNote(note, index, chordNote, distance, octaves, kind != 1, scale, out);
}

void DescribeChordIndex(int32 note, int32 index, bool wrapped, const Scale* scale, BasicChord* chord,
    uint32& flags, int32& value, int32& offset)
{
    // Without a chord the offset is measured from note 60, so note 64 gives an offset of 4.
    const int32 chordNote = chord == nullptr ? 60
        : wrapped                            ? chord->GetNoteWrapped(index, scale)
                                             : chord->GetNoteAt(index, scale);
    // The semitone form is written first as the fallback. When the scale can express the distance
    // in steps, the flags and the offset are replaced together, because the flags decide the unit
    // in which the offset is read.
    flags = NOTE_CHORD | NOTE_BY_SEMITONES | (wrapped ? NOTE_FROM_TOP : 0);
    value = index;
    offset = note - chordNote;
    int8 steps = 0;
    if (scale != nullptr && scale->StepsBetween(chordNote, note, &steps, true)) {
        offset = steps;
        flags = NOTE_CHORD | NOTE_BY_STEPS;
    }
}
