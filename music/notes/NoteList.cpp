// NoteList: construction, sorting, comparison and the per-note edits.
#include "music/notes/NoteList.h"

#include <algorithm>
#include <cmath>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"

// Holds a list's own upkeep and the edits that treat each note separately. Sort orders the array
// by pos, and the operations that need neighbours or pairs (SortAndUpdate, the comparisons) call
// it first, while the plain edits take notes in whatever order they lie. Removal has two steps:
// Shift and cutToLength only write kRemovedLength into len, and PurgeRemoved later closes the
// gaps, so indices stay valid until then. Sums that could leave the 32-bit range are formed in 64
// bits and saturated on the way back.
NoteList::NoteList(int32 length) : length(length)
{
    notes.SetGrowthStep(kGrowthStep);
}

NoteList::NoteList(const NoteList& other) : length(other.length), notes(other.notes)
{
    notes.Reserve(1);
}

void NoteList::Sort()
{
    // Stable, so that notes at one position come out in the same order in every build.
    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.pos < b.pos; });
}

void NoteList::SortAndUpdate()
{
    Sort();
    const int32 count = notes.Count();
    for (int32 first = 0; first < count;) {
        int32 next = first + 1;
        // Notes at one pos form a run and share one end; measured against its direct neighbour, a
        // chord note would get length 0. With length 1024 and positions 0, 0, 256 the lengths
        // become 256, 256, 768.
        while (next < count && notes[next].pos == notes[first].pos)
            ++next;
        const int32 end = next < count ? notes[next].pos : length;
        for (int32 i = first; i < next; ++i)
            notes[i].len = SaturateToInt32(int64(end) - notes[i].pos);
        first = next;
    }
}

// Both lists end up sorted, unless length or count already differ. The sort looks at pos alone, so
// notes of a chord must have been added in the same order in both lists to compare equal.
bool NoteList::operator==(NoteList& other)
{
    if (length != other.length || notes.Count() != other.notes.Count())
        return false;
    Sort();
    other.Sort();
    for (int32 i = 0; i < notes.Count(); ++i) {
        const Note& a = notes[i];
        const Note& b = other.notes[i];
        if (a.len != b.len || a.note != b.note || a.octave != b.octave || a.pos != b.pos || a.semi != b.semi
            || a.velo != b.velo)
            return false;
    }
    return true;
}

bool NoteList::HasSameRhythm(NoteList& other)
{
    if (length != other.length || notes.Count() != other.notes.Count())
        return false;
    Sort();
    other.Sort();
    for (int32 i = 0; i < notes.Count(); ++i) {
        if (notes[i].pos != other.notes[i].pos || notes[i].len != other.notes[i].len)
            return false;
    }
    return true;
}

// Compacts in place: kept never runs ahead of i, so a copy only overwrites a slot that has already
// been read.
void NoteList::PurgeRemoved()
{
    int32 kept = 0;
    for (int32 i = 0; i < notes.Count(); ++i) {
        if (notes[i].len < 0 || notes[i].note == kNoNote)
            continue;
        if (kept != i)
            notes[kept] = notes[i];
        ++kept;
    }
    notes.SetCount(kept);
}

// Judges the start alone: a note at exactly the length goes, one that starts earlier and sounds
// past it stays uncut.
void NoteList::RemoveBeyondLength()
{
    int32 kept = 0;
    for (int32 i = 0; i < notes.Count(); ++i) {
        if (notes[i].pos >= length)
            continue;
        if (kept != i)
            notes[kept] = notes[i];
        ++kept;
    }
    notes.SetCount(kept);
}

void NoteList::Shift(int32 offset)
{
    for (Note& note : notes) {
        const int64 moved = int64(note.pos) + offset;
        // The end is taken before any clamping, so a cut note keeps its end: pos 64, len 256,
        // offset -128 gives moved -64 and end 192, hence pos 0, len 192.
        const int64 end = moved + note.len;
        if (moved < 0) {
            if (end <= 0) {
                note.pos = SaturateToInt32(moved);
                note.len = kRemovedLength;
            } else {
                // Positive and under the old length, as the note now starts before 0.
                note.pos = 0;
                note.len = int32(end);
            }
            continue;
        }
        note.pos = SaturateToInt32(moved);
        // A note that lands exactly on the length keeps its len here, unlike in
        // RemoveBeyondLength.
        if (moved > length)
            note.len = kRemovedLength;
    }
}

void NoteList::Transpose(int32 amount)
{
    for (Note& note : notes)
        note.note = SaturateToInt32(int64(note.note) + amount);
}

void NoteList::Reverse()
{
    // The old end becomes the new start: in a length of 1024, a note at 0 lasting 256 moves to
    // 768. A note that sounds past the length gets a negative pos.
    for (Note& note : notes)
        note.pos = SaturateToInt32(int64(length) - note.len - note.pos);
    Sort();
}

void NoteList::Invert(int32* lowest, int32* highest)
{
    const int32 low = GetLowestNote();
    const int32 high = GetHighestNote();
    if (lowest != nullptr)
        *lowest = low;
    if (highest != nullptr)
        *highest = high;
    if (!notes.IsEmpty())
        InvertAround(low, high);
}

void NoteList::InvertAround(int32 a, int32 b)
{
    for (Note& note : notes) {
        // Only the sum of a and b counts, so their order is free. Between 60 and 67, 64 becomes 63
        // and the two limits swap, which keeps Invert's result in the same range.
        note.note = SaturateToInt32(int64(a) + b - note.note);
        note.octave = SaturateToInt32(-int64(note.octave));
        note.semi = SaturateToInt32(-int64(note.semi));
    }
}

void NoteList::ScaleIntervals(float factor, int32 centre)
{
    if (notes.IsEmpty())
        return;
    // Read once before the loop, because the loop rewrites notes[0] too. It is the first note in
    // current list order; nothing is sorted here.
    if (centre == kNoNote)
        centre = notes[0].note;
    // Single precision throughout, as the stored melodies were made.
    for (Note& note : notes) {
        // Floor after adding 0.5 sends halves upwards on both sides of the centre: with centre 60
        // and factor 0.5, 63 becomes 62 and 57 becomes 59.
        const float scaled = std::floor(float(int64(note.note) - centre) * factor + 0.5f) + float(centre);
        note.note = TruncateToInt32(scaled);
    }
}

void NoteList::LimitLengths(int32 maximum)
{
    for (Note& note : notes)
        note.len = std::min(note.len, maximum);
}

void NoteList::DeselectAll()
{
    for (Note& note : notes)
        note.flags &= ~kSelectedFlag;
}

void NoteList::NumberNotes()
{
    // The ids travel with their notes through a later Sort, so they still give the index held at
    // this moment.
    for (int32 i = 0; i < notes.Count(); ++i)
        notes[i].id = i;
}

void NoteList::RandomizeVelocities(float centre, float spread, const rnd_context* state)
{
    rnd_context copy;
    CopyRandomState(&copy, state);
    // One call per note in list order, so equal velocities need the same note order as well as the
    // same state.
    for (Note& note : notes)
        note.velo = RandomAround(centre, spread, 0.0f, 1.0f, &copy);
}

void NoteList::cutToLength()
{
    // Only marks, so a caller follows with PurgeRemoved to drop the notes. The second branch has
    // pos below length, so the cut len stays positive: length 1024, pos 960, len 128 gives 64.
    for (Note& note : notes) {
        if (note.pos >= length)
            note.len = kRemovedLength;
        else if (note.End() > length)
            note.len = SaturateToInt32(int64(length) - note.pos);
    }
}
