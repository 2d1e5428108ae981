// PlimoEditor and the disk: the change watches' reports (dropped when expected, item
// updates only in the refresh window or when a written file changed, renames and
// attributes patched in place, sub-folders marked for measuring, folders listed again),
// the drive watch, and files dropped on a folder.
#include <algorithm>
#include <cstring>

#include "browser/UIFileBrowser.h"
#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "editor/EditorAppServices.h"
#include "editor/PlimoEditor.h"
#include "files/ContentCache.h"
#include "files/EntryFill.h"
#include "files/FileCache.h"
#include "files/FileFlags.h"
#include "files/FileOperationKind.h"
#include "files/FileOperationsHandler.h"
#include "files/FolderSizeReader.h"
#include "files/PackedTime.h"
#include "platform/DirectoryReader.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Events of another kind than files and folders: never acted on.
constexpr FSChangeEvent kIgnoredEvents = FS_SERVERDISCONNECT | FS_UPDATEIMAGE | FS_DRIVEADDGUI | FS_FREESPACE;
constexpr FSChangeEvent kListingEvents = FS_CREATE | FS_DELETE | FS_MKDIR | FS_RMDIR;
constexpr FSChangeEvent kTreeEvents = FS_MKDIR | FS_RMDIR | FS_UPDATEDIR | FS_RENAMEFOLDER;
constexpr uint64 kStaleBit = uint64(1) << 63;

void redrawRow(FileInfo* entry)
{
    if (entry != nullptr && entry->element != nullptr)
        static_cast<UIElement*>(entry->element)->Invalidate();
}

// The entry as the disk has it now; false when the path cannot be read.
bool entryOnDisk(const char* path, FileInfo& fresh)
{
    platform::EntryStat stat;
    if (platform::StatPath(path, stat) != 0)
        return false;
    FillFileInfo(fresh, PString(path).LeafName().String(), stat, false, LocalNowAsUtcSeconds());
    return true;
}

} // namespace

void PlimoEditor::ScheduleRefresh(uint64 delayMicroseconds)
{
    const uint64 now = uint64(SystemTime());
    refreshWindowStart.store(now);
    refreshWindowEnd.store(now + delayMicroseconds);
    refreshWindowOpen.store(true);
}

void PlimoEditor::ExpectChange(TabSet::TabInfo* tab, uint64 delayMicroseconds, int32 event, const char* path)
{
    auto* change = new ExpectedChange;
    change->tab = tab;
    change->expiry = uint64(SystemTime()) + delayMicroseconds;
    change->event = event;
    change->path.SetTo(path);
    std::lock_guard<std::mutex> locker(pendingLock);
    pendingChanges.Add(change);
}

// Expired records go; the first one that matches is taken and the event dropped.
bool PlimoEditor::takeExpectedChange(TabSet::TabInfo* tab, int32 event, const char* path)
{
    const uint64 now = uint64(SystemTime());
    std::lock_guard<std::mutex> locker(pendingLock);
    for (int32 i = pendingChanges.Count() - 1; i >= 0; --i) {
        if (pendingChanges.ItemAt(i)->expiry < now)
            pendingChanges.RemoveItemAt(i);
    }
    for (int32 i = 0; i < pendingChanges.Count(); ++i) {
        const ExpectedChange* change = pendingChanges.ItemAt(i);
        if ((change->tab == nullptr || change->tab == tab) && change->event == event
            && (change->path.IsEmpty() || change->path == path)) {
            pendingChanges.RemoveItemAt(i);
            return true;
        }
    }
    return false;
}

bool PlimoEditor::inRefreshWindow()
{
    if (!refreshWindowOpen.load())
        return false;
    const uint64 now = uint64(SystemTime());
    if (now >= refreshWindowStart.load() && now < refreshWindowEnd.load())
        return true;
    refreshWindowOpen.store(false);
    return false;
}

// On the watcher's thread: what can be decided without the tab is decided here; the rest
// goes to the window's looper, where the tab and its rows may be touched.
void PlimoEditor::FileSystemChanged(TabSet::TabInfo* tab, FSChangeEvent event, const char* path, const char* path2)
{
    if ((event & kIgnoredEvents) != 0)
        return;
    // An item update outside the refresh window is looked at only for a changed size.
    const bool patchAttributes = event != FS_UPDATEITEM || inRefreshWindow();
    if (patchAttributes && takeExpectedChange(tab, int32(event), path))
        return;
    PostToWindow([tab, event, first = PString(path), second = PString(path2), patchAttributes](PlimoEditor& editor) {
        editor.applyChange(tab, event, first, second, patchAttributes);
    });
}

