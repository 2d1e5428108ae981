// Change watchers over the platform folder watcher.
#include "files/ChangeWatcher.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/FolderWatcher.h"
#include "platform/Trash.h"

using platform::WatchEvent;
using platform::WatchEventKind;

namespace {

struct EventName {
    FSChangeEvent bit;
    const char* text;
};

// Each text ends in a space because FSChangeEventText simply joins them: a mask of create and
// delete gives "CREATE DELETE ", in the order of this table.
const EventName kEventNames[] = {{FS_RENAMEITEM, "RENAMEITEM "}, {FS_CREATE, "CREATE "}, {FS_DELETE, "DELETE "},
    {FS_MKDIR, "MKDIR "}, {FS_RMDIR, "RMDIR "}, {FS_MEDIAINSERTED, "MEDIAINSERTED "},
    {FS_MEDIAREMOVED, "MEDIAREMOVED "}, {FS_DRIVEREMOVED, "DRIVEREMOVED "}, {FS_DRIVEADD, "DRIVEADD "},
    {FS_NETSHARE, "NETSHARE "}, {FS_NETUNSHARE, "NETUNSHARE "}, {FS_ATTRIBUTES, "ATTRIBUTES "},
    {FS_UPDATEDIR, "UPDATEDIR "}, {FS_UPDATEITEM, "UPDATEITEM "}, {FS_SERVERDISCONNECT, "SERVERDISCONNECT "},
    {FS_UPDATEIMAGE, "UPDATEIMAGE "}, {FS_DRIVEADDGUI, "DRIVEADDGUI "}, {FS_RENAMEFOLDER, "RENAMEFOLDER "},
    {FS_FREESPACE, "FREESPACE "}};

// The shell's table: 1 to 0x40000 without 0x8000, and 0x2000 once more at its end.
const EventName kShellNames[] = {{0x1, "SHCNE_RENAMEITEM"}, {0x2, "SHCNE_CREATE"}, {0x4, "SHCNE_DELETE"},
    {0x8, "SHCNE_MKDIR"}, {0x10, "SHCNE_RMDIR"}, {0x20, "SHCNE_MEDIAINSERTED"}, {0x40, "SHCNE_MEDIAREMOVED"},
    {0x80, "SHCNE_DRIVEREMOVED"}, {0x100, "SHCNE_DRIVEADD"}, {0x200, "SHCNE_NETSHARE"}, {0x400, "SHCNE_NETUNSHARE"},
    {0x800, "SHCNE_ATTRIBUTES"}, {0x1000, "SHCNE_UPDATEDIR"}, {0x2000, "SHCNE_UPDATEITEM"},
    {0x4000, "SHCNE_SERVERDISCONNECT"}, {0x10000, "SHCNE_DRIVEADDGUI"}, {0x20000, "SHCNE_RENAMEFOLDER"},
    {0x40000, "SHCNE_FREESPACE"}, {0x2000, "SHCNE_UPDATEITEM"}};

FSChangeEvent eventOf(const WatchEvent& event)
{
    switch (event.kind) {
    case WatchEventKind::Created: return event.isFolder ? FS_MKDIR : FS_CREATE;
    case WatchEventKind::Deleted: return event.isFolder ? FS_RMDIR : FS_DELETE;
    case WatchEventKind::Renamed: return event.isFolder ? FS_RENAMEFOLDER : FS_RENAMEITEM;
    case WatchEventKind::AttributesChanged: return FS_ATTRIBUTES;
    // Written content has one event for files and folders alike, unlike creating, deleting and
    // renaming, which are told apart by isFolder.
    case WatchEventKind::Written: return FS_UPDATEITEM;
    case WatchEventKind::Rescan: return FS_UPDATEDIR;
    case WatchEventKind::MountAdded: return FS_DRIVEADD;
    case WatchEventKind::MountRemoved: return FS_DRIVEREMOVED;
    }
    // Reached for a kind without a case above. Notify drops 0, as it shares no bit with any mask.
    return 0;
}

} // namespace

PString FSChangeEventText(FSChangeEvent mask)
{
    PString text;
    for (const EventName& name : kEventNames)
        if (mask & name.bit)
            text.Append(name.text);
    return text;
}

