// One-shot "async" jobs on PThread's body form, which moves the function to the heap and
// frees it when the thread is done (or when the thread never gets to run).
#include "core/AsyncJob.h"

#include <atomic>
#include <memory>

#include "core/PThread.h"

namespace {

std::atomic<int32> sRunningJobs{0};

// Counts a job from its start until the last copy of the job (which holds one) goes.
struct RunningJob {
    RunningJob() { sRunningJobs.fetch_add(1, std::memory_order_relaxed); }
    ~RunningJob() { sRunningJobs.fetch_sub(1, std::memory_order_release); }
    RunningJob(const RunningJob&) = delete;
    RunningJob& operator=(const RunningJob&) = delete;
};

} // namespace

int32 CountRunningAsyncJobs()
{
    return sRunningJobs.load(std::memory_order_acquire);
}

status_t RunAsyncJob(std::function<void()> job)
{
    PThread thread([job = std::move(job), running = std::make_shared<RunningJob>()]() mutable {
        SetThreadName("async");
        job();
        // What the job holds goes before it stops being counted.
        job = nullptr;
    });
    if (thread.Status() != P_OK)
        return thread.Status();
    // Deleting the PThread leaves the started thread running on its own.
    return thread.Resume();
}
