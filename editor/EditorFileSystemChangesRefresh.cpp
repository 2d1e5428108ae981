// PlimoEditor's list refreshes: a tab listed again and its rows rebuilt, the coalescing of
// the re-listings that change reports ask for, work posted to the window's looper, and the
// folder-size reader's callbacks.
#include <algorithm>

#include "browser/ContentPreviews.h"
#include "browser/ListingRefresh.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "core/AsyncJob.h"
#include "core/SystemTime.h"
#include "editor/EditorAppServices.h"
#include "editor/EditorRows.h"
#include "editor/FileInfoFormat.h"
#include "editor/EditorInfoPages.h"
#include "editor/PlimoEditor.h"
#include "editor/RowPreviews.h"
#include "files/ContentCache.h"
#include "files/ContentExtractionTask.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
#include "files/FolderSizeReader.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// The first change report of a quiet tab waits this long for the others of its burst.
constexpr int64 kRelistingDelay = 200000;

// Every living editor, for the folder-size reader's callbacks, which know only the entry.
std::mutex& editorListLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<PlimoEditor*>& editorList()
{
    static std::vector<PlimoEditor*> editors;
    return editors;
}

// The tab whose listing holds the entry; null when none does (any more).
TabSet::TabInfo* tabHoldingEntry(const TabSet& tabs, const FileInfo* entry)
{
    const auto address = reinterpret_cast<uintptr_t>(entry);
    for (int32 i = 0; i < tabs.tabs.Count(); ++i) {
        TabSet::TabInfo* tab = tabs.tabs.ItemAt(i);
        const int32 count = tab->listing.Count();
        if (count == 0)
            continue;
        const auto first = reinterpret_cast<uintptr_t>(&tab->listing[0]);
        if (address >= first && address < first + uintptr_t(count) * sizeof(FileInfo))
            return tab;
    }
    return nullptr;
}

// The reader's threads never touch the rows: each editor finds the entry on its looper.
void postEntryWork(FileInfo* entry, void (*work)(PlimoEditor& editor, TabSet::TabInfo* tab, FileInfo* entry))
{
    std::lock_guard<std::mutex> locker(editorListLock());
    for (PlimoEditor* editor : editorList()) {
        editor->PostToWindow([entry, work](PlimoEditor& owner) {
            UIWindowLocker windowLocker(owner.Window(), false);
            if (TabSet::TabInfo* tab = tabHoldingEntry(owner.tabs, entry))
                work(owner, tab, entry);
        });
    }
}

void sizeUpdated(void*, FileInfo* entry)
{
    postEntryWork(entry, [](PlimoEditor& editor, TabSet::TabInfo* tab, FileInfo* changed) {
        editor.UpdateSizeCell(tab, changed);
    });
}

void sizesFinished(void*, FileInfo* entry)
{
    postEntryWork(entry, [](PlimoEditor& editor, TabSet::TabInfo* tab, FileInfo* measured) {
        if (tab->fileList != nullptr)
            editor.RefreshTabAfterSizes(static_cast<UIElement*>(tab->fileList), measured);
    });
}

// A row came into view whose preview's content its folder cache evicted: the tab's reader
// extracts it again, and the row gets its preview when the content is there.
void extractPreviewContent(void* owner, UIList* list, FileInfo& entry)
{
    {
        std::lock_guard<std::mutex> locker(editorListLock());
        const std::vector<PlimoEditor*>& editors = editorList();
        if (std::find(editors.begin(), editors.end(), owner) == editors.end())
            return;
    }
    TabSet::TabInfo* tab = static_cast<PlimoEditor*>(owner)->TabWithList(list);
    if (tab == nullptr)
        return;
    if (!tab->folderSizeReader)
        tab->folderSizeReader = std::make_unique<FolderSizeReader>();
    AddContentExtractionTask(*tab->folderSizeReader, entry);
    StartFolderSizeReader(*tab->folderSizeReader);
}

void scheduleRefreshOf(void* editor, int64 delayMicroseconds)
{
    if (editor != nullptr)
        static_cast<PlimoEditor*>(editor)->ScheduleRefresh(uint64(std::max(delayMicroseconds, int64(0))));
}

} // namespace

void PlimoEditor::InstallHooks()
{
    InstallMenuBuilders();
    InstallFileInfoFormat();
    RegisterContentPreviews();
    SetScheduleRefreshHook(scheduleRefreshOf);
    SetFolderSizeHooks(sizeUpdated, sizesFinished);
    SetPreviewContentHook(extractPreviewContent);
    SetInfoPagesBuilder(AddInfoPages);
}

