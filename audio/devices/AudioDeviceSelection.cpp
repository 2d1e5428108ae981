// Choosing, opening, starting and stopping the renderer's output device, and the host API
// and device lists of the settings page.
#include <cstdio>
#include <cstring>

#include "audio/devices/ASIOControl.h"
#include "audio/devices/AudioRenderer.h"
#include "audio/devices/CSoundOut.h"
#include "audio/devices/WASAPIDevice.h"
#include "audio/devices/WASAPIOutput.h"
#include "platform/AudioOutput.h"
#include "ui/platform/MessageBox.h"

namespace {

// Maps the settings page's host API and device indexes to the ASIO, MME and WASAPI back ends, and
// moves the renderer from one output device to another. SetDevice picks a setter by API name; the
// MME and WASAPI setters close the current output, open the new one, then publish rate, block size
// and API id before they set fActive and fOutputOpen. Start needs fActive, and the render thread
// renders only while fOutputOpen is set. The device lock is recursive, so entry points holding it
// may call one another; the Locked helpers expect it to be held.
constexpr const char* kHostApisWithASIO[] = {"ASIO", "Windows MME", "WASAPI Shared Mode", "WASAPI Exclusive Mode"};

void warn(const char* title, const char* text)
{
    ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::Ok, title, text);
}

// The message of a WASAPI device status, or null.
const char* wasapiMessage(int32 status)
{
    // A status without a text here, zero included, gives null, which setWASAPIDevice takes as
    // nothing to warn about.
    switch (status) {
    case -1: return "The audio device could not be opened through SDL2.\n";
    case -10:
        return "Exclusive mode not allowed. Please enable exclusive mode for this device in Control Panel / "
               "Sounds / Playback / <device> / Properties / Advanced  ([X] Allow applications to take "
               "exclusive control of this device)\n";
    case -11: return "Exclusive mode not allowed. Device is already in use.\n";
    case -12: return "Audio buffer size is not aligned.\n";
    case -13: return "WASAPI buffer error.\n";
    case -14: return "WASAPI buffer too large error.\n";
    case -15: return "WASAPI buffer size error.\n";
    default: return nullptr;
    }
}



} // namespace

int32 AudioRenderer::HostApiCount()
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    return fHasASIODrivers ? 4 : 3;
}

const char* AudioRenderer::HostApiName(int32 index)
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    // The table starts with ASIO, so without ASIO drivers the caller's indexes shift by one: index
    // 0 is then Windows MME and index 2 WASAPI Exclusive Mode.
    if (!fHasASIODrivers)
        ++index;
    // The lower bound moves with the shift, so that index -1, by now 0, gives null and not ASIO.
    if (index < (fHasASIODrivers ? 0 : 1) || index > 3)
        return nullptr;
    return kHostApisWithASIO[index];
}

int32 AudioRenderer::HostApiIndex(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    if (name == nullptr)
        return -1;
    for (int32 index = 0; index < HostApiCount(); ++index) {
        // An API without devices is passed over, so its name gives -1 just as an unknown one does.
        if (DeviceCount(index) == 0)
            continue;
        if (std::strcmp(name, HostApiName(index)) == 0)
            return index;
    }
    return -1;
}

int32 AudioRenderer::DeviceCount(int32 hostApiIndex)
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    const char* hostApi = HostApiName(hostApiIndex);
    if (hostApi == nullptr)
        return 0;
    if (std::strcmp(hostApi, "ASIO") == 0)
        return int32(ASIOControl(kASIODriverCount, 0, nullptr));
    if (std::strcmp(hostApi, "Windows MME") == 0)
        return platform::AudioOutput().OutputCount();
    // Both WASAPI modes share one device list.
    return fWASAPI->DeviceCount();
}

// An ASIO name is written into fASIOName and that buffer is returned, so the text lasts only until
// the next ASIO name is asked for; copy it first.
const char* AudioRenderer::DeviceName(int32 hostApiIndex, int32 deviceIndex)
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    const char* hostApi = HostApiName(hostApiIndex);
    if (hostApi == nullptr)
        return nullptr;
    if (std::strcmp(hostApi, "ASIO") == 0) {
        ASIOControl(kASIODriverName, deviceIndex, fASIOName);
        return fASIOName;
    }
    if (std::strcmp(hostApi, "Windows MME") == 0)
        return fMME->DeviceName(deviceIndex);
    return fWASAPI->DeviceName(deviceIndex);
}

