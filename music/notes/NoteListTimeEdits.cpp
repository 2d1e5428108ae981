// NoteList: inserting and deleting time, clearing, cutting and bridging ranges, moving onsets,
// splitting, and repeating the notes.
#include <vector>

#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/notes/NoteList.h"

namespace {

constexpr int32 kQuarterNote = 256;
// How close to a moved onset a note must start to move with it, and end to follow it.
constexpr int32 kOnsetReach = 32;
constexpr int32 kFollowingEndReach = 64;
// One tick less than the reach above: for an onset at 512, ShiftOnsetAt lets an end at 448 follow,
// ShiftNotesStart only ends from 449 on.
constexpr int32 kListedFollowingEndReach = 63;

// The sum is formed in 64 bits and then held at the 32-bit range, so a large shift cannot wrap
// round.
int32 addTicks(int32 tick, int64 amount)
{
    return SaturateToInt32(tick + amount);
}

// A note's start moves by d and its end stays (a start held at the range's edge lengthens or
// shortens the note by what it could not move).
void moveStart(NoteList::Note& note, int32 d)
{
    const int64 end = note.End();
    note.pos = addTicks(note.pos, d);
    note.len = SaturateToInt32(end - note.pos);
}

} // namespace

// The own notes are shifted and trimmed before the others are added, otherwise the inserted ones
// would be shifted a second time. A note that sounds across the insertion point is neither split
// nor lengthened.
void NoteList::InsertList(const NoteList& other, int32 at)
{
    length = addTicks(length, other.length);
    for (Note& note : notes) {
        if (note.pos >= at)
            note.pos = addTicks(note.pos, other.length);
    }
    cutToLength();
    PurgeRemoved();
    for (const Note& note : other.notes) {
        Note inserted = note;
        inserted.pos = addTicks(inserted.pos, at);
        notes.Add(inserted);
    }
    Sort();
}

// The list grows by the note's length and later notes make room for it. The caller's note is
// changed too: its position is set to at.
void NoteList::InsertNote(Note& note, int32 at)
{
    length = addTicks(length, note.len);
    for (Note& existing : notes) {
        if (existing.pos >= at)
            existing.pos = addTicks(existing.pos, note.len);
    }
    cutToLength();
    PurgeRemoved();
    note.pos = at;
    notes.Add(note);
    Sort();
}

// The flag inclusive decides the notes that touch the point. With 128 ticks inserted at 256, a
// note from 0 to 256 grows to 384 if inclusive and otherwise stays. The list's length does not
// change.
void NoteList::InsertTime(int32 at, int32 amount, bool inclusive, bool noStretch)
{
    for (Note& note : notes) {
        const bool moves = inclusive ? note.pos >= at : note.pos > at;
        if (moves) {
            note.pos = addTicks(note.pos, amount);
            continue;
        }
        const bool soundsAcross = inclusive ? note.End() >= at : note.End() > at;
        if (soundsAcross && !noStretch)
            note.len = addTicks(note.len, amount);
    }
    cutToLength();
    PurgeRemoved();
}

// Later notes move back, and notes across the span lose its length. With 128 ticks deleted at 256,
// a note from 0 to 512 gets length 384 and one from 0 to 300 ends at 256. With keepTails a note
// from 300 to 500 becomes 116 ticks at 256.
void NoteList::DeleteTime(int32 at, int32 amount, bool keepTails)
{
    const int64 spanEnd = int64(at) + amount;
    for (Note& note : notes) {
        const int64 end = note.End();
        if (note.pos >= spanEnd) {
            note.pos = addTicks(note.pos, -int64(amount));
        } else if (note.pos < at) {
            if (end > spanEnd)
                note.len = addTicks(note.len, -int64(amount));
            else if (end > at)
                note.len = SaturateToInt32(int64(at) - note.pos);
        } else if (keepTails && end > spanEnd) {
            note.pos = at;
            note.len = SaturateToInt32(end - spanEnd);
        } else {
            note.len = kRemovedLength;
        }
    }
    PurgeRemoved();
}

// Nothing behind the range moves. Clearing 64 ticks at 128 with keepTails turns a note from 0 to
// 256 into a head of 128 and a tail of 64 at 192. The tails are added at the end of the list
// without sorting.
void NoteList::ClearRange(int32 at, int32 amount, bool keepTails)
{
    if (amount <= 0)
        return;
    // A span reaching past the 32-bit range has its tails start at the range's end.
    const int64 spanEnd = int64(at) + amount;
    // Collected apart, as adding to notes would disturb the loop running over it.
    TArray<Note> tails;
    for (Note& note : notes) {
        const int64 end = note.End();
        if (note.pos >= spanEnd)
            continue;
        if (note.pos >= at) {
            if (keepTails && end > spanEnd) {
                note.pos = SaturateToInt32(spanEnd);
                note.len = SaturateToInt32(end - spanEnd);
            } else {
                note.len = kRemovedLength;
            }
            continue;
        }
        if (end > spanEnd && keepTails) {
            Note tail = note;
            tail.pos = SaturateToInt32(spanEnd);
            tail.len = SaturateToInt32(end - spanEnd);
            tails.Add(tail);
        }
        if (end > at)
            note.len = SaturateToInt32(int64(at) - note.pos);
    }
    for (const Note& tail : tails)
        notes.Add(tail);
    PurgeRemoved();
}

