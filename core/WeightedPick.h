// Weighted random picks: an index into an array of weights, drawn in proportion to them.
#pragma once

#include "core/TArray.h"
#include "core/Types.h"

struct rnd_context;

// The sum of the values, in order, in single precision; 0 for none.
float Sum(const float* values, int32 count);
float Sum(const TArray<float>& values);

// Sums the first n weights (all of them when n is negative or above the count). A sum of 0
// or one that is not a number gives 0 without drawing. Otherwise one draw u (RandomDouble of
// the state; with a null state a 15-bit value of the process-wide generator times 2^-15) and
// the first index whose running sum exceeds sum * u, or the last weighed index when none does.
int32 PickWeightedIndex(const float* weights, int32 count, rnd_context* state, int32 n);
int32 PickWeightedIndex(const TArray<float>& weights, rnd_context* state, int32 n);
