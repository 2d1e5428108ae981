/*
 * Shuffles in place by swapping each index with a drawn partner, using the caller's random state
 * or the process-wide generator.
 */
#include "core/ArrayShuffle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/RandomNumbers.h"

namespace {

double shuffleDraw(rnd_context* random)
{
    if (random != nullptr)
        return RandomDouble(random);
    return double(RandomUInt32() & 0x7FFF) * (1.0 / 32768.0);
}

} // namespace

void Shuffle(TArray<int32>& items, rnd_context* random)
{
    const int32 n = items.Count();
    if (n <= 1)
        return;
    if (n == 2) {
        std::swap(items[0], items[1]);
        return;
    }
    for (int32 i = 0; i < n; i++) {
        const double x = shuffleDraw(random);
        int32 j = 0;
        if (x > 0.999)
            j = n - 1;
        else if (x > 0.0)
            j = std::min(int32(std::floor(n * x)), n - 1);
        // With three items and x = 0.5, index 1 draws itself and takes 2 instead.
        if (j == i)
            j = i == n - 1 ? i - 1 : i + 1;
        std::swap(items[i], items[j]);
    }
}
