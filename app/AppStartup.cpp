// The start-up proper, the application handler and the shut-down sequence.
#include "app/AppStartup.h"

#include <atomic>

#include "app/BuildInfo.h"
#include "app/DataRootChoice.h"
#include "app/PlimoApp.h"
#include "core/DebugLog.h"
#include "core/PMessage.h"
#include "draw/UIColorManager.h"
#include "files/DataRoot.h"
#include "ui/PApplication.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/MouseCursor.h"

namespace {

// Set by the first shut-down of the application started last: a later 'QWIT' or clean-up
// then does nothing. A start-up clears it, so every start is shut down once.
std::atomic<bool> sCleanedUp{false};

void ignoreProgress(const char*, int32) {}

void chooseDataRoot(PApplication& application)
{
    DataRootFolders folders{application.ProgramFolder(), application.DocumentsFolder(),
        application.PublicFolder()};
    DataRootChoice choice = ChooseDataRoot(folders,
        [&application] { return application.MoveFolder("Plimo"); });
    if (choice.migrationFailed) {
        PString text = PString::Format("Copying Plimo data files failed from %s to %s.\n\n"
                                       "Please copy the 'Plimo' folder from %s to your user "
                                       "Documents  manually.",
            folders.publicDocuments.String(), folders.documents.String(),
            folders.publicDocuments.String());
        ShowMessageBox(MessageBoxIcon::Error, MessageBoxButtons::Ok, "Startup Error",
            text.String());
    }
    SetDataRoot(choice.root.String());
    SetDebugLogFolder(PString::Format("%s/Plimo", choice.root.String()).String());
}

// Every step up to writing the settings file, once.
void shutDown(PApplication* application)
{
    delete PlimoApp::Current();
    ClearWidgetGlobals();
    if (application != nullptr) {
        SaveCurrentTheme(&application->Settings());
        application->SaveSettings(true);
    }
}

} // namespace

void StartApplication(const StartupProgress& progress)
{
    PApplication* application = PApplication::Current();
    progress(PString::Format("Initializing %s Version %s built %s", "Plimo", PlimoVersionText(),
                 PlimoBuildDate()).String(), 0);
    progress("Loading preferences", 0);
    if (application == nullptr)
        return;
    chooseDataRoot(*application);
    PMessage& settings = application->Settings();
    application->LoadSettings(
        PString::Format("%s/Plimo/Settings/settings", DataRoot().String()).String(), true);
    PMessage* context = settings.GetMessage("app_context");
    if (context == nullptr) {
        PMessage copy(settings);
        copy.what = 'cntx';
        settings.AddMessage("app_context", copy);
        context = settings.GetMessage("app_context");
    }
    new PlimoApp(context);
    sCleanedUp.store(false);
}

void CleanUpApplication(const StartupProgress* progress)
{
    StartupProgress report = progress != nullptr && *progress ? *progress : ignoreProgress;
    if (sCleanedUp.load())
        return;
    report("Cleaning up...", 0);
    if (sCleanedUp.exchange(true))
        return;
    report("Closing editor...", 0);
    PApplication* application = PApplication::Current();
    shutDown(application);
    report("Posting Quit message...", 0);
    if (application != nullptr)
        application->PostWhat('_QRQ');
    report("Done.", 1);
    report("Clean up fininshed...", 0);
}

bool AppMessageHandler(void*, PMessage* message)
{
    PApplication* application = PApplication::Current();
    switch (message->what) {
        case '_ARG': {
            const char* path = message->GetString("argv", 1);
            if (path == nullptr || path[0] == '-' || application == nullptr)
                return true;
            // Before the application object exists the path is kept: it opens after the
            // restored windows.
            if (PlimoApp* app = PlimoApp::Current())
                app->OpenCommandLineFolder(path);
            else
                application->SetCommandLinePath(path);
            return true;
        }
        case '_RTR':
            StartApplication(ignoreProgress);
            return true;
        // The audio back-end's notices: a reset asked, a new buffer size, a new rate.
        case 2011:
        case 2012:
        case 2013:
            if (PlimoApp* app = PlimoApp::Current())
                app->AudioDeviceChanged(message->what);
            return true;
        case 'QWIT':
            if (sCleanedUp.exchange(true))
                return true;
            shutDown(application);
            if (application != nullptr)
                application->PostWhat('_QRQ');
            return true;
        default:
            return false;
    }
}
