// The sequencer's queue, its clock modes and its dispatch thread.
#include "audio/midi/RTSequencer.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/PThread.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "ui/platform/MessageBox.h"

namespace {

constexpr int32 kDispatchPriority = 120;
constexpr int64 kFirstDispatchMicroseconds = 100000;
constexpr int64 kPeriodMicroseconds = 1000;
// How long the thread waits without an event queued before it looks again (an event queued
// wakes it at once).
constexpr auto kIdleWait = std::chrono::milliseconds(100);
constexpr int64 kMicrosPerSecond = 1000000;
constexpr size_t kActiveNotesGrowth = 128;

// Stands in when no rate pointer is set, so that fSampleRate can be read without a null test.
const std::atomic<int32> gDefaultSampleRate{48000};

} // namespace

RTSequencer::RTSequencer(PClock& clock)
    : fClock(clock), fSlots(std::make_unique<RTEventSlot[]>(kSlotCount)), fSampleRate(&gDefaultSampleRate)
{
    fQueue.reserve(kSlotCount);
    fActiveNotes.reserve(kActiveNotesGrowth);
    // FindFreeSlot() knows a free slot by time -1, so the slots must be marked before the thread
    // starts.
    ResetSlots();
    startThread();
}

RTSequencer::~RTSequencer()
{
    // Makes further Dispatch() calls return at once while stopThread() waits for the thread.
    fRunning.store(false);
    stopThread();
}

uint32 RTSequencer::dispatchThreadEntry(void* argument)
{
    SetThreadName("RTSequencer");
    static_cast<RTSequencer*>(argument)->dispatchLoop();
    return 0;
}

void RTSequencer::dispatchLoop()
{
    // The wake time is an absolute deadline moved on by whole periods, so the time spent
    // dispatching doesn't add up to drift.
    int64 wake = platform::MonotonicMicroseconds() + kFirstDispatchMicroseconds;
    platform::SleepUntilMonotonic(wake);
    while (!fStopThread.load()) {
        Dispatch();
        // With nothing queued there is nothing to send: the thread waits for the next
        // event instead of waking every millisecond (a thousand times a second for nothing).
        if (queueEmpty()) {
            // The flag goes up before the queue is tested again: an event inserted before the flag
            // is seen by the test, and one inserted after it releases the semaphore. Without the
            // second test, an event arriving in between could wait out the whole idle time.
            fWaiting.store(true);
            if (queueEmpty() && !fStopThread.load())
                (void)fWork.try_acquire_for(kIdleWait);
            fWaiting.store(false);
            // The deadline starts afresh after idling, and the loop dispatches at once.
            wake = platform::MonotonicMicroseconds();
            continue;
        }
        wake += kPeriodMicroseconds;
        const int64 now = platform::MonotonicMicroseconds();
        // After a stall the thread catches up with one round instead of many.
        if (wake < now)
            wake = now;
        platform::SleepUntilMonotonic(wake);
    }
}

void RTSequencer::startThread()
{
    fStopThread.store(false);
    fRunning.store(true);
    fTimerActive.store(true);
    auto thread = std::make_unique<PThread>("RTSequencer", &RTSequencer::dispatchThreadEntry, kDispatchPriority, this);
    if (thread->Status() != P_OK || thread->Resume() != P_OK) {
        // Saved first, as the calls that follow may change errno.
        const int error = errno;
        char text[96];
        std::snprintf(text, sizeof text, "CreateTimerQueueTimer() failed! Error 0x%X", unsigned(error));
        ShowMessageBox(MessageBoxIcon::Error, MessageBoxButtons::Ok, "Fatal error", text);
        // fThread stays null here, so a later stopThread() has nothing to join.
        fStatus = -1;
        return;
    }
    fThread = std::move(thread);
    fStatus = 0;
}

bool RTSequencer::queueEmpty()
{
    PMutexLocker locker(fLock);
    // A lock that can't be had counts as an empty queue, so the loop idles instead of spinning.
    return !locker.IsLocked() || fQueue.empty();
}

