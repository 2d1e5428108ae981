// PTimer: the timer thread's rounds, the command queue and the tick computation.
#include "core/PTimer.h"

#include "core/PThread.h"

namespace {

// Runs timed callbacks in rounds on a thread the service owns. Public calls that change timers
// only append a command under fCommandMutex. Each round, loop applies the queue under fListLock,
// collects the due entries, calls them with no lock held, and applies the queue again before it
// sleeps for fPeriod. The locks nest in one order, fListLock and then fCommandMutex, so code
// holding the command mutex must not take the list lock. An add command owns its entry until
// applyCommand hands it to the list or drops it.
enum CommandKind : uint32 {
    kAdd = 0,
    kRemove = 1,
    kRemoveWithId = 2,
    kRestart = 3,
    kRestartWithId = 4,
    kPause = 5,
    kPauseWithId = 6,
    kSetInterval = 7,
    kSetIntervalWithId = 8,
};

// 16000 gives ms = 16 and 16 & 15 = 0, a power of two; 24000 gives 24 & 23 = 16, which is not.
// 1500 fails earlier, being no whole millisecond.
bool isWholePowerOfTwoMilliseconds(int64 microseconds)
{
    if (microseconds <= 0 || microseconds % 1000 != 0)
        return false;
    const int64 ms = microseconds / 1000;
    return (ms & (ms - 1)) == 0;
}

} // namespace

struct PTimer::Entry {
    uint64 generation = 0;
    uint32 id = 0;
    Function function;
    PlainCallback callback = nullptr;
    int64 due = 0; // 0 = paused
    int64 delay = 0;
    int64 interval = 0;
    int32 repeat = 0;
    int32 calls = 0;
    bool unique = false;
};

int64 NearestPowerOfTwo(int64 n)
{
    if (n < 2)
        return 1;
    int64 lower = 1;
    while (lower * 2 <= n)
        lower *= 2;
    const int64 upper = lower * 2;
    // For 125, lower is 64 and upper 128; 61 is not below 3, so 128 is the answer. The strict
    // comparison sends a tie up: 12 gives 16.
    return n - lower < upper - n ? lower : upper;
}

PTimer::PTimer(bool lowPriority, int64 period, PClock& clock)
    : fClock(clock), fPeriod(period), fCommands(0, 16, 32)
{
    // fThread is set before Resume lets the thread run, because an idle end deletes it from the
    // timer thread. Priorities 7 and 10 map to below normal and normal.
    fThread = new PThread("HelpTimer", threadEntry, lowPriority ? 7 : 10, this);
    fThread->Resume();
}

PTimer::~PTimer()
{
    // The thread must be over before the lists it works on are freed. An idle end skips the wait,
    // since the thread would wait for itself.
    if (!fEndedItself) {
        fStopRequested = true;
        fClock.WakeSleepers();
        fThread->WaitForExit(nullptr);
    }
    // On the timer thread itself (an idle end) this only lets go of the thread.
    delete fThread;
    freeEverything();
}

void PTimer::freeEverything()
{
    std::lock_guard<std::mutex> lock(fCommandMutex);
    // Only add commands that were never applied still own an entry; applied ones are gone from the
    // queue.
    for (const Command& command : fCommands)
        if (command.kind == kAdd)
            delete command.timer;
    fCommands.SetCount(0);
    fIdleFunction = nullptr;
    fTimers.MakeEmpty();
}

uint32 PTimer::threadEntry(void* argument)
{
    SetThreadName("timerthread");
    static_cast<PTimer*>(argument)->loop();
    return 0;
}

