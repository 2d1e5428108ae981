// Change watchers: each follows one folder (with its sub-folders), or with a null path
// the mounted volumes, and calls its change function on its own thread "watcher window"
// with the event and the paths involved. A ChangeWatcherSet owns the watchers of one
// window.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"

using FSChangeEvent = uint32;

enum : FSChangeEvent {
    FS_RENAMEITEM = 0x1,
    FS_CREATE = 0x2,
    FS_DELETE = 0x4,
    FS_MKDIR = 0x8,
    FS_RMDIR = 0x10,
    FS_MEDIAINSERTED = 0x20,
    FS_MEDIAREMOVED = 0x40,
    FS_DRIVEREMOVED = 0x80,
    FS_DRIVEADD = 0x100,
    FS_NETSHARE = 0x200,
    FS_NETUNSHARE = 0x400,
    FS_ATTRIBUTES = 0x800,
    FS_UPDATEDIR = 0x1000,
    FS_UPDATEITEM = 0x2000,
    FS_SERVERDISCONNECT = 0x4000,
    FS_UPDATEIMAGE = 0x8000,
    FS_DRIVEADDGUI = 0x10000,
    FS_RENAMEFOLDER = 0x20000,
    FS_FREESPACE = 0x40000,

    // Never reported, whatever a caller asks for.
    FS_DROPPED_EVENTS = 0x0C05C000,
};

// The names of the set bits, each followed by a space, in bit order ("CREATE MKDIR ").
PString FSChangeEventText(FSChangeEvent mask);
// "SHCNE_RENAMEITEM" ... for one value of the table; empty for others.
const char* ShellEventName(uint32 value);

// Called on the watcher's thread: (event, first path, second path). For a rename the
// first path is the old and the second the new one; the second is empty otherwise.
using ChangeFunction = std::function<void(FSChangeEvent, const char*, const char*)>;

namespace platform {
class FolderWatcher;
}

// Owned by its set. The change function runs on the watcher's own thread only; the
// watcher's thread is joined before it is freed.
class ChangeWatcher {
public:
    ChangeWatcher(ChangeFunction function, FSChangeEvent mask);
    virtual ~ChangeWatcher();
    ChangeWatcher(const ChangeWatcher&) = delete;
    ChangeWatcher& operator=(const ChangeWatcher&) = delete;

    // Watches path (null: the mounted volumes; "#trash": the items of the home trash).
    // False when it is no folder; the watcher then has no registration and reports nothing.
    bool Register(const char* path, bool recursive);
    bool IsRegistered() const { return fRegistered; }
    // Waits until the watches of a recursive registration are in place (tests, search).
    bool WaitUntilWatching(int32 timeoutMs);
    // True once the system had no watch left for a folder (it was reported as UPDATEDIR).
    bool WatchLimitReached() const;

    // Hands one event to the change function when the mask asks for it.
    virtual void Notify(FSChangeEvent event, const char* first, const char* second);

private:
    ChangeFunction fFunction;
    FSChangeEvent fMask;
    bool fRegistered = false;
    std::unique_ptr<platform::FolderWatcher> fWatcher; // runs the thread
};

// fLock guards fWatchers; watchers are destroyed outside it.
class ChangeWatcherSet {
public:
    ChangeWatcherSet() = default;
    ~ChangeWatcherSet();
    ChangeWatcherSet(const ChangeWatcherSet&) = delete;
    ChangeWatcherSet& operator=(const ChangeWatcherSet&) = delete;

    // The new watcher, running and registered (or, for a path that is no folder,
    // unregistered and silent). Owned by the set.
    ChangeWatcher* AddWatcher(const char* path, bool recursive, ChangeFunction function, FSChangeEvent mask);
    // Stops and destroys a watcher of the set; nothing is reported by it afterwards.
    void RemoveWatcher(ChangeWatcher* watcher);
    int32 CountWatchers() const;

private:
    mutable std::mutex fLock;
    std::vector<std::unique_ptr<ChangeWatcher>> fWatchers;
};
