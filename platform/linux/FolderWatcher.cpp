// Folder watcher on Linux: one thread per watcher on top of the shared inotify hub, or
// on the mount table's change mark for a watcher without a path.
#include "platform/FolderWatcher.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/DirectoryReader.h"
#include "platform/MountTable.h"
#include "platform/linux/InotifyHub.h"

namespace platform {

namespace {

// How long a moved-from event waits for its moved-to partner before it counts as a
// move out of the watched tree.
constexpr int kMovePairingMs = 20;

// An event about the watched folder itself carries no name, and the result is then the folder's
// path without a trailing slash.
std::string joinPath(const std::string& folder, const std::string& name)
{
    return name.empty() ? folder : folder + "/" + name;
}

// The slash test keeps "/a/bc" from counting as under "/a/b". A folder is not under itself, so
// callers test equality separately.
bool isUnder(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
        && path[folder.size()] == '/';
}

// The set merges several mounts stacked on one point into a single entry.
std::set<std::string> userMountPoints(const std::vector<MountEntry>& table)
{
    std::set<std::string> points;
    for (const MountEntry& entry : table)
        if (!IsPseudoFileSystem(entry.fsType))
            points.insert(entry.mountPoint);
    return points;
}

} // namespace

// The watcher's thread and everything it owns. fQueueMutex guards fQueue; fWatching
// and fWatchLimit are atomics; fPaths, fPending and fMounts belong to the thread.
class WatcherThread : public InotifySubscriber {
public:
    ~WatcherThread() override { stop(); }

    int start(const char* path, bool recursive, WatchCallback callback);
    // Can be called repeatedly, but not from the callback: that runs on the very thread being
    // joined here.
    void stop();
    bool waitUntilWatching(int timeoutMs);
    bool watchLimitReached() const { return fWatchLimit; }

    // Only queues the event and wakes the thread, so a slow callback does not hold up the hub.
    void Deliver(RawWatchEvent&& event) override;

private:
    // The first half of a rename, held back until its partner arrives or the wait ends. Inotify
    // gives both halves the same cookie.
    struct PendingMove {
        uint32_t cookie;
        std::string path;
        bool isFolder;
    };

    void run();
    void runMounts();
    void wake();
    void report(WatchEventKind kind, bool isFolder, const std::string& path, const std::string& newPath = {});
    void handle(const RawWatchEvent& event);
    void flushPendingMove();
    int addTree(const std::string& path, bool reportContents);
    void forgetTree(const std::string& path);
    void renameTree(const std::string& from, const std::string& to);

    std::shared_ptr<InotifyHub> fHub;
    WatchCallback fCallback;
    // Kept without trailing slashes, and left empty when the mount table is watched.
    std::string fRoot;
    bool fRecursive = false;
    bool fMountTable = false;
    int fWakeFd = -1;
    std::thread fThread;
    std::atomic<bool> fStopping{false};
    std::atomic<bool> fWatchLimit{false};

    std::mutex fQueueMutex;
    std::deque<RawWatchEvent> fQueue;

    // Guards fWatching, which is a plain bool; waitUntilWatching sleeps on the condition until it
    // is set.
    std::mutex fReadyMutex;
    std::condition_variable fReadyCondition;
    bool fWatching = false;

