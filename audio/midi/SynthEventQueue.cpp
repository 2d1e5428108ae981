// The synthesiser's time-ordered event queue.
#include "audio/midi/SynthEventQueue.h"

#include <algorithm>
#include <limits>

// Keeps the queued events in the first fCount slots of a fixed array, sorted by time, with one
// lock held for each whole operation. Insert shifts later events up to open a slot, TakeDue copies
// from the front and closes the gap, and DropAfter trims the back, so the slots stay sorted and
// contiguous.
bool SynthEventQueue::Insert(const SynthEvent& event)
{
    std::lock_guard<std::mutex> locker(fMutex);
    if (fCount >= kCapacity) {
        ++fRefused;
        return false;
    }
    auto end = fEvents.begin() + fCount;
    // With times 10, 20, 20, 30 queued, a new 20 lands at index 3, behind its equals.
    auto at = std::upper_bound(fEvents.begin(), end, event.time,
        [](int64 time, const SynthEvent& queued) { return time < queued.time; });
    std::move_backward(at, end, end + 1);
    *at = event;
    ++fCount;
    return true;
}

int32 SynthEventQueue::TakeDue(int64 clock, SynthEvent* out, int32 capacity)
{
    std::lock_guard<std::mutex> locker(fMutex);
    int32 due = 0;
    while (due < fCount && due < capacity && fEvents[due].time <= clock) {
        out[due] = fEvents[due];
        ++due;
    }
    // Due events that did not fit in out move to the front and wait for the next call.
    std::move(fEvents.begin() + due, fEvents.begin() + fCount, fEvents.begin());
    fCount -= due;
    return due;
}

int64 SynthEventQueue::FirstTime() const
{
    std::lock_guard<std::mutex> locker(fMutex);
    return fCount > 0 ? fEvents[0].time : std::numeric_limits<int64>::max();
}

void SynthEventQueue::DropAfter(int64 time)
{
    std::lock_guard<std::mutex> locker(fMutex);
    while (fCount > 0 && fEvents[fCount - 1].time > time)
        --fCount;
}

void SynthEventQueue::Clear()
{
    std::lock_guard<std::mutex> locker(fMutex);
    fCount = 0;
}

int32 SynthEventQueue::Count() const
{
    std::lock_guard<std::mutex> locker(fMutex);
    return fCount;
}

int64 SynthEventQueue::Refused() const
{
    std::lock_guard<std::mutex> locker(fMutex);
    return fRefused;
}
