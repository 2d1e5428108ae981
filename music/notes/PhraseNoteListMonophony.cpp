// PhraseNoteList: making a line monophonic, cutting at the next start and the overlap tests.
#include "core/RandomNumbers.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// MakeMonophonic marks every event from the first one at or after its end up to here.
constexpr int32 kMarkedRangeEnd = 0x7FFFFF00;

} // namespace

// Keeps one event for each start and shortens the one kept before it. Groups are found by walking
// neighbours, so events with the same start must lie next to each other in the list. Mode 0 keeps
// the lowest, mode 1 the highest, and other modes draw one at random; a negative end means no
// limit.
void PhraseNoteList::MakeMonophonic(int32 mode, int32 end, rnd_context* random)
{
    const int32 count = events.Count();
    int32 kept = -1;
    for (int32 i = 0; i < count;) {
        const int32 start = events[i].start;
        if (end >= 0 && start >= end) {
            if (kept >= 0)
                CutEventAt(events[kept], end);
            MarkDeletedInRange(start, kMarkedRangeEnd);
            break;
        }
        int32 next = i + 1;
        int32 lastValid = -1;
        for (; next < count && events[next].start == start; ++next) {
            if (HasValidNote(events[next]))
                lastValid = next;
        }
        int32 pick = i;
        if (next - i > 1) {
            if (mode == 0 || mode == 1) {
                for (int32 k = i + 1; k < next; ++k) {
                    const bool better = mode == 1 ? events[k].IsHigherThan(events[pick]) : events[k].IsLowerThan(events[pick]);
                    if (better)
                        pick = k;
                }
            } else {
                // The draw runs from the group's first event to its last valid one. In a group at
                // 4 to 7 whose last valid event is 6, there are three choices: 4, 5 and 6. When no
                // event after the first is valid, there is a single choice.
                const int32 choices = lastValid >= 0 ? lastValid - i + 1 : 1;
                pick = i + IndexFromFraction(choices, RandomDouble(random));
            }
            for (int32 k = i; k < next; ++k) {
                // The flags are assigned, not or-ed in, because PurgeDeleted compares for equality
                // and would keep an event that carried another flag too.
                if (k != pick)
                    events[k].flags = NOTE_DELETED;
            }
        }
        if (kept >= 0)
            CutEventAt(events[kept], events[pick].start);
        kept = pick;
        i = next;
    }
    if (end >= 0 && kept >= 0)
        CutEventAt(events[kept], end);
    PurgeDeleted();
}

// Works in list order, so in a chord every event but the last is cut at its own start and a
// positive length becomes 0. The last event is cut at len.
void PhraseNoteList::CutAtNextStart()
{
    const int32 count = events.Count();
    for (int32 i = 0; i < count; ++i)
        CutEventAt(events[i], i + 1 < count ? events[i + 1].start : len);
}

bool PhraseNoteList::HasOverlaps() const
{
    const int32 count = events.Count();
    // In a sorted list without negative lengths no event starting after an event's end can be
    // overlapped by it, so the scan of each event stops there.
    bool ordered = true;
    for (int32 i = 0; i < count && ordered; ++i)
        ordered = events[i].length >= 0 && (i == 0 || events[i].start >= events[i - 1].start);
    for (int32 i = 0; i < count; ++i) {
        const PhraseNoteEvent& event = events[i];
        for (int32 j = i + 1; j < count; ++j) {
            // An event starting exactly at the end must still be tested: a zero-length event at
            // 100 overlaps one that starts at 100 and lasts 50.
            if (ordered && events[j].start > EventEnd(event))
                break;
            if (EventOverlaps(event, events[j]))
                return true;
        }
    }
    return false;
}

// The indexed event is the second argument each time, which matters because the rule is not
// symmetric.
bool PhraseNoteList::OverlapsOthers(int32 index) const
{
    if (index < 0 || index >= events.Count())
        return false;
    for (int32 i = 0; i < events.Count(); ++i) {
        if (i != index && EventOverlaps(events[i], events[index]))
            return true;
    }
    return false;
}

bool PhraseNoteList::HasSameNoteOverlap() const
{
    const int32 count = events.Count();
    for (int32 i = 0; i < count; ++i) {
        const PhraseNoteEvent& event = events[i];
        // Stops at the first start not before the end, which relies on start order.
        for (int32 j = i + 1; j < count && events[j].start < EventEnd(event); ++j) {
            if (events[j].note_rendered == event.note_rendered && events[j].start >= event.start)
                return true;
        }
    }
    return false;
}

bool PhraseNoteList::IsMonophonic() const
{
    const int32 count = events.Count();
    for (int32 i = 0; i < count; ++i) {
        const PhraseNoteEvent& event = events[i];
        int32 sounding = 1;
        for (int32 j = i + 1; j < count && events[j].start < EventEnd(event); ++j) {
            const PhraseNoteEvent& later = events[j];
            const bool counts = event.length == 0 ? later.start <= event.start && event.start < EventEnd(later)
                                                  : later.start >= event.start || event.start < EventEnd(later);
            if (counts)
                ++sounding;
        }
        if (sounding >= 2)
            return false;
    }
    return true;
}

bool PhraseNoteList::IsSoundingAt(int32 position) const
{
    for (const PhraseNoteEvent& event : events) {
        // Both bounds are exclusive: an event at 0 with length 256 sounds at 1 to 255.
        if (event.start < position && position < EventEnd(event))
            return true;
    }
    return false;
}
