// PMutex and its scoped guard.
#include "core/PMutex.h"

#include "core/PThread.h"

bool PMutex::IsBoundToOtherThread() const
{
    const uint32 bound = fBoundThread.load();
    return bound != 0 && bound != CurrentThreadId();
}

bool PMutex::Lock()
{
    if (IsBoundToOtherThread())
        return false;
    fMutex.lock();
    return true;
}

bool PMutex::TryLock()
{
    if (IsBoundToOtherThread())
        return false;
    return fMutex.try_lock();
}

void PMutex::Unlock()
{
    fMutex.unlock();
}

PMutexLocker::PMutexLocker(PMutex* mutex) : fMutex(nullptr)
{
    if (mutex && mutex->Lock())
        fMutex = mutex;
}

PMutexLocker::~PMutexLocker()
{
    if (fMutex)
        fMutex->Unlock();
}
