// Rebuilding a tab's rows and re-syncing their cells with the header.
#include "editor/EditorRows.h"

#include <cmath>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "browser/BrowserPreferences.h"
#include "browser/FileListCells.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "editor/RowPreviews.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"
#include "ui/widgets/UIList.h"

namespace {

constexpr uint32 kRowSelectedBit = 0x80000000;
constexpr uint32 kRowExpandedBit = 0x40000000;
constexpr int32 kSpareRows = 100;
// Rows on either side of a shown row that make their cells with it.
constexpr int32 kCellsAround = 100;
// A new list of more entries makes this many rows before it is drawn (more than any window
// shows) and the rest as the list's pending rows.
constexpr int32 kRowsBeforeFirstFrame = 256;

bool isFolderLike(const FileInfo& entry)
{
    return (entry.flags & (kFileFolder | kFileDrive)) != 0;
}

// A drag resting on a folder's row opens the folder: the list hears of the row as if it
// were invoked.
void armFolderDragOver(UIFileListItem* row)
{
    row->SetDragOverHandler(
        [](UIFileListItem* hovered) {
            FileInfo* entry = hovered->Entry();
            if (entry != nullptr && isFolderLike(*entry) && hovered->List() != nullptr)
                hovered->List()->NotifyItemChanged(hovered);
        },
        GetBrowserPreferences().dragOverFolderWait.load());
}

// The row's selected and expanded states live in bits 31 and 30 of its entry's flags; the
// row's own states win, since a new reading of the folder rewrites the flags.
void bindRowStates(UIFileListItem* row, FileInfo& entry)
{
    row->boundSelectedMask = &entry.flags;
    row->selectedBit = kRowSelectedBit;
    row->boundExpandedMask = &entry.flags;
    row->expandedBit = kRowExpandedBit;
    ChangeFileFlags(entry, kRowSelectedBit, row->IsSelected());
    ChangeFileFlags(entry, kRowExpandedBit, row->IsExpanded());
}

// A kept row's texts are made again: the entry's type or target may have changed. Cells
// still to be made will take the entry as it is then.
void refreshTextCells(UIFileListItem* row)
{
    if (!row->CellsMade())
        return;
    FileInfo* entry = row->Entry();
    for (int32 i = 0; i < row->CountCells(); i++) {
        const UIFileListItem::Cell& cell = row->CellAt(i);
        if (cell.element != nullptr || cell.column == nullptr || entry == nullptr)
            continue;
        const PString text = FileListCellText(*entry, *cell.column);
        if (text != cell.text) {
            row->RemoveCell(i);
            row->AddTextCell(i, text.String(), cell.column, 0, nullptr);
        }
    }
}

// Rows make their cells when the list first places them in view, together with the rows
// around them: new cells ask the window for a layout of every row, which scrolling then
// meets once per block of rows instead of at every step. A row in view gets its previews.
// The hook hears of the rows around that it has not heard of yet (a zoomed list made every
// row's cells before it showed them). Rows still pending are left to come.
void showRow(UIList* list, int32 index, const RowsShownHook& hook)
{
    auto* shown = dynamic_cast<UIFileListItem*>(list->ItemAt(index));
    if (shown == nullptr)
        return;
    if (!shown->CellsMade() || !shown->TagsAsked()) {
        const int32 last = std::min(list->CountMadeItems() - 1, index + kCellsAround);
        std::vector<UIFileListItem*> around;
        for (int32 i = std::max(0, index - kCellsAround); i <= last; i++) {
            auto* row = dynamic_cast<UIFileListItem*>(list->ItemAt(i));
            if (row == nullptr)
                continue;
            row->MakeCells();
            if (!row->MarkTagsAsked())
                around.push_back(row);
        }
        if (hook)
            hook(list, around);
    }
    ShowRowPreviews(list, shown);
}

// The vertical data position that puts the point `fraction` into row `index` at the
// list's middle; false when the list has no such row.
bool middlePositionOf(UIList* list, int32 index, float fraction, float* position)
{
    if (index < 0 || index >= list->CountItems())
        return false;
    float extra = 0;
    list->GetSpacing(nullptr, nullptr, &extra);
    float before = 0;
    for (int32 i = 0; i < index; i++)
        before += list->ItemAt(i)->PlacedElement()->Frame().Height() + extra;
    const float height = list->ItemAt(index)->PlacedElement()->Frame().Height();
    const float offset = std::floor(height * fraction + 0.5f);
    *position = offset + before - std::floor((list->Frame().Height() + 1) / 2);
    return true;
}

// A new row for the entry, its states bound, appended to the list.
UIFileListItem* addNewRow(UIList* list, FileInfo* entry, void* owner, UIFileListHeader* header, bool alternate,
    float zoom)
{
    auto* row = new UIFileListItem(owner, entry, header, nullptr);
    row->ResetPreferredSize();
    // The row's data names the file it was made for (not owned, never read).
    row->SetData(entry->file_cache);
    if (isFolderLike(*entry))
        armFolderDragOver(row);
    row->FillCellsWhenNeeded(FillRowLeavingPreviews, PreviewCeilingOf);
    row->SetAlternate(alternate);
    bindRowStates(row, *entry);
    list->AddItem(row, -1, nullptr, false);
    row->ResetPreferredSize();
    row->SetVerticalZoom(zoom);
    return row;
}

} // namespace

