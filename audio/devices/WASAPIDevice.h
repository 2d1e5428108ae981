// WASAPIDevice: one opened "WASAPI" entry: its supported formats, the stream's buffer length
// in shared mode (the default period) or exclusive mode (the requested frames), and the
// stream that asks its owner's fill callback for each buffer on the device's thread.
#pragma once

#include <memory>
#include <vector>

#include "audio/devices/WASAPIOutput.h"

namespace platform {
class AudioOutputStream;
enum class AudioStreamStatus : int32_t;
}

// Used by the thread that holds its WASAPIOutput; the stream's thread only calls the fill
// callback.
class WASAPIDevice {
public:
    // Device periods in 100-ns units: the default (shared mode's buffer) and the shortest
    // an exclusive stream may ask for.
    static constexpr int64 kDefaultPeriod = 100000;
    static constexpr int64 kMinimumPeriod = 30000;
    static constexpr int32 kProbeRates[] = {44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000};

    // Status -1 when the owner has no entry of the id.
    WASAPIDevice(int32 recordId, bool shared, WASAPIOutput* owner);
    virtual ~WASAPIDevice();
    WASAPIDevice(const WASAPIDevice&) = delete;
    WASAPIDevice& operator=(const WASAPIDevice&) = delete;

    virtual const char* GetName() const { return fRecord.name.c_str(); }
    virtual const char* GetEndpointId() const { return fRecord.endpointId.c_str(); }
    virtual WASAPIFormat GetFormat() const { return fRecord.format; }
    virtual bool IsFormatSupported(const WASAPIFormat& format) const;
    virtual int32 GetSupportedFormat(int32 index, WASAPIFormat* format) const;
    // Takes only a format of the supported list; else -1 and nothing changes.
    virtual int32 SetFormat(const WASAPIFormat& format);
    // 0 asks for the minimum period.
    virtual void SetBufferFrames(int32 frames);
    // The stream's buffer frames, 0 without a stream.
    virtual uint32 GetBufferSize() const;
    // Stored only: the renderer applies its own gain.
    virtual void SetGain(float gain) { fGain = gain; }
    virtual float GetGain() const { return fGain; }

    // Opens the stream; the status tells how that went.
    void StartStream();
    // Opens the stream when it is not running, then resumes it.
    void Start();
    // Pauses the stream.
    void Stop();

    int32 Status() const { return fStatus; }
    bool HasClient() const { return fHasClient; }
    bool IsRunning() const { return fRunning; }
    bool IsShared() const { return fShared; }
    uint32 BufferFrames() const { return fBufferFrames; }
    int32 MinimumPeriodFrames() const { return fMinimumPeriodFrames; }
    int32 DefaultPeriodFrames() const { return fDefaultPeriodFrames; }

private:
    platform::AudioStreamStatus openStream(int32 frames);
    int32 framesOfDuration(int64 duration) const;

    WASAPIOutput* fOwner; // not owned: owns this device
    bool fShared;
    int32 fStatus = 0;
    bool fHasClient = false;
    uint32 fBufferFrames = 0;
    WASAPIDeviceRecord fRecord;
    int32 fMinimumPeriodFrames = 0;
    int32 fDefaultPeriodFrames = 0;
    int32 fRequestedBufferFrames = 0;
    std::vector<WASAPIFormat> fSupportedFormats;
    std::unique_ptr<platform::AudioOutputStream> fStream;
    float fGain = 1.0f;
    bool fRunning = false;
};
