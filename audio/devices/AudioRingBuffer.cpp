// The ring of audio frames: writes that keep a block contiguous, reads in up to two copies,
// growth that keeps the unread data in order.
#include "audio/devices/AudioRingBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "audio/files/SampleConversion.h"

namespace {

// Keeps audio frames in a byte ring: the bytes from the read position up to the write position,
// wrapping at the end, are unread. Equal positions mean either empty or full, and fFull tells
// which, so an operation that makes them meet has to set the flag. Writers go through writeLocked,
// which lets Resize grow or compact the store before it copies; readers go through readFrames,
// which hands up to two stretches to a converter. The pointer methods instead let a caller work
// inside the store and then move the positions with CommitFrames or ConsumeFrames.
std::unique_ptr<uint8[]> allocateStore(int32 bytes)
{
    // At least one byte is requested, so a null result means a failed allocation even when the
    // size is 0; the trailing parentheses zero the bytes.
    return std::unique_ptr<uint8[]>(new (std::nothrow) uint8[size_t(std::max(bytes, 1))]());
}

} // namespace

AudioRingBuffer::AudioRingBuffer(int32 capacityFrames, int32 maximumFrames, int32 frameBytes)
    : fFrameBytes(std::max(frameBytes, 1)), fMaximumFrames(maximumFrames),
      fCapacity(std::max(capacityFrames, 0) * std::max(frameBytes, 1))
{
    // A failed allocation leaves a capacity of 0, so the ring reports no free frames and a write
    // has to grow it first.
    fStore = allocateStore(fCapacity.load());
    if (fStore == nullptr)
        fCapacity.store(0);
}

AudioRingBuffer::~AudioRingBuffer() = default;

// Only the positions and the flag change: the store keeps its size and its old bytes, which no
// longer count as unread.
void AudioRingBuffer::Reset()
{
    fReadPosition.store(0, std::memory_order_relaxed);
    fWritePosition.store(0, std::memory_order_relaxed);
    fFull.store(false, std::memory_order_relaxed);
}

// The flag matters only when the positions are equal; a partial read of a full ring may leave it
// set without harm to the count. With capacity 16, read 12 and write 4, the result is 4 - 12 + 16
// = 8.
int32 AudioRingBuffer::availableBytes() const
{
    const int32 read = fReadPosition.load(std::memory_order_relaxed);
    const int32 write = fWritePosition.load(std::memory_order_relaxed);
    const int32 capacity = fCapacity.load(std::memory_order_relaxed);
    if (write > read)
        return write - read;
    if (write < read)
        return write - read + capacity;
    return fFull.load(std::memory_order_relaxed) ? capacity : 0;
}

int32 AudioRingBuffer::FramesAvailable() const
{
    return availableBytes() / fFrameBytes;
}

int32 AudioRingBuffer::FreeFrames() const
{
    return (fCapacity.load(std::memory_order_relaxed) - availableBytes()) / fFrameBytes;
}

// Counts up to the write position, or up to the end of the store when the unread part wraps. It
// can be less than FramesAvailable: the wrapped frames show up once the first stretch is consumed.
int32 AudioRingBuffer::ContiguousFramesAvailable() const
{
    const int32 read = fReadPosition.load(std::memory_order_relaxed);
    const int32 write = fWritePosition.load(std::memory_order_relaxed);
    if (read == write && !fFull.load(std::memory_order_relaxed))
        return 0;
    // Equal positions get here only when the ring is full, so the stretch then runs to the end of
    // the store.
    const int32 end = write > read ? write : fCapacity.load(std::memory_order_relaxed);
    return (end - read) / fFrameBytes;
}

// The mirror case for writing: free space runs to the read position if that lies ahead, otherwise
// to the end of the store, leaving out free frames at the front.
int32 AudioRingBuffer::ContiguousFreeFrames() const
{
    const int32 read = fReadPosition.load(std::memory_order_relaxed);
    const int32 write = fWritePosition.load(std::memory_order_relaxed);
    if (read == write && fFull.load(std::memory_order_relaxed))
        return 0;
    const int32 end = write < read ? read : fCapacity.load(std::memory_order_relaxed);
    return (end - write) / fFrameBytes;
}

