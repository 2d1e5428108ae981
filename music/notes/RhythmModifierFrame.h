// What the rhythm-modifier passes share: the index rule of their draws, the legato groups of
// a pass, picking the groups to change, and moving an onset and the groups after it.
#pragma once

#include "core/RandomNumbers.h"
#include "core/TArray.h"
#include "music/notes/NoteGroupArray.h"

class PhraseNoteList;

// The most note events a pass works on or makes. Every pass walks its groups again for each
// group it changes or joins, so a rhythm far larger than a phrase holds (a stored chunk on a
// whole-note rhythm broken on a fine grid) would keep its thread busy for minutes: a pass
// leaves a larger list as it is, and the break pass stops before its notes would pass this.
constexpr int32 kMostPassNotes = 2048;
// Whether the pass may work on the list.
bool WithinPassBound(const PhraseNoteList& list);

// An index 0..count-1 from a draw: 0 below 0 (or not a number), the last above 0.999, else
// count × fraction truncated.
int64 PickFromFraction(int64 count, double fraction);
// count × amount in single precision, truncated; saturating, and 0 for an amount that is not a
// number, so an amount read from a file never makes an undefined count.
int64 CountFromAmount(int64 count, float amount);

inline int64 SoundingLength(const NoteGroup& group)
{
    return int64(group.end) - group.sourceStart;
}

// Neither skipped nor holding a locked event.
inline bool IsFreeGroup(const NoteGroup& group)
{
    return group.skip == 0 && group.hasLocked == 0;
}

// The groups of a pass: legato, within 16 ticks of each onset.
void CollectPassGroups(PhraseNoteList& list, NoteGroupArray& groups);
// The indices of the groups to change, in the order to change them: the free groups (the
// first group only with firstEligible) times the amount; all of them in order when that
// reaches their count, else as many picked one by one from those left.
TArray<int32> PickGroupsToChange(const NoteGroupArray& groups, bool firstEligible, float amount, rnd_context& state);
// Adds the shift to the start of every group after the index.
void MoveFollowingGroups(NoteGroupArray& groups, int32 index, int64 shift);
// Moves the group's onset to the new start; the group before it either keeps its rest (its
// end and onset distance move along) or is cut short where the new onset would overlap it.
void MoveOnset(NoteGroupArray& groups, int32 index, int64 newStart, bool keepPreNoteRest);
// Ticks snapped to a grid like RoundTickToGrid, beyond the 32-bit range saturated first.
int64 RoundToGrid(int64 tick, int32 grid);
// The durations a bit set offers: 32 × n ticks for each bit n-1 that is set.
constexpr int64 kDurationStep = 32;
inline bool OffersDuration(uint32 bits, int32 n)
{
    return (bits & (uint32(1) << (n - 1))) != 0;
}