    // Watch descriptor to current folder path. start() fills in the root before the thread exists,
    // so no lock is needed.
    std::map<int, std::string> fPaths;
    std::unique_ptr<PendingMove> fPending;
    MountChangeMonitor fMonitor;
    std::set<std::string> fMounts;
};

// Returns 0 or a negative errno value. After a failure no thread runs, and stop(), also called by
// the destructor, releases what was already acquired.
int WatcherThread::start(const char* path, bool recursive, WatchCallback callback)
{
    fCallback = std::move(callback);
    fRecursive = recursive;
    fWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fWakeFd < 0)
        return -errno;
    if (path == nullptr) {
        fMountTable = true;
        int status = fMonitor.Open();
        if (status != 0)
            return status;
        // The baseline for runMounts: mounts already present are not reported as added.
        fMounts = userMountPoints(ReadMountTable());
    } else {
        fRoot = path;
        // "/x/a//" becomes "/x/a", while "/" stays. Joined paths and the comparisons with fRoot
        // rely on this form.
        while (fRoot.size() > 1 && fRoot.back() == '/')
            fRoot.pop_back();
        fHub = InotifyHub::Acquire();
        if (!fHub)
            return errno != 0 ? -errno : -EMFILE;
        // The root is watched before this returns, so nothing done after Start is missed.
        int wd = fHub->AddWatch(fRoot, this);
        if (wd < 0)
            return wd;
        fPaths[wd] = fRoot;
    }
    // Started last, so the thread finds every member it uses already set.
    fThread = std::thread([this] { run(); });
    return 0;
}

void WatcherThread::stop()
{
    // The thread may be adding watches (a new folder, the first walk): it is joined
    // before the hub is left, so that it cannot subscribe again afterwards. Events the
    // hub queues meanwhile are dropped with the queue.
    if (fThread.joinable()) {
        // Set before the wake, so that the woken thread sees it and leaves its loop.
        fStopping = true;
        wake();
        fThread.join();
    }
    if (fHub)
        fHub->Unsubscribe(this);
    fHub.reset();
    // Closed only after the join and the unsubscribe, because both the thread and Deliver use this
    // descriptor.
    if (fWakeFd >= 0)
        close(fWakeFd);
    fWakeFd = -1;
}

bool WatcherThread::waitUntilWatching(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(fReadyMutex);
    // The predicate covers a walk that finished before the call. False means the time ran out.
    return fReadyCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return fWatching; });
}

void WatcherThread::wake()
{
    // An eventfd adds up what is written, so several wakes before the next read merge into one.
    uint64_t one = 1;
    (void)!write(fWakeFd, &one, sizeof(one));
}

void WatcherThread::Deliver(RawWatchEvent&& event)
{
    {
        std::lock_guard<std::mutex> lock(fQueueMutex);
        fQueue.push_back(std::move(event));
    }
    wake();
}

void WatcherThread::report(WatchEventKind kind, bool isFolder, const std::string& path, const std::string& newPath)
{
    // Once stopping, no new callback begins; one already running finishes before the join in
    // stop() returns.
    if (!fStopping)
        fCallback(WatchEvent{kind, isFolder, path, newPath});
}

void WatcherThread::run()
{
    // Linux allows 15 characters in a thread name; this one has 14.
    pthread_setname_np(pthread_self(), "watcher window");
    if (fMountTable) {
        runMounts();
        return;
    }
    if (fRecursive)
        addTree(fRoot, false);
    {
        std::lock_guard<std::mutex> lock(fReadyMutex);
        // Set after the first walk even if that ran out of watches, which watchLimitReached tells
        // separately.
        fWatching = true;
    }
    fReadyCondition.notify_all();

    pollfd wakePoll{fWakeFd, POLLIN, 0};
    while (!fStopping) {
        // Waits without limit unless half a move is pending. Each wake restarts the 20 ms, so
        // other events can prolong the wait.
        int timeout = fPending ? kMovePairingMs : -1;
        int ready = poll(&wakePoll, 1, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready == 0) {
            flushPendingMove();
            continue;
        }
        // The count is cleared before the queue is taken. An event queued after the swap writes to
        // the descriptor again and wakes the next poll; in the opposite order that wake could be
        // lost.
        uint64_t count;
        (void)!read(fWakeFd, &count, sizeof(count));
        std::deque<RawWatchEvent> events;
        {
            std::lock_guard<std::mutex> lock(fQueueMutex);
            // Taking the whole queue at once lets the callbacks run without the lock that Deliver
            // needs.
            events.swap(fQueue);
        }
        for (const RawWatchEvent& event : events) {
            if (fStopping)
                break;
            handle(event);
        }
    }
}

