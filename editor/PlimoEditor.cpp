// PlimoEditor's object: construction and destruction, the saved window state, the special
// tabs, the window's frame and current tab, and the window's two handlers.
#include "editor/PlimoEditor.h"

#include <algorithm>
#include <string>

#include "app/EditorWindows.h"
#include "app/PlimoApp.h"
#include "browser/UIFileBrowser.h"
#include "browser/UIModernTabs.h"
#include "core/PMessage.h"
#include "editor/EditorAppServices.h"
#include "editor/FileInfoFormat.h"
#include "editor/WindowState.h"
#include "files/ContentCache.h"
#include "files/FileListDefaults.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "platform/TextEncoding.h"
#include "ui/PApplication.h"
#include "ui/ProcessorThread.h"
#include "ui/UIElement.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/widgets/UIStackView.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"
#include "ui/window/WindowEvents.h"

namespace {

struct SpecialName {
    const char* folder;
    SpecialTab marker;
    const char* title;
};

constexpr SpecialName kSpecialNames[] = {
    {"#settings", kSettingsTab, "Settings"},
    {"#drives", kDrivesTab, "Mounted Drives"},
    {"#favourite", kFavouritesTab, "Favourites"},
    {"#trash", kTrashTab, "Trash"},
    {"#lastclosed", kLastClosedTab, "Last Closed Tabs"},
    {"#system", kSystemTab, "Standard Folders"},
    {"#search", kSearchTab, "File search"},
};

std::atomic<PlimoEditor::KeyboardCommandFunction>& keyboardFunction()
{
    static std::atomic<PlimoEditor::KeyboardCommandFunction> function{nullptr};
    return function;
}

} // namespace

bool IsSpecialTab(const void* pointer)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
    return value >= kSettingsTab && value <= kSearchTab;
}

void* SpecialTabForPath(const PString& path)
{
    for (const SpecialName& name : kSpecialNames) {
        if (path == name.folder)
            return reinterpret_cast<void*>(uintptr_t(name.marker));
    }
    return nullptr;
}

PString SpecialFolderTitle(const char* text)
{
    for (const SpecialName& name : kSpecialNames) {
        if (text != nullptr && strcmp(text, name.folder) == 0)
            return PString(name.title);
    }
    return PString(text);
}

PString SpecialTabTitle(const void* marker)
{
    for (const SpecialName& name : kSpecialNames) {
        if (reinterpret_cast<uintptr_t>(marker) == name.marker)
            return PString(name.title);
    }
    return PString();
}

PlimoEditor::PlimoEditor(EditorAppServices& services)
    : fServices(services), fLiveness(std::make_shared<EditorLiveness>()),
      watchers(std::make_unique<ChangeWatcherSet>())
{
    fLiveness->editor = this;
    registerEditor(true);
    driveWatch = watchers->AddWatcher(nullptr, true,
        [this](FSChangeEvent event, const char* path, const char*) { DrivesChanged(event, path); },
        FS_MEDIAINSERTED | FS_MEDIAREMOVED | FS_DRIVEREMOVED | FS_DRIVEADD);
}

PlimoEditor::~PlimoEditor()
{
    releaseAll();
}

// Once: jobs holding the liveness token stop touching the editor, the watches go (their
// handlers reach into the tabs), then the tabs' resources and the folder tree.
void PlimoEditor::releaseAll()
{
    {
        std::lock_guard<std::mutex> locker(fLiveness->lock);
        if (fLiveness->editor == nullptr)
            return;
        fLiveness->editor = nullptr;
    }
    registerEditor(false);
    fPostWindow.store(nullptr);
    if (root != nullptr)
        static_cast<EditorRoot*>(root)->editor = nullptr;
    if (driveWatch != nullptr)
        watchers->RemoveWatcher(driveWatch);
    driveWatch = nullptr;
    ReleaseTabs();
    watchers.reset();
    destroyFolderTree();
    fTreeOwner.reset();
    // The window may outlive the editor a moment: nothing left in it calls back.
    if (UIWindowBase* window = Window()) {
        UIWindowLocker locker(window, false);
        root->RemoveAllChildren(false, true);
        root->SetUserData(nullptr);
    }
    tabStrip = nullptr;
    tabContents = nullptr;
    treeSplitter = nullptr;
    treeButton = nullptr;
    menuButton = nullptr;
    favouritesButton = nullptr;
    settingsButton = nullptr;
}

