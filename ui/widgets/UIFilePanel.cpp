// UIFilePanel: the dialog request made from the panel's texts, the "filepanell" looper
// that runs it, and the save dialog's failure boxes.
#include "ui/widgets/UIFilePanel.h"

#include <cstring>

#include "core/PLooper.h"
#include "core/PThread.h"
#include "platform/FileSystem.h"
#include "ui/platform/MessageBox.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Runs a file dialog either on the calling thread (RunDialog) or on a looper thread (Go), both
// through runDialog. Go marks the panel as running and posts the start code; HandleMessage then
// runs the dialog, calls the done function if a path was chosen, and ends with finishRun, which
// wakes a waiting destructor. The running flag, the cancel flag, the looper's thread id and the
// pointers to the live dialog and to the deletion flag are shared between the threads under
// fMutex.
constexpr uint32 kStartDialog = 'GO!!';
constexpr uint32 kAnyCode = '****';
constexpr uint32 kQuitRequest = '_QRQ';
// Where a save dialog starts when its folder cannot be used: the root of the file system.
constexpr const char* kFallbackFolder = "/";

std::mutex sFactoryMutex;
UIFilePanel::DialogFactory sFactory; // guarded by sFactoryMutex

std::unique_ptr<platform::FileDialog> makeDialog()
{
    std::lock_guard<std::mutex> lock(sFactoryMutex);
    return sFactory ? sFactory() : platform::CreateZenityFileDialog();
}

// An empty path or a failed stat counts as no folder; a link that leads to a folder counts as one.
bool isFolder(const PString& path)
{
    platform::EntryStat stat;
    return !path.IsEmpty() && platform::StatFollowingLinks(path.String(), stat) == 0
        && stat.kind == platform::EntryKind::Folder;
}

} // namespace

UIFilePanel::UIFilePanel(int32 mode, const char* folder, const char* fileName,
    const char* title, DoneFunction done)
    : fMode(mode), fFolder(folder), fFileName(fileName), fTitle(title), fDone(std::move(done))
{
}

UIFilePanel::~UIFilePanel()
{
    std::unique_lock<std::mutex> lock(fMutex);
    if (!fRunning)
        return;
    // Waiting here would block the very thread that has to finish the run. The flag set instead
    // lives on HandleMessage's stack and tells it not to touch the panel again.
    if (fLooperThread == CurrentThreadId()) {
        if (fDeleted != nullptr)
            *fDeleted = true;
        return;
    }
    fCancelRequested = true;
    if (fDialog != nullptr)
        fDialog->Cancel();
    // finishRun clears fRunning, so the members outlive the looper thread's use of them.
    fFinished.wait(lock, [this] { return !fRunning; });
}

void UIFilePanel::SetFileTypes(const char* types)
{
    fFileTypes.SetTo(types);
}

void UIFilePanel::SetFolder(const char* folder)
{
    fFolder.SetTo(folder);
}

void UIFilePanel::SetFileName(const char* fileName)
{
    fFileName.SetTo(fileName);
}

bool UIFilePanel::DialogKindOfMode(int32 mode, platform::FileDialogKind* kind)
{
    // The order of the tests decides mixed modes: 0x5 is a folder picker despite its save bit, 0x9
    // a save dialog, and 0x6 fails the folder test and ends as a plain open dialog. For a refused
    // mode *kind is left unset.
    if ((mode & (MODE_FOLDER | 0x2)) == MODE_FOLDER)
        *kind = platform::FileDialogKind::Folder;
    else if ((mode & MODE_SAVE) != 0)
        *kind = platform::FileDialogKind::Save;
    else if ((mode & MODE_OPEN_MANY) != 0)
        return false;
    else
        *kind = platform::FileDialogKind::Open;
    return true;
}

// Walks the text pair by pair: "A:*.a:B" gives {A, *.a} and then {B, B}. Null or empty text gives
// no filters, and a single colon at the end adds none.
std::vector<platform::FileDialogFilter> UIFilePanel::ParseFileTypes(const char* types)
{
    std::vector<platform::FileDialogFilter> filters;
    const char* p = types != nullptr ? types : "";
    while (*p != '\0') {
        const char* nameEnd = std::strchr(p, ':');
        if (nameEnd == nullptr) {
            // A last name without a pattern stands for its own pattern.
            filters.push_back({p, p});
            break;
        }
        const char* patterns = nameEnd + 1;
        const char* patternsEnd = std::strchr(patterns, ':');
        if (patternsEnd == nullptr)
            patternsEnd = patterns + std::strlen(patterns);
        filters.push_back({std::string(p, size_t(nameEnd - p)),
            std::string(patterns, size_t(patternsEnd - patterns))});
        // Steps over the separator, or stays on the terminating zero so that the loop ends.
        p = *patternsEnd == ':' ? patternsEnd + 1 : patternsEnd;
    }
    return filters;
}

void UIFilePanel::SetDialogFactory(DialogFactory factory)
{
    std::lock_guard<std::mutex> lock(sFactoryMutex);
    sFactory = std::move(factory);
}

const char* UIFilePanel::Folder()
{
    // Kept in a member so that the returned pointer outlives the call; the next call to Folder
    // replaces it.
    fResultFolder = fPath.ParentPath();
    return fResultFolder.String();
}

