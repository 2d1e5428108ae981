// Choosing indices in arrays of float priorities, for laying progressions onto songs: the best
// priority at random or first, each choice marked so that it is not chosen again, and k
// indices by random scores. The draws use the process-wide random state.
#pragma once

#include "core/Types.h"

// Among the items of value -100 or more, one of those holding the highest value, chosen at
// random in array order; it is set to -1000 and its index returned. 0, nothing drawn or
// changed, for count <= 0 or no such item.
int32 PickHighestWeight(float* values, int32 count);
// The mirror image: items of value 100 or less, the lowest, set to 1000.
int32 PickLowestWeight(float* values, int32 count);
// The first item holding the highest value above -100 (strictly), set to -1000; -1 when none.
int32 PickFirstHighest(float* values, int32 count);
// The first item holding the lowest value below 100 (strictly), set to 1000; -1 when none.
int32 PickFirstLowest(float* values, int32 count);
// k indices out of n by score (a random fraction times weights[j mod period] plus
// offsets[j mod period]; index 0 of both for every j when period <= 1), each the first
// holding the highest score above -100; -1 where none is left. forceFirst makes index 0 win;
// sort orders out ascending.
void PickIndicesByRandomScore(int32* out, int32 k, int32 n, int32 period, const float* offsets, const float* weights,
    bool forceFirst, bool sort);
// Ascending order of two ints: negative, 0 or positive.
int32 CompareInts(const int32* a, const int32* b);
// The fraction of the picks: 15 random bits over 32767, so 1.0 happens.
float PickFraction();
