// Cutting a phrase note list into segments and merging them down to a number: the first half
// of RearrangeSegments and SwapSegments.
#pragma once

#include "core/TArray.h"
#include "core/Types.h"
#include "music/notes/NoteSegment.h"

class PhraseNoteList;

struct SegmentingRules {
    // 0 or less: cut where the phrase's notes end; else every step ticks.
    int32 step = 0;
    // Above 0 a step line cuts across a held note, else it is passed over; 2 also gives each
    // segment the notes still sounding into it.
    int32 cutMode = 0;
    // The length to cover.
    int32 length = 0;
    // At least 1.
    int32 maximum = 1;
    // Marks the segments holding a locked event and merges neighbouring locked ones first.
    bool withLocks = false;
};

// Fills the emptied array with merged segments, ids and event indices set; the number of
// segments cut before merging.
int32 MakeNoteSegments(const PhraseNoteList& list, const SegmentingRules& rules, TArray<NoteSegment>& segments);
