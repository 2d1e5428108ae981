// One opened "WASAPI" entry on the platform's audio back-end, which runs the render thread.
#include "audio/devices/WASAPIDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioOutput.h"

namespace {

// Statuses the renderer turns into its messages.
constexpr int32 kStatusFailed = -1;
// These codes reach the caller as the result of WASAPIOutput::Open, so each cause has its own
// value, apart from the plain -1.
constexpr int32 kStatusExclusiveRefused = -10;
constexpr int32 kStatusInUse = -11;
constexpr int32 kStatusNotAligned = -12;
constexpr int32 kStatusBufferError = -13;
constexpr int32 kStatusBufferTooLarge = -14;
constexpr int32 kStatusBufferSizeError = -15;

} // namespace

// Works on a copy of the owner's record, so a later relisting does not change this device. An
// unknown id leaves HasClient() false, which makes StartStream fail.
WASAPIDevice::WASAPIDevice(int32 recordId, bool shared, WASAPIOutput* owner) : fOwner(owner), fShared(shared)
{
    if (fOwner->CopyDeviceRecordById(recordId, &fRecord) != 0) {
        fStatus = kStatusFailed;
        return;
    }
    fHasClient = true;
    const int32 rate = fRecord.format.sampleRate > 0 ? fRecord.format.sampleRate : 48000;
    // At 48000 Hz the two periods come to 480 and 144 frames.
    fDefaultPeriodFrames = int32(FramesFromDuration(kDefaultPeriod, rate));
    fMinimumPeriodFrames = int32(FramesFromDuration(kMinimumPeriod, rate));
    // Pure capture entries cannot be played to, so they take no format.
    if (fRecord.capture && !fRecord.loopback)
        return;
    platform::AudioOutputBackend& backend = fOwner->Backend();
    // The nesting fixes the index order of GetSupportedFormat: mono before stereo, then by rate,
    // then by bits.
    for (int32 channels = 1; channels <= 2; ++channels) {
        for (int32 probeRate : kProbeRates) {
            for (int32 bits : {16, 24, 32}) {
                if (backend.TakesFormat(fRecord.backendIndex, probeRate, channels, bits))
                    fSupportedFormats.push_back(WASAPIFormat{probeRate, channels, bits});
            }
        }
    }
}

WASAPIDevice::~WASAPIDevice()
{
    fRunning = false;
    // Waits for the device thread to leave the fill callback.
    fStream.reset();
}

bool WASAPIDevice::IsFormatSupported(const WASAPIFormat& format) const
{
    return std::find(fSupportedFormats.begin(), fSupportedFormats.end(), format) != fSupportedFormats.end();
}

int32 WASAPIDevice::GetSupportedFormat(int32 index, WASAPIFormat* format) const
{
    if (index < 0 || index >= int32(fSupportedFormats.size()))
        return -1;
    *format = fSupportedFormats[size_t(index)];
    return 0;
}

int32 WASAPIDevice::SetFormat(const WASAPIFormat& format)
{
    if (!IsFormatSupported(format))
        return -1;
    fRecord.format = format;
    return 0;
}

void WASAPIDevice::SetBufferFrames(int32 frames)
{
    // Without a call here the request stays 0, and an exclusive stream then starts from the
    // default period, not the minimum one.
    fRequestedBufferFrames = frames > 0 ? frames : fMinimumPeriodFrames;
}

uint32 WASAPIDevice::GetBufferSize() const
{
    return fStream ? uint32(fStream->BufferFrames()) : 0;
}

int32 WASAPIDevice::framesOfDuration(int64 duration) const
{
    // Uses the owner's requested rate, not the record's, so WASAPIOutput::Open must settle that
    // rate before the stream opens.
    return int32(FramesFromDuration(duration, fOwner->RequestedFormat().sampleRate));
}

platform::AudioStreamStatus WASAPIDevice::openStream(int32 frames)
{
    platform::AudioStreamRequest request;
    request.device = fRecord.backendIndex;
    request.sampleRate = fOwner->RequestedFormat().sampleRate;
    request.bufferFrames = frames;
    request.exclusive = !fShared;
    // The lambda captures the function pointer by value, so on the device's thread it touches
    // neither this object nor its owner.
    const WASAPIOutput::FillCallback fill = fOwner->Fill();
    request.fill = [fill](int16_t* samples, int32_t count) {
        if (fill != nullptr)
            fill(samples, count);
    };
    return fOwner->Backend().Open(request, &fStream);
}

void WASAPIDevice::StartStream()
{
    using platform::AudioStreamStatus;
    const int32 rate = fOwner->RequestedFormat().sampleRate;
    // Only render entries have a render stream.
    if (!fHasClient || fRecord.capture || rate <= 0) {
        fStatus = kStatusFailed;
        fBufferFrames = 0;
        return;
    }
    // Adding 0.5 rounds to the nearest 100 ns, so a frame count survives the trip through a
    // duration: 992 frames at 48000 Hz give 206667 units and come back as 992.
    const auto durationOf = [rate](int32 frames) { return int64(double(frames) * 1e7 / rate + 0.5); };
    AudioStreamStatus result;
    if (fShared) {
        // The requested length does not apply in shared mode.
        result = openStream(framesOfDuration(kDefaultPeriod));
    } else {
        const int32 requested = fRequestedBufferFrames;
        // The first try rounds down to a multiple of 32 frames, 1000 to 992. A small request is
        // raised to the minimum: 100 frames become 96, or 20000 units, and are lifted to 30000,
        // which is 144 frames at 48000 Hz.
        int64 duration = requested > 0 ? durationOf(requested & ~31) : kDefaultPeriod;
        result = openStream(framesOfDuration(std::max(duration, kMinimumPeriod)));
        if (result == AudioStreamStatus::BufferNotAligned) {
            // The second try uses a coarser step of 128 frames, 1000 to 896. With no request this
            // gives 0, so the minimum period is asked for.
            duration = durationOf(requested & ~127);
            result = openStream(framesOfDuration(std::max(duration, kMinimumPeriod)));
        }
        if (result == AudioStreamStatus::BufferNotAligned)
            result = openStream(framesOfDuration(kMinimumPeriod));
    }
    switch (result) {
    case AudioStreamStatus::Ok: fStatus = 0; break;
    case AudioStreamStatus::ExclusiveRefused: fStatus = kStatusExclusiveRefused; break;
    case AudioStreamStatus::DeviceInUse: fStatus = kStatusInUse; break;
    case AudioStreamStatus::BufferNotAligned: fStatus = kStatusNotAligned; break;
    case AudioStreamStatus::BufferError: fStatus = kStatusBufferError; break;
    case AudioStreamStatus::BufferTooLarge: fStatus = kStatusBufferTooLarge; break;
    case AudioStreamStatus::BufferSizeError: fStatus = kStatusBufferSizeError; break;
    case AudioStreamStatus::Failed: fStatus = kStatusFailed; break;
    }
    // Whether a stream exists, not the status, decides if the device counts as running.
    if (!fStream) {
        fBufferFrames = 0;
        return;
    }
    // A stream whose first buffer failed still runs.
    fBufferFrames = uint32(fStream->BufferFrames());
    fRunning = true;
}

void WASAPIDevice::Start()
{
    // Stop leaves fRunning set and the stream open, so a later Start just resumes it.
    if (!fRunning)
        StartStream();
    if (fStream && fRunning)
        fStream->Resume();
}

void WASAPIDevice::Stop()
{
    if (fStream)
        fStream->Pause();
}
