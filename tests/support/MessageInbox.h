// MessageInbox: messages a listener thread receives, collected for a test that waits for
// them (at most ten seconds).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct MessageInbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> messages; // guarded by mutex

    void Add(std::string_view message)
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages.emplace_back(message);
        arrived.notify_all();
    }
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10),
            [&] { return messages.size() >= count; });
    }
};

} // namespace testing_support