void RTSequencer::wakeDispatch()
{
    // The exchange lets one caller release the semaphore for each wait, however many events are
    // inserted. A permit left over from a wait that had just timed out merely ends the next wait
    // early.
    if (fWaiting.exchange(false))
        fWork.release();
}

void RTSequencer::stopThread()
{
    // The flag is set before the release, so a thread woken from its idle wait finds it. Must not
    // be reached from a callback on the dispatch thread, which would then wait for itself.
    fStopThread.store(true);
    fWork.release();
    if (fThread) {
        uint32 exitCode = 0;
        fThread->WaitForExit(&exitCode);
        fThread.reset();
    }
}

void RTSequencer::SetTimer(bool on)
{
    // Asking for the state already set does nothing. With the timer off, DispatchNow() returns at
    // once too.
    if (fTimerActive.load() && !on) {
        fRunning.store(false);
        stopThread();
        fTimerActive.store(false);
    } else if (!fTimerActive.load() && on) {
        startThread();
    }
}

void RTSequencer::SetClockSync(bool sync)
{
    {
        PMutexLocker locker(fLock);
        if (!locker.IsLocked())
            return;
        // With sync on, times are in samples and the dispatch thread is stopped; events then leave
        // the queue through TakeDueEvents(). With sync off, times are in microseconds and the
        // thread sends them.
        fClockSync = sync;
        fMicrosecondMode = !sync;
    }
    // Outside the lock: joining waits for a dispatch round that may be waiting for it.
    SetTimer(!sync);
    // Times still queued are in the unit of the old mode and would be misread in the new one.
    Clear();
}

bool RTSequencer::GetClockSync()
{
    PMutexLocker locker(fLock);
    return fClockSync;
}

void RTSequencer::SetClock(const std::atomic<int64>* clock)
{
    // Under the lock: once this returns, no dispatch round still reads the old clock, so its
    // owner may go.
    PMutexLocker locker(fLock);
    fClockPointer.store(clock);
}

void RTSequencer::SetClockFunction(int64 (*clock)())
{
    fClockFunction.store(clock);
}

void RTSequencer::SetSampleRatePointer(const std::atomic<int32>* sampleRate)
{
    PMutexLocker locker(fLock);
    // The lock makes a running dispatch round finish first, so the owner of the old value may let
    // it go afterwards. Null brings back the default rate.
    fSampleRate.store(sampleRate != nullptr ? sampleRate : &gDefaultSampleRate);
}

int64 RTSequencer::clockValue() const
{
    // The pointer wins over the function; with neither set the clock stands at 0.
    if (const std::atomic<int64>* pointer = fClockPointer.load())
        return pointer->load();
    if (int64 (*function)() = fClockFunction.load())
        return function();
    return 0;
}

int32 RTSequencer::sampleRate() const
{
    const int32 rate = fSampleRate.load()->load();
    // The rate is used as a divisor, so zero and negative values must not get through.
    return rate > 0 ? rate : 48000;
}

// With sync on, the base moves at each call so that now minus base equals the clock in
// microseconds: clock 96000 at 48000 Hz and now 5,000,000 give 3,000,000. Otherwise it is fixed at
// first use, with 0 meaning not yet set. Call with fLock held.
int64 RTSequencer::updateBase(int64 clock)
{
    const int64 now = fClock.Now();
    if (fClockSync)
        fMicrosBase = now - clock * kMicrosPerSecond / sampleRate();
    else if (fMicrosBase == 0)
        fMicrosBase = now;
    return now;
}

