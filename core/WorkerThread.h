// WorkerThread: a named thread that calls its body again and again until the body answers
// false or a stop is requested, then signals that it is done.
#pragma once

#include <functional>

#include "core/PString.h"
#include "core/Semaphore.h"

class WorkerThread {
public:
    // Shared by the owner and the thread; freed by whichever lets go of it last.
    struct State;
    // Answers true to be called again.
    using Body = std::function<bool(State* state)>;

    // Starts at once, at priority 7 when low priority is asked, else 10. An empty name
    // becomes "worker_thread".
    WorkerThread(Body body, const char* name, bool lowPriority);
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Detaches: the thread finishes the body call in progress and ends on its own.
    ~WorkerThread();

    // Asks the thread to stop and waits until it has left its loop.
    void StopAndWait();
    // Asks the thread to stop without waiting; the thread no longer touches this object.
    void Detach();
    bool IsRunning() const { return fState != nullptr; }
    const PString& Name() const { return fName; }

    static const char* ThreadName(const State* state);
    static bool StopRequested(State* state);

private:
    static uint32 loop(void* argument);
    void letGo(bool detach);

    State* fState; // one reference; null once stopped or detached
    Semaphore fDone;
    PString fName;
};
