// ImageResizer::FilterStep: one step of a direction's chain (2x upsampling, low-pass
// filtering with optional decimation, the interpolating resize, or the passband
// correction), with its taps, its geometry and the line operations that apply it.
// Built and read by one call; the line operations only read the step.
#pragma once

#include <vector>

#include "draw/ImageResizer.h"
#include "draw/ImageResizerFilterBank.h"

struct ImageResizer::FilterStep
{
    bool isUpsample = false;
    int32 factor = 1;               // M; 0 marks the interpolating resize step
    std::vector<float> taps;
    int32 tapCount = 0;             // also set when only estimating
    int32 latency = 0;              // index of the centre tap
    bool combined = false;          // its filter is folded into the interpolation bank
    FilterBank doubleTaps;          // kept only when combined
    double dcGain = 1.0;
    std::vector<float> prefixDC;    // upsampling: the first input pixel repeated without end
    std::vector<float> suffixDC;    // upsampling: the last one
    int32 prefixDCLength = 0;       // table lengths, also when only estimating
    int32 suffixDCLength = 0;
    int32 edgePixels = 0;           // 0 or 3 output pixels added at each end
    InterpolationBank* bank = nullptr;   // resize step; not owned

    int32 inBuffer = 0;             // 0 and 1 alternate; 2 is the destination line
    int32 outBuffer = 1;
    int32 inLength = 0;
    int32 inPrefix = 0;             // pixels before and after the input,
    int32 inSuffix = 0;             // repeating its first and last
    int32 outLength = 0;
    int32 outPrefix = 0;            // upsampling: output made before and after
    int32 outSuffix = 0;
    int32 totalInLength = 0;
    PositionTable* positions = nullptr; // resize step; owned by the call
    Vars* vars = nullptr;           // not owned

    bool IsResize() const { return factor == 0; }

    // Lines: input at its origin (prefix and suffix already there unless upsampling);
    // output at its origin, pixels outStride floats apart.
    void Upsample(const float* input, float* output, int32 elements) const;
    void Downsample(const float* input, float* output, int32 outStride, int32 elements) const;
    // scratch holds FilterLength() floats (order 1).
    void Interpolate(const float* input, float* output, int32 outStride, int32 elements,
                     float* scratch) const;
};

// The positions of a resize step for one (k, o, phase count); tables grow on demand and
// keep the entries they have.
struct ImageResizer::PositionTable
{
    double k = 0.0;
    double o = 0.0;
    int32 phases = 0;
    std::vector<Position> entries;
};
