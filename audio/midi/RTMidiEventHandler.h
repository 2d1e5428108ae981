// RTMidiEventHandler: what arrives at the MIDI input. The input thread records notes with
// their times, keeps the held notes, reports transport commands and queues each message; the
// "midiinprocessor" thread hands it to the registered callbacks and, when none consumes it,
// plays it through the MIDI-thru target. "MIDITimer" watches a recording for silence.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "core/PClock.h"

class Instrument;
class MIDIOutPorts;
class PLooper;
class PThread;
class SoundfontSynth;
class Track;

struct RecordedMIDIEvent {
    int32 time;    // milliseconds since the recording started
    uint32 message; // status | data 1 << 8 | data 2 << 16
};

// Notice to the recording's target: the recording went silent or never began. Its pointer
// field "lParam" holds the handler.
constexpr uint32 kMIDIRecordingSilenceNotice = 12754;

// Thread-safe. fStateMutex guards the held notes, the recording and the transport callback
// (the input, timer and interface threads share them); fCallbacksMutex the callback list
// (held while the processor calls them, so a callback must not add or remove callbacks);
// fQueueMutex the processor's queue; the thru target has its own lock (MIDIThruOutput.cpp).
class RTMidiEventHandler {
public:
    // True when the message is consumed.
    using InputCallback = bool (*)(void* data, uint32 message, int32 heldCount, const uint8* heldNotes);
    // 0 stop, 2 play, 6 located, 7 rewind, 8 fast forward, (position << 4) | 5 song position.
    using TransportCallback = void (*)(int32 code);

    static RTMidiEventHandler* Instance();
    // The process's handler when it exists, else null.
    static RTMidiEventHandler* Existing();
    static int32 AddRef();
    static int32 Release();

    // clock: where times are read and the timer sleeps (tests pass a manual one); null: the
    // monotonic clock. ports: the thru output, null: the process's. Neither owned.
    explicit RTMidiEventHandler(PClock* clock = nullptr, MIDIOutPorts* ports = nullptr);
    // Joins "MIDITimer" and "midiinprocessor" before anything they read goes.
    ~RTMidiEventHandler();
    RTMidiEventHandler(const RTMidiEventHandler&) = delete;
    RTMidiEventHandler& operator=(const RTMidiEventHandler&) = delete;

    void AddMIDIInputCallback(InputCallback function, void* data);
    // Takes effect for the next message.
    void RemoveMIDIInputCallback(InputCallback function, void* data);
    void SetTransportCallback(TransportCallback callback);
    // The thru output; null: the process's. Not owned.
    void SetPorts(MIDIOutPorts* ports) { fPorts.store(ports); }
    // 1: every channel message once the first one arrived; otherwise notes only.
    void SetRecordMode(int32 mode);

    // Seconds of 0 are not watched. The target is not owned.
    void StartRecording(PLooper* notifyTarget, bool waitForFirst, int32 stopAfterSilence, int32 firstMessageTimeout);
    void StopRecording();
    bool IsRecording();
    // The events so far (the recording goes on from an empty list); answers the start time.
    uint32 TakeRecording(std::vector<RecordedMIDIEvent>* events);
    void AddRecordedEvent(int32 time, uint32 message);
    int32 RecordedCount();
    // -1 and -1 out of range.
    void GetRecordedEvent(int32 index, int32* time, int32* message);
    void ClearHeldNotes();
    int32 HeldCount();
    bool IsHeld(uint8 note);

    // The input thread's entry for a device's short message: system messages other than song
    // position, clock, start, continue and stop are dropped; a note-on of velocity 0 becomes
    // a note-off. Time in milliseconds since the recording's start.
    void HandleInputMessage(uint32 message, int32 time);
    // time -1: now.
    void HandleMessage(uint32 message, int32 time);
    // Machine control commands and locates.
    void HandleSysEx(const uint8* bytes, int32 count);
    // Hands the message to the processor.
    void PostEvent(uint32 message, int32 time);
    // Waits until the processor has handled everything posted so far.
    void WaitUntilProcessed();
    // Milliseconds of the handler's clock.
    uint32 Now();
    uint32 RecordStartTime();
    // The last locate received, in tenths of milliseconds.
    int64 LocatePosition() const { return fLocatePosition.load(); }

    // The MIDI thru: plays a message through the target track's instrument.
    static void SetThruTarget(Track* track, Instrument* ignored, void* fallback);
    static void SetThruChannel(uint8 channel);
    static Instrument* GetThruTarget(uint8* channel);
    void HandleDefault(uint32 message);

private:
    struct Callback {
        InputCallback function;
        void* data;
    };
    struct QueuedEvent {
        uint32 message;
        int32 time;
        int32 heldCount;
        uint8 held[128];
    };

    static uint32 processorEntry(void* handler);
    static uint32 timerEntry(void* handler);
    void processLoop();
    void timerLoop();
    void sleepMilliseconds(int32 milliseconds);
    void handleSingleEvent(const QueuedEvent& event);
    // Hands the message with a copy of the held notes to the processor.
    void enqueue(uint32 message, int32 time, int32 heldCount, const uint8* held);
    void recordLocked(uint32 message, int32 time);
    void notify();
    MIDIOutPorts* ports() const;

    PClock* fClock; // not owned; null: monotonic
    std::atomic<MIDIOutPorts*> fPorts; // not owned; null: the process's

    std::mutex fStateMutex;
    uint8 fHeld[128] = {};
    int32 fHeldCount = 0;
    bool fRecording = false;
    bool fWaitingForFirst = false;
    std::vector<RecordedMIDIEvent> fRecorded;
    uint32 fRecordStartTime = 0;
    int32 fStopAfterSilence = 0;
    int32 fFirstMessageTimeout = 0;
    uint32 fLastMessageTime = 0;
    PLooper* fNotifyTarget = nullptr; // not owned
    int32 fRecordMode = 0;
    TransportCallback fTransport = nullptr;
    std::atomic<int64> fLocatePosition{0};

    std::recursive_mutex fCallbacksMutex;
    std::vector<Callback> fCallbacks; // removed entries are null until the next message

    std::mutex fQueueMutex;
    std::condition_variable fQueueChanged;
    std::vector<QueuedEvent> fQueue;
    int64 fPosted = 0;    // under fQueueMutex
    int64 fProcessed = 0; // under fQueueMutex
    bool fRunning = true;  // under fQueueMutex
    std::unique_ptr<PThread> fProcessor;

    std::atomic<bool> fQuit{false};
    std::unique_ptr<PThread> fTimer; // made by the first recording
    std::mutex fTimerMutex;          // guards fTimer; the real-time sleeps wait on it
    std::condition_variable fTimerWake;
};