int64 RTSequencer::convertTime(int64 time, bool absolute, Conversion conversion, int64 clock, int64 now) const
{
    // In sample mode every time is a clock value, whichever unit the caller named.
    if (!fMicrosecondMode)
        return absolute ? time : time + clock;
    // Queue times in microsecond mode count from fMicrosBase, the same origin DispatchNow()
    // compares with.
    const int64 sinceBase = now - fMicrosBase;
    if (conversion == Conversion::Micros)
        return absolute ? time : time + sinceBase;
    // An absolute sample time is first turned into a distance from the clock: 52800 at clock 48000
    // and 48000 Hz is 4800 samples, so the event is due 100,000 microseconds from now.
    const int64 offset = absolute ? time - clock : time;
    return offset * kMicrosPerSecond / sampleRate() + sinceBase;
}

void RTSequencer::ScheduleEvent(int64 time, bool absolute, RTEventCallback callback, void* data,
    uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port)
{
    schedule(time, absolute, Conversion::Samples, false, callback, data, status, channel, data1, data2, port);
}

void RTSequencer::ScheduleEventMicros(int64 time, bool absolute, RTEventCallback callback, void* data,
    uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port)
{
    schedule(time, absolute, Conversion::Micros, false, callback, data, status, channel, data1, data2, port);
}

void RTSequencer::ScheduleEventCancellingLater(int64 time, bool absolute, RTEventCallback callback,
    void* data, uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port)
{
    schedule(time, absolute, Conversion::Samples, true, callback, data, status, channel, data1, data2, port);
}

void RTSequencer::schedule(int64 time, bool absolute, Conversion conversion, bool cancelLater,
    RTEventCallback callback, void* data, uint8 status, uint8 channel, uint8 data1, uint8 data2, int32 port)
{
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    // Clock and time are read once, so that base and due time come from the same moment.
    const int64 clock = clockValue();
    const int64 now = updateBase(clock);
    const int64 due = convertTime(time, absolute, conversion, clock, now);
    // Runs before the new event is queued, which therefore can't cancel itself, and frees slots it
    // may need. Events due at exactly the same time stay.
    if (cancelLater)
        cancelLaterLocked(due, channel, port);
    RTEventSlot* slot = takeSlotLocked(due);
    if (slot == nullptr)
        return;
    slot->callback = callback;
    slot->data = data;
    slot->port = port;
    slot->status = status;
    slot->channel = channel;
    slot->data1 = data1;
    slot->data2 = data2;
    insertLocked(slot);
}

RTEventSlot* RTSequencer::takeSlotLocked(int64 time)
{
    const int32 index = FindFreeSlot();
    if (index < 0) {
        // Overwriting a pending event could lose a note-off; the new event is dropped instead.
        fRefused.fetch_add(1);
        return nullptr;
    }
    // Any time but -1 marks the slot as taken; the caller fills the other fields before the lock
    // is released.
    fSlots[index].time = time;
    return &fSlots[index];
}

size_t RTSequencer::insertionIndexLocked(int64 time) const
{
    // Finds the first strictly later event, so equal times keep their order of arrival: 200 goes
    // into 100, 200, 200, 300 at index 3. The queue must stay sorted, as dispatching stops at the
    // first event not yet due.
    const auto later = std::find_if(fQueue.begin(), fQueue.end(),
        [time](const RTEventSlot* queued) { return queued->time > time; });
    return size_t(later - fQueue.begin());
}

void RTSequencer::insertLocked(RTEventSlot* slot)
{
    fQueue.insert(fQueue.begin() + std::ptrdiff_t(insertionIndexLocked(slot->time)), slot);
    wakeDispatch();
}

void RTSequencer::cancelLaterLocked(int64 time, uint8 channel, int32 port)
{
    std::erase_if(fQueue, [&](RTEventSlot* queued) {
        if (queued->time == -1)
            return true;
        if (queued->time > time && queued->channel == channel && queued->port == port) {
            // Time -1 gives the slot back to FindFreeSlot(); erasing the queue entry removes just
            // the pointer.
            queued->time = -1;
            return true;
        }
        return false;
    });
}

