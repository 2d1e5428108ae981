// PhraseNoteList: extremes, first and last events, notes in ranges and gaps between onsets.
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

bool isSelected(const PhraseNoteEvent& event)
{
    return (event.flags & NOTE_SELECTED) != 0;
}

bool isEditable(const PhraseNoteEvent& event)
{
    return isSelected(event) && (event.flags & NOTE_LOCKED) == 0;
}

// The first event with the smallest start and the first with the latest end among those the
// filter takes.
template <typename Filter>
void firstAndLast(const TArray<PhraseNoteEvent>& events, int32& first, int32& last, Filter takes)
{
    first = -1;
    last = -1;
    for (int32 i = 0; i < events.Count(); ++i) {
        const PhraseNoteEvent& event = events[i];
        if (!takes(event))
            continue;
        if (first < 0 || event.start < events[first].start)
            first = i;
        if (last < 0 || EventEnd(event) > EventEnd(events[last]))
            last = i;
    }
}

} // namespace

int32 PhraseNoteList::EarliestStart() const
{
    if (events.Count() == 0)
        return 0;
    int32 earliest = events[0].start;
    for (const PhraseNoteEvent& event : events)
        earliest = event.start < earliest ? event.start : earliest;
    return earliest;
}

int32 PhraseNoteList::EndOfNotes() const
{
    if (events.Count() == 0)
        return 0;
    int64 latest = kNoLargest;
    for (const PhraseNoteEvent& event : events) {
        if (HasValidNote(event) && EventEnd(event) > latest)
            latest = EventEnd(event);
    }
    return SaturateToInt32(latest);
}

void PhraseNoteList::FirstAndLastIndex(int32& first, int32& last) const
{
    firstAndLast(events, first, last, [](const PhraseNoteEvent&) { return true; });
}

void PhraseNoteList::FirstAndLastSelected(int32& first, int32& last) const
{
    firstAndLast(events, first, last, isSelected);
}

void PhraseNoteList::FirstAndLastEditable(int32& first, int32& last) const
{
    firstAndLast(events, first, last, isEditable);
}

int32 PhraseNoteList::FirstSelectedStart() const
{
    if (events.Count() == 0)
        return 0;
    for (const PhraseNoteEvent& event : events) {
        if (isSelected(event))
            return event.start;
    }
    return -1;
}

int32 PhraseNoteList::FirstIndexAtOrAfter(int32 position) const
{
    for (int32 i = 0; i < events.Count(); ++i) {
        if (events[i].start >= position)
            return i;
    }
    return -1;
}

int32 PhraseNoteList::IndexOfFlags(int32 flagWord) const
{
    for (int32 i = 0; i < events.Count(); ++i) {
        if (events[i].flags == uint32(flagWord))
            return i;
    }
    return -1;
}

int16 PhraseNoteList::HighestNote() const
{
    int16 highest = 0;
    for (const PhraseNoteEvent& event : events) {
        if (HasValidNote(event) && event.note_rendered > highest)
            highest = event.note_rendered;
    }
    return highest;
}

int16 PhraseNoteList::LowestNote() const
{
    int16 lowest = 127;
    for (const PhraseNoteEvent& event : events) {
        if (HasValidNote(event) && event.note_rendered < lowest)
            lowest = event.note_rendered;
    }
    return lowest;
}

template <typename Better>
int32 PhraseNoteList::indexInRange(int32 from, int32 span, Better better) const
{
    const int64 to = int64(from) + span;
    int32 found = -1;
    for (int32 i = 0; i < events.Count(); ++i) {
        const PhraseNoteEvent& event = events[i];
        if (event.start > to)
            break;
        if (event.start < from || event.start >= to || !HasValidNote(event))
            continue;
        if (found < 0 || better(event.note_rendered, events[found].note_rendered))
            found = i;
    }
    return found;
}

int16 PhraseNoteList::HighestNoteInRange(int32 from, int32 span) const
{
    const int32 index = HighestNoteIndexInRange(from, span);
    return index < 0 ? 0 : events[index].note_rendered;
}

int32 PhraseNoteList::HighestNoteIndexInRange(int32 from, int32 span) const
{
    return indexInRange(from, span, [](int16 a, int16 b) { return a > b; });
}

int32 PhraseNoteList::LowestNoteIndexInRange(int32 from, int32 span) const
{
    return indexInRange(from, span, [](int16 a, int16 b) { return a < b; });
}

int32 PhraseNoteList::HighestValue() const
{
    int32 highest = 0;
    for (const PhraseNoteEvent& event : events) {
        if (event.note_index >= 0 && event.note_index > highest)
            highest = event.note_index;
    }
    return highest;
}

int32 PhraseNoteList::LowestValue() const
{
    int32 lowest = 127;
    for (const PhraseNoteEvent& event : events) {
        if (event.note_index >= 0 && event.note_index < lowest)
            lowest = event.note_index;
    }
    return lowest;
}

int32 PhraseNoteList::ShortestEventIndex() const
{
    int32 found = 0;
    for (int32 i = 1; i < events.Count(); ++i)
        found = events[i].length < events[found].length ? i : found;
    return found;
}

int32 PhraseNoteList::LongestEventIndex() const
{
    int32 found = 0;
    for (int32 i = 1; i < events.Count(); ++i)
        found = events[i].length > events[found].length ? i : found;
    return found;
}

template <typename Better>
int32 PhraseNoteList::gapBy(int32 end, bool withEdges, TArray<int32>* out, int32 none, Better better) const
{
    const int32 count = events.Count();
    int64 result = none;
    auto consider = [&](int64 gap) {
        if (better(gap, result))
            result = gap;
    };
    for (int32 i = 0; i + 1 < count; ++i) {
        if (events[i + 1].start != events[i].start)
            consider(int64(events[i + 1].start) - events[i].start);
    }
    if (withEdges && count > 0) {
        if (events[0].start > 0)
            consider(events[0].start);
        consider(int64(end) - events[count - 1].start);
    }
    if (out != nullptr) {
        if (withEdges && count > 0 && events[0].start > 0 && events[0].start == result)
            out->Add(-1);
        for (int32 i = 0; i + 1 < count; ++i) {
            if (int64(events[i + 1].start) - events[i].start == result)
                out->Add(i);
        }
        if (withEdges && count > 0 && int64(end) - events[count - 1].start == result)
            out->Add(count - 1);
    }
    return SaturateToInt32(result);
}

int32 PhraseNoteList::ShortestGap(int32 end, bool withEdges, TArray<int32>* out) const
{
    return gapBy(end, withEdges, out, kNoSmallest, [](int64 gap, int64 best) { return gap < best; });
}

int32 PhraseNoteList::LongestGap(int32 end, bool withEdges, TArray<int32>* out) const
{
    return gapBy(end, withEdges, out, 0, [](int64 gap, int64 best) { return gap > best; });
}