// An index that names no host API has a count of 0, so nothing is listed under it.
bool AudioRenderer::IsDeviceListed(int32 hostApiIndex, int32 deviceIndex)
{
    return deviceIndex >= 0 && deviceIndex < DeviceCount(hostApiIndex);
}

void AudioRenderer::GetCurrentDevice(PString* hostApi, PString* deviceName)
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    const char* api = "N/A";
    std::string device = "N/A";
    switch (fHostApiId.load()) {
    case kHostApiDefault: api = "Default API"; device = "Default Device"; break;
    case kHostApiDisabled: api = "Audio Disabled"; device = api; break;
    case kHostApiASIO: api = "ASIO"; device = fASIOName; break;
    case kHostApiMME: api = "Windows MME"; device = fMMEDeviceName; break;
    case kHostApiWASAPIShared: api = "WASAPI Shared Mode"; device = fWASAPIDeviceName; break;
    case kHostApiWASAPIExclusive: api = "WASAPI Exclusive Mode"; device = fWASAPIDeviceName; break;
    default: break;
    }
    if (hostApi != nullptr)
        hostApi->SetTo(api);
    if (deviceName != nullptr)
        deviceName->SetTo(device.c_str());
}

int32 AudioRenderer::SetFormatWithoutDevice(const char*, int32 sampleRate, int32 milliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    setSampleRate(sampleRate);
    // Rounded down to a multiple of eight frames: 44100 Hz and 10 ms give 441, then 440. The mask
    // also keeps the result below 65536.
    fBlockFrames.store(int32((uint32(sampleRate) * uint32(milliseconds) / 1000) & 0xFFF8u));
    fActive.store(false);
    return 0;
}

void AudioRenderer::ShowASIOControlPanel()
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    if (fHasASIODrivers && fActive.load() && fHostApiId.load() == kHostApiASIO)
        ASIOControl(kASIOControlPanel, 0, nullptr);
}

int32 AudioRenderer::Start()
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    if (!fActive.load())
        return -1;
    if (fHostApiId.load() == kHostApiASIO) {
        // Lowered before the driver is enabled, the reverse of closeOpenOutputLocked, which raises
        // it before disabling, so the flag is already right when buffer switches begin.
        fASIOBlocked.store(false);
        ASIOControl(kASIOEnable, 0, nullptr);
    }
    // For MME and WASAPI this flag is all that Start changes; SetDevice has already opened their
    // devices.
    fRunning.store(true);
    return 0;
}

void AudioRenderer::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    stopLocked();
}

// Leaves fActive set, which stopAndReleaseLocked relies on to tell afterwards whether ASIO was in
// use.
void AudioRenderer::stopLocked()
{
    if (!fActive.load())
        return;
    fRunning.store(false);
    closeOpenOutputLocked();
}

void AudioRenderer::closeOpenOutputLocked()
{
    // The id must still name the open device here, so the setters stop first and store a new id
    // later.
    switch (fHostApiId.load()) {
    case kHostApiWASAPIShared:
    case kHostApiWASAPIExclusive:
        fWASAPI->Stop();
        break;
    case kHostApiMME:
        fMME->Reset();
        fMME->Close();
        break;
    case kHostApiASIO:
        fASIOBlocked.store(true);
        // Callbacks go off before the driver is closed, since the buffer switch reads the shared
        // ASIO state while they are enabled.
        ASIOControl(kASIODisable, 0, nullptr);
        ASIOControl(kASIOCloseDriver, 0, nullptr);
        break;
    default:
        break;
    }
    // The device is closed; wait out a block being rendered and drop the signals left, so
    // that the ring buffer is the caller's until a device calls back again.
    std::lock_guard<std::mutex> renderLock(fRenderLock);
    // renderOneBlock tests this under the same lock, so a signal the render thread took before the
    // drain below renders nothing.
    fOutputOpen.store(false);
    while (fRenderSemaphore.TryAcquire()) {
    }
}

void AudioRenderer::Shutdown()
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    // Once this is set the destructor skips its own stop and release.
    fShutDown.store(true);
    stopAndReleaseLocked();
}

void AudioRenderer::stopAndReleaseLocked()
{
    stopLocked();
    if (fActive.load() && fHostApiId.load() == kHostApiASIO) {
        fASIOBlocked.store(true);
        ASIOControl(kASIODisable, 0, nullptr);
        ASIOControl(kASIOCloseDriver, 0, nullptr);
        // Stop closes the driver but keeps the driver list; the list goes here.
        ASIOControl(kASIOReleaseDriverList, 0, nullptr);
    }
}

