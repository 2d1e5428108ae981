// Threads of the operating system: creation behind a start gate, joining, priorities,
// thread ids and sleeping. Plain types only; PThread builds the system's thread object on it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

using ThreadEntry = uint32_t (*)(void* argument);
// Frees an argument whose thread was released before its gate opened, so never ran.
using ThreadDiscard = void (*)(void* argument);

// One started thread, shared by its creator and the thread itself; freed when both are done.
struct ThreadRecord;

// Starts a thread that waits at its gate before it calls entry(argument). On success
// (0) *outThread and *outThreadId are set; otherwise the errno of the refusal.
int CreateGatedThread(ThreadEntry entry, void* argument, ThreadDiscard discard,
    ThreadRecord** outThread, uint32_t* outThreadId);
// Lets the thread run; false when its gate was opened before.
bool OpenThreadGate(ThreadRecord* thread);
// Opens the gate, waits for the thread's end and frees the record. 0 or an errno.
int JoinThread(ThreadRecord* thread, uint32_t* outExitCode);
// Gives up the creator's share without waiting: a running thread is detached, and a
// thread whose gate never opened ends without calling its entry (its argument discarded).
void ReleaseThread(ThreadRecord* thread);

// Every thread started here counts as running from its creation until its entry has
// returned (or its gate was cancelled), joined or not: a looper that deleted itself, or a
// released thread, still counts while it finishes. The process ends only once they are
// done, or it would destroy its static objects under them.
int CountRunningThreads();
// Their kernel thread ids, for a test's report of those that did not end.
std::vector<uint32_t> RunningThreadIds();
// Waits until no counted thread runs but the caller; false when some still run at the
// end of the wait.
bool WaitForRunningThreads(int64_t timeoutMicroseconds);
// For a thread that may wait in a call that never returns (a read on a mount that does not
// answer): it stops counting, so the process does not wait for it at its end. Such a thread
// may touch only what it owns and objects that are never destroyed.
void StopCountingCurrentThread();

// System priorities: -2 lowest, -1 below normal, 0 normal, 1 above normal, 2 highest,
// 15 time-critical. They map to nice values 10, 5, 0, -5, -10; time-critical first tries
// the real-time FIFO policy. 0, or the errno when the system refused (ordinary users may
// not raise a priority).
int SetThreadPriority(uint32_t threadId, int systemPriority);

uint32_t CurrentThreadId();
uint32_t CurrentProcessId();

// Names the calling thread for debuggers, top -H and /proc/<pid>/task/<tid>/comm. Linux keeps
// 15 bytes: a longer name is cut there, back to the start of a UTF-8 character it would split.
// 0 or the errno.
int SetCurrentThreadName(const char* name);

void SleepMilliseconds(int64_t milliseconds);
// Sleeps until the monotonic clock (MonotonicMicroseconds) reaches the time; a time in the
// past returns at once. Periodic work sleeps to absolute times so its period does not drift.
void SleepUntilMonotonic(int64_t microseconds);
void YieldThread();

} // namespace platform
