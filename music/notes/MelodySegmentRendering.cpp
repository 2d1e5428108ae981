// MelodyEditorSettings::MelodySegment: playing a motive through the segment's variations and
// transformations, and mapping edited notes back into the motive.
#include <algorithm>
#include <cmath>

#include "core/Saturate.h"
#include "music/chords/Scale.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/MelodyVariations.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/PhraseNoteList.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;
using Note = NoteList::Note;

// Cut: notes reaching past the ending's start stop there; rest: notes inside [start, end) go.
void applyEnding(const MelodySegment& segment, NoteList& notes)
{
    // A negative start means that no ending is set.
    if (segment.ending_start < 0)
        return;
    const int64 start = segment.ending_start;
    // A negative end stands for the segment's length.
    const int64 end = segment.ending_end < 0 ? segment.length : segment.ending_end;
    // Rest wins when both bits are set.
    const bool rest = (segment.ending_mode & MelodySegment::kEndingRest) != 0;
    const bool hold = !rest && (segment.ending_mode & MelodySegment::kEndingHold) != 0;
    if (!rest && !hold)
        return;
    for (Note& note : notes.notes) {
        // With an ending from 768 to 1024, a note at 512 with length 256 just reaches the start:
        // rest leaves it alone, hold stretches it to length 512. Notes starting inside the ending
        // go in both modes.
        if (note.pos < start && (rest ? note.End() > start : note.End() >= start))
            note.len = SaturateToInt32((rest ? start : end) - note.pos);
        else if (note.pos >= start && note.pos < end)
            note.len = NoteList::kRemovedLength;
    }
    notes.PurgeRemoved();
}

void applyLengthRule(const MelodySegment& segment, NoteList& notes)
{
    // A positive limit sorts and shortens, -1 sorts without shortening, and other values leave the
    // list alone.
    if (segment.note_length_limit > 0) {
        notes.SortAndUpdate();
        notes.LimitLengths(segment.note_length_limit);
    } else if (segment.note_length_limit == -1) {
        notes.SortAndUpdate();
    }
}

void applyVelocities(const MelodySegment& segment, NoteList& notes)
{
    notes.RandomizeVelocities(segment.velocity, segment.velocity_randomness, &segment.velocity_seed);
}

} // namespace

void MelodySegment::ApplyVariations(NoteList& notes)
{
    for (const Variation& variation : variations) {
        if (variation.active == 0)
            continue;
        // A copy, so the stored seed does not advance and the same notes come out at each
        // rendering.
        rnd_context state = variation.seed;
        switch (variation.kind) {
        case 100:
            ApplyRhythmChange(notes, variation.p1, variation.p2, variation.p3, &state);
            break;
        case 400:
            ApplyNoteShifts(notes, variation.p1, variation.p2, variation.p3, &state);
            break;
        case 500:
            ApplyOnsetMerges(*this, notes, variation.p1, &state);
            break;
        case 600:
            ApplyNoteSplits(notes, variation.p1, &state);
            break;
        case 700:
            ApplyGraceNotes(notes, variation.p1, variation.p2, variation.p3, &state);
            break;
        // Kind 800 ends up here on purpose of the split: it changes the previous segment's list
        // and is handled in ApplyApproachVariations.
        default:
            break;
        }
    }
}

void MelodySegment::ApplyApproachVariations(const NoteList& notes, NoteList* previous)
{
    // Without a first note there is no pitch to lead to.
    if (notes.CountNotes() == 0)
        return;
    for (const Variation& variation : variations) {
        if (variation.active != 0 && variation.kind == 800 && previous != nullptr)
            ApplyApproachNotes(*previous, notes.NoteAt(0).note, variation.p1, variation.p2);
    }
}

