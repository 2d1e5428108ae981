// PlimoEditor: selecting rows of a tab by typed text, the row cursor of the keyboard, and a
// new folder made in the tab and renamed in place.
#include "editor/PlimoEditor.h"

#include <algorithm>

#include "browser/UIFileListItem.h"
#include "core/PFile.h"
#include "core/SystemTime.h"
#include "files/FolderCache.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int32 kShift = 1;
constexpr int32 kCtrl = 2;
constexpr uint64 kNewFolderExpiry = 2000000;

const char* nameOfRow(UIListItem* item)
{
    auto* row = dynamic_cast<UIFileListItem*>(item);
    return row != nullptr && row->Entry() != nullptr ? row->Entry()->name.String() : nullptr;
}

int32 lastSelected(const UIList& list)
{
    for (int32 i = list.CountItems() - 1; i >= 0; i--) {
        if (list.ItemAt(i)->IsSelected())
            return i;
    }
    return -1;
}

bool listingHasName(const TArray<FileInfo>& listing, const PString& name)
{
    for (const FileInfo& entry : listing) {
        if ((entry.flags & kFileVanished) == 0 && name.Equals(entry.name))
            return true;
    }
    return false;
}

} // namespace

void PlimoEditor::SelectBestMatch(TabSet::TabInfo* tab, const PString& text)
{
    UIList* list = tab != nullptr ? tab->fileList : nullptr;
    if (list == nullptr)
        return;
    UIWindowLocker locker(Window());
    list->EnableLayout(false);
    int32 best = -1;
    int32 bestScore = 0;
    for (int32 i = 0; i < list->CountItems(); i++) {
        const char* name = nameOfRow(list->ItemAt(i));
        const int32 score = name != nullptr ? PString(name).CommonPrefixLength(text, false) : 0;
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best >= 0) {
        list->DeselectAllExcept(best);
        list->SelectItemAt(best, true);
    }
    list->EnableLayout(true);
    if (best >= 0)
        list->ScrollToItem(list->ItemAt(best), 0);
}

void PlimoEditor::SelectMatching(TabSet::TabInfo* tab, const PString& text)
{
    UIList* list = tab != nullptr ? tab->fileList : nullptr;
    if (list == nullptr)
        return;
    UIWindowLocker locker(Window());
    list->EnableLayout(false);
    list->DeselectAllExcept(-1);
    const bool mask = text.HasChar('*') || text.HasChar('?');
    int32 first = -1;
    for (int32 i = 0; i < list->CountItems(); i++) {
        const char* name = nameOfRow(list->ItemAt(i));
        if (name == nullptr)
            continue;
        const bool matches = mask ? MatchWildcard(text.String(), name) : PString(name).ContainsString(text, false);
        if (!matches)
            continue;
        list->SelectItemAt(i, false);
        if (first < 0)
            first = i;
    }
    list->SendPendingChange();
    list->EnableLayout(true);
    if (first >= 0)
        list->ScrollToItem(list->ItemAt(first), 0);
}

void PlimoEditor::SelectAllRows(TabSet::TabInfo* tab, bool all)
{
    UIList* list = tab != nullptr ? tab->fileList : nullptr;
    if (list == nullptr)
        return;
    UIWindowLocker locker(Window());
    if (all)
        list->SelectAll();
    else
        list->DeselectAllExcept(-1);
}

void PlimoEditor::MoveCursorByRow(TabSet::TabInfo* tab, bool up, int32 modifiers)
{
    if ((modifiers & kCtrl) == 0) {
        moveCursor(tab, up, false, modifiers);
        return;
    }
    if (tab == nullptr || IsSpecialTab(tab))
        return;
    if (!up) {
        moveTabToNewWindow(tab);
        return;
    }
    if (!tab->folder.StartsWith("#") && !tab->folder.IsTopLevelPath())
        ChangeTabFolder(tab, tab->folder.ParentPath().String(), true);
}

