// WASAPIOutput: the renderer's "WASAPI Shared Mode" and "WASAPI Exclusive Mode" outputs. It
// lists the back-end's devices once (render entries, and capture entries with a loopback
// copy of each render entry), opens one render entry at a time as a WASAPIDevice and feeds
// it from the renderer's block callback.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/devices/WASAPIFormat.h"
#include "core/Types.h"

namespace platform {
class AudioOutputBackend;
}

class WASAPIDevice;

struct WASAPIDeviceRecord {
    // From 1 in listing order; a loopback entry has its own.
    int32 id = 0;
    std::string name;
    WASAPIFormat format;
    bool capture = false;
    bool loopback = false;
    std::string endpointId;
    // The device's index in the back-end's outputs (render and loopback entries) or
    // inputs (capture entries).
    int32 backendIndex = -1;
};

// Used by one thread at a time (the renderer's device lock); the device's stream calls the
// fill callback on the device's thread.
class WASAPIOutput {
public:
    using FillCallback = void (*)(int16* buffer, int32 frames);

    // Lists the devices of the back-end in use (platform::AudioOutput()).
    WASAPIOutput();
    ~WASAPIOutput();
    WASAPIOutput(const WASAPIOutput&) = delete;
    WASAPIOutput& operator=(const WASAPIOutput&) = delete;

    // 0, or -1 with the status and error text set (the lists keep what was listed).
    int32 Enumerate();
    void ReleaseDevices();
    int32 Refresh();

    int32 DeviceCount() const { return RenderDeviceCount(); }
    int32 RenderDeviceCount() const { return int32(fRenderList.size()); }
    int32 CaptureDeviceCount() const { return int32(fCaptureList.size()); }
    // The render entry's name in a buffer of the calling thread, null for a bad index.
    const char* DeviceName(int32 index) const;
    // The entry's id, or -1 for a bad index. The name is cut to fit its capacity.
    int32 GetRenderDeviceInfo(int32 index, char* name, int32 capacity, WASAPIFormat* format) const;
    int32 GetCaptureDeviceInfo(int32 index, char* name, int32 capacity, WASAPIFormat* format,
        bool* loopback) const;
    int32 GetDeviceInfoById(int32 id, char* name, int32 nameCapacity, char* endpointId,
        int32 endpointCapacity, WASAPIFormat* format, bool* capture, bool* loopback) const;
    // Render entries first; -1 when none matches.
    int32 FindDeviceIdByEndpointId(const char* endpointId) const;
    int32 CopyDeviceRecordById(int32 id, WASAPIDeviceRecord* record) const;
    int32 CopyDeviceRecordByName(const char* name, WASAPIDeviceRecord* record) const;
    int32 GetStatus() const { return fStatus; }
    const char* GetErrorText() const { return fErrorText.c_str(); }

    // Opens the named entry for 16-bit stereo at the rate (the entry's own when 0, 48000
    // when it has none) and starts it. The device's status; -1 and no device for a name no
    // entry has.
    int32 Open(const char* name, int32 sampleRate, int32 milliseconds, FillCallback fill, bool shared);
    void Stop();

    // The open device, or null.
    WASAPIDevice* Device() const { return fDevice.get(); }
    const WASAPIFormat& RequestedFormat() const { return fRequestedFormat; }
    FillCallback Fill() const { return fFill; }
    platform::AudioOutputBackend& Backend() const { return fBackend; }

private:
    platform::AudioOutputBackend& fBackend; // not owned; process-wide
    std::vector<WASAPIDeviceRecord> fCaptureList;
    std::vector<WASAPIDeviceRecord> fRenderList;
    int32 fNextId = 1;
    FillCallback fFill = nullptr;
    std::unique_ptr<WASAPIDevice> fDevice;
    WASAPIFormat fRequestedFormat;
    std::string fErrorText;
    int32 fStatus = 0;
};