void RTSequencer::ReleaseChannel(int64 time, bool absolute, RTEventCallback callback, void* data,
    uint8 channel, int32 port)
{
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    const int64 clock = clockValue();
    const int64 now = updateBase(clock);
    const int64 due = convertTime(time, absolute, Conversion::Samples, clock, now);
    // Cancelled first, so that no later note-on of this channel sounds after the note-offs queued
    // below.
    cancelLaterLocked(due, channel, port);
    RTActiveNotes* active = findActiveLocked(port, channel);
    if (active == nullptr)
        return;
    // Searched once and then stepped on, which puts the note-offs in ascending order behind events
    // already due at that time.
    size_t position = insertionIndexLocked(due);
    for (int32 note = 0; note < 128; ++note) {
        if (active->notes[note] == 0)
            continue;
        active->notes[note] = 0;
        RTEventSlot* slot = takeSlotLocked(due);
        if (slot == nullptr)
            continue;
        *slot = RTEventSlot{due, callback, data, port, 0x80, channel, uint8(note), 0};
        fQueue.insert(fQueue.begin() + std::ptrdiff_t(position), slot);
        ++position;
    }
    wakeDispatch();
}

void RTSequencer::cancelAfterLocked(int64 time)
{
    std::erase_if(fQueue, [time](RTEventSlot* queued) {
        // Strictly later: an event due at the given time is still sent.
        if (queued->time > time)
            queued->time = -1;
        return queued->time == -1;
    });
}

void RTSequencer::CancelEventsAfter(int64 clock)
{
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    const int64 current = clockValue();
    const int64 now = updateBase(current);
    cancelAfterLocked(convertTime(clock, true, Conversion::Samples, current, now));
}

void RTSequencer::CancelEventsAfterRaw(int64 time)
{
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    // The time is already in the queue's own unit, so it is not converted.
    cancelAfterLocked(time);
}

void RTSequencer::TakeDueEvents(int64 clock, std::vector<RTEventSlot*>* out)
{
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    const int64 current = clockValue();
    const int64 now = updateBase(current);
    const int64 limit = convertTime(clock, true, Conversion::Samples, current, now);
    out->clear();
    size_t taken = 0;
    // An event due exactly at the limit is left for the next call.
    while (taken < fQueue.size() && fQueue[taken]->time < limit) {
        RTEventSlot* slot = fQueue[taken++];
        // Callers get sample times in either mode: 500,000 microseconds at 48000 Hz become 24000.
        if (fMicrosecondMode)
            slot->time = slot->time * sampleRate() / kMicrosPerSecond;
        if (slot->status == 0x90)
            MarkNoteActive(slot->data1, slot->channel, slot->port);
        // The slot leaves the queue but stays taken. The receiver has to set its time to -1 when
        // done, or it is not reused until the slots are reset.
        out->push_back(slot);
    }
    fQueue.erase(fQueue.begin(), fQueue.begin() + std::ptrdiff_t(taken));
}

void RTSequencer::Clear()
{
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    // Slots and queue are emptied under one lock, or the queue would point at slots that are
    // handed out again. The marks of active notes are kept.
    ResetSlots();
    fQueue.clear();
}

void RTSequencer::ResetSlots()
{
    for (int32 index = 0; index < kSlotCount; ++index)
        fSlots[index] = RTEventSlot{-1, nullptr, nullptr, -1, 0, 0, 0, 0};
}

int32 RTSequencer::FindFreeSlot()
{
    for (int32 index = 0; index < kSlotCount; ++index) {
        if (fSlots[index].time == -1)
            return index;
    }
    return -1;
}

int32 RTSequencer::QueuedEvents()
{
    PMutexLocker locker(fLock);
    return locker.IsLocked() ? int32(fQueue.size()) : 0;
}

RTActiveNotes* RTSequencer::findActiveLocked(int32 port, uint8 channel)
{
    for (RTActiveNotes& record : fActiveNotes) {
        if (record.port == port && record.channel == channel)
            return &record;
    }
    return nullptr;
}

