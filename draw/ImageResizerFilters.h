// The windowed-sinc design shared by every filter of the image resampler, and the small
// tap operations around it (trim, normalise, strided copies to single precision).
#pragma once

#include "core/Types.h"

// Threshold below which end taps are dropped.
constexpr double kResizerTrimThreshold = 1e-5;

// Taps MakeWindowedSinc writes for a half-length: 2 * ceil(halfLength) - 1.
int32 WindowedSincLength(double halfLength);
// Writes WindowedSincLength(halfLength) taps, centre at ceil(halfLength) - 1, scaled so
// they sum to gain. The window is a cosine bell sharpened by 1 - (i / halfLength)^alpha.
void MakeWindowedSinc(double halfLength, double omega, double alpha, double gain,
                      double* taps);
// Drops the leading taps below threshold in magnitude (never more than latency) and as
// many trailing ones, moving the rest to the front; lowers count and latency.
void TrimTaps(double* taps, int32& count, int32& latency, double threshold);
// Scales every stride-th tap so the taps sum to gain (left alone when they sum to 0).
void NormalizeTaps(double* taps, int32 count, double gain, int32 stride);
void CopyStridedDoubles(const double* source, float* destination, int32 count,
                        int32 sourceStride, int32 destinationStride);