void PlimoEditor::registerEditor(bool add)
{
    std::lock_guard<std::mutex> locker(editorListLock());
    std::vector<PlimoEditor*>& editors = editorList();
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
    if (add)
        editors.push_back(this);
}

bool PlimoEditor::PostToWindow(std::function<void(PlimoEditor&)> work)
{
    UIWindowBase* window = fPostWindow.load();
    if (window == nullptr)
        return false;
    return window->PostLambda([liveness = fLiveness, work = std::move(work)] {
        std::lock_guard<std::mutex> locker(liveness->lock);
        if (liveness->editor != nullptr)
            work(*liveness->editor);
    }) == P_OK;
}

bool PlimoEditor::PostToWindow(const std::weak_ptr<EditorLiveness>& liveness, std::function<void(PlimoEditor&)> work)
{
    std::shared_ptr<EditorLiveness> alive = liveness.lock();
    if (alive == nullptr)
        return false;
    std::lock_guard<std::mutex> locker(alive->lock);
    return alive->editor != nullptr && alive->editor->PostToWindow(std::move(work));
}

void PlimoEditor::RefreshTabList(TabSet::TabInfo* tab, bool reread, bool force)
{
    UIWindowLocker locker(Window(), false);
    if (tab == nullptr || IsSpecialTab(tab) || tab->folderCaches.Count() == 0)
        return;
    // The special lists are read where they are kept (the drives, the trash's folders).
    if (!reread || tab->folderCaches.ItemAt(0)->Path().StartsWith("#")) {
        applyListing(tab, nullptr, reread || force, reread);
        return;
    }
    // Without a window to hand a late answer to, the read is waited for here.
    TArray<FileInfo> fresh;
    if (fPostWindow.load() == nullptr)
        ReadFolderNative(tab->folderCaches.ItemAt(0)->Path(), fresh);
    else if (!readFolder(tab, force, fresh))
        return;
    applyListing(tab, &fresh, true);
}

void PlimoEditor::applyListing(TabSet::TabInfo* tab, TArray<FileInfo>* fresh, bool relist, bool rescan)
{
    FolderCache* cache = tab->folderCaches.ItemAt(0);
    if (relist) {
        // The reader's jobs and the rows still to come point into the listing: they go
        // before it is filled again.
        if (tab->fileList != nullptr)
            tab->fileList->DropPendingRows();
        settleFolderSizeReader(tab);
        if (ContentCache* contentCache = fServices.GetContentCache()) {
            const bool readSizes = tab->folderSettings.headers.ReadFolderSizesOption() != 0;
            if (fresh != nullptr)
                contentCache->MergeFreshListing(tab->folderSizeReader.get(), cache, tab->listing, *fresh, readSizes);
            else
                contentCache->ListTabEntries(tab->folderSizeReader.get(), cache, tab->listing, readSizes, rescan);
        }
    }
    for (FileInfo& entry : tab->listing)
        StoreFileElement(entry, nullptr);
    tab->UpdateSortedFileInfos(cache);
    SetupFileList(tab, cache, tab->sortedList);
    // The re-listing took the jobs of the rows on show, and changed files are stale.
    if (relist) {
        RequestShownTags(tab);
        RequestOrderingTags(tab);
    }
    UpdateSelectionSummary(tab);
    cache->NoteChange();
    if (tab->folderSizeReader)
        StartFolderSizeReader(*tab->folderSizeReader);
}

PlimoEditor::Relisting* PlimoEditor::findRelisting(const TabSet::TabInfo* tab)
{
    for (const std::unique_ptr<Relisting>& relisting : fRelistings) {
        if (relisting->tab == tab)
            return relisting.get();
    }
    return nullptr;
}

// The first report of a quiet tab asks for a re-listing a moment later and later reports
// join it; a re-listing waits at least as long after the last one as that one took.
void PlimoEditor::scheduleRelisting(TabSet::TabInfo* tab)
{
    int64 delay = kRelistingDelay;
    {
        std::lock_guard<std::mutex> locker(fRelistLock);
        Relisting* relisting = findRelisting(tab);
        if (relisting == nullptr) {
            fRelistings.push_back(std::make_unique<Relisting>());
            relisting = fRelistings.back().get();
            relisting->tab = tab;
        }
        if (relisting->scheduled)
            return;
        relisting->scheduled = true;
        const int64 pauseEnd = relisting->lastEnd + relisting->lastDuration;
        delay = std::max(delay, pauseEnd - SystemTime());
    }
    RunAsyncJob([liveness = fLiveness, tab, delay] {
        Snooze(delay);
        std::lock_guard<std::mutex> locker(liveness->lock);
        if (liveness->editor != nullptr)
            liveness->editor->PostToWindow([tab](PlimoEditor& editor) { editor.runRelisting(tab); });
    });
}

