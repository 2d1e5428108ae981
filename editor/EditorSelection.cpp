// PlimoEditor: the selection of a tab's file list as the commands take it: full paths and
// entries, the row that shows an entry, and the totals of the selection and of the listing.
#include "editor/PlimoEditor.h"

#include <cstring>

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

void PlimoEditor::GetSelectedPathCopies(TabSet::TabInfo* tab, TList<char*>& paths)
{
    for (FileInfo* entry : selectedEntries(Window(), tab))
        paths.Add(strdup(FileListEntryPath(*entry).String()));
}

UIFileListItem* PlimoEditor::FindRowForFileInfo(const TabSet::TabInfo* tab, const FileInfo* entry)
{
    if (entry == nullptr || tab == nullptr || IsSpecialTab(tab) || tab->fileList == nullptr)
        return nullptr;
    UIList* list = tab->fileList;
    for (int32 i = 0; i < list->CountItems(); i++) {
        auto* row = dynamic_cast<UIFileListItem*>(list->ItemAt(i));
        if (row != nullptr && row->Entry() == entry)
            return row;
    }
    return nullptr;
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
    // A listing's total is of sizes alone (and the record bytes of a hundred thousand
    // files took longer than sorting them).
    for (FileInfo* entry : tab->sortedList)
        totals.AddSizes(*entry);
    totals.sizeOnDisk = 0;
    return totals;
}
