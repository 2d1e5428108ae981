// The device callbacks: they trim the latency after a stall, take one block from the ring
// buffer, count the clock and signal the render thread. They never take the engine lock.
// The block is taken before the render thread is signalled. Signalled first, a render thread
// that preempts the callback's thread (it runs at real-time priority) would render this
// callback's own block before the read: the ring then runs with no block in hand, and the
// first render that loses that race leaves a block of silence and puts the rest one block
// late. Taken first, every block has a whole device period to be rendered in, and the very
// first callback plays the silence of the empty ring.
#include <cstring>

#include "audio/devices/AudioRenderer.h"
#include "audio/devices/AudioRingBuffer.h"

namespace {

// Callbacks in a row with 10 or more blocks waiting before one is thrown away, and with
// the middle band's count waiting.
constexpr int32 kHighBandCallbacks = 2;
constexpr int32 kMiddleBandCallbacks = 20;
constexpr int32 kASIOMiddleBand = 5;
constexpr int32 kDeviceMiddleBand = 3;

} // namespace

bool AudioRenderer::trimLatency(int32 available, int32 frames, int32 middleBand)
{
    int32 highWater = fHighWater.load();
    while (available > highWater && !fHighWater.compare_exchange_weak(highWater, available)) {
    }
    const int64 f = available;
    int32 limit;
    if (f >= 10 * int64(frames))
        limit = kHighBandCallbacks;
    else if (f >= middleBand * int64(frames))
        limit = kMiddleBandCallbacks;
    else
        return false;
    if (fDropCounter.fetch_add(1) + 1 <= limit)
        return false;
    fDropCounter.store(0);
    return true;
}

int32 AudioRenderer::ASIOOutputCallback(float**, float** outputs, int32, int32, int32 frames, int32)
{
    if (AudioRenderer* renderer = Current())
        renderer->serveASIOBlock(outputs[0], outputs[1], frames);
    return 0;
}

void AudioRenderer::serveASIOBlock(float* left, float* right, int32 n)
{
    if (fASIOBlocked.load())
        return;
    // Blocks follow the driver's buffers even where the renderer was told another size
    // (a driver whose buffers are outside 24..12000 frames keeps them).
    if (n != fBlockFrames.load())
        fBlockFrames.store(n);
    if (fSilenced.load()) {
        std::memset(left, 0, sizeof(float) * size_t(n));
        std::memset(right, 0, sizeof(float) * size_t(n));
        return;
    }
    int32 read = 0;
    // The block thrown away is overwritten by the next read.
    if (trimLatency(fRing->FramesAvailable(), n, kASIOMiddleBand))
        fRing->ReadSplit(left, right, n, &read);
    fRing->ReadSplit(left, right, n, &read);
    if (read < n) {
        std::memset(left + read, 0, sizeof(float) * size_t(n - read));
        std::memset(right + read, 0, sizeof(float) * size_t(n - read));
        fUnderruns.fetch_add(1);
        fUnderrunFrames.fetch_add(n - read);
    }
    // Counted and signalled after the read (see the file's head).
    fFramesPlayed.fetch_add(n);
    fRenderSemaphore.Release(1);
}

void AudioRenderer::DeviceBlockCallback(int16* buffer, int32 frames)
{
    if (AudioRenderer* renderer = Current())
        renderer->serveDeviceBlock(buffer, frames);
    else
        std::memset(buffer, 0, sizeof(int16) * 2 * size_t(frames));
}

void AudioRenderer::serveDeviceBlock(int16* buffer, int32 n)
{
    // The render thread renders blocks of the device's size from its next block on.
    if (n != fBlockFrames.load())
        fBlockFrames.store(n);
    if (fSilenced.load()) {
        std::memset(buffer, 0, sizeof(int16) * 2 * size_t(n));
        return;
    }
    int32 read = 0;
    if (trimLatency(fRing->FramesAvailable(), n, kDeviceMiddleBand))
        fRing->ReadInt16(buffer, n, &read);
    fRing->ReadInt16(buffer, n, &read);
    if (read < n) {
        std::memset(buffer + 2 * read, 0, sizeof(int16) * 2 * size_t(n - read));
        fUnderruns.fetch_add(1);
        fUnderrunFrames.fetch_add(n - read);
    }
    // Counted and signalled after the read (see the file's head).
    fFramesPlayed.fetch_add(n);
    fRenderSemaphore.Release(1);
}
