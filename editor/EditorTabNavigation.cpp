// PlimoEditor: opening, re-pointing, closing and moving the tabs of a window, keeping the
// tab list, the strip and the tab contents in step, and each folder tab's watch.
#include "editor/PlimoEditor.h"

#include "app/PlimoApp.h"
#include "browser/UIModernTabs.h"
#include "editor/EditorAppServices.h"
#include "editor/EditorSpecialLists.h"
#include "files/ContentCache.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
#include "files/FolderSizeReader.h"
#include "platform/Memory.h"
#include "ui/widgets/UIStackView.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// The folder a tab opens: one trailing '/' removed, "/" kept.
PString tabFolder(const char* path)
{
    PString folder(path != nullptr ? path : "");
    if (folder.Length() > 1 && folder.LastChar() == '/')
        folder.RemoveLast(1);
    return folder;
}

bool showsParentButton(const PString& folder)
{
    return !folder.IsEmpty() && !folder.StartsWith("#") && !folder.IsTopLevelPath();
}

// Removes a tab from a list without deleting it.
void takeOutOfList(TObjectList<TabSet::TabInfo*>& list, int32 index)
{
    list.TList<TabSet::TabInfo*>::RemoveItemAt(index);
}

} // namespace

bool PlimoEditor::stripInWindow() const
{
    return tabStrip != nullptr && tabStrip->Window() != nullptr;
}

int32 PlimoEditor::maxTabWidth()
{
    return Services().Preferences().maxTabWidth;
}

void PlimoEditor::showInfo(const char* text)
{
    if (UIWindowBase* window = Window())
        window->ShowInfoMessage(PString(text));
}

void PlimoEditor::OpenNewTab(const char* path, bool select)
{
    const PString folder = tabFolder(path);
    if (folder.Equals("#settings")) {
        openSettingsTab(select);
        return;
    }
    if (FindSpecialList(folder) != nullptr) {
        openSpecialListTab(folder, select);
        return;
    }
    if (folder.IsEmpty() || folder.StartsWith("#"))
        return;
    if (TestFolder(folder) != P_OK) {
        showInfo(IsNetworkPath(folder.String()) ? "The network folder is not available!" : "The folder is not available!");
        return;
    }
    UIWindowLocker locker(Window());
    TabSet::TabInfo* tab = appendListTab(folder, folder.String(), nullptr, select, true, (tabs.value & 1) == 0);
    if (tab == nullptr)
        return;
    tabStrip->ShowParentButton(tab, showsParentButton(folder));
    AddTabWatcher(tab);
}

// A new tab record at the end of the list; with the strip in a window also its file list
// and its strip tab, whose pointer is the record unless a marker is given. Null while the
// window is not built (its restore makes the rest).
TabSet::TabInfo* PlimoEditor::appendListTab(const PString& folder, const char* title, void* marker, bool select,
    bool parentButton, bool fullTitle)
{
    auto* tab = new TabSet::TabInfo(folder.String());
    tabs.tabs.Add(tab);
    if (!stripInWindow())
        return nullptr;
    UIElement* element = PrepareFileListUI(tab, nullptr);
    tabContents->AddChild(element);
    tabStrip->AddTab(title, element, marker != nullptr ? marker : tab, select, parentButton, maxTabWidth(),
        tabStrip->FreeTabBit(), fullTitle);
    return tab;
}

void PlimoEditor::openSettingsTab(bool select)
{
    // A window walk: never under this window's lock.
    PlimoEditor* shower = nullptr;
    if (UIWindowBase* other = Services().GetSettingsWindow(&shower); other != nullptr && shower != nullptr) {
        UIWindowLocker locker(other);
        const int32 index = shower->tabStrip->FindTabIndexWithPointer(reinterpret_cast<void*>(kSettingsTab));
        if (index >= 0)
            shower->tabStrip->SelectTab(index);
        other->Raise();
        return;
    }
    UIWindowLocker locker(Window());
    if (!stripInWindow()) {
        tabs.tabs.Add(new TabSet::TabInfo("#settings"));
        return;
    }
    UIElement* view = Services().PrepareSettingsElement();
    if (view == nullptr)
        return;
    auto* tab = new TabSet::TabInfo("#settings");
    tab->contentElement = view;
    tabs.tabs.Add(tab);
    tabContents->AddChild(view);
    tabStrip->AddTab("Settings", view, reinterpret_cast<void*>(kSettingsTab), select, false, maxTabWidth(),
        tabStrip->FreeTabBit(), true);
}

void PlimoEditor::openSpecialListTab(const PString& folder, bool select)
{
    UIWindowLocker locker(Window());
    TabSet::TabInfo* tab = appendListTab(folder, SpecialFolderTitle(folder.String()).String(),
        SpecialTabForPath(folder), select, false, true);
    if (tab != nullptr && folder.Equals("#trash"))
        AddTabWatcher(tab);
}