const char* UIFilePanel::FileName()
{
    fResultLeaf = fPath.LeafName();
    return fResultLeaf.String();
}

platform::FileDialogRequest UIFilePanel::makeRequest(platform::FileDialogKind kind,
    UIWindowBase* window) const
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = fTitle.String();
    request.folder = fFolder.String();
    if (kind == platform::FileDialogKind::Save)
        request.fileName = fFileName.String();
    if (kind != platform::FileDialogKind::Folder)
        request.filters = ParseFileTypes(fFileTypes.String());
    if (window != nullptr)
        request.ownerWindow = reinterpret_cast<unsigned long>(window->NativeHandle());
    return request;
}

void UIFilePanel::reportSaveFailure(int error, unsigned long owner) const
{
    const PString text = PString::Format(
        "The save dialog could not be shown! err=0x%X  window=0x%X", unsigned(error),
        unsigned(owner));
    ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::Ok, "Critical error",
        text.String());
}

status_t UIFilePanel::runDialog(UIWindowBase* window)
{
    // Set first, so a cancel, a failure or an early return leaves -1 and an empty path rather than
    // the result of an earlier run.
    fStatus = -1;
    fPath.SetTo("");
    platform::FileDialogKind kind;
    if (!DialogKindOfMode(fMode, &kind))
        return P_BAD_VALUE;
    // An unusable start folder lets an open dialog start where the desktop chooses; a
    // save dialog starts at the root instead.
    if (!isFolder(fFolder) && kind == platform::FileDialogKind::Save)
        fFolder.SetTo(kFallbackFolder);
    platform::FileDialogRequest request = makeRequest(kind, window);
    if (!isFolder(fFolder))
        request.folder.clear();

    std::unique_ptr<platform::FileDialog> dialog = makeDialog();
    {
        std::lock_guard<std::mutex> lock(fMutex);
        // Checked under the same lock that publishes fDialog: a destructor that came earlier is
        // noticed here, and one that comes later finds the dialog to cancel.
        if (fCancelRequested)
            return fStatus;
        fDialog = dialog.get();
    }
    std::string path;
    const int result = dialog->Run(request, path);
    {
        std::lock_guard<std::mutex> lock(fMutex);
        // Withdrawn before the dialog is destroyed at the end of this function, so the destructor
        // cannot call Cancel on a dead object.
        fDialog = nullptr;
    }
    // A negative result is an error code with its sign turned, so -2 is reported as err=0x2. Other
    // dialog kinds fail silently with status -1.
    if (result < 0 && kind == platform::FileDialogKind::Save)
        reportSaveFailure(-result, request.ownerWindow);
    if (result == 0) {
        fPath.SetTo(path.c_str());
        fStatus = 0;
    }
    return fStatus;
}

status_t UIFilePanel::RunDialog(UIWindowBase* window)
{
    // Does not call the done function or set fRunning; the caller reads the result from the return
    // value and Path().
    return runDialog(window);
}

status_t UIFilePanel::Go(UIWindowBase* window)
{
    platform::FileDialogKind kind;
    if (!DialogKindOfMode(fMode, &kind))
        return P_BAD_VALUE;
    fStatus = -1;
    fWindow = window;
    auto* looper = new PLooper("filepanell");
    looper->AddHandler(kAnyCode, &UIFilePanel::HandleMessage, this);
    fLooper = looper;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        // Set before the looper starts, so a destructor that runs before the start message is
        // handled still waits. Thread id 0 means that no looper thread has taken over yet.
        fRunning = true;
        fLooperThread = 0;
    }
    looper->Run();
    const status_t status = looper->PostWhat(kStartDialog);
    if (status != P_OK) {
        // No message will arrive to end this run, so it is ended here; otherwise the destructor
        // would wait forever.
        finishRun();
        looper->Quit();
    }
    return status;
}

void UIFilePanel::finishRun()
{
    std::lock_guard<std::mutex> lock(fMutex);
    fRunning = false;
    fLooperThread = 0;
    fDeleted = nullptr;
    fFinished.notify_all();
}

bool UIFilePanel::HandleMessage(void* target, PMessage* message)
{
    if (message->what != kStartDialog)
        return true;
    auto* panel = static_cast<UIFilePanel*>(target);
    // Copied out because the panel may be gone by the time the quit request is posted.
    PLooper* looper = panel->fLooper;
    bool deleted = false;
    {
        std::lock_guard<std::mutex> lock(panel->fMutex);
        panel->fLooperThread = CurrentThreadId();
        panel->fDeleted = &deleted;
    }
    panel->runDialog(panel->fWindow);
    bool cancelled;
    {
        std::lock_guard<std::mutex> lock(panel->fMutex);
        cancelled = panel->fCancelRequested;
    }
    if (panel->fStatus == 0 && panel->fDone && !cancelled) {
        // A copy runs: a done function that deletes the panel deletes the panel's own.
        const DoneFunction done = panel->fDone;
        done(panel);
    }
    if (!deleted) {
        // Read while the panel is still this thread's: once finishRun has handed it back,
        // its owner may delete it at any moment.
        const bool deleteWhenFinished = panel->fDeleteWhenFinished;
        panel->finishRun();
        // Comes after finishRun, so the destructor finds nothing running and returns at once.
        if (deleteWhenFinished)
            delete panel;
    }
    looper->PostWhat(kQuitRequest);
    return true;
}
