// The MIDI input handler: incoming messages, transport commands, recording, the held notes,
// and its two threads.
#include "audio/midi/RTMidiEventHandler.h"

#include <algorithm>
#include <cstring>

#include "audio/midi/MIDIOutPorts.h"
#include "audio/midi/MIDITimeCode.h"
#include "core/PLooper.h"
#include "core/PThread.h"
#include "platform/MidiPorts.h"

namespace {

// Serializes creating, replacing and deleting the handler; the pointer is atomic as well because
// Existing() reads it without this lock.
std::mutex gInstanceMutex;
std::atomic<RTMidiEventHandler*> gInstance{nullptr};
std::atomic<int32> gReferences{0};

constexpr int32 kTimerPriority = 15;
constexpr int32 kTimerPeriodMilliseconds = 200;
constexpr size_t kRecordingReserve = 256;
constexpr size_t kQueueReserve = 128;

bool isNoteOn(uint32 message)
{
    return (message & 0xF0) == 0x90;
}

bool isNoteOff(uint32 message)
{
    return (message & 0xF0) == 0x80;
}

uint8 data1Of(uint32 message)
{
    // The mask also keeps the result below 128, so callers index fHeld with it unchecked.
    return uint8((message >> 8) & 0x7F);
}

uint8 data2Of(uint32 message)
{
    return uint8((message >> 16) & 0x7F);
}

// A note-on of velocity 0 is a note-off on the same channel.
uint32 normalized(uint32 message)
{
    // Velocity 0 on note 60, channel nibble 5, is 0x003C95 and becomes 0x003C85: the mask clears
    // the high status nibble and leaves channel and data alone.
    if (isNoteOn(message) && data2Of(message) == 0)
        return (message & 0xFFFF0F) | 0x80;
    return message;
}

} // namespace

// Makes the handler on first use but takes no reference, so the pointer is good only until
// AddRef() or Release() replaces or deletes the handler.
RTMidiEventHandler* RTMidiEventHandler::Instance()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (gInstance.load() == nullptr)
        gInstance.store(new RTMidiEventHandler());
    return gInstance.load();
}

RTMidiEventHandler* RTMidiEventHandler::Existing()
{
    return gInstance.load();
}

int32 RTMidiEventHandler::AddRef()
{
    const int32 count = gReferences.fetch_add(1) + 1;
    // The first reference starts with a fresh handler: one that Instance() made earlier is deleted
    // here, and pointers to it fetched before this call are dead.
    if (count == 1) {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        delete gInstance.exchange(new RTMidiEventHandler());
    }
    return count;
}

int32 RTMidiEventHandler::Release()
{
    const int32 count = gReferences.fetch_sub(1) - 1;
    if (count == 0) {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        delete gInstance.exchange(nullptr);
    }
    return count;
}

RTMidiEventHandler::RTMidiEventHandler(PClock* clock, MIDIOutPorts* ports) : fClock(clock), fPorts(ports)
{
    fRecorded.reserve(kRecordingReserve);
    fQueue.reserve(kQueueReserve);
    fCallbacks.reserve(8);
    // Started in the constructor's body, when the members declared after fProcessor are
    // initialized too; the thread uses the queue and the callback list at once.
    fProcessor = std::make_unique<PThread>("midiinprocessor", &RTMidiEventHandler::processorEntry, 10, this);
    fProcessor->Resume();
}