// Where a path lies against a folder tab: 0 outside it (or the folder itself, or a special
// list), 1 directly in it, 2 deeper down; relative gets the part below the folder.
int32 PlimoEditor::placeOfPath(const TabSet::TabInfo* tab, const PString& path, PString* relative)
{
    if (tab->folder.IsEmpty() || tab->folder.StartsWith("#") || path.Length() <= tab->folder.Length()
        || !path.IsPathInside(tab->folder))
        return 0;
    const int32 start = tab->folder.IsTopLevelPath() ? tab->folder.Length() : tab->folder.Length() + 1;
    const PString inside(path.CharPtrAt(start));
    if (relative != nullptr)
        *relative = inside;
    return inside.HasChar('/') ? 2 : 1;
}

// The entry a path directly in the tab's folder names (exact comparison); null otherwise.
FileInfo* PlimoEditor::entryOfPath(TabSet::TabInfo* tab, const PString& path)
{
    PString name;
    if (placeOfPath(tab, path, &name) != 1)
        return nullptr;
    // A re-listing keeps the entries of vanished files, names and all, in their places.
    for (FileInfo& entry : tab->listing) {
        if ((entry.flags & kFileVanished) == 0 && strcmp(entry.name, name.String()) == 0)
            return &entry;
    }
    return nullptr;
}

void PlimoEditor::applyChange(
    TabSet::TabInfo* tab, FSChangeEvent event, const PString& path, const PString& path2, bool patchAttributes)
{
    UIWindowLocker locker(Window(), false);
    if (IndexOfTab(tab) < 0)
        return;
    bool refresh = tab->folder == "#drives" || tab->folder == "#trash";
    PString relative;
    const int32 place = placeOfPath(tab, path, &relative);

    if ((event & FS_UPDATEITEM) != 0 && place == 1) {
        if (FileInfo* entry = entryOfPath(tab, path))
            updateWrittenEntry(tab, entry, path, patchAttributes);
    }
    // A file written below a sub-folder may have grown after its creation was measured:
    // the sub-folder is measured again, its sizes shown as they are until then.
    if ((event & FS_UPDATEITEM) != 0 && place == 2)
        measureSubFolderAgain(tab, relative.BeforeChar('/').String(), false);
    if (!patchAttributes)
        return;
    if ((event & (FS_RENAMEITEM | FS_RENAMEFOLDER)) != 0)
        applyRename(tab, path, path2, place, relative);
    if ((event & FS_UPDATEDIR) != 0)
        refresh = true;

    if ((event & kListingEvents) != 0) {
        if (place == 2) {
            MarkFolderSizeStale(tab, relative.BeforeChar('/').String());
            if (refresh)
                scheduleRelisting(tab);
        } else {
            scheduleRelisting(tab);
        }
    } else if (refresh) {
        scheduleRelisting(tab);
    }
    if ((event & kTreeEvents) != 0 && folderTree != nullptr)
        folderTree->RefreshTree();
}

// A rename inside the folder renames the entry in place; a move into or out of the folder
// lists it again; a rename below a sub-folder makes that sub-folder's sizes stale.
void PlimoEditor::applyRename(
    TabSet::TabInfo* tab, const PString& path, const PString& path2, int32 place, const PString& relative)
{
    PString relative2;
    const int32 place2 = placeOfPath(tab, path2, &relative2);
    if (place == 1 && place2 == 1) {
        RenameEntryInPlace(tab, path.String(), path2.String());
        return;
    }
    if (place == 1 || place2 == 1)
        scheduleRelisting(tab);
    if (place == 2)
        MarkFolderSizeStale(tab, relative.BeforeChar('/').String());
    if (place2 == 2 && (place != 2 || relative2.BeforeChar('/') != relative.BeforeChar('/')))
        MarkFolderSizeStale(tab, relative2.BeforeChar('/').String());
}

// A finished write: the attributes follow in the refresh window; a file whose size or
// time on disk differs from its entry lists the folder again, so that a file copied in by
// another program does not keep the size it had when it appeared.
void PlimoEditor::updateWrittenEntry(TabSet::TabInfo* tab, FileInfo* entry, const PString& path, bool patchAttributes)
{
    FileInfo fresh{};
    if (!entryOnDisk(path.String(), fresh))
        return;
    if (patchAttributes) {
        const FileFlags attributes = kFileHidden | kFileReadOnly | kFileDevice | kFileLink | kFileIndexed;
        const FileFlags flags = (entry->flags & ~attributes) | (fresh.flags & attributes);
        if (flags != entry->flags) {
            StoreFileFlags(*entry, flags);
            redrawRow(entry);
        }
    }
    if ((entry->flags & kFileFolder) == 0
        && (LoadEntrySizes(*entry).size != fresh.size || entry->last_modified_date != fresh.last_modified_date))
        scheduleRelisting(tab);
}

