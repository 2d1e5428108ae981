// One-shot "async" jobs on PThread's body form, which moves the function to the heap and
// frees it when the thread is done (or when the thread never gets to run).
#include "core/AsyncJob.h"

#include "core/PThread.h"

status_t RunAsyncJob(std::function<void()> job)
{
    PThread thread([job = std::move(job)] {
        SetThreadName("async");
        job();
    });
    if (thread.Status() != P_OK)
        return thread.Status();
    // Deleting the PThread leaves the started thread running on its own.
    return thread.Resume();
}
