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
class Instrument;
class MIDIOutPorts;
class PLooper;
class PThread;
class RTSequencer;
class Song;
class SoundfontSynth;
class Track;
class WASAPIOutput;
struct TransportInfo;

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

    // Must come before any device is opened. The mixer's sequencer reads the device clock and
    // rate until another mixer (or null) is set or the renderer is destroyed: a mixer destroyed
    // first is set to null before.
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

    // The MIDI front: requests become events on the device clock, to the soundfont
    // synthesiser or through the sequencer to a MIDI port by the instrument's kind. They run
    // on the caller's thread and only queue events. A note's articulation word carries a key
    // switch (bit 31 clear: note in bits 24-30, velocity in 16-23) and a controller (bit 15
    // clear: number in bits 8-14, value in 0-7), both sent before the note.
    using NoteHook = void (*)(void* data, Instrument* instrument);
    // Called by PlayNote with the track's instrument; data is not owned.
    void SetNoteHook(NoteHook hook, void* data);
    // Not owned; null: the process's MIDIOutPorts.
    void SetMIDIOutPorts(MIDIOutPorts* ports);
    // Not owned; null: the process's synthesiser, when it exists.
    void SetSynth(SoundfontSynth* synth);
    // Channel messages now through the sequencer to port 0.
    void NoteOn(uint8 channel, uint8 note, uint8 velocity);
    void NoteOff(uint8 channel, uint8 note, uint8 velocity);
    void ControlChange(int32 channel, int32 controller, int32 value);
    // The low part first; a controller without one goes out alone.
    void ControlChange14(int32 channel, int32 controller, int32 value);
    void PitchBend(int32 channel, int32 value);
    void ChannelPressure(int32 channel, int32 value);
    void ProgramChange(int32 channel, int32 program, int32 bankMSB, int32 bankLSB);
    void SyncSynthClock();
    void PlayNote(Track* track, int32 length, int32 note, int32 velocity, uint32 articulation);
    // A start tick below 0 starts now.
    void ScheduleNote(Track* track, int32 startTick, int32 length, int32 note, int32 velocity, uint32 articulation);
    void ScheduleNoteForTrack(float tempo, Instrument* instrument, int32 channel, int32 startTick,
        int32 length, int32 note, int32 velocity, uint32 articulation);
    // Velocity 0 is a note-off.
    void SendNoteNow(Instrument* instrument, int32 channel, int32 note, int32 velocity, uint32 articulation);
    void StopSong(Song* song);
    void AllNotesOff(Instrument* instrument, int32 channel);
    void AllNotesOffTrack(Track* track);
    void SendProgram(Instrument* instrument, int32 channel);
    void ResetAllChannels();
    // Where the mixer's first song player stands; without one a stopped 4/4 song at 120 BPM.
    void GetTransportInfo(TransportInfo* info);
    // Samples of ticks at the tempo and the renderer's rate.
    int64 TicksToSamples(int64 ticks, float tempo) const;

    // On the render thread, under the mixer's engine lock.
    void RunMixHook(int64 position, int32 frames, float* stereo);
    void RaisePeaks(float left, float right);

    // The device callbacks: they reach the current renderer.
    static int32 ASIOOutputCallback(float** inputs, float** outputs, int32 inputCount,
        int32 outputCount, int32 frames, int32 samplePosition);
    static void DeviceBlockCallback(int16* buffer, int32 frames);
    static uint32 RenderThread(void* renderer);

private:
    // Stores the rate and hands it to the composition library's tick conversions.
    void setSampleRate(int32 rate);
    void detachSequencer();
    MIDIOutPorts* ports() const;
    SoundfontSynth* synth() const;
    void sequence(int64 time, uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port);
    void scheduleNote(float tempo, Instrument* instrument, int32 channel, int32 startTick,
        int32 length, int32 note, int32 velocity, uint32 articulation);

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
    std::atomic<NoteHook> fNoteHook{nullptr};
    std::atomic<void*> fNoteHookData{nullptr};       // not owned
    std::atomic<MIDIOutPorts*> fPorts{nullptr};      // not owned
    std::atomic<SoundfontSynth*> fSynth{nullptr};    // not owned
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
