// PlimoEditor: what a tab's list does on its own events (selection, double clicks on
// folders and drives), the network drives a drives list gains from its reader thread, and
// the re-sort after folder sizes were measured.
#include "editor/PlimoEditor.h"

#include <atomic>

#include "app/PlimoApp.h"
#include "browser/FileListEntryPath.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "core/AsyncJob.h"
#include "editor/EditorAppServices.h"
#include "files/ContentCache.h"
#include "files/Drives.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "ui/ProcessorThread.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Bit 1 is the double click; the remaining bits add up to 0x19E, the events that refresh the
// summary. listEventArrived tests the two groups separately, so one delivery can do both.
constexpr uint32 kListEvents = 0x19F;
constexpr uint32 kSelectionEvents = 2 | 4 | 8 | 16 | 128 | 256;
constexpr uint16 kSpaceTagType = 0x8020;
constexpr int64 kShareReaderStopWait = 6000000;

// A double-clicked row as it was at the click: the job runs later on its own thread.
struct OpenedRow {
    PString path;
    PString target;
    FileFlags flags = 0;
};

// Null when the item at the index is missing or is another kind of row, as dynamic_cast gives null
// for both. The entry belongs to the tab's listing, so it must not be kept beyond the event.
FileInfo* entryOfRow(UIList* list, int32 index)
{
    auto* row = dynamic_cast<UIFileListItem*>(list->ItemAt(index));
    return row != nullptr ? row->Entry() : nullptr;
}

PString targetOf(const FileInfo& entry)
{
    // A drive's root path wins over any target it has. An entry without a target gives an empty
    // string, which openRowInTab takes as nothing to open.
    if ((entry.flags & kFileDrive) != 0)
        return PString(entry.RootPath());
    return PString(entry.target != nullptr ? entry.target : "");
}

// Both constants are markers, not sizes, and must be kept out of the sums and tags in
// addNetworkDrives.
bool isKnownSpace(uint64 value)
{
    return value != kSizeUnknown && value != kSizeNotShown;
}

} // namespace

void PlimoEditor::installListHooks(TabSet::TabInfo* tab, UIList* list, UIFileListHeader* header)
{
    // Right clicks on rows, and other clicks on empty space, open the actions menu.
    list->Subscribe(&tab->fileList, 8 | 256, [this, tab](Publisher*, uint32 events, void*, int32) {
        FileListRightClicked(tab, (events & 8) != 0);
    });
    list->SetHorizontalScrollFunction([header](float x) { header->SetScrollX(x); });
    // Bits 8 and 256 are in this mask as well as in the menu's, so a right click both opens the
    // menu and updates the summary.
    list->Subscribe(tab, kListEvents,
        [this, tab](Publisher*, uint32 events, void*, int32 index) { listEventArrived(tab, events, index); });
    InstallDropAndDragHooks(tab, list);
}

void PlimoEditor::listEventArrived(TabSet::TabInfo* tab, uint32 events, int32 index)
{
    // Selections, right clicks and clicks on empty space change what the summary counts.
    if ((events & 0x19E) != 0) {
        UpdateSelectionSummary(tab);
        if (tab->infoPanel != nullptr)
            UpdateGetInfoDialog(tab, false);
    }
    if ((events & 1) == 0 || tab->fileList == nullptr)
        return;
    FileInfo* entry = entryOfRow(tab->fileList, index);
    if (entry == nullptr)
        return;
    // A file opens with the selection as Enter opens it, on the window's looper.
    if ((entry->flags & (kFileFolder | kFileDrive | kFileDevice)) == 0) {
        // The tab may be closed before the posted call runs. IndexOfTab only compares the pointer
        // with the open tabs, so a closed one is dropped before HandleEnter reads it.
        PostToWindow([tab](PlimoEditor& editor) {
            if (editor.IndexOfTab(tab) >= 0)
                editor.HandleEnter(tab, 0);
        });
        return;
    }
    // Only folders and drives go on; an entry with just kFileDevice stops here.
    if ((entry->flags & (kFileFolder | kFileDrive)) == 0)
        return;
    // Copied now because the listing, and the entry in it, can be replaced before the job runs.
    OpenedRow opened{FileListEntryPath(*entry), targetOf(*entry), entry->flags};
    std::weak_ptr<EditorLiveness> weak = fLiveness;
    RunAsyncJob([weak, tab, opened] {
        std::shared_ptr<EditorLiveness> liveness = weak.lock();
        if (liveness == nullptr)
            return;
        // Held until openRowInTab returns, so whoever clears liveness->editor under this lock has
        // to wait and the editor stays usable throughout.
        std::lock_guard<std::mutex> locker(liveness->lock);
        if (liveness->editor != nullptr)
            liveness->editor->openRowInTab(tab, opened.path, opened.target, opened.flags);
    });
}

void PlimoEditor::openRowInTab(TabSet::TabInfo* tab, const PString& path, const PString& target, FileFlags flags)
{
    UIWindowBase* window = Window();
    // The keys are read when the job runs, not taken from the click.
    const uint32 modifiers = window != nullptr ? window->ModifierKeysNow() : 0;
    const bool alt = (modifiers & 4) != 0;
    // A row with a target leaves this tab's folder alone and opens the target elsewhere: in a
    // window with Alt (4), otherwise in a new tab. Bit 2 also closes this tab, so 6 means a new
    // window and this tab gone.
    if ((flags & kFileHasTarget) != 0) {
        if (target.IsEmpty())
            return;
        if (alt) {
            Services().OpenFolderWindow(target.String(), WindowFrame());
        } else {
            OpenNewTab(target.String(), true);
        }
        if ((modifiers & 2) != 0) {
            UIWindowLocker locker(window);
            const int32 index = IndexOfTab(tab);
            if (index >= 0)
                CloseTabAt(index, tab, true);
        }
        return;
    }
    if (alt) {
        Services().OpenFolderWindow(path.String(), WindowFrame());
        return;
    }
    UIWindowLocker locker(window);
    // The tab may have been closed since the double click, so the pointer is checked against the
    // open tabs before it is used.
    if (IndexOfTab(tab) >= 0)
        ChangeTabFolder(tab, path.String(), true);
}

