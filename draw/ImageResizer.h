// ImageResizer: the high-quality windowed-sinc image resampler. This header holds the
// design values; the filter records, filter design and interpolation banks live in the
// ImageResizer*.h headers beside it.
#pragma once

#include "core/Types.h"

class ImageResizer
{
public:
    // The tuning of every filter the resampler designs (defaults are the program's).
    struct Params
    {
        double CorrectionAlpha = 1.0;
        double CorrectionLength = 6.3077;
        double InterpolationAlpha = 2.27825;
        double InterpolationCutoff = 0.75493;
        double InterpolationLength = 18.0;
        double LowPassAlpha = 3.40127;
        double LowPassBaseLength = 7.78;
        double LowPassCutoffMult = 0.78797;
        double HalfBandAlpha = 1.75395;
        double HalfBandCutoff = 0.40356;
        double HalfBandLength = 22.0;
    };

    struct FilterBank;
    class InterpolationBank;
};