void RTSequencer::MarkNoteActive(uint8 note, uint8 channel, int32 port)
{
    // The note indexes an array of 128 entries, while a uint8 reaches 255.
    if (note > 127)
        return;
    // TakeDueEvents() and DispatchNow() call this with fLock held, so the lock must let the same
    // thread take it again.
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    RTActiveNotes* record = findActiveLocked(port, channel);
    if (record == nullptr) {
        // Grows by half, but by at least 128 records: 128, 256, 384, 576. Growing moves the
        // records, so pointers from findActiveLocked() don't outlast an insertion.
        if (fActiveNotes.size() == fActiveNotes.capacity())
            fActiveNotes.reserve(fActiveNotes.capacity() + std::max(kActiveNotesGrowth, fActiveNotes.capacity() / 2));
        RTActiveNotes added{port, int16(channel), {}};
        fActiveNotes.push_back(added);
        record = &fActiveNotes.back();
    }
    // The mark stays until ReleaseChannel(), ClearActiveNotes() or GetActiveNotes() with clear
    // takes it away.
    record->notes[note] = 1;
}

void RTSequencer::ClearActiveNotes()
{
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    for (RTActiveNotes& record : fActiveNotes)
        std::memset(record.notes, 0, sizeof record.notes);
}

int32 RTSequencer::GetActiveNotes(int32 port, uint8 channel, bool clear, uint8* out)
{
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return 0;
    RTActiveNotes* record = findActiveLocked(port, channel);
    if (record == nullptr)
        return 0;
    int32 count = 0;
    for (int32 note = 0; note < 128; ++note) {
        if (record->notes[note] == 0)
            continue;
        // Packed in ascending order with no end mark, so the caller goes by the returned count and
        // provides room for 128 notes.
        out[count++] = uint8(note);
        if (clear)
            record->notes[note] = 0;
    }
    return count;
}

PString& RTSequencer::DumpActiveNotes(PString* out)
{
    PMutexLocker locker(fLock);
    *out = "RTSequencer active notes:\n";
    char text[64];
    for (const RTActiveNotes& record : fActiveNotes) {
        std::snprintf(text, sizeof text, "  MIDI Port %d, Channel %d: ", int(record.port), int(record.channel));
        out->Append(text);
        bool any = false;
        for (int32 note = 0; note < 128; ++note) {
            if (record.notes[note] == 0)
                continue;
            std::snprintf(text, sizeof text, "%d ,", int(note));
            out->Append(text);
            any = true;
        }
        out->Append(any ? "\n" : "none\n");
    }
    return *out;
}

void RTSequencer::Dispatch()
{
    // fRunning is tested here but not in DispatchNow(), which needs just an active timer.
    if (!fRunning.load() || !fTimerActive.load())
        return;
    DispatchNow();
}

void RTSequencer::DispatchNow()
{
    if (!fTimerActive.load())
        return;
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    const int64 clock = clockValue();
    const int64 now = fClock.Now();
    // If nothing has been scheduled yet, the first round sets the origin that later events are
    // timed against.
    if (fMicrosBase == 0)
        fMicrosBase = now;
    while (!fQueue.empty()) {
        RTEventSlot* slot = fQueue.front();
        const bool due = fMicrosecondMode ? now - fMicrosBase + kEarlyMicroseconds >= slot->time
                                          : clock >= slot->time;
        if (!due)
            break;
        // An event without a callback discards everything queued, so whatever is sent from here
        // needs one.
        if (slot->callback == nullptr) {
            ResetSlots();
            fQueue.clear();
            break;
        }
        // Runs with fLock held: a slow callback delays every thread that wants to schedule.
        slot->callback(slot);
        if (slot->status == 0x90)
            MarkNoteActive(slot->data1, slot->channel, slot->port);
        // The slot is freed last, because the callback and the note mark above still read it.
        slot->time = -1;
        fQueue.erase(fQueue.begin());
    }
}
