// PhraseNoteList: repeating the events every period up to an end.
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

void PhraseNoteList::RepeatOrCut(int32 period, int32 end)
{
    if (period <= 0)
        return;
    if (end < period) {
        RemoveFrom(end);
        for (PhraseNoteEvent& event : events)
            CutEventAt(event, end);
        return;
    }
    const int32 count = events.Count();
    for (int64 shift = period; shift < end; shift += period) {
        for (int32 i = 0; i < count; ++i) {
            const int64 start = shift + events[i].start;
            if (start >= end)
                return;
            PhraseNoteEvent copy(events[i]);
            copy.start = int32(start);
            CutEventAt(copy, end);
            events.Add(std::move(copy));
        }
    }
}
