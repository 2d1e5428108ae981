// PhraseNoteList: sorting, deletion marks and the removal passes.
#include <algorithm>

#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// Wrapped, or a note above 127 read unsigned (so also every negative note).
bool isDropped(const PhraseNoteEvent& event)
{
    return (event.flags & NOTE_WRAPPED) != 0 || uint16(event.note_rendered) > 127;
}

} // namespace

bool PhraseNoteList::SortEvents()
{
    const int32 count = events.Count();
    bool ordered = true;
    for (int32 i = 1; i < count && ordered; ++i)
        ordered = events[i].start >= events[i - 1].start;
    if (ordered)
        return false;
    // Stable, so that events that compare equal keep their order in every build.
    std::stable_sort(events.begin(), events.end(),
        [](const PhraseNoteEvent& a, const PhraseNoteEvent& b) { return a.Compare(b) < 0; });
    return true;
}

void PhraseNoteList::MarkDeleted(int32 index)
{
    if (index >= 0 && index < events.Count())
        events[index].flags = NOTE_DELETED;
}

void PhraseNoteList::MarkDeletedInRange(int32 from, int32 to)
{
    for (PhraseNoteEvent& event : events) {
        if (event.start >= from && event.start < to)
            event.flags = NOTE_DELETED;
    }
}

int32 PhraseNoteList::MarkZeroLengthDeleted()
{
    int32 marked = 0;
    for (PhraseNoteEvent& event : events) {
        if (event.length < 1) {
            event.flags = NOTE_DELETED;
            ++marked;
        }
    }
    return marked;
}

void PhraseNoteList::PurgeDeleted()
{
    RemoveEventsWhere(events, [](const PhraseNoteEvent& event, int32) { return event.flags == NOTE_DELETED; });
}

void PhraseNoteList::PurgeExcluded()
{
    RemoveEventsWhere(events, [](const PhraseNoteEvent& event, int32) { return (event.flags & NOTE_EXCLUDED) != 0; });
}

void PhraseNoteList::RemoveMarkedEvents()
{
    RemoveEventsWhere(events, [](const PhraseNoteEvent& event, int32) { return (event.flags & NOTE_REMOVE) != 0; });
}

bool PhraseNoteList::RemoveEventsAtIndices(const TArray<int32>& indices)
{
    const int32 count = events.Count();
    if (count > 0) {
        clearFlagsOfLiveEvents(NOTE_EXCLUDED);
        for (int32 index : indices)
            events[std::clamp(index, 0, count - 1)].flags |= NOTE_EXCLUDED;
        PurgeExcluded();
    }
    return SortEvents();
}

void PhraseNoteList::RemoveNonNotes()
{
    RemoveEventsWhere(events, [](const PhraseNoteEvent& event, int32) { return !HasValidNote(event); });
}

int32 PhraseNoteList::RemoveDroppedEvents()
{
    RemoveEventsWhere(events, [](const PhraseNoteEvent& event, int32) { return isDropped(event); });
    return events.Count();
}