void PlimoEditor::MoveCursorByPage(TabSet::TabInfo* tab, bool up, int32 modifiers)
{
    moveCursor(tab, up, true, modifiers);
}

void PlimoEditor::moveCursor(TabSet::TabInfo* tab, bool up, bool page, int32 modifiers)
{
    UIList* list = tab != nullptr && !IsSpecialTab(tab) ? tab->fileList : nullptr;
    if (list == nullptr || list->CountItems() == 0)
        return;
    UIWindowLocker locker(Window());
    const int32 count = list->CountItems();
    const bool shift = (modifiers & kShift) != 0;
    const int32 first = list->IndexOfNthSelected(0);
    if (first < 0) {
        int32 row = 0;
        if (page && up)
            row = (modifiers & kCtrl) != 0 ? 0 : list->FirstVisibleIndex();
        else if (page)
            row = (modifiers & kCtrl) != 0 ? count - 1 : list->LastVisibleIndex();
        list->SelectItemAt(row, true);
        tab->cursorRow = tab->anchorRow = row;
        return;
    }
    int32 cursor = tab->cursorRow;
    int32 anchor = tab->anchorRow;
    if (cursor < 0 || cursor >= count || first == lastSelected(*list))
        cursor = anchor = first;
    if (!shift)
        anchor = -1;
    else if (anchor < 0)
        anchor = cursor;
    const int32 step = page ? std::max(1, list->LastVisibleIndex() - list->FirstVisibleIndex()) : 1;
    if (up ? cursor <= 0 : cursor >= count - 1) {
        tab->cursorRow = cursor;
        tab->anchorRow = anchor;
        return;
    }
    const int32 old = cursor;
    cursor = std::clamp(up ? cursor - step : cursor + step, 0, count - 1);
    if (!shift) {
        list->DeselectAllExcept(cursor);
        list->SelectItemAt(cursor, true);
    } else if (up ? cursor < anchor : anchor < cursor) {
        if (page)
            list->SelectRange(up ? cursor : old, up ? anchor : cursor, true);
        else
            list->SelectItemAt(cursor, true);
    } else if (page) {
        list->DeselectRange(up ? cursor + 1 : old, up ? old : cursor - 1, true);
    } else {
        list->DeselectItemAt(old);
    }
    tab->cursorRow = cursor;
    tab->anchorRow = anchor;
    if (!list->IsItemVisible(cursor))
        list->ScrollToItem(list->ItemAt(cursor), up ? 1 : 2);
}

void PlimoEditor::CreateNewFolder(TabSet::TabInfo* tab)
{
    if (tab == nullptr || IsSpecialTab(tab) || tab->fileList == nullptr || tab->folderCaches.IsEmpty())
        return;
    PString name("New Folder");
    for (int32 number = 2; number <= 99 && listingHasName(tab->listing, name); number++)
        name = PString::Format("New Folder %d", int(number));
    const PString folder = tab->folderCaches.First()->Path();
    const PString path = folder.IsTopLevelPath() ? PString("/").Plus(name.String())
                                                 : folder.Plus("/").Plus(name.String());
    ExpectChange(tab, kNewFolderExpiry, FS_MKDIR, path.String());
    PFile parent;
    if (parent.SetTo(folder.String(), 0) != P_OK || parent.CreateSubFolder(name.String(), nullptr) != P_OK) {
        if (UIWindowBase* window = Window())
            window->ShowAlert("Error", "Folder could not be created.", true);
        return;
    }
    RefreshTabList(tab, true, false);
    UIWindowLocker locker(Window());
    FileInfo* entry = tab->FindFileInfo(name.String());
    UIList* list = tab->fileList;
    auto* row = entry != nullptr ? static_cast<UIFileListItem*>(entry->element) : nullptr;
    const int32 index = row != nullptr && list != nullptr ? list->IndexOf(row) : -1;
    if (index < 0)
        return;
    list->DeselectAllExcept(-1);
    list->SelectItemAt(index, true);
    list->ScrollToItem(row, 0);
    row->StartRenaming();
}
