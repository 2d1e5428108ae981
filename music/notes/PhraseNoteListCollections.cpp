// PhraseNoteList: collecting events by position, end, onset, note and length, and the onset
// groups.
#include <algorithm>
#include <vector>

#include "core/TList.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// Appends the index of every event the filter takes.
template <typename Filter>
void collect(const TArray<PhraseNoteEvent>& events, TArray<int32>& out, Filter takes)
{
    // Indices are appended in ascending order and out is not cleared first, so a caller can gather
    // several queries into one array. The filter runs once for each event, which lets the callers
    // below update a running maximum inside it.
    for (int32 i = 0; i < events.Count(); ++i) {
        if (takes(events[i]))
            out.Add(i);
    }
}

// The grid position of the n-th onset (n < 0 from the last); false when there is none.
bool onsetPosition(const TArray<PhraseNoteEvent>& events, int32 n, int64& position)
{
    const int32 count = events.Count();
    const bool forward = n >= 0;
    // Counting from the end, -1 becomes 0 (the last onset) and -2 becomes 1 (the one before it).
    const int32 wanted = forward ? n : -n - 1;
    int32 number = -1;
    for (int32 k = 0; k < count; ++k) {
        const int32 i = forward ? k : count - 1 - k;
        const int64 grid = EventGridPosition(events[i]);
        // Only neighbours are compared, so events of one onset must stand next to each other; this
        // helper does not sort. The k == 0 test makes the first event open an onset whatever value
        // the caller left in position.
        if (k == 0 || grid != position) {
            position = grid;
            if (++number == wanted)
                return true;
        }
    }
    // By now position holds the last grid scanned, so it means nothing to the caller when the
    // result is false.
    return false;
}

} // namespace

void PhraseNoteList::CollectAround(TArray<int32>& out, int32 position, int32 tolerance) const
{
    // The bounds are 64-bit, so a position near the int32 limits cannot overflow. Both ends are
    // included, and a negative tolerance takes nothing.
    const int64 low = int64(position) - tolerance;
    const int64 high = int64(position) + tolerance;
    collect(events, out, [&](const PhraseNoteEvent& event) { return event.start >= low && event.start <= high; });
}

void PhraseNoteList::CollectEndingAround(TArray<int32>& out, int32 position, int32 tolerance) const
{
    const int64 low = int64(position) - tolerance;
    const int64 high = int64(position) + tolerance;
    collect(events, out, [&](const PhraseNoteEvent& event) { return EventEnd(event) >= low && EventEnd(event) <= high; });
}

void PhraseNoteList::CollectEndingIn(TArray<int32>& out, int32 from, int32 to) const
{
    // Both ends are included here, unlike the half-open range of CollectStartingIn.
    collect(events, out, [&](const PhraseNoteEvent& event) { return EventEnd(event) >= from && EventEnd(event) <= to; });
}

void PhraseNoteList::CollectWithin(TArray<int32>& out, int32 from, int32 to) const
{
    collect(events, out,
        [&](const PhraseNoteEvent& event) { return EventGridPosition(event) >= from && EventEnd(event) <= to; });
}

int32 PhraseNoteList::CollectStartingIn(TArray<int32>& out, int32 from, int32 to) const
{
    // Stays 0 when no event is taken or when every end taken is negative, so a result of 0 does
    // not prove that something was found.
    int64 latest = 0;
    collect(events, out, [&](const PhraseNoteEvent& event) {
        const int64 grid = EventGridPosition(event);
        if (grid < from || grid >= to)
            return false;
        latest = std::max(latest, EventEnd(event));
        return true;
    });
    return SaturateToInt32(latest);
}

int32 PhraseNoteList::CollectStartingOrSounding(TArray<int32>& out, int32 from, int32 to) const
{
    int64 latest = 0;
    collect(events, out, [&](const PhraseNoteEvent& event) {
        const int64 grid = EventGridPosition(event);
        if (grid >= from && grid < to) {
            latest = std::max(latest, EventEnd(event));
            return true;
        }
        // An event begun earlier counts if it still sounds after from. Its offset is taken off the
        // end so that both sides are measured on the grid; an end exactly at from does not count.
        // Such events are collected but do not raise the returned latest end.
        return grid < from && EventEnd(event) - event.offset > from;
    });
    return SaturateToInt32(latest);
}

void PhraseNoteList::CollectAtOnset(int32 position, TArray<int32>& out) const
{
    collect(events, out, [&](const PhraseNoteEvent& event) { return EventGridPosition(event) == position; });
}

void PhraseNoteList::CollectOnsetEvents(TArray<int32>& out, int32 n) const
{
    int64 position = 0;
    if (onsetPosition(events, n, position))
        collect(events, out, [&](const PhraseNoteEvent& event) { return EventGridPosition(event) == position; });
}

void PhraseNoteList::CollectOnsetEventPointers(TList<PhraseNoteEvent*>& out, int32 n)
{
    // The onset is counted over all events and the valid-note test comes after, so an existing
    // onset can still add nothing. The pointers lead into the events array and do not survive an
    // append that moves its storage, or a sort.
    int64 position = 0;
    if (!onsetPosition(events, n, position))
        return;
    for (PhraseNoteEvent& event : events) {
        if (EventGridPosition(event) == position && HasValidNote(event))
            out.Add(&event);
    }
}

