// Sample-rate conversion of float samples through libsoxr at its high quality (20-bit
// precision, the quality `sox ... rate` uses by default), a whole signal per call.
#pragma once

#include <functional>
#include <vector>

#include "core/Types.h"

// Room for 64 + frames x target / source samples. Equal rates copy the input.
std::vector<float> ResampleMono(const float* samples, int64 frames, float sourceRate, float targetRate, int64* outFrames);
// Both planes in one pass; the count is at least 1 (a silent frame when nothing was
// produced).
void ResamplePlanes(const float* left, const float* right, int64 frames, float sourceRate, float targetRate,
    int64* outFrames, std::vector<float>* outLeft, std::vector<float>* outRight);
std::vector<float> ResampleInterleavedStereo(const float* samples, int64 frames, float sourceRate, float targetRate,
    int64* outFrames);

// Interleaved 16-bit frames of one or two channels, pulled from read block by block (read
// fills up to count frames and gives how many, 0 at the end), resampled straight into
// interleaved floats (full scale 32768 -> 1.0): neither the 16-bit signal nor a float copy
// of it is ever held whole. output holds room for capacity frames (ResampledCapacity). The
// frames written; 0 on an error or for rates that are equal or not positive.
int64 ResampleInterleaved16(const std::function<int64(int16* samples, int64 count)>& read, int32 channels,
    double sourceRate, double targetRate, float* output, int64 capacity);

// Output room for frames converted from sourceRate to targetRate (64 samples to spare).
int64 ResampledCapacity(int64 frames, double sourceRate, double targetRate);

struct soxr;

// A mono stream resampler at the same quality, for signals that arrive block by block.
// Used by one thread at a time.
class StreamResampler {
public:
    // factor = target rate / source rate.
    explicit StreamResampler(double factor);
    ~StreamResampler();
    StreamResampler(const StreamResampler&) = delete;
    StreamResampler& operator=(const StreamResampler&) = delete;

    // False when the resampler could not be made (then Process gives -1).
    bool IsValid() const { return fResampler != nullptr; }
    // Takes up to count input samples (*used of them) and writes up to room output samples:
    // the number written, or -1 on an error. With no more input to come (count 0 and
    // ended), the filter's tail comes out.
    int64 Process(const float* input, int64 count, bool ended, int64* used, float* output, int64 room);

private:
    soxr* fResampler; // owned
};
