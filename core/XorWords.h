// XOR of a run of 32-bit words with one value, for simple masking of word buffers.
#pragma once

#include "core/Types.h"

// XORs each of the first count words with the value and returns the count.
int32 XorWords(uint32* words, uint32 value, int32 count);
