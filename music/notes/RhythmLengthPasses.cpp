// RhythmModifierSettings: the passes that change how long groups sound and the rests after
// them.
#include "core/Saturate.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/RhythmModifierFrame.h"
#include "music/notes/RhythmModifierSettings.h"

namespace {

// The shortest sound a shortening leaves without a grid, and the rest offered by an empty set.
constexpr int64 kShortestSound = 32;
constexpr int64 kDefaultRest = 64;

// Gives the group the new rest: by lengthening its onset distance and moving the groups after
// it, or by ending its sound earlier (at least 32 ticks of it) so that the next onset stays.
void setRest(NoteGroupArray& groups, int32 index, int64 rest, int64 newRest, bool adjustFollowing)
{
    NoteGroup& group = groups[index];
    // The sounding end stays put, so the longer onset distance alone makes the rest. With length
    // 256 and 192 ticks of sound the rest is 64; a new rest of 128 gives length 320 and moves the
    // later groups by 64.
    if (adjustFollowing) {
        group.length = SaturateToInt32(group.length + (newRest - rest));
        MoveFollowingGroups(groups, index, newRest - rest);
        return;
    }
    // The onset distance is fixed here, so the sound takes what the rest leaves, and a smaller
    // rest than before lengthens it. The floor wins over the rest: length 128 with a new rest of
    // 192 still sounds 32 ticks and rests 96.
    const int64 sound = int64(group.length) - newRest;
    group.end = SaturateToInt32(int64(group.sourceStart) + (sound > kShortestSound ? sound : kShortestSound));
}

int64 restOf(const NoteGroup& group)
{
    // Negative when the group sounds on past its onset distance.
    return int64(group.length) - SoundingLength(group);
}

} // namespace

bool RhythmModifierSettings::ApplyNoteLengths(PhraseNoteList& list) const
{
    // Written as a negated comparison so that an amount that is not a number also skips the pass.
    if (!(lengthAmount > 0))
        return true;
    if (!WithinPassBound(list))
        return false;
    NoteGroupArray groups;
    CollectPassGroups(list, groups);
    rnd_context state = lengthRandom;
    // The picks are drawn first, and the random changes of mode 3 go on from the same state, so
    // changing the order or number of draws changes the rhythm that stored settings give.
    for (int32 i : PickGroupsToChange(groups, true, lengthAmount, state)) {
        NoteGroup& group = groups[i];
        if (SoundingLength(group) == 0)
            continue;
        if (lengthMode == 1) {
            // Legato moves no onsets, so neither the snapping nor the shift of later groups
            // applies; the last group sounds to the list's end.
            group.end = i + 1 < groups.Count() ? groups[i + 1].start : list.len;
            continue;
        }
        const int64 end = group.end;
        int64 change = lengthOffset;
        // Measured from the old end, so that adding it below puts the end at sourceStart +
        // lengthOffset.
        if (lengthMode == 0)
            change = int64(lengthOffset) + group.sourceStart - end;
        else if (lengthMode == 3)
            change = lengthOffset != 0 ? RandomIntWith(&state, 1, lengthOffset) : 0;
        int64 newEnd = end + change;
        if (lengthSnap != 0) {
            newEnd = RoundToGrid(newEnd, lengthSnap);
            if (newEnd == end && lengthOffset != 0)
                newEnd += change <= 0 ? -int64(lengthSnap) : int64(lengthSnap);
            // At least one grid step of sound remains. The limit counts from the onset, so an
            // onset off the grid can leave the end off it too: onset 10 on a grid of 32 gives 42.
            const int64 shortest = int64(group.sourceStart) + lengthSnap;
            newEnd = newEnd < shortest ? shortest : newEnd;
        } else {
            const int64 shortest = int64(group.sourceStart) + kShortestSound;
            newEnd = newEnd < shortest ? shortest : newEnd;
        }
        group.end = SaturateToInt32(newEnd);
        // Taken again from the final end, because snapping, the shortest length and saturation may
        // have altered it; the later groups must move by what really happened for the rest to stay
        // the same.
        change = int64(group.end) - end;
        if (lengthAdjustFollowing != 0) {
            group.length = SaturateToInt32(group.length + change);
            MoveFollowingGroups(groups, i, change);
        }
    }
    groups.Rebuild(list);
    return true;
}

bool RhythmModifierSettings::ApplyRests(PhraseNoteList& list) const
{
    if (!(restAmount > 0))
        return true;
    if (!WithinPassBound(list))
        return false;
    NoteGroupArray groups;
    CollectPassGroups(list, groups);
    rnd_context state = restRandom;
    for (int32 i : PickGroupsToChange(groups, true, restAmount, state)) {
        const int64 rest = restOf(groups[i]);
        int64 newRest = restOffset;
        if (restMode != 0) {
            // An offset of 0 makes no draw in mode 2.
            const int64 change = restMode == 2 && restOffset != 0 ? RandomIntWith(&state, 1, restOffset) : restOffset;
            newRest = rest + change < 0 ? 0 : rest + change;
        }
        if (restSnap != 0) {
            newRest = RoundToGrid(newRest, restSnap);
            if (newRest == rest && restOffset != 0)
                newRest -= restSnap;
        }
        setRest(groups, i, rest, newRest, restAdjustFollowing != 0);
    }
    groups.Rebuild(list);
    return true;
}

bool RhythmModifierSettings::ApplySetRests(PhraseNoteList& list) const
{
    if (!(setRestAmount > 0))
        return true;
    if (!WithinPassBound(list))
        return false;
    NoteGroupArray groups;
    CollectPassGroups(list, groups);
    rnd_context state = setRestRandom;
    TArray<int64> rests;
    for (int32 n = 1; n <= 32; ++n) {
        // The default bits, 34, give n = 2 and n = 6, so rests of 64 and 192 ticks.
        if (OffersDuration(restChoices, n))
            rests.Add(kDurationStep * n);
    }
    // The draw below needs at least one entry to index.
    if (rests.IsEmpty())
        rests.Add(kDefaultRest);
    for (int32 i : PickGroupsToChange(groups, true, setRestAmount, state)) {
        const int64 newRest = rests[int32(PickFromFraction(rests.Count(), RandomDouble(&state)))];
        setRest(groups, i, restOf(groups[i]), newRest, restAdjustFollowing != 0);
    }
    groups.Rebuild(list);
    return true;
}
