// PhraseNoteList: inserting and appending shifted copies of events (the generators lay
// repeated material with them).
#include <algorithm>
#include <limits>

#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// The source's events themselves, or a copy of them when they are the list's own (inserting
// may move the storage under them).
const TArray<PhraseNoteEvent>& stableSource(const TArray<PhraseNoteEvent>& source,
    const TArray<PhraseNoteEvent>& events, TArray<PhraseNoteEvent>& copy)
{
    // Compares addresses, not contents. The result may refer to copy, so the caller's copy must
    // live as long as the result is used.
    if (&source != &events)
        return source;
    copy = source;
    return copy;
}

} // namespace

void PhraseNoteList::InsertShiftedCopies(const TArray<PhraseNoteEvent>& source, int32 amount, int32 end)
{
    // Any negative end means no limit, while 0 is a real bound.
    insertShiftedUntil(source, amount, end < 0 ? std::numeric_limits<int64>::max() : end);
}

void PhraseNoteList::InsertShifted(const TArray<PhraseNoteEvent>& source, int32 amount)
{
    insertShiftedUntil(source, amount, std::numeric_limits<int64>::max());
}

// Uses up the index list: it is emptied even when the source has no events. Out of range indices
// are clamped to the nearest event, and a repeated index gives a further copy.
void PhraseNoteList::InsertIndexedShifted(TArray<int32>& indices, const TArray<PhraseNoteEvent>& source, int32 amount)
{
    TArray<PhraseNoteEvent> copy;
    const TArray<PhraseNoteEvent>& from = stableSource(source, events, copy);
    if (from.Count() > 0) {
        for (int32 index : indices)
            InsertSorted(ShiftedCopy(from.ItemClamped(index), amount), false);
    }
    indices.SetCount(0);
}

// Adds at the end in source order without sorting, so restoring the order of starts is left to the
// caller. When the source is this list, walking the copy also keeps the loop from running over the
// events it adds.
void PhraseNoteList::AppendShifted(const TArray<PhraseNoteEvent>& source, int32 amount)
{
    TArray<PhraseNoteEvent> copy;
    const TArray<PhraseNoteEvent>& from = stableSource(source, events, copy);
    for (const PhraseNoteEvent& event : from)
        events.Add(ShiftedCopy(event, amount));
}

void PhraseNoteList::AppendIndexedWithNote(TArray<int32>& indices, const TArray<PhraseNoteEvent>& source,
    int32 amount, int16 note)
{
    TArray<PhraseNoteEvent> copy;
    const TArray<PhraseNoteEvent>& from = stableSource(source, events, copy);
    if (from.Count() > 0) {
        for (int32 index : indices) {
            PhraseNoteEvent event = ShiftedCopy(from.ItemClamped(index), amount);
            // Both note fields are replaced so that the description and the rendered note agree.
            // note_index holds only 8 bits, so they agree for notes from -128 to 127.
            event.note_index = int8(note);
            event.note_rendered = note;
            events.Add(std::move(event));
        }
    }
    indices.SetCount(0);
}
