// The common frame of the rhythm-modifier passes.
#include "music/notes/RhythmModifierFrame.h"

#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"

namespace {

constexpr int32 kPassTolerance = 16;
constexpr double kLastPick = 0.999;

} // namespace

int64 PickFromFraction(int64 count, double fraction)
{
    if (!(fraction >= 0))
        return 0;
    if (fraction > kLastPick)
        return count - 1;
    return int64(double(count) * fraction);
}

int64 CountFromAmount(int64 count, float amount)
{
    return TruncateToInt64(float(count) * amount);
}

void CollectPassGroups(PhraseNoteList& list, NoteGroupArray& groups)
{
    TArray<int32> unusedRests;
    list.GetNoteGroups(groups, unusedRests, 1, kPassTolerance);
}

std::vector<int32> PickGroupsToChange(const NoteGroupArray& groups, bool firstEligible, float amount, rnd_context& state)
{
    std::vector<int32> eligible;
    for (int32 i = firstEligible ? 0 : 1; i < groups.Count(); ++i) {
        if (IsFreeGroup(groups[i]))
            eligible.push_back(i);
    }
    const int64 count = CountFromAmount(int64(eligible.size()), amount);
    if (count <= 0)
        return {};
    if (count >= int64(eligible.size()))
        return eligible;
    std::vector<int32> picked;
    picked.reserve(size_t(count));
    for (int64 n = 0; n < count; ++n) {
        const int64 index = PickFromFraction(int64(eligible.size()), RandomDouble(&state));
        picked.push_back(eligible[size_t(index)]);
        eligible.erase(eligible.begin() + index);
    }
    return picked;
}

void MoveFollowingGroups(NoteGroupArray& groups, int32 index, int64 shift)
{
    for (int32 i = index + 1; i < groups.Count(); ++i)
        groups[i].start = SaturateToInt32(groups[i].start + shift);
}

void MoveOnset(NoteGroupArray& groups, int32 index, int64 newStart, bool keepPreNoteRest)
{
    NoteGroup& group = groups[index];
    if (index > 0) {
        NoteGroup& previous = groups[index - 1];
        if (keepPreNoteRest) {
            const int64 shift = newStart - group.start;
            previous.end = SaturateToInt32(previous.end + shift);
            previous.length = SaturateToInt32(previous.length + shift);
        } else if (newStart < int64(previous.start) + previous.length) {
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