// The tree hands its kept rows back to its list: it goes before the window's elements.
void PlimoEditor::destroyFolderTree()
{
    if (folderTree == nullptr)
        return;
    UIElement* element = folderTree->RootElement();
    folderTree->ReleaseReference();
    folderTree = nullptr;
    if (treeElement == element)
        treeElement = nullptr;
    UIWindowLocker locker(element->Window(), false);
    if (UIElement* parent = element->Parent())
        parent->RemoveChild(element, false);
    else
        delete element;
}

void PlimoEditor::SetKeyboardCommandFunction(KeyboardCommandFunction function)
{
    keyboardFunction().store(function);
}

UIWindowBase* PlimoEditor::Window() const
{
    return root != nullptr ? root->Window() : nullptr;
}

// Under the window's lock: the window may still be drawn meanwhile, and drawing moves what
// the state reads (a scrollbar clamps the folder tree's scroll position).
void PlimoEditor::SaveState(PBuffer& buffer)
{
    UIWindowLocker locker(Window(), false);
    WindowState state;
    state.x = frame[0];
    state.y = frame[1];
    state.width = frame[2];
    state.height = frame[3];
    state.maximized = maximized ? 1 : 0;
    if (root != nullptr) {
        const PRect rootFrame = root->Frame();
        state.width = int32(rootFrame.Width());
        state.height = int32(rootFrame.Height());
        if (UIWindowBase* window = root->Window()) {
            const PRect screen = window->ScreenFrame();
            state.x = int32(screen.left);
            state.y = int32(screen.top);
            state.maximized = 0;
            // A maximised window keeps the frame it comes back to when it is restored.
            if (window->IsMaximized()) {
                const PRect normal = window->NormalFrame();
                state.x = int32(normal.left);
                state.y = int32(normal.top);
                state.width = int32(normal.Width());
                state.height = int32(normal.Height());
                state.maximized = 1;
            }
        }
    }
    state.currentTab = tabStrip != nullptr ? tabStrip->CurrentTab() : currentTab;
    state.treeOpen = treeOpen;
    state.treeWidth = treeWidth;
    if (folderTree != nullptr) {
        PBuffer archive;
        folderTree->Archive(archive);
        const int32 length = archive.Position();
        if (length > 0 && state.treeState.Reserve(length, 0) == P_OK)
            state.treeState.AddData(archive.Data(), length);
    } else if (treeState.Size() > 0) {
        state.treeState.Reserve(treeState.Size(), 0);
        state.treeState.AddData(treeState.Data(), treeState.Size());
    }
    state.Write(tabs, buffer);
}

status_t PlimoEditor::RestoreState(PBuffer& buffer)
{
    WindowState state;
    if (state.Read(buffer, tabs) != P_OK)
        return -1;
    frame[0] = state.x;
    frame[1] = state.y;
    frame[2] = state.width;
    frame[3] = state.height;
    maximized = state.maximized != 0;
    currentTab = state.currentTab;
    treeOpen = state.treeOpen;
    treeWidth = state.treeWidth;
    treeState = std::move(state.treeState);
    return state.readWhole ? P_OK : EditorWindows::kStateDamaged;
}

PRect PlimoEditor::WindowFrame()
{
    PRect result(frame[0], frame[1], frame[0] + frame[2], frame[1] + frame[3]);
    if (root == nullptr)
        return result;
    const PRect rootFrame = root->Frame();
    PPoint position(frame[0], frame[1]);
    if (UIWindowBase* window = root->Window()) {
        const PRect screen = window->ScreenFrame();
        position = PPoint(screen.left, screen.top);
    }
    return PRect(position.x, position.y, position.x + rootFrame.Width(), position.y + rootFrame.Height());
}

TabSet::TabInfo* PlimoEditor::CurrentTabInfo()
{
    if (tabStrip == nullptr)
        return nullptr;
    const int32 index = tabStrip->CurrentTab();
    return index < 0 ? nullptr : static_cast<TabSet::TabInfo*>(tabStrip->TabPointerAt(index));
}

bool PlimoEditor::HasSettingsTab()
{
    return tabStrip != nullptr
        && tabStrip->FindTabIndexWithPointer(reinterpret_cast<void*>(uintptr_t(kSettingsTab))) >= 0;
}