void PhraseNoteList::CollectWithNote(TArray<int32>& out, int16 note) const
{
    collect(events, out, [&](const PhraseNoteEvent& event) { return event.note_rendered == note; });
}

void PhraseNoteList::CollectUsedNotes(TArray<int32>& out) const
{
    // Indexed directly by the rendered note, so the HasValidNote test must come before the write
    // to keep the index within 0 to 127.
    bool used[128] = {};
    for (const PhraseNoteEvent& event : events) {
        if (HasValidNote(event))
            used[event.note_rendered] = true;
    }
    for (int32 note = 0; note < 128; ++note) {
        if (used[note])
            out.Add(note);
    }
}

void PhraseNoteList::CollectDistinctNotes(TArray<int16>& out) const
{
    out.SetCount(0);
    // One flag for each int16 value. The uint16 key gives negative notes a place too: -1 uses
    // 65535. The final sort is on the signed values, so negative notes come first.
    std::vector<bool> seen(65536, false);
    for (const PhraseNoteEvent& event : events) {
        const uint16 key = uint16(event.note_rendered);
        if (event.note_rendered == kCondemnedNote || seen[key])
            continue;
        seen[key] = true;
        out.Add(event.note_rendered);
    }
    std::sort(out.begin(), out.end());
}

void PhraseNoteList::CollectShortest(TArray<int32>& out) const
{
    if (events.Count() == 0)
        return;
    // The index is asked for only once the list is known to hold an event. Comparing lengths
    // afterwards takes every event that ties with the shortest.
    const int32 shortest = events[ShortestEventIndex()].length;
    collect(events, out, [&](const PhraseNoteEvent& event) { return event.length == shortest; });
}

void PhraseNoteList::CollectLongest(TArray<int32>& out) const
{
    if (events.Count() == 0)
        return;
    const int32 longest = events[LongestEventIndex()].length;
    collect(events, out, [&](const PhraseNoteEvent& event) { return event.length == longest; });
}

int32 PhraseNoteList::CollectSelected(TArray<SelectedEvent>* out, uint64 value, void* pointer) const
{
    int32 count = 0;
    for (int32 i = 0; i < events.Count(); ++i) {
        if ((events[i].flags & NOTE_SELECTED) == 0)
            continue;
        // Counted even when out is null, so a caller can ask for the number alone.
        ++count;
        if (out != nullptr)
            out->Add(SelectedEvent{pointer, value, i});
    }
    return count;
}

int32 PhraseNoteList::FindOnsetGroup(int32 n, int32 minimumGap, TArray<PhraseNoteEvent*>* out, int32* position)
{
    // Groups are runs of neighbours with equal grid positions, so the list must be sorted first.
    // This may reorder the events, and indices or pointers taken before the call may then refer to
    // other events.
    SortEvents();
    const int32 count = events.Count();
    int32 number = -1;
    for (int32 first = 0; first < count;) {
        const int64 grid = EventGridPosition(events[first]);
        int32 next = first;
        bool allCondemned = true;
        for (; next < count && EventGridPosition(events[next]) == grid; ++next)
            allCondemned = allCondemned && events[next].note_rendered == kCondemnedNote;
        // The last group has no onset after it, so its gap runs to the list's length.
        const int64 gap = (next < count ? EventGridPosition(events[next]) : int64(len)) - grid;
        // The number rises only for groups that pass both tests. With grids 0, 100 and 400, a
        // length of 500 and a minimum of 150, the gaps are 100, 300 and 100, so n = 0 finds the
        // group at 100 and returns 300. One event that is not condemned keeps its whole group
        // eligible.
        if (!allCondemned && gap >= minimumGap && ++number == n) {
            if (out != nullptr) {
                out->SetCount(0);
                for (int32 i = first; i < next; ++i)
                    out->Add(&events[i]);
            }
            if (position != nullptr)
                *position = SaturateToInt32(grid);
            return SaturateToInt32(gap);
        }
        first = next;
    }
    // When nothing matches, position is zeroed but out keeps its former content, because it is
    // emptied only on a match.
    if (position != nullptr)
        *position = 0;
    return 0;
}

TArray<PhraseNoteEvent*> PhraseNoteList::OnsetGroupEvents(int32 n, int32 minimumGap)
{
    TArray<PhraseNoteEvent*> group;
    group.SetGrowthStep(kGrowthStep);
    FindOnsetGroup(n, minimumGap, &group, nullptr);
    return group;
}

int32 PhraseNoteList::FillOnsetGroup(int32 n, int32 minimumGap, TArray<PhraseNoteEvent*>& out)
{
    return FindOnsetGroup(n, minimumGap, &out, nullptr);
}

int32 PhraseNoteList::OnsetGroupPosition(int32 n, int32 minimumGap)
{
    // A result of 0 can mean a group at position 0 or no such group.
    int32 position = 0;
    FindOnsetGroup(n, minimumGap, nullptr, &position);
    return position;
}