bool PTimer::loop()
{
    while (!fStopRequested) {
        const int64 now = fClock.Now();
        fDue.MakeEmpty();
        {
            PMutexLocker lock(fListLock);
            processCommands();
            // fDue holds bare pointers. They stay valid during the calls because entries leave
            // fTimers only in applyCommand, which this thread runs again after the last call.
            for (Entry* entry : fTimers)
                if (entry->due != 0 && entry->due <= now)
                    fDue.Add(entry);
        }

        // Without locks, so that callbacks may queue commands; they take effect below.
        for (Entry* entry : fDue) {
            if (entry->due == 0 || entry->due > now)
                continue;
            const int32 callNumber = entry->calls++;
            bool keep = false;
            if (entry->callback)
                keep = entry->callback(0, callNumber);
            else if (entry->function)
                keep = entry->function(callNumber);
            // The next due time counts from the start of this round, so missed intervals are not
            // made up. With repeat 3 the calls receive 0, 1 and 2; after the third, calls is 3 and
            // the timer is removed. An interval of 0 leads to removal whatever the callback
            // answers.
            if (keep && entry->interval != 0 && entry->repeat == 0)
                entry->due = now + entry->interval;
            else if (keep && entry->interval != 0 && entry->repeat == -1)
                entry->due = 0;
            else if (keep && entry->interval != 0 && entry->calls < entry->repeat)
                entry->due = now + entry->interval;
            else
                queue({kRemove, nullptr, entry->generation, 0, 0});
        }

        bool idle;
        {
            PMutexLocker lock(fListLock);
            // Runs after the due times are set above, so a callback that pauses its own timer has
            // the last word. Finished timers also leave here, before the idle test.
            processCommands();
            idle = fTimers.IsEmpty();
        }
        if (idle) {
            // The copy is called without the mutex, so the function may add timers or set another
            // idle function.
            IdleFunction function;
            {
                std::lock_guard<std::mutex> lock(fCommandMutex);
                function = fIdleFunction;
            }
            if (function && function(this)) {
                // Ended from its own thread: nothing of the service may be touched after this.
                fEndedItself = true;
                delete this;
                return false;
            }
        }
        fClock.Sleep(fPeriod.load(), fStopRequested);
    }
    return true;
}

PTimerHandle PTimer::add(Function function, PlainCallback callback, uint32 id, int64 delay,
    int64 interval, int32 repeat, bool unique)
{
    auto* entry = new Entry;
    entry->function = std::move(function);
    entry->callback = callback;
    entry->id = id;
    // The delay runs from this call, not from the round that registers the timer.
    entry->due = fClock.Now() + delay;
    entry->delay = delay;
    entry->interval = interval;
    entry->repeat = repeat;
    entry->unique = unique;
    std::lock_guard<std::mutex> lock(fCommandMutex);
    // Drawn under the same lock as the queueing, so two threads never get the same generation.
    entry->generation = fNextGeneration++;
    fCommands.Add({kAdd, entry, entry->generation, 0, 0});
    return {entry->generation};
}

PTimerHandle PTimer::AddTimer(Function function, uint32 id, int64 delay, int64 interval,
    int32 repeat, bool unique)
{
    return add(std::move(function), nullptr, id, delay, interval, repeat, unique);
}

PTimerHandle PTimer::AddTimer(PlainCallback callback, uint32 id, int64 delay, int64 interval,
    int32 repeat, bool unique)
{
    return add(nullptr, callback, id, delay, interval, repeat, unique);
}

void PTimer::queue(const Command& command)
{
    std::lock_guard<std::mutex> lock(fCommandMutex);
    fCommands.Add(command);
}

void PTimer::RemoveTimer(PTimerHandle timer)
{
    queue({kRemove, nullptr, timer.generation, 0, 0});
}

void PTimer::RemoveTimersWithId(uint32 id)
{
    queue({kRemoveWithId, nullptr, 0, id, 0});
}

void PTimer::RestartTimer(PTimerHandle timer)
{
    queue({kRestart, nullptr, timer.generation, 0, fClock.Now()});
}

void PTimer::Reschedule(uint32 id)
{
    queue({kRestartWithId, nullptr, 0, id, fClock.Now()});
}

void PTimer::PauseTimer(PTimerHandle timer)
{
    queue({kPause, nullptr, timer.generation, 0, 0});
}

void PTimer::PauseTimersWithId(uint32 id)
{
    queue({kPauseWithId, nullptr, 0, id, 0});
}

// The due time already set stays as it is; the new interval counts from the next call on, and 0
// makes that call the last.
void PTimer::SetTimerInterval(PTimerHandle timer, int64 interval)
{
    queue({kSetInterval, nullptr, timer.generation, 0, interval});
}

void PTimer::SetIntervalWithId(uint32 id, int64 interval)
{
    queue({kSetIntervalWithId, nullptr, 0, id, interval});
}

void PTimer::SetIdleFunction(IdleFunction function)
{
    std::lock_guard<std::mutex> lock(fCommandMutex);
    fIdleFunction = std::move(function);
}

// A timer just added is not found until the timer thread has applied its command.
bool PTimer::FindTimer(uint32 id, PTimerHandle* timer)
{
    PMutexLocker lock(fListLock);
    for (Entry* entry : fTimers) {
        if (entry->id == id) {
            if (timer)
                *timer = {entry->generation};
            return true;
        }
    }
    return false;
}

