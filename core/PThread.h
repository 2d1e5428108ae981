// PThread: a system thread created suspended behind a start gate, with the 0-120
// priority scale and the thread status codes. Used by its owner's thread only.
#pragma once

#include <functional>

#include "core/Types.h"

namespace platform {
struct ThreadRecord;
}

// The system priority of a value of the 0-120 scale: -2 lowest (up to 5), -1 below
// normal (up to 7), 0 normal (up to 10), 1 above normal (up to 15), 2 highest (up to
// 110), 15 time-critical (above 110).
int32 PriorityToSystem(int32 priority);

uint32 CurrentThreadId();
// Threads call it with their name as their first action. The name is for people (debuggers,
// top -H): the system may cut it, and nothing in the program reads it back.
void SetThreadName(const char* name);

class PThread {
public:
    using Entry = uint32 (*)(void* argument);

    // The thread does not run before Resume or WaitForExit. A priority the system refuses
    // (an ordinary user may raise none) leaves the thread at normal priority: it still runs.
    PThread(const char* name, Entry entry, int32 priority, void* argument);
    // The body is handed to the thread, which calls it once and frees it (also when the
    // thread is released before it ever ran).
    explicit PThread(std::function<void()> body);
    // Only the id and the status travel: the copy can be asked for nothing else.
    PThread(const PThread& other);
    PThread& operator=(const PThread&) = delete;
    // Neither ends nor waits for the thread: a running thread is detached, and one that
    // never ran ends without running.
    ~PThread();

    uint32 ThreadId() const { return fThreadId; }
    status_t Status() const { return fStatus; }

    // 0, P_THREAD_NOT_SUSPENDED when it was started before, P_BAD_THREAD when invalid.
    status_t Resume();
    // Starts the thread when needed and waits for its end. 0, P_ERROR when the wait
    // failed, P_BAD_THREAD when invalid. Waiting again answers the same exit code.
    status_t WaitForExit(uint32* exitCode);

private:
    void start(Entry entry, void* argument, void (*discard)(void*));

    platform::ThreadRecord* fThread; // owned; null in copies and after the join
    uint32 fThreadId;
    uint32 fOwnerProcessId;
    status_t fStatus;
    bool fJoined;
    uint32 fExitCode;
};
