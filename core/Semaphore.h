// Semaphore: a counting semaphore that starts at 0; Acquire waits without time limit.
#pragma once

#include <condition_variable>
#include <mutex>

#include "core/Types.h"

// Thread-safe: fMutex guards fCount.
class Semaphore {
public:
    Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Adds n (callers pass 1) and wakes as many waiters; n below 1 changes nothing.
    void Release(int32 n = 1);
    void Acquire();
    // Acquires only when the count is above 0; never waits.
    bool TryAcquire();

private:
    std::mutex fMutex;
    std::condition_variable fAvailable;
    int32 fCount = 0;
};