int64 PTimer::CurrentTick(bool includeDelays)
{
    PMutexLocker lock(fListLock);
    if (!lock.IsLocked())
        return kMaxTick;
    return computeTick(includeDelays);
}

// Callbacks run without this lock, so one may still be running when this returns.
void PTimer::Sync()
{
    PMutexLocker lock(fListLock);
}

// Called on the timer thread with the list lock held.
void PTimer::processCommands()
{
    // Held until the queue is emptied, so that SetCount discards no command added meanwhile.
    // applyCommand must therefore not call queue, which takes the same mutex.
    std::lock_guard<std::mutex> lock(fCommandMutex);
    if (fCommands.IsEmpty())
        return;
    for (const Command& command : fCommands)
        applyCommand(command);
    fCommands.SetCount(0);
    // Removing a fast timer does not lengthen the period again. computeTick answers at least 1000,
    // so timers never push it lower.
    const int64 tick = computeTick(true);
    if (tick < fPeriod.load())
        fPeriod = tick;
}

void PTimer::applyCommand(const Command& command)
{
    // Only a removal reads kAllIds as a wildcard; the other commands compare it like an ordinary
    // id.
    const bool allIds = command.kind == kRemoveWithId && command.id == kAllIds;
    auto matchesId = [&](const Entry* entry) { return allIds || entry->id == command.id; };
    switch (command.kind) {
    case kAdd:
        for (Entry* entry : fTimers) {
            if (command.timer->unique && entry->id == command.timer->id) {
                delete command.timer;
                return;
            }
        }
        fTimers.Add(command.timer);
        break;
    case kRemove:
        if (Entry* entry = findEntry(command.generation))
            fTimers.RemoveItem(entry);
        break;
    case kRemoveWithId:
        for (int32 i = fTimers.Count() - 1; i >= 0; --i)
            if (matchesId(fTimers.ItemAt(i)))
                fTimers.RemoveItemAt(i);
        break;
    case kRestart:
    case kRestartWithId:
        for (Entry* entry : fTimers) {
            const bool match = command.kind == kRestart ? entry->generation == command.generation
                                                        : matchesId(entry);
            // A new due time also wakes a paused timer. The call count is kept, so a limited timer
            // does not regain its calls.
            if (match)
                entry->due = command.value + (entry->interval != 0 ? entry->interval : entry->delay);
        }
        break;
    case kPause:
        if (Entry* entry = findEntry(command.generation))
            entry->due = 0;
        break;
    case kPauseWithId:
        for (Entry* entry : fTimers)
            if (matchesId(entry))
                entry->due = 0;
        break;
    case kSetInterval:
        if (Entry* entry = findEntry(command.generation))
            entry->interval = command.value;
        break;
    case kSetIntervalWithId:
        for (Entry* entry : fTimers)
            if (matchesId(entry))
                entry->interval = command.value;
        break;
    default:
        break;
    }
}

PTimer::Entry* PTimer::findEntry(uint64 generation) const
{
    if (generation == 0)
        return nullptr;
    for (Entry* entry : fTimers)
        if (entry->generation == generation)
            return entry;
    return nullptr;
}

// Power-of-two intervals of whole milliseconds lower the tick so that they fall exactly on
// rounds; any other interval only raises it to about an eighth of itself, so that a slow
// odd timer does not make the thread wake needlessly often.
int64 PTimer::computeTick(bool includeDelays) const
{
    int64 tick = kMaxTick;
    auto consider = [&tick](int64 value) {
        if (isWholePowerOfTwoMilliseconds(value)) {
            if (value < tick)
                tick = value;
            return;
        }
        // 1000000 has an eighth of 125 ms, which becomes 128, so raised is 128000. Values below 16
        // ms give 1000.
        const int64 eighthMs = value / 8 / 1000;
        const int64 raised = NearestPowerOfTwo(eighthMs) * 1000;
        if (tick < raised)
            tick = raised;
    };
    for (const Entry* entry : fTimers) {
        if (includeDelays && entry->delay > 0)
            consider(entry->delay);
        if (entry->interval != 0)
            consider(entry->interval);
    }
    // Raising can pass the limit: an interval of 16 seconds gives 2048000, which is cut here.
    return tick < kMaxTick ? tick : kMaxTick;
}
