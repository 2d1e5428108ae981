// The "WASAPI" device lists and opening an entry by name.
#include "audio/devices/WASAPIOutput.h"

#include <algorithm>
#include <cstring>

#include "audio/devices/WASAPIDevice.h"
#include "platform/AudioOutput.h"

namespace {

// Builds render and capture lists from the back-end, answers lookups by index, id, name or
// endpoint, and runs one device at a time. Open finds a record by name, stores the callback and
// the requested format here, and then starts a WASAPIDevice. The device reads both back through
// its owner pointer, so they must be in place before the stream opens. Open and the destructor
// both go through Stop first, which closes the device in use.
void copyName(const std::string& text, char* name, int32 capacity)
{
    if (name == nullptr || capacity <= 0)
        return;
    // One byte is kept for the terminator: a capacity of 5 turns "Speakers" into "Spea".
    const size_t length = std::min(text.size(), size_t(capacity - 1));
    std::memcpy(name, text.data(), length);
    name[length] = '\0';
}

} // namespace

WASAPIOutput::WASAPIOutput() : fBackend(platform::AudioOutput())
{
    ReleaseDevices();
    Enumerate();
}

WASAPIOutput::~WASAPIOutput()
{
    // The device holds a plain pointer to this object, so it must go while the members it reads
    // still exist.
    Stop();
    ReleaseDevices();
}

// Appends to the lists, so ReleaseDevices has to come first, as in Refresh, or entries appear
// twice. The first entry that cannot be read ends the listing.
int32 WASAPIOutput::Enumerate()
{
    fStatus = 0;
    fErrorText.clear();
    const auto makeRecord = [this](const platform::AudioDeviceInfo& info, int32 index, bool capture) {
        WASAPIDeviceRecord record;
        // The counter is not reset by a refresh, so an id from an earlier listing matches nothing
        // rather than another device. With one output and one input, the first listing gives 1 to
        // the output, 2 to its loopback and 3 to the input.
        record.id = fNextId++;
        record.name = info.name.empty() ? "baddev" + std::to_string(record.id) : info.name;
        record.format = WASAPIFormat{info.sampleRate, info.channels, info.bitsPerSample};
        record.capture = capture;
        record.backendIndex = index;
        // Takes the back-end's own name, so an unnamed first output gets "render:0:" here although
        // its listed name is "baddev1".
        record.endpointId = (capture ? "capture:" : "render:") + std::to_string(index) + ":" + info.name;
        return record;
    };
    const auto fail = [this](const char* what, int32 index) {
        fStatus = -1;
        fErrorText = std::string(what) + " " + std::to_string(index) + " could not be read: " + fBackend.LastError();
        return -1;
    };

    const int32 outputs = fBackend.OutputCount();
    for (int32 i = 0; i < outputs; ++i) {
        platform::AudioDeviceInfo info;
        if (!fBackend.OutputInfo(i, &info))
            return fail("Output", i);
        fRenderList.push_back(makeRecord(info, i, false));
        WASAPIDeviceRecord loopback = makeRecord(info, i, true);
        loopback.name = fRenderList.back().name + " (loopback)";
        loopback.loopback = true;
        // Both entries share one endpoint id, and FindDeviceIdByEndpointId returns the render one
        // because it searches that list first.
        loopback.endpointId = fRenderList.back().endpointId;
        fCaptureList.push_back(loopback);
    }
    const int32 inputs = fBackend.InputCount();
    for (int32 i = 0; i < inputs; ++i) {
        platform::AudioDeviceInfo info;
        if (!fBackend.InputInfo(i, &info))
            return fail("Input", i);
        fCaptureList.push_back(makeRecord(info, i, true));
    }
    return 0;
}

void WASAPIOutput::ReleaseDevices()
{
    fRenderList.clear();
    fCaptureList.clear();
}

int32 WASAPIOutput::Refresh()
{
    ReleaseDevices();
    return Enumerate();
}

const char* WASAPIOutput::DeviceName(int32 index) const
{
    // A copy per thread keeps the returned pointer good after a refresh, until the next call on
    // the same thread.
    thread_local std::string name;
    if (index < 0 || index >= RenderDeviceCount())
        return nullptr;
    name = fRenderList[size_t(index)].name;
    return name.c_str();
}