void WatcherThread::runMounts()
{
    {
        std::lock_guard<std::mutex> lock(fReadyMutex);
        fWatching = true;
    }
    fReadyCondition.notify_all();
    pollfd fds[2] = {{fWakeFd, POLLIN, 0}, {fMonitor.Fd(), POLLPRI, 0}};
    while (!fStopping) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Without a hub nothing is delivered, so only stop() writes to the wake descriptor in this
        // mode.
        if (fds[0].revents != 0 || fStopping)
            break;
        if ((fds[1].revents & (POLLPRI | POLLERR)) == 0)
            continue;
        // Compares the new set with the last one: from {/a, /b} to {/b, /c}, /c is reported as
        // added, then /a as removed. A mount that came and went between two looks goes unreported.
        std::set<std::string> now = userMountPoints(fMonitor.Acknowledge());
        for (const std::string& point : now)
            if (fMounts.count(point) == 0)
                report(WatchEventKind::MountAdded, true, point);
        for (const std::string& point : fMounts)
            if (now.count(point) == 0)
                report(WatchEventKind::MountRemoved, true, point);
        fMounts.swap(now);
    }
}

void WatcherThread::flushPendingMove()
{
    if (!fPending)
        return;
    std::unique_ptr<PendingMove> pending = std::move(fPending);
    // Inotify watches follow the folder, not its name. Left in place, they would go on reporting
    // under the old path after the folder has left the tree.
    if (pending->isFolder)
        forgetTree(pending->path);
    report(WatchEventKind::Deleted, pending->isFolder, pending->path);
}

void WatcherThread::handle(const RawWatchEvent& event)
{
    // Events were lost, perhaps including the partner of a pending move, so that move is closed
    // first. This test precedes the lookup because an overflow belongs to no watch.
    if (event.mask & IN_Q_OVERFLOW) {
        flushPendingMove();
        report(WatchEventKind::Rescan, true, fRoot);
        return;
    }
    // Events still queued for a watch that has been forgotten end here.
    auto found = fPaths.find(event.wd);
    if (found == fPaths.end())
        return;
    if (event.mask & IN_IGNORED) {
        fPaths.erase(found);
        return;
    }
    // A copy, since flushPendingMove, renameTree and addTree can change or erase the map entry.
    const std::string folder = found->second;
    const bool isFolder = (event.mask & IN_ISDIR) != 0;
    if (event.mask & IN_DELETE_SELF) {
        // A sub-folder's removal is reported through its parent.
        if (folder == fRoot)
            report(WatchEventKind::Deleted, true, fRoot);
        return;
    }
    const std::string path = joinPath(folder, event.name);
    if (event.mask & IN_MOVED_FROM) {
        // Only one move is held at a time, so an earlier one without its partner is now reported
        // as deleted.
        flushPendingMove();
        fPending = std::make_unique<PendingMove>(PendingMove{event.cookie, path, isFolder});
        return;
    }
    if (event.mask & IN_MOVED_TO) {
        if (fPending && fPending->cookie == event.cookie) {
            std::unique_ptr<PendingMove> pending = std::move(fPending);
            // Paths are corrected before the report; the watches themselves stay valid, as they
            // are bound to the folders.
            if (isFolder)
                renameTree(pending->path, path);
            report(WatchEventKind::Renamed, isFolder, pending->path, path);
            return;
        }
        // No matching first half: the entry came from outside the watched folders and counts as
        // new. A different pending move is closed beforehand.
        flushPendingMove();
        report(WatchEventKind::Created, isFolder, path);
        if (isFolder && fRecursive)
            addTree(path, true);
        return;
    }
    if (event.mask & IN_CREATE) {
        report(WatchEventKind::Created, isFolder, path);
        // An entry made between adding the watch and listing the folder can be reported twice, by
        // the walk and by its own event, so the callback must tolerate a repeated Created.
        if (isFolder && fRecursive)
            addTree(path, true);
    } else if (event.mask & IN_DELETE) {
        report(WatchEventKind::Deleted, isFolder, path);
    } else if (event.mask & IN_ATTRIB) {
        report(WatchEventKind::AttributesChanged, isFolder, path);
    } else if (event.mask & IN_CLOSE_WRITE) {
        // Reported when a file opened for writing is closed, not at each write.
        report(WatchEventKind::Written, false, path);
    }
}

