// PhraseNoteList: construction, copying, access, the sorted insertion and the pastes.
#include "music/notes/PhraseNoteList.h"

#include <functional>
#include <utility>

#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr int32 kStepNote = 60;
constexpr int32 kStepVelocity = 255;

} // namespace

PhraseNoteList::PhraseNoteList()
{
    events.SetGrowthStep(kGrowthStep);
}

PhraseNoteList::PhraseNoteList(int32 length) : len(length)
{
    events.SetGrowthStep(kGrowthStep);
}

PhraseNoteList::PhraseNoteList(int32 length, uint32 step) : len(length)
{
    events.SetGrowthStep(kGrowthStep);
    // A step of 0 would never advance the loop below.
    if (step == 0)
        return;
    // The sum is formed in 64 bits, so it cannot overflow near the largest length. A length of
    // 1000 with a step of 256 gives starts 0, 256 and 512; a fourth event would end at 1024.
    for (int64 start = 0; start + step <= length; start += step)
        events.Add(PhraseNoteEvent(int32(start), int32(step), kStepNote, kStepVelocity));
}

PhraseNoteList::PhraseNoteList(const PhraseNoteList& other) : len(other.len), events(other.events) {}

PhraseNoteList& PhraseNoteList::operator=(const PhraseNoteList& other)
{
    if (&other != this) {
        len = other.len;
        events = other.events;
    }
    return *this;
}

void PhraseNoteList::Swap(PhraseNoteList& other)
{
    std::swap(len, other.len);
    std::swap(events, other.events);
}

void PhraseNoteList::TakeAsCopied(PhraseNoteList& other)
{
    if (&other != this) {
        len = other.len;
        events = std::move(other.events);
    }
    // This runs even when the list takes from itself, so the events end up as copies would in that
    // case too.
    for (PhraseNoteEvent& event : events)
        event.KeepAsCopied();
}

void PhraseNoteList::Clear()
{
    events.FreeStorage();
}

void PhraseNoteList::Reset(int32 length)
{
    Clear();
    // A negative length empties the list but keeps the length it had.
    if (length >= 0)
        len = length;
}

PhraseNoteEvent* PhraseNoteList::GetEvent(int32 index)
{
    const int32 count = events.Count();
    if (count == 0)
        return nullptr;
    // An index of -5 gives the first event and 99 in a list of three gives the last, so callers
    // cannot use null to detect a bad index. The pointer goes stale when the array moves or shifts
    // its events.
    return &events[index < 0 ? 0 : (index >= count ? count - 1 : index)];
}

int32 PhraseNoteList::AddEvent(const PhraseNoteEvent& event)
{
    events.Add(event);
    return events.Count() - 1;
}

void PhraseNoteList::AppendEvent(const PhraseNoteEvent& event)
{
    events.Add(event);
}

int32 PhraseNoteList::InsertSorted(const PhraseNoteEvent& event, bool replace)
{
    const int32 count = events.Count();
    const int32 start = event.start;
    // The first of the deleted events right before the insertion place, or -1.
    int32 reused = -1;
    int32 place = count;
    for (int32 i = 0; i < count; ++i) {
        const PhraseNoteEvent& at = events[i];
        if (at.flags == NOTE_DELETED) {
            if (reused < 0)
                reused = i;
        } else if (at.start > start) {
            place = i;
            break;
        } else {
            // A live event ends the run of deleted ones, so only a run touching the insertion
            // place is reused. With starts 0, 100 (deleted), 200, 300 (deleted), 400, inserting at
            // 250 resets at 200 and then takes the slot of 300.
            reused = -1;
        }
    }
    if (reused >= 0) {
        // The slot before the run's first deleted event is live, so it is the neighbour to
        // overwrite; the deleted slot then stays unused.
        if (replace && reused > 0 && events[reused - 1].start == start) {
            events[reused - 1].CopyFrom(event);
            return reused - 1;
        }
        events[reused].CopyFrom(event);
        if (replace && reused > 0)
            CutEventAt(events[reused - 1], start);
        return reused;
    }
    // No deleted event lies directly before the place here, as it would have been reused above, so
    // place - 1 is a live event.
    if (replace && place > 0 && events[place - 1].start == start) {
        events[place - 1].CopyFrom(event);
        return place - 1;
    }
    // The copy is taken before the array may grow under the event.
    events.Insert(PhraseNoteEvent(event), place);
    if (replace && place > 0)
        CutEventAt(events[place - 1], start);
    return place;
}