int32 WASAPIOutput::GetRenderDeviceInfo(int32 index, char* name, int32 capacity, WASAPIFormat* format) const
{
    if (index < 0 || index >= RenderDeviceCount())
        return -1;
    const WASAPIDeviceRecord& record = fRenderList[size_t(index)];
    copyName(record.name, name, capacity);
    if (format != nullptr)
        *format = record.format;
    return record.id;
}

int32 WASAPIOutput::GetCaptureDeviceInfo(int32 index, char* name, int32 capacity, WASAPIFormat* format,
    bool* loopback) const
{
    if (index < 0 || index >= CaptureDeviceCount())
        return -1;
    const WASAPIDeviceRecord& record = fCaptureList[size_t(index)];
    copyName(record.name, name, capacity);
    if (format != nullptr)
        *format = record.format;
    if (loopback != nullptr)
        *loopback = record.loopback;
    return record.id;
}

int32 WASAPIOutput::GetDeviceInfoById(int32 id, char* name, int32 nameCapacity, char* endpointId,
    int32 endpointCapacity, WASAPIFormat* format, bool* capture, bool* loopback) const
{
    WASAPIDeviceRecord record;
    if (CopyDeviceRecordById(id, &record) != 0)
        return -1;
    copyName(record.name, name, nameCapacity);
    copyName(record.endpointId, endpointId, endpointCapacity);
    if (format != nullptr)
        *format = record.format;
    if (capture != nullptr)
        *capture = record.capture;
    if (loopback != nullptr)
        *loopback = record.loopback;
    return 0;
}

int32 WASAPIOutput::FindDeviceIdByEndpointId(const char* endpointId) const
{
    if (endpointId == nullptr)
        return -1;
    for (const auto* list : {&fRenderList, &fCaptureList}) {
        for (const WASAPIDeviceRecord& record : *list) {
            if (record.endpointId == endpointId)
                return record.id;
        }
    }
    return -1;
}

int32 WASAPIOutput::CopyDeviceRecordById(int32 id, WASAPIDeviceRecord* record) const
{
    for (const auto* list : {&fRenderList, &fCaptureList}) {
        for (const WASAPIDeviceRecord& entry : *list) {
            if (entry.id == id) {
                *record = entry;
                return 0;
            }
        }
    }
    return -1;
}

int32 WASAPIOutput::CopyDeviceRecordByName(const char* name, WASAPIDeviceRecord* record) const
{
    if (name == nullptr)
        return -1;
    for (const auto* list : {&fRenderList, &fCaptureList}) {
        for (const WASAPIDeviceRecord& entry : *list) {
            // The comparison is exact, and of two devices with the same name the first listed
            // wins, render entries before capture entries.
            if (entry.name == name) {
                *record = entry;
                return 0;
            }
        }
    }
    return -1;
}

int32 WASAPIOutput::Open(const char* name, int32 sampleRate, int32 milliseconds, FillCallback fill, bool shared)
{
    // The running device is closed even when the new name turns out to be unknown.
    Stop();
    WASAPIDeviceRecord record;
    if (CopyDeviceRecordByName(name, &record) != 0)
        return -1;
    fFill = fill;
    fDevice = std::make_unique<WASAPIDevice>(record.id, shared, this);

    // The stream always carries what the renderer renders, 16-bit stereo at its rate; the
    // back-end converts when the device does not take that exactly.
    fRequestedFormat = fDevice->GetFormat();
    if (sampleRate > 0)
        fRequestedFormat.sampleRate = sampleRate;
    if (fRequestedFormat.sampleRate <= 0)
        fRequestedFormat.sampleRate = 48000;
    fRequestedFormat.bitsPerSample = 16;
    fRequestedFormat.channels = 2;
    // If the device does not list this format its record keeps the old one, while the stream still
    // opens at the requested rate.
    fDevice->SetFormat(fRequestedFormat);
    // 50 ms at 44100 Hz are 2205 frames; the product is formed in 64 bits so that it cannot
    // overflow. Shared mode ignores the value.
    if (milliseconds > 0)
        fDevice->SetBufferFrames(int32(int64(milliseconds) * fRequestedFormat.sampleRate / 1000));
    if (!fDevice->IsRunning())
        fDevice->StartStream();
    if (fDevice->HasClient() && fDevice->IsRunning())
        fDevice->Start();
    // After a failed start the device stays in fDevice, so Device() can still be asked about it; a
    // nonzero status can also come with a running stream.
    return fDevice->Status();
}

void WASAPIOutput::Stop()
{
    if (!fDevice)
        return;
    fDevice->Stop();
    fDevice.reset();
}
