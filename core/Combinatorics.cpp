// Permutation and combination ranking, stepping and random selections.
#include "core/Combinatorics.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/RandomNumbers.h"

namespace {

// 12! = 479001600 is the largest factorial that fits in an int32.
constexpr int32 kMaxFactorialIndex = 12;

std::unique_ptr<int32[]> sFactorials;
std::unique_ptr<int32[]> sScratch;
// The k and n that the combination functions work with, shared by the whole process. Each
// SetCombinationSize, including the one in drawSelection, changes them for the calls that follow.
int32 sK = 0;
int32 sN = 0;

// Gives the same values with or without the table; an index outside 0 to 12 is clamped.
int32 factorialAt(int32 index)
{
    index = std::clamp(index, 0, kMaxFactorialIndex);
    if (sFactorials)
        return sFactorials[index];
    int32 result = 1;
    for (int32 i = 2; i <= index; ++i)
        result *= i;
    return result;
}

// A rank below count from bits 32-47 of one step of the process-wide generator.
int32 drawRank(int32 count)
{
    const uint64 bits = (RandomUInt64() >> 32) & 0xFFFF;
    // Scales 16 random bits to the count without a division: bits of 32768 and a count of 10 give
    // 327680 >> 16 = 5. The bits stay below 65536, so the result stays below the count.
    return int32((bits * uint64(count)) >> 16);
}

// Picks k of the n candidates into out[0..k-1], optionally shuffled, then the end marker.
status_t drawSelection(const int32* candidates, int32 n, int32 k, int32* out, bool ordered)
{
    if (out == nullptr)
        return P_ERROR;
    // Has to come before UnrankCombination, which takes its sizes from the shared pair. Binomial
    // answers 0 for k above n, so that case ends in the error branch.
    SetCombinationSize(k, n);
    const int32 count = Binomial(n, k);
    if (k < 0 || n < 0 || count <= 0) {
        out[0] = kCombinationEnd;
        return P_ERROR;
    }
    UnrankCombination(drawRank(count), out);
    // Ranks come out in ascending order, so a random permutation rearranges them: 2, 5, 7 under
    // the order 3, 1, 2 becomes 7, 2, 5.
    if (ordered && k > 1) {
        std::vector<int32> order(size_t(k) + 1);
        UnrankPermutation(k, drawRank(factorialAt(k)), order.data());
        std::vector<int32> drawn(out + 1, out + 1 + k);
        for (int32 i = 1; i <= k; ++i)
            out[i] = drawn[size_t(order[size_t(i)] - 1)];
    }
    // Turns 1-based positions into candidates and shifts them down one slot. Going upwards, slot i
    // + 1 is read before it is overwritten. The output needs k + 1 entries, the last for the end
    // marker.
    for (int32 i = 0; i < k; ++i)
        out[i] = candidates[out[i + 1] - 1];
    out[k] = kCombinationEnd;
    return P_OK;
}

// q receives the permutation of 1 to n itself; its earlier contents are not read.
void permuteZeroBased(int32* q, int32 n, int32 rank)
{
    // q holds n entries only: unranking as a 1-based array needs one more.
    std::vector<int32> oneBased(size_t(n) + 1);
    UnrankPermutation(n, rank, oneBased.data());
    std::copy(oneBased.begin() + 1, oneBased.end(), q);
}

} // namespace

// The returned array has n + 1 zeroed entries, stays owned here and is freed by the next call.
int32* InitPermutationTables(int32 n)
{
    n = std::max(n, 0);
    // The factorial table always reaches 12!, so every capped lookup stays inside it.
    const int32 factorialCount = std::max(n, kMaxFactorialIndex) + 1;
    sFactorials = std::make_unique<int32[]>(size_t(factorialCount));
    sScratch = std::make_unique<int32[]>(size_t(n) + 1);
    sFactorials[0] = 1;
    // Entries past 12! wrap; multiplying as unsigned keeps that defined.
    for (int32 i = 1; i < factorialCount; ++i)
        sFactorials[i] = int32(uint32(i) * uint32(sFactorials[i - 1]));
    return sScratch.get();
}

