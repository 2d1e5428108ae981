// PhraseNoteList: the selection, duplicating, splitting and joining events, and merging
// repeated notes.
#include <algorithm>

#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// A join or repeat reaches this far back (or forward) from an event.
constexpr int32 kRepeatReach = 256;

// Tests only the bit. A deleted event has every bit set and passes too, so code that must leave it
// out also compares flags with NOTE_DELETED.
bool isSelected(const PhraseNoteEvent& event)
{
    return (event.flags & NOTE_SELECTED) != 0;
}

// Needs count to be at least 1, as std::clamp requires its lower bound not to exceed the upper;
// callers return on an empty list first. With 4 events, index 9 becomes 3 and -2 becomes 0.
int32 clampIndex(int32 index, int32 count)
{
    return std::clamp(index, 0, count - 1);
}

} // namespace

bool PhraseNoteList::DeselectAll()
{
    return clearFlagsOfLiveEvents(NOTE_SELECTED);
}

void PhraseNoteList::SelectAll()
{
    for (PhraseNoteEvent& event : events)
        event.flags |= NOTE_SELECTED;
}

void PhraseNoteList::SelectEvent(int32 index)
{
    if (index >= 0 && index < events.Count())
        events[index].flags |= NOTE_SELECTED;
}

// Answers -1 both when nothing is selected and when more than one event is, so callers cannot tell
// the two apart from this result.
int32 PhraseNoteList::SingleSelectedIndex() const
{
    int32 found = -1;
    for (int32 i = 0; i < events.Count(); ++i) {
        if (!isSelected(events[i]))
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

bool PhraseNoteList::AnySelected() const
{
    return std::any_of(events.begin(), events.end(), isSelected);
}

int32 PhraseNoteList::CountSelected() const
{
    return int32(std::count_if(events.begin(), events.end(), isSelected));
}

void PhraseNoteList::ClearFlagBit11()
{
    clearFlagsOfLiveEvents(NOTE_NO_PICK);
}

void PhraseNoteList::LockUnselected()
{
    for (PhraseNoteEvent& event : events) {
        if (!isSelected(event))
            event.flags |= NOTE_LOCKED;
    }
}

void PhraseNoteList::UnlockUnselected()
{
    // Clearing a bit cannot bring a deleted event back here: its selection bit is set, so the test
    // passes over it.
    for (PhraseNoteEvent& event : events) {
        if (!isSelected(event))
            event.flags &= ~NOTE_LOCKED;
    }
}

// Of each original and its copy, the one later in the list ends up selected.
void PhraseNoteList::DuplicateSelected()
{
    for (int32 i = 0; i < events.Count(); ++i) {
        // A deleted event has every bit, the selection too, but is no selected note.
        if (!isSelected(events[i]) || events[i].flags == NOTE_DELETED)
            continue;
        PhraseNoteEvent copy(events[i]);
        if (i + 1 < events.Count()) {
            copy.flags &= ~NOTE_SELECTED;
            // The copy goes in before the original, which moves to i + 1. The extra step skips it;
            // otherwise the still selected original would be duplicated again and again.
            events.Insert(std::move(copy), i);
            ++i;
        } else {
            // At the end of the list the copy comes last and keeps the selection, taken before
            // this line clears it on the original. Without the return the loop would reach that
            // selected copy and never end.
            events[i].flags &= ~NOTE_SELECTED;
            events.Add(std::move(copy));
            return;
        }
    }
}

// Cuts only strictly inside the event, so neither half is empty. An event from 0 to 512 cut at 128
// gives lengths 128 and 384; a position of 0 or 512 changes nothing.
void PhraseNoteList::SplitEvent(int32 index, int32 position, bool deselectFirst)
{
    if (events.Count() == 0)
        return;
    const int32 i = clampIndex(index, events.Count());
    const PhraseNoteEvent& event = events[i];
    const int64 end = EventEnd(event);
    if (!(event.start < position && position < end))
        return;
    PhraseNoteEvent second(event);
    second.start = position;
    second.length = SaturateToInt32(end - position);
    events[i].length = SaturateToInt32(int64(position) - events[i].start);
    // A deleted event is known by its whole flags value, so clearing one bit would make it look
    // live.
    if (deselectFirst && events[i].flags != NOTE_DELETED)
        events[i].flags &= ~NOTE_SELECTED;
    // Comes last because inserting may move the storage that the reference to the first half
    // points into.
    events.Insert(std::move(second), i + 1);
}

void SplitEventsAtPositions(PhraseNoteList& list, const TArray<int32>& positions, bool selectedOnly)
{
    for (int32 position : positions) {
        for (int32 i = 0; i < list.CountEvents(); ++i) {
            const PhraseNoteEvent& event = list.events[i];
            if (selectedOnly && !isSelected(event))
                continue;
            // Relies on ascending starts. The comparison is strict because a second half just
            // inserted starts exactly at position, and overlapping events behind it still have to
            // be looked at.
            if (event.start > position)
                break;
            // Both halves keep their selection, so a further position can cut them again when
            // selectedOnly is set.
            if (event.start < position && EventEnd(event) > position)
                list.SplitEvent(i, position, false);
        }
    }
}

bool PhraseNoteList::SplitAtPositions(const TArray<int32>& positions, bool selectedOnly)
{
    SplitEventsAtPositions(*this, positions, selectedOnly);
    // Second halves sit right behind their first halves, which breaks the order when notes
    // overlap: cutting 0 to 512 at 256 puts a start of 256 ahead of an event starting at 64.
    return SortEvents();
}

void PhraseNoteList::JoinWithNeighbour(int32 index, bool backwards)
{
    const int32 count = events.Count();
    if (count == 0)
        return;
    const int32 i = clampIndex(index, count);
    PhraseNoteEvent& event = events[i];
    if (!backwards) {
        // Forwards there is no limit on the gap: the first later event in list order with the same
        // note, starting at or after this one's end, is joined. The silence between them becomes
        // part of the note.
        for (int32 j = i + 1; j < count; ++j) {
            const PhraseNoteEvent& later = events[j];
            if (later.note_rendered != event.note_rendered || later.start < EventEnd(event))
                continue;
            event.length = SaturateToInt32(EventEnd(later) - event.start);
            events.RemoveAt(j);
            return;
        }
        return;
    }
    int32 chosen = -1;
    int64 chosenGap = 0;
    for (int32 j = 0; j < i; ++j) {
        const PhraseNoteEvent& earlier = events[j];
        const int64 gap = int64(event.start) - EventEnd(earlier);
        if (earlier.note_rendered != event.note_rendered || gap < 0 || gap > kRepeatReach)
            continue;
        // The nearest predecessor wins; between equal gaps the one earlier in the list stays
        // chosen.
        if (chosen < 0 || gap < chosenGap) {
            chosen = j;
            chosenGap = gap;
        }
    }
    if (chosen < 0)
        return;
    // The end has to be read before start changes. An event from 512 to 768 joined to one from 256
    // to 448 gets start 256 and length 512.
    const int64 end = EventEnd(event);
    event.start = events[chosen].start;
    event.length = SaturateToInt32(end - event.start);
    // Removing a lower index shifts this event down, so the reference to it must not be used
    // afterwards.
    events.RemoveAt(chosen);
}

// Gaps from 0 to kRepeatReach count, both bounds included; overlapping notes do not. Backwards
// this matches what JoinWithNeighbour accepts, but forwards that method can also join across a
// wider gap.
bool PhraseNoteList::HasCloseRepeat(int32 index, bool backwards) const
{
    const int32 count = events.Count();
    if (count == 0)
        return false;
    const int32 i = clampIndex(index, count);
    const PhraseNoteEvent& event = events[i];
    if (!backwards) {
        for (int32 j = i + 1; j < count; ++j) {
            const int64 gap = int64(events[j].start) - EventEnd(event);
            if (events[j].note_rendered == event.note_rendered && gap >= 0 && gap <= kRepeatReach)
                return true;
        }
        return false;
    }
    for (int32 j = 0; j < i; ++j) {
        const int64 gap = int64(event.start) - EventEnd(events[j]);
        if (events[j].note_rendered == event.note_rendered && gap >= 0 && gap <= kRepeatReach)
            return true;
    }
    return false;
}

// Folds later events into earlier ones wherever the predicate agrees. The result is the last
// remaining index, not the number of merges: -1 for an empty list.
template <typename Merges>
int32 PhraseNoteList::mergeRepeats(bool selectedOnly, Merges merges)
{
    for (int32 a = 0; a < events.Count(); ++a) {
        if (selectedOnly && !isSelected(events[a]))
            continue;
        for (int32 b = a + 1; b < events.Count();) {
            PhraseNoteEvent& first = events[a];
            const PhraseNoteEvent& later = events[b];
            if (selectedOnly && !isSelected(later)) {
                ++b;
                continue;
            }
            const int64 firstGrid = EventGridPosition(first);
            const int64 laterGrid = EventGridPosition(later);
            // The distance is the first event's end minus the later one's position: 0 when they
            // touch, negative for a gap, positive for an overlap. Length 128 from 0 and a repeat
            // at 160 give -32.
            if (!merges(first, later, firstGrid + first.length - laterGrid)) {
                ++b;
                continue;
            }
            // A repeat that ends inside the first event is absorbed without shortening it.
            if (laterGrid + later.length >= firstGrid + first.length)
                first.length = SaturateToInt32(laterGrid + later.length - firstGrid);
            // b stays put because the next event slides into its place; it is then tested against
            // the extended end, so chains of repeats collapse into one.
            events.RemoveAt(b);
        }
    }
    return events.Count() - 1;
}

namespace {

// Flags must match entirely, so a selected and an unselected event count as different here.
bool sameDescriptionAndFlags(const PhraseNoteEvent& a, const PhraseNoteEvent& b)
{
    return a.note_index == b.note_index && a.steps == b.steps && a.semi == b.semi && a.oct == b.oct
        && a.flags == b.flags;
}

bool within(int64 distance, int32 tolerance)
{
    return (distance < 0 ? -distance : distance) <= tolerance;
}

} // namespace

int32 PhraseNoteList::MergeRepeatedNotes(bool selectedOnly, int32 tolerance)
{
    return mergeRepeats(selectedOnly, [&](const PhraseNoteEvent& a, const PhraseNoteEvent& b, int64 distance) {
        if (!within(distance, tolerance))
            return false;
        // Without a rendered note above 0 there is no pitch to compare, so the description
        // decides.
        return a.note_rendered > 0 ? b.note_rendered == a.note_rendered : sameDescriptionAndFlags(a, b);
    });
}

int32 PhraseNoteList::MergeRepeatedNotesExcept(const TArray<int32>& positions, int32 tolerance)
{
    return mergeRepeats(false, [&](const PhraseNoteEvent& a, const PhraseNoteEvent& b, int64 distance) {
        if (!within(distance, tolerance) || a.note_rendered < 0)
            return false;
        const bool same = a.note_rendered > 0 ? b.note_rendered == a.note_rendered : sameDescriptionAndFlags(a, b);
        if (!same)
            return false;
        const int64 laterGrid = EventGridPosition(b);
        // A repeat on a listed position remains an event of its own, and still absorbs repeats
        // that follow it.
        return std::none_of(positions.begin(), positions.end(), [&](int32 p) { return p == laterGrid; });
    });
}
