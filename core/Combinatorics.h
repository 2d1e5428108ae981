// Counting over permutations of 1..n and k-combinations of 1..n in lexicographic order,
// and random k-of-n selections drawn from the process-wide random state. Arrays of
// permutations and combinations are 1-based; element 0 is scratch.
// The process-wide tables and sizes have no lock: one thread at a time.
#pragma once

#include "core/Types.h"

// The end marker written after a random selection.
constexpr int32 kCombinationEnd = 0xFFFF;

// Allocates the factorial and scratch tables for n (freeing earlier ones) and answers the
// zero-filled scratch array of n + 1 entries.
int32* InitPermutationTables(int32 n);
// n! for n up to 12 (higher n are capped at 12; 32-bit).
int32 Factorial(int32 n);

// Steps p[1..n]; hasNext 0 (p unchanged) when p was the last permutation.
void NextPermutation(int32 n, int32* p, int32& hasNext);
int32 PermutationRank(int32 n, const int32* p);
// A rank equal to n! gives 1, 2, ..., n again.
void UnrankPermutation(int32 n, int32 rank, int32* p);
// q[0..n-1] (0-based) receives the permutation of 1..n of rank n! * min(fraction, 1);
// nothing for a null q, n <= 0, fraction <= 0 or rank 0.
void PermuteByFraction(int32* q, int32 n, float fraction);
void PermuteByRank(int32* q, int32 n, int32 rank);

// The k and n the combination operations work on.
void SetCombinationSize(int32 k, int32 n);
// C(n, k); 0 when k < 0 or k > n.
int32 Binomial(int32 n, int32 k);
void NextCombination(int32* c, int32& hasNext);
// Sets c[0] to 0.
void CombinationRank(int32* c, int32& rank);
void UnrankCombination(int32 rank, int32* c);

// out[0..k-1] receive k of the n source values at random, out[k] = kCombinationEnd. With
// ordered set the drawn selection is put in a random order as well. -1 (out[0] =
// kCombinationEnd) when k is not in [0, n].
status_t RandomCombination(const int32* source, int32 n, int32 k, int32* out, bool ordered);
// The same over the source values (or the indices 0..count-1 for a null source) that are
// not excluded; outCount = k.
status_t RandomCombinationExcluding(int32 k, const int32* source, int32 count, int32* out,
    int32& outCount, const int32* excluded, int32 excludedCount);

// "[a,b,c]" of c[1..k] on the standard output, no line break.
void PrintCombination(int32 k, const int32* c);

// base^exponent in 32 bits; 1 for exponent 0, 0 for a negative exponent.
uint32 IntPower(uint32 base, int32 exponent);
// Digit i (weight 3^i) at index i; the top digit takes whatever remains.
void ToBase3Digits(uint32 value, uint8* digits, int32 length);
// The smallest value (starting from 1,000,000,000) and the indices holding it, in order;
// answers their number.
int32 MinimumIndices(const int32* values, int32 count, int32& minimum, int32* indices, int32& indexCount);
