// Helpers of the concurrency tests: a looper that reports its deletion, a signal that
// reports when the last copy of a function holding it is destroyed, and a thread's name as
// the system shows it.
#pragma once

#include <fstream>
#include <memory>
#include <string>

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

// The name the kernel keeps for a thread of this process, as top -H and debuggers show it.
inline std::string SystemThreadName(uint32 threadId)
{
    std::ifstream comm("/proc/self/task/" + std::to_string(threadId) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}
