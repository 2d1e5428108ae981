// PhraseNoteList: opening and closing spans of time, and shifting the events from an index.
// InsertTime and RemoveTime mark the events they remove with length -1 and take them out in
// one sweep at the end.
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr int32 kRemovedLength = -1;

// The sum is formed in 64 bits and then limited, so a large shift stops at the int32 bounds
// instead of wrapping.
void moveStart(PhraseNoteEvent& event, int64 amount)
{
    event.start = SaturateToInt32(event.start + amount);
}

void growLength(PhraseNoteEvent& event, int64 amount)
{
    event.length = SaturateToInt32(event.length + amount);
}

} // namespace

void PhraseNoteList::InsertTime(int32 position, int32 amount, bool includePosition, bool keepLengths)
{
    for (PhraseNoteEvent& event : events) {
        const bool moves = includePosition ? event.start >= position : event.start > position;
        if (moves) {
            moveStart(event, amount);
        } else {
            const int64 end = EventEnd(event);
            // With position 256 and amount 128, an event from 0 to 256 grows to 384 only if
            // includePosition is set, since its end just touches the position.
            const bool sounds = includePosition ? end >= position : end > position;
            if (sounds && !keepLengths)
                growLength(event, amount);
        }
        // The phrase length stays as it is: events pushed to len or beyond are dropped, and the
        // others are cut there.
        if (event.start >= len)
            event.length = kRemovedLength;
        else
            CutEventAt(event, len);
    }
    RemoveNegativeLengths();
}

void PhraseNoteList::RemoveTime(int32 from, int32 amount, bool keepTails, bool dropInside)
{
    const int64 to = int64(from) + amount;
    for (PhraseNoteEvent& event : events) {
        const int64 end = EventEnd(event);
        if (event.start >= to) {
            moveStart(event, -int64(amount));
        } else if (event.start < from) {
            // Removing 256 to 512 shortens an event from 128 to 640 by 256, while one from 128 to
            // 384 ends at 256.
            if (end > to)
                growLength(event, -int64(amount));
            else if (end > from)
                event.length = SaturateToInt32(int64(from) - event.start);
        } else if (end <= to || (!keepTails && dropInside)) {
            event.length = kRemovedLength;
        } else {
            // What sounds after the gap moves to its beginning: with the same span, an event from
            // 300 to 700 becomes start 256, length 188.
            event.start = from;
            event.length = SaturateToInt32(end - to);
        }
    }
    RemoveNegativeLengths();
}

// Goes by index, not by time. A negative index shifts the whole list, one past the end nothing.
void PhraseNoteList::ShiftFrom(int32 index, int32 amount)
{
    for (int32 i = index < 0 ? 0 : index; i < events.Count(); ++i)
        moveStart(events[i], amount);
}
