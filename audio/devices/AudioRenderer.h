// AudioRenderer: opens one output device through one of the host APIs ("ASIO", "Windows
// MME", "WASAPI Shared Mode", "WASAPI Exclusive Mode"), keeps the device clock (frames handed
// to the device), runs the render thread and serves the device's callbacks. Each callback
// signals the render thread once and takes one block from the ring buffer; for each signal
// the render thread mixes one block into it through the mixer.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/PString.h"
#include "core/Semaphore.h"

class AudioMixer;
class AudioRingBuffer;
class CSoundOut;
class PLooper;
class PThread;
class RTSequencer;
class WASAPIOutput;

// Host API ids.
enum : int32 {
    kHostApiDefault = -1,
    kHostApiDisabled = -2,
    kHostApiASIO = -3,
    kHostApiMME = -4,
    kHostApiWASAPIShared = -5,
    kHostApiWASAPIExclusive = -6,
};

// The device operations (SetDevice, Start, Stop, SetupASIO, the lists) may be called from
// any thread: fDeviceLock serialises them and guards the back-ends and the names. The
// device thread runs the callbacks and touches only the atomics (clock, block frames,
// flags, counters) and the ring buffer. The mix hook is guarded by the mixer's engine lock,
// under which the render thread calls it. fRenderLock is held by the render thread for a
// block, so that Stop can wait one out.
class AudioRenderer {
public:
    using MixHook = void (*)(int64 position, int32 frames, float* stereo, void* data);

    static constexpr int32 kRingFrames = 128000;
    static constexpr int32 kRingMaximumFrames = 256000;

    // Becomes the process's renderer and starts the render thread.
    AudioRenderer();
    ~AudioRenderer();
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    // The renderer the device callbacks serve (the last one made), or null.
    static AudioRenderer* Current();

    // Must come before any device is opened.
    void SetMixer(AudioMixer* mixer);
    void SetSequencer(RTSequencer* sequencer);
    // Installs the ASIO callback with the window, which receives the driver's messages
    // (2011-2013). The number of ASIO drivers.
    int64 AttachWindow(PLooper* window);
    void SetMixHook(MixHook hook, void* data);
    void ClearMixHook();
    // Kept within [0.0001, 2]; not-a-number becomes 0.0001.
    void SetGain(float gain);
    float Gain() const { return fGain.load(std::memory_order_relaxed); }
    int64 GetFramesPlayed() const { return fFramesPlayed.load(); }
    bool IsSilenced() const { return fSilenced.load(); }
    void SetSilenced(bool silenced) { fSilenced.store(silenced); }
    // Reads both peaks and sets them to 0 in one exchange each.
    void TakePeaks(float* left, float* right);

    // Device selection.
    int32 SetDevice(const char* hostApi, const char* deviceName, int32 sampleRate,
        int32 milliseconds, int32 channelPair, bool startNow, PString* nameOut);
    int32 SetFormatWithoutDevice(const char* name, int32 sampleRate, int32 milliseconds);
    void SetupASIO(int32 sampleRate, int32 milliseconds);
    int32 HostApiCount();
    const char* HostApiName(int32 index);
    int32 HostApiIndex(const char* name);
    int32 DeviceCount(int32 hostApiIndex);
    const char* DeviceName(int32 hostApiIndex, int32 deviceIndex);
    bool IsDeviceListed(int32 hostApiIndex, int32 deviceIndex);
    void GetCurrentDevice(PString* hostApi, PString* deviceName);
    void ShowASIOControlPanel();
    bool IsASIO() const { return fHostApiId.load() == kHostApiASIO; }
    bool IsNotASIO() const { return !IsASIO(); }
    int32 Start();
    // Closes the device (the active flag stays set); once it returns no block is rendered
    // until a device calls back again.
    void Stop();
    void Shutdown();

