// PlimoApp's windows: the editor windows it opens, restores from "last_state", finds by
// what they show, walks for refreshes and closes.
#include "app/PlimoApp.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <unordered_set>

#include "app/EditorHandover.h"
#include "app/EditorWindows.h"
#include "app/NewWindowFrame.h"
#include "audio/devices/AudioRenderer.h"
#include "core/FileFunctions.h"
#include "core/PBuffer.h"
#include "core/PFile.h"
#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "draw/SDLPixelFormatRecords.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileFlags.h"
#include "files/FileInfo.h"
#include "files/FolderReader.h"
#include "ui/PApplication.h"
#include "ui/UIElement.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/platform/WindowList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kLastStateMagic = 'PLIM';
constexpr int32 kLastStateVersion = 1;
constexpr int32 kFolderWindowOffset = 20;
constexpr int64 kWelcomeDuration = 3000000;

std::atomic<EditorWindows*> sEditorWindows{nullptr};

int32 countPlatformWindows()
{
    PMutexLocker locker(WindowListMutex());
    return CountWindows();
}

PlimoEditor* editorOf(UIWindowBase* window)
{
    UIElement* root = window != nullptr ? window->RootElement() : nullptr;
    return root != nullptr ? static_cast<PlimoEditor*>(root->UserData()) : nullptr;
}

// The program's icon as the window's icon, set on the thread that made the window.
void setWindowIcon(UIWindowBase* window)
{
    auto* sdlWindow = dynamic_cast<UIWindowSDL*>(window);
    if (sdlWindow == nullptr)
        return;
    std::shared_ptr<PBitmap> icon(RenderIconBitmap('Plmr', 0xFF000000, 64, 64));
    if (icon == nullptr || icon->bytesPerPixel != 4)
        return;
    sdlWindow->RunOnMainThread([sdlWindow, icon] {
        KeepSDLPixelFormatRecords();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels, icon->width,
            icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr || sdlWindow->Window() == nullptr)
            return;
        SDL_SetWindowIcon(sdlWindow->Window(), surface);
        SDL_FreeSurface(surface);
    });
}

} // namespace

void PlimoApp::SetEditorWindows(EditorWindows* editorWindows)
{
    sEditorWindows.store(editorWindows);
}

UIWindowBase* PlimoApp::GetFrontWindow()
{
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    for (UIWindowBase* window : fWindows) {
        if (window->IsActive())
            return window;
    }
    return fWindows.empty() ? nullptr : fWindows.front();
}

void PlimoApp::ForEachWindow(const std::function<void(UIWindowBase*)>& function)
{
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    for (UIWindowBase* window : fWindows)
        function(window);
}

int32 PlimoApp::CountWindows()
{
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    return int32(fWindows.size());
}

PString PlimoApp::lastStatePath() const
{
    return PString::Format("%s/last_state", settingsFolder().String());
}

bool PlimoApp::OpenWindow(PlimoEditor* editor)
{
    EditorWindows* editors = sEditorWindows.load();
    PApplication* application = PApplication::Current();
    if (editors == nullptr || application == nullptr)
        return false;
    UIWindowBase* window = editors->CreateWindow(editor, application);
    if (window == nullptr)
        return false;
    window->SetMinimumWindowSize(128, 64);
    window->SetApplicationData(this);
    {
        std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
        fWindows.push_back(window);
    }
    if (!fWindowAttached && fRenderer != nullptr) {
        fWindowAttached = true;
        fRenderer->AttachWindow(window);
        fRenderer->SetASIOBufferSize(fPreferences.previousASIObuffersize);
    }
    window->SetHelpMode(fPreferences.prefEnableHelp != 0 ? 2 : 0, nullptr, nullptr);
    SetHelpDelay(fPreferences.prefHelpDelay);
    setWindowIcon(window);
    window->SetPlatformFrame(editors->SavedFrame(editor));
    if (editors->SavedMaximized(editor))
        window->Maximize();
    window->Show();
    if (fPreferences.welcomeMessageDisplayed == 0) {
        fPreferences.welcomeMessageDisplayed = 1;
        showWelcomeMessage(window, editor);
    }
    return true;
}

