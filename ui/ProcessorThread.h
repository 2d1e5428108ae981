// ProcessorThread<Job>: one worker thread that takes job records in arrival order (or as a
// selector or predicates choose) and hands each to a job function. The worker starts with
// the first job (or Start) and ends on Stop or when the job function answers false. Owners
// with kinds of jobs give each kind a lane (JobLanes): the first lane's jobs go first.
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include "core/PMutex.h"
#include "core/PString.h"
#include "core/PThread.h"
#include "core/Semaphore.h"
#include "core/SystemTime.h"
#include "ui/JobLanes.h"

// Shared between the owner and its worker; each holds a reference and the last frees it.
// jobLock guards jobs; the flags are atomics read by both threads, and busy is set under
// jobLock together with taking a job off the list, so that a job is always either queued
// or counted as running. idleMutex pairs idleCondition with busy. The functions are
// installed by the owner before the first job and not changed afterwards. The selector and
// the predicates choose within the first lane that holds jobs.
template <typename Job>
struct ProcessorState {
    std::atomic<uint8> stop{1};
    Semaphore jobSemaphore;
    Semaphore finishSemaphore;
    PMutex jobLock;
    PString name;
    int32 (*selector)(std::deque<Job>& jobs) = nullptr;
    std::function<bool(Job&)> firstChoice;
    std::function<bool(Job&)> secondChoice;
    std::function<bool(Job&)> jobFunction;
    // When set, AddJob refuses a job for which it answers true against a queued one.
    std::function<bool(const Job& queued, const Job& added)> sameJob;
    JobLanes<Job> jobs;
    std::atomic<uint8> busy{0};
    std::mutex idleMutex;
    std::condition_variable idleCondition;
    std::atomic<uint32> worker{0}; // the worker's thread id while it runs
    std::atomic<int32> references{1};
};

// AddJob, RemoveJobs and WaitForRunningJob may be called from any thread; Start, Stop and
// StopAndWait belong to the owner, and a stop is its last call.
template <typename Job>
class ProcessorThread {
public:
    using State = ProcessorState<Job>;

    ProcessorThread(const char* name = nullptr, int64 period = 2000000, bool lowPriority = false,
        bool startWithFirstJob = true)
        : fState(new State), fPeriod(period), fLowPriority(lowPriority),
          fStartWithFirstJob(startWithFirstJob)
    {
        if (name != nullptr)
            fState->name.SetTo(name);
    }
    ProcessorThread(const ProcessorThread&) = delete;
    ProcessorThread& operator=(const ProcessorThread&) = delete;
    ~ProcessorThread()
    {
        if (fState != nullptr)
            Stop();
    }

    State* SharedState() { return fState; }

    // Starts the worker once, whether or not starting with the first job was allowed.
    void Start()
    {
        if (fLaunched.exchange(true) || fState->stop.load() != 1)
            return;
        fState->stop.store(0);
        fThread = std::make_unique<PThread>(fState->name.IsEmpty() ? "processorthread" : fState->name.String(),
            workerEntry, fLowPriority ? 7 : 10, fState);
        // The worker holds its own reference from here, so the owner may stop first.
        fState->references.fetch_add(1);
        if (fThread->Resume() != P_OK) {
            fState->stop.store(1);
            ReleaseState(fState);
            fThread.reset();
        }
    }

    // False when the job lock is bound to another thread, or when sameJob finds an equal
    // job in the queue; otherwise the job is queued and the worker woken.
    bool AddJob(const Job& job)
    {
        if (fStartWithFirstJob)
            Start();
        if (fState->jobLock.IsBoundToOtherThread())
            return false;
        {
            PMutexLocker locker(fState->jobLock);
            if (!locker.IsLocked())
                return false;
            if (fState->sameJob
                && fState->jobs.AnyOf([&](const Job& queued) { return fState->sameJob(queued, job); }))
                return false;
            fState->jobs.push_back(job);
        }
        fState->jobSemaphore.Release(1);
        return true;
    }

    // Takes every queued job the predicate accepts off the list (none while the job lock is
    // bound to another thread); the running job is not touched. Answers how many went.
    int32 RemoveJobs(const std::function<bool(const Job&)>& predicate)
    {
        PMutexLocker locker(fState->jobLock);
        if (!locker.IsLocked())
            return 0;
        return int32(fState->jobs.RemoveIf(predicate));
    }

    bool IsBusy() const { return fState->busy.load() != 0; }