const char* ShellEventName(uint32 value)
{
    // The whole value is compared, not its bits, so a combination such as 0x3 gives the empty
    // text. The first match ends the search, and the repeated 0x2000 changes nothing.
    for (const EventName& name : kShellNames)
        if (name.bit == value)
            return name.text;
    return "";
}

ChangeWatcher::ChangeWatcher(ChangeFunction function, FSChangeEvent mask)
    : fFunction(std::move(function)), fMask(mask), fWatcher(std::make_unique<platform::FolderWatcher>())
{
}

ChangeWatcher::~ChangeWatcher()
{
    // Joins the thread: the change function is not running and never runs again.
    fWatcher->Stop();
}

bool ChangeWatcher::Register(const char* path, bool recursive)
{
    // Ends an earlier watch first, so a watcher can be registered again for another path; it
    // follows one path at a time.
    fWatcher->Stop();
    // "#trash" follows the items of the home trash.
    std::string trashItems;
    if (path != nullptr && std::strcmp(path, "#trash") == 0) {
        // The string is declared outside this block because path points into it until Start has
        // returned.
        trashItems = platform::HomeTrashDir() + "/files";
        path = trashItems.c_str();
        recursive = false;
    }
    // The callback holds this object's address, which is why the destructor stops the watcher
    // before the members go. Both path pointers belong to the event, so a change function that
    // needs them later must copy them.
    fRegistered = fWatcher->Start(path, recursive, [this](const WatchEvent& event) {
        Notify(eventOf(event), event.path.c_str(), event.newPath.c_str());
    }) == 0;
    return fRegistered;
}

bool ChangeWatcher::WaitUntilWatching(int32 timeoutMs)
{
    return fWatcher->WaitUntilWatching(timeoutMs);
}

bool ChangeWatcher::WatchLimitReached() const
{
    return fWatcher->WatchLimitReached();
}

void ChangeWatcher::Notify(FSChangeEvent event, const char* first, const char* second)
{
    // One event of a dropped kind, outside the mask or without a function to call ends here. The
    // mask works at this point only, so the platform watcher still reports everything.
    if ((event & FS_DROPPED_EVENTS) || (event & fMask) == 0 || !fFunction)
        return;
    fFunction(event, first, second);
}

ChangeWatcherSet::~ChangeWatcherSet()
{
    // The watchers are moved out under the lock but destroyed after it is released. Their
    // destructors wait for their threads, and a change function that is itself waiting for fLock,
    // in CountWatchers for instance, would otherwise block both for good.
    std::vector<std::unique_ptr<ChangeWatcher>> watchers;
    {
        std::lock_guard<std::mutex> lock(fLock);
        watchers.swap(fWatchers);
    }
}

ChangeWatcher* ChangeWatcherSet::AddWatcher(const char* path, bool recursive, ChangeFunction function,
    FSChangeEvent mask)
{
    auto watcher = std::make_unique<ChangeWatcher>(std::move(function), mask);
    // The result is not passed on: a watcher that failed to start is added and returned as well.
    // Events can arrive before this method returns, so the function must be ready for them at
    // once.
    watcher->Register(path, recursive);
    // Taken before the move empties the unique_ptr. The set stays the owner, and the pointer holds
    // until RemoveWatcher or the set's end.
    ChangeWatcher* added = watcher.get();
    std::lock_guard<std::mutex> lock(fLock);
    fWatchers.push_back(std::move(watcher));
    return added;
}

void ChangeWatcherSet::RemoveWatcher(ChangeWatcher* watcher)
{
    // Declared outside the locked block, so that the watcher is destroyed, and its thread waited
    // for, without the lock, as in the destructor.
    std::unique_ptr<ChangeWatcher> removed;
    {
        std::lock_guard<std::mutex> lock(fLock);
        auto found = std::find_if(fWatchers.begin(), fWatchers.end(),
            [watcher](const std::unique_ptr<ChangeWatcher>& item) { return item.get() == watcher; });
        // The pointer has only been compared so far, so null or a watcher already removed does no
        // harm.
        if (found == fWatchers.end())
            return;
        // Moved out first; erase then destroys an empty pointer and not the watcher.
        removed = std::move(*found);
        fWatchers.erase(found);
    }
}

int32 ChangeWatcherSet::CountWatchers() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return int32(fWatchers.size());
}
