// Watches a folder (and, when asked, every folder below it) or the mount table, and
// reports each change on the watcher's own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class WatchEventKind : uint8_t {
    Created,
    Deleted,
    Renamed,           // path is the old path, newPath the new one
    AttributesChanged,
    Written,           // a file opened for writing was closed
    Rescan,            // events were lost (queue overflow, or no watch left for path)
    MountAdded,
    MountRemoved,
};

struct WatchEvent {
    WatchEventKind kind;
    bool isFolder = false;
    std::string path;
    std::string newPath;
};

using WatchCallback = std::function<void(const WatchEvent&)>;

class WatcherThread;

// Every watcher shares one inotify instance with the others of the process (a user
// has only 128 of them) and runs its own thread, which walks new folders, pairs moves
// and calls the callback. The callback runs only on that thread; Stop and the
// destructor must not be called from it.
class FolderWatcher {
public:
    FolderWatcher();
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Watches path (a null path watches the mount table). The thread runs when this
    // returns; the sub-folders of a recursive watch are added on that thread.
    // 0 or -errno (-ENOENT or -ENOTDIR for a path that is no folder, -EMFILE when no
    // inotify instance is left, -ENOSPC when no watch is left).
    int Start(const char* path, bool recursive, WatchCallback callback);
    // Stops and joins the thread; the callback is not called after this returns.
    void Stop();

    // Waits until the initial walk has added its watches. False on timeout.
    bool WaitUntilWatching(int timeoutMs);
    // True once a folder could not be watched because the user's watches ran out.
    bool WatchLimitReached() const;

private:
    std::unique_ptr<WatcherThread> fThread;
};

} // namespace platform
