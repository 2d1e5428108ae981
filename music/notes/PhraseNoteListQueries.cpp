// PhraseNoteList: tests and counts over the events.
#include "core/Signature.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// Deleted and condemned events do not count as onsets of CountOnsetsWithGap.
bool isPassedOver(const PhraseNoteEvent& event)
{
    return event.flags == NOTE_DELETED || event.note_rendered == PhraseNoteList::kCondemnedNote;
}

} // namespace

bool PhraseNoteList::HasFlag4000() const
{
    for (const PhraseNoteEvent& event : events) {
        if ((event.flags & NOTE_ABSOLUTE) != 0)
            return true;
    }
    return false;
}

bool PhraseNoteList::HasSourceNotes() const
{
    for (const PhraseNoteEvent& event : events) {
        if ((event.flags & NOTE_HAS_SOURCE) != 0)
            return true;
    }
    return false;
}

bool PhraseNoteList::HasValue(int32 value) const
{
    for (const PhraseNoteEvent& event : events) {
        if (event.note_index == value)
            return true;
    }
    return false;
}

// Tests grid positions, not starts: an event at 250 with offset -6 counts as 256 and so lies in a
// range from 256.
bool PhraseNoteList::HasEventIn(int32 from, int32 to) const
{
    for (const PhraseNoteEvent& event : events) {
        const int64 grid = EventGridPosition(event);
        if (grid >= from && grid < to)
            return true;
    }
    return false;
}

bool PhraseNoteList::HasStartAt(int32 position) const
{
    for (const PhraseNoteEvent& event : events) {
        if (EventGridPosition(event) == position)
            return true;
    }
    return false;
}

int32 PhraseNoteList::CountStartsInRange(int32 from, int32 to) const
{
    int32 count = 0;
    for (const PhraseNoteEvent& event : events)
        count += event.start >= from && event.start < to ? 1 : 0;
    return count;
}

// Both ends are included, unlike CountStartsInRange, and the bounds are 64-bit so that they cannot
// wrap.
int32 PhraseNoteList::CountStartsNear(int32 position, int32 tolerance) const
{
    const int64 low = int64(position) - tolerance;
    const int64 high = int64(position) + tolerance;
    int32 count = 0;
    for (const PhraseNoteEvent& event : events)
        count += event.start >= low && event.start <= high ? 1 : 0;
    return count;
}

int32 PhraseNoteList::CountBarStarts(int32 from, int32 to, Signature signature) const
{
    const int32 bar = signature.GetTicksPerBar();
    int32 count = 0;
    // Bars are counted from tick 0, not from the start of the range. The bar length must not be 0,
    // as it is the divisor.
    for (const PhraseNoteEvent& event : events)
        count += event.start >= from && event.start < to && event.start % bar == 0 ? 1 : 0;
    return count;
}

int32 PhraseNoteList::CountOnsets() const
{
    int32 count = 0;
    int64 last = 0;
    for (const PhraseNoteEvent& event : events) {
        const int64 grid = EventGridPosition(event);
        // The count test lets a first event at grid position 0 through, since last also begins at
        // 0. Only neighbours are compared, so a chord counts once while it lies together in the
        // list.
        if (count == 0 || grid != last) {
            ++count;
            last = grid;
        }
    }
    return count;
}

// Counts gaps of at least the minimum, and sorts the list first, so it is not const. With starts
// 0, 256 and 300, no offsets, len 512 and minimum 100, the gaps are 256, 44 and 212, which gives
// 2.
int32 PhraseNoteList::CountOnsetsWithGap(int32 minimum)
{
    SortEvents();
    const int32 count = events.Count();
    int32 first = 0;
    while (first < count && isPassedOver(events[first]))
        ++first;
    int32 onsets = 0;
    for (int32 i = first + 1; i < count; ++i) {
        const int64 gap = EventGridPosition(events[i]) - EventGridPosition(events[i - 1]);
        if (gap == 0)
            continue;
        // This comes before the test of the event itself, so a gap leading up to a deleted or
        // condemned event still counts.
        if (gap >= minimum)
            ++onsets;
        if (!isPassedOver(events[i]))
            continue;
        // Past the deleted or condemned run, the next event is passed over as well; a run at
        // the end of the list ends the walk.
        while (i + 1 < count && isPassedOver(events[i + 1]))
            ++i;
        ++i;
    }
    // The closing gap runs from the last event's start, not its grid position, to len. It is left
    // out when the list is empty or its last event is passed over.
    if (count > 0 && !isPassedOver(events[count - 1]) && int64(len) - events[count - 1].start >= minimum)
        ++onsets;
    return onsets;
}
