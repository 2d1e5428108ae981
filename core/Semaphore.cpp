// Semaphore on a mutex and a condition variable.
#include "core/Semaphore.h"

void Semaphore::Release(int32 n)
{
    if (n < 1)
        return;
    // Woken under the lock: a waiter may destroy the semaphore as soon as it has acquired,
    // so nothing here may touch it after the unlock.
    std::lock_guard<std::mutex> lock(fMutex);
    fCount += n;
    if (n == 1)
        fAvailable.notify_one();
    else
        fAvailable.notify_all();
}

void Semaphore::Acquire()
{
    std::unique_lock<std::mutex> lock(fMutex);
    fAvailable.wait(lock, [this] { return fCount > 0; });
    --fCount;
}

bool Semaphore::TryAcquire()
{
    std::lock_guard<std::mutex> lock(fMutex);
    if (fCount <= 0)
        return false;
    --fCount;
    return true;
}
