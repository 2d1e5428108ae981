// The "Windows MME" output on the platform's audio back-end, which runs the device thread
// and holds the queued blocks itself.
#include "audio/devices/CSoundOut.h"

#include <algorithm>
#include <cstring>

#include "core/AsyncJob.h"
#include "platform/AudioOutput.h"

namespace {

// Plays blocks from a fill callback on one output device and opens the device again after it is
// lost. Open picks a device, rate and block size and, like OpenDevice, Reopen and the re-open job,
// ends in openDeviceLocked, which closes the old stream first. fMutex guards the stream and its
// settings, while fJobMutex guards the count of jobs that still use the object. A lost device sets
// fReopenPending, which silences the output until the job has run, and Close waits for that count
// to reach 0.
constexpr int32 kFrameAlignment = 256;
constexpr int32 kDefaultMilliseconds = 50;

} // namespace

CSoundOut::CSoundOut(int32 bitsPerSample)
    : fBackend(platform::AudioOutput()), fBytesPerSample(bitsPerSample / 8)
{
}

CSoundOut::~CSoundOut()
{
    // Waits for a pending re-open job too, since the job uses this object.
    Close();
}

bool CSoundOut::IsAvailable()
{
    platform::AudioDeviceInfo info;
    return fBackend.OutputCount() != 0 && fBackend.OutputInfo(0, &info);
}

const char* CSoundOut::DeviceName(int32 deviceId)
{
    thread_local std::string name;
    platform::AudioDeviceInfo info;
    if (!fBackend.OutputInfo(deviceId, &info))
        name = "(Device Error)";
    else
        name = deviceId == -1 ? info.name + " - Output" : info.name;
    return name.c_str();
}

// 48000 Hz and 50 ms give 2400 frames, raised to 2560; 44100 Hz gives 2205, raised to 2304. A
// request of 3 ms counts as 50.
int32 CSoundOut::FramesForMilliseconds(int32 sampleRate, int32 milliseconds)
{
    const int64 ms = milliseconds >= 5 ? milliseconds : kDefaultMilliseconds;
    const int64 frames = int64(sampleRate) * ms / 1000;
    return int32((frames + kFrameAlignment - 1) / kFrameAlignment * kFrameAlignment);
}

int32 CSoundOut::QueryFormat(int32 deviceId, int32 sampleRate, int32 channels)
{
    return fBackend.TakesFormat(deviceId, sampleRate, channels, 16) ? 0 : -1;
}

int32 CSoundOut::FindSupportedRate(int32 deviceId, int32 channels)
{
    for (int32 rate : kRateTable) {
        if (QueryFormat(deviceId, rate, channels) == 0)
            return rate;
    }
    return 0;
}

int32 CSoundOut::Open(const char* deviceName, int32 sampleRate, int32 milliseconds, FillCallback fill,
    uint32 bufferCount)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fDeviceName.clear();
    const int32 count = fBackend.OutputCount();
    if (count == 0)
        return -1;
    int32 id = 0;
    if (deviceName != nullptr && deviceName[0] != '\0') {
        // An exact match is needed, and the lowest index wins among equal names. The ids start at
        // 0, so the suffix of the default device never takes part.
        while (id < count && std::strcmp(deviceName, DeviceName(id)) != 0)
            ++id;
        if (id == count)
            return -1;
    }
    // If the device takes none of the table's rates, 48000 is tried anyway and the back-end
    // decides.
    if (sampleRate <= 0) {
        sampleRate = FindSupportedRate(id, 2);
        if (sampleRate <= 0)
            sampleRate = 48000;
    }
    const int32 frames = FramesForMilliseconds(sampleRate, milliseconds);
    if (!openDeviceLocked(id, sampleRate, frames, fill, bufferCount))
        return -1;
    // Only Open records the rate and name; OpenDevice and the re-open paths leave them alone.
    fOpenedSampleRate = sampleRate;
    fDeviceName = DeviceName(id);
    return 0;
}

bool CSoundOut::OpenDevice(int32 deviceId, int32 sampleRate, int32 blockFrames, FillCallback fill,
    uint32 bufferCount)
{
    std::lock_guard<std::mutex> lock(fMutex);
    return openDeviceLocked(deviceId, sampleRate, blockFrames, fill, bufferCount);
}

