// MainThreadTaskQueue: functions that other threads hand to the main thread, run by the
// main loop after each event it routes, each when its due time has come.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "core/PMutex.h"
#include "core/Types.h"

class Semaphore;

// fLock (recursive) guards fTasks; tasks run outside it. The bound thread is written by
// the destructor only.
class MainThreadTaskQueue {
public:
    using TaskFunction = void (*)(void* context, void* userData);

    MainThreadTaskQueue() = default;
    MainThreadTaskQueue(const MainThreadTaskQueue&) = delete;
    MainThreadTaskQueue& operator=(const MainThreadTaskQueue&) = delete;
    // Releases every waiter of a task that never ran, without running it.
    ~MainThreadTaskQueue();

    // A plain function runs before the function object; dueTime is SystemTime (0: at once).
    void AddTask(void* context, TaskFunction function, void* userData,
        std::function<void()> object, Semaphore* waiter, int64 dueTime);
    // Runs every due task; only on the bound thread when the queue is bound.
    void Drain(uint32 callingThread);
    int32 CountTasks();
    void BindToThread(uint32 threadId) { fLock.SetBoundThread(threadId); }

private:
    struct Task {
        void* context;
        TaskFunction function;
        void* userData;
        std::function<void()> object;
        Semaphore* waiter; // not owned
        int64 dueTime;
    };

    PMutex fLock;
    std::vector<std::unique_ptr<Task>> fTasks;
};
