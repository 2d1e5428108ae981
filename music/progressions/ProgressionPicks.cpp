// Choosing indices in arrays of priorities.
#include "music/progressions/ProgressionPicks.h"

#include <algorithm>
#include <vector>

#include "core/RandomNumbers.h"

namespace {

// Picks indices from float arrays by value and marks each pick so that later calls pass over it.
// The four Pick...Weight and PickFirst... functions write the mark into the caller's array, so
// repeated calls on one array run through its items; the marks lie outside the limits, -1000 below
// -100 and 1000 above 100. PickIndicesByRandomScore works on scores of its own and leaves its
// inputs unchanged. Random draws go through PickFraction.
constexpr float kLowestCandidate = -100.0f;
constexpr float kHighestCandidate = 100.0f;
constexpr float kPickedHigh = -1000.0f;
constexpr float kPickedLow = 1000.0f;
constexpr float kForcedScore = 1000.0f;

// Among the candidates (values on the right side of the limit) holding the best value, one at
// random; the chosen value is replaced by the mark.
template <typename Better, typename Candidate>
int32 pickAmongBest(float* values, int32 count, Better better, Candidate candidate, float mark)
{
    // The early results of 0 equal a real pick of index 0; callers that must tell them apart need
    // the PickFirst functions, which give -1.
    if (values == nullptr || count <= 0)
        return 0;
    bool found = false;
    float best = 0.0f;
    for (int32 i = 0; i < count; ++i) {
        if (candidate(values[i]) && (!found || better(values[i], best))) {
            best = values[i];
            found = true;
        }
    }
    if (!found)
        return 0;
    std::vector<int32> holders;
    for (int32 i = 0; i < count; ++i) {
        // Exact float comparison works because best was copied from this array, so there is at
        // least one holder and m is at least 1.
        if (candidate(values[i]) && values[i] == best)
            holders.push_back(i);
    }
    const int32 m = int32(holders.size());
    // With holders 1 and 4, a fraction of 0.6 gives int(1.2) = 1 and so index 4; a fraction of 1.0
    // gives 2, past the end, which the min brings back to 1.
    const int32 chosen = holders[std::min(int32(PickFraction() * float(m)), m - 1)];
    values[chosen] = mark;
    return chosen;
}

} // namespace

float PickFraction()
{
    return float(RandomUInt32() & 0x7FFF) * (1.0f / 32767.0f);
}

int32 PickHighestWeight(float* values, int32 count)
{
    return pickAmongBest(
        values, count, [](float a, float b) { return a > b; }, [](float v) { return v >= kLowestCandidate; },
        kPickedHigh);
}

int32 PickLowestWeight(float* values, int32 count)
{
    return pickAmongBest(
        values, count, [](float a, float b) { return a < b; }, [](float v) { return v <= kHighestCandidate; },
        kPickedLow);
}

int32 PickFirstHighest(float* values, int32 count)
{
    int32 chosen = -1;
    for (int32 i = 0; values != nullptr && i < count; ++i) {
        // Strict comparison keeps the earliest of equal values: {5, 9, 9} gives 1, then 2, then 0,
        // then -1 on successive calls.
        if (values[i] > kLowestCandidate && (chosen < 0 || values[i] > values[chosen]))
            chosen = i;
    }
    if (chosen >= 0)
        values[chosen] = kPickedHigh;
    return chosen;
}

int32 PickFirstLowest(float* values, int32 count)
{
    int32 chosen = -1;
    for (int32 i = 0; values != nullptr && i < count; ++i) {
        if (values[i] < kHighestCandidate && (chosen < 0 || values[i] < values[chosen]))
            chosen = i;
    }
    if (chosen >= 0)
        values[chosen] = kPickedLow;
    return chosen;
}

void PickIndicesByRandomScore(int32* out, int32 k, int32 n, int32 period, const float* offsets, const float* weights,
    bool forceFirst, bool sort)
{
    if (out == nullptr || k <= 0)
        return;
    std::vector<float> scores(size_t(std::max(n, 0)));
    for (int32 j = 0; j < n; ++j) {
        // The test also keeps a period of 0 out of the modulo. With period 4, j = 6 reads slot 2.
        const int32 slot = period <= 1 ? 0 : j % period;
        scores[size_t(j)] = PickFraction() * weights[slot] + offsets[slot];
    }
    // Index 0 comes first as long as no other score exceeds 1000; a tie also goes to it.
    if (forceFirst && n > 0)
        scores[0] = kForcedScore;
    for (int32 i = 0; i < k; ++i) {
        int32 best = -1;
        for (int32 j = 0; j < n; ++j) {
            if (scores[size_t(j)] > kLowestCandidate && (best < 0 || scores[size_t(j)] > scores[size_t(best)]))
                best = j;
        }
        out[i] = best;
        // The search demands a score strictly above this value, so a used index drops out.
        if (best >= 0)
            scores[size_t(best)] = kLowestCandidate;
    }
    // Unfilled places hold -1 and therefore move to the front: 1, 0, -1, -1 becomes -1, -1, 0, 1.
    if (sort)
        std::sort(out, out + k, [](int32 a, int32 b) { return CompareInts(&a, &b) < 0; });
}

int32 CompareInts(const int32* a, const int32* b)
{
    // Subtracting the ints themselves could overflow for values far apart; the two comparisons
    // give just -1, 0 or 1.
    return (*a > *b) - (*a < *b);
}