bool PlimoEditor::HasTab(TabSet::TabInfo* tab)
{
    return tabStrip != nullptr && tab != nullptr && tabStrip->FindTabIndexWithPointer(tab) >= 0;
}

TabSet::TabInfo* PlimoEditor::TabAt(int32 index) const
{
    return tabs.tabs.ItemAt(index);
}

int32 PlimoEditor::IndexOfTab(const TabSet::TabInfo* tab) const
{
    for (int32 i = 0; i < tabs.tabs.Count(); ++i) {
        if (tabs.tabs.ItemAt(i) == tab)
            return i;
    }
    return -1;
}

TabSet::TabInfo* PlimoEditor::TabWithList(const UIElement* list) const
{
    if (list == nullptr)
        return nullptr;
    for (int32 i = 0; i < tabs.tabs.Count(); ++i) {
        TabSet::TabInfo* tab = tabs.tabs.ItemAt(i);
        if (reinterpret_cast<const UIElement*>(tab->fileList) == list)
            return tab;
    }
    return nullptr;
}

const char* PlimoEditor::SectionNameOf(const PString& folder)
{
    static constexpr struct {
        const char* folder;
        const char* section;
    } kSections[] = {
        {"#lastclosed", "Last closed folders"},
        {"#favourite", "Favourite folders"},
        {"#system", "Windows special folders"},
        {"#drives", "Mounted drives"},
        {"#trash", "Recycle bin items"},
    };
    for (const auto& entry : kSections) {
        if (folder == entry.folder)
            return entry.section;
    }
    return nullptr;
}

void PlimoEditor::ReleaseTab(TabSet::TabInfo* tab)
{
    if (tab->changeWatcher != nullptr)
        watchers->RemoveWatcher(tab->changeWatcher);
    tab->changeWatcher = nullptr;
    forgetRelisting(tab);
    forgetFolderRead(tab);
    tab->folderSizeReader.reset();
    if (tab->folder.StartsWith("#")) {
        if (const char* section = SectionNameOf(tab->folder))
            fServices.StoreFolderSettings(section, tab->folderSettings);
    } else {
        storeFolderSettings(tab);
    }
    ContentCache* cache = fServices.GetContentCache();
    for (int32 i = 0; i < tab->folderCaches.Count(); ++i) {
        if (cache != nullptr && tab->folderCaches.ItemAt(i) != nullptr)
            cache->ReleaseFolderCache(tab->folderCaches.ItemAt(i));
    }
    tab->folderCaches.MakeEmpty();
}

void PlimoEditor::ReleaseTabs()
{
    for (TabSet::TabInfo* tab : tabs.tabs)
        closeInfoWindows(tab);
    shareReader.reset();
    TList<UIElement*> detached;
    if (UIWindowBase* window = Window()) {
        UIWindowLocker locker(window, false);
        window->CloseAllLayers();
        if (tabContents != nullptr)
            tabContents->MoveChildrenToList(false, detached);
    }
    const int32 current = tabStrip != nullptr ? std::max(tabStrip->CurrentTab(), int32(0)) : 0;
    for (int32 i = 0; i < tabs.tabs.Count(); ++i) {
        if (i != current)
            ReleaseTab(tabs.tabs.ItemAt(i));
    }
    if (TabSet::TabInfo* tab = tabs.tabs.ItemAt(current))
        ReleaseTab(tab);
    for (int32 i = 0; i < detached.Count(); ++i)
        delete detached.ItemAt(i);
}

void PlimoEditor::LeaveWindow()
{
    releaseAll();
    static_cast<EditorRoot*>(root)->ownedEditor = this;
    root = nullptr;
    for (int32 i = 0; i < tabs.tabs.Count(); ++i)
        forgetElements(tabs.tabs.ItemAt(i));
}

void PlimoEditor::forgetElements(TabSet::TabInfo* tab)
{
    tab->contentElement = nullptr;
    tab->pathBar = nullptr;
    tab->selectionSummary = nullptr;
    tab->columnHeader = nullptr;
    tab->fileList = nullptr;
    tab->infoPanel = nullptr;
    tab->listBuilt = false;
}

EditorRoot::~EditorRoot()
{
    delete ownedEditor;
}

