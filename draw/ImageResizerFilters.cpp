// Windowed-sinc filter design for the image resampler.
#include "draw/ImageResizerFilters.h"

#include <cmath>

int32 WindowedSincLength(double halfLength)
{
    // The centre is counted once: a half-length of 2.5 gives 2 * 3 - 1 = 5 taps, and 0 gives -1,
    // which callers sizing a buffer must allow for.
    return 2 * int32(std::ceil(halfLength)) - 1;
}

void MakeWindowedSinc(double halfLength, double omega, double alpha, double gain,
                      double* taps)
{
    int32 n = int32(std::ceil(halfLength));
    if (n < 1)
        return;
    double* centre = taps + (n - 1);
    // The limit of sin(omega i) / (pi i) at i = 0, where the loop's formula would divide by zero.
    centre[0] = omega / M_PI;
    double sum = centre[0];

    // Successive sines and cosines by the three-term recurrence: one trigonometric call
    // per series instead of one per tap.
    double windowStep = M_PI / (2.0 * halfLength);
    double cosWindow1 = std::cos(windowStep);
    double cosOmega1 = std::cos(omega);
    double windowPrev = 1.0, windowCur = cosWindow1;               // cos(0), cos(x)
    double sinPrev = 0.0, sinCur = std::sin(omega);                 // sin(0), sin(w)
    for (int32 i = 1; i < n; i++)
    {
        // i stays below halfLength because n is its ceiling, so the ratio is under 1 and the
        // cosine has not yet reached zero.
        double ratio = double(i) / halfLength;
        double tap = (1.0 - std::pow(ratio, alpha)) * windowCur * sinCur / (M_PI * double(i));
        centre[i] = tap;
        centre[-i] = tap;
        sum += 2.0 * tap;

        double windowNext = 2.0 * cosWindow1 * windowCur - windowPrev;
        windowPrev = windowCur;
        windowCur = windowNext;
        double sinNext = 2.0 * cosOmega1 * sinCur - sinPrev;
        sinPrev = sinCur;
        sinCur = sinNext;
    }
    if (sum != 0.0)
    {
        double scale = gain / sum;
        for (int32 i = 0; i < 2 * n - 1; i++)
            taps[i] *= scale;
    }
}

void TrimTaps(double* taps, int32& count, int32& latency, double threshold)
{
    int32 drop = 0;
    // Only leading taps are tested; symmetry stands for the rest. Stopping at latency keeps the
    // centre: 9 taps with latency 4 and two small ones in front become 5 with latency 2.
    while (drop < latency && drop < count && std::fabs(taps[drop]) < threshold)
        drop++;
    if (drop == 0)
        return;
    int32 kept = count - 2 * drop;
    for (int32 i = 0; i < kept; i++)
        taps[i] = taps[i + drop];
    count = kept;
    latency -= drop;
}

void NormalizeTaps(double* taps, int32 count, double gain, int32 stride)
{
    double sum = 0.0;
    // count is the number of taps visited, not the array's length: count 3 with stride 2 touches
    // 0, 2 and 4, so one interleaved set can be scaled alone.
    for (int32 i = 0; i < count; i++)
        sum += taps[i * stride];
    if (sum == 0.0)
        return;
    double scale = gain / sum;
    for (int32 i = 0; i < count; i++)
        taps[i * stride] *= scale;
}

void CopyStridedDoubles(const double* source, float* destination, int32 count,
                        int32 sourceStride, int32 destinationStride)
{
    for (int32 i = 0; i < count; i++)
        destination[i * destinationStride] = float(source[i * sourceStride]);
}
