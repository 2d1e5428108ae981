// The editing steps that work group by group on a phrase note list: the chord-wise commands
// cut the events into onset groups (NoteList::GetEventInfos over the list's NoteList form,
// whose members are the event indices of a list in start order) and hand each step the
// group's indices; following a rhythm fits the events under each rhythm event. Each step edits
// the list in place and leaves sorting and purging to its caller. With selectedOnly a step
// passes over the unselected events; no step edits a deleted event or reads an index outside
// the list. The split loop of the commands is SplitEventsAtPositions (PhraseNoteList.h).
#pragma once

#include "core/TArray.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "music/notes/NoteList.h"
#include "music/notes/PhraseNoteList.h"

struct rnd_context;

// The note groups of the chord-wise commands: the list's NoteList form cut into onset groups
// within the tolerance (no minimum length, groups with locked events kept), each member turned
// back into the index of the event it came from, so the list need not be in start order. A
// group's hasFixed is its skip flag: some event of it is locked (deleted events count).
void GetCommandGroups(const PhraseNoteList& list, int32 tolerance, TObjectList<NoteList::event_info*>& groups);

// Mode 0 moves each start by d1 (not before 0), mode 1 changes each length by d1, mode 2
// both, the length by d2; lengths are kept at the minimum at least. Other modes do nothing.
void OffsetGroupTiming(PhraseNoteList& list, const TArray<int32>& indices, bool selectedOnly, int32 mode, int32 d1,
    int32 minimumLength, int32 d2);
// Cuts every event of the group to end by the group's end, and keeps in bestIndex and
// bestNote the first event with a rendered note above bestNote (callers start with -1 and 0).
void ClipGroupFindHighest(PhraseNoteList& list, const TArray<int32>& indices, int32 groupStart, int32 groupLength,
    bool selectedOnly, int32& bestIndex, int16& bestNote);
// Cuts every event of the group as above and appends the unlocked ones to out.
void ClipGroupCollectUnlocked(PhraseNoteList& list, const TArray<int32>& indices, int32 groupStart,
    int32 groupLength, bool selectedOnly, TArray<int32>& out);
// The level byte becomes the velocity's low byte, expr the velocity over 127.
void SetGroupLevel(PhraseNoteList& list, const TArray<int32>& indices, bool selectedOnly, int16 velocity);
// One velocity per group without a locked event, drawn around the group's mean within the
// spread (a fraction of 0..1).
void RandomizeGroupLevels(PhraseNoteList& list, const TList<NoteList::event_info*>& groups, float spread,
    rnd_context* random, bool selectedOnly);
// Moves each unlocked inner note that turns against both neighbours (or repeats one and
// stays over a semitone from the other) one step towards them; whether one changed.
bool SmoothMelodicTurns(PhraseNoteList& list, bool selectedOnly);
// The groups that repeat the group before (the same note indices and octaves), as group
// numbers: the repeat, or, when it holds a locked note, the group before unless that does
// too.
void FindRepeatedGroups(const PhraseNoteList& list, const TList<NoteList::event_info*>& groups,
    TArray<int32>& out);

// Fits the indexed events of the chosen pitch exactly onto the rhythm event: they start
// with it, their parts after it are appended as excluded tails, and they take its
// description and rendered note, and its level with takeLevel. replaceOthers fits the other
// indexed events too (FitOtherEventsToRhythmEvent); otherwise dropHigher excludes those above
// the rhythm's note.
void FitMatchingEventsToRhythmEvent(PhraseNoteList& list, const TArray<int32>& indices, int16 chosenPitch,
    const PhraseNoteEvent& rhythm, bool replaceOthers, bool takeLevel, bool dropHigher);
// The other indexed events (all but skipIndex) start with the rhythm event and end by its
// end (tails appended excluded), take its level with takeLevel, and with dropHigher are
// excluded when above the rhythm's note.
void FitOtherEventsToRhythmEvent(PhraseNoteList& list, const TArray<int32>& indices, int32 skipIndex,
    PhraseNoteEvent rhythm, bool takeLevel, bool dropHigher, int16 rhythmNote);