// Brings both positions into 0 up to capacity - 1. With capacity 16, a position of 16 becomes 0
// and -4 becomes 12, which is how negative moves work. It leaves fFull alone, so callers compare
// the positions afterwards.
void AudioRingBuffer::wrapPositions()
{
    const int32 capacity = fCapacity.load(std::memory_order_relaxed);
    for (std::atomic<int32>* position : {&fReadPosition, &fWritePosition}) {
        int32 value = position->load(std::memory_order_relaxed);
        // Without this a negative position would loop forever on a capacity of 0.
        if (capacity <= 0)
            value = 0;
        while (value < 0)
            value += capacity;
        while (value >= capacity && capacity > 0)
            value -= capacity;
        position->store(value, std::memory_order_relaxed);
    }
}

int32 AudioRingBuffer::Write(const void* frames, int32 n)
{
    std::lock_guard<std::mutex> locker(fMutex);
    return writeLocked(frames, n);
}

// The caller must hold fMutex, which is not recursive, so this must not call Write. Room is made
// before anything is copied, so a refused write leaves the unread data as it was.
int32 AudioRingBuffer::writeLocked(const void* frames, int32 n)
{
    if (n <= 0)
        return 0;
    if (frames == nullptr)
        return -1;
    const int64 bytes = int64(n) * fFrameBytes;
    const int32 capacity = fCapacity.load(std::memory_order_relaxed);
    const int32 freeFrames = FreeFrames();
    if (freeFrames < n) {
        // Grows by just the missing frames: 8 frames of capacity with 6 unread leave 2 free, so
        // writing 4 asks for 10. The 64-bit sum lets the INT32_MAX check see a result that would
        // overflow int32.
        const int64 needed = capacity + int64(n - freeFrames) * fFrameBytes;
        if ((fMaximumFrames > 0 && needed > int64(fMaximumFrames) * fFrameBytes) || needed > INT32_MAX)
            return -1;
        if (Resize(int32(needed)) != 0)
            return -1;
    } else if (fWritePosition.load(std::memory_order_relaxed) >= fReadPosition.load(std::memory_order_relaxed) &&
        capacity - fWritePosition.load(std::memory_order_relaxed) < bytes) {
        // Keeps the block contiguous: the unread part moves to the front instead.
        Resize(capacity);
    }
    // Resize may have moved the positions and replaced the store, so nothing loaded before it can
    // be reused here.
    const int32 read = fReadPosition.load(std::memory_order_relaxed);
    const int32 write = fWritePosition.load(std::memory_order_relaxed);
    const int32 newCapacity = fCapacity.load(std::memory_order_relaxed);
    const uint8* source = static_cast<const uint8*>(frames);
    if (write < read) {
        if (read - write < bytes)
            return -1;
        std::memcpy(fStore.get() + write, source, size_t(bytes));
    } else {
        // The block is split only when Resize could not get scratch memory to compact the ring and
        // left the positions alone; otherwise first equals bytes and the second copy is empty.
        const int32 first = int32(std::min<int64>(bytes, newCapacity - write));
        std::memcpy(fStore.get() + write, source, size_t(first));
        std::memcpy(fStore.get(), source + first, size_t(bytes - first));
    }
    // May equal the capacity for a moment; wrapPositions then turns it into 0.
    fWritePosition.store(int32(write + bytes), std::memory_order_relaxed);
    wrapPositions();
    // At least one frame was added, so positions that meet mean full, not empty.
    if (fReadPosition.load(std::memory_order_relaxed) == fWritePosition.load(std::memory_order_relaxed))
        fFull.store(true, std::memory_order_relaxed);
    return 0;
}

// The lock is taken per sample, so a consumer can read between two of them, and samples written
// before a failure stay in the ring. Each float is passed as one whole frame, so the ring must
// hold one-float frames.
int32 AudioRingBuffer::writeEachSample(const int16* samples, int32 n, int32 stride, int32 offset)
{
    if (samples == nullptr && n > 0)
        return -1;
    for (int32 i = 0; i < n; ++i) {
        // With stride 2 and offset 1, i = 3 picks samples[7]. A sample of -32768 becomes -1.0 and
        // 16384 becomes 0.5.
        const float value = float(samples[int64(i) * stride + offset]) * (1.0f / 32768.0f);
        std::lock_guard<std::mutex> locker(fMutex);
        if (writeLocked(&value, 1) != 0)
            return -1;
    }
    return 0;
}

int32 AudioRingBuffer::WriteInt16(const int16* samples, int32 n)
{
    return writeEachSample(samples, n, 1, 0);
}

int32 AudioRingBuffer::WriteInt16Left(const int16* frames, int32 n)
{
    return writeEachSample(frames, n, 2, 0);
}

int32 AudioRingBuffer::WriteInt16Right(const int16* frames, int32 n)
{
    return writeEachSample(frames, n, 2, 1);
}

