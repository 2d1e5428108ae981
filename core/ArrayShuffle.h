// Shuffling an array of 32-bit items in place, the way the melody and track generators expect:
// every index swaps with another, never with itself.
#pragma once

#include "core/TArray.h"
#include "core/Types.h"

struct rnd_context;

// Nothing for one item or none; two items are swapped. Otherwise for each index i in order a draw
// x (RandomDouble of the state; with a null state the low 15 bits of RandomUInt32 times 2^-15)
// gives j = n times x truncated (n - 1 above 0.999, 0 below 0); a j equal to i becomes i + 1,
// or i - 1 at the last index; items i and j swap.
void Shuffle(TArray<int32>& items, rnd_context* random = nullptr);
