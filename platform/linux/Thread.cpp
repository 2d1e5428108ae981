// Threads on pthreads. The gate is a mutex and condition in the record the creator and
// the thread share; the thread reports its kernel id before it waits at the gate.
#include "platform/Thread.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <unordered_set>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// Creates threads that wait at a closed gate and keeps a process-wide register of those still
// running. The creator gets the kernel id while the thread still waits, then opens the gate, joins
// or releases. Opening runs the entry function; releasing an unopened thread runs the discard
// function instead. Creator and thread share the record, and whichever lets go last deletes it.
// The register is separate: it holds ids and a count of threads being created, and the counting
// and waiting functions read it under its own lock.
enum class Gate { Closed, Open, Cancelled };

} // namespace

// mutex guards gate and threadId; refs counts the creator's and the thread's share.
struct ThreadRecord {
    pthread_t handle{};
    ThreadEntry entry = nullptr;
    ThreadDiscard discard = nullptr;
    void* argument = nullptr;
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    Gate gate = Gate::Closed;
    // Zero means not reported yet; CreateGatedThread waits for it to change.
    uint32_t threadId = 0;
    // Written by the thread without the mutex. JoinThread reads it only after pthread_join, which
    // orders the two.
    uint32_t exitCode = 0;
    std::atomic<int> refs{2};
};

namespace {

// The running threads by kernel id. Never destroyed: threads that end while the process
// runs its exit handlers still find it.
struct RunningThreads {
    std::mutex lock;
    std::condition_variable ended;
    std::unordered_set<uint32_t> ids;
    int starting = 0; // created, id not yet known
};

RunningThreads& runningThreads()
{
    static RunningThreads* threads = new RunningThreads;
    return *threads;
}

// Whether the calling thread is in the count.
thread_local bool tCounted = false;

void stopCounting(uint32_t threadId)
{
    RunningThreads& threads = runningThreads();
    {
        std::lock_guard<std::mutex> locker(threads.lock);
        threads.ids.erase(threadId);
    }
    threads.ended.notify_all();
}

void dropReference(ThreadRecord* record)
{
    // Acquire-release ordering lets the last holder see the other's writes before it deletes the
    // record.
    if (record->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        pthread_mutex_destroy(&record->mutex);
        pthread_cond_destroy(&record->changed);
        delete record;
    }
}

void* threadMain(void* data)
{
    auto* record = static_cast<ThreadRecord*>(data);
    const uint32_t threadId = CurrentThreadId();
    {
        RunningThreads& threads = runningThreads();
        std::lock_guard<std::mutex> locker(threads.lock);
        // The id goes in and the starting count goes down under one lock, so a waiter never finds
        // the thread in neither place. No notify is needed, as the thread still counts.
        threads.ids.insert(threadId);
        --threads.starting;
    }
    tCounted = true;
    pthread_mutex_lock(&record->mutex);
    record->threadId = threadId;
    pthread_cond_broadcast(&record->changed);
    while (record->gate == Gate::Closed)
        pthread_cond_wait(&record->changed, &record->mutex);
    const bool run = record->gate == Gate::Open;
    pthread_mutex_unlock(&record->mutex);

    if (run)
        record->exitCode = record->entry(record->argument);
    else if (record->discard)
        record->discard(record->argument);
    // Dropped before the thread leaves the register, so a thread still counted here is done with
    // its record by the time a waiter sees it gone.
    dropReference(record);
    if (tCounted)
        stopCounting(threadId);
    return nullptr;
}

int niceForPriority(int systemPriority)
{
    switch (systemPriority) {
    case -2: return 10;
    case -1: return 5;
    case 0: return 0;
    case 1: return -5;
    case 2: return -10;
    default: return -15;
    }
}

} // namespace

// Returns 0 or a positive error number; on failure both outputs stay untouched. On success the
// caller holds one share, given up through JoinThread or ReleaseThread.
int CreateGatedThread(ThreadEntry entry, void* argument, ThreadDiscard discard,
    ThreadRecord** outThread, uint32_t* outThreadId)
{
    auto* record = new ThreadRecord;
    record->entry = entry;
    record->discard = discard;
    record->argument = argument;
    {
        // Counted before it exists, so that no wait misses a thread being created.
        RunningThreads& threads = runningThreads();
        std::lock_guard<std::mutex> locker(threads.lock);
        ++threads.starting;
    }
    const int error = pthread_create(&record->handle, nullptr, threadMain, record);
    if (error != 0) {
        {
            RunningThreads& threads = runningThreads();
            std::lock_guard<std::mutex> locker(threads.lock);
            --threads.starting;
        }
        // The count may just have reached zero, which can be all a waiter was waiting for.
        runningThreads().ended.notify_all();
        pthread_mutex_destroy(&record->mutex);
        pthread_cond_destroy(&record->changed);
        // No thread took the second share, so the record is deleted directly; dropReference would
        // only bring refs from 2 to 1.
        delete record;
        return error;
    }
    pthread_mutex_lock(&record->mutex);
    while (record->threadId == 0)
        pthread_cond_wait(&record->changed, &record->mutex);
    *outThreadId = record->threadId;
    pthread_mutex_unlock(&record->mutex);
    *outThread = record;
    return 0;
}

