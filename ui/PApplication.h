// PApplication: the application looper "APP". It owns the settings message and the
// standard folders, runs the SDL main loop on the main thread, loads and saves the
// settings file, and keeps the queue of tasks for the main thread.
#pragma once
#include <atomic>
#include <memory>
#include "core/PLooper.h"
#include "core/PMessage.h"
#include "core/PMutex.h"
#include "core/PString.h"
#include "ui/MainThreadTaskQueue.h"

// One instance. The flags are atomics (any thread quits; the main loop reads them once per
// pass). The settings message and path belong to the "APP" thread once it runs; the
// folder and program strings are written before Run and only read afterwards. The progress
// callback and its user value are set and called under fProgressLock, which a thread may bind to
// itself: reports from other threads are then skipped.
class PApplication : public PLooper {
public:
    PApplication(const char* signature, bool gui);
    ~PApplication() override;

    // Starts the "APP" thread, then, for a GUI application, runs the main loop on the
    // calling thread until Quit. Answers 0.
    uint32 Run() override;
    void Quit() override;

    // 0, -1 when the file cannot be read or does not hold settings (they stay as they were).
    // The remembered path itself answers 0 without reading. A damaged file gives what it
    // held up to the damage, and a copy of it is kept beside it before anything is written
    // over it (DamagedSettingsCopy).
    status_t LoadSettings(const char* path, bool remember);
    // The copy of a settings file that did not read whole; empty when there is none.
    const PString& DamagedSettingsCopy() const { return fDamagedSettingsCopy; }
    // 0, or -1 after telling the user that the file could not be written.
    status_t SaveSettings(bool saved);
    // Moves the data folder `name` from the public folder to the documents folder through
    // the folder move function. 0, or -1 when the source could not be moved (it is kept) or
    // no function is installed.
    status_t MoveFolder(const char* name);
    // Moves a folder into another, by rename when the target is missing, else by a merge
    // of newer files; 0 or -1. That is the file layer's work, which builds beside the
    // frame, not under it: the program installs it.
    using FolderMoveFunction = int (*)(const char* source, const char* target);
    void SetFolderMoveFunction(FolderMoveFunction function) { fFolderMoveFunction = function; }

    static PApplication* Current();

    PMessage& Settings() { return fSettings; }
    const PString& SettingsPath() const { return fSettingsPath; }
    bool SettingsSaved() const { return fSettingsSaved; }
    MainThreadTaskQueue* TaskQueue() { return fTaskQueue.get(); }
    // Runs the function on the main thread; with wait, returns after it ran.
    void RunOnMainThread(std::function<void()> function, bool wait);

    bool IsGUI() const { return fGUI; }
    bool MainLoopRunning() const { return fMainLoopRunning.load(); }
    bool QuitRequested() const { return fQuitRequested.load(); }
    void SetQuitRequested() { fQuitRequested.store(true); }
    uint32 MainThread() const { return fMainThread.load(); }
    bool IsMainThread() const;

    const PString& Signature() const { return fSignature; }
    void SetSignature(const char* signature) { fSignature.SetTo(signature); }
    const PString& DocumentsFolder() const { return fDocumentsFolder; }
    const PString& PublicFolder() const { return fPublicFolder; }
    const PString& TempFolder() const { return fTempFolder; }
    void SetFolders(const char* documents, const char* publicFolder, const char* temp);
    const PString& ProgramPath() const { return fProgramPath; }
    const PString& ProgramFolder() const { return fProgramFolder; }
    const PString& ArgumentsText() const { return fArgumentsText; }
    void SetProgram(const PString& path, const PString& folder, const PString& arguments);
    // The folder to open that the command line named before the file manager existed.
    const PString& CommandLinePath() const { return fCommandLinePath; }
    void SetCommandLinePath(const char* path) { fCommandLinePath.SetTo(path); }

    // Reports of long work (the engine's libraries loading, soundfonts scanned): a title, a
    // text and an extra text ("" when there is none), with the user value given here.
    using ProgressCallback = void (*)(const char* title, const char* text, const char* extraText, void* userValue);
    // Null takes the callback out; nothing changes while the lock is bound to another thread.
    void SetProgressCallback(ProgressCallback callback, void* userValue);
    // Calls the callback, when there is one, under the lock; false when there is none or the
    // lock is bound to another thread (the report is skipped).
    bool ReportProgress(const char* title, const char* text, const char* extraText);
    PMutex& ProgressLock() { return fProgressLock; }

    // Set by a second start of the program: the settings of the running one are never
    // written from here.
    bool NoSave() const { return fNoSave.load(); }
    void SetNoSave(bool noSave) { fNoSave.store(noSave); }

private:
    PString fSignature;
    bool fGUI;
    std::atomic<bool> fMainLoopRunning{true};
    std::atomic<bool> fQuitRequested{false};
    std::atomic<uint32> fMainThread{0};
    PString fDocumentsFolder;
    PString fPublicFolder;
    PString fTempFolder;
    PString fProgramPath;
    PString fProgramFolder;
    PString fArgumentsText;
    PString fCommandLinePath; // the "APP" thread's
    std::atomic<bool> fNoSave{false};
    PMessage fSettings;
    PString fSettingsPath;
    PString fDamagedSettingsCopy;
    bool fSettingsSaved = false;
    FolderMoveFunction fFolderMoveFunction = nullptr;
    std::unique_ptr<MainThreadTaskQueue> fTaskQueue;
    PMutex fProgressLock;
    ProgressCallback fProgressCallback = nullptr; // under fProgressLock
    void* fProgressUserValue = nullptr;           // under fProgressLock; not owned
};

// ReportProgress of the application object, when there is one.
bool ReportApplicationProgress(const char* title, const char* text, const char* extraText);