int32 Factorial(int32 n)
{
    return factorialAt(n);
}

// Steps p[1..n] to its lexicographic successor: 1 3 2 becomes 2 3 1 by the swap, then 2 1 3 by
// reversing the tail. The last permutation keeps its order and leaves hasNext at 0. p[0] is
// overwritten.
void NextPermutation(int32 n, int32* p, int32& hasNext)
{
    hasNext = 0;
    if (n < 2)
        return;
    p[0] = 0;
    int32 i = n - 1;
    while (i > 0 && p[i + 1] < p[i])
        --i;
    if (i == 0)
        return;
    int32 j = n;
    while (p[j] < p[i])
        --j;
    std::swap(p[i], p[j]);
    std::reverse(p + i + 1, p + n + 1);
    hasNext = 1;
}

// Each entry counts as its place among the entries not yet used, hence the lowering of later,
// larger ones. 2 3 1 gives 1 * 2! + 1 * 1! = 3, counting from 0.
int32 PermutationRank(int32 n, const int32* p)
{
    std::vector<int32> values(p, p + std::max(n, 0) + 1);
    int32 rank = 0;
    for (int32 k = 1; k <= n; ++k) {
        rank += (values[size_t(k)] - 1) * factorialAt(n - k);
        for (int32 later = k + 1; later <= n; ++later) {
            if (values[size_t(later)] > values[size_t(k)])
                --values[size_t(later)];
        }
    }
    return rank;
}

// Inverse of PermutationRank, built from the back: each new digit pushes up the later entries
// above it. For n = 3 and rank 3 the tail 2 1 becomes 3 1 behind a leading 2.
void UnrankPermutation(int32 n, int32 rank, int32* p)
{
    if (n <= 0)
        return;
    p[n] = 1;
    for (int32 i = 1; i < n; ++i) {
        const int32 position = n - i;
        const int32 digit = (rank % factorialAt(i + 1)) / factorialAt(i);
        p[position] = digit + 1;
        for (int32 later = position + 1; later <= n; ++later) {
            if (p[later] > digit)
                ++p[later];
        }
        rank -= digit * factorialAt(i);
    }
}

void PermuteByFraction(int32* q, int32 n, float fraction)
{
    // Written as a negation so that NaN is refused too.
    if (q == nullptr || n <= 0 || !(fraction > 0.0f))
        return;
    // For n = 3 a fraction of 0.5 gives rank 3, and 0.1 gives rank 0, which leaves q untouched.
    const int32 rank = int32(float(factorialAt(n)) * std::min(fraction, 1.0f));
    if (rank == 0)
        return;
    permuteZeroBased(q, n, rank);
}

void PermuteByRank(int32* q, int32 n, int32 rank)
{
    if (q == nullptr || n <= 0 || rank <= 0)
        return;
    permuteZeroBased(q, n, rank);
}

void SetCombinationSize(int32 k, int32 n)
{
    sK = k;
    sN = n;
}

int32 Binomial(int32 n, int32 k)
{
    if (k < 0 || k > n)
        return 0;
    // C(n, k) equals C(n, n - k), so the shorter product is used. Each division is exact while the
    // product fits in 32 bits: C(5, 3) takes two steps, 5 and then 5 * 4 / 2 = 10.
    const int32 steps = n < 2 * k ? n - k : k;
    int32 result = 1;
    for (int32 i = 0; i < steps; ++i)
        result = int32(uint32(result) * uint32(n - i)) / (i + 1);
    return result;
}

