// PhraseNoteList: removing events by position, truncating, clipping to a length and clearing a
// span of notes.
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// CutToLength clears everything from the length up to here.
constexpr int32 kClearedRangeEnd = 0x7FFF0000;

} // namespace

void PhraseNoteList::RemoveEventsAt(int32 position)
{
    RemoveEventsWhere(events, [&](const PhraseNoteEvent& event, int32) { return event.start == position; });
}

void PhraseNoteList::RemoveFrom(int32 position)
{
    RemoveEventsWhere(events, [&](const PhraseNoteEvent& event, int32) { return event.start >= position; });
}

void PhraseNoteList::TruncateAt(int32 position)
{
    for (PhraseNoteEvent& event : events) {
        if (event.start >= position)
            event.note_rendered = kCutNote;
        else
            CutEventAt(event, position);
    }
    RemoveNonNotes();
}

void PhraseNoteList::ClipBeforeZero()
{
    for (PhraseNoteEvent& event : events) {
        const int64 end = EventEnd(event);
        if (end <= 0) {
            event.note_rendered = kCutNote;
        } else if (event.start < 0) {
            event.length = SaturateToInt32(end);
            event.start = 0;
        }
    }
    RemoveNonNotes();
}

void PhraseNoteList::ClearSpan(int32 from, int32 span, bool keepTails, bool dropPartial)
{
    // A negative span is empty: taken literally, a note across its ends would be cut at its
    // start and copied again from its (earlier) end.
    if (span <= 0)
        return;
    const int32 to = SaturateToInt32(int64(from) + span);
    // Tails inserted behind the scan are visited again; they start at the span's end and so
    // are left alone, as is an event the scan meets again after it was cut.
    for (int32 i = 0; i < events.Count(); ++i) {
        PhraseNoteEvent& event = events[i];
        const int64 end = EventEnd(event);
        if (event.start >= to || end <= from)
            continue;
        if (event.start >= from) {
            if (end <= to || dropPartial || !keepTails) {
                event.note_rendered = kCutNote;
            } else {
                event.start = to;
                event.length = SaturateToInt32(end - to);
            }
            continue;
        }
        if (dropPartial) {
            event.note_rendered = kCutNote;
            continue;
        }
        event.length = SaturateToInt32(int64(from) - event.start);
        if (keepTails && end > to) {
            PhraseNoteEvent tail(event);
            tail.start = to;
            tail.length = SaturateToInt32(end - to);
            InsertSorted(tail, false);
        }
    }
    RemoveNonNotes();
}

void PhraseNoteList::RemoveNegativeLengths()
{
    RemoveEventsWhere(events, [](const PhraseNoteEvent& event, int32) { return event.length < 0; });
}

bool PhraseNoteList::ClipToLength(int32 length, bool dropLeading)
{
    const int32 limit = length <= 0 ? len : length;
    bool changed = false;
    RemoveEventsWhere(events, [&](PhraseNoteEvent& event, int32) {
        const int64 grid = EventGridPosition(event);
        if (grid < 0) {
            // An event moved to grid position 0 is not checked against the length.
            changed = true;
            if (dropLeading)
                return true;
            event.length = SaturateToInt32(event.length + grid);
            event.start = event.offset;
            return event.length < 1;
        }
        if (EventEnd(event) <= limit)
            return false;
        changed = true;
        if (event.start >= limit)
            return true;
        event.length = SaturateToInt32(int64(limit) - event.start);
        return false;
    });
    return changed;
}

void PhraseNoteList::CutToLength(int32 length)
{
    ClipToLength(length, false);
    MarkDeletedInRange(length, kClearedRangeEnd);
    PurgeDeleted();
    RepeatOrCut(length, len);
}