void MelodySegment::ApplyTransforms(NoteList& notes, NoteList* previous, bool applyVariations, bool applyApproach)
{
    variations_applied = applyVariations;
    if (applyVariations)
        ApplyVariations(notes);
    // MapNoteBack undoes the steps from here to the inversion in reverse order, so a change of
    // order or a new step has to be mirrored there.
    notes.Transpose(transposition);
    notes.Shift(shift);
    rendered_first = 0;
    if (notes.CountNotes() > 0) {
        // The first note is the centre and keeps its pitch. It is recorded before the retrograde,
        // which may put another note first, because MapNoteBack needs the same centre.
        notes.ScaleIntervals(interval_scale, notes.NoteAt(0).note);
        rendered_first = notes.NoteAt(0).note;
    }
    if ((flags & kRetrograde) != 0)
        notes.Reverse();
    if ((flags & kInversion) != 0)
        notes.Invert(&rendered_lowest, &rendered_highest);
    // Comes after retrograde and inversion, so the approach leads to the note that is actually
    // heard first.
    if (applyApproach) {
        ApplyApproachVariations(notes, previous);
        if (previous != nullptr) {
            applyLengthRule(*this, *previous);
            applyVelocities(*this, *previous);
        }
    }
    // A segment rendered without variations also skips the ending, the length rule and the
    // velocities, none of which MapNoteBack can undo.
    if (!applyVariations)
        return;
    applyEnding(*this, notes);
    applyLengthRule(*this, notes);
    applyVelocities(*this, notes);
}

void MelodySegment::MapNoteBack(int32 pos, int32 len, int32 note, int32 octave, int32 semi, int32& outPos,
    int32& outLen, int32& outNote, int32& outOctave, int32& outSemi) const
{
    if ((flags & kInversion) != 0) {
        // Its own inverse: with 0 and 7 as the outer notes, 5 becomes 2 and 2 becomes 5.
        note = SaturateToInt32(int64(rendered_lowest) + rendered_highest - note);
        semi = SaturateToInt32(-int64(semi));
        octave = SaturateToInt32(-int64(octave));
    }
    if ((flags & kRetrograde) != 0)
        pos = SaturateToInt32(int64(length) - len - pos);
    // A scale of 0 puts all notes on the centre and cannot be undone, so the note is left alone.
    if (interval_scale != 0.0f) {
        const int32 centre = rendered_first == NoteList::kNoNote ? note : rendered_first;
        // Adding 0.5 before floor rounds to the nearest step. With scale 2 and centre 4, note 8
        // goes back to 6, and 7 goes to 6 as well, since 1.5 rounds up.
        const float scaled = std::floor(float(int64(note) - centre) * (1.0f / interval_scale) + 0.5f) + float(centre);
        note = TruncateToInt32(scaled);
    }
    const int64 start = int64(pos) - shift;
    if (start < 0) {
        // The part before 0 is cut off: position 64, length 256 and shift 128 give a start of -64
        // and an end of 192, so position 0 and length 192.
        const int64 end = int64(pos) + len - shift;
        if (end > 0) {
            len = SaturateToInt32(end);
        } else {
            len = NoteList::kRemovedLength;
        }
        pos = 0;
    } else {
        pos = SaturateToInt32(start);
        if (start > length)
            len = NoteList::kRemovedLength;
    }
    // Undone last because it was applied first, before the intervals were scaled around the
    // transposed first note.
    note = SaturateToInt32(int64(note) - transposition);
    outPos = pos;
    outLen = len;
    outNote = note;
    outOctave = octave;
    outSemi = semi;
}

void MelodySegment::CaptureEvents(const TArray<int32>& eventIndices, const MelodyEditorSettings& settings,
    const PhraseNoteList& events, const Scale& scale, NoteList& out, int32 segmentStart) const
{
    if (events.events.IsEmpty())
        return;
    for (const int32 index : eventIndices) {
        const PhraseNoteEvent& event = events.events.ItemClamped(index);
        Note note;
        note.velo = 1.0f;
        int32 step = 0;
        int32 alteration = 0;
        // Takes out the octave offset that EmitSegmentEvents added, at 12 semitones per octave: 72
        // with an offset of 1 becomes 60.
        const int32 pitch = int16(int64(event.note_rendered) - 12 * int64(settings.octave_offset));
        scale.AbsoluteStep(pitch, &step, &alteration);
        // The step is absolute and already contains the octave, so 0 is passed for the octave.
        MapNoteBack(SaturateToInt32(int64(event.start) - segmentStart), event.length, step, 0, alteration, note.pos,
            note.len, note.note, note.octave, note.semi);
        note.velo = float(AccentToVelocity(event.level)) / 127.0f;
        note.flags = ((event.flags & NOTE_SELECTED) != 0 && settings.current_segment == this) ? NoteList::kSelectedFlag
                                                                                               : 0;
        // Notes that MapNoteBack marked as removed are added too; nothing is purged here.
        out.AddNote(note);
    }
}
