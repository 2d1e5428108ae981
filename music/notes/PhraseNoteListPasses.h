// What the phrase note list's passes share: an event's end, cutting, the valid-note and
// overlap rules, and the one-sweep removal (the events that stay move down over the removed
// ones, in order, so a pass costs one walk however many events go).
#pragma once

#include <utility>

#include "core/Saturate.h"
#include "core/TArray.h"
#include "music/notes/PhraseNoteEvent.h"

inline int64 EventEnd(const PhraseNoteEvent& event)
{
    return int64(event.start) + event.length;
}

// Where the event stands on the grid: its start before the offset that moves its sound.
inline int64 EventGridPosition(const PhraseNoteEvent& event)
{
    return int64(event.start) - event.offset;
}

// Ends the event at the tick when it sounds past it; one ending at or before it stays.
inline void CutEventAt(PhraseNoteEvent& event, int64 tick)
{
    if (EventEnd(event) > tick)
        event.length = SaturateToInt32(tick - event.start);
}

inline bool HasValidNote(const PhraseNoteEvent& event)
{
    return event.note_rendered >= 0 && event.note_rendered <= 127;
}

// The engine's overlap rule for A against B, used as it stands (it is not symmetric): a
// zero-length A overlaps B when B holds it; otherwise A overlaps B when B starts inside A, or
// when B ends after A's start and either ends inside A or starts before A's end.
inline bool EventOverlaps(const PhraseNoteEvent& a, const PhraseNoteEvent& b)
{
    const int64 aStart = a.start;
    const int64 aEnd = EventEnd(a);
    const int64 bStart = b.start;
    const int64 bEnd = EventEnd(b);
    if (a.length == 0)
        return bStart <= aStart && aStart < bEnd;
    return (aStart <= bStart && bStart < aEnd) || (aStart < bEnd && (bEnd <= aEnd || bStart < aEnd));
}

// A copy of the event moved by shift ticks (saturating).
inline PhraseNoteEvent ShiftedCopy(const PhraseNoteEvent& event, int32 shift)
{
    PhraseNoteEvent copy(event);
    copy.start = SaturateToInt32(int64(event.start) + shift);
    return copy;
}

// Removes every event for which picks(event, index) is true; index is the event's place
// before the sweep. The freed slots at the end are left at their defaults.
template <typename Predicate>
void RemoveEventsWhere(TArray<PhraseNoteEvent>& events, Predicate picks)
{
    const int32 count = events.Count();
    int32 kept = 0;
    for (int32 i = 0; i < count; ++i) {
        if (picks(events[i], i))
            continue;
        if (kept != i)
            events[kept] = std::move(events[i]);
        ++kept;
    }
    for (int32 i = kept; i < count; ++i)
        events[i] = PhraseNoteEvent();
    events.SetCount(kept);
}
