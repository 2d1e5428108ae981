// WorkerThread: the thread loop and the shared state's reference counting.
#include "core/WorkerThread.h"

#include <atomic>
#include <mutex>

#include "core/PThread.h"

// lock guards stopRequested and detached; the thread reads them between body calls, and
// releases done only under lock, so it never touches a WorkerThread that let go of it.
struct WorkerThread::State {
    WorkerThread* owner;
    std::mutex lock;
    bool stopRequested = false;
    bool detached = false;
    Body body;
    PString name;
    std::atomic<int32> references{2}; // the owner's and the thread's
};

namespace {

void dropReference(WorkerThread::State* state);

} // namespace

WorkerThread::WorkerThread(Body body, const char* name, bool lowPriority)
    : fState(nullptr), fName(name)
{
    auto* state = new State;
    state->owner = this;
    state->body = std::move(body);
    state->name = fName.IsEmpty() ? PString("worker_thread") : fName;
    // The thread's reference is taken here, before it can run: an owner that detaches at
    // once must not free the state under a thread that has not started yet.
    PThread thread(state->name.String(), loop, lowPriority ? 7 : 10, state);
    if (thread.Status() != P_OK || thread.Resume() != P_OK) {
        delete state;
        return;
    }
    fState = state;
}

WorkerThread::~WorkerThread()
{
    Detach();
}

uint32 WorkerThread::loop(void* argument)
{
    auto* state = static_cast<State*>(argument);
    SetThreadName(state->name.String());
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(state->lock);
            if (state->stopRequested)
                break;
        }
        if (!state->body(state))
            break;
    }
    {
        std::lock_guard<std::mutex> lock(state->lock);
        if (!state->detached)
            state->owner->fDone.Release(1);
    }
    dropReference(state);
    return 0;
}

namespace {

void dropReference(WorkerThread::State* state)
{
    if (state->references.fetch_sub(1) == 1)
        delete state;
}

} // namespace

void WorkerThread::letGo(bool detach)
{
    State* state = fState;
    fState = nullptr;
    {
        std::lock_guard<std::mutex> lock(state->lock);
        state->detached = detach;
        state->stopRequested = true;
    }
    if (!detach)
        fDone.Acquire();
    dropReference(state);
}

void WorkerThread::StopAndWait()
{
    if (fState)
        letGo(false);
}

void WorkerThread::Detach()
{
    if (fState)
        letGo(true);
}

const char* WorkerThread::ThreadName(const State* state)
{
    return state->name.String();
}

bool WorkerThread::StopRequested(State* state)
{
    std::lock_guard<std::mutex> lock(state->lock);
    return state->stopRequested;
}
