// Opening an ASIO driver for the renderer, and opening it again with a new format when the
// driver asks for it.
#include <cstring>

#include "audio/devices/ASIOControl.h"
#include "audio/devices/AudioRenderer.h"

namespace {

constexpr int32 kMinimumBufferFrames = 24;
constexpr int32 kMaximumBufferFrames = 12000;
constexpr int32 kFallbackBufferFrames = 480;
constexpr int32 kMaximumRate = 192000;

// The 48000 preset in the variable is the answer when the call writes nothing to it.
float readRate()
{
    float rate = 48000.0f;
    ASIOControl(kASIOSampleRate, 0, &rate);
    return rate;
}

// The kind travels as a plain number in the pointer argument: 0 asks for the current size, 1 for
// the minimum, 2 for the maximum, 3 for the granularity.
int32 readBufferSize(intptr_t kind)
{
    return int32(ASIOControl(kASIOBufferSize, 0, reinterpret_cast<void*>(kind)));
}

// Two adjacent bits per stereo pair, passed as a number in a pointer: pair 0 gives 3, pair 1 gives
// 12.
void* outputMaskOfPair(int32 channelPair)
{
    return reinterpret_cast<void*>(uintptr_t(3u) << (2 * channelPair));
}

int32 wholeRate(float rate)
{
    const auto whole = int32(rate);
    return whole > 0 ? whole : 48000;
}

} // namespace

// Returns 0 once the driver is open, 1 when no driver has the name, -1 when opening fails. An
// empty name takes the first driver. Here milliseconds is just a switch: nonzero asks for the
// remembered buffer size.
int32 AudioRenderer::setASIODevice(const char* deviceName, int32 sampleRate, int32 milliseconds,
    int32 channelPair, bool startNow, PString* nameOut)
{
    const int32 count = int32(ASIOControl(kASIODriverCount, 0, nullptr));
    int32 driver = -1;
    for (int32 i = 0; i < count && driver < 0; ++i) {
        ASIOControl(kASIODriverName, i, fASIOName);
        if (deviceName[0] == '\0') {
            driver = i;
            if (nameOut != nullptr)
                nameOut->SetTo(fASIOName);
        } else if (std::strcmp(deviceName, fASIOName) == 0) {
            driver = i;
        }
    }
    if (driver < 0)
        return 1;
    // Stopping waits until the name is found, so an unknown name leaves the present device as it
    // was.
    stopLocked();

    ASIOControl(kASIOChannelMasks, 0, outputMaskOfPair(channelPair));
    fASIODriverIndex = driver;
    float rate = readRate();
    if (sampleRate > 0) {
        ASIOControl(kASIOSampleRate, sampleRate, nullptr);
        rate = readRate();
    }
    setSampleRate(wholeRate(rate));
    // Opening the driver replaces this with its preferred size.
    if (milliseconds != 0 && fASIOBufferSize >= 1 && fASIOBufferSize < 48000)
        ASIOControl(kASIOBufferSize, fASIOBufferSize, nullptr);
    if (ASIOControl(kASIOOpenDriver, driver, nullptr) < 0) {
        fHostApiId.store(kHostApiASIO);
        fActive.store(false);
        return -1;
    }
    rate = readRate();
    if (rate <= 0 || rate > kMaximumRate) {
        ASIOControl(kASIOSampleRate, 48000, nullptr);
        rate = readRate();
    }
    // Read again after opening because the driver may run at another rate than the one requested,
    // and the tick conversions have to follow the real one.
    setSampleRate(wholeRate(rate));
    fASIOSampleRate = fSampleRate.load();
    int32 frames = readBufferSize(0);
    if (frames < kMinimumBufferFrames || frames > kMaximumBufferFrames) {
        ASIOControl(kASIOBufferSize, kFallbackBufferFrames, nullptr);
        frames = readBufferSize(0);
    }
    fBlockFrames.store(frames);
    fASIOBufferSize = frames;
    if (startNow) {
        // Unblocked before enabling: a blocked callback returns with its buffers unfilled and does
        // not signal the render thread.
        fASIOBlocked.store(false);
        ASIOControl(kASIOEnable, 0, nullptr);
    }
    fHostApiId.store(kHostApiASIO);
    fActive.store(true);
    fOutputOpen.store(true);
    return 0;
}

void AudioRenderer::SetupASIO(int32 sampleRate, int32 milliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    if (fHostApiId.load() != kHostApiASIO)
        return;
    // Blocked first, so that a callback arriving during the teardown returns at once.
    fASIOBlocked.store(true);
    ASIOControl(kASIODisable, 0, nullptr);
    ASIOControl(kASIOCloseDriver, 0, nullptr);
    ASIOControl(kASIOReleaseDriverList, 0, nullptr);
    ASIOControl(kASIOInstallCallback, reinterpret_cast<int64>(&AudioRenderer::ASIOOutputCallback), fWindow);
    ASIOControl(kASIOChannelMasks, 0, outputMaskOfPair(0));
    readRate();
    if (sampleRate > 0) {
        ASIOControl(kASIOSampleRate, sampleRate, nullptr);
        fASIOSampleRate = sampleRate;
    }
    if (milliseconds > 0) {
        int32 rate = fASIOSampleRate;
        if (rate < 24000)
            rate = fASIOSampleRate = 48000;
        int32 frames = int32(int64(rate) * milliseconds / 1000);
        // Rounding down comes before the limits: 10 ms at 48000 Hz with a granularity of 64 turns
        // 480 frames into 448. A granularity of 0 or below is skipped, which also keeps the
        // remainder from dividing by zero.
        if (const int32 granularity = readBufferSize(3); granularity > 0)
            frames -= frames % granularity;
        if (const int32 minimum = readBufferSize(1); minimum > 0 && frames < minimum)
            frames = minimum;
        if (const int32 maximum = readBufferSize(2); maximum > 0 && frames > maximum)
            frames = maximum;
        // A size still out of range goes to the fallback, not to the nearest limit: 300 ms at
        // 48000 Hz is 14400 frames and becomes 480, unless the driver's maximum has already
        // brought it into range.
        if (frames < kMinimumBufferFrames || frames > kMaximumBufferFrames)
            frames = kFallbackBufferFrames;
        // Opening the driver replaces this with its preferred size.
        ASIOControl(kASIOBufferSize, frames, nullptr);
    }
    if (ASIOControl(kASIOOpenDriver, fASIODriverIndex, nullptr) < 0) {
        fHostApiId.store(kHostApiASIO);
        fActive.store(false);
        return;
    }
    setSampleRate(wholeRate(readRate()));
    fASIOSampleRate = fSampleRate.load();
    fASIOBufferSize = readBufferSize(0);
    fBlockFrames.store(fASIOBufferSize);
    fASIOBlocked.store(false);
    ASIOControl(kASIOEnable, 0, nullptr);
}
