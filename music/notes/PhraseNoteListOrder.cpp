// PhraseNoteList: sorting, deletion marks and the removal passes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// Wrapped, or a note above 127 read unsigned (so also every negative note).
bool isDropped(const PhraseNoteEvent& event)
{
    return (event.flags & NOTE_WRAPPED) != 0 || uint16(event.note_rendered) > 127;
}

// PhraseNoteEvent::Compare as one number: start, note index, steps, then the semitones only
// where the steps are 0 (Compare looks at them only then), then the octave, each biased so that
// unsigned order is signed order. Steps in plain signed order are Compare's rule: no steps
// come after negative and before positive ones.
uint64 sortKey(const PhraseNoteEvent& event)
{
    const auto biased = [](int8 value) { return uint64(uint8(value) ^ 0x80); };
    return uint64(uint32(event.start) ^ 0x80000000u) << 32 | biased(event.note_index) << 24 | biased(event.steps) << 16
        | biased(event.steps == 0 ? event.semi : 0) << 8 | biased(event.oct);
}

struct SortEntry {
    uint64 key;
    int32 index;
};

} // namespace

bool PhraseNoteList::SortEvents()
{
    const int32 count = events.Count();
    bool ordered = true;
    for (int32 i = 1; i < count && ordered; ++i)
        ordered = events[i].start >= events[i - 1].start;
    if (ordered)
        return false;
    // The keys are sorted, not the 96-byte events, and stably, so that events that compare
    // equal keep their order in every build; then each event moves once to its place.
    std::vector<SortEntry> order(size_t(count), SortEntry{});
    for (int32 i = 0; i < count; ++i)
        order[size_t(i)] = {sortKey(events[i]), i};
    std::stable_sort(order.begin(), order.end(), [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
    std::vector<bool> placed(size_t(count), false);
    for (int32 i = 0; i < count; ++i) {
        if (placed[size_t(i)] || order[size_t(i)].index == i)
            continue;
        PhraseNoteEvent held(std::move(events[i]));
        int32 slot = i;
        for (;;) {
            placed[size_t(slot)] = true;
            const int32 from = order[size_t(slot)].index;
            if (from == i) {
                events[slot] = std::move(held);
                break;
            }
            events[slot] = std::move(events[from]);
            slot = from;
        }
    }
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

void PhraseNoteList::ReplaceSpanInStartOrder(const PhraseNoteList& source, int32 from, int32 to)
{
    if (&source == this) {
        PhraseNoteList copy(source);
        replaceSpan(copy, from, to, true);
        return;
    }
    // Only moving writes to the source.
    replaceSpan(const_cast<PhraseNoteList&>(source), from, to, false);
}

void PhraseNoteList::ReplaceSpanInStartOrder(PhraseNoteList&& source, int32 from, int32 to)
{
    if (&source == this) {
        PhraseNoteList copy(source);
        replaceSpan(copy, from, to, true);
        return;
    }
    replaceSpan(source, from, to, true);
}

void PhraseNoteList::replaceSpan(PhraseNoteList& source, int32 from, int32 to, bool moveIncoming)
{
    const auto inSpan = [from, to](const PhraseNoteEvent& event) { return event.start >= from && event.start < to; };
    // Inserting one at a time keeps the incoming events in start order among themselves, ties
    // in the order they came; a deleted one would be purged without moving any other.
    std::vector<PhraseNoteEvent*> incoming;
    for (PhraseNoteEvent& event : source.events) {
        if (inSpan(event) && event.flags != NOTE_DELETED)
            incoming.push_back(&event);
    }
    const auto byStart = [](const PhraseNoteEvent* a, const PhraseNoteEvent* b) { return a->start < b->start; };
    const bool inOrder = std::is_sorted(incoming.begin(), incoming.end(), byStart);
    // Nothing of this list stays and every event of the source comes in, in start order: the
    // merge would give the source's events as they lie, so the source's storage is taken.
    if (moveIncoming && inOrder && int32(incoming.size()) == source.events.Count()
        && std::all_of(events.begin(), events.end(),
            [&](const PhraseNoteEvent& event) { return event.flags == NOTE_DELETED || inSpan(event); })) {
        const int32 growthStep = events.GrowthStep();
        events = std::move(source.events);
        events.SetGrowthStep(growthStep);
        return;
    }
    if (!inOrder)
        std::stable_sort(incoming.begin(), incoming.end(), byStart);
    // Each incoming event goes before the first event left that starts after it; the events
    // passed for one incoming event start at or before every later one, so one forward walk
    // finds every place, whatever order the events left are in.
    TArray<PhraseNoteEvent> merged;
    merged.SetGrowthStep(events.GrowthStep());
    merged.Reserve(events.Count() + int32(incoming.size()));
    const int32 count = events.Count();
    int32 next = 0;
    const auto passKeptUpTo = [&](int64 limit) {
        for (; next < count; ++next) {
            PhraseNoteEvent& event = events[next];
            if (event.flags == NOTE_DELETED || inSpan(event))
                continue;
            if (event.start > limit)
                break;
            merged.Add(std::move(event));
        }
    };
    for (PhraseNoteEvent* event : incoming) {
        passKeptUpTo(event->start);
        if (moveIncoming)
            merged.Add(std::move(*event));
        else
            merged.Add(PhraseNoteEvent(*event));
    }
    passKeptUpTo(INT64_MAX);
    events = std::move(merged);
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