void PlimoEditor::ChangeTabFolder(TabSet::TabInfo* tab, const char* path, bool addToHistory)
{
    if (tab == nullptr || IsSpecialTab(tab) || tab->folder.StartsWith("#"))
        return;
    const PString folder = tabFolder(path);
    if (folder.EqualsString(tab->folder) || folder.IsEmpty())
        return;
    const status_t status = TestFolder(folder);
    if (status != P_OK) {
        showInfo(status == P_ACCESS_DENIED ? "Access denied." : "Error opening folder");
        return;
    }
    stopTabWork(tab);
    UIWindowLocker locker(Window());
    if (UIWindowBase* window = Window())
        window->FinishFlyingTextControl(0);
    if (addToHistory)
        tab->history.Add(new PString(tab->folder));
    storeFolderSettings(tab);
    TList<FolderCache*> oldCaches(tab->folderCaches);
    tab->folderCaches.MakeEmpty();
    tab->folder = folder;
    UIElement* element = tab->contentElement;
    // The information panel lives in a window of its own and follows the new folder.
    UIElement* infoPanel = tab->infoPanel;
    forgetElements(tab);
    tab->contentElement = element;
    tab->infoPanel = infoPanel;
    tab->cursorRow = tab->anchorRow = -1;
    if (tabStrip != nullptr) {
        tabStrip->ShowParentButton(tab, showsParentButton(folder));
        tabStrip->SetTabTitle(tab, folder.String());
    }
    // The rows go with the old element's children before the entries they show.
    if (element != nullptr)
        element->RemoveAllChildren(false, true);
    tab->sortedList.MakeEmpty();
    tab->listing.SetCount(0);
    PrepareFileListUI(tab, element);
    AddTabWatcher(tab);
    releaseCaches(oldCaches);
    UpdateGetInfoDialog(tab, true);
}

void PlimoEditor::CloseTabAt(int32 index, TabSet::TabInfo* tab, bool removeButton)
{
    if (index < 0 || tab == nullptr)
        return;
    // Outside the window lock: an information window's thread ends before this goes on.
    closeInfoWindows(IsSpecialTab(tab) ? TabAt(index) : tab);
    UIWindowLocker locker(Window());
    TabSet::TabInfo* record = IsSpecialTab(tab) ? TabAt(index) : tab;
    if (record == nullptr || IndexOfTab(record) < 0)
        return;
    UIElement* element = tabStrip != nullptr ? tabStrip->TabElementAt(index) : nullptr;
    if (element == nullptr)
        element = record->contentElement;
    // The rows go before the entries they point at.
    if (element != nullptr && tabContents != nullptr)
        tabContents->RemoveElement(element);
    storeFolderSettings(record);
    ReleaseTab(record);
    tabs.tabs.RemoveItem(record);
    if (removeButton && tabStrip != nullptr)
        tabStrip->RemoveTab(index);
}

void PlimoEditor::DetachTab(TabSet::TabInfo* tab)
{
    if (tab == nullptr)
        return;
    closeInfoWindows(tab);
    UIWindowLocker locker(Window());
    const int32 index = IndexOfTab(tab);
    if (index < 0)
        return;
    UIElement* element = tabStrip != nullptr ? tabStrip->TabElementAt(index) : tab->contentElement;
    stopTabWork(tab);
    forgetRelisting(tab);
    storeFolderSettings(tab);
    if (const char* section = SectionNameOf(tab->folder))
        Services().StoreFolderSettings(section, tab->folderSettings);
    if (element != nullptr && tabContents != nullptr)
        tabContents->RemoveElement(element);
    tab->sortedList.MakeEmpty();
    tab->listing.SetCount(0);
    takeOutOfList(tabs.tabs, index);
    if (tabStrip != nullptr)
        tabStrip->RemoveTab(index);
    forgetElements(tab);
}

void PlimoEditor::OpenTabSet(const TabSet& set)
{
    {
        UIWindowLocker locker(Window());
        ReleaseTabs();
        if (tabStrip != nullptr)
            tabStrip->RemoveAllTabs();
        tabs.name = set.name;
        tabs.value = set.value;
        tabs.tabs.MakeEmpty();
        if (tabStrip != nullptr)
            tabStrip->ShowFullPaths((set.value & 1) == 0);
    }
    bool first = true;
    for (const TabSet::TabInfo* tab : set.tabs) {
        OpenNewTab(PString(tab->folder).String(), first);
        first = false;
    }
}

void PlimoEditor::moveTabToNewWindow(TabSet::TabInfo* tab)
{
    if (tab == nullptr || tabs.tabs.Count() < 2)
        return;
    const PRect frame = WindowFrame();
    DetachTab(tab);
    Services().OpenTabInNewWindow(tab, frame);
}

void PlimoEditor::stopTabWork(TabSet::TabInfo* tab)
{
    if (tab->changeWatcher != nullptr && watchers != nullptr)
        watchers->RemoveWatcher(tab->changeWatcher);
    tab->changeWatcher = nullptr;
    forgetFolderRead(tab);
    tab->folderSizeReader.reset();
}

// The columns go to the tab's own folder cache (for a special list its kind's cache, which
// the next list of that kind opens with).
void PlimoEditor::storeFolderSettings(TabSet::TabInfo* tab)
{
    ContentCache* cache = Cache();
    FolderCache* own = tab->folderCaches.First();
    if (cache == nullptr || own == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> locker(cache->Lock());
    own->settings.Assign(tab->folderSettings);
    own->MarkDirty();
}

void PlimoEditor::releaseCaches(const TList<FolderCache*>& caches)
{
    ContentCache* cache = Cache();
    if (cache == nullptr)
        return;
    for (FolderCache* folderCache : caches)
        cache->ReleaseFolderCache(folderCache);
    // A big folder's rows, previews and caches went with it: their pages go back now, not
    // whenever the heap's top happens to come free.
    if (!caches.IsEmpty())
        platform::ReturnFreedMemory();
}
