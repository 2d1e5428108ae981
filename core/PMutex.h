// PMutex: a recursive mutex that can be bound to one owner thread; while bound, a lock
// attempt from any other thread fails at once instead of waiting. PMutexLocker guards it.
#pragma once

#include <atomic>
#include <mutex>

#include "core/Types.h"

// Thread-safe. The bound thread id is written by the mutex's owner (a looper binds its
// lock to the thread that quits it) and read by every locking thread.
class PMutex {
public:
    PMutex() = default;
    PMutex(const PMutex&) = delete;
    PMutex& operator=(const PMutex&) = delete;

    // False at once when bound to another thread; otherwise waits as long as needed.
    bool Lock();
    // Never waits: false when bound to another thread or held by one.
    bool TryLock();
    // One level; only after a successful Lock.
    void Unlock();

    // 0 unbinds.
    void SetBoundThread(uint32 threadId) { fBoundThread.store(threadId); }
    uint32 BoundThread() const { return fBoundThread.load(); }
    bool IsBoundToOtherThread() const;

private:
    std::recursive_mutex fMutex;
    std::atomic<uint32> fBoundThread{0};
};

// Empty (holds nothing, unlocks nothing) when the mutex is null or bound to another thread.
class PMutexLocker {
public:
    explicit PMutexLocker(PMutex* mutex);
    explicit PMutexLocker(PMutex& mutex) : PMutexLocker(&mutex) {}
    PMutexLocker(const PMutexLocker&) = delete;
    PMutexLocker& operator=(const PMutexLocker&) = delete;
    ~PMutexLocker();

    bool IsLocked() const { return fMutex != nullptr; }

private:
    PMutex* fMutex; // not owned; null when the lock was not taken
};