    bool IsActive() const { return fActive.load(); }
    bool IsRunning() const { return fRunning.load(); }
    int32 HostApiId() const { return fHostApiId.load(); }
    int32 SampleRate() const { return fSampleRate.load(); }
    int32 BlockFrames() const { return fBlockFrames.load(); }
    int32 ASIOBufferSize() const { return fASIOBufferSize; }
    void SetASIOBufferSize(int32 frames) { fASIOBufferSize = frames; }
    AudioRingBuffer* RingBuffer() const { return fRing.get(); }
    AudioMixer* Mixer() const { return fMixer.load(); }
    // The device clock and rate, for the sequencer.
    const std::atomic<int64>* FramesPlayedClock() const { return &fFramesPlayed; }
    const std::atomic<int32>* SampleRatePointer() const { return &fSampleRate; }
    int32 Underruns() const { return fUnderruns.load(); }
    int32 UnderrunFrames() const { return fUnderrunFrames.load(); }
    int32 RingHighWaterMark() const { return fHighWater.load(); }

    // On the render thread, under the mixer's engine lock.
    void RunMixHook(int64 position, int32 frames, float* stereo);
    void RaisePeaks(float left, float right);

    // The device callbacks: they reach the current renderer.
    static int32 ASIOOutputCallback(float** inputs, float** outputs, int32 inputCount,
        int32 outputCount, int32 frames, int32 samplePosition);
    static void DeviceBlockCallback(int16* buffer, int32 frames);
    static uint32 RenderThread(void* renderer);

private:
    void serveDeviceBlock(int16* buffer, int32 frames);
    void serveASIOBlock(float* left, float* right, int32 frames);
    // Counts a callback that finds f frames waiting; true when it must throw a block away.
    bool trimLatency(int32 available, int32 frames, int32 middleBand);
    void renderOneBlock();
    void stopLocked();
    // Stops, and lets go of an ASIO driver and the driver list.
    void stopAndReleaseLocked();
    void closeOpenOutputLocked();
    int32 setASIODevice(const char* deviceName, int32 sampleRate, int32 milliseconds,
        int32 channelPair, bool startNow, PString* nameOut);
    int32 setMMEDevice(const char* deviceName, int32 sampleRate, int32 milliseconds, PString* nameOut);
    int32 setWASAPIDevice(const char* deviceName, int32 sampleRate, int32 milliseconds, bool shared,
        PString* nameOut);

    std::atomic<bool> fShutDown{false};
    RTSequencer* fSequencer = nullptr;          // not owned; null until the sequencer exists
    std::atomic<AudioMixer*> fMixer{nullptr};   // not owned
    std::atomic<bool> fActive{false};
    std::atomic<bool> fRunning{false};
    std::atomic<bool> fSilenced{false};
    std::atomic<int32> fHostApiId{kHostApiDefault};
    bool fHasASIODrivers = false;
    std::atomic<bool> fASIOBlocked{true};
    int32 fASIODriverCount = 0;
    PLooper* fWindow = nullptr; // not owned
    int32 fASIODriverIndex = 0;
    int32 fASIOBufferSize = 0;
    int32 fASIOSampleRate = 0;
    char fASIOName[256] = {};
    std::unique_ptr<CSoundOut> fMME;
    std::string fMMEDeviceName;
    std::unique_ptr<WASAPIOutput> fWASAPI;
    std::string fWASAPIDeviceName;
    Semaphore fRenderSemaphore;
    std::atomic<int32> fSampleRate{48000};
    std::atomic<int32> fBlockFrames{480};
    std::atomic<int64> fFramesPlayed{0};
    int64 fLastRenderPosition = 0; // the render thread's
    std::atomic<float> fGain{1.0f};
    std::unique_ptr<AudioRingBuffer> fRing;
    std::atomic<int32> fUnderruns{0};
    std::atomic<int32> fUnderrunFrames{0};
    std::atomic<int32> fHighWater{0};
    std::atomic<int32> fDropCounter{0};
    std::atomic<bool> fQuit{false};
    std::unique_ptr<PThread> fRenderThread;
    std::atomic<float> fPeakLeft{0.0f};
    std::atomic<float> fPeakRight{0.0f};
    MixHook fMixHook = nullptr; // under the mixer's engine lock
    void* fMixHookData = nullptr;
    std::recursive_mutex fDeviceLock;
    std::mutex fRenderLock;
    // An output opened by SetDevice and not stopped since; under fRenderLock for writes.
    std::atomic<bool> fOutputOpen{false};
};
