// Making the previews of a tab's rows near the view, and the cells that hold their heights.
#include "editor/RowPreviews.h"

#include <algorithm>
#include <atomic>

#include "browser/ContentViews.h"
#include "browser/FileListCells.h"
#include "browser/LiveContentViews.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "ui/widgets/UIList.h"

namespace {

// Content cells start out empty with only their height held, and get their views once the row is
// shown or refreshed near the view. A Content cell whose element is null is the sole mark of a
// preview still to be made, so both the filling and the refreshing paths look for that pair. Rows
// that gain views are handed to the shared LiveContentViews, which is then told to give back views
// away from the list. The one piece of state kept here is the hook, called for a shown row whose
// content was evicted.
std::atomic<PreviewContentHook> sPreviewContent{nullptr};

bool isContentColumn(const FileHeaders::FileHeader* column)
{
    return column != nullptr && column->kind == FileHeaders::kContent;
}

// The column of the row's cell as the row places it: under the head of its index.
FileHeaders::FileHeader* headColumn(const UIFileListItem* row, int32 index)
{
    UIFileListHeader* header = row->Header();
    if (header == nullptr || header->CountHeads() == 0)
        return nullptr;
    // An index past the last head falls back to that head: with 3 heads, index 5 reads head 2. The
    // zero check above keeps this from becoming -1.
    return header->HeadAt(std::min(index, header->CountHeads() - 1)).header;
}

// The previews of the row's empty Content cells, made now; true when one was.
bool makePreviews(UIFileListItem* row)
{
    FileInfo* entry = row->Entry();
    bool made = false;
    for (int32 i = 0; entry != nullptr && i < row->CountCells(); i++) {
        if (row->CellAt(i).kind != FileHeaders::kContent || row->CellAt(i).element != nullptr)
            continue;
        FileHeaders::FileHeader* column = headColumn(row, i);
        UIElement* view = column != nullptr ? CreateFileListCell(*entry, *column) : nullptr;
        // A cell that gets no view stays empty, so a later call tries it again.
        if (view != nullptr) {
            row->SetCellElement(i, view);
            made = true;
        }
    }
    return made;
}

// Eviction alone is not enough: a row whose Content cells all still hold views needs nothing
// fetched.
bool lacksEvictedContent(const UIFileListItem* row)
{
    const FileInfo* entry = row->Entry();
    if (entry == nullptr || entry->file_cache == nullptr || !entry->file_cache->ContentEvicted())
        return false;
    for (int32 i = 0; i < row->CountCells(); i++) {
        if (row->CellAt(i).kind == FileHeaders::kContent && row->CellAt(i).element == nullptr)
            return true;
    }
    return false;
}

} // namespace

void SetPreviewContentHook(PreviewContentHook hook)
{
    sPreviewContent.store(hook);
}

void AddRowCellLeavingPreview(UIFileListItem* row, FileHeaders::FileHeader* column, int32 position)
{
    FileInfo* entry = row->Entry();
    if (!isContentColumn(column) || entry == nullptr) {
        AddFileListCell(row, column, position);
        return;
    }
    row->AddTextCell(position, "", column, 0, nullptr);
    const int32 count = row->CountCells();
    // The count is taken after the add, so a negative or too large position means the last cell:
    // with 4 cells now, -1 and 4 both give 3, while 1 stays 1.
    row->HoldCellHeight(position < 0 || position >= count ? count - 1 : position, ContentViewHeightOf(*entry));
}

void FillRowLeavingPreviews(UIFileListItem* row)
{
    UIFileListHeader* header = row->Header();
    if (row->Entry() == nullptr || header == nullptr)
        return;
    for (int32 i = 0; i < header->CountHeads(); i++)
        AddRowCellLeavingPreview(row, header->HeadAt(i).header, -1);
}

// Works from the entry and the heads alone, so the row's cells need not have been made. Without an
// entry, a header or a Content column it is 0.
float PreviewCeilingOf(const UIFileListItem* row)
{
    const UIFileListHeader* header = row->Header();
    const FileInfo* entry = row->Entry();
    for (int32 i = 0; entry != nullptr && header != nullptr && i < header->CountHeads(); i++) {
        if (isContentColumn(header->HeadAt(i).header))
            return ContentViewHeightOf(*entry);
    }
    return 0;
}

void ShowRowPreviews(UIList* list, UIFileListItem* row)
{
    // The cells must exist first, since makePreviews only fills cells the row already has.
    row->MakeCells();
    if (makePreviews(row)) {
        row->SetVerticalZoom(row->VerticalZoom());
    } else if (lacksEvictedContent(row)) {
        // One load serves both the test and the call, so a hook cleared from another thread in
        // between cannot lead to a call through null.
        if (PreviewContentHook wanted = sPreviewContent.load())
            wanted(row->Owner(), list, *row->Entry());
    }
    LiveContentViews& live = LiveContentViews::Shared();
    live.Admit(row);
    live.GiveBackAwayFrom(list);
}

void RefreshRowPreviews(UIFileListItem* row, float verticalZoom)
{
    FileInfo* entry = row->Entry();
    // Cells still to be made take the content as it is then; the row's height follows it.
    if (!row->CellsMade() || entry == nullptr) {
        row->SetVerticalZoom(verticalZoom);
        row->Invalidate();
        return;
    }
    UIList* list = row->List();
    const bool near = list != nullptr && LiveContentViews::IsNearView(list, row);
    // The order matters: a row away from the view, or in no list, makes no views and only has its
    // heights updated below.
    const bool made = near && makePreviews(row);
    const float height = ContentViewHeightOf(*entry);
    for (int32 i = 0; i < row->CountCells(); i++) {
        // Only cells still empty take the held height; those with a view are passed over.
        if (row->CellAt(i).kind == FileHeaders::kContent && row->CellAt(i).element == nullptr)
            row->HoldCellHeight(i, height);
    }
    // Shown before its content came, the row gets its previews when it comes back.
    if (!near)
        row->ReportWhenShownAgain();
    // Set after the views and held heights are in place, so the row works from the new ones.
    row->SetVerticalZoom(verticalZoom);
    if (made) {
        LiveContentViews& live = LiveContentViews::Shared();
        live.Admit(row);
        live.GiveBackAwayFrom(list);
    }
    row->Invalidate();
}