RTMidiEventHandler::~RTMidiEventHandler()
{
    {
        // With the flag down, a timer pass that begins now finds no recording and posts no notice
        // about a handler that is going away.
        std::lock_guard<std::mutex> lock(fStateMutex);
        fRecording = false;
    }
    fQuit.store(true);
    {
        // Taking the mutex after setting fQuit closes the gap between the timer's test of the flag
        // and its sleep; without it the wake-up could be lost and the join would last a whole
        // period.
        std::lock_guard<std::mutex> lock(fTimerMutex);
        fTimerWake.notify_all();
    }
    if (fClock != nullptr)
        fClock->WakeSleepers();
    std::unique_ptr<PThread> timer;
    {
        // The thread is moved out under the lock but joined without it, because the timer needs
        // fTimerMutex to come back from its wait; joining with the lock held would hang.
        std::lock_guard<std::mutex> lock(fTimerMutex);
        timer = std::move(fTimer);
    }
    uint32 exitCode = 0;
    if (timer)
        timer->WaitForExit(&exitCode);
    {
        // Ends the processor loop and also frees callers of WaitUntilProcessed(). Messages still
        // queued are dropped.
        std::lock_guard<std::mutex> lock(fQueueMutex);
        fRunning = false;
        fQueueChanged.notify_all();
    }
    fProcessor->WaitForExit(&exitCode);
}

MIDIOutPorts* RTMidiEventHandler::ports() const
{
    MIDIOutPorts* ports = fPorts.load();
    return ports != nullptr ? ports : MIDIOutPorts::Instance();
}

uint32 RTMidiEventHandler::Now()
{
    // The clock counts microseconds. The 32-bit millisecond result wraps after about 49.7 days,
    // which is why elapsed times are formed by unsigned subtraction.
    return fClock != nullptr ? uint32(fClock->Now() / 1000) : platform::MonotonicMilliseconds();
}

uint32 RTMidiEventHandler::RecordStartTime()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fRecordStartTime;
}

void RTMidiEventHandler::AddMIDIInputCallback(InputCallback function, void* data)
{
    std::lock_guard<std::recursive_mutex> lock(fCallbacksMutex);
    fCallbacks.push_back(Callback{function, data});
}

void RTMidiEventHandler::RemoveMIDIInputCallback(InputCallback function, void* data)
{
    std::lock_guard<std::recursive_mutex> lock(fCallbacksMutex);
    // The first matching entry is blanked, not erased, so that the indices of a running pass stay
    // valid; handleSingleEvent() erases blanks after its pass. A pair added twice has to be
    // removed twice.
    for (Callback& entry : fCallbacks) {
        if (entry.function == function && entry.data == data) {
            entry = Callback{nullptr, nullptr};
            return;
        }
    }
}

void RTMidiEventHandler::SetTransportCallback(TransportCallback callback)
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    fTransport = callback;
}

void RTMidiEventHandler::SetRecordMode(int32 mode)
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    fRecordMode = mode;
}

// Begins a new take and drops the previous events. The two locks are taken one after the other,
// not nested.
void RTMidiEventHandler::StartRecording(PLooper* notifyTarget, bool waitForFirst, int32 stopAfterSilence,
    int32 firstMessageTimeout)
{
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        fRecorded.clear();
        fRecordStartTime = Now();
        fNotifyTarget = notifyTarget;
        fWaitingForFirst = waitForFirst;
        fStopAfterSilence = stopAfterSilence;
        fFirstMessageTimeout = firstMessageTimeout;
        // Zero means that no message has been recorded yet; timerLoop() tests for it.
        fLastMessageTime = 0;
        fRecording = true;
        // Keys already down count as released, so their later note-offs match no held note and a
        // take of notes doesn't open with a stray note-off.
        std::memset(fHeld, 0, sizeof fHeld);
        fHeldCount = 0;
    }
    std::lock_guard<std::mutex> lock(fTimerMutex);
    // One timer thread serves all recordings of this handler: it goes on running after
    // StopRecording() and skips its passes while fRecording is false.
    if (!fTimer) {
        fTimer = std::make_unique<PThread>("MIDITimer", &RTMidiEventHandler::timerEntry, kTimerPriority, this);
        fTimer->Resume();
    }
}

void RTMidiEventHandler::StopRecording()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    // The events stay in fRecorded for TakeRecording().
    fRecording = false;
}

bool RTMidiEventHandler::IsRecording()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fRecording;
}