int32 AudioRingBuffer::WriteSum(const float* left, const float* right, int32 n)
{
    if (n <= 0)
        return 0;
    if (left == nullptr || right == nullptr)
        return -1;
    // The scratch only grows, so steady block sizes allocate once. After a failure its size is 0,
    // which makes the next call try again.
    if (fSumScratchFrames < n) {
        fSumScratch.reset(new (std::nothrow) float[size_t(n)]);
        fSumScratchFrames = fSumScratch != nullptr ? n : 0;
        if (fSumScratch == nullptr)
            return -1;
    }
    for (int32 i = 0; i < n; ++i)
        fSumScratch[i] = left[i] + right[i];
    return Write(fSumScratch.get(), n);
}

// Shared by the copying reads. convert receives the source bytes, the index of the first
// destination frame and a frame count, and is called even for 0 frames. Being short of data is no
// error: the result is 0 and framesRead carries the count.
template <typename Convert>
int32 AudioRingBuffer::readFrames(int32 n, int32* framesRead, Convert convert)
{
    std::lock_guard<std::mutex> locker(fMutex);
    const int32 count = std::max(0, std::min(n, FramesAvailable()));
    const int32 read = fReadPosition.load(std::memory_order_relaxed);
    const int32 write = fWritePosition.load(std::memory_order_relaxed);
    const int32 bytes = count * fFrameBytes;
    const int32 end = write > read ? write : fCapacity.load(std::memory_order_relaxed);
    // With capacity 16, frames of 4 bytes, read 12 and write 8, reading 3 frames takes 4 bytes at
    // the end and then 8 from the start. No frame straddles the end as long as the capacity is a
    // whole number of frames.
    const int32 first = std::min(bytes, end - read);
    convert(fStore.get() + read, 0, first / fFrameBytes);
    if (first < bytes) {
        convert(fStore.get(), first / fFrameBytes, (bytes - first) / fFrameBytes);
        fReadPosition.store(bytes - first, std::memory_order_relaxed);
    } else {
        fReadPosition.store(read + first, std::memory_order_relaxed);
    }
    wrapPositions();
    // A read of 0 frames must not clear the flag, or a full ring would turn into an empty one.
    if (count > 0 && fReadPosition.load(std::memory_order_relaxed) == fWritePosition.load(std::memory_order_relaxed))
        fFull.store(false, std::memory_order_relaxed);
    if (framesRead != nullptr)
        *framesRead = count;
    return 0;
}

int32 AudioRingBuffer::Read(void* destination, int32 n, int32* framesRead)
{
    uint8* out = static_cast<uint8*>(destination);
    // A null destination asks for 0 frames, so nothing is consumed and the reported count is 0.
    return readFrames(out == nullptr ? 0 : n, framesRead, [&](const uint8* from, int32 at, int32 frames) {
        std::memcpy(out + int64(at) * fFrameBytes, from, size_t(frames) * fFrameBytes);
    });
}

int32 AudioRingBuffer::ReadSplit(float* left, float* right, int32 n, int32* framesRead)
{
    // A ring with another frame size would be misread as stereo floats, so it yields 0 frames and
    // keeps its data.
    const bool usable = left != nullptr && right != nullptr && fFrameBytes == 2 * int32(sizeof(float));
    return readFrames(usable ? n : 0, framesRead, [&](const uint8* from, int32 at, int32 frames) {
        const float* samples = reinterpret_cast<const float*>(from);
        for (int32 i = 0; i < frames; ++i) {
            left[at + i] = Clamp(samples[2 * i], -1.0f, 1.0f);
            right[at + i] = Clamp(samples[2 * i + 1], -1.0f, 1.0f);
        }
    });
}

int32 AudioRingBuffer::ReadInt16(int16* destination, int32 n, int32* framesRead)
{
    const bool usable = destination != nullptr && fFrameBytes == 2 * int32(sizeof(float));
    return readFrames(usable ? n : 0, framesRead, [&](const uint8* from, int32 at, int32 frames) {
        const float* samples = reinterpret_cast<const float*>(from);
        // Frame at starts at sample 2 * at, so the second stretch continues right behind the
        // first.
        for (int32 i = 0; i < 2 * frames; ++i)
            destination[2 * at + i] = FloatToInt16Truncated(samples[i]);
    });
}

int32 AudioRingBuffer::ReadInt16Mono(int16* destination, int32 n, int32* framesRead)
{
    const bool usable = destination != nullptr && fFrameBytes == int32(sizeof(float));
    return readFrames(usable ? n : 0, framesRead, [&](const uint8* from, int32 at, int32 frames) {
        const float* samples = reinterpret_cast<const float*>(from);
        for (int32 i = 0; i < frames; ++i)
            destination[at + i] = FloatToInt16Truncated(samples[i]);
    });
}

