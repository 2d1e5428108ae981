// Several writers of one file at the same time, each on a thread of its own: how often a
// write failed. Writers that replace a file through a temporary beside it clear the others'
// leftovers as they start, and must never take a temporary still at work for one.
#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace testing_support {

// Calls write(writer) rounds times on each of writers threads at once; the number of calls
// that answered false.
inline int FailuresOfWritersAtOnce(int writers, int rounds, const std::function<bool(int writer)>& write)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < rounds; ++i) {
                if (!write(w))
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return failures.load();
}

} // namespace testing_support
