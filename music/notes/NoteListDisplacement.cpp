// NoteList::DoRhythmDisplacement: one random change to the rhythm around one onset cluster,
// as the rhythm post-processing of phrases asks for it. With onsetMode the cluster's onset
// moves (later with delay, else earlier); without it time is inserted after the cluster (with
// delay) or removed after it. Amounts of 0 or less come from the gaps around the cluster.
#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "music/notes/NoteList.h"

namespace {

using Clusters = TObjectList<NoteList::event_info*>;

constexpr int32 kClusterTolerance = 8;
constexpr int32 kShortestAutomaticGap = 128;
constexpr int32 kShortestRemovableGap = 256;

// The automatic amount for a gap: a quarter note from a half note on, an eighth from a
// quarter, a sixteenth from an eighth; 0 (nothing to do) below.
int32 amountForGap(int32 gap)
{
    if (gap >= 512)
        return 256;
    if (gap >= 256)
        return 128;
    if (gap >= 128)
        return 64;
    return 0;
}

// As amountForGap, and a half note from a whole note on.
int32 removableAmountForGap(int32 gap)
{
    return gap >= 1024 ? 512 : amountForGap(gap);
}

// The only draw of the operation. RandomInt may answer its upper bound.
const NoteList::event_info* drawCandidate(const Clusters& candidates, rnd_context* state)
{
    const int32 count = candidates.Count();
    int32 index = RandomInt(0, count, state);
    if (index >= count)
        index = count - 1;
    return candidates.ItemAt(index < 0 ? 0 : index);
}

bool isUsable(const NoteList::event_info* cluster)
{
    return cluster->gap != 0 && !cluster->members.IsEmpty();
}

// The shortest gap a given amount needs around a cluster: one and a half times the amount.
int32 gapForAmount(int32 amount)
{
    return SaturateToInt32(int64(amount) * 3 / 2);
}

} // namespace

bool NoteList::DoRhythmDisplacement(int32 delay, int32 onsetMode, int32 amount, rnd_context* state)
{
    if (notes.IsEmpty())
        return false;
    Clusters candidates;
    if (onsetMode != 0) {
        GetEventInfos(candidates, kClusterTolerance, 0, false);
        candidates.RemoveIf([](const event_info* c) { return c->isFirst || c->previousHasFixed; });
        const int32 shortest = amount > 0 ? gapForAmount(amount) : kShortestAutomaticGap;
        candidates.RemoveIf([&](const event_info* c) { return (delay != 0 ? c->gap : c->previousGap) < shortest; });
        if (candidates.IsEmpty())
            return false;
        const event_info* chosen = drawCandidate(candidates, state);
        if (!isUsable(chosen))
            return false;
        const int32 shift = amount > 0 ? amount : amountForGap(delay != 0 ? chosen->gap : chosen->previousGap);
        if (shift == 0)
            return false;
        if (delay != 0) {
            TArray<int32> members(chosen->members);
            ShiftNotesStart(chosen->position, shift, members);
        } else {
            ShiftOnsetAt(chosen->position, -shift);
        }
        return true;
    }

    if (delay != 0) {
        GetEventInfos(candidates, kClusterTolerance, 0, false);
        candidates.RemoveIf([](const event_info* c) { return c->isLast; });
        if (candidates.IsEmpty())
            return false;
        const event_info* chosen = drawCandidate(candidates, state);
        if (!isUsable(chosen))
            return false;
        const int32 lastGap = candidates.Last()->gap;
        int32 inserted = 0;
        if (amount > 0) {
            if (amount >= lastGap)
                return true;
            inserted = amount;
        } else {
            for (int32 candidate : {256, 128, 64}) {
                if (candidate <= chosen->gap && candidate < lastGap) {
                    inserted = candidate;
                    break;
                }
            }
            if (inserted == 0)
                return true;
        }
        const int32 after = chosen->latestStart;
        for (Note& note : notes) {
            if (note.pos > after)
                note.pos = SaturateToInt32(int64(note.pos) + inserted);
            else if (note.End() > after)
                note.len = SaturateToInt32(int64(note.len) + inserted);
        }
        cutToLength();
        PurgeRemoved();
        return true;
    }

    GetEventInfos(candidates, kClusterTolerance, amount > 0 ? gapForAmount(amount) : kShortestRemovableGap, false);
    candidates.RemoveIf([](const event_info* c) { return c->isLast; });
    if (candidates.IsEmpty())
        return false;
    const event_info* chosen = drawCandidate(candidates, state);
    if (!isUsable(chosen))
        return false;
    const int32 removed = amount > 0 ? amount : removableAmountForGap(chosen->gap);
    if (removed == 0)
        return false;
    DeleteTime(SaturateToInt32(int64(chosen->position) + removed), removed, true);
    return true;
}
