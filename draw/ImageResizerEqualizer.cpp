// Window-method design of the resampler's passband correction filter.
#include "draw/ImageResizerEqualizer.h"

#include <cmath>

EqualizerDesign::EqualizerDesign(int32 halfTaps, double windowLength, double windowAlpha)
    : fHalfTaps(halfTaps), fWindowLength(windowLength), fWindowAlpha(windowAlpha)
{
}

void EqualizerDesign::Design(const double* gains, int32 bands, double* taps) const
{
    const int32 centre = fHalfTaps - 1;
    for (int32 k = 0; k <= centre; k++)
    {
        double tap = bandIntegral(gains, bands, k) * window(k);
        taps[centre + k] = tap;
        taps[centre - k] = tap;
    }
}

double EqualizerDesign::bandIntegral(const double* gains, int32 bands, int32 k) const
{
    // Exact integral of each linear segment g(f) = p + q f against cos(w f):
    // [g(f) sin(w f) / w + q cos(w f) / w^2] between the segment's ends.
    double sum = 0.0;
    const double w = M_PI * double(k);
    for (int32 j = 0; j < bands; j++)
    {
        double a = double(j) / bands;
        double b = double(j + 1) / bands;
        double ga = gains[j];
        double gb = gains[j + 1];
        if (k == 0)
        {
            sum += 0.5 * (ga + gb) * (b - a);
            continue;
        }
        double q = (gb - ga) / (b - a);
        sum += (gb * std::sin(w * b) - ga * std::sin(w * a)) / w
             + q * (std::cos(w * b) - std::cos(w * a)) / (w * w);
    }
    return sum;
}

double EqualizerDesign::window(int32 k) const
{
    double distance = std::fabs(double(k));
    return (1.0 - std::pow(distance / (fWindowLength * 0.5), fWindowAlpha))
         * std::cos(M_PI * distance / fWindowLength);
}
