// The folder tree's rows: the display order, the rows of each level, a refresh from the
// disk, and the reading of folders when rows are expanded (on the window's thread for one
// row, on the reader thread for many).
#include <algorithm>

#include "browser/BrowserPreferences.h"
#include "browser/UIFileBrowser.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"
#include "draw/RichText.h"
#include "draw/VisibleText.h"

namespace {

// Turns the flat list of folder records into the nested rows of the tree. SortBy orders the
// records and rebuilds the rows through addRows, while RefreshTree rereads the open folders and
// adds the rows in reading order. The record flags hold what is read and expanded, so a rebuild
// can restore both. Expanding one row reads its folder at once; expanding many queues record ids,
// which readQueued works through without holding the window lock during the disk read.
constexpr const char* kReadingText = "Reading folders...";
// Microseconds a stop waits for a read under way before it gives up.
constexpr int64 kReaderStopWait = 2000000;

bool isRead(const FolderRecord& record)
{
    return (record.flags & FolderRecord::kRead) != 0;
}

bool isExpanded(const FolderRecord& record)
{
    return (record.flags & FolderRecord::kExpanded) != 0;
}

void setExpandedFlag(FolderRecord& record, bool expanded)
{
    if (expanded)
        record.flags |= FolderRecord::kExpanded;
    else
        record.flags &= ~FolderRecord::kExpanded;
}

// Takes the window lock for the reader thread, giving up once the thread is asked to stop
// (its owner may hold the lock while it waits for the thread).
bool lockForReader(UIWindowBase* window, const ProcessorState<uint32>* state)
{
    // The stop flag is looked at only after a failed try, so a free lock is taken even when a stop
    // was asked for. On true the caller holds the lock and must unlock the window itself; on false
    // it holds nothing.
    while (!window->TryLockWindow()) {
        if (state->stop.load() != 0)
            return false;
        Snooze(2000);
    }
    return true;
}

} // namespace

void UIFileBrowser::SortBy(bool rebuild)
{
    // The pointers are borrowed from fRecords, so the list is refilled from scratch. Records with
    // an empty name are left out and get no row.
    fSortedRecords.MakeEmpty();
    for (const std::unique_ptr<FolderRecord>& record : fRecords)
        if (record->name[0] != 0)
            fSortedRecords.Add(record.get());
    if (!rebuild)
        return;
    // Only the order among siblings shows, because addRows picks the records of one parent at a
    // time.
    fSortedRecords.Sort([](const FolderRecord* a, const FolderRecord* b) {
        if (a->parentId != b->parentId)
            return StrCaseCmp(a->path.String(), b->path.String()) < 0;
        return StrCaseCmp(a->name, b->name) < 0;
    });
    UIWindowLocker locker(window(), false);
    fList->EnableLayout(false);
    const PPoint position = fList->DataPosition();
    fList->DeleteAllItems();
    addRows(0, nullptr);
    fList->FilterAllItems();
    fList->SetDataPosition(position, true);
    fList->EnableLayout(true);
}

UITextListItem* UIFileBrowser::rowFor(FolderRecord& record)
{
    if (record.row == nullptr) {
        record.row = new UITextListItem(RichText::Escape(VisibleText(record.name).String()), fFolderFont);
        // A rebuild empties the list with DeleteAllItems and then adds the same row again from the
        // record, so the list must not delete it.
        record.row->SetKeptByOwner(true);
        record.row->SetData(&record);
    }
    return record.row;
}

// A row of an unread folder holds the placeholder until the folder is listed.
void UIFileBrowser::giveExpander(FolderRecord& record, bool placeholder)
{
    UITextListItem* row = record.row;
    row->SetExpandable(true);
    if (placeholder) {
        UIListItem* reading = fList->AddTextItem(kReadingText, -1, row);
        reading->SetDragMode(1);
    }
    // An unread folder counts as having subfolders, so that it can be opened. A read folder
    // without any loses its expander and is shown closed, whatever its expanded flag says.
    const bool hasFolders = !isRead(record) || record.subfolderCount > 0;
    row->SetExpandable(hasFolders);
    row->SetExpanded(hasFolders && isExpanded(record));
}

void UIFileBrowser::addRows(uint32 parentId, UIListItem* parentRow)
{
    for (FolderRecord* record : fSortedRecords) {
        if (record->parentId != parentId)
            continue;
        fList->AddItem(rowFor(*record), -1, parentRow);
        if (!isRead(*record)) {
            giveExpander(*record, true);
            continue;
        }
        // The children go in first, so the expanded state is set on a row that already has them.
        addRows(record->id, record->row);
        giveExpander(*record, false);
    }
}