void PlimoEditor::RenameEntryInPlace(TabSet::TabInfo* tab, const char* oldPath, const char* newPath)
{
    FileInfo* entry = entryOfPath(tab, PString(oldPath));
    if (entry == nullptr)
        return;
    const PString name = PString(newPath).LeafName();
    // A name the entry's field cannot hold whole: the folder is listed again instead.
    if (name.Length() > int32(FileName::kLimit)) {
        scheduleRelisting(tab);
        return;
    }
    entry->name.Set(name.String());
    if (entry->file_cache != nullptr)
        entry->file_cache->SetName(name.String());
    redrawRow(entry);
}

void PlimoEditor::UpdateEntryAttributes(TabSet::TabInfo* tab, const char* path)
{
    UIWindowLocker locker(Window(), false);
    if (FileInfo* entry = entryOfPath(tab, PString(path)))
        updateWrittenEntry(tab, entry, PString(path), true);
}

// A change below a sub-folder: its sizes are stale until the reader measured it again.
void PlimoEditor::MarkFolderSizeStale(TabSet::TabInfo* tab, const char* name)
{
    measureSubFolderAgain(tab, name, true);
}

void PlimoEditor::measureSubFolderAgain(TabSet::TabInfo* tab, const char* name, bool markStale)
{
    // Only an entry with a row is measured again: the rows still to come are made first.
    if (tab->fileList != nullptr)
        tab->fileList->MakePendingRows();
    for (FileInfo& entry : tab->listing) {
        if ((entry.flags & kFileVanished) != 0 || strcmp(entry.name, name) != 0)
            continue;
        if (markStale) {
            EntrySizes sizes = LoadEntrySizes(entry);
            sizes.size |= kStaleBit;
            sizes.sizeOnDisk |= kStaleBit;
            sizes.fileCount |= kStaleBit;
            sizes.folderCount |= kStaleBit;
            StoreEntrySizes(entry, sizes);
        }
        if (entry.element != nullptr) {
            if (!tab->folderSizeReader)
                tab->folderSizeReader = std::make_unique<FolderSizeReader>();
            AddFolderSizeReaderTask(*tab->folderSizeReader, entry, true);
            StartFolderSizeReader(*tab->folderSizeReader);
            if (markStale)
                redrawRow(&entry);
        }
        return;
    }
}

// On the drive watch's thread: a volume that went away takes the folder tabs inside its
// mount point with it; the drive lists are read again.
void PlimoEditor::DrivesChanged(FSChangeEvent event, const char* path)
{
    PostToWindow([event, mountPoint = PString(path)](PlimoEditor& editor) {
        editor.applyDriveChange(event, mountPoint);
    });
}

void PlimoEditor::applyDriveChange(FSChangeEvent event, const PString& mountPoint)
{
    // The tabs are walked under the window lock: tabs open and close under it meanwhile.
    UIWindowLocker locker(Window(), false);
    if ((event & (FS_MEDIAREMOVED | FS_DRIVEREMOVED)) != 0 && !mountPoint.IsEmpty() && !mountPoint.IsTopLevelPath()) {
        for (int32 i = tabs.tabs.Count() - 1; i >= 0; --i) {
            TabSet::TabInfo* tab = tabs.tabs.ItemAt(i);
            if (!tab->folder.StartsWith("#") && tab->folder.IsPathInside(mountPoint))
                CloseTabAt(i, tab, true);
        }
    }
    for (int32 i = 0; i < tabs.tabs.Count(); ++i) {
        TabSet::TabInfo* tab = tabs.tabs.ItemAt(i);
        if (tab->folder == "#drives")
            RefreshTabList(tab, true, true);
    }
}

void PlimoEditor::HandleDrop(PMessage* message, const char* targetPath)
{
    UIWindowBase* window = Window();
    const int32 effect = message->GetInt32("drop_effect");
    if (effect == 0) {
        UIWindowBase::ShowInfoMessage(window, "Invalid drop effect!");
        return;
    }
    ContentCache* cache = fServices.GetContentCache();
    FileInfo target{};
    bool local = true;
    const status_t status = cache != nullptr ? cache->GetFileInfoForPath(targetPath, target, local) : -1;
    if (status != P_OK) {
        UIWindowBase::ShowInfoMessage(window, status == P_ACCESS_DENIED ? "Permission denied!" : "Invalid drop target!");
        return;
    }
    PString folder(targetPath);
    if ((target.flags & (kFileFolder | kFileDrive)) == 0)
        folder = folder.ParentPath();
    TList<const char*> files;
    for (int32 i = 0; message->GetString("file", i) != nullptr; ++i)
        files.Add(message->GetString("file", i));
    if (files.Count() == 0) {
        UIWindowBase::ShowInfoMessage(window, "No file dropped?");
        return;
    }
    const int32 operation = effect == 2 ? MOVE_FILES : (effect == 4 ? SOFT_LINK_FILES : COPY_FILES);
    if (FileOperationsHandler* handler = fServices.GetFileOperationsHandler())
        handler->Execute(operation, files, folder.String(), FileOperationsHandler::RUN_NEW);
}
