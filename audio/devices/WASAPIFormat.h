// The stream formats of the "WASAPI" outputs, the conversions between frames and durations
// in 100-nanosecond units, and two 16-bit test signals.
#pragma once

#include "core/Types.h"

struct WASAPIFormat {
    int32 sampleRate = 0;
    int32 channels = 0;
    int32 bitsPerSample = 0;

    int32 BytesPerFrame() const { return bitsPerSample / 8 * channels; }
    // One or two channels, a rate of at least 1, 16 or 32 bits.
    bool IsPlayable() const;
    bool operator==(const WASAPIFormat& other) const = default;
};

// Nearest whole frames of a duration in 100-ns units at the rate, and back.
int64 FramesFromDuration(int64 duration, int32 sampleRate);
int64 DurationFromFrames(int64 frames, int32 sampleRate);

// What a test signal carries from one call to the next.
struct TestSignalState {
    double sinePhase = 0;
    int32 triangleAccumulator = 0;
    int32 triangleStep = 0;
};

// Full-scale 1000 Hz sine into frames of 16-bit mono or stereo (the same sample in both).
void FillTestSine(int16* buffer, int32 frames, int32 channels, int32 sampleRate, TestSignalState* state);
// Full-scale 500 Hz triangle: a 32-bit accumulator runs from end to end of its range in a
// millisecond, turning back where the next step would overflow; a sample is its top 16 bits.
void FillTestTriangle(int16* buffer, int32 frames, int32 channels, int32 sampleRate, TestSignalState* state);
