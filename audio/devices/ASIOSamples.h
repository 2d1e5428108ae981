// Conversions between the driver's sample types and the renderer's floats. Only the
// little-endian integer and float types carry sound; the other known types are written as
// silence of their own width, unknown types are left alone. Nothing is clamped: the renderer
// delivers samples within [-1, 1].
#pragma once

#include "core/Types.h"

// Bytes of one sample of the type, 0 for an unknown type.
int32 ASIOSampleBytes(int32 sampleType);
void ASIOInputToFloat(int32 sampleType, const void* input, float* output, int32 frames);
void ASIOFloatToOutput(int32 sampleType, const float* input, void* output, int32 frames);
