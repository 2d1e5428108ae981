// The main thread's task queue.
#include "ui/MainThreadTaskQueue.h"
#include "core/PThread.h"
#include "core/Semaphore.h"
#include "core/SystemTime.h"

MainThreadTaskQueue::~MainThreadTaskQueue()
{
    // Binding comes before locking: from here on an AddTask on another thread fails to lock and
    // releases its own waiter, so no task slips in behind the loop below.
    fLock.SetBoundThread(CurrentThreadId());
    PMutexLocker locker(fLock);
    for (auto& task : fTasks) {
        if (task->waiter != nullptr)
            task->waiter->Release(1);
    }
    fTasks.clear();
}

// The waiter must outlive the task's run or the queue, since only its pointer is kept.
void MainThreadTaskQueue::AddTask(void* context, TaskFunction function, void* userData,
    std::function<void()> object, Semaphore* waiter, int64 dueTime)
{
    auto task = std::make_unique<Task>(
        Task{context, function, userData, std::move(object), waiter, dueTime});
    PMutexLocker locker(fLock);
    if (!locker.IsLocked()) {
        // The queue is going away: the caller must not wait for a task that cannot run.
        if (waiter != nullptr)
            waiter->Release(1);
        return;
    }
    fTasks.push_back(std::move(task));
}

int32 MainThreadTaskQueue::CountTasks()
{
    PMutexLocker locker(fLock);
    return int32(fTasks.size());
}

void MainThreadTaskQueue::Drain(uint32 callingThread)
{
    uint32 bound = fLock.BoundThread();
    if (bound != 0 && bound != callingThread)
        return;
    if (CountTasks() == 0)
        return;
    // Counts the tasks passed over as not yet due. After a run it stays, because the erase moves
    // the next task into its place: with A due later and B and C due, A is skipped, then B and C
    // are both taken at index 1. Tasks added meanwhile join the same pass.
    size_t index = 0;
    for (;;) {
        bound = fLock.BoundThread();
        if (bound != 0 && bound != callingThread)
            return;
        std::unique_ptr<Task> task;
        {
            // The lock ends with this block, so other threads can queue tasks while this one runs.
            PMutexLocker locker(fLock);
            if (!locker.IsLocked() || index >= fTasks.size())
                return;
            Task* candidate = fTasks[index].get();
            if (candidate->dueTime != 0 && candidate->dueTime > SystemTime()) {
                ++index;
                continue;
            }
            task = std::move(fTasks[index]);
            fTasks.erase(fTasks.begin() + index);
        }
        if (task->function != nullptr)
            task->function(task->context, task->userData);
        else if (task->object)
            task->object();
        // Released last, and not touched afterwards: the semaphore may be on the stack of the
        // thread that now goes on.
        if (task->waiter != nullptr)
            task->waiter->Release(1);
    }
}
