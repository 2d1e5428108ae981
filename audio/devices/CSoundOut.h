// CSoundOut: the renderer's "Windows MME" output. It opens one output device by name for
// stereo at a rate and block size, and the renderer's block callback fills each block on the
// device's thread. A device that goes away is opened again once, by an "async" job.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "core/Types.h"

namespace platform {
class AudioOutputBackend;
class AudioOutputStream;
}

// Thread-safe: fMutex guards the stream and the fields of the open device; the device
// thread reads only the fill callback captured when the stream was opened. The re-open job
// takes fMutex like any caller; Close waits for a pending job before it returns.
class CSoundOut {
public:
    using FillCallback = void (*)(int16* buffer, int32 frames);

    // The rates tried, in this order, when Open is given none.
    static constexpr int32 kRateTable[] = {48000, 44100, 32000, 24000, 22050, 88200, 96000,
        192000, 16000, 12000, 11025, 9600, 8000};

    // Plays on the back-end in use when it is made (platform::AudioOutput()).
    explicit CSoundOut(int32 bitsPerSample);
    virtual ~CSoundOut();
    CSoundOut(const CSoundOut&) = delete;
    CSoundOut& operator=(const CSoundOut&) = delete;

    bool IsAvailable();
    // The device's name, " - Output" appended for the default device (-1), or
    // "(Device Error)". The text lives in a buffer of the calling thread until its next call.
    const char* DeviceName(int32 deviceId);

    // Opens the device whose name is given (the first one for null or ""), at the rate (the
    // first of the rate table the device takes when it is 0 or less) with blocks of the
    // milliseconds (50 below 5) raised to a multiple of 256 frames. 0 or -1.
    int32 Open(const char* deviceName, int32 sampleRate, int32 milliseconds, FillCallback fill,
        uint32 bufferCount);
    bool OpenDevice(int32 deviceId, int32 sampleRate, int32 blockFrames, FillCallback fill,
        uint32 bufferCount);
    // Opens the device of the last OpenDevice again.
    bool Reopen();
    void Close();
    // Stops output at once; the device stays open and Restart plays on.
    void Reset();
    void Pause();
    void Restart();

    // 0 when the device takes 16-bit PCM of the channels at the rate, else -1.
    int32 QueryFormat(int32 deviceId, int32 sampleRate, int32 channels);
    // The first rate of the table the device takes, or 0.
    int32 FindSupportedRate(int32 deviceId, int32 channels);
    static int32 FramesForMilliseconds(int32 sampleRate, int32 milliseconds);

    int32 OpenedSampleRate();
    int32 BlockFrames();
    std::string OpenedDeviceName();
    bool IsOpen();
    bool IsPaused();
    bool IsReopenPending() const { return fReopenPending.load(); }

private:
    bool openDeviceLocked(int32 deviceId, int32 sampleRate, int32 blockFrames, FillCallback fill,
        uint32 bufferCount);
    void closeLocked();
    // On the device's thread.
    void deviceLost();
    void runReopenJob();

    platform::AudioOutputBackend& fBackend; // not owned; process-wide
    const int32 fBytesPerSample;
    std::mutex fMutex;
    uint32 fBufferCount = 2;
    int32 fBlockFrames = 1200;
    int32 fDeviceId = 0;
    int32 fRequestedSampleRate = 48000;
    int32 fOpenedSampleRate = 0;
    FillCallback fFill = nullptr;
    bool fRunning = false;
    bool fPaused = false;
    std::string fDeviceName;
    std::unique_ptr<platform::AudioOutputStream> fStream;

    // Set from the loss of a device until its re-open job has run; while it is set the
    // device is not fed.
    std::atomic<bool> fReopenPending{false};
    std::mutex fJobMutex;
    std::condition_variable fJobDone;
    int32 fJobs = 0; // under fJobMutex
};