// Watches a folder and the folders below it. With reportContents (a folder that just
// appeared) whatever is already inside is reported as created: it may have arrived
// before the watch did. Returns 0 or the first -errno.
int WatcherThread::addTree(const std::string& path, bool reportContents)
{
    // Lets stop() cut a long walk short instead of waiting for its end.
    if (fStopping)
        return 0;
    if (fWatchLimit)
        return -ENOSPC;
    // The watch comes before the listing, so that an entry appearing in between is not missed.
    int wd = fHub->AddWatch(path, this);
    if (wd < 0) {
        if (wd == -ENOSPC) {
            // Stays set for the life of this object: later calls give up at once, and the Rescan
            // below is sent only once.
            fWatchLimit = true;
            report(WatchEventKind::Rescan, true, path);
        }
        return wd;
    }
    fPaths[wd] = path;
    DirectoryReader reader;
    // A folder that cannot be listed remains watched, but nothing below it is.
    if (reader.Open(path.c_str()) != 0)
        return 0;
    DirEntry entry;
    std::vector<std::string> folders;
    while (reader.Next(entry, false) > 0) {
        const bool isFolder = entry.stat.kind == EntryKind::Folder;
        std::string child = joinPath(path, std::string(entry.name));
        if (reportContents)
            report(WatchEventKind::Created, isFolder, child);
        if (isFolder)
            folders.push_back(std::move(child));
    }
    // Closed before descending, so the walk holds one folder open at a time however deep the tree
    // is.
    reader.Close();
    for (const std::string& folder : folders) {
        int status = addTree(folder, reportContents);
        // Only the exhausted watch limit ends the walk. Other failures, such as a subfolder that
        // has vanished, skip just that branch.
        if (status == -ENOSPC)
            return status;
    }
    return 0;
}

void WatcherThread::forgetTree(const std::string& path)
{
    for (auto it = fPaths.begin(); it != fPaths.end();) {
        if (it->second == path || isUnder(it->second, path)) {
            fHub->RemoveWatch(it->first, this);
            // erase returns the next element, which keeps the loop valid while entries are
            // removed.
            it = fPaths.erase(it);
        } else {
            ++it;
        }
    }
}

void WatcherThread::renameTree(const std::string& from, const std::string& to)
{
    // Only paths change, not descriptors. Moving "/r/a" to "/r/b" turns "/r/a/x" into "/r/b/x" and
    // leaves "/r/ab" alone.
    for (auto& [wd, path] : fPaths) {
        if (path == from)
            path = to;
        else if (isUnder(path, from))
            path = to + path.substr(from.size());
    }
}

FolderWatcher::FolderWatcher() = default;

FolderWatcher::~FolderWatcher()
{
    Stop();
}

// Ends any earlier watch first, so after a failed start nothing is watched. The new thread object
// is kept only on success; otherwise its destructor cleans up.
int FolderWatcher::Start(const char* path, bool recursive, WatchCallback callback)
{
    Stop();
    auto thread = std::make_unique<WatcherThread>();
    int status = thread->start(path, recursive, std::move(callback));
    if (status != 0)
        return status;
    fThread = std::move(thread);
    return 0;
}

void FolderWatcher::Stop()
{
    if (fThread)
        fThread->stop();
    fThread.reset();
}

bool FolderWatcher::WaitUntilWatching(int timeoutMs)
{
    // False at once when nothing has been started.
    return fThread && fThread->waitUntilWatching(timeoutMs);
}

bool FolderWatcher::WatchLimitReached() const
{
    return fThread && fThread->watchLimitReached();
}

} // namespace platform
