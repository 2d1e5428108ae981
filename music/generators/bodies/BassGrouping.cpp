// How the Bass Generator spreads its entries over a run of events: grouping the events by
// their lengths when there are more events than entries, a random ordered subset of the
// entries when there are fewer.
#include <algorithm>
#include <cmath>

#include "music/generators/bodies/ChordBassGenerators.h"

namespace {

// Reduces a run of events to a wanted count in two independent ways. Grouping starts with one
// group per event, then repeatedly scores neighbouring pairs by summed length, picks one, merges
// it and renumbers. Each step relies on group numbers that rise from 0 without gaps, and names a
// group by the position of its first event. The subset picker instead deletes random positions
// from an ordered list.
constexpr int64 kNoPairYet = int64(1) << 30;

int32 nextGroupStart(std::span<const int32> groups, int32 position)
{
    const int32 group = groups[position];
    while (position < int32(groups.size()) && groups[position] == group)
        position++;
    return position;
}

// Past the last position of the pair that starts at the position.
int32 pairEnd(std::span<const int32> groups, int32 position)
{
    const int32 group = groups[position];
    while (position < int32(groups.size()) && (groups[position] == group || groups[position] == group + 1))
        position++;
    return position;
}

int64 weightWhile(std::span<const int32> weights, std::span<const int32> groups, int32 from, int32 highestGroup)
{
    int64 weight = 0;
    for (int32 p = from; p < int32(groups.size()) && groups[p] <= highestGroup; p++)
        weight += weights[p];
    return weight;
}

int32 groupStartBefore(std::span<const int32> groups, int32 position)
{
    int32 start = position - 1;
    while (start > 0 && groups[start - 1] == groups[position - 1])
        start--;
    return start;
}

// The group at the position joins its neighbour: the next group, or the one before when it is
// the last.
void mergeAt(std::vector<int32>& groups, int32 position)
{
    const int32 group = groups[position];
    // The last group has no successor, so it takes the number before it: 0,1,2 merged at 2 gives
    // 0,1,1. At least two groups must exist, or the number would drop to -1.
    if (group == groups.back()) {
        for (size_t p = size_t(position); p < groups.size(); p++)
            groups[p]--;
        return;
    }
    // Lowering the higher numbers by one joins the next group and closes the gap in one pass:
    // 0,1,2,3 merged at 1 gives 0,1,1,2.
    for (size_t p = size_t(position) + 1; p < groups.size(); p++) {
        if (groups[p] > group)
            groups[p]--;
    }
}

// Where the next merge goes: the lightest pair, unless a second or third light pair next to it
// keeps the groups more even.
int32 choosePair(std::span<const int32> weights, std::span<const int32> groups, bool lastMerge)
{
    const int32 c1 = FindLightestGroupPair(weights, groups, {});
    if (lastMerge || c1 < 0)
        return c1;
    const int32 firstExcluded[] = {c1};
    const int32 c2 = FindLightestGroupPair(weights, groups, firstExcluded);
    if (c2 < 0)
        return c1;
    const int32 bothExcluded[] = {c1, c2};
    const int32 c3 = FindLightestGroupPair(weights, groups, bothExcluded);
    if (c3 >= 0) {
        int32 byPosition[] = {c1, c2, c3};
        std::sort(std::begin(byPosition), std::end(byPosition));
        const int32 g = groups[byPosition[0]];
        // Three light pairs in a row overlap, and merging the middle one would take a group from
        // both others. An outer pair is returned instead.
        if (groups[byPosition[1]] == g + 1 && groups[byPosition[2]] == g + 2)
            return byPosition[1] == c1 ? c2 : c1;
    }
    const int32 lo = std::min(c1, c2);
    const int32 hi = std::max(c1, c2);
    if (groups[hi] != groups[lo] + 1)
        return c1;
    if (pairEnd(groups, hi) >= int32(groups.size()))
        return c2;
    if (lo == 0)
        return c1;
    // The returns above leave a group before lo and one after hi's pair, so both sums span exactly
    // four groups: a from lo onward, b from one group earlier. A tie keeps the lightest pair.
    const int64 a = weightWhile(weights, groups, lo, groups[lo] + 3);
    const int64 b = weightWhile(weights, groups, groupStartBefore(groups, lo), groups[lo] + 2);
    return b < a ? c2 : c1;
}

} // namespace

int32 FindLightestGroupPair(std::span<const int32> weights, std::span<const int32> groups,
    std::span<const int32> excluded)
{
    const int32 count = int32(std::min(weights.size(), groups.size()));
    groups = groups.first(size_t(count));
    int64 best = kNoPairYet;
    int32 lightest = -1;
    int32 start = 0;
    while (start < count - 1) {
        // Skipping happens before the end test below, so the last group can be weighed alone once
        // the pair before it is excluded.
        if (std::find(excluded.begin(), excluded.end(), start) != excluded.end()) {
            start = nextGroupStart(groups, start);
            continue;
        }
        const int32 end = pairEnd(groups, start);
        int64 weight = 0;
        for (int32 p = start; p < end; p++)
            weight += weights[p];
        // The strict comparison lets the earliest pair win a tie.
        if (weight < best) {
            best = weight;
            lightest = start;
        }
        if (end >= count)
            break;
        start = nextGroupStart(groups, start);
    }
    return lightest;
}

std::vector<int32> GroupEventsByLength(std::span<const int32> lengths, int32 groups)
{
    const int32 count = int32(lengths.size());
    std::vector<int32> numbers(lengths.size());
    for (int32 i = 0; i < count; i++)
        numbers[size_t(i)] = i;
    // Each merge removes one group. Lengths 256,256,128,128 into 2 groups take two merges: 0,1,2,3
    // becomes 0,1,2,2, then 0,0,1,1. An empty input gives -1 merges, so the loop is skipped.
    const int32 merges = count - std::clamp(groups, 1, std::max(count, 1));
    for (int32 merge = 0; merge < merges; merge++) {
        const int32 position = choosePair(lengths, numbers, merge == merges - 1);
        if (position < 0)
            break;
        mergeAt(numbers, position);
    }
    return numbers;
}

std::vector<int32> PickOrderedSubset(int32 keep, int32 count, rnd_context& random)
{
    std::vector<int32> positions;
    for (int32 i = 0; i < count; i++)
        positions.push_back(i);
    const size_t kept = size_t(std::max(keep, 1));
    while (positions.size() > kept) {
        const int32 last = int32(positions.size()) - 1;
        const double x = RandomDouble(&random);
        // Index 0 is out of reach, which keeps the first position. With 5 positions left and x =
        // 0.5, floor(4 * 0.5) + 1 removes index 3; a draw that is not a number removes index 1.
        int32 index = 1;
        if (x > 0.99)
            index = last;
        else if (!std::isnan(x))
            index = std::clamp(int32(std::floor(last * x)) + 1, 1, last);
        positions.erase(positions.begin() + index);
    }
    return positions;
}
