// PhraseNoteList: the thinning commands of the phrase tools: a random event, the short events,
// and every note of a chord but its highest.
#include "core/TObjectList.h"
#include "music/notes/NoteGroupSteps.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListDraws.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"

void PhraseNoteList::RemoveRandomEvent(rnd_context* random)
{
    if (events.IsEmpty())
        return;
    // The draw may answer its upper bound: the index stays below the count.
    RemoveEvent(RandomIndexBelow(random, events.Count()));
}

int32 PhraseNoteList::RemoveShortEvents(bool selectedOnly, int32 minimum)
{
    RemoveEventsWhere(events, [&](const PhraseNoteEvent& event, int32) {
        return TakesUnlockedEdit(event, selectedOnly) && event.length < minimum;
    });
    return events.Count();
}

void PhraseNoteList::KeepHighestOfGroups(bool selectedOnly, int32 tolerance)
{
    TObjectList<NoteList::event_info*> groups;
    GetCommandGroups(*this, tolerance, groups);
    TArray<int32> removed;
    for (const NoteList::event_info* group : groups) {
        if (group->hasFixed) {
            ClipGroupCollectUnlocked(*this, group->members, group->position, group->gap, selectedOnly, removed);
            continue;
        }
        int32 highest = -1;
        int16 highestNote = 0;
        ClipGroupFindHighest(*this, group->members, group->position, group->gap, selectedOnly, highest, highestNote);
        // Notes at or below 0 never win: a chord without a sounding note keeps none.
        for (int32 index : group->members) {
            if (index != highest && TakesEdit(events[index], selectedOnly))
                removed.Add(index);
        }
    }
    clearFlagsOfLiveEvents(NOTE_EXCLUDED);
    for (int32 index : removed)
        events[index].flags |= NOTE_EXCLUDED;
    PurgeExcluded();
    SortEvents();
    RemoveSameNoteOverlaps();
}
