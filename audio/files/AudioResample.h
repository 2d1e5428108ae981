// Sample-rate conversion of float samples through libresample, fed in blocks of at most 64
// input and 64 output samples with one handle per channel.
#pragma once

#include <vector>

#include "core/Types.h"

// Room for 64 + frames x target / source samples. Equal rates copy the input.
std::vector<float> ResampleMono(const float* samples, int64 frames, float sourceRate, float targetRate, int64* outFrames);
// Each plane on its own; the count is the right plane's, at least 1 (a silent frame when
// nothing was produced).
void ResamplePlanes(const float* left, const float* right, int64 frames, float sourceRate, float targetRate,
    int64* outFrames, std::vector<float>* outLeft, std::vector<float>* outRight);
std::vector<float> ResampleInterleavedStereo(const float* samples, int64 frames, float sourceRate, float targetRate,
    int64* outFrames);

// Output room for frames converted from sourceRate to targetRate (64 samples to spare).
int64 ResampledCapacity(int64 frames, double sourceRate, double targetRate);