void UIFileBrowser::refreshLevel(uint32 parentId, const std::vector<PString>& expanded)
{
    // New records are appended, so the level just read is the range from first to last, fixed
    // before the recursion appends more: 3 top folders take 0 to 2, and the subfolders of folder 0
    // start at 3. The reference to a record stays good while the vector grows, because the vector
    // holds pointers.
    const size_t first = fRecords.size();
    readSubFolders(parentId, true);
    const size_t last = fRecords.size();
    for (size_t i = first; i < last; i++) {
        FolderRecord& record = *fRecords[i];
        if (std::find_if(expanded.begin(), expanded.end(), [&](const PString& path) { return path.Equals(record.path.String()); })
            == expanded.end())
            continue;
        record.flags |= FolderRecord::kExpanded;
        refreshLevel(record.id, expanded);
    }
}

void UIFileBrowser::RefreshTree()
{
    // The paths are noted before resetRecords, since refreshLevel matches the newly read folders
    // against them.
    std::vector<PString> expanded;
    for (const std::unique_ptr<FolderRecord>& record : fRecords)
        if (isExpanded(*record))
            expanded.push_back(record->path);
    UIWindowLocker locker(window(), false);
    fList->EnableLayout(false);
    resetRecords();
    fList->DeleteAllItems();
    refreshLevel(0, expanded);
    // Rows in listing order: a refresh does not sort.
    for (const std::unique_ptr<FolderRecord>& record : fRecords) {
        // A parent stands before its subfolders in fRecords, because refreshLevel reads a level
        // before it goes deeper. The parent's row is therefore already made when a child needs it.
        UIListItem* parentRow = nullptr;
        if (record->parentId != 0) {
            FolderRecord* parent = findRecord(record->parentId);
            parentRow = parent != nullptr ? parent->row : nullptr;
        }
        fList->AddItem(rowFor(*record), -1, parentRow);
        // Marking expanded folders as read keeps the next loop from adding a placeholder beside
        // their subfolders.
        if (isExpanded(*record))
            record->flags |= FolderRecord::kRead;
    }
    for (const std::unique_ptr<FolderRecord>& record : fRecords)
        giveExpander(*record, !isRead(*record));
    fList->FilterAllItems();
    fList->EnableLayout(true);
}

void UIFileBrowser::expansionChanged(int32 index)
{
    if (index >= 0) {
        FolderRecord* record = recordOfRow(fList->ItemAt(index));
        if (record == nullptr)
            return;
        // The flag must be set before SortBy, which takes the expanded state of the rebuilt rows
        // from it.
        setExpandedFlag(*record, record->row->IsExpanded());
        if (!isRead(*record)) {
            readSubFolders(record->id, GetBrowserPreferences().systemFilesOption.load() != 0);
            SortBy(true);
        }
        return;
    }
    if (fReader == nullptr) {
        fReader = std::make_unique<ProcessorThread<uint32>>("folder tree reader", kReaderStopWait, false, true);
        // The state outlives the owner's stop, which empties the owner's pointer to it.
        const ProcessorState<uint32>* state = fReader->SharedState();
        fReader->SharedState()->jobFunction = [this, state](uint32& id) { return readQueued(id, state); };
    }
    UIWindowLocker locker(window(), false);
    for (int32 i = 0; i < fList->CountItems(); i++) {
        FolderRecord* record = recordOfRow(fList->ItemAt(i));
        if (record == nullptr)
            continue;
        setExpandedFlag(*record, record->row->IsExpanded());
        if (!isRead(*record))
            fReader->AddJob(record->id);
    }
}

bool UIFileBrowser::readQueued(uint32 id, const ProcessorState<uint32>* state)
{
    UIWindowBase* window = this->window();
    PString path;
    {
        if (window != nullptr && !lockForReader(window, state))
            return false;
        const FolderRecord* record = findRecord(id);
        if (record != nullptr && !isRead(*record))
            path = record->path;
        if (window != nullptr)
            window->UnlockWindow();
    }
    // The path stays empty when the record is gone or was read after it was queued; the job then
    // counts as done.
    if (path.IsEmpty())
        return true;
    Listing names;
    const bool listed = listFolder(path, GetBrowserPreferences().systemFilesOption.load() != 0, names);
    if (window != nullptr && !lockForReader(window, state))
        return false;
    {
        UIWindowLocker locker(window, false);
        // The lock was not held during the disk read, so the record is looked up again. If it has
        // gone or been read meanwhile, the names just listed are dropped.
        const FolderRecord* record = findRecord(id);
        if (listed && record != nullptr && !isRead(*record)) {
            addRecords(id, names);
            SortBy(true);
        }
    }
    if (window != nullptr)
        window->UnlockWindow();
    return true;
}
