// The process's one inotify instance, shared by every folder watcher: a reader thread
// hands each raw event to the watchers that registered its watch descriptor.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct RawWatchEvent {
    int wd;
    uint32_t mask;
    uint32_t cookie;
    std::string name;
};

class InotifySubscriber {
public:
    virtual ~InotifySubscriber() = default;
    // Called on the hub's reader thread with the hub's lock held: queue and return.
    virtual void Deliver(RawWatchEvent&& event) = 0;
};

// fMutex guards fSubscribers; the reader thread owns the read buffer.
class InotifyHub {
public:
    // The shared hub, created on first use and destroyed with its last holder. Null
    // with errno set when no inotify instance can be made.
    static std::shared_ptr<InotifyHub> Acquire();
    ~InotifyHub();

    // Adds (or joins) a watch on a folder for the subscriber. The watch descriptor or -errno.
    int AddWatch(const std::string& path, InotifySubscriber* subscriber);
    // Leaves one watch; the kernel watch goes when its last subscriber leaves.
    void RemoveWatch(int wd, InotifySubscriber* subscriber);
    // Leaves every watch; no event reaches the subscriber after this returns.
    void Unsubscribe(InotifySubscriber* subscriber);

private:
    InotifyHub() = default;
    int open();
    void run();
    void dispatch(const char* buffer, long length);

    int fInotifyFd = -1;
    int fWakeFd = -1;
    std::thread fReader;
    std::mutex fMutex;
    std::map<int, std::vector<InotifySubscriber*>> fSubscribers;
};

} // namespace platform