// The box goes to the window's own thread: it waits for the user.
void EditorRoot::AttachedToWindow()
{
    UIElement::AttachedToWindow();
    UIWindowBase* window = Window();
    if (editor != nullptr)
        editor->fPostWindow.store(window);
    // The layers follow the current tab, also the one chosen before the window existed;
    // the window takes the option on its own thread, once it runs.
    if (editor != nullptr && window != nullptr && editor->tabStrip != nullptr) {
        if (const UIModernTabs::TabInfo* current = editor->tabStrip->TabAt(editor->tabStrip->CurrentTab())) {
            const uint32 idBit = current->idBit;
            window->PostLambda([window, idBit] {
                UIWindowLocker locker(window);
                window->SetLayerOption(idBit);
            });
        }
    }
    if (pendingAlert.IsEmpty() || window == nullptr)
        return;
    window->PostLambda([window, text = pendingAlert] { window->ShowAlert("Error opening folders", text.String(), false); });
    pendingAlert.SetTo("");
}

void EditorRoot::DetachedFromWindow()
{
    if (editor != nullptr)
        editor->fPostWindow.store(nullptr);
    UIElement::DetachedFromWindow();
}

void PlimoEditor::InstallWindowHandlers(UIWindowBase* window)
{
    InstallKeyboardCommands();
    window->AddHandler('****', handleAnyMessage, window);
    window->AddHandler('_QRQ', handleQuitRequest, window);
}

PlimoEditor* PlimoEditor::EditorOf(UIWindowBase* window)
{
    if (window == nullptr)
        return nullptr;
    // The application and the editor set the root's user data under the window lock.
    UIWindowLocker locker(window, false);
    UIElement* element = window->RootElement();
    return element != nullptr ? static_cast<PlimoEditor*>(element->UserData()) : nullptr;
}

bool PlimoEditor::handleAnyMessage(void* data, PMessage* message)
{
    if (message->what == '_ACT') {
        if (PlimoEditor* editor = EditorOf(static_cast<UIWindowBase*>(data)))
            editor->WindowFocusChanged(message->GetBool("active"));
        return true;
    }
    if (message->what != '_KYD')
        return true;
    PlimoEditor* editor = EditorOf(static_cast<UIWindowBase*>(data));
    KeyboardCommandFunction function = keyboardFunction();
    if (editor != nullptr && function != nullptr) {
        // The platform window posts the typed character as its code (0: the key typed none);
        // the commands take it as text. A message without it stays without.
        const char* mapped = message->GetString("mappedchar");
        std::string typed;
        int32 code = 0;
        if (mapped == nullptr && message->FindInt32("mappedchar", &code) == P_OK) {
            if (code > 0)
                typed = platform::Utf16ToUtf8(std::u16string(1, char16_t(code)));
            mapped = typed.c_str();
        }
        function(editor, message->GetInt32("key"), message->GetInt32("modifiers"), message->GetInt32("char"), mapped);
    }
    return true;
}

// The last window, or any window with Alt held, asks the application to close every
// window, so that they are saved together; another window closes alone. The close button's
// request says which keys were held when it was pressed: the looper may read it after Alt
// went up. A window whose editor the application has taken away is closed by the
// application once every editor is gone: a request in between (the close button's, when
// SDL's quit event reached the application first) leaves it open, since the window going
// would delete the elements the editor is still letting go of.
bool PlimoEditor::handleQuitRequest(void* data, PMessage*)
{
    auto* window = static_cast<UIWindowBase*>(data);
    PlimoEditor* editor = nullptr;
    EditorAppServices* services = nullptr;
    int32 modifiers = CloseRequestModifiers();
    {
        // The application takes the editor out of the window under this lock before it
        // deletes the editor: while the lock is held, the editor found is alive.
        UIWindowLocker locker(window, false);
        editor = EditorOf(window);
        if (editor == nullptr)
            return false;
        if (modifiers < 0)
            modifiers = int32(window->ModifierKeysNow());
        services = &editor->fServices;
    }
    // The services outlive the editors; the window list is not taken under a window's lock.
    if (services->CountWindows() == 1 || (modifiers & 4) != 0) {
        services->QuitAllWindows();
        return false;
    }
    // The lists are left without the window's lock (the application locks windows while it
    // holds the lock that leaving takes); the editor stays this window's only if the
    // application had not taken it meanwhile.
    if (!services->WindowClosing(editor, window))
        return false;
    {
        UIWindowLocker locker(window, false);
        window->RootElement()->SetUserData(nullptr);
    }
    editor->LeaveWindow();
    return true;
}
