// PTimer: a timer service with a thread of its own that calls timed callbacks when they
// are due. Other threads never change the timer list: they queue commands that the timer
// thread applies at the start and end of each round.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "core/PClock.h"
#include "core/PMutex.h"
#include "core/TArray.h"
#include "core/TObjectList.h"

class PThread;

// Names one added timer. Every timer a service adds gets a new generation, so a handle
// of a timer that has fired and gone, or was dropped, matches nothing: commands on it are
// ignored and can never reach a later timer. Distinct from the timer's own 32-bit id.
struct PTimerHandle {
    uint64 generation = 0;

    bool IsValid() const { return generation != 0; }
    bool operator==(const PTimerHandle&) const = default;
};

// The power of two nearest to n, the larger one on a tie; 1 below 2.
int64 NearestPowerOfTwo(int64 n);

// Locks: fCommandMutex guards fCommands, fNextGeneration's users and fIdleFunction;
// fListLock guards the timer list, which only the timer thread changes. Timer entries'
// due times and call counts belong to the timer thread.
class PTimer {
public:
    // Takes the previous number of calls; answers true to keep the timer.
    using Function = std::function<bool(int32 callNumber)>;
    using PlainCallback = bool (*)(intptr_t context, int32 callNumber);
    // Called on the timer thread when no timer is left; true ends the service, which then
    // deletes itself.
    using IdleFunction = std::function<bool(PTimer* timer)>;

    static constexpr int64 kMaxTick = 1024000;
    static constexpr uint32 kAllIds = 0xFFFFFFFF;

    // Starts the thread; period in microseconds between rounds. The clock is not owned.
    PTimer(bool lowPriority, int64 period, PClock& clock = SystemClock());
    PTimer(const PTimer&) = delete;
    PTimer& operator=(const PTimer&) = delete;
    // Ends the thread and waits for it; never called on the timer thread.
    ~PTimer();

    // The first call comes delay microseconds from now, then every interval (0: one call
    // only). repeat: 0 forever, -1 pause after each call, N > 0 at most N calls. A unique
    // timer is dropped when a timer with its id is registered.
    PTimerHandle AddTimer(Function function, uint32 id, int64 delay, int64 interval,
        int32 repeat, bool unique);
    PTimerHandle AddTimer(PlainCallback callback, uint32 id, int64 delay, int64 interval,
        int32 repeat, bool unique);

    void RemoveTimer(PTimerHandle timer);
    // kAllIds removes every timer.
    void RemoveTimersWithId(uint32 id);
    // Due again one interval (the delay for a one-call timer) from now.
    void RestartTimer(PTimerHandle timer);
    void Reschedule(uint32 id);
    void PauseTimer(PTimerHandle timer);
    void PauseTimersWithId(uint32 id);
    void SetTimerInterval(PTimerHandle timer, int64 interval);
    void SetIntervalWithId(uint32 id, int64 interval);
    void SetIdleFunction(IdleFunction function);

    // The first registered timer with the id.
    bool FindTimer(uint32 id, PTimerHandle* timer);
    // The round length the registered timers ask for, at most kMaxTick.
    int64 CurrentTick(bool includeDelays);
    // The current period between rounds; it only ever falls.
    int64 Period() const { return fPeriod.load(); }
    // Waits until the timer thread has finished a list scan in progress.
    void Sync();

private:
    struct Entry;
    struct Command {
        uint32 kind;
        Entry* timer; // owned while an add command waits
        uint64 generation;
        uint32 id;
        int64 value;
    };

    static uint32 threadEntry(void* argument);
    // False when the service ended itself and is gone.
    bool loop();
    PTimerHandle add(Function function, PlainCallback callback, uint32 id, int64 delay,
        int64 interval, int32 repeat, bool unique);
    void queue(const Command& command);
    void processCommands();
    void applyCommand(const Command& command);
    Entry* findEntry(uint64 generation) const;
    int64 computeTick(bool includeDelays) const;
    void freeEverything();

    PClock& fClock;
    std::atomic<int64> fPeriod;
    std::atomic<bool> fStopRequested{false};
    TObjectList<Entry*> fTimers;
    TList<Entry*> fDue; // the timer thread's scratch list of one round
    PMutex fListLock;
    PThread* fThread;
    std::mutex fCommandMutex;
    TArray<Command> fCommands;
    IdleFunction fIdleFunction;
    uint64 fNextGeneration = 1;
    bool fEndedItself = false; // the timer thread's own; set just before it deletes the service
};