void PlimoEditor::queueShareJob(TabSet::TabInfo* tab)
{
    // Made on first use and then shared by the editor's drives tabs, whose jobs queue up in it.
    // The job function holds a weak reference, so the thread does not keep the liveness record
    // alive between jobs.
    if (shareReader == nullptr) {
        shareReader = std::make_unique<ProcessorThread<TabSet::TabInfo*>>("netshare_reader", kShareReaderStopWait);
        std::weak_ptr<EditorLiveness> weak = fLiveness;
        shareReader->SharedState()->jobFunction = [weak](TabSet::TabInfo*& job) { return addNetworkDrives(weak, job); };
    }
    shareReader->AddJob(tab);
}

bool PlimoEditor::addNetworkDrives(const std::weak_ptr<EditorLiveness>& weak, TabSet::TabInfo* tab)
{
    TArray<FileInfo> shares;
    // Done before any lock is taken: asking the network can be slow, and neither the window nor
    // the closing of the editor should wait for it.
    GetNetworkDrives(shares, nullptr);
    // False is returned where the application or the editor is going away, true where this one job
    // had nothing to add or has finished.
    if (PlimoApp::ShuttingDown())
        return false;
    std::shared_ptr<EditorLiveness> liveness = weak.lock();
    if (liveness == nullptr)
        return false;
    std::lock_guard<std::mutex> alive(liveness->lock);
    PlimoEditor* editor = liveness->editor;
    if (editor == nullptr)
        return false;
    UIElement* root = editor->root;
    if (root != nullptr && root->Window() != nullptr && !editor->Services().IsElementAlive(root))
        return false;
    ContentCache* cache = editor->Cache();
    if (shares.IsEmpty() || cache == nullptr)
        return true;
    cache->ResolveFileTypes(shares);
    UIWindowLocker locker(editor->Window());
    // Asked again under the window lock, since the tab may have been closed or emptied while the
    // network was queried.
    if (editor->IndexOfTab(tab) < 0 || tab->folderCaches.IsEmpty())
        return true;
    UpdateDriveSpace(tab->listing);
    // UpdateDriveSpace leaves the free space in size_on_disk, and this loop turns it into used
    // space. With size 500 and 200 free, "Free Space" becomes 200, size_on_disk 300 and "Used
    // Space" 300. A second pass without new values would turn it back into free space.
    for (FileInfo& drive : tab->listing) {
        if (!isKnownSpace(drive.size_on_disk) || drive.file_cache == nullptr)
            continue;
        drive.file_cache->SetIntegerTag("Free Space", kSpaceTagType, int64(drive.size_on_disk));
        if (isKnownSpace(drive.size))
            drive.size_on_disk = drive.size - drive.size_on_disk;
        drive.file_cache->SetIntegerTag("Used Space", kSpaceTagType, int64(drive.size_on_disk));
    }
    // Rows point at their entries: they go before the listing grows (and may move).
    TArray<FileInfo> grown(tab->listing);
    for (const FileInfo& share : shares)
        grown.Add(share);
    // The sorted list and the rows go first, as both refer to entries of the old listing that the
    // move below replaces.
    tab->sortedList.MakeEmpty();
    if (tab->fileList != nullptr)
        tab->fileList->DeleteAllItems();
    tab->listing = std::move(grown);
    // The copied entries still carry pointers to the rows just deleted; cleared, they let
    // SetupFileList start afresh.
    for (FileInfo& entry : tab->listing)
        entry.element = nullptr;
    cache->ApplyFolderCache(nullptr, tab->folderCaches.First(), tab->listing, false);
    tab->UpdateSortedFileInfos(tab->folderCaches.First());
    editor->SetupFileList(tab, tab->folderCaches.First(), tab->sortedList);
    return true;
}

void PlimoEditor::RefreshTabAfterSizes(UIElement* list, FileInfo* measured)
{
    UIWindowLocker locker(list != nullptr ? list->Window() : nullptr);
    TabSet::TabInfo* tab = TabWithList(list);
    if (tab == nullptr || tab->folderCaches.IsEmpty())
        return;
    FolderCache* folderCache = tab->folderCaches.First();
    // Worked out before the cases are told apart, so the maxima are up to date even when the list
    // is sorted again anyway.
    const bool maximaChanged = tab->UpdateMaxima(folderCache);
    const FileHeaders::FileHeader* sort = tab->folderSettings.headers.SortHeader();
    const bool bySize = sort != nullptr && (sort->kind == FileHeaders::kSize || sort->kind == FileHeaders::kSizeOnDisk);
    // Only an order by size can change through a measurement, so only then are the rows sorted and
    // set up again. Under any other order new maxima redraw the whole list, and unchanged maxima
    // just the measured row: a folder smaller than the largest, in a list sorted by name, costs
    // one row.
    if (bySize) {
        tab->UpdateSortedFileInfos(folderCache);
        SetupFileList(tab, folderCache, tab->sortedList);
    } else if (maximaChanged) {
        list->Invalidate();
    } else if (measured != nullptr) {
        // The maxima stand, but the measured row leaves its marked (dimmed) size.
        if (auto* row = static_cast<UIElement*>(LoadFileElement(*measured)))
            row->Invalidate();
    }
}
