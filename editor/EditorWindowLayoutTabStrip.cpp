// PlimoEditor's tab strip: what its six notifications do to the window's tabs. The tab list
// and the strip stay index for index.
#include <algorithm>

#include "app/PlimoApp.h"
#include "browser/UIModernTabs.h"
#include "editor/EditorAppServices.h"
#include "editor/PlimoEditor.h"
#include "files/FileListDefaults.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

void PlimoEditor::wireTabStrip()
{
    tabStrip->onTabSelected = [this](UIModernTabs*, int32 index) { tabBecameCurrent(index); };
    tabStrip->onNewTabClicked
        = [this](UIModernTabs*, UIButton* button, int32 mouseButtons, int32) { newTabClicked(button, mouseButtons); };
    tabStrip->onCloseTab = [this](UIModernTabs*, int32 index) { closeTabClicked(index); };
    tabStrip->onParentFolder = [this](UIModernTabs*, int32 index) { parentFolderClicked(index); };
    tabStrip->onParentFolderDragHover = [this](UIModernTabs*, int32 index) { parentFolderClicked(index); };
    tabStrip->onTabsReordered = [this](UIModernTabs*) { tabsReordered(); };
}

// The layers of the window follow the current tab; a folder that went away closes its tab.
void PlimoEditor::tabBecameCurrent(int32 index)
{
    UIWindowBase* window = tabStrip->Window();
    const UIModernTabs::TabInfo* stripTab = tabStrip->TabAt(index);
    if (window == nullptr || stripTab == nullptr)
        return;
    UIWindowLocker locker(window, false);
    window->SetLayerOption(stripTab->idBit);
    void* pointer = stripTab->userPointer;
    if (IsSpecialTab(pointer))
        return;
    auto* tab = static_cast<TabSet::TabInfo*>(pointer);
    if (TestFolder(tab->folder) == P_OK)
        return;
    CloseTabAt(index, tab, true);
    window->ShowErrorMessage("Tab closed because the folder is not available anymore");
}

void PlimoEditor::newTabClicked(UIButton* button, int32 mouseButtons)
{
    if ((mouseButtons & 2) != 0) {
        OpenNewTab(fServices.Preferences().defaultNewTabFolder.String(), true);
        return;
    }
    openMenu(EditorMenu::NewTab, button);
}

// The folder goes to the front of the last closed folders (cut to the preference's count),
// the "#lastclosed" lists of every window follow, then the tab closes. The walk over the
// windows runs without this window's lock: it locks the window list, then each window.
void PlimoEditor::closeTabClicked(int32 index)
{
    bool remembered = false;
    TabSet::TabInfo* tab = nullptr;
    {
        UIWindowLocker locker(Window(), false);
        void* pointer = tabStrip->TabPointerAt(index);
        tab = IsSpecialTab(pointer) ? TabAt(index) : static_cast<TabSet::TabInfo*>(pointer);
        if (tab != nullptr && !IsSpecialTab(pointer)) {
            const size_t keep = size_t(std::max(fServices.Preferences().numberOfLastClosedTabs, int32(0)));
            PMutexLocker listLocker(FileListDefaultsLock());
            std::vector<PString>& folders = LastClosedFolders();
            folders.insert(folders.begin(), tab->folder);
            if (folders.size() > keep)
                folders.resize(keep);
            remembered = true;
        }
    }
    if (remembered)
        fServices.RefreshLastClosedTabs();
    CloseTabAt(index, tab, false);
}

void PlimoEditor::parentFolderClicked(int32 index)
{
    UIWindowLocker locker(Window(), false);
    void* pointer = tabStrip->TabPointerAt(index);
    if (pointer == nullptr || IsSpecialTab(pointer))
        return;
    auto* tab = static_cast<TabSet::TabInfo*>(pointer);
    if (!tab->folder.IsTopLevelPath())
        ChangeTabFolder(tab, tab->folder.ParentPath().String(), true);
}

// After a drag moved tabs in the strip, the tab list takes the strip's order.
void PlimoEditor::tabsReordered()
{
    UIWindowLocker locker(Window(), false);
    const int32 count = std::min(tabStrip->CountTabs(), tabs.tabs.Count());
    for (int32 i = 0; i < count; ++i) {
        void* pointer = tabStrip->TabPointerAt(i);
        if (stripPointerOf(tabs.tabs.ItemAt(i)) == pointer)
            continue;
        for (int32 j = 0; j < tabs.tabs.Count(); ++j) {
            if (stripPointerOf(tabs.tabs.ItemAt(j)) == pointer) {
                tabs.tabs.SwapItems(i, j);
                break;
            }
        }
    }
}

void* PlimoEditor::stripPointerOf(TabSet::TabInfo* tab)
{
    if (tab != nullptr && tab->folder.StartsWith("#"))
        return SpecialTabForPath(tab->folder);
    return tab;
}
