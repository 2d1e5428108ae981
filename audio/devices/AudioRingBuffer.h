// AudioRingBuffer: a first-in first-out store of audio frames between a producer and a
// consumer, counted in frames of a fixed byte size, growing on demand up to a maximum without
// losing unread data. Also the two Clamp functions.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "core/Types.h"

// The copying operations (Write, the WriteInt16 family, every read, and Resize when Write
// grows the store) run under fMutex, so one producer and one consumer thread may use them at
// once. The counts take no lock: the positions, capacity and full flag are atomics, so a
// count read during a copy is at most one block stale. Reset, SetCapacity, Grow and the
// pointer operations (ReadPointer, WritePointer, ConsumeFrames, CommitFrames) take no lock
// and are for a single thread that is both producer and consumer (the audio player), or a
// stopped device (Reset). WriteSum's scratch belongs to the producer.
class AudioRingBuffer {
public:
    // maximumFrames of 0 or less: no limit.
    AudioRingBuffer(int32 capacityFrames, int32 maximumFrames, int32 frameBytes);
    ~AudioRingBuffer();
    AudioRingBuffer(const AudioRingBuffer&) = delete;
    AudioRingBuffer& operator=(const AudioRingBuffer&) = delete;

    void Reset();
    int32 FramesAvailable() const;
    // Frames that fit without growing.
    int32 FreeFrames() const;
    int32 ContiguousFramesAvailable() const;
    int32 ContiguousFreeFrames() const;
    int32 CapacityBytes() const { return fCapacity.load(std::memory_order_relaxed); }

    // 0, or -1 when the frames would need more than the maximum (nothing is written then).
    int32 Write(const void* frames, int32 n);
    // Each sample x 2^-15 as a one-float frame; -1 (the rest dropped) when one does not fit.
    int32 WriteInt16(const int16* samples, int32 n);
    // The first (left) or second (right) sample of n interleaved stereo frames.
    int32 WriteInt16Left(const int16* frames, int32 n);
    int32 WriteInt16Right(const int16* frames, int32 n);
    // left[i] + right[i] as n one-float frames.
    int32 WriteSum(const float* left, const float* right, int32 n);

    // Every read copies the smaller of n and the frames available and reports that count.
    int32 Read(void* destination, int32 n, int32* framesRead);
    // Two-float frames: the floats clamped to -1..1 into left and right.
    int32 ReadSplit(float* left, float* right, int32 n, int32* framesRead);
    // Two-float frames as interleaved 16-bit samples, x 32767 truncated and saturated.
    int32 ReadInt16(int16* destination, int32 n, int32* framesRead);
    // One-float frames as 16-bit samples, x 32767 truncated and saturated.
    int32 ReadInt16Mono(int16* destination, int32 n, int32* framesRead);

    // In-place work: the store at the read (write) position after wrapping both positions.
    void* ReadPointer();
    void* WritePointer();
    // n may be negative; when the positions then meet the buffer is full for a negative n.
    void ConsumeFrames(int32 n);
    // n may be negative; when the positions then meet the buffer is full for n >= 0.
    // Returns the capacity in bytes.
    int32 CommitFrames(int32 n);
    // Wraps both positions; when equal, mode 1 clears the full flag and mode 2 sets it.
    // Returns the write position.
    int32 NormalizePositions(int32 mode);

    // A new capacity in bytes: 0, or -1 when it cannot be allocated or is smaller than the
    // unread data. The unread data ends up contiguous at the front.
    int32 Resize(int32 newCapacity);
    int32 SetCapacity(int32 frames) { return Resize(frames * fFrameBytes); }
    int32 Grow(int32 frames) { return Resize(fCapacity.load(std::memory_order_relaxed) + frames * fFrameBytes); }

private:
    int32 availableBytes() const;
    void wrapPositions();
    // Copies bytes from the ring (under the mutex), the part before the end first.
    template <typename Convert>
    int32 readFrames(int32 n, int32* framesRead, Convert convert);
    int32 writeLocked(const void* frames, int32 n);
    // Sample offset of each stride-sample frame, one locked one-float write each.
    int32 writeEachSample(const int16* samples, int32 n, int32 stride, int32 offset);

    const int32 fFrameBytes;
    const int32 fMaximumFrames;
    std::atomic<int32> fCapacity;
    std::atomic<int32> fReadPosition{0};
    std::atomic<int32> fWritePosition{0};
    std::unique_ptr<uint8[]> fStore;
    std::unique_ptr<float[]> fSumScratch;
    int32 fSumScratchFrames = 0;
    std::atomic<bool> fFull{false};
    std::mutex fMutex;
};

// Raised to the minimum, then lowered to the maximum.
inline float Clamp(float value, float minimum, float maximum)
{
    value = value < minimum ? minimum : value;
    return value > maximum ? maximum : value;
}

inline double Clamp(double value, double minimum, double maximum)
{
    value = value < minimum ? minimum : value;
    return value > maximum ? maximum : value;
}