// Once, on the first window: which files did not read whole and where their copies are.
void PlimoApp::showDamagedFilesNotice()
{
    PApplication* application = PApplication::Current();
    std::vector<PString> notes;
    if (application != nullptr && !application->DamagedSettingsCopy().IsEmpty())
        notes.push_back(PString::Format("The settings could not be read whole. A copy of the file is kept as\n%s",
            application->DamagedSettingsCopy().String()));
    notes.insert(notes.end(), fDamagedFileNotes.begin(), fDamagedFileNotes.end());
    fDamagedFileNotes.clear();
    UIWindowBase* window = GetFrontWindow();
    if (notes.empty() || window == nullptr)
        return;
    PString text;
    for (const PString& note : notes) {
        if (!text.IsEmpty())
            text.Append("\n\n");
        text.AppendString(RichText::Escape(note.String()));
    }
    window->ShowErrorMessage(text);
}

// The bubble points at the middle of the new-tab button's lower edge.
void PlimoApp::showWelcomeMessage(UIWindowBase* window, PlimoEditor* editor)
{
    const PRect button = sEditorWindows.load()->NewTabButtonFrame(editor);
    const PPoint at((button.left + button.right) / 2, button.bottom);
    window->ShowMessage(at, 1, "Click to open new tab\n(drives, settings, favourites, etc)", 1, true,
        kWelcomeDuration);
}

void PlimoApp::appendEditor(PlimoEditor* editor)
{
    std::lock_guard<std::recursive_mutex> locker(fEditorListLock);
    fEditors.push_back(editor);
}

// The window of an editor and the editor in the list, or the editor deleted when no window
// could be made.
bool PlimoApp::openEditorWindow(PlimoEditor* editor)
{
    if (!OpenWindow(editor)) {
        sEditorWindows.load()->DeleteEditor(editor);
        return false;
    }
    appendEditor(editor);
    return true;
}

PlimoEditor* PlimoApp::newEditorAt(PRect frame)
{
    EditorWindows* editors = sEditorWindows.load();
    PlimoEditor* editor = editors->NewEditor();
    const int32 left = std::max(int32(frame.left) + kFolderWindowOffset, int32(0));
    const int32 top = std::max(int32(frame.top) + kFolderWindowOffset, int32(50));
    editors->SetFrame(editor, left, top, int32(frame.Width()), int32(frame.Height()));
    return editor;
}

void PlimoApp::OpenFolderWindow(const char* path, PRect frame)
{
    openFolderWindow(path, &frame);
}

// A null frame keeps a new editor's own (the first start's).
void PlimoApp::openFolderWindow(const char* path, const PRect* frame)
{
    EditorWindows* editors = sEditorWindows.load();
    if (editors == nullptr || path == nullptr)
        return;
    const PString folder(path);
    if (!folder.StartsWith("#")) {
        const bool network = folder.StartsWith("//") || folder.StartsWith("\\\\");
        if ((network ? FolderExists(folder) : NtFolderExists(folder)) != P_OK)
            return;
    }
    PlimoEditor* editor = frame != nullptr ? newEditorAt(*frame) : editors->NewEditor();
    editors->OpenNewTab(editor, path);
    // "#settings" shown in another window brings that one forward and opens no tab here, as
    // does an unknown special name: no window then, rather than an empty one.
    if (editors->Tabs(editor).tabs.Count() == 0) {
        editors->DeleteEditor(editor);
        return;
    }
    openEditorWindow(editor);
}