// The caller must hold fMutex. The settings are stored before the device is tried, so Reopen can
// repeat an attempt that failed.
bool CSoundOut::openDeviceLocked(int32 deviceId, int32 sampleRate, int32 blockFrames,
    FillCallback fill, uint32 bufferCount)
{
    closeLocked();
    fFill = fill;
    fBufferCount = bufferCount;
    fBlockFrames = blockFrames;
    fDeviceId = deviceId;
    fRequestedSampleRate = sampleRate;
    platform::AudioDeviceInfo info;
    if (fBackend.OutputCount() == 0 || !fBackend.OutputInfo(0, &info))
        return false;

    platform::AudioStreamRequest request;
    request.device = deviceId;
    request.sampleRate = sampleRate;
    request.bufferFrames = blockFrames;
    // Runs without fMutex, so fill is captured by value instead of being read from fFill. Silence
    // covers two 16-bit samples per frame: 2560 frames are 10240 bytes.
    request.fill = [this, fill](int16_t* samples, int32_t frames) {
        if (fReopenPending.load() || fill == nullptr) {
            std::memset(samples, 0, size_t(frames) * 2 * sizeof(int16));
            return;
        }
        fill(samples, frames);
    };
    request.lost = [this] { deviceLost(); };
    if (fBackend.Open(request, &fStream) != platform::AudioStreamStatus::Ok) {
        fStream.reset();
        return false;
    }
    fRunning = true;
    fPaused = false;
    return true;
}

bool CSoundOut::Reopen()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return openDeviceLocked(fDeviceId, fRequestedSampleRate, fBlockFrames, fFill, fBufferCount);
}

// Runs under fMutex and waits for the fill callback, so a callback must not call a method that
// takes fMutex: each would wait for the other.
void CSoundOut::closeLocked()
{
    fRunning = false;
    fPaused = false;
    // Waits for the device thread to leave the fill callback.
    fStream.reset();
}

void CSoundOut::Close()
{
    {
        // fMutex is released before the wait below because the job needs it to finish; holding it
        // would block both.
        std::lock_guard<std::mutex> lock(fMutex);
        closeLocked();
    }
    // A re-open job started before the stream closed finds it closed and does nothing, but
    // it still holds this object until it ends.
    std::unique_lock<std::mutex> lock(fJobMutex);
    fJobDone.wait(lock, [this] { return fJobs == 0; });
}

void CSoundOut::Reset()
{
    // The back-end queues nothing of ours that could be dropped: stopping is all there is.
    Pause();
}

void CSoundOut::Pause()
{
    std::lock_guard<std::mutex> lock(fMutex);
    // Checking fPaused makes a second Pause, or a Reset after it, do nothing.
    if (fStream && !fPaused) {
        fStream->Pause();
        fPaused = true;
    }
}

void CSoundOut::Restart()
{
    std::lock_guard<std::mutex> lock(fMutex);
    if (fStream && fPaused) {
        fStream->Resume();
        fPaused = false;
    }
}

// Closing the stream waits for the device thread, so that thread cannot re-open the device itself
// and hands the work to a job.
void CSoundOut::deviceLost()
{
    // Further reports of a loss are dropped while a job is pending.
    if (fReopenPending.exchange(true))
        return;
    {
        std::lock_guard<std::mutex> lock(fJobMutex);
        // Counted before the job starts, so Close cannot see 0 while one is about to run.
        ++fJobs;
    }
    if (RunAsyncJob([this] { runReopenJob(); }) != P_OK) {
        // No job will run, so the flag and the count are taken back; otherwise the output would
        // stay silent and Close would wait forever.
        fReopenPending.store(false);
        std::lock_guard<std::mutex> lock(fJobMutex);
        --fJobs;
        fJobDone.notify_all();
    }
}

void CSoundOut::runReopenJob()
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        // A device closed in the meantime stays closed.
        if (fRunning)
            openDeviceLocked(fDeviceId, fRequestedSampleRate, fBlockFrames, fFill, fBufferCount);
        // Cleared after the attempt, so a new stream plays silence until this point.
        fReopenPending.store(false);
    }
    std::lock_guard<std::mutex> lock(fJobMutex);
    --fJobs;
    // Notifying under the lock keeps a waiting Close, and a destructor behind it, from going on
    // before this call is done with the object.
    fJobDone.notify_all();
}

int32 CSoundOut::OpenedSampleRate()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fOpenedSampleRate;
}

int32 CSoundOut::BlockFrames()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fBlockFrames;
}

std::string CSoundOut::OpenedDeviceName()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fDeviceName;
}

bool CSoundOut::IsOpen()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fStream != nullptr;
}

bool CSoundOut::IsPaused()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fPaused;
}
