// XOR of a run of 32-bit words; a plain loop that the compiler vectorises.
#include "core/XorWords.h"

int32 XorWords(uint32* words, uint32 value, int32 count)
{
    for (int32 i = 0; i < count; ++i)
        words[i] ^= value;
    return count;
}
