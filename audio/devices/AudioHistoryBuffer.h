// AudioHistoryBuffer: a small ring of the most recent mono float samples, addressed by the
// absolute sample position of the stream they came from. Used by one thread at a time.
#pragma once

#include <memory>

#include "core/Types.h"

class AudioHistoryBuffer {
public:
    // Frees the old store; n of 0 or less keeps a store of one zero sample.
    void Allocate(int32 n);
    void Clear();
    void Free();
    // Grows the store to n first when it holds fewer; endPosition is the absolute position
    // just after the last sample.
    void Append(const float* samples, int32 n, uint64 endPosition);
    // Stores left[i] + right[i]; wraps within the store (a store without room grows as
    // Append's does).
    void AppendSum(const float* left, const float* right, int32 n, uint64 endPosition);
    // False when [position, position + n) is not all held.
    bool ReadAt(uint64 position, float* destination, int32 n) const;
    // The newest n samples in order; false when fewer are held.
    bool ReadLatest(float* destination, int32 n) const;
    uint64 EndPosition() const { return fEndPosition; }
    int32 Available() const;
    // End minus the position while that sample is held, else 0.
    int32 Age(uint64 position) const;

private:
    void store(int32 n, uint64 endPosition, float (*sample)(const float*, const float*, int32), const float* a,
        const float* b);
    void copyFrom(int32 index, float* destination, int32 n) const;

    std::unique_ptr<float[]> fStore;
    int32 fCapacity = 0;
    int32 fWriteIndex = 0;
    // 64 bits: a 32-bit count of every sample appended overflows after half a day of audio.
    int64 fSamplesWritten = 0;
    uint64 fEndPosition = 0;
};
