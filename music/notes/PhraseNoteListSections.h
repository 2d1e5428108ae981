// PhraseNoteList::note_start: one rhythm section of a phrase note list: an onset, the time to
// the next one and the events that start there. The rhythm mapping variations read a phrase's
// rhythm as an array of them. A plain record that owns its index array: copies are deep, moves
// take the array over.
#pragma once

#include "core/TArray.h"
#include "core/Types.h"
#include "music/notes/PhraseNoteList.h"

struct PhraseNoteList::note_start {
    // The start of the section's first event, snapped when asked.
    int32 start = 0;
    // To the next section's start; for the last, to the list's length.
    int32 length = 0;
    // The section's events in the list, in list order.
    TArray<int32> eventIndices;
};
