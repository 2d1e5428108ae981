// Line conversions of the image resampler (sRGB by the shared transfer functions).
#include "draw/ImageResizerLines.h"

#include <algorithm>
#include <cmath>

#include "draw/ColorOKLab.h"

// Converts one line of floats at a time for the resampler: bytes are widened or decoded, columns
// packed and edge pixels repeated before the filters run, and the results are encoded, rounded and
// narrowed to bytes afterwards. A count is in floats, not pixels; where pixels and elements are
// given, a line holds their product.
void ConvertInputRow(const uint8* source, float* destination, int32 count, bool srgb,
                     double inMultiplier)
{
    if (!srgb)
    {
        for (int32 i = 0; i < count; i++)
            destination[i] = float(source[i]);
        return;
    }
    for (int32 i = 0; i < count; i++)
        destination[i] = SRGBToLinear(float(source[i] * inMultiplier));
}

void GatherColumn(const float* source, int32 stride, float* destination, int32 pixels,
                  int32 elements)
{
    for (int32 i = 0; i < pixels; i++, source += stride, destination += elements)
        for (int32 c = 0; c < elements; c++)
            destination[c] = source[c];
}

// Writes outside the line, so the buffer needs prefix * elements floats before it and suffix *
// elements after its end, and pixels must be at least 1. With 3 elements, i = 2 fills line[-6] to
// line[-4].
void ReplicatePixel(float* line, int32 pixels, int32 prefix, int32 suffix, int32 elements)
{
    const float* first = line;
    for (int32 i = 1; i <= prefix; i++)
        for (int32 c = 0; c < elements; c++)
            line[-i * elements + c] = first[c];
    float* last = line + (pixels - 1) * elements;
    for (int32 i = 1; i <= suffix; i++)
        for (int32 c = 0; c < elements; c++)
            last[i * elements + c] = last[c];
}

void LinearToSRGB(float* values, int32 count, double outMultiplier)
{
    for (int32 i = 0; i < count; i++)
        values[i] = float(LinearToSRGB(values[i]) * outMultiplier);
}

void RoundAndClamp(float* values, int32 count, double multiplier, double peak)
{
    for (int32 i = 0; i < count; i++)
    {
        double v = values[i];
        // std::clamp would let a NaN through, and its conversion to an integer in ConvertOutputRow
        // is undefined.
        if (std::isnan(v))
        {
            values[i] = 0.0f;
            continue;
        }
        // With multiplier 17, a value of 100 becomes 5.88, rounds to 6 and ends as 102.
        if (multiplier != 1.0)
            v /= multiplier;
        v = std::trunc(v >= 0.0 ? v + 0.5 : v - 0.5);
        if (multiplier != 1.0)
            v *= multiplier;
        values[i] = float(std::clamp(v, 0.0, peak));
    }
}

void ConvertOutputRow(const float* source, uint8* destination, int32 count)
{
    for (int32 i = 0; i < count; i++)
        destination[i] = uint8(int32(source[i]));
}
