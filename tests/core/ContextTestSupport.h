// Helpers of the context tests: contexts released at the end of a scope, a recorder of
// the messages a context received (from any thread) and a bounded wait for them.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/PMessage.h"
#include "core/PThread.h"
#include "core/Semaphore.h"
#include "tests/support/WaitUntil.h"

struct ContextReleaser {
    void operator()(Context* context) const
    {
        if (context != nullptr)
            context->ReleaseReference();
    }
};
using ContextRef = std::unique_ptr<Context, ContextReleaser>;

inline ContextRef MakeRoot(const char* name, PMessage* state = nullptr, bool ownLooper = false)
{
    return ContextRef(new Context(state, name, ownLooper, 50));
}

// Polls, so that a test that fails does not hang.
inline bool WaitFor(Semaphore& semaphore, int milliseconds = 5000)
{
    return WaitUntil([&semaphore] { return semaphore.TryAcquire(); }, milliseconds);
}

// What a context received, copied on the receiving thread.
struct ReceivedMessage {
    PMessage message;
    uint32 thread;
    std::chrono::steady_clock::time_point time;
};

class MessageRecorder {
public:
    // Installs itself as the context's message callback, answering `answer`.
    void Attach(Context& context, bool answer = true)
    {
        context.SetMessageCallback([this, answer](Context*, PMessage* message) {
            {
                std::lock_guard<std::mutex> lock(fLock);
                fReceived.push_back({*message, CurrentThreadId(), std::chrono::steady_clock::now()});
            }
            fArrived.Release(1);
            return answer;
        });
    }
    bool WaitForOne(int milliseconds = 5000) { return WaitFor(fArrived, milliseconds); }
    std::vector<ReceivedMessage> Received()
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fReceived;
    }

private:
    std::mutex fLock;
    std::vector<ReceivedMessage> fReceived;
    Semaphore fArrived;
};