// A folder named at a start opens over the last active window at its size, or at the
// first start's frame when there is none.
void PlimoApp::OpenCommandLineFolder(const char* path)
{
    PRect overFrame;
    bool found = false;
    {
        std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
        UIWindowBase* over = nullptr;
        for (UIWindowBase* window : fWindows) {
            if (over == nullptr || window->ActivationOrder() > over->ActivationOrder())
                over = window;
        }
        if (over != nullptr) {
            overFrame = over->NormalFrame();
            found = true;
        }
    }
    if (!found) {
        openFolderWindow(path, nullptr);
        return;
    }
    OpenFolderWindow(path, NewWindowFrame(overFrame));
}

void PlimoApp::OpenTabInNewWindow(TabSet::TabInfo* tab, PRect frame)
{
    EditorWindows* editors = sEditorWindows.load();
    if (tab == nullptr)
        return;
    if (editors == nullptr) {
        // The folder caches the tab held in its old window go with it.
        if (fContentCache != nullptr) {
            for (FolderCache* folderCache : tab->folderCaches)
                fContentCache->ReleaseFolderCache(folderCache);
        }
        delete tab;
        return;
    }
    // The new window takes the tab with the folder caches it still holds and gives them
    // back once it holds its own (its restored tabs are rebuilt with the window).
    PlimoEditor* editor = newEditorAt(frame);
    editors->Tabs(editor).tabs.Add(tab);
    openEditorWindow(editor);
}

void PlimoApp::openDrivesWindow()
{
    EditorWindows* editors = sEditorWindows.load();
    PlimoEditor* editor = editors->NewEditor();
    editors->OpenNewTab(editor, "#drives");
    openEditorWindow(editor);
}

int32 PlimoApp::RestoreWindows()
{
    EditorWindows* editors = sEditorWindows.load();
    if (editors == nullptr)
        return 0;
    CreateDirectoryPath(settingsFolder().String());
    PBuffer file;
    const PString path = lastStatePath();
    const bool read = file.ReadFromFile(path.String()) == P_OK;
    int32 opened = 0;
    uint32 magic = 0;
    int32 version = 0;
    int32 count = 0;
    const bool header = read && file.Size() >= 12;
    if (header)
        file.ReadUInt32(magic).ReadInt32(version).ReadInt32(count);
    const bool known = header && magic == kLastStateMagic && version == kLastStateVersion && count >= 0;
    // The windows before a damaged record open; the rest of the file is not to be trusted.
    bool damaged = read && !known;
    for (int32 i = 0; known && i < count && !damaged; ++i) {
        PlimoEditor* editor = editors->NewEditor();
        const status_t status = editors->RestoreState(editor, file);
        damaged = status != P_OK;
        if (status != P_OK && status != EditorWindows::kStateDamaged) {
            editors->DeleteEditor(editor);
            break;
        }
        if (openEditorWindow(editor))
            ++opened;
    }
    if (damaged && KeepDamagedCopy(path.String()))
        fDamagedFileNotes.push_back(PString::Format("The saved windows could not be read whole. A copy of the file is kept as\n%s",
            DamagedCopyPath(path.String()).String()));
    if (opened == 0)
        openDrivesWindow();
    std::lock_guard<std::recursive_mutex> locker(fEditorListLock);
    return int32(fEditors.size());
}

void PlimoApp::RestoreWindow(PBuffer& record)
{
    EditorWindows* editors = sEditorWindows.load();
    if (editors == nullptr)
        return;
    PlimoEditor* editor = editors->NewEditor();
    const status_t status = editors->RestoreState(editor, record);
    if (status != P_OK && status != EditorWindows::kStateDamaged) {
        editors->DeleteEditor(editor);
        ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::Ok, "Error",
            "Unable to restore window state!");
        return;
    }
    openEditorWindow(editor);
}

