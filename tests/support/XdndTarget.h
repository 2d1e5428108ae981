// XdndTarget: a window of its own, on a connection of its own, that takes XDND drops as
// another program would: it accepts the asked action, reads the dropped text/uri-list
// (also in pieces) and reports XdndFinished.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class XdndTarget {
public:
    // A window at x, y of that size on the display, mapped before the constructor returns.
    XdndTarget(const std::string& displayName, int x, int y, int width, int height);
    ~XdndTarget();
    XdndTarget(const XdndTarget&) = delete;
    XdndTarget& operator=(const XdndTarget&) = delete;

    bool Ready() const;

    struct Seen {
        int enters = 0;
        int positions = 0;
        int leaves = 0;
        std::string askedAction;
        std::string uriList;
        int pieces = 0; // pieces of a list too large for one request
        bool dropped = false;
    };
    // Waits up to the timeout for the drop to be read.
    Seen WaitForDrop(int timeoutMilliseconds = 5000);

private:
    struct Connection;
    void serve();

    std::unique_ptr<Connection> fConnection;
    std::thread fThread;
    std::atomic<bool> fStop{false};
    std::mutex fMutex;
    std::condition_variable fChanged;
    Seen fSeen;
};

} // namespace testing_support
