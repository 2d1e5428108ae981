// UIFilePanel: the desktop's open, folder and save dialogs, run on a looper thread of their
// own ("filepanell") so the window keeps running; the caller's function hears the chosen
// path. Settings pages pick soundfonts, file-type definitions and SVG icons with it.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"
#include "platform/FileDialog.h"

class PLooper;
class PMessage;
class UIWindowBase;

// The creator sets the texts before Go. From Go on, the "filepanell" thread owns the panel
// until the done function has run (or the dialog ended without a choice); fMutex guards
// only the running flag, which the destructor waits on. The done function runs on the
// "filepanell" thread and locks what it changes.
class UIFilePanel {
public:
    using DoneFunction = std::function<void(UIFilePanel*)>;
    using DialogFactory = std::function<std::unique_ptr<platform::FileDialog>()>;

    // Mode bits: 0x4 without 0x2 a folder picker; else 0x1 a save dialog; else 0x8 an open
    // dialog for several files (refused: its paths cannot be told apart); else an open
    // dialog for one file.
    enum : int32 { MODE_SAVE = 0x1, MODE_FOLDER = 0x4, MODE_OPEN_MANY = 0x8 };

    UIFilePanel(int32 mode, const char* folder, const char* fileName, const char* title,
        DoneFunction done);
    // Waits for a dialog still open on the panel's thread, after cancelling it, unless it
    // runs on that thread (a done function that deletes its panel).
    virtual ~UIFilePanel();
    UIFilePanel(const UIFilePanel&) = delete;
    UIFilePanel& operator=(const UIFilePanel&) = delete;

    // Name and pattern pairs separated by ':', as "SVG Files (*.svg):*.svg:All Files:*.*".
    void SetFileTypes(const char* types);
    void SetFolder(const char* folder);
    void SetFileName(const char* fileName);

    // Starts the dialog on its own thread and returns at once: the status of posting the
    // start message, P_BAD_VALUE for the refused multi-file mode.
    status_t Go(UIWindowBase* window);
    // A panel started with Go deletes itself on its own thread once the dialog has ended,
    // chosen or not (its creator then keeps no pointer to it).
    void SetDeleteWhenFinished(bool deleteWhenFinished) { fDeleteWhenFinished = deleteWhenFinished; }
    // Runs the dialog on the calling thread: 0 when the user chose, -1 after a cancel or a
    // failure, P_BAD_VALUE for the refused multi-file mode.
    status_t RunDialog(UIWindowBase* window);
    // The looper's handler for every code; only 'GO!!' does anything.
    static bool HandleMessage(void* panel, PMessage* message);

    const char* Path() const { return fPath.String(); }
    // The chosen path without its last component, and that component.
    const char* Folder();
    const char* FileName();
    int32 Status() const { return fStatus; }
    int32 Mode() const { return fMode; }

    // What the mode shows; false for the refused multi-file mode.
    static bool DialogKindOfMode(int32 mode, platform::FileDialogKind* kind);
    static std::vector<platform::FileDialogFilter> ParseFileTypes(const char* types);
    // Where dialogs come from (tests script them); null restores the desktop's.
    static void SetDialogFactory(DialogFactory factory);

private:
    status_t runDialog(UIWindowBase* window);
    platform::FileDialogRequest makeRequest(platform::FileDialogKind kind,
        UIWindowBase* window) const;
    void reportSaveFailure(int error, unsigned long owner) const;
    void finishRun();

    int32 fMode;
    PString fFolder;
    PString fFileName;
    PString fTitle;
    PString fFileTypes;
    PString fPath;
    PString fResultFolder;
    PString fResultLeaf;
    UIWindowBase* fWindow = nullptr; // not owned
    DoneFunction fDone;
    int32 fStatus = -1;

    std::mutex fMutex;
    std::condition_variable fFinished;
    bool fRunning = false;
    bool fCancelRequested = false;
    bool fDeleteWhenFinished = false;
    uint32 fLooperThread = 0;
    PLooper* fLooper = nullptr; // not owned: the looper deletes itself when it quits
    platform::FileDialog* fDialog = nullptr; // the running dialog; owned by runDialog
    bool* fDeleted = nullptr; // told when a done function deletes the panel
};
