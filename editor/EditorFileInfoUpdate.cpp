// PlimoEditor: the selection a panel is built from, and rebuilding a tab's open panel in
// place when its selection or folder changes.
#include "editor/EditorFileInfo.h"

#include "app/PlimoApp.h"
#include "browser/FileListEntryPath.h"
#include "browser/UIFileListItem.h"
#include "editor/EditorAppServices.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITabView.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// The order of the tests decides: an entry flagged both drive and link gives its root path. A link
// entry without a target gives an empty path but still counts as selected.
PString selectionPathOf(const FileInfo& entry)
{
    if ((entry.flags & kFileDrive) != 0)
        return PString(entry.RootPath());
    if ((entry.flags & kFileLinkEntry) != 0)
        return PString(entry.target != nullptr ? entry.target : "");
    return FileListEntryPath(entry);
}

// Looks only at the panel's first child; a panel that starts with anything else gives null, and
// keepPages then carries nothing over.
UITabView* tabViewOf(UIElement* panel)
{
    return panel != nullptr ? dynamic_cast<UITabView*>(panel->ChildAt(0)) : nullptr;
}

// The new panel takes the old one's page sizes (by page title) and its shown page.
void keepPages(UIElement* oldPanel, UIElement* newPanel)
{
    UITabView* oldView = tabViewOf(oldPanel);
    UITabView* newView = tabViewOf(newPanel);
    if (oldView == nullptr || newView == nullptr)
        return;
    // Selecting first: leaving a page records its (not yet laid out) frame as the size.
    const int32 current = oldView->CurrentTab();
    // The shown page is matched by index, unlike the sizes: with page 2 open and only two pages in
    // the new panel, 2 < 2 fails and the new panel stays on its own first choice.
    if (current >= 0 && current < newView->CountTabs())
        newView->SelectTab(current, true);
    for (int32 i = 0; i < oldView->CountTabs(); i++) {
        float width = 0, height = 0;
        PString title;
        if (oldView->GetPageSize(i, &width, &height, &title) && width > 0 && height > 0)
            newView->SetPageSize(title.String(), width, height);
    }
}

} // namespace

// Never returns null: without a tab or list the selection is just empty. Each item keeps the row's
// entry pointer, not a copy, so it must not be used after the listing is filled again.
std::unique_ptr<PlimoEditor::InfoSelection> PlimoEditor::GetSelectedItems(TabSet::TabInfo* tab)
{
    auto selection = std::make_unique<InfoSelection>(true);
    if (tab == nullptr || tab->fileList == nullptr)
        return selection;
    for (UIListItem* item : tab->fileList->GetSelectedItems()) {
        auto* row = dynamic_cast<UIFileListItem*>(item);
        FileInfo* entry = row != nullptr ? row->Entry() : nullptr;
        if (entry == nullptr)
            continue;
        auto* one = new FilenameAndInfo;
        one->path = selectionPathOf(*entry);
        one->info = entry;
        selection->Add(one);
    }
    return selection;
}

void PlimoEditor::UpdateGetInfoDialog(TabSet::TabInfo* tab, bool clearSelection)
{
    if (tab == nullptr || fServices.Preferences().autoUpdateGetInfo == 0)
        return;
    UIElement* oldPanel = tab->infoPanel;
    UIWindowBase* window = InfoPanelWindow(tab, oldPanel);
    if (window == nullptr || !window->IsOpen()) {
        // A panel that is still registered for this tab but has no open window keeps its pointer;
        // only one that is gone is forgotten.
        if (!IsInfoPanelOf(tab, oldPanel))
            tab->infoPanel = nullptr;
        return;
    }
    std::unique_ptr<InfoSelection> selection
        = clearSelection ? std::make_unique<InfoSelection>(true) : GetSelectedItems(tab);
    // Counted now because the call below moves the selection away.
    const bool empty = selection->Count() == 0;
    PString title;
    UIElement* panel = tab->folder.Equals("#drives") ? PrepareDriveInfoElement(tab, std::move(selection), title)
                                                     : PrepareFileInfoElement(tab, std::move(selection), title, empty);
    if (panel == nullptr) {
        // No panel for this selection (two drives): the open one stays and keeps following.
        tab->infoPanel = oldPanel;
        return;
    }
    UIWindowLocker locker(window);
    UIElement* holder = oldPanel->Parent();
    if (!locker.IsLocked() || holder == nullptr || !window->HasElement(oldPanel) || !IsInfoPanelOf(tab, oldPanel)) {
        // The new panel was never attached to a parent, so nothing else would delete it.
        tab->infoPanel = IsInfoPanelOf(tab, oldPanel) ? oldPanel : nullptr;
        delete panel;
        return;
    }
    window->CloseAllLayers();
    // Must come before the old panel is deleted, since the sizes and the shown page are read from
    // it.
    keepPages(oldPanel, panel);
    holder->ReplaceChild(oldPanel, panel, true);
    // The InfoPanelRoot destructor takes sPanelsLock to unregister itself, so this delete must not
    // run with that lock held.
    delete oldPanel;
    tab->infoPanel = panel;
}