void SetupFileListRows(TabSet::TabInfo& tab, const TList<FileInfo*>& entries, void* owner, RowsShownHook shown)
{
    UIList* list = tab.fileList;
    if (list == nullptr)
        return;
    UIWindowBase* window = list->Window();
    UIWindowLocker locker(window);
    // A help bubble over the rows describes what is being listed anew.
    if (window != nullptr) {
        UIElement* described = window->HelpShownFor();
        if (described != nullptr && (described == list || list->IsAncestorOf(described)))
            window->HideHelp(0);
    }
    list->EnableLayout(false);
    if ((list->Options() & LIST_REPORT_SHOWN_ROWS) == 0)
        list->SetOptions(list->Options() | LIST_REPORT_SHOWN_ROWS);
    list->SetRowShownFunction([hook = std::move(shown)](UIList* shownIn, int32 index) {
        showRow(shownIn, index, hook);
    });

    // Rows still to come would show the entries as they were: the new rows replace them.
    list->DropPendingRows();
    TList<UIListItem*> previous;
    list->DetachAllItems(&previous, false);
    list->PrepareForItems(entries.Count() + kSpareRows, false);
    // Kept rows are found by the entry they showed; the pointers are only compared, since
    // a new reading of the folder may have moved or freed those entries.
    std::unordered_map<const FileInfo*, UIFileListItem*> keepable;
    if (tab.reuseRows) {
        keepable.reserve(size_t(previous.Count()));
        for (UIListItem* item : previous) {
            if (auto* row = dynamic_cast<UIFileListItem*>(item); row != nullptr && row->Entry() != nullptr)
                keepable.emplace(row->Entry(), row);
        }
    }
    std::unordered_set<UIListItem*> reused;
    for (FileInfo& entry : tab.listing)
        StoreFileElement(entry, nullptr);

    const float zoom = tab.folderSettings.verticalZoom;
    // A first list of many entries, shown from its top at rows of one height, makes only
    // what its first frame can show now: the other rows come as its pending rows, made
    // when anything asks for them or on the window's looper once the list has been drawn.
    const bool firstRowsFirst = previous.IsEmpty() && tab.topVisibleRow < 0 && zoom <= 0
        && entries.Count() > kRowsBeforeFirstFrame;
    const int32 madeNow = firstRowsFirst ? kRowsBeforeFirstFrame : entries.Count();
    bool alternate = true;
    for (int32 i = 0; i < madeNow; i++) {
        FileInfo* entry = entries.ItemAt(i);
        const auto kept = keepable.find(entry);
        // The same address may now hold another file: a row is kept only for the file
        // whose cache it was made with.
        if (kept == keepable.end() || kept->second->Data() != entry->file_cache) {
            addNewRow(list, entry, owner, tab.columnHeader, alternate, zoom);
            alternate = !alternate;
            continue;
        }
        UIFileListItem* row = kept->second;
        keepable.erase(kept);
        reused.insert(row);
        StoreFileElement(*entry, row);
        RefreshRowPreviews(row, zoom);
        refreshTextCells(row);
        row->SetAlternate(alternate);
        alternate = !alternate;
        bindRowStates(row, *entry);
        list->AddItem(row, -1, nullptr, row->Parent() == list);
        row->ResetPreferredSize();
        row->SetVerticalZoom(zoom);
    }
    if (madeNow < entries.Count()) {
        // The entries are the tab's listing as it is now: whoever reads the folder again
        // rebuilds the rows, which drops these first.
        std::vector<FileInfo*> rest(entries.begin() + madeNow, entries.end());
        const int32 count = int32(rest.size());
        const float rowHeight = list->ItemAt(madeNow - 1)->PlacedElement()->Frame().Height();
        list->SetPendingRows(count, rowHeight,
            [rest = std::move(rest), owner, header = tab.columnHeader, alternate, zoom](UIList* into) {
                into->EnableLayout(false);
                bool odd = alternate;
                for (FileInfo* entry : rest) {
                    addNewRow(into, entry, owner, header, odd, zoom);
                    odd = !odd;
                }
                into->EnableLayout(true);
            });
    }

    for (UIListItem* item : previous) {
        if (reused.count(item) != 0)
            continue;
        if (auto* row = dynamic_cast<UIFileListItem*>(item))
            row->ForgetEntry();
        list->RemoveChild(item->PlacedElement(), false);
    }

    float position = 0;
    const bool scroll = middlePositionOf(list, tab.topVisibleRow, tab.topVisibleFraction, &position);
    tab.topVisibleRow = -1;
    list->EnableLayout(true);
    if (scroll)
        list->SetDataPosition(PPoint(list->DataPosition().x, position), true);
}

