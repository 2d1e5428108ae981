// EqualizerDesign: the correction filter of the image resampler, a short symmetric FIR
// whose response follows a piecewise-linear target given at evenly spaced frequencies.
#pragma once

#include "core/Types.h"

class EqualizerDesign
{
public:
    // windowLength is the (fractional) filter length the window spans; the filter has
    // 2 * halfTaps - 1 taps.
    EqualizerDesign(int32 halfTaps, double windowLength, double windowAlpha);

    int32 TapCount() const { return 2 * fHalfTaps - 1; }
    // gains[0 .. bands] are the target at normalised frequencies j / bands (1 = Nyquist).
    // Writes TapCount() taps, centre at halfTaps - 1, not normalised.
    void Design(const double* gains, int32 bands, double* taps) const;

private:
    // The integral of the target times cos(pi f k) over f in 0 .. 1.
    double bandIntegral(const double* gains, int32 bands, int32 k) const;
    double window(int32 k) const;

    int32 fHalfTaps;
    double fWindowLength;
    double fWindowAlpha;
};