// Each editor leaves its window on the window's own thread, after whatever its handlers
// are doing there (a file operation waiting for the user's answer in its box, say), so
// nothing of it goes while one of them still runs: the quit waits for them. One editor
// leaves at a time, as the state tree they write their folder trees into asks. The waits
// hold none of the lists' locks, which those handlers may take; a window that closes on its
// own meanwhile lets its editor go itself.
void PlimoApp::SaveAndDeleteEditors()
{
    EditorWindows* editors = sEditorWindows.load();
    if (editors == nullptr)
        return;
    std::vector<PlimoEditor*> owned;
    std::vector<UIWindowBase*> windows;
    {
        std::lock_guard<std::recursive_mutex> handoverLocker(fWindowHandoverLock);
        std::lock_guard<std::recursive_mutex> locker(fEditorListLock);
        owned.swap(fEditors);
        std::lock_guard<std::recursive_mutex> windowLocker(fWindowListLock);
        windows = fWindows;
    }
    std::vector<LeavingEditor> leaving(owned.size());
    EditorHandover handover(*editors);
    for (size_t i = 0; i < owned.size(); ++i) {
        leaving[i].editor = owned[i];
        if (i >= windows.size()) {
            handover.LeaveHere(leaving[i]);
            continue;
        }
        {
            // A listed window does not end while this is held: leaving the lists takes it.
            std::lock_guard<std::recursive_mutex> handoverLocker(fWindowHandoverLock);
            std::lock_guard<std::recursive_mutex> windowLocker(fWindowListLock);
            if (std::find(fWindows.begin(), fWindows.end(), windows[i]) == fWindows.end())
                continue;
            handover.Post(windows[i], leaving[i]);
        }
        handover.WaitForAll();
    }
    int32 saved = 0;
    for (const LeavingEditor& editor : leaving)
        saved += editor.saved ? 1 : 0;
    PBuffer buffer;
    buffer.AddUInt32(kLastStateMagic);
    buffer.AddInt32(kLastStateVersion);
    buffer.AddInt32(saved);
    for (const LeavingEditor& editor : leaving) {
        if (editor.saved)
            buffer.AddData(editor.state.Data(), editor.state.Position());
    }
    CreateDirectoryPath(settingsFolder().String());
    buffer.WriteToFile(lastStatePath().String());
}

// Each window, its editor gone, is asked to close while the handover lock keeps it from
// going; its quit takes the lock to leave the lists, so the wait for the windows to be gone
// runs without it.
void PlimoApp::CloseAllWindows()
{
    SetShuttingDown();
    {
        std::lock_guard<std::recursive_mutex> handover(fWindowHandoverLock);
        std::vector<UIWindowBase*> windows;
        {
            std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
            windows.swap(fWindows);
        }
        for (UIWindowBase* window : windows) {
            if (window->LockWindow()) {
                if (UIElement* root = window->RootElement())
                    root->SetUserData(nullptr);
                window->UnlockWindow();
            }
            // A request that closes the window whatever its handlers would answer.
            PMessage close('_QRQ');
            close.AddBool("quit", true);
            window->PostMessage(close);
        }
    }
    for (int32 i = 0; i < 400 && countPlatformWindows() > 0; ++i)
        Snooze(5000);
}

bool PlimoApp::RemoveWindow(UIWindowBase* window)
{
    std::lock_guard<std::recursive_mutex> handover(fWindowHandoverLock);
    // The root's user data is read and cleared under the window's lock, which is not held
    // while the lists are taken.
    PlimoEditor* editor = nullptr;
    {
        UIWindowLocker windowLocker(window, false);
        editor = editorOf(window);
    }
    {
        std::lock_guard<std::recursive_mutex> locker(fEditorListLock);
        fEditors.erase(std::remove(fEditors.begin(), fEditors.end(), editor), fEditors.end());
    }
    {
        std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
        fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
    }
    UIWindowLocker windowLocker(window, false);
    if (UIElement* root = window != nullptr ? window->RootElement() : nullptr)
        root->SetUserData(nullptr);
    return editor != nullptr;
}

