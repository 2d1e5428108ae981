// RhythmModifierSettings: the two passes that move onsets, by a random number of ticks and by
// chosen durations.
#include "core/Saturate.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/RhythmModifierFrame.h"
#include "music/notes/RhythmModifierSettings.h"

namespace {

// Both passes turn the phrase into groups, pick the ones to change, move each picked onset and let
// offsetMode decide what happens to its length and to the groups behind it. Rebuild then puts the
// groups back into the list. Random numbers come from a local copy of the pass's stored state, so
// the settings stay const and the next run starts from the same state. A pass returns false just
// when WithinPassBound refuses the list.
constexpr int64 kDefaultDurationOffset = 64;

// -32 × n for each bit of the left set, then +32 × n for the same bit of the right set.
TArray<int64> offeredOffsets(uint32 left, uint32 right)
{
    TArray<int64> offsets;
    for (int32 n = 1; n <= 32; ++n) {
        if (OffersDuration(left, n))
            offsets.Add(-kDurationStep * n);
        if (OffersDuration(right, n))
            offsets.Add(kDurationStep * n);
    }
    // With both sets empty there is still one choice, so the index drawn from Count() never meets
    // an empty array.
    if (offsets.IsEmpty())
        offsets.Add(kDefaultDurationOffset);
    return offsets;
}

void growLength(NoteGroup& group, int64 amount)
{
    group.length = SaturateToInt32(group.length + amount);
}

} // namespace

bool RhythmModifierSettings::ApplyRandomOffsets(PhraseNoteList& list) const
{
    // The negated test makes a NaN amount count as off too.
    if (!(randomOffsetAmount > 0))
        return true;
    if (!WithinPassBound(list))
        return false;
    NoteGroupArray groups;
    CollectPassGroups(list, groups);
    rnd_context state = randomOffsetRandom;
    for (int32 i : PickGroupsToChange(groups, applyToFirstNote != 0, randomOffsetAmount, state)) {
        NoteGroup& group = groups[i];
        const int64 sounding = SoundingLength(group);
        if (sounding == 0)
            continue;
        int64 offset = randomOffsetMax != 0 ? RandomIntWith(&state, 1, randomOffsetMax) : 0;
        // The extra draw is made for direction 2 alone; 0 means earlier and other values mean
        // later.
        if (randomOffsetDirection == 0 || (randomOffsetDirection == 2 && RandomUnitFloat(&state) > 0.5f))
            offset = -offset;
        const int64 from = group.start;
        int64 to = from + offset < 0 ? 0 : from + offset;
        if (randomOffsetSnap != 0) {
            // With a grid of 64, an onset at 256 and an offset of 20, 276 rounds back to 256 and
            // the step below makes it 320; an offset of -20 ends at 192.
            to = RoundToGrid(to, randomOffsetSnap);
            // A move the grid would undo goes one line further instead.
            if (to == from && randomOffsetMax != 0)
                to += offset <= 0 ? -int64(randomOffsetSnap) : int64(randomOffsetSnap);
        }
        MoveOnset(groups, i, to, keepPreNoteRest != 0);
        switch (offsetMode) {
        case 0:
            if (to >= from && i + 1 < groups.Count() && groups[i + 1].start < to + sounding) {
                // Moved later onto the next onset: the group keeps its sound and pushes the rest.
                group.length = SaturateToInt32(sounding);
                // Puts the next onset exactly at this group's new end: sounding 256 moved from 0
                // to 64, with the next onset at 256, gives a push of 64.
                MoveFollowingGroups(groups, i, to + sounding - groups[i + 1].start);
            } else {
                // Keeps start plus length constant: moving from 256 to 192 turns length 128 into
                // 192, and both end at 384.
                growLength(group, from - to);
            }
            break;
        case 1: MoveFollowingGroups(groups, i, to - from); break;
        case 2: growLength(group, from - to); break;
        default: break;
        }
    }
    groups.Rebuild(list);
    return true;
}

bool RhythmModifierSettings::ApplyDurationOffsets(PhraseNoteList& list) const
{
    if (!(durationOffsetAmount > 0))
        return true;
    if (!WithinPassBound(list))
        return false;
    NoteGroupArray groups;
    CollectPassGroups(list, groups);
    rnd_context state = durationOffsetRandom;
    const TArray<int64> offsets = offeredOffsets(leftOffsets, rightOffsets);
    for (int32 i : PickGroupsToChange(groups, applyToFirstNote != 0, durationOffsetAmount, state)) {
        NoteGroup& group = groups[i];
        const int64 sounding = SoundingLength(group);
        if (sounding == 0)
            continue;
        const int64 offset = offsets[int32(PickFromFraction(offsets.Count(), RandomDouble(&state)))];
        const int64 from = group.start;
        const int64 to = from + offset < 0 ? 0 : from + offset;
        MoveOnset(groups, i, to, keepPreNoteRest != 0);
        switch (offsetMode) {
        case 0: {
            // The next onset stays; a group moved later stops sounding there.
            const int64 length = from + group.length - to;
            group.length = SaturateToInt32(length);
            // Moving later from 512 to 640 cuts length 256 to 128, so the sound must be cut as
            // well. After a move earlier the length grows and the sounding end stays as it was.
            if (length < sounding)
                group.end = SaturateToInt32(int64(group.sourceStart) + length);
            break;
        }
        case 1: MoveFollowingGroups(groups, i, to - from); break;
        case 2: growLength(group, from - to); break;
        default: break;
        }
    }
    groups.Rebuild(list);
    return true;
}