void PlimoEditor::runRelisting(TabSet::TabInfo* tab)
{
    {
        std::lock_guard<std::mutex> locker(fRelistLock);
        Relisting* relisting = findRelisting(tab);
        if (relisting == nullptr)
            return;
        relisting->scheduled = false;
    }
    const int64 start = SystemTime();
    {
        UIWindowLocker locker(Window(), false);
        if (IndexOfTab(tab) >= 0)
            RefreshTabList(tab, true, false);
    }
    const int64 end = SystemTime();
    std::lock_guard<std::mutex> locker(fRelistLock);
    if (Relisting* relisting = findRelisting(tab)) {
        relisting->lastEnd = end;
        relisting->lastDuration = end - start;
        ++relisting->count;
    }
}

void PlimoEditor::forgetRelisting(TabSet::TabInfo* tab)
{
    std::lock_guard<std::mutex> locker(fRelistLock);
    fRelistings.erase(std::remove_if(fRelistings.begin(), fRelistings.end(),
                          [tab](const std::unique_ptr<Relisting>& relisting) { return relisting->tab == tab; }),
        fRelistings.end());
}

int32 PlimoEditor::CountRelistings(const TabSet::TabInfo* tab)
{
    std::lock_guard<std::mutex> locker(fRelistLock);
    const Relisting* relisting = findRelisting(tab);
    return relisting != nullptr ? relisting->count : 0;
}

void PlimoEditor::FolderSizeUpdated(PlimoEditor* editor, UIElement* list, FileInfo* entry)
{
    if (editor == nullptr)
        return;
    UIWindowLocker locker(list != nullptr ? list->Window() : nullptr, false);
    if (TabSet::TabInfo* tab = editor->TabWithList(list))
        editor->UpdateSizeCell(tab, entry);
}

void PlimoEditor::FolderSizesFinished(PlimoEditor* editor, UIElement* list, FileInfo* entry)
{
    if (editor != nullptr)
        editor->RefreshTabAfterSizes(list, entry);
}

// The row's Content cells take the content once it is known.
void PlimoEditor::UpdateSizeCell(TabSet::TabInfo* tab, FileInfo* entry)
{
    auto* row = static_cast<UIFileListItem*>(entry->element);
    if (row == nullptr)
        return;
    RefreshRowPreviews(row, tab->folderSettings.verticalZoom);
    // The panel of the one selected entry was built before its tags arrived. Only tags now
    // current count: a file its extractors cannot read would build the panel, ask again
    // and arrive here again without end.
    FolderCache* folderCache = entry->GetFolderCache();
    if (tab->infoPanel != nullptr && row->IsSelected() && entry->file_cache != nullptr && folderCache != nullptr
        && folderCache->TagsCurrent(*entry->file_cache, int64(entry->size), entry->last_modified_date, true, true)
        && tab->fileList != nullptr && tab->fileList->CountSelectedItems() == 1)
        UpdateGetInfoDialog(tab, false);
}

// The rows of the tab's list (the rows code keeps what it can of them).
void PlimoEditor::SetupFileList(TabSet::TabInfo* tab, FolderCache*, TList<FileInfo*>& entries)
{
    // Rows are shown on the window's thread while the list is in the window, which the
    // editor empties before it goes.
    SetupFileListRows(*tab, entries, this, [this](UIList* list, const std::vector<UIFileListItem*>& rows) {
        requestTagsOfRows(TabWithList(list), rows);
    });
}

void PlimoEditor::SyncRowCells(TabSet::TabInfo* tab)
{
    SyncFileListCells(*tab);
}

void PlimoEditor::RefreshTabAfterSizesUnlocked(TabSet::TabInfo* tab)
{
    UIWindowLocker locker(Window(), false);
    if (tab == nullptr || IndexOfTab(tab) < 0 || tab->folderCaches.Count() == 0)
        return;
    FolderCache* cache = tab->folderCaches.ItemAt(0);
    const bool changed = tab->UpdateMaxima(cache);
    const FileHeaders::FileHeader* sort = tab->folderSettings.headers.SortHeader();
    if (sort != nullptr && (sort->kind == FileHeaders::kSize || sort->kind == FileHeaders::kSizeOnDisk)) {
        tab->UpdateSortedFileInfos(cache);
        SetupFileList(tab, cache, tab->sortedList);
    } else if (changed && tab->fileList != nullptr) {
        static_cast<UIElement*>(tab->fileList)->Invalidate();
    }
}
