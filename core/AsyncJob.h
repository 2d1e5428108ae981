// One-shot jobs: a function run once on a thread of its own named "async", for short waits
// and slow work that must not hold up a window's looper or the main thread.
#pragma once

#include <functional>

#include "core/Types.h"

// Starts job on a new thread at normal priority and returns at once; the thread runs it once
// and then destroys it. P_OK, or the status of a thread that could not be created (the job is
// then destroyed without running). Nothing waits for the job: what it touches must outlive it
// or be owned by it.
status_t RunAsyncJob(std::function<void()> job);
// How many jobs were started and are not yet destroyed. Reaching 0 orders everything the
// jobs did before whatever the caller does after reading it (tests wait for it before they
// free what the jobs worked with).
int32 CountRunningAsyncJobs();
