// The random picks the note-list transforms share: an index drawn below its bound, and the
// fraction and position rule of the segment and section picks.
#pragma once

#include "core/RandomNumbers.h"

// RandomIntWith(state, 0, count), kept below the count (a draw of 1.0 would answer the count
// itself); 0 for a count of 1 or less.
inline int32 RandomIndexBelow(rnd_context* state, int32 count)
{
    const int32 index = RandomIntWith(state, 0, count);
    if (index >= count)
        return count > 0 ? count - 1 : 0;
    return index < 0 ? 0 : index;
}

// From the state when one is given, else the low 15 bits of the process-wide generator over
// 32768.
inline double PickFraction(rnd_context* state)
{
    if (state != nullptr)
        return RandomDouble(state);
    return double(RandomUInt32() & 0x7FFF) / 32768.0;
}

// 0 for a fraction below 0, the last position above 0.999, else count times the fraction
// truncated.
inline int32 PickPosition(int32 count, double fraction)
{
    if (!(fraction >= 0))
        return 0;
    if (fraction > 0.999)
        return count - 1;
    const int32 position = int32(double(count) * fraction);
    return position < count ? position : count - 1;
}