namespace {

// Only the first change counts: once Open or Cancelled, the gate stays so and the result is false.
bool setGate(ThreadRecord* thread, Gate gate)
{
    pthread_mutex_lock(&thread->mutex);
    const bool wasClosed = thread->gate == Gate::Closed;
    if (wasClosed) {
        thread->gate = gate;
        pthread_cond_broadcast(&thread->changed);
    }
    pthread_mutex_unlock(&thread->mutex);
    return wasClosed;
}

} // namespace

bool OpenThreadGate(ThreadRecord* thread)
{
    return setGate(thread, Gate::Open);
}

int JoinThread(ThreadRecord* thread, uint32_t* outExitCode)
{
    // Joining a thread that still waits at the gate would never return. If the join fails, the
    // caller keeps its share.
    OpenThreadGate(thread);
    const int error = pthread_join(thread->handle, nullptr);
    if (error != 0)
        return error;
    if (outExitCode)
        *outExitCode = thread->exitCode;
    dropReference(thread);
    return 0;
}

void ReleaseThread(ThreadRecord* thread)
{
    // A thread never opened wakes and calls discard, if given, on its own thread. One already
    // opened runs on detached.
    setGate(thread, Gate::Cancelled);
    pthread_detach(thread->handle);
    dropReference(thread);
}

int CountRunningThreads()
{
    RunningThreads& threads = runningThreads();
    std::lock_guard<std::mutex> locker(threads.lock);
    return int(threads.ids.size()) + threads.starting;
}

std::vector<uint32_t> RunningThreadIds()
{
    RunningThreads& threads = runningThreads();
    std::lock_guard<std::mutex> locker(threads.lock);
    return std::vector<uint32_t>(threads.ids.begin(), threads.ids.end());
}

// True once nobody but the caller is left, so a counted thread does not wait for itself. False if
// others remain at the timeout.
bool WaitForRunningThreads(int64_t timeoutMicroseconds)
{
    RunningThreads& threads = runningThreads();
    const uint32_t self = CurrentThreadId();
    std::unique_lock<std::mutex> locker(threads.lock);
    return threads.ended.wait_for(locker, std::chrono::microseconds(timeoutMicroseconds), [&] {
        return threads.starting == 0 && (threads.ids.empty() || (threads.ids.size() == 1 && threads.ids.count(self) == 1));
    });
}

void StopCountingCurrentThread()
{
    if (!tCounted)
        return;
    // Keeps threadMain from removing the id a second time, and makes a repeated call do nothing.
    tCounted = false;
    stopCounting(CurrentThreadId());
}

int SetThreadPriority(uint32_t threadId, int systemPriority)
{
    // If the kernel refuses real-time scheduling, the nice value is used instead, which is -15 for
    // a priority of 15.
    if (systemPriority >= 15) {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
        if (sched_setscheduler(pid_t(threadId), SCHED_FIFO, &param) == 0)
            return 0;
    }
    if (setpriority(PRIO_PROCESS, id_t(threadId), niceForPriority(systemPriority)) != 0)
        return errno;
    return 0;
}

uint32_t CurrentThreadId()
{
    thread_local const uint32_t id = uint32_t(syscall(SYS_gettid));
    return id;
}

uint32_t CurrentProcessId()
{
    return uint32_t(getpid());
}

int SetCurrentThreadName(const char* name)
{
    constexpr size_t kMaxNameBytes = 15;
    char cut[kMaxNameBytes + 1] = {};
    // Looking one byte past the limit is enough to tell a name that fits from a longer one.
    size_t length = strnlen(name, kMaxNameBytes + 1);
    // With 14 ASCII bytes and then a two-byte character, the cut at 15 falls inside the character,
    // so the length goes back to 14.
    if (length > kMaxNameBytes) {
        length = kMaxNameBytes;
        // A continuation byte (10xxxxxx) after the cut means the cut splits a character.
        while (length > 0 && (uint8_t(name[length]) & 0xC0) == 0x80)
            --length;
    }
    memcpy(cut, name, length);
    return pthread_setname_np(pthread_self(), cut);
}

void SleepUntilMonotonic(int64_t microseconds)
{
    // 2500000 gives 2 s and 500000000 ns. The deadline is absolute, so a sleep resumed after a
    // signal does not grow longer.
    const timespec until{time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void SleepMilliseconds(int64_t milliseconds)
{
    if (milliseconds <= 0) {
        sched_yield();
        return;
    }
    timespec rest{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    // nanosleep stores the time left in rest, so a sleep cut short by a signal goes on with the
    // remainder.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

void YieldThread()
{
    sched_yield();
}

} // namespace platform