int32 PhraseNoteList::InsertCuttingSameNote(const PhraseNoteEvent& event, int32 minimum)
{
    // The copy can be shortened below, and it keeps its values if the argument is itself an event
    // of this list that the first loop cuts.
    PhraseNoteEvent copy(event);
    const int32 count = events.Count();
    int32 searchFrom = 0;
    for (int32 i = 0; i < count; ++i) {
        PhraseNoteEvent& sounding = events[i];
        if (sounding.start > copy.start || EventEnd(sounding) <= copy.start || !copy.IsSameNote(sounding))
            continue;
        // Tested before anything is written, which is what leaves the list unchanged on -1. An
        // event at 0 lasting 480 and a copy at 100 fail with a minimum of 120; with 96 the event
        // is cut to 100.
        if (int64(copy.start) - sounding.start < minimum)
            return -1;
        sounding.length = SaturateToInt32(int64(copy.start) - sounding.start);
        searchFrom = i + 1;
        break;
    }
    // Relies on start order: the first same note found inside the copy is the nearest. A copy at
    // 100 lasting 200 with the next one at 240 is cut to 140.
    for (int32 i = searchFrom; i < count; ++i) {
        const PhraseNoteEvent& next = events[i];
        if (next.start > copy.start && next.start < EventEnd(copy) && copy.IsSameNote(next)) {
            copy.length = SaturateToInt32(int64(next.start) - copy.start);
            break;
        }
    }
    return InsertSorted(copy, false);
}

bool PhraseNoteList::clearFlagsOfLiveEvents(uint32 bits)
{
    // A deleted event keeps its whole flag word: clearing a bit would bring it back.
    bool had = false;
    for (PhraseNoteEvent& event : events) {
        if (event.flags == NOTE_DELETED)
            continue;
        // The bits are read before they are cleared, or the answer would be false for each event.
        had = had || (event.flags & bits) != 0;
        event.flags &= ~bits;
    }
    return had;
}

void PhraseNoteList::PasteEvents(const PhraseNoteList& other, int32 shift)
{
    // Inserting changes the array being walked, so a list pasted into itself is read from a
    // separate copy.
    if (&other == this) {
        const PhraseNoteList source(other);
        PasteEvents(source, shift);
        return;
    }
    clearFlagsOfLiveEvents(NOTE_SELECTED);
    for (const PhraseNoteEvent& event : other.events) {
        PhraseNoteEvent copy = ShiftedCopy(event, shift);
        // Stops instead of skipping, which counts on the other list being in start order.
        if (copy.start >= len)
            break;
        copy.flags |= NOTE_SELECTED;
        InsertSorted(copy, false);
    }
}

void PhraseNoteList::InsertShiftedEvents(const TArray<PhraseNoteEvent>& source, int32 shift, int32 end)
{
    insertShiftedUntil(source, shift, end);
}

// The 64-bit end lets a caller pass a bound beyond any 32-bit start, so that no event stops the
// walk.
void PhraseNoteList::insertShiftedUntil(const TArray<PhraseNoteEvent>& source, int32 shift, int64 end)
{
    if (&source == &events) {
        const TArray<PhraseNoteEvent> copy(source);
        insertShiftedUntil(copy, shift, end);
        return;
    }
    for (const PhraseNoteEvent& event : source) {
        const PhraseNoteEvent copy = ShiftedCopy(event, shift);
        if (copy.start >= end)
            break;
        InsertSorted(copy, false);
    }
}

void PhraseNoteList::PasteEventArray(const PhraseNoteEvent* first, int32 count)
{
    if (first == nullptr || count <= 0)
        return;
    // std::less orders pointers into unrelated arrays consistently, which the plain < operator
    // does not promise.
    const std::less<const PhraseNoteEvent*> before;
    const PhraseNoteEvent* storage = events.Items();
    // Events lying in this list's own storage are copied out first, since inserting may shift them
    // or reallocate the array. The second call then sees separate storage and goes on to the
    // insertion.
    if (storage != nullptr && !before(first, storage) && before(first, storage + events.Capacity())) {
        TArray<PhraseNoteEvent> copy;
        copy.Reserve(count);
        for (int32 i = 0; i < count; ++i)
            copy.Add(first[i]);
        PasteEventArray(copy.Items(), copy.Count());
        return;
    }
    clearFlagsOfLiveEvents(NOTE_SELECTED);
    for (int32 i = 0; i < count; ++i) {
        PhraseNoteEvent copy(first[i]);
        copy.flags |= NOTE_SELECTED;
        InsertSorted(copy, false);
    }
}

void PhraseNoteList::RemoveEvent(int32 index)
{
    events.RemoveAt(index);
}
