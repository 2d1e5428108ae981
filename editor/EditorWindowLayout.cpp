// PlimoEditor's window layout: the top bar with its buttons and the tab strip, the folder
// tree with its splitter, the stack that shows the current tab, the restored tabs, and
// showing and hiding the folder tree.
#include <cmath>

#include "app/BuildInfo.h"
#include "app/PlimoApp.h"
#include "browser/UIFileBrowser.h"
#include "browser/UIModernTabs.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "editor/EditorAppServices.h"
#include "editor/PlimoEditor.h"
#include "files/ContentCache.h"
#include "files/FolderReader.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/ResizeBar.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UIStackView.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

// One icon button of the top bar.
struct EditorTopBarButton {
    const char* label;
    int32 icon;
    bool momentary;
    const char* help;
    float scale;
    uint32 colorToken;
};

namespace {

constexpr uint32 kWindowBackgroundToken = 0xf00000;
constexpr uint32 kButtonHoverToken = 0xa30000;
constexpr int32 kTabStripOptions = 247;
constexpr int32 kTabStripColorIcons = 0x100;
constexpr int32 kSplitterOptions = 41;
constexpr float kMinimumTreeWidth = 16;

constexpr EditorTopBarButton kMenuButton = {"M", 'menu', false, "Tab sets and other options", 0.5f, 0x300000};
constexpr EditorTopBarButton kTreeButton = {
    "F", 'stru', false, "Folder tree\n\n[b]Ctrl-F[/b] to toggle folder tree", 0.6f, 0x3f0000};
constexpr EditorTopBarButton kFavouritesButton = {"F", 'hear', false, "Favourite folders", 0.8f, 0x310000};
constexpr EditorTopBarButton kSettingsButton = {"S", 'gear', true,
    "Open 'Settings' tab\n\nWhen the settings are already open in another\nwindow, the window is brought to front.",
    0.7f, 0x410000};

PlimoEditor::MenuBuilder& menuBuilder(PlimoEditor::EditorMenu menu)
{
    static PlimoEditor::MenuBuilder builders[3];
    return builders[int32(menu)];
}

} // namespace

void PlimoEditor::SetMenuBuilder(EditorMenu menu, MenuBuilder builder)
{
    menuBuilder(menu) = builder;
}

status_t PlimoEditor::TestFolder(const PString& folder)
{
    return IsNetworkPath(folder.String()) ? FolderExists(folder) : NtFolderExists(folder);
}

UIButton* PlimoEditor::makeTopBarButton(const EditorTopBarButton& look)
{
    const int32 size = int32(FontManager::Get()->LineHeight(nullptr, nullptr));
    const uint32 colour
        = fServices.Preferences().useColorIcons != 0 ? UIColorManager::Get()->GetColor(look.colorToken) : 0;
    auto* button = new UIButton(look.label, nullptr);
    button->SetIconButton(look.icon, look.icon, look.momentary, look.help, size, look.scale, colour, 0);
    button->SetRoundHighlight(kButtonHoverToken, size / 2, false);
    return button;
}

UIElement* PlimoEditor::PrepareUI()
{
    auto* editorRoot = new EditorRoot();
    editorRoot->editor = this;
    root = editorRoot;
    root->SetSpacing(0);
    buildTopBar();
    buildLowerGroup();
    treeOpen = 1;
    ShowFolderTree(fServices.Preferences().browserOpenState != 0, true);
    if (tabs.tabs.Count() > 0)
        rebuildRestoredTabs();
    root->SetUserData(this);
    return root;
}

void PlimoEditor::buildTopBar()
{
    auto* topBar = new UIColorBox(kWindowBackgroundToken, 0);
    topBar->SetGroupType(1);
    const int64 hoverDelay = fServices.Preferences().dragOverMenusWait;

    auto* buttons = new UIElement(1, "editor_buttons", 0, 0);
    buttons->SetSpacing(0);
    menuButton = makeTopBarButton(kMenuButton);
    menuButton->SetHandler([this](UIButton* button) { openMenu(EditorMenu::TabSets, button); });
    menuButton->SetDragHoverHandler(hoverDelay, [](UIButton* button) { button->Invoke(); });
    treeButton = makeTopBarButton(kTreeButton);
    treeButton->SetHandler([this](UIButton*) { ShowFolderTree(treeOpen == 0, false); });
    treeButton->SetDragHoverHandler(hoverDelay, [this](UIButton*) { treeButtonDragHover(); });
    favouritesButton = makeTopBarButton(kFavouritesButton);
    favouritesButton->SetHandler([this](UIButton* button) { openMenu(EditorMenu::Favourites, button); });
    favouritesButton->SetDragHoverHandler(hoverDelay, [](UIButton* button) { button->Invoke(); });
    buttons->AddChild(menuButton);
    buttons->AddChild(treeButton);
    buttons->AddChild(favouritesButton);
    topBar->AddChild(buttons);

    const bool colourIcons = fServices.Preferences().useColorIcons != 0;
    tabStrip = new UIModernTabs(kTabStripOptions | (colourIcons ? kTabStripColorIcons : 0));
    wireTabStrip();
    topBar->AddChild(tabStrip);
    settingsButton = makeTopBarButton(kSettingsButton);
    settingsButton->SetHandler([this](UIButton*) { OpenNewTab("#settings", true); });
    topBar->AddChild(settingsButton);
    topBar->FixHeightToPreferred();
    root->AddChild(topBar);

    tabContents = new UIStackView();
    tabStrip->stackView = tabContents;
}