int32 AudioRenderer::SetDevice(const char* hostApi, const char* deviceName, int32 sampleRate,
    int32 milliseconds, int32 channelPair, bool startNow, PString* nameOut)
{
    std::lock_guard<std::recursive_mutex> lock(fDeviceLock);
    if (hostApi == nullptr) {
        warn("Audio Error", "SetDevice: host api is NULL");
        return -1;
    }
    if (deviceName == nullptr) {
        warn("Audio Error", "SetDevice: device name is NULL");
        return -1;
    }
    const std::string api = hostApi;
    if (api == "None" || api == "Audio Disabled") {
        // Nothing may keep playing once audio is off.
        stopLocked();
        // The block of 480 frames stored next is 10 ms at this rate.
        setSampleRate(48000);
        fBlockFrames.store(480);
        fActive.store(false);
        return 0;
    }
    // Without ASIO drivers the name falls through to the final -1.
    if (api == "ASIO" && fHasASIODrivers) {
        const int32 result = setASIODevice(deviceName, sampleRate, milliseconds, channelPair, startNow, nameOut);
        if (result != 1)
            return result;
        // No driver of that name: nothing else matches "ASIO".
        return -1;
    }
    if (api == "Windows MME")
        return setMMEDevice(deviceName, sampleRate, milliseconds, nameOut);
    if (api == "WASAPI Shared Mode")
        return setWASAPIDevice(deviceName, sampleRate, milliseconds, true, nameOut);
    if (api == "WASAPI Exclusive Mode")
        return setWASAPIDevice(deviceName, sampleRate, milliseconds, false, nullptr);
    return -1;
}

int32 AudioRenderer::setMMEDevice(const char* deviceName, int32 sampleRate, int32 milliseconds, PString* nameOut)
{
    // Two devices must never feed the renderer at once.
    stopLocked();
    const int32 result = fMME->Open(deviceName, sampleRate, milliseconds, &AudioRenderer::DeviceBlockCallback, 3);
    if (nameOut != nullptr)
        nameOut->SetTo(fMME->OpenedDeviceName().c_str());
    fMMEDeviceName = deviceName;
    if (result < 0) {
        char text[512];
        std::snprintf(text, sizeof(text), "Failed to initialize audio device '%s'", deviceName);
        warn("Audio error", text);
        fActive.store(false);
        setSampleRate(sampleRate > 0 ? sampleRate : 48000);
        fBlockFrames.store(0);
        return -1;
    }
    const int32 rate = fMME->OpenedSampleRate();
    // The device's own figures replace the request when they are in range: a rate outside 1 to
    // 384000 becomes 48000, and below, a block of 0 or more than 24000 frames becomes 1200, which
    // is 25 ms at 48000 Hz.
    setSampleRate(rate >= 1 && rate <= 384000 ? rate : 48000);
    const int32 frames = fMME->BlockFrames();
    fBlockFrames.store(frames == 0 || frames > 24000 ? 1200 : frames);
    fHostApiId.store(kHostApiMME);
    fActive.store(true);
    // Comes last, once the block size is stored: from here on renderOneBlock acts on signals
    // instead of dropping them.
    fOutputOpen.store(true);
    return 0;
}

int32 AudioRenderer::setWASAPIDevice(const char* deviceName, int32 sampleRate, int32 milliseconds, bool shared,
    PString* nameOut)
{
    stopLocked();
    fWASAPI->Open(deviceName, sampleRate, milliseconds, &AudioRenderer::DeviceBlockCallback, shared);
    if (nameOut != nullptr)
        nameOut->SetTo(deviceName);
    const int32 id = shared ? kHostApiWASAPIShared : kHostApiWASAPIExclusive;
    WASAPIDevice* device = fWASAPI->Device();
    // Failure shows as a missing device or a device without a client.
    if (device == nullptr || !device->HasClient()) {
        warn("Audio error", "The audio device could not be opened through SDL2.\n");
        fHostApiId.store(id);
        fActive.store(false);
        setSampleRate(48000);
        fBlockFrames.store(0);
        return -1;
    }
    // A status message is only a warning: with a client present the device is still taken into
    // use.
    if (const char* message = wasapiMessage(device->Status()))
        warn("Audio error", message);
    const int32 rate = fWASAPI->RequestedFormat().sampleRate;
    setSampleRate(rate > 0 ? rate : 48000);
    fBlockFrames.store(int32(device->BufferFrames()));
    fWASAPIDeviceName = deviceName;
    fHostApiId.store(id);
    fActive.store(true);
    fOutputOpen.store(true);
    return 0;
}
