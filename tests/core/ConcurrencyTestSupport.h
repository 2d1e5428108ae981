// Helpers of the concurrency tests: a looper that reports its deletion, and a signal that
// reports when the last copy of a function holding it is destroyed.
#pragma once

#include <memory>

#include "core/PLooper.h"
#include "core/Semaphore.h"

class ReportingLooper : public PLooper {
public:
    explicit ReportingLooper(const char* name, Semaphore* deleted = nullptr)
        : PLooper(name), fDeleted(deleted)
    {
    }
    ~ReportingLooper() override
    {
        if (fDeleted)
            fDeleted->Release(1);
    }

private:
    Semaphore* fDeleted; // not owned
};

class DestroySignal {
public:
    explicit DestroySignal(Semaphore* destroyed) : fDestroyed(destroyed) {}
    DestroySignal(const DestroySignal&) = delete;
    ~DestroySignal() { fDestroyed->Release(1); }

private:
    Semaphore* fDestroyed; // not owned
};