uint32 RTMidiEventHandler::TakeRecording(std::vector<RecordedMIDIEvent>* events)
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    *events = fRecorded;
    const uint32 start = fRecordStartTime;
    fRecorded.clear();
    // Times start again from here, and with the list empty the first-message timeout applies
    // afresh. The old start is returned so that the caller can place the events it took.
    fRecordStartTime = Now();
    fLastMessageTime = 0;
    std::memset(fHeld, 0, sizeof fHeld);
    return start;
}

void RTMidiEventHandler::AddRecordedEvent(int32 time, uint32 message)
{
    // Goes past the recording flag and the filter of recordLocked(), but still feeds the silence
    // watch: time 250 with a start of 5000 sets the last message to 5250.
    std::lock_guard<std::mutex> lock(fStateMutex);
    fRecorded.push_back(RecordedMIDIEvent{time, message});
    fLastMessageTime = uint32(time) + fRecordStartTime;
}

int32 RTMidiEventHandler::RecordedCount()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return int32(fRecorded.size());
}

void RTMidiEventHandler::GetRecordedEvent(int32 index, int32* time, int32* message)
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    if (index < 0 || size_t(index) >= fRecorded.size()) {
        *time = -1;
        *message = -1;
        return;
    }
    *time = fRecorded[size_t(index)].time;
    *message = int32(fRecorded[size_t(index)].message);
}

void RTMidiEventHandler::ClearHeldNotes()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    // Array and count are reset together, as the count stands for the number of nonzero entries.
    std::memset(fHeld, 0, sizeof fHeld);
    fHeldCount = 0;
}

int32 RTMidiEventHandler::HeldCount()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fHeldCount;
}

bool RTMidiEventHandler::IsHeld(uint8 note)
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fHeld[note & 0x7F] != 0;
}

void RTMidiEventHandler::HandleInputMessage(uint32 message, int32 time)
{
    const uint8 status = uint8(message);
    if (status >= 0xF0 && status != 0xF2 && status != 0xF8 && status != 0xFA && status != 0xFB && status != 0xFC)
        return;
    HandleMessage(normalized(message), time);
}

void RTMidiEventHandler::HandleMessage(uint32 message, int32 time)
{
    const uint8 status = uint8(message);
    TransportCallback transport = nullptr;
    {
        // The callback is copied under the lock and called after it is released; fStateMutex is
        // not recursive, so a callback that asks this handler for its state would otherwise hang.
        std::lock_guard<std::mutex> lock(fStateMutex);
        transport = fTransport;
    }
    switch (status) {
    case 0xF2:
        // The two data bytes form a 14-bit position, low seven bits first: data 16 and 1 give 144,
        // sent as 144 * 16 + 5 = 2309. The low four bits tell it from the plain commands.
        if (transport != nullptr)
            transport(int32(((uint32(data2Of(message)) << 7 | data1Of(message)) << 4) | 5));
        return;
    case 0xF8:
    case 0xFE:
        return;
    case 0xFA:
    case 0xFB:
        if (transport != nullptr)
            transport(2);
        return;
    case 0xFC:
        if (transport != nullptr)
            transport(0);
        return;
    default:
        break;
    }
    // Messages can come here without passing HandleInputMessage(); for those that did, this
    // changes nothing.
    message = normalized(message);
    int32 heldCount = 0;
    uint8 held[128];
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        // Read under the same lock as the start time, so a recording started meanwhile can't mix
        // two time bases.
        if (time == -1)
            time = int32(Now() - fRecordStartTime);
        // Must come before the held notes change: recordLocked() keeps a note-off when its note is
        // still marked as held, and after the update below that mark would be gone.
        recordLocked(message, time);
        const uint8 note = data1Of(message);
        // Notes are held by number alone, whatever their channel. The tests of fHeld stop a
        // repeated note-on or note-off from moving the count twice.
        if (isNoteOff(message) && fHeld[note] != 0) {
            fHeld[note] = 0;
            --fHeldCount;
        } else if (isNoteOn(message) && fHeld[note] == 0) {
            fHeld[note] = 1;
            ++fHeldCount;
        }
        heldCount = fHeldCount;
        // The processor runs later, so the message takes along the held notes as they were when it
        // arrived.
        std::memcpy(held, fHeld, sizeof held);
    }
    enqueue(message, time, heldCount, held);
}