void PlimoApp::QuitAllWindows()
{
    if (PApplication* application = PApplication::Current())
        application->PostWhat('QWIT');
}

UIWindowBase* PlimoApp::findWindow(const std::function<bool(PlimoEditor*)>& test, PlimoEditor** editor)
{
    int32 index = -1;
    PlimoEditor* found = nullptr;
    {
        std::lock_guard<std::recursive_mutex> locker(fEditorListLock);
        for (size_t i = 0; i < fEditors.size() && index < 0; ++i) {
            if (test(fEditors[i])) {
                index = int32(i);
                found = fEditors[i];
            }
        }
    }
    if (index < 0)
        return nullptr;
    if (editor != nullptr)
        *editor = found;
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    return index < int32(fWindows.size()) ? fWindows[size_t(index)] : nullptr;
}

UIWindowBase* PlimoApp::GetSettingsWindow(PlimoEditor** editor)
{
    EditorWindows* editors = sEditorWindows.load();
    if (editors == nullptr)
        return nullptr;
    return findWindow([editors](PlimoEditor* candidate) { return editors->HasSettingsTab(candidate); }, editor);
}

UIWindowBase* PlimoApp::GetSpecialTabWindow(TabSet::TabInfo* tab, PlimoEditor** editor)
{
    EditorWindows* editors = sEditorWindows.load();
    if (editors == nullptr)
        return nullptr;
    return findWindow([editors, tab](PlimoEditor* candidate) { return editors->HasTab(candidate, tab); }, editor);
}

// Every window changes its own entries on its thread, from a copy of the addresses.
void PlimoApp::MarkCutFiles(const TList<FileInfo*>* entries)
{
    EditorWindows* editors = sEditorWindows.load();
    if (editors == nullptr)
        return;
    auto cut = std::make_shared<std::unordered_set<const FileInfo*>>();
    for (int32 i = 0; entries != nullptr && i < entries->Count(); ++i)
        cut->insert(entries->ItemAt(i));
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    for (UIWindowBase* window : fWindows) {
        window->PostLambda([window, editors, cut] {
            UIWindowLocker windowLocker(window, false);
            PlimoEditor* editor = editorOf(window);
            if (editor == nullptr)
                return;
            TabSet& tabs = editors->Tabs(editor);
            for (int32 t = 0; t < tabs.tabs.Count(); ++t) {
                TArray<FileInfo>& listing = tabs.tabs.ItemAt(t)->listing;
                for (int32 i = 0; i < listing.Count(); ++i) {
                    FileInfo& entry = listing[i];
                    ChangeFileFlags(entry, kFileCut, cut->count(&entry) != 0);
                }
            }
            window->Update();
        });
    }
}

void PlimoApp::RefreshFavouriteTabs()
{
    refreshTabsOf("#favourite");
}

void PlimoApp::RefreshLastClosedTabs()
{
    refreshTabsOf("#lastclosed");
}

void PlimoApp::refreshTabsOf(const char* folder)
{
    EditorWindows* editors = sEditorWindows.load();
    if (editors == nullptr)
        return;
    const PString wanted(folder);
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    for (UIWindowBase* window : fWindows) {
        window->PostLambda([window, editors, wanted] {
            PlimoEditor* editor = editorOf(window);
            if (editor == nullptr)
                return;
            TabSet& tabs = editors->Tabs(editor);
            for (int32 t = 0; t < tabs.tabs.Count(); ++t) {
                TabSet::TabInfo* tab = tabs.tabs.ItemAt(t);
                if (tab->folder == wanted)
                    editors->RefreshTabList(editor, tab, true, true);
            }
            window->Update();
        });
    }
}

bool PlimoApp::IsElementAlive(UIElement* element)
{
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    for (UIWindowBase* window : fWindows) {
        UIWindowLocker windowLocker(window, false);
        if (window->HasElement(element))
            return true;
    }
    return false;
}
