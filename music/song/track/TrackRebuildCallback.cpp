// Track: the process-wide function told of full rebuilds. The render thread reads it without
// waiting: function and user data are published as a pair under a sequence count, which a
// reader that sees it change mid-read reads again.
#include "music/song/track/Track.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex sWriters;
std::atomic<uint32> sSequence{0};
std::atomic<Track::RebuildFunction> sFunction{nullptr};
std::atomic<void*> sUserData{nullptr};

} // namespace

void Track::SetRebuildCallback(RebuildFunction function, void* userData)
{
    std::lock_guard<std::mutex> locker(sWriters);
    const uint32 sequence = sSequence.load(std::memory_order_relaxed);
    // Odd while the pair changes.
    sSequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    sFunction.store(function, std::memory_order_relaxed);
    sUserData.store(userData, std::memory_order_relaxed);
    sSequence.store(sequence + 2, std::memory_order_release);
}

Track::RebuildCallback Track::GetRebuildCallback()
{
    for (;;) {
        const uint32 before = sSequence.load(std::memory_order_acquire);
        RebuildCallback callback{sFunction.load(std::memory_order_relaxed), sUserData.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1) == 0 && sSequence.load(std::memory_order_relaxed) == before)
            return callback;
    }
}