void NextCombination(int32* c, int32& hasNext)
{
    hasNext = 0;
    int32 i = sK;
    // Entry i can reach n - k + i at most. With k = 3 and n = 5, 1 4 5 has its last two entries at
    // their limits, so the first is raised and the rest follow it: 2 3 4.
    while (i >= 1 && c[i] == sN - sK + i)
        --i;
    if (i < 1)
        return;
    ++c[i];
    for (int32 j = i + 1; j <= sK; ++j)
        c[j] = c[i] + (j - i);
    hasNext = 1;
}

void CombinationRank(int32* c, int32& rank)
{
    c[0] = 0;
    rank = 0;
    // Adds up the combinations skipped by each entry. For k = 2 and n = 4, 2 3 skips the C(3, 1) =
    // 3 that start with 1, so its rank is 3. The zero in c[0] makes the first entry count from 1.
    for (int32 i = 1; i <= sK; ++i) {
        for (int32 j = c[i - 1] + 1; j < c[i]; ++j)
            rank += Binomial(sN - j, sK - i);
    }
}

void UnrankCombination(int32 rank, int32* c)
{
    int32 candidate = 1;
    for (int32 i = 1; i <= sK; ++i) {
        // The bound keeps a rank beyond C(n, k) from running past n.
        while (candidate < sN - sK + i && rank >= Binomial(sN - candidate, sK - i)) {
            rank -= Binomial(sN - candidate, sK - i);
            ++candidate;
        }
        c[i] = candidate++;
    }
}

status_t RandomCombination(const int32* source, int32 n, int32 k, int32* out, bool ordered)
{
    return drawSelection(source, n, k, out, ordered);
}

status_t RandomCombinationExcluding(int32 k, const int32* source, int32 count, int32* out,
    int32& outCount, const int32* excluded, int32 excludedCount)
{
    outCount = 0;
    std::vector<int32> candidates;
    candidates.reserve(size_t(std::max(count, 0)) + 16);
    for (int32 i = 0; i < count; ++i) {
        // Without a source the candidates are the indices 0 to count - 1. Repeated source values
        // remain separate candidates.
        const int32 value = source != nullptr ? source[i] : i;
        const bool isExcluded = excluded != nullptr && excludedCount > 0
            && std::find(excluded, excluded + excludedCount, value) != excluded + excludedCount;
        if (!isExcluded)
            candidates.push_back(value);
    }
    // If fewer than k candidates are left this fails, out holds just the end marker and outCount
    // stays 0.
    const status_t status = drawSelection(candidates.data(), int32(candidates.size()), k, out, false);
    if (status == P_OK)
        outCount = k;
    return status;
}

void PrintCombination(int32 k, const int32* c)
{
    std::printf("[");
    for (int32 i = 1; i <= k; ++i)
        std::printf(i == 1 ? "%d" : ",%d", c[i]);
    std::printf("]");
}

uint32 IntPower(uint32 base, int32 exponent)
{
    if (exponent < 0)
        return 0;
    uint32 result = 1;
    for (int32 i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

// Lowest digit first: 14 in three places gives 2, 1, 1. The last place takes the whole remaining
// quotient, a base-3 digit only for values below 3 to the power of length.
void ToBase3Digits(uint32 value, uint8* digits, int32 length)
{
    for (int32 i = 0; i < length; ++i) {
        if (i == length - 1) {
            digits[i] = uint8(value);
        } else {
            digits[i] = uint8(value % 3);
            value /= 3;
        }
    }
}

int32 MinimumIndices(const int32* values, int32 count, int32& minimum, int32* indices, int32& indexCount)
{
    minimum = 1000000000;
    indexCount = 0;
    for (int32 i = 0; i < count; ++i) {
        // A smaller value restarts the list, so 4 2 5 2 ends with minimum 2 and indices 1 and 3.
        // Equal values all add an index, so indices needs room for count entries.
        if (values[i] < minimum) {
            minimum = values[i];
            indexCount = 0;
        }
        if (values[i] == minimum)
            indices[indexCount++] = i;
    }
    return indexCount;
}