void SyncFileListCells(TabSet::TabInfo& tab)
{
    UIList* list = tab.fileList;
    UIFileListHeader* header = tab.columnHeader;
    if (list == nullptr || header == nullptr)
        return;
    UIWindowLocker locker(list->Window());
    list->EnableLayout(false);
    FileHeaders& columns = tab.folderSettings.headers;
    for (int32 i = 0; i < header->CountHeads(); i++) {
        const int32 at = columns.IndexOfHeader(header->HeadAt(i).header);
        if (at >= 0 && at != i)
            columns.SwapHeaders(i, at);
    }

    auto belongsTo = [](const UIFileListItem::Cell& cell, const FileHeaders::FileHeader* column) {
        return column != nullptr && cell.column == column && cell.kind == column->kind;
    };
    const float zoom = tab.folderSettings.verticalZoom;
    bool withPreviews = false;
    for (int32 k = 0; k < header->CountHeads(); k++) {
        const FileHeaders::FileHeader* column = header->HeadAt(k).header;
        withPreviews = withPreviews || (column != nullptr && column->kind == FileHeaders::kContent);
    }
    for (int32 r = 0; r < list->CountItems(); r++) {
        auto* row = dynamic_cast<UIFileListItem*>(list->ItemAt(r));
        // Cells still to be made follow the header as it is then.
        if (row == nullptr || !row->CellsMade())
            continue;
        bool removed = false;
        for (int32 c = row->CountCells() - 1; c >= 0; c--) {
            bool shown = false;
            for (int32 k = 0; k < header->CountHeads() && !shown; k++)
                shown = belongsTo(row->CellAt(c), header->HeadAt(k).header);
            if (!shown) {
                row->RemoveCell(c);
                removed = true;
            }
        }
        if (removed)
            row->SetVerticalZoom(zoom);
        for (int32 k = 0; k < header->CountHeads(); k++) {
            FileHeaders::FileHeader* column = header->HeadAt(k).header;
            if (k >= row->CountCells()) {
                AddRowCellLeavingPreview(row, column, -1);
                continue;
            }
            if (belongsTo(row->CellAt(k), column))
                continue;
            int32 later = -1;
            for (int32 c = k + 1; c < row->CountCells() && later < 0; c++) {
                if (belongsTo(row->CellAt(c), column))
                    later = c;
            }
            if (later >= 0)
                row->SwapCells(k, later);
            else
                AddRowCellLeavingPreview(row, column, k);
        }
        // A new Content column: rows near the view get its previews now.
        if (withPreviews)
            RefreshRowPreviews(row, zoom);
    }
    list->EnableLayout(true);
}