// Only ContiguousFramesAvailable frames may be read from here in one go. The pointer goes stale
// when Resize moves the data or replaces the store.
void* AudioRingBuffer::ReadPointer()
{
    wrapPositions();
    return fStore.get() + fReadPosition.load(std::memory_order_relaxed);
}

// The room from here is ContiguousFreeFrames; the frames count as unread only after CommitFrames.
void* AudioRingBuffer::WritePointer()
{
    wrapPositions();
    return fStore.get() + fWritePosition.load(std::memory_order_relaxed);
}

void AudioRingBuffer::ConsumeFrames(int32 n)
{
    fReadPosition.fetch_add(n * fFrameBytes, std::memory_order_relaxed);
    wrapPositions();
    // Moving forward onto the write position used up the data; moving back onto it made every byte
    // unread again.
    if (fReadPosition.load(std::memory_order_relaxed) == fWritePosition.load(std::memory_order_relaxed))
        fFull.store(n < 0, std::memory_order_relaxed);
}

int32 AudioRingBuffer::CommitFrames(int32 n)
{
    fWritePosition.fetch_add(n * fFrameBytes, std::memory_order_relaxed);
    wrapPositions();
    // The opposite of ConsumeFrames: moving forward onto the read position filled the ring, moving
    // back took the last unread frame away.
    if (fReadPosition.load(std::memory_order_relaxed) == fWritePosition.load(std::memory_order_relaxed))
        fFull.store(n >= 0, std::memory_order_relaxed);
    return fCapacity.load(std::memory_order_relaxed);
}

int32 AudioRingBuffer::NormalizePositions(int32 mode)
{
    wrapPositions();
    // Other modes leave the flag as it is, and unequal positions need none.
    if (fReadPosition.load(std::memory_order_relaxed) == fWritePosition.load(std::memory_order_relaxed)) {
        if (mode == 1)
            fFull.store(false, std::memory_order_relaxed);
        else if (mode == 2)
            fFull.store(true, std::memory_order_relaxed);
    }
    return fWritePosition.load(std::memory_order_relaxed);
}

// Takes no lock; writeLocked calls it with fMutex already held. The size is in bytes and should be
// a whole number of frames.
int32 AudioRingBuffer::Resize(int32 newCapacity)
{
    const int32 capacity = fCapacity.load(std::memory_order_relaxed);
    const int32 unread = availableBytes();
    const int32 read = fReadPosition.load(std::memory_order_relaxed);
    if (newCapacity < unread || newCapacity < 0)
        return -1;
    // The unread part in order: from the read position up to the end (or the write
    // position), then the wrapped part from the start.
    const int32 firstPart = std::min(unread, capacity - read);
    const int32 wrappedPart = unread - firstPart;
    if (newCapacity == capacity) {
        if (unread > 0 && read != 0) {
            // Moving the first part to the front can overwrite the wrapped part, so that is saved
            // first. With capacity 10, read 7 and write 4, bytes 0-3 are saved, 7-9 move to 0-2
            // and the saved ones land at 3-6.
            std::unique_ptr<uint8[]> saved = allocateStore(wrappedPart);
            if (saved == nullptr)
                return 0;
            std::memcpy(saved.get(), fStore.get(), size_t(wrappedPart));
            // Source and destination can overlap here, which memcpy does not allow.
            std::memmove(fStore.get(), fStore.get() + read, size_t(firstPart));
            std::memcpy(fStore.get() + firstPart, saved.get(), size_t(wrappedPart));
        }
    } else {
        std::unique_ptr<uint8[]> store = allocateStore(newCapacity);
        if (store == nullptr)
            return -1;
        std::memcpy(store.get(), fStore.get() + read, size_t(firstPart));
        std::memcpy(store.get() + firstPart, fStore.get(), size_t(wrappedPart));
        fStore = std::move(store);
        fCapacity.store(newCapacity, std::memory_order_relaxed);
    }
    fReadPosition.store(0, std::memory_order_relaxed);
    fWritePosition.store(unread, std::memory_order_relaxed);
    // With every byte unread, the write position equals the capacity and wraps to 0, onto the read
    // position; the flag keeps that from looking empty.
    fFull.store(unread > 0 && unread == newCapacity, std::memory_order_relaxed);
    wrapPositions();
    return 0;
}
