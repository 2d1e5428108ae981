// Bjorklund's construction of Euclidean rhythms into a record the caller owns.
#include <algorithm>
#include <iterator>

#include "music/generators/Generators.h"

namespace {

// Builds the rhythm by repeated division, as in Euclid's algorithm, then unfolds the resulting
// levels recursively into steps. The recursion goes one and two levels down, so from level 0 it
// reaches -1 and -2, which stand for a single rest and a single pulse.
constexpr int32 kRestLevel = -1;
constexpr int32 kPulseLevel = -2;

void appendStep(EuclideanPattern& pattern, int32 step)
{
    if (pattern.count < EuclideanPattern::kMaxSteps)
        pattern.steps[pattern.count++] = step;
}

} // namespace

void BuildEuclideanPattern(EuclideanPattern& pattern, int32 steps, int32 pulses)
{
    steps = std::clamp(steps, 1, EuclideanPattern::kMaxSteps);
    // At least one pulse keeps the first division from dividing by zero.
    pulses = std::clamp(pulses, 1, steps);
    pattern.remainder[0] = pulses;
    int32 divisor = steps - pulses;
    int32 level = 0;
    // Each level's remainder is below the one before, so the levels end long before the table.
    do {
        // For 8 steps and 3 pulses, 5 / 3 gives count 1 remainder 2, then 3 / 2 gives count 1
        // remainder 1, and the last divisor 2 becomes the top count. Unfolded: rest pulse rest,
        // rest pulse rest, rest pulse.
        pattern.counts[level] = divisor / pattern.remainder[level];
        pattern.remainder[level + 1] = divisor % pattern.remainder[level];
        divisor = pattern.remainder[level];
        level++;
    } while (pattern.remainder[level] > 1);
    pattern.counts[level] = divisor;
    std::fill(std::begin(pattern.steps), std::end(pattern.steps), int32(EuclideanPattern::kUnset));
    pattern.count = 0;
    AppendEuclideanLevel(pattern, level);
}

void AppendEuclideanLevel(EuclideanPattern& pattern, int32 level)
{
    if (level == kRestLevel) {
        appendStep(pattern, EuclideanPattern::kRest);
        return;
    }
    if (level == kPulseLevel) {
        appendStep(pattern, EuclideanPattern::kPulse);
        return;
    }
    if (level < 0 || level >= EuclideanPattern::kMaxSteps)
        return;
    for (int32 i = 0; i < pattern.counts[level] && pattern.count < EuclideanPattern::kMaxSteps; i++)
        AppendEuclideanLevel(pattern, level - 1);
    if (pattern.remainder[level] != 0)
        AppendEuclideanLevel(pattern, level - 2);
}

bool EventTableEquals(const EuclideanPattern& a, const EuclideanPattern& b)
{
    if (a.count != b.count)
        return false;
    // Keeps the comparisons inside the arrays whatever count holds.
    const int32 n = std::clamp(a.count, 0, EuclideanPattern::kMaxSteps);
    return std::equal(a.remainder, a.remainder + n, b.remainder) && std::equal(a.counts, a.counts + n, b.counts)
        && std::equal(a.steps, a.steps + n, b.steps);
}