    // Returns once no job runs. Together with RemoveJobs it lets an owner change what
    // queued jobs point into: remove them, wait, change, queue anew. From inside a job it
    // returns at once.
    void WaitForRunningJob()
    {
        if (fState->worker.load() == CurrentThreadId())
            return;
        std::unique_lock<std::mutex> lock(fState->idleMutex);
        fState->idleCondition.wait(lock, [this] { return fState->busy.load() == 0; });
    }
    // The same for at most the microseconds: false when a job still runs then (one that
    // waits for a mount that does not answer may never end).
    bool WaitForRunningJob(int64 microseconds)
    {
        if (fState->worker.load() == CurrentThreadId())
            return true;
        std::unique_lock<std::mutex> lock(fState->idleMutex);
        return fState->idleCondition.wait_for(lock, std::chrono::microseconds(microseconds),
            [this] { return fState->busy.load() == 0; });
    }

    // Waits for a running job at most the period, in 50 ms steps; never from inside a job
    // (a job may end its owner), whose worker then leaves after the job returns.
    void Stop() { stopWaitingAtMost(fPeriod); }

    // A stop that does not wait for a running job: its worker leaves once the job returns.
    void StopWithoutWaiting() { stopWaitingAtMost(0); }

    // The stop for owners that free what the jobs use: returns only after the worker has
    // left, however long its running job takes. From inside a job it cannot wait, and
    // behaves as Stop.
    void StopAndWait()
    {
        State* state = fState;
        fState = nullptr;
        if (state->stop.exchange(1) == 0) {
            state->jobSemaphore.Release(1);
            if (state->worker.load() != CurrentThreadId()) {
                state->finishSemaphore.Acquire();
                joinWorker();
            }
        }
        ReleaseState(state);
        fThread.reset();
    }

    static void ReleaseState(State* state)
    {
        if (state->references.fetch_sub(1) == 1)
            delete state;
    }

    static int32 FindJob(std::deque<Job>& jobs, const std::function<bool(Job&)>& predicate)
    {
        for (size_t i = 0; i < jobs.size(); ++i) {
            if (predicate(jobs[i]))
                return int32(i);
        }
        return -1;
    }

private:
    void stopWaitingAtMost(int64 wait)
    {
        State* state = fState;
        fState = nullptr;
        if (state->stop.exchange(1) == 0) {
            state->jobSemaphore.Release(1);
            if (state->worker.load() == CurrentThreadId()) {
                ReleaseState(state);
                return;
            }
            int64 polls = wait / 50000;
            while (state->busy.load() != 0 && polls-- > 0)
                Snooze(50000);
            if (state->busy.load() == 0) {
                state->finishSemaphore.Acquire();
                joinWorker();
            }
        }
        ReleaseState(state);
        // A worker still in its job is left to end on its own.
        fThread.reset();
    }

    // The worker has left its loop: it ends at once, and is gone once this returns.
    void joinWorker()
    {
        if (fThread != nullptr)
            fThread->WaitForExit(nullptr);
    }

    static int32 chooseJob(State* state, std::deque<Job>& lane)
    {
        if (state->selector != nullptr)
            return state->selector(lane);
        if (state->firstChoice) {
            int32 index = FindJob(lane, state->firstChoice);
            if (index < 0 && state->secondChoice)
                index = FindJob(lane, state->secondChoice);
            return index < 0 ? 0 : index;
        }
        return 0;
    }

    static uint32 workerEntry(void* argument)
    {
        State* state = static_cast<State*>(argument);
        SetThreadName(state->name.IsEmpty() ? "processorthread" : state->name.String());
        state->worker.store(CurrentThreadId());
        while (state->stop.load() == 0) {
            // A job lock bound to another thread holds the queue back until it is unbound
            // and the worker woken again.
            if (!state->jobLock.Lock()) {
                state->jobSemaphore.Acquire();
                continue;
            }
            std::deque<Job>* lane = state->jobs.FirstLane();
            if (lane == nullptr) {
                state->jobLock.Unlock();
                state->jobSemaphore.Acquire();
                continue;
            }
            // An index outside the lane takes its first job.
            Job job = state->jobs.Take(*lane, size_t(chooseJob(state, *lane)));
            state->busy.store(1);
            state->jobLock.Unlock();
            bool goOn = state->jobFunction(job);
            setIdle(state);
            if (!goOn)
                break;
        }
        setIdle(state);
        state->finishSemaphore.Release(1);
        ReleaseState(state);
        return 0;
    }

    static void setIdle(State* state)
    {
        {
            std::lock_guard<std::mutex> lock(state->idleMutex);
            state->busy.store(0);
        }
        state->idleCondition.notify_all();
    }

    State* fState; // shared; null after Stop
    std::unique_ptr<PThread> fThread; // the worker, once started; joined by a stop that saw it leave
    int64 fPeriod;
    bool fLowPriority;
    bool fStartWithFirstJob;
    std::atomic<bool> fLaunched{false};
};
