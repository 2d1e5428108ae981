// RTSequencer: holds MIDI events (and other timed callbacks) until they are due and calls
// each one's callback in time order from a dispatch thread that wakes every millisecond, so
// that MIDI output, which goes out at once, keeps the timing the audio engine computed in
// samples. It also remembers the notes it switched on per port and channel.
#pragma once

#include <atomic>
#include <memory>
#include <semaphore>
#include <vector>

#include "core/PClock.h"
#include "core/PMutex.h"
#include "core/PString.h"

class PThread;
struct RTEventSlot;

using RTEventCallback = void (*)(RTEventSlot* slot);

// The record every callback receives. time -1 marks a free slot; a null callback marks a
// flush marker, which drops every event queued after it when it is reached.
struct RTEventSlot {
    int64 time;
    RTEventCallback callback;
    void* data;  // for MIDI events the MIDIOutPorts object; not owned
    int32 port;  // -1 the default port
    uint8 status; // without the channel, or a special code of the ports
    uint8 channel;
    uint8 data1;
    uint8 data2;
};
static_assert(sizeof(RTEventSlot) == 32);

struct RTActiveNotes {
    int32 port;
    int16 channel;
    uint8 notes[128]; // 1 = switched on since the last notes-off
};

// Thread-safe: fLock (recursive, may be bound) guards the slots, the queue, the active notes
// and the microsecond base; an operation called while it is bound to another thread does
// nothing. Callbacks run on the dispatch thread with the lock held: a callback must not wait
// for a thread that adds events. fRunning and fTimerActive are atomics read without the lock;
// fWaiting and fWork wake the dispatch thread that waits while nothing is queued.
class RTSequencer {
public:
    static constexpr int32 kSlotCount = 1024;
    // In microsecond mode events go out up to this early.
    static constexpr int64 kEarlyMicroseconds = 300;

    // now is read from the clock (SystemTime microseconds; tests pass a manual one, not
    // owned). The dispatch thread starts at once and dispatches from 100 ms on.
    explicit RTSequencer(PClock& clock = SystemClock());
    ~RTSequencer();
    RTSequencer(const RTSequencer&) = delete;
    RTSequencer& operator=(const RTSequencer&) = delete;

    // time in samples, relative to the clock unless absolute.
    void ScheduleEvent(int64 time, bool absolute, RTEventCallback callback, void* data,
        uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port);
    // time in microseconds, relative to now unless absolute (then on the microsecond base).
    void ScheduleEventMicros(int64 time, bool absolute, RTEventCallback callback, void* data,
        uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port);
    // First drops every event later than the new one on its channel and port.
    void ScheduleEventCancellingLater(int64 time, bool absolute, RTEventCallback callback,
        void* data, uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port);
    // Cancels the channel's later events and queues note-offs (velocity 0) at the time for
    // every note switched on there, clearing their flags.
    void ReleaseChannel(int64 time, bool absolute, RTEventCallback callback, void* data,
        uint8 channel, int32 port);
    // Frees every event due later than the clock value (converted in microsecond mode).
    void CancelEventsAfter(int64 clockValue);
    void CancelEventsAfterRaw(int64 time);
    // For a consumer that renders events itself: moves every event due before the clock
    // value into out, in queue order, with its time in samples; the consumer frees each slot
    // (time -1). Note-ons mark their notes active.
    void TakeDueEvents(int64 clockValue, std::vector<RTEventSlot*>* out);
    void Clear();
    // Without the lock.
    void ResetSlots();
    // -1 when every slot is taken (the event is then refused and counted).
    int32 FindFreeSlot();

    void MarkNoteActive(uint8 note, uint8 channel, int32 port);
    void ClearActiveNotes();
    // The flagged notes of the port and channel in ascending order into out (128 bytes).
    int32 GetActiveNotes(int32 port, uint8 channel, bool clear, uint8* out);
    PString& DumpActiveNotes(PString* out);

    // Not owned; the clock counts frames handed to the device. Once these return, the old
    // clock and rate are read no more.
    void SetClock(const std::atomic<int64>* clock);
    void SetClockFunction(int64 (*clock)());
    // Not owned; null restores the process-wide 48000.
    void SetSampleRatePointer(const std::atomic<int32>* sampleRate);
    // True: sample mode, without the dispatch thread (a consumer takes the events); false:
    // microsecond mode with the thread. Both clear the queue.
    void SetClockSync(bool sync);
    bool GetClockSync();
    // The value behind the clock pointer, else the clock function's, else 0.
    int64 ClockValue() const { return clockValue(); }
    // False stops and joins the dispatch thread.
    void SetTimer(bool on);
    bool TimerActive() const { return fTimerActive.load(); }

    // One round of the dispatch thread.
    void Dispatch();
    // The same loop for a direct call: it asks only that the timer be active, not running.
    void DispatchNow();

    // 0, or -1 when the dispatch thread could not start.
    status_t Status() const { return fStatus; }
    // Events refused because all slots were taken.
    int64 RefusedEvents() const { return fRefused.load(); }
    int32 QueuedEvents();

private:
    enum class Conversion { Samples, Micros };

    static uint32 dispatchThreadEntry(void* argument);
    void startThread();
    void stopThread();
    int64 clockValue() const;
    int32 sampleRate() const;
    // Sets or re-derives the microsecond base; answers now.
    int64 updateBase(int64 clock);
    int64 convertTime(int64 time, bool absolute, Conversion conversion, int64 clock, int64 now) const;
    void schedule(int64 time, bool absolute, Conversion conversion, bool cancelLater,
        RTEventCallback callback, void* data, uint8 status, uint8 channel, uint8 data1,
        uint8 data2, int32 port);
    RTEventSlot* takeSlotLocked(int64 time);
    void insertLocked(RTEventSlot* slot);
    size_t insertionIndexLocked(int64 time) const;
    void cancelLaterLocked(int64 time, uint8 channel, int32 port);
    void cancelAfterLocked(int64 time);
    RTActiveNotes* findActiveLocked(int32 port, uint8 channel);
    void dispatchLoop();
    bool queueEmpty();
    void wakeDispatch();

    PClock& fClock;
    PMutex fLock;
    std::vector<RTActiveNotes> fActiveNotes;
    std::vector<RTEventSlot*> fQueue; // slots of fSlots in due order; capacity reserved
    std::unique_ptr<RTEventSlot[]> fSlots;
    std::atomic<bool> fTimerActive{true};
    std::atomic<bool> fRunning{true};
    std::atomic<bool> fStopThread{false};
    // Set while the dispatch thread waits for an event to be queued; whoever queues one
    // while it is set wakes it through fWork.
    std::atomic<bool> fWaiting{false};
    std::counting_semaphore<> fWork{0};
    bool fClockSync = false;
    bool fMicrosecondMode = true;
    std::atomic<const std::atomic<int64>*> fClockPointer{nullptr};
    std::atomic<int64 (*)()> fClockFunction{nullptr};
    std::atomic<const std::atomic<int32>*> fSampleRate;
    int64 fMicrosBase = 0;
    std::atomic<int64> fRefused{0};
    std::unique_ptr<PThread> fThread;
    status_t fStatus = 0;
};
