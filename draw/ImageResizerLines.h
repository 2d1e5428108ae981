// The per-line conversions of the image resampler around its filter steps: bytes to
// floats and back, sRGB decoding and encoding, edge extension and column gathering.
#pragma once

#include "core/Types.h"

// Each element as its value 0..255, or with srgb as value * inMultiplier decoded to
// linear light.
void ConvertInputRow(const uint8* source, float* destination, int32 count, bool srgb,
                     double inMultiplier);
// pixels pixels of elements floats, one every stride floats, packed into destination.
void GatherColumn(const float* source, int32 stride, float* destination, int32 pixels,
                  int32 elements);
// Repeats the first pixel prefix times before line and the last suffix times after it.
void ReplicatePixel(float* line, int32 pixels, int32 prefix, int32 suffix, int32 elements);
// Encodes count linear values in place (clamped to 0..1) and scales them by outMultiplier.
void LinearToSRGB(float* values, int32 count, double outMultiplier);
// Rounds half away from zero (to multiples of multiplier when it is not 1) and clamps to
// 0..peak; a NaN becomes 0.
void RoundAndClamp(float* values, int32 count, double multiplier, double peak);
// Truncates each value to a byte.
void ConvertOutputRow(const float* source, uint8* destination, int32 count);
