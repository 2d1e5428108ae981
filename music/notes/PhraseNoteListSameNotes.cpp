// PhraseNoteList: the duplicate and same-note passes.
#include <vector>

#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr uint32 kDescriptionFlags = 0x3FF;

// The same description byte for byte, and the same kind and state bits 0 to 9.
bool sameDescription(const PhraseNoteEvent& a, const PhraseNoteEvent& b)
{
    return a.note_index == b.note_index && a.steps == b.steps && a.semi == b.semi && a.oct == b.oct
        && (a.flags & kDescriptionFlags) == (b.flags & kDescriptionFlags);
}

bool startsWithin(const PhraseNoteEvent& partner, const PhraseNoteEvent& event, int32 tolerance)
{
    if (tolerance == 0)
        return partner.start == event.start;
    return int64(partner.start) >= int64(event.start) - tolerance && int64(partner.start) < int64(event.start) + tolerance;
}

} // namespace

int32 PhraseNoteList::RemoveDuplicates()
{
    // Removed events are marked and passed over, then all go in one sweep: the same events
    // stay as when each was removed at once and the scan went on with the one after it.
    const int32 count = events.Count();
    std::vector<uint8> removed(size_t(count), 0);
    for (int32 i = 0; i < count; ++i) {
        if (removed[size_t(i)] != 0)
            continue;
        PhraseNoteEvent& event = events[i];
        for (int32 j = i + 1; j < count; ++j) {
            if (removed[size_t(j)] != 0)
                continue;
            const PhraseNoteEvent& later = events[j];
            if (later.start > EventEnd(event))
                break;
            const bool same = sameDescription(event, later);
            if (later.start == event.start && same) {
                if (event.length < later.length) {
                    removed[size_t(j)] = 1;
                    continue;
                }
                removed[size_t(i)] = 1;
                break;
            }
            const bool sameRenderedNote = event.note_rendered >= 1 && event.note_rendered <= 127
                && later.note_rendered == event.note_rendered;
            if (later.start > event.start && (same || sameRenderedNote))
                CutEventAt(event, later.start);
        }
    }
    RemoveEventsWhere(events, [&](const PhraseNoteEvent&, int32 index) { return removed[size_t(index)] != 0; });
    return events.Count();
}

void PhraseNoteList::RemoveSameNoteOverlaps()
{
    const int32 count = events.Count();
    for (int32 i = 0; i < count; ++i) {
        PhraseNoteEvent& event = events[i];
        CutEventAt(event, len);
        for (int32 j = i + 1; j < count && events[j].start < EventEnd(event); ++j) {
            PhraseNoteEvent& later = events[j];
            if (later.note_rendered != event.note_rendered)
                continue;
            if (later.start == event.start) {
                (event.length < later.length ? later : event).note_rendered = kCondemnedNote;
                continue;
            }
            if (later.start > event.start) {
                CutEventAt(event, later.start);
                break;
            }
        }
    }
    RemoveDroppedEvents();
}

void PhraseNoteList::TrimSameNoteOverlaps()
{
    const int32 count = events.Count();
    for (int32 i = 0; i < count; ++i) {
        PhraseNoteEvent& event = events[i];
        const int64 end = EventEnd(event);
        for (int32 j = i + 1; j < count && events[j].start < end; ++j) {
            PhraseNoteEvent& later = events[j];
            if (later.note_rendered != event.note_rendered)
                continue;
            if (later.start == event.start)
                (event.length < later.length ? later : event).note_rendered = kCondemnedNote;
            else if (later.start > event.start)
                CutEventAt(event, later.start);
        }
    }
}

void PhraseNoteList::MergeSameNoteOverlaps(int32 tolerance, bool earlierStart, bool earlierEnd)
{
    // Each merge changes the first event, which may then become another's partner: the search
    // starts again from the beginning.
    for (;;) {
        const int32 count = events.Count();
        int32 first = -1;
        int32 partner = -1;
        for (int32 i = 0; i < count && partner < 0; ++i) {
            const PhraseNoteEvent& event = events[i];
            if (event.flags == NOTE_DELETED)
                continue;
            for (int32 j = i + 1; j < count; ++j) {
                const PhraseNoteEvent& other = events[j];
                if (other.flags == NOTE_DELETED || other.note_rendered != event.note_rendered)
                    continue;
                if (EventOverlaps(event, other) && startsWithin(other, event, tolerance)) {
                    first = i;
                    partner = j;
                    break;
                }
            }
        }
        if (partner < 0)
            break;
        PhraseNoteEvent& event = events[first];
        PhraseNoteEvent& other = events[partner];
        // The start and the end are each taken from one of the two notes, so the result is
        // their union or their common part and never ends where neither did.
        int64 end = EventEnd(event);
        const int64 otherEnd = EventEnd(other);
        if (earlierEnd ? otherEnd < end : otherEnd > end)
            end = otherEnd;
        if (earlierStart ? other.start < event.start : other.start > event.start)
            event.start = other.start;
        event.length = SaturateToInt32(end - event.start);
        other.flags = NOTE_DELETED;
    }
    PurgeDeleted();
}
