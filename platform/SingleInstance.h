// The single-instance lock and the way in for another process: an flock on a file of a
// private runtime folder decides which process is the instance; a Unix socket beside it
// carries what later ones hand it (a bounded message) before they end. Only peers of the
// same user are heard.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

constexpr size_t kMaxInstanceMessage = 64 * 1024;

// The private folder for the socket: $XDG_RUNTIME_DIR/plimo, else /tmp/plimo-<uid>;
// created with mode 0700 and refused unless it is a folder of ours with exactly that mode.
// Empty on failure.
std::string InstanceFolder();

// Sends a message to the instance listening at the socket path. 0 or -errno. With a retry
// time, a socket that is missing or not listening yet (the instance is still starting) is
// tried again every 20 ms until that time has passed.
int SendToInstance(const std::string& socketPath, std::string_view message,
    int retryMilliseconds = 0);

// The exclusive lock that makes one process the instance. The file is opened close-on-exec,
// so programs the instance starts never inherit (and never keep) it; the lock ends with
// the process, however it ends. Owned by one thread.
class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // 1 when this process holds the lock now, 0 when another process holds it, -errno.
    int Acquire(const std::string& lockPath);
    void Release();

private:
    int fFile = -1;
};

// Owned by one thread; the listener thread is its own and calls the receiver with each
// message of a same-user peer.
class InstanceListener {
public:
    using Receiver = std::function<void(std::string_view message)>;

    InstanceListener() = default;
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;
    ~InstanceListener();

    // Binds the socket at the path: 1 when this process is now the instance, 0 when another
    // live instance holds it, -errno on failure. A socket that nobody answers any more is
    // taken over.
    int Bind(const std::string& socketPath);
    // Starts the thread that accepts peers. Only after Bind answered 1.
    void Start(Receiver receiver);
    // Ends the thread, closes and removes the socket.
    void Stop();

    // Peers refused because they run as another user (read by tests).
    int RefusedPeers() const { return fRefusedPeers.load(); }

private:
    void acceptLoop();

    std::string fPath;
    int fSocket = -1;
    int fWakePipe[2] = {-1, -1};
    std::thread fThread;
    Receiver fReceiver;
    std::atomic<int> fRefusedPeers{0};
};

} // namespace platform
