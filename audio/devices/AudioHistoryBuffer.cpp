// The ring of recent mono samples by absolute position.
#include "audio/devices/AudioHistoryBuffer.h"

#include <algorithm>

// Keeps the newest samples of a mono stream in a ring and finds them again by absolute position.
// Both appends go through store, which advances the write index and records the position just
// after the newest sample. The readers count back from these two, so both must belong to the same
// append. Available bounds the lookups, and copyFrom handles the wrap.
void AudioHistoryBuffer::Allocate(int32 n)
{
    fStore.reset(new float[size_t(std::max(n, 1))]());
    fCapacity = n;
    fWriteIndex = 0;
    fSamplesWritten = 0;
}

// Leaves the store and the end position alone; with no samples counted, reads of one or more
// samples fail until the next append.
void AudioHistoryBuffer::Clear()
{
    fWriteIndex = 0;
    fSamplesWritten = 0;
}

void AudioHistoryBuffer::Free()
{
    fStore.reset();
    fCapacity = 0;
    fWriteIndex = 0;
    fSamplesWritten = 0;
}

void AudioHistoryBuffer::store(int32 n, uint64 endPosition, float (*sample)(const float*, const float*, int32),
    const float* a, const float* b)
{
    if (n > 0) {
        fSamplesWritten += n;
        for (int32 i = 0; i < n; ++i) {
            fStore[fWriteIndex] = sample(a, b, i);
            if (++fWriteIndex >= fCapacity)
                fWriteIndex = 0;
        }
    }
    fEndPosition = endPosition;
}

void AudioHistoryBuffer::Append(const float* samples, int32 n, uint64 endPosition)
{
    if (samples == nullptr)
        n = 0;
    // Allocate starts from an empty store, so after growing only this block is held.
    if (n > 0 && fCapacity < n)
        Allocate(n);
    store(n, endPosition, [](const float* a, const float*, int32 i) { return a[i]; }, samples, nullptr);
}

// With n above a nonzero capacity the loop overwrites its own start: capacity 4 and n 6 keep the
// last four sums.
void AudioHistoryBuffer::AppendSum(const float* left, const float* right, int32 n, uint64 endPosition)
{
    if (left == nullptr || right == nullptr)
        n = 0;
    // A store without room would wrap by a capacity of zero: it grows as Append's does.
    if (n > 0 && fCapacity <= 0)
        Allocate(n);
    store(n, endPosition, [](const float* l, const float* r, int32 i) { return l[i] + r[i]; }, left, right);
}

int32 AudioHistoryBuffer::Available() const
{
    return int32(std::min<int64>(fSamplesWritten, std::max(fCapacity, 0)));
}

void AudioHistoryBuffer::copyFrom(int32 index, float* destination, int32 n) const
{
    for (int32 i = 0; i < n; ++i) {
        destination[i] = fStore[index];
        if (++index >= fCapacity)
            index = 0;
    }
}

bool AudioHistoryBuffer::ReadAt(uint64 position, float* destination, int32 n) const
{
    const uint64 held = uint64(Available());
    if (destination == nullptr || n < 0 || position + uint64(n) > fEndPosition || position + held < fEndPosition)
        return false;
    // With capacity 8, write index 2 and end 10, position 4 gives 2 + 4 - 10 = -4, and adding the
    // capacity once gives slot 4.
    int64 index = int64(fWriteIndex) + int64(position) - int64(fEndPosition);
    while (index < 0)
        index += fCapacity;
    copyFrom(int32(index), destination, n);
    return true;
}

bool AudioHistoryBuffer::ReadLatest(float* destination, int32 n) const
{
    if (destination == nullptr || n < 0 || n > Available())
        return false;
    int32 index = fWriteIndex - n;
    while (index < 0)
        index += fCapacity;
    copyFrom(index, destination, n);
    return true;
}

int32 AudioHistoryBuffer::Age(uint64 position) const
{
    if (position >= fEndPosition || position + uint64(Available()) < fEndPosition)
        return 0;
    return int32(fEndPosition - position);
}
