// NoteList: joining tied notes, removing doubled notes, and cutting notes into a repeating
// rhythm pattern (a note list whose length is the period and whose notes are the hits).
#include <vector>

#include "core/Saturate.h"
#include "music/notes/NoteList.h"

namespace {

// Moves the kept notes forward in place and in their old order. The marks must have one entry for
// each note.
void dropMarked(TArray<NoteList::Note>& notes, const std::vector<bool>& removed)
{
    int32 kept = 0;
    for (int32 i = 0; i < notes.Count(); ++i) {
        if (removed[size_t(i)])
            continue;
        if (kept != i)
            notes[kept] = notes[i];
        ++kept;
    }
    notes.SetCount(kept);
}

} // namespace

NoteList NoteList::JoinTies() const
{
    NoteList joined(*this);
    TArray<Note>& all = joined.notes;
    std::vector<bool> removed(size_t(all.Count()), false);
    for (int32 i = 0; i < all.Count(); ++i) {
        if (removed[size_t(i)])
            continue;
        Note& first = all[i];
        for (int32 j = i + 1; j < all.Count(); ++j) {
            const Note& next = all[j];
            // A tie needs the same pitch and a start exactly at the end reached so far. As first
            // grows inside the loop, a sorted chain 0 to 128, 128 to 256, 256 to 384 becomes one
            // note of length 384 in a single pass. The notes are only marked here, so the indices
            // stay valid.
            if (removed[size_t(j)] || next.pos != first.End() || next.note != first.note)
                continue;
            removed[size_t(j)] = true;
            if (next.End() >= first.End())
                first.len = SaturateToInt32(next.End() - first.pos);
        }
    }
    dropMarked(all, removed);
    return joined;
}

// Of two notes with equal pitch and position the shorter stays, and of equal lengths the later in
// the list. A note that runs into a later start of its pitch is cut there. The inner loop ends as
// soon as note i itself is marked.
void NoteList::RemoveDoubles()
{
    std::vector<bool> removed(size_t(notes.Count()), false);
    for (int32 i = 0; i < notes.Count(); ++i) {
        for (int32 j = i + 1; j < notes.Count() && !removed[size_t(i)]; ++j) {
            if (removed[size_t(j)] || notes[i].note != notes[j].note)
                continue;
            if (notes[i].pos == notes[j].pos) {
                // The shorter stays.
                if (notes[i].len < notes[j].len)
                    removed[size_t(j)] = true;
                else
                    removed[size_t(i)] = true;
            } else if (notes[i].pos < notes[j].pos && notes[i].End() > notes[j].pos) {
                // Shorter than the note's length.
                notes[i].len = int32(int64(notes[j].pos) - notes[i].pos);
            }
        }
    }
    dropMarked(notes, removed);
}

// A hit that begins inside the note gives a piece with the hit's velocity; one already under way
// at the note's start adds the whole note unless dropLeading is set. With period 256, hits at 0
// and 128 of length 64 and a note from 300 to 600, the hit at 256 is under way and pieces start at
// 384 and 512.
void NoteList::ApplyPatternToNote(int32 length, const Note& note, const NoteList& pattern, NoteList& out,
    bool dropLeading)
{
    out.length = length;
    if (pattern.length <= 0) {
        out.notes.Add(note);
        return;
    }
    const int64 end = note.End();
    // The start of the period that holds the note's start, the remainder taken toward zero.
    for (int64 period = note.pos - note.pos % pattern.length; period < end; period += pattern.length) {
        for (const Note& hit : pattern.notes) {
            const int64 hitStart = period + hit.pos;
            const int64 hitEnd = hitStart + hit.len;
            if (hitEnd <= note.pos || hitStart >= end)
                continue;
            if (hitStart >= note.pos) {
                Note piece = note;
                piece.pos = SaturateToInt32(hitStart);
                piece.velo = hit.velo;
                // The piece ends with the hit or with the note, whichever is first.
                piece.len = int32(hitEnd > end ? end - hitStart : hit.len);
                out.notes.Add(piece);
            } else if (!dropLeading) {
                out.notes.Add(note);
            }
        }
    }
}

NoteList NoteList::ApplyPattern(const NoteList& pattern, bool joinTies, bool dropLeading) const
{
    NoteList result(length);
    const NoteList source = joinTies ? JoinTies() : *this;
    for (const Note& note : source.notes)
        ApplyPatternToNote(source.length, note, pattern, result, dropLeading);
    // Needed after the cutting, since a whole note kept for a leading hit overlaps its own pieces:
    // the note at 300 is shortened to 84 by the piece at 384.
    result.RemoveDoubles();
    return result;
}