void PlimoEditor::buildLowerGroup()
{
    auto* lower = new UIElement(1, "editor_lower", 1, 0);
    lower->SetSpacing(0);
    fTreeOwner = std::make_unique<EditorTreeOwner>(*this);
    folderTree = new UIFileBrowser(fServices.ApplicationContext(), fTreeOwner.get(),
        treeState.Size() > 0 ? &treeState : nullptr);
    treeElement = folderTree->RootElement();
    treeElement->SetLayoutRule(UI_SET_PREFW | UI_SET_MINW | UI_SET_MAXW, treeWidth);
    // A hidden tree takes no room: the tab contents reach the window's left edge. (Held at
    // no width instead, the tree's box keeps its least width of one pixel, a column nobody
    // draws, which shows whatever the window's surface held there before.)
    treeElement->SetFlags(treeElement->Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
    treeSplitter = new ResizeBar(kSplitterOptions);
    treeSplitter->onPreviousResized = [this](float width) { treeWidth = width; };
    lower->AddChild(treeElement);
    lower->AddChild(treeSplitter);
    lower->AddChild(tabContents);
    root->AddChild(lower);
}

void PlimoEditor::fixTreeWidth(float width)
{
    treeElement->ClearLayoutRules();
    treeElement->SetLayoutRule(UI_SET_PREFW | UI_SET_MINW | UI_SET_MAXW, width);
}

void PlimoEditor::storeTreePreferences()
{
    PlimoPreferences& preferences = fServices.Preferences();
    preferences.browserOpenState = treeOpen;
    preferences.browserOpenWidth = treeWidth;
}

void PlimoEditor::relayoutRoot()
{
    UIWindowLocker locker(Window(), false);
    root->RequestLayout(0, PPoint(0, 0));
    root->Invalidate();
}

void PlimoEditor::ShowFolderTree(bool show, bool setButton)
{
    if (treeElement == nullptr)
        return;
    {
        UIWindowLocker locker(Window(), false);
        treeWidth = std::max(treeWidth, kMinimumTreeWidth);
        if (treeOpen != 0 && !show) {
            if (treeElement->Window() != nullptr)
                treeWidth = std::max(treeElement->Frame().Width(), kMinimumTreeWidth);
            treeSplitter->Hide();
            treeElement->Hide();
        } else if (treeOpen == 0 && show) {
            showTree();
        }
        treeOpen = show ? 1 : 0;
        storeTreePreferences();
        if (setButton)
            treeButton->SetValue(treeOpen);
    }
    relayoutRoot();
}

void PlimoEditor::showTree()
{
    fixTreeWidth(treeWidth);
    treeSplitter->Show();
    treeElement->Show();
    treeElement->SetSizeLimits(-1, -1, -1, 64000, UIElement::kKeepWeight, -1);
}

void PlimoEditor::ToggleFolderTree()
{
    ShowFolderTree(treeOpen == 0, true);
}

// A drag resting on the tree button opens the tree for the drop.
void PlimoEditor::treeButtonDragHover()
{
    if (treeButton->Value() != 0)
        return;
    {
        UIWindowLocker locker(Window(), false);
        treeWidth = std::max(treeWidth, kMinimumTreeWidth);
        if (treeOpen == 0)
            showTree();
        treeOpen = 1;
        storeTreePreferences();
        treeButton->SetValue(1);
    }
    relayoutRoot();
}

// The tab sets, favourites and new-tab menus are built by their own code; a button's value
// goes back to 0 when its layer closes.
void PlimoEditor::openMenu(EditorMenu menu, UIButton* button)
{
    UIWindowBase* window = Window();
    MenuBuilder builder = menuBuilder(menu);
    UIElement* content = builder != nullptr ? builder(this) : nullptr;
    if (window == nullptr || content == nullptr) {
        delete content;
        if (menu != EditorMenu::NewTab)
            button->SetValue(0);
        return;
    }
    PlimoPreferences& preferences = fServices.Preferences();
    const PRect anchor = button->Frame();
    if (menu == EditorMenu::NewTab) {
        window->OpenStandardModalLayer(anchor, 1, content, nullptr, 0, 0, nullptr, true);
        return;
    }
    float* width = menu == EditorMenu::TabSets ? &preferences.preferredTabsWidth : &preferences.preferredFavouritesWidth;
    float* height
        = menu == EditorMenu::TabSets ? &preferences.preferredTabsHeight : &preferences.preferredFavouritesHeight;
    const layer_id layer = window->OpenStandardLayer(anchor, 1, content, true, *width, *height, width, height, nullptr, true, false, false);
    if (layer == 0) {
        button->SetValue(0);
        return;
    }
    window->SetLayerCallback(layer, [button](layer_id) { button->SetValue(0); });
}

void PlimoEditor::AddStripTab(TabSet::TabInfo* tab, void* pointer, const char* title, bool select)
{
    const bool special = IsSpecialTab(pointer);
    const bool parentButton = !special && !tab->folder.StartsWith("#");
    const bool fullTitle = special || (tabs.value & 1) == 0;
    tabStrip->AddTab(title, tab->contentElement, pointer, select, parentButton,
        fServices.Preferences().maxTabWidth, tabStrip->FreeTabBit(), fullTitle);
    if (parentButton)
        tabStrip->ShowParentButton(pointer, !tab->folder.IsEmpty() && !tab->folder.IsTopLevelPath());
}

void PlimoEditor::AddTabWatcher(TabSet::TabInfo* tab)
{
    tab->changeWatcher = watchers->AddWatcher(tab->folder.String(), true,
        [this, tab](FSChangeEvent event, const char* path, const char* path2) {
            FileSystemChanged(tab, event, path, path2);
        },
        kTabWatchMask);
}

// Tabs read from a saved state, or handed over from another window, get their lists, strip
// tabs and watches; folders that cannot be opened any more are collected into one box and
// their tabs dropped, as are '#' names this window does not show.
void PlimoEditor::rebuildRestoredTabs()
{
    PString errors;
    for (int32 i = 0; i < tabs.tabs.Count(); ++i) {
        TabSet::TabInfo* tab = tabs.tabs.ItemAt(i);
        // A tab moved here from another window still holds the folder caches it used
        // there: they are given back once the tab holds its own here, so that a cache it
        // keeps using is not dropped and read again, and a dropped tab holds none.
        TList<FolderCache*> carried(tab->folderCaches);
        tab->folderCaches.MakeEmpty();
        if (!rebuildRestoredTab(tab, errors))
            tab->folder.SetTo("");
        releaseCaches(carried);
    }
    for (int32 i = tabs.tabs.Count() - 1; i >= 0; --i) {
        if (!tabs.tabs.ItemAt(i)->folder.IsEmpty())
            continue;
        // The owning list deletes the dropped tab; the folder caches it carried went above.
        tabs.tabs.RemoveItemAt(i);
        if (i < currentTab)
            --currentTab;
    }
    static_cast<EditorRoot*>(root)->pendingAlert = errors;
    tabStrip->SelectTab(currentTab);
}

// False when the tab is to be dropped (a folder that cannot be opened is named in errors).
bool PlimoEditor::rebuildRestoredTab(TabSet::TabInfo* tab, PString& errors)
{
    void* marker = SpecialTabForPath(tab->folder);
    if (!tab->folder.StartsWith("#")) {
        const status_t status = TestFolder(tab->folder);
        if (status != P_OK) {
            errors.Append(status == P_ACCESS_DENIED ? "Access denied: " : "Error opening folder: ")
                .AppendString(tab->folder)
                .Append("\n");
            return false;
        }
        tabContents->AddChild(PrepareFileListUI(tab, nullptr));
        AddStripTab(tab, tab, tab->folder.String(), false);
        AddTabWatcher(tab);
        return true;
    }
    if (marker == reinterpret_cast<void*>(uintptr_t(kSettingsTab))) {
        tab->contentElement = fServices.PrepareSettingsElement();
        if (tab->contentElement == nullptr)
            return false;
        tabContents->AddChild(tab->contentElement);
        AddStripTab(tab, marker, SpecialTabTitle(marker).String(), true);
        return true;
    }
    if (marker == nullptr || marker == reinterpret_cast<void*>(uintptr_t(kSearchTab)))
        return false;
    tabContents->AddChild(PrepareFileListUI(tab, nullptr));
    AddStripTab(tab, marker, SpecialTabTitle(marker).String(), true);
    if (marker == reinterpret_cast<void*>(uintptr_t(kTrashTab)))
        AddTabWatcher(tab);
    return true;
}

UIWindowBase* PlimoEditor::CreateWindow(PApplication* application)
{
    if (application == nullptr || !application->IsGUI())
        return nullptr;
    const PRect windowFrame(frame[0], frame[1], frame[0] + frame[2], frame[1] + frame[3]);
    UIWindowBase* window = CreatePlatformWindow(windowFrame, "plimowindow", PlimoWindowTitle(), 0, 0, application);
    if (window == nullptr)
        return nullptr;
    InstallWindowHandlers(window);
    window->SetRootElement(PrepareUI(), false, true, false);
    return window;
}
