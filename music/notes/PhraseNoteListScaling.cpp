// PhraseNoteList: scaling the times, rotating the starts within a length, and moving the events
// to the start of their span.
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr int32 kQuarter = 256;
// Starts further below 0 than this many lengths stay negative after a rotation.
constexpr int64 kRotationLengths = 8;

// The events' value times the factor, both in single precision, truncated toward zero.
int32 scaled(int32 value, float factor)
{
    const float product = float(value) * factor;
    return TruncateToInt32(product);
}

void moveBack(TArray<PhraseNoteEvent>& events, int32 origin)
{
    for (PhraseNoteEvent& event : events)
        event.start = SaturateToInt32(int64(event.start) - origin);
}

// The index is used unchecked, so the list must hold events; both callers return early on an empty
// one.
int64 latestEnd(const PhraseNoteList& list)
{
    int32 first = -1;
    int32 last = -1;
    list.FirstAndLastIndex(first, last);
    return EventEnd(list.events[last]);
}

} // namespace

void PhraseNoteList::ScaleTimes(int32 oldLength, int32 newLength)
{
    if (oldLength == 0)
        return;
    const float factor = float(newLength) / float(oldLength);
    for (PhraseNoteEvent& event : events) {
        // Start and length are truncated separately, so an end can fall short of its own scaled
        // value: at factor 0.5, start 3 and length 3 become 1 and 1, ending at 2 and not 3.
        event.start = scaled(event.start, factor);
        event.length = scaled(event.length, factor);
    }
}

void PhraseNoteList::Stretch(int32 oldLength, int32 newLength)
{
    ScaleTimes(oldLength, newLength);
}

void PhraseNoteList::ScaleTimesTo(int32 oldLength)
{
    ScaleTimes(oldLength, len);
}

bool PhraseNoteList::RotateStarts(int32 amount, int32 length, int32 grid)
{
    // An amount that rounds to no grid step leaves the list untouched and returns false.
    const int32 rounded = RoundTickToGrid(amount, grid);
    if (rounded == 0 || length <= 0)
        return false;
    for (PhraseNoteEvent& event : events) {
        // In a length of 1024, 900 moved by 256 wraps to 132. 100 moved by -256 gives -156, and
        // the added lengths make the remainder 868; without them it would be negative.
        const int64 start = int64(event.start) + rounded;
        if (start >= length)
            event.start = int32(start % length);
        else if (start < 0)
            event.start = int32((start + kRotationLengths * length) % length);
        else
            event.start = int32(start);
    }
    return SortEvents();
}

int32 PhraseNoteList::FitSpanToQuarters()
{
    if (events.IsEmpty())
        return 0;
    const int32 origin = FloorTickToGrid(events[0].start, kQuarter);
    // The length must be taken before the events move, as both ends are measured from the old
    // zero. A span from 300 to 900 gives origin 256, length 768 and a first start of 44.
    len = SaturateToInt32(int64(CeilTickToGrid(SaturateToInt32(latestEnd(*this)), kQuarter)) - origin);
    moveBack(events, origin);
    return origin;
}

int32 PhraseNoteList::FitSpanToNotes()
{
    if (events.IsEmpty())
        return 0;
    const int32 origin = events[0].start;
    // Without rounding, the same span from 300 to 900 gives length 600 and a first start of 0.
    len = SaturateToInt32(latestEnd(*this) - origin);
    moveBack(events, origin);
    return origin;
}
