// RhythmModifierSettings: joining neighbouring groups into one onset.
#include "core/Saturate.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/RhythmModifierFrame.h"
#include "music/notes/RhythmModifierSettings.h"

namespace {

// A pair the join count counts: neither group skipped, the earlier one without a lock.
bool isCountedPair(const NoteGroupArray& groups, int32 later)
{
    const NoteGroup& earlier = groups[later - 1];
    return earlier.skip == 0 && groups[later].skip == 0 && earlier.hasLocked == 0;
}

int64 combinedLength(const NoteGroupArray& groups, int32 later)
{
    return int64(groups[later - 1].length) + groups[later].length;
}

} // namespace

bool RhythmModifierSettings::ApplyJoinNotes(PhraseNoteList& list) const
{
    if (!(joinAmount > 0))
        return true;
    if (!WithinPassBound(list))
        return false;
    NoteGroupArray groups;
    CollectPassGroups(list, groups);
    rnd_context state = joinRandom;
    int64 pairs = 0;
    for (int32 i = 1; i < groups.Count(); ++i)
        pairs += isCountedPair(groups, i) ? 1 : 0;
    const int64 joins = CountFromAmount(pairs, joinAmount);
    TArray<int32> candidates;
    for (int64 join = 0; join < joins && groups.Count() >= 2; ++join) {
        // Order 0 joins only the shortest pairs; 0 stands for any pair.
        int64 most = 0;
        if (joinOrder == 0) {
            bool found = false;
            for (int32 i = 1; i < groups.Count(); ++i) {
                if (isCountedPair(groups, i) && (!found || combinedLength(groups, i) < most)) {
                    most = combinedLength(groups, i);
                    found = true;
                }
            }
            if (!found)
                break;
        }
        // Both groups free: a locked group is neither lengthened nor joined away.
        candidates.SetCount(0);
        for (int32 i = 1; i < groups.Count(); ++i) {
            if ((most == 0 || combinedLength(groups, i) <= most) && IsFreeGroup(groups[i]) && IsFreeGroup(groups[i - 1]))
                candidates.Add(i);
        }
        if (candidates.IsEmpty())
            break;
        const int32 later = candidates[int32(PickFromFraction(candidates.Count(), RandomDouble(&state)))];
        NoteGroup& second = groups[later];
        NoteGroup& first = groups[later - 1];
        if (RandomUnitFloat(&state) > 0.5f) {
            // The later group's notes start at the earlier onset and sound on to its own end.
            second.start = first.start;
            second.length = SaturateToInt32(int64(second.length) + first.length);
            second.end = SaturateToInt32(int64(second.end) + first.length);
            groups.RemoveAt(later - 1);
        } else {
            first.end = SaturateToInt32(int64(first.sourceStart) + first.length + SoundingLength(second));
            first.length = SaturateToInt32(int64(first.length) + second.length);
            groups.RemoveAt(later);
        }
    }
    groups.Rebuild(list);
    return true;
}
