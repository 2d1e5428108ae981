// PhraseNoteList: playing the list backwards (whole, keeping its rhythm, or around the
// selection) and mirroring starts in time.
#include <utility>

#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// The start that puts the event's end where its start was, mirrored within [from, to].
int32 mirroredStart(const PhraseNoteEvent& event, int64 from, int64 to)
{
    return SaturateToInt32(from + to - EventEnd(event));
}

} // namespace

void PhraseNoteList::Reverse(bool keepRhythm, bool aroundSelection)
{
    // The selection only supplies the mirror's bounds: every event moves, selected or not, so one
    // lying after the selection lands before it.
    if (aroundSelection) {
        int32 first = -1;
        int32 last = -1;
        FirstAndLastSelected(first, last);
        if (first < 0)
            return;
        // Both bounds are read before the loop overwrites the starts. With bounds 256 and 1024, an
        // event at 300 of length 100 goes to 880.
        const int64 from = events[first].start;
        const int64 to = EventEnd(events[last]);
        for (PhraseNoteEvent& event : events)
            event.start = mirroredStart(event, from, to);
        SortEvents();
        return;
    }
    const int32 count = events.Count();
    for (int32 i = 0; i < count / 2; ++i) {
        PhraseNoteEvent& early = events[i];
        PhraseNoteEvent& late = events[count - 1 - i];
        std::swap(early, late);
        if (keepRhythm) {
            // The events have already changed slots, so swapping the starts back leaves each slot
            // its old onset while the notes run backwards.
            std::swap(early.start, late.start);
        } else {
            early.start = mirroredStart(early, 0, len);
            late.start = mirroredStart(late, 0, len);
        }
    }
    if (count % 2 == 1 && !keepRhythm) {
        PhraseNoteEvent& middle = events[count / 2];
        middle.start = mirroredStart(middle, 0, len);
    }
    // Mirroring goes by the ends, so unequal lengths can break the order: in a length of 100,
    // events 0-100 and 50-60 get starts 0 and 40.
    SortEvents();
}

void PhraseNoteList::MirrorAroundSelection()
{
    Reverse(false, true);
}

void PhraseNoteList::Mirror(bool selectedOnly)
{
    int64 from = 0;
    int64 to = len;
    if (selectedOnly) {
        int32 first = -1;
        int32 last = -1;
        FirstAndLastEditable(first, last);
        if (first < 0)
            return;
        from = events[first].start;
        to = EventEnd(events[last]);
    }
    // Events that fail the test keep their starts while others may move across them, hence the
    // sort afterwards.
    for (PhraseNoteEvent& event : events) {
        if (TakesUnlockedEdit(event, selectedOnly))
            event.start = mirroredStart(event, from, to);
    }
    SortEvents();
}