void RTMidiEventHandler::recordLocked(uint32 message, int32 time)
{
    if (!fRecording)
        return;
    const bool held = fHeld[data1Of(message)] != 0;
    // In mode 1 a controller sent before the first recorded note is left out, and one sent after
    // it is kept. In other modes only note-ons and the note-offs of held notes pass.
    const bool wanted = isNoteOn(message) || (isNoteOff(message) && held)
        || (fRecordMode == 1 && !fRecorded.empty() && uint8(message) >= 0x80);
    if (!wanted)
        return;
    // The first wanted message becomes the origin: if recording began at 1000 and the note comes
    // at 4200, the start moves to 4200 and the note is stored at 0. Messages timed from then on
    // with -1 count from 4200.
    if (fWaitingForFirst) {
        fRecordStartTime = Now();
        fWaitingForFirst = false;
        time = 0;
    }
    fRecorded.push_back(RecordedMIDIEvent{time, message});
    fLastMessageTime = uint32(time) + fRecordStartTime;
}

void RTMidiEventHandler::HandleSysEx(const uint8* bytes, int32 count)
{
    // Byte 2, the device id, is not compared, so commands for any device are taken. Six bytes are
    // enough for the command in byte 4.
    if (bytes == nullptr || count < 6 || bytes[0] != 0xF0 || bytes[1] != 0x7F || bytes[3] != 0x06)
        return;
    TransportCallback transport = nullptr;
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        transport = fTransport;
    }
    int32 code = -1;
    // Pause is reported as stop, and deferred play as play.
    switch (bytes[4]) {
    case 1:
    case 9:
        code = 0;
        break;
    case 2:
    case 3:
        code = 2;
        break;
    case 4:
        code = 8;
        break;
    case 5:
        code = 7;
        break;
    case 0x44: {
        // F0 7F dd 06 44 06 01 hh mm ss ff sf: a shorter message holds no whole position.
        if (count < 12 || bytes[5] != 0x06 || bytes[6] != 0x01)
            return;
        int64 position = SMPTEToTime(bytes[7], bytes[8], bytes[9], bytes[10], bytes[11], 100);
        // Positions from the hour-1 mark on are counted from that mark: 1:00:10 is 36,100,000 and
        // becomes 100,000. Those in the last second before it, such as 35,995,000, become 0; up to
        // 35,990,000 they stay as they are.
        if (position > 35990000)
            position = position > 35999999 ? position - 36000000 : 0;
        // Stored before code 6 goes out, so that the transport callback already finds the new
        // value in LocatePosition().
        fLocatePosition.store(position);
        ports()->SetLocatePosition(position);
        code = 6;
        break;
    }
    default:
        return;
    }
    if (transport != nullptr)
        transport(code);
}

// Goes straight to the callbacks: the message is neither recorded nor does it change the held
// notes.
void RTMidiEventHandler::PostEvent(uint32 message, int32 time)
{
    int32 heldCount = 0;
    uint8 held[128];
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        heldCount = fHeldCount;
        std::memcpy(held, fHeld, sizeof held);
    }
    enqueue(message, time, heldCount, held);
}

void RTMidiEventHandler::enqueue(uint32 message, int32 time, int32 heldCount, const uint8* held)
{
    std::lock_guard<std::mutex> lock(fQueueMutex);
    QueuedEvent event{message, time, heldCount, {}};
    std::memcpy(event.held, held, sizeof event.held);
    fQueue.push_back(event);
    ++fPosted;
    // The processor and the callers of WaitUntilProcessed() wait on the same condition, so waking
    // just one could wake the wrong one.
    fQueueChanged.notify_all();
}

