/*
 * Picks an index by scaling a random draw with the sum of the weights and walking the running sum
 * past it; the array forms hand their items and count to the pointer forms.
 */
#include "core/WeightedPick.h"

#include <cmath>

#include "core/RandomNumbers.h"

float Sum(const float* values, int32 count)
{
    float sum = 0.0f;
    for (int32 i = 0; i < count; i++)
        sum += values[i];
    return sum;
}

float Sum(const TArray<float>& values)
{
    return Sum(values.Items(), values.Count());
}

int32 PickWeightedIndex(const float* weights, int32 count, rnd_context* state, int32 n)
{
    const int32 weighed = (n < 0 || n > count) ? count : n;
    const float sum = Sum(weights, weighed);
    // An n of 0 also ends here, its sum being 0.
    if (sum == 0.0f || std::isnan(sum))
        return 0;
    const double draw = state != nullptr ? RandomDouble(state)
                                         : double(RandomNext32(nullptr) >> 17) * (1.0 / 32768.0);
    const float threshold = float(sum * draw);
    float running = 0.0f;
    for (int32 i = 0; i < weighed; i++) {
        running += weights[i];
        // Weights 1 and 3 with a draw of 0.25 give threshold 1; the strict comparison passes index
        // 0 and picks 1.
        if (running > threshold)
            return i;
    }
    return weighed - 1;
}

int32 PickWeightedIndex(const TArray<float>& weights, rnd_context* state, int32 n)
{
    return PickWeightedIndex(weights.Items(), weights.Count(), state, n);
}
