// The application looper, its settings file and its main-thread tasks.
#include "ui/PApplication.h"

#include "core/FileFunctions.h"
#include "core/PThread.h"
#include "core/Semaphore.h"
#include "core/SettingsFile.h"
#include "draw/FontManager.h"
#include "platform/StandardFolders.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/SDLMainLoop.h"

namespace {

// Null before the constructor's last step and again after the destructor, so users of Current must
// expect null.
std::atomic<PApplication*> sApplication{nullptr};

bool declineEverything(void*, PMessage*)
{
    return false;
}

} // namespace

PApplication::PApplication(const char* signature, bool gui)
    : PLooper("APP"), fSignature(signature), fGUI(gui),
      fTaskQueue(std::make_unique<MainThreadTaskQueue>())
{
    AddHandler('****', declineEverything, nullptr);
    fDocumentsFolder.SetTo(platform::DocumentsFolder().c_str());
    fPublicFolder.SetTo(platform::PublicDocumentsFolder().c_str());
    fTempFolder.SetTo(platform::TempFolder().c_str());
    // Fonts are ready before any element measures text.
    FontManager* fonts = FontManager::Get();
    fonts->LoadBuiltinFont();
    fonts->RegisterFont("system", "Roboto");
    // Published last, so that Current does not hand out an application whose folders and fonts are
    // still being set up.
    sApplication.store(this);
}

PApplication::~PApplication()
{
    // The queue goes first: its destructor releases threads that wait in RunOnMainThread while the
    // other members still exist.
    fTaskQueue.reset();
    if (!fSettingsSaved && !fNoSave.load())
        SaveSettings(true);
    PApplication* self = this;
    // Clears the pointer only if it still names this object.
    sApplication.compare_exchange_strong(self, nullptr);
}

PApplication* PApplication::Current()
{
    return sApplication.load();
}

// The main thread is known, and requests for it are queued, before the "APP" thread runs
// its first handler: a window made there must be made by the main loop.
uint32 PApplication::Run()
{
    fMainThread.store(CurrentThreadId());
    if (fGUI) {
        // Set before the "APP" thread starts: a Quit from its first handler stores false, and a
        // later store here would undo that.
        fMainLoopRunning.store(true);
        PrepareMainLoop();
    }
    PLooper::Run();
    if (fGUI)
        SDLMainLoop();
    return 0;
}

// Does not wait for the main loop, which sees the cleared flag on its next pass.
void PApplication::Quit()
{
    PLooper::Quit();
    if (fGUI)
        fMainLoopRunning.store(false);
}

// Callback and value change under one lock, so a report cannot pair a new callback with an old
// value. Once the change is made, no other thread is still inside the old callback.
void PApplication::SetProgressCallback(ProgressCallback callback, void* userValue)
{
    PMutexLocker locker(fProgressLock);
    if (!locker.IsLocked())
        return;
    fProgressCallback = callback;
    fProgressUserValue = userValue;
}

bool PApplication::ReportProgress(const char* title, const char* text, const char* extraText)
{
    PMutexLocker locker(fProgressLock);
    if (!locker.IsLocked() || fProgressCallback == nullptr)
        return false;
    // Runs with the lock held, so a slow callback holds up other reports and SetProgressCallback.
    fProgressCallback(title, text, extraText, fProgressUserValue);
    return true;
}

bool ReportApplicationProgress(const char* title, const char* text, const char* extraText)
{
    PApplication* application = PApplication::Current();
    return application != nullptr && application->ReportProgress(title, text, extraText);
}

// Run stores the id; until then the comparison is with 0, so a waiting RunOnMainThread does not
// yet recognise the main thread.
bool PApplication::IsMainThread() const
{
    return fMainThread.load() == CurrentThreadId();
}

void PApplication::RunOnMainThread(std::function<void()> function, bool wait)
{
    // The main thread would wait for its own drain: it runs the function at once.
    if (wait && IsMainThread()) {
        function();
        return;
    }
    // Without wait the function is queued even when the caller is the main thread, so it runs at a
    // later drain and not inside this call.
    if (!wait) {
        fTaskQueue->AddTask(nullptr, nullptr, nullptr, std::move(function), nullptr, 0);
        WakeMainLoop();
        return;
    }
    // Can live on this stack because Acquire returns only after a release, which comes from Drain
    // after the run, from the queue's destructor, or from an AddTask that was refused. In the last
    // two cases the function has not run.
    Semaphore done;
    fTaskQueue->AddTask(nullptr, nullptr, nullptr, std::move(function), &done, 0);
    WakeMainLoop();
    done.Acquire();
}

void PApplication::SetFolders(const char* documents, const char* publicFolder, const char* temp)
{
    fDocumentsFolder.SetTo(documents);
    fPublicFolder.SetTo(publicFolder);
    fTempFolder.SetTo(temp);
}

void PApplication::SetProgram(const PString& path, const PString& folder,
    const PString& arguments)
{
    fProgramPath = path;
    fProgramFolder = folder;
    fArgumentsText = arguments;
}

status_t PApplication::LoadSettings(const char* path, bool remember)
{
    if (fSettingsPath.Equals(path))
        return P_OK;
    // Remembered before the read, so SaveSettings has its target even when the read fails. A path
    // loaded without remember is read again on each call.
    if (remember)
        fSettingsPath.SetTo(path);
    bool damaged = false;
    const status_t status = ReadSettingsFile(path, fSettings, &damaged);
    // The name is recorded only when the copy succeeded.
    if (damaged && KeepDamagedCopy(path))
        fDamagedSettingsCopy = DamagedCopyPath(path);
    return status;
}

status_t PApplication::SaveSettings(bool saved)
{
    if (fNoSave.load())
        return P_OK;
    // Recorded before the write and kept if that fails: true keeps the destructor from saving
    // again, false leaves it a last save. An empty path skips the write and ends in the warning.
    fSettingsSaved = saved;
    if (!fSettingsPath.IsEmpty() && WriteSettingsFile(fSettingsPath.String(), fSettings) == P_OK)
        return P_OK;
    PString text = PString::Format("Cannot save settings file into\n%s", fSettingsPath.String());
    ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::Ok, "File Write Error",
        text.String());
    return P_ERROR;
}

status_t PApplication::MoveFolder(const char* name)
{
    PString source = PString::Format("%s/%s", fPublicFolder.String(), name);
    PString target = PString::Format("%s/%s", fDocumentsFolder.String(), name);
    // Both folders may be the same directory; then there is nothing to move, and no move function
    // is needed.
    if (source.Equals(target.String()))
        return P_OK;
    if (!fFolderMoveFunction)
        return P_ERROR;
    return fFolderMoveFunction(source.String(), target.String()) == 0 ? P_OK : P_ERROR;
}
