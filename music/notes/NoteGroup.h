// NoteGroup: one rhythmic onset of a phrase note list: the events starting within a tolerance
// of the group's first start (a chord, a slightly spread strum), with where it starts, how long
// it lasts and which events belong to it. The rhythm-modifier passes edit groups and rebuild
// the list from them. A plain record that owns its two arrays: copies are deep, moves take the
// arrays over.
#pragma once

#include "core/TArray.h"
#include "core/Types.h"
#include "music/notes/PhraseNoteEvent.h"

class PhraseNoteList;

struct NoteGroup {
    NoteGroup()
    {
        eventIndices.SetGrowthStep(kGrowthStep);
        notes.SetGrowthStep(kGrowthStep);
    }

    static constexpr int32 kGrowthStep = 128;

    // Fills the target's notes with copies of this group's own notes, or, when it has none, of
    // the list events it indexes, in order (NoteGroupArray.cpp).
    void CollectNotes(const PhraseNoteList& list, NoteGroup& target) const;

    // The rhythm-modifier passes leave a skipped group alone.
    uint8 skip = 0;
    // The earliest start among the group's events; later passes may move it.
    int32 start = 0;
    // To the next group's start, or to the end of the group's notes when a rest follows.
    int32 length = 0;
    // The onset in the source list; a rebuild shifts each event by start - sourceStart.
    int32 sourceStart = 0;
    int32 lastStart = 0;
    // The latest note end among the group's events, at least start.
    int32 end = 0;
    // The onset-to-onset distance of the group before as first measured (0 for the first).
    int32 previousLength = 0;
    uint8 hasLocked = 0;
    uint8 isFirst = 0;
    uint8 isLast = 0;
    uint8 previousHasLocked = 0;
    // The mean of the events' level bytes read as signed numbers, over 127 (accent codes count
    // as -3 to -1).
    float averageVelocity = 0;
    // The group's events in the source list, ascending.
    TArray<int32> eventIndices;
    // The group's own copies of its notes; when not empty a rebuild takes them instead of the
    // indexed events.
    TArray<PhraseNoteEvent> notes;
};