void RTMidiEventHandler::WaitUntilProcessed()
{
    std::unique_lock<std::mutex> lock(fQueueMutex);
    // Fixed at entry, so messages posted later don't prolong the wait. An input callback must not
    // call this: its own message is counted only after it returns.
    const int64 target = fPosted;
    fQueueChanged.wait(lock, [&] { return fProcessed >= target || !fRunning; });
}

uint32 RTMidiEventHandler::processorEntry(void* handler)
{
    static_cast<RTMidiEventHandler*>(handler)->processLoop();
    return 0;
}

void RTMidiEventHandler::processLoop()
{
    std::unique_lock<std::mutex> lock(fQueueMutex);
    for (;;) {
        fQueueChanged.wait(lock, [&] { return !fRunning || !fQueue.empty(); });
        if (!fRunning)
            return;
        // A copy, because the vector may move its elements while the lock is released below.
        const QueuedEvent event = fQueue.front();
        fQueue.erase(fQueue.begin());
        // Handled without the queue lock, so that the input thread can post while callbacks run.
        // The count goes up only afterwards, so a waiter returns when the callbacks are done.
        lock.unlock();
        handleSingleEvent(event);
        lock.lock();
        ++fProcessed;
        fQueueChanged.notify_all();
    }
}

void RTMidiEventHandler::handleSingleEvent(const QueuedEvent& event)
{
    bool consumed = false;
    {
        // Held through the calls: a removal on another thread waits for the pass to end, after
        // which the removed callback's data is no longer used by it.
        std::lock_guard<std::recursive_mutex> lock(fCallbacksMutex);
        // By index: a callback may append to the list.
        const size_t count = fCallbacks.size();
        // Each live callback gets the message, even after an earlier one has consumed it. The
        // entry is copied because appending may move the list.
        for (size_t index = 0; index < count; ++index) {
            const Callback entry = fCallbacks[index];
            if (entry.function != nullptr && entry.function(entry.data, event.message, event.heldCount, event.held))
                consumed = true;
        }
        std::erase_if(fCallbacks, [](const Callback& entry) { return entry.function == nullptr; });
    }
    if (!consumed)
        HandleDefault(event.message);
}

uint32 RTMidiEventHandler::timerEntry(void* handler)
{
    static_cast<RTMidiEventHandler*>(handler)->timerLoop();
    return 0;
}

void RTMidiEventHandler::sleepMilliseconds(int32 milliseconds)
{
    if (fClock != nullptr) {
        fClock->Sleep(int64(milliseconds) * 1000, fQuit);
        return;
    }
    std::unique_lock<std::mutex> lock(fTimerMutex);
    // The predicate sees through spurious wake-ups and ends the sleep early when the handler
    // quits.
    fTimerWake.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return fQuit.load(); });
}

void RTMidiEventHandler::timerLoop()
{
    while (!fQuit.load()) {
        sleepMilliseconds(kTimerPeriodMilliseconds);
        if (fQuit.load())
            return;
        bool silent = false;
        {
            std::lock_guard<std::mutex> lock(fStateMutex);
            // A held key is not silence, so neither limit is tested while a note is down.
            if (!fRecording || fHeldCount > 0)
                continue;
            const uint32 now = Now();
            // With a limit of 2 s and the last message at 10000, the notice goes out on the first
            // pass after 12000. It is repeated every period while the condition lasts, since
            // nothing here stops the recording.
            silent = (fStopAfterSilence > 0 && !fRecorded.empty() && fLastMessageTime != 0
                         && int32(now - fLastMessageTime) > fStopAfterSilence * 1000)
                || (fFirstMessageTimeout > 0 && fRecorded.empty()
                    && int32(now - fRecordStartTime) > fFirstMessageTimeout * 1000);
        }
        // Called after fStateMutex is released, because notify() takes it again.
        if (silent)
            notify();
    }
}

void RTMidiEventHandler::notify()
{
    PLooper* target = nullptr;
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        target = fNotifyTarget;
    }
    if (target != nullptr)
        target->PostFields(kMIDIRecordingSilenceNotice, {{"p:lParam", static_cast<const void*>(this)}});
}