void NoteList::CutRange(int32 a, int32 b, bool moveLate)
{
    for (Note& note : notes) {
        if (note.pos < a) {
            if (note.End() > a)
                note.len = SaturateToInt32(int64(a) - note.pos);
        } else if (note.pos < b) {
            // The whole note moves to b with its full length, where ClearRange keeps just the
            // tail: for a range 0 to 256, a note at 128 of length 256 then ends at 512.
            if (moveLate && note.End() > b)
                note.pos = b;
            else
                note.len = kRemovedLength;
        }
    }
    PurgeRemoved();
}

void NoteList::BridgeRange(int32 a, int32 b)
{
    for (Note& note : notes) {
        if (note.pos < a) {
            // Notes that reach a are made to end at b, which also shortens those that sounded
            // beyond b.
            if (note.End() >= a)
                note.len = SaturateToInt32(int64(b) - note.pos);
        } else if (note.pos < b) {
            note.len = kRemovedLength;
        }
    }
    PurgeRemoved();
}

// Moves a shared edge without a gap: with at = 256 and d = 32, a note from 0 to 256 ends at 288
// and one from 256 to 512 starts at 288 with length 224.
void NoteList::MoveBoundary(int32 at, int32 d)
{
    for (Note& note : notes) {
        if (note.pos == at)
            moveStart(note, d);
        else if (note.End() == at)
            note.len = addTicks(note.len, d);
    }
    PurgeRemoved();
}

void NoteList::ShiftOnsetAt(int32 at, int32 d)
{
    for (Note& note : notes) {
        const int64 end = note.End();
        // Starts are caught on both sides of the onset, ends only up to it. A note whose start is
        // in reach keeps its end, even if that end is in reach too.
        if (note.pos >= int64(at) - kOnsetReach && note.pos <= int64(at) + kOnsetReach)
            moveStart(note, d);
        else if (end >= int64(at) - kFollowingEndReach && end <= at)
            note.len = addTicks(note.len, d);
    }
    PurgeRemoved();
}

void NoteList::ShiftNotesStart(int32 at, int32 d, TArray<int32>& indices)
{
    // Marks instead of a walk over indices, so that an index listed twice moves its note once.
    std::vector<bool> listed(size_t(notes.Count()), false);
    for (int32 index : indices) {
        // Stale indices from an older cluster record are skipped.
        if (index >= 0 && index < notes.Count())
            listed[size_t(index)] = true;
    }
    for (int32 i = 0; i < notes.Count(); ++i) {
        Note& note = notes[i];
        const int64 end = note.End();
        if (listed[size_t(i)])
            moveStart(note, d);
        else if (end >= int64(at) - kListedFollowingEndReach && end <= at)
            note.len = addTicks(note.len, d);
    }
    PurgeRemoved();
    // The purge may have renumbered the notes, so the caller's indices are emptied.
    indices.FreeStorage();
}

void NoteList::SplitAt(int32 at)
{
    // The count is fixed first, so added pieces are not visited. Notes are reached by index, since
    // adding can move the array. A note that starts or ends exactly at the point is not split.
    const int32 count = notes.Count();
    for (int32 i = 0; i < count; ++i) {
        const int64 end = notes[i].End();
        if (notes[i].pos < at && at < end) {
            // Both pieces are shorter than the note.
            notes[i].len = int32(int64(at) - notes[i].pos);
            Note piece = notes[i];
            piece.pos = at;
            piece.len = int32(end - at);
            notes.Add(piece);
        }
    }
    Sort();
}

// Copies the existing notes in turn, each round one period later, and can stop within a round: two
// notes with period 512 and a count of 5 give two copies at +512 and one at +1024. The list's
// length is not adjusted.
void NoteList::RepeatToCount(int32 count, int32 period)
{
    const int32 existing = notes.Count();
    if (existing == 0 || count <= existing)
        return;
    // Without a period it is derived from the end of the list's last entry, so the order of the
    // notes matters here.
    if (period <= 0)
        period = CeilTickToGrid(SaturateToInt32(notes[existing - 1].End()), kQuarterNote);
    int64 shift = period;
    for (int32 k = 0; notes.Count() < count;) {
        Note copy = notes[k];
        copy.pos = SaturateToInt32(copy.pos + shift);
        notes.Add(copy);
        if (++k == existing) {
            k = 0;
            shift += period;
        }
    }
}
