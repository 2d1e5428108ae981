// The common frame of the rhythm-modifier passes.
#include "music/notes/RhythmModifierFrame.h"

#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"

namespace {

constexpr int32 kPassTolerance = 16;
constexpr double kLastPick = 0.999;

} // namespace

bool WithinPassBound(const PhraseNoteList& list)
{
    return list.CountEvents() <= kMostPassNotes;
}

int64 PickFromFraction(int64 count, double fraction)
{
    // The negated test also catches a fraction that is not a number.
    if (!(fraction >= 0))
        return 0;
    // A fraction of 1.0 would otherwise give count itself, one past the end. With a count of 4,
    // 0.5 gives 2 and 0.9995 gives 3. The count must be at least 1: for 0 no result is a valid
    // index.
    if (fraction > kLastPick)
        return count - 1;
    return int64(double(count) * fraction);
}

int64 CountFromAmount(int64 count, float amount)
{
    // Truncation can leave nothing to do: 3 groups at 0.3 give 0.
    return TruncateToInt64(float(count) * amount);
}

void CollectPassGroups(PhraseNoteList& list, NoteGroupArray& groups)
{
    TArray<int32> unusedRests;
    list.GetNoteGroups(groups, unusedRests, 1, kPassTolerance);
}

TArray<int32> PickGroupsToChange(const NoteGroupArray& groups, bool firstEligible, float amount, rnd_context& state)
{
    TArray<int32> eligible;
    for (int32 i = firstEligible ? 0 : 1; i < groups.Count(); ++i) {
        if (IsFreeGroup(groups[i]))
            eligible.Add(i);
    }
    const int64 count = CountFromAmount(eligible.Count(), amount);
    if (count <= 0)
        return {};
    // Returns without a draw, so the state stays where it was for the caller's own draws.
    if (count >= eligible.Count())
        return eligible;
    TArray<int32> picked;
    for (int64 n = 0; n < count; ++n) {
        const int32 index = int32(PickFromFraction(eligible.Count(), RandomDouble(&state)));
        picked.Add(eligible[index]);
        // Removing the picked entry keeps a group from being changed twice.
        eligible.RemoveAt(index);
    }
    return picked;
}

void MoveFollowingGroups(NoteGroupArray& groups, int32 index, int64 shift)
{
    // sourceStart and end stay as they are, so the moved groups keep their sounding lengths and
    // rests.
    for (int32 i = index + 1; i < groups.Count(); ++i)
        groups[i].start = SaturateToInt32(groups[i].start + shift);
}

void MoveOnset(NoteGroupArray& groups, int32 index, int64 newStart, bool keepPreNoteRest)
{
    NoteGroup& group = groups[index];
    if (index > 0) {
        NoteGroup& previous = groups[index - 1];
        if (keepPreNoteRest) {
            // Must be read before group.start is overwritten below. End and length move by the
            // same shift, which keeps the rest between them.
            const int64 shift = newStart - group.start;
            previous.end = SaturateToInt32(previous.end + shift);
            previous.length = SaturateToInt32(previous.length + shift);
        } else if (newStart < int64(previous.start) + previous.length) {
            // With the previous group at 0 and length 128, a new onset at 96 cuts the length to
            // 96. Its end is compared from sourceStart, the origin that end is counted from, and
            // not from start.
            previous.length = SaturateToInt32(newStart - previous.start);
            const int64 cutEnd = int64(previous.sourceStart) + previous.length;
            if (previous.end > cutEnd)
                previous.end = SaturateToInt32(cutEnd);
        }
    }
    group.start = SaturateToInt32(newStart);
}

int64 RoundToGrid(int64 tick, int32 grid)
{
    return RoundTickToGrid(SaturateToInt32(tick), grid);
}
