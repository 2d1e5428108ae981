// PlimoEditor: the selection of a tab's file list as the commands take it: full paths and
// entries, and the totals of the selection and of the listing.
#include "editor/PlimoEditor.h"

#include "browser/FileListEntryPath.h"
#include "browser/UIFileListItem.h"
#include "editor/EditorPathBarParts.h"
#include "files/FileFlags.h"
#include "files/FileInfo.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// The entries of the selected rows, in row order; read under the window lock.
TList<FileInfo*> selectedEntries(UIWindowBase* window, TabSet::TabInfo* tab)
{
    TList<FileInfo*> entries;
    UIList* list = tab != nullptr && !IsSpecialTab(tab) ? tab->fileList : nullptr;
    if (list == nullptr)
        return entries;
    UIWindowLocker locker(window, false);
    for (UIListItem* item : list->GetSelectedItems()) {
        auto* row = dynamic_cast<UIFileListItem*>(item);
        if (row != nullptr && row->Entry() != nullptr)
            entries.Add(row->Entry());
    }
    return entries;
}

} // namespace

void PlimoEditor::SelectedPaths(TabSet::TabInfo* tab, TList<PString*>& paths)
{
    for (FileInfo* entry : selectedEntries(Window(), tab))
        paths.Add(new PString(FileListEntryPath(*entry)));
}

void PlimoEditor::SelectedFileInfos(TabSet::TabInfo* tab, TList<FileInfo*>& entries)
{
    for (FileInfo* entry : selectedEntries(Window(), tab))
        entries.Add(entry);
}

EntryTotals PlimoEditor::SelectionTotals(const TabSet::TabInfo* tab)
{
    EntryTotals totals;
    if (tab == nullptr || IsSpecialTab(tab) || tab->fileList == nullptr)
        return totals;
    for (UIListItem* item : tab->fileList->GetSelectedItems()) {
        auto* row = dynamic_cast<UIFileListItem*>(item);
        if (row != nullptr && row->Entry() != nullptr)
            totals.Add(*row->Entry());
    }
    return totals;
}

EntryTotals PlimoEditor::ListingTotals(const TabSet::TabInfo* tab)
{
    EntryTotals totals;
    if (tab == nullptr || IsSpecialTab(tab))
        return totals;
    for (FileInfo* entry : tab->sortedList)
        totals.Add(*entry);
    // A listing's total is of sizes alone.
    totals.sizeOnDisk = 0;
    totals.recordBytes = 0;
    return totals;
}
