// The single-instance socket over AF_UNIX with SO_PEERCRED.
#include "platform/SingleInstance.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include "platform/StandardFolders.h"

namespace platform {
namespace {

// Gives one process per user a lock file and a Unix socket, and lets later processes hand it a
// message. SendToInstance connects, writes and closes; the listener's thread accepts the peer,
// checks its user, reads up to the end of the stream and passes the text to the receiver. Bind has
// to succeed before Start does anything, and Stop ends the thread and removes the socket. Acquire
// and Bind return 1 when this process got the place, 0 when another holds it, and a negative errno
// on failure.
constexpr int kPeerTimeoutMs = 2000;

bool fillAddress(const std::string& path, sockaddr_un& address)
{
    memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because the copy below includes the terminating
    // zero.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int connectTo(const std::string& path)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return -ENAMETOOLONG;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -errno;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        // Saved first, since close may overwrite errno.
        int error = errno;
        close(fd);
        return -error;
    }
    return fd;
}

bool isPrivateFolder(const std::string& path)
{
    // lstat rather than stat, so a symbolic link to a suitable folder is refused. The mode must be
    // exactly 0700, with no set-id or sticky bit.
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == getuid() && (info.st_mode & 07777) == 0700;
}

// Reads the peer's whole message (it closes its end) up to the bound; a longer or a
// stalled one is dropped.
bool readMessage(int fd, std::string& message)
{
    char buffer[4096];
    for (;;) {
        pollfd waiter{fd, POLLIN, 0};
        // The timeout applies to each wait for data, not to the message as a whole.
        if (poll(&waiter, 1, kPeerTimeoutMs) <= 0)
            return false;
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // Checked before appending, so message never grows past the bound; one of exactly that
        // size still passes.
        if (message.size() + size_t(n) > kMaxInstanceMessage)
            return false;
        message.append(buffer, size_t(n));
    }
}

} // namespace

std::string InstanceFolder()
{
    std::string runtime = RuntimeFolder();
    std::string folder = runtime.empty()
        ? "/tmp/plimo-" + std::to_string(getuid())
        : runtime + "/plimo";
    // An existing folder is accepted here and judged below: under /tmp another user could have
    // created that name first.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return isPrivateFolder(folder) ? folder : std::string();
}

int SendToInstance(const std::string& socketPath, std::string_view message,
    int retryMilliseconds)
{
    if (message.size() > kMaxInstanceMessage)
        return -EMSGSIZE;
    int fd = connectTo(socketPath);
    // Only a missing socket file or one nobody listens on is worth waiting for; other errors
    // return at once. With retryMilliseconds at 50, waited runs through 0, 20 and 40, so three
    // retries follow the first attempt. Zero means a single attempt.
    for (int waited = 0; (fd == -ENOENT || fd == -ECONNREFUSED) && waited < retryMilliseconds;
         waited += 20) {
        usleep(20000);
        fd = connectTo(socketPath);
    }
    if (fd < 0)
        return fd;
    size_t sent = 0;
    while (sent < message.size()) {
        // MSG_NOSIGNAL turns a peer that has gone away into an EPIPE result instead of a SIGPIPE
        // that could end the process. A short send continues from sent.
        ssize_t n = send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int error = errno;
            close(fd);
            return -error;
        }
        sent += size_t(n);
    }
    // Closing marks the end of the message for the reader, as no length is sent.
    close(fd);
    return 0;
}

InstanceLock::~InstanceLock()
{
    Release();
}

int InstanceLock::Acquire(const std::string& lockPath)
{
    // A lock already held by this object is given up first, even if the new attempt then fails.
    Release();
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -errno;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        if (error == EINTR)
            continue;
        close(fd);
        return error == EWOULDBLOCK ? 0 : -error;
    }
    fFile = fd;
    return 1;
}

void InstanceLock::Release()
{
    if (fFile >= 0) {
        // Closing the descriptor drops the flock; the lock file itself stays on disk.
        close(fFile);
        fFile = -1;
    }
}

InstanceListener::~InstanceListener()
{
    Stop();
}

int InstanceListener::Bind(const std::string& socketPath)
{
    sockaddr_un address;
    if (!fillAddress(socketPath, address))
        return -ENAMETOOLONG;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -errno;
    // At most two attempts: an address in use is probed once, and if nobody answers, its file is
    // removed and bind runs again. A second EADDRINUSE is returned as an error.
    for (int attempt = 0;; ++attempt) {
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            break;
        int error = errno;
        if (error != EADDRINUSE || attempt > 0) {
            close(fd);
            return -error;
        }
        int peer = connectTo(socketPath);
        if (peer >= 0) {
            close(peer);
            close(fd);
            return 0;
        }
        // Left behind by an instance that ended without removing it.
        if (unlink(socketPath.c_str()) != 0) {
            error = errno;
            close(fd);
            return -error;
        }
    }
    if (listen(fd, 8) != 0 || pipe2(fWakePipe, O_CLOEXEC) != 0) {
        int error = errno;
        close(fd);
        unlink(socketPath.c_str());
        return -error;
    }
    fSocket = fd;
    fPath = socketPath;
    return 1;
}

void InstanceListener::Start(Receiver receiver)
{
    if (fSocket < 0 || fThread.joinable())
        return;
    // Set before the thread starts, because acceptLoop reads it without a lock.
    fReceiver = std::move(receiver);
    fThread = std::thread([this] { acceptLoop(); });
}

void InstanceListener::Stop()
{
    // The byte wakes the poll that has no timeout, and the join comes before any descriptor is
    // closed, so the loop never polls a closed one. The receiver must not call this, as its thread
    // would be joining itself. A repeated call finds nothing left to do.
    if (fThread.joinable()) {
        char wake = 1;
        ssize_t ignored = write(fWakePipe[1], &wake, 1);
        (void)ignored;
        fThread.join();
    }
    if (fSocket >= 0) {
        close(fSocket);
        unlink(fPath.c_str());
        fSocket = -1;
    }
    for (int& end : fWakePipe) {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

void InstanceListener::acceptLoop()
{
    for (;;) {
        pollfd waiters[2] = {{fSocket, POLLIN, 0}, {fWakePipe[0], POLLIN, 0}};
        if (poll(waiters, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Tested before accepting, so a stop wins over connections still queued.
        if (waiters[1].revents != 0)
            return;
        int peer = accept4(fSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            continue;
        ucred credentials;
        socklen_t length = sizeof(credentials);
        if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
            || credentials.uid != getuid()) {
            fRefusedPeers.fetch_add(1);
            close(peer);
            continue;
        }
        // Peers are served one at a time, and the receiver runs on this thread: the next peer
        // waits until it returns.
        std::string message;
        bool whole = readMessage(peer, message);
        close(peer);
        // An empty message is a later instance that only probed whether this one lives.
        if (whole && !message.empty() && fReceiver)
            fReceiver(message);
    }
}

} // namespace platform
