// The run routine until the application object of the file manager exists.
#include "app/RunApplication.h"
#include <string>
#include "app/FileOperationBoxes.h"
#include "core/DebugLog.h"
#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "files/FileOperationsHandler.h"
#include "platform/SingleInstance.h"
#include "platform/StandardFolders.h"
#include "ui/PApplication.h"
#include "ui/platform/DrawnMenus.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/platform/WindowList.h"

namespace {

const char* const kWindowTitle = "Plimo v1.2.3 (x64)";

int32 countListedWindows()
{
    PMutexLocker locker(WindowListMutex());
    return CountWindows();
}

// "APP": the window's quit ends the program once the main thread has destroyed its SDL
// window, so the main loop is still there to do it.
bool quitWhenWindowCloses(void*, PMessage*)
{
    for (int32 i = 0; i < 400 && countListedWindows() > 0; ++i)
        Snooze(5000);
    if (PApplication* application = PApplication::Current())
        application->Quit();
    return true;
}

// "APP": SDL's quit request (the last window closed, or SIGINT or SIGTERM) asks every
// window to close; their quit ends the program. Without windows the program ends at once.
bool closeWindowsOnQuitRequest(void* data, PMessage* message)
{
    {
        PMutexLocker locker(WindowListMutex());
        if (CountWindows() > 0) {
            for (int32 i = 0; i < CountWindows(); ++i) {
                if (auto* window = dynamic_cast<UIWindowSDL*>(WindowAt(i)))
                    window->PostWhat('_QRQ');
            }
            return true;
        }
    }
    return quitWhenWindowCloses(data, message);
}

// "APP": the start message opens the main window.
bool openMainWindow(void*, PMessage*)
{
    PApplication* application = PApplication::Current();
    UIWindowBase* window = CreatePlatformWindow(PRect(100, 100, 900, 600), "main", kWindowTitle,
        0, 0, application);
    window->SetQuitHook([](UIWindowBase*) {
        if (PApplication* current = PApplication::Current())
            current->PostWhat('_WQT');
    });
    window->Run();
    return true;
}

} // namespace

int RunApplication(PApplication& application)
{
    std::string folder = platform::InstanceFolder();
    platform::InstanceListener instance;
    if (!folder.empty()) {
        std::string socketPath = folder + "/mutex.Plimo";
        int bound = instance.Bind(socketPath);
        if (bound == 0) {
            platform::SendToInstance(socketPath, application.ArgumentsText().String());
            application.Quit();
            application.SaveSettings(false);
            return 0;
        }
        if (bound == 1) {
            instance.Start([&application](std::string_view message) {
                PMessage arguments('_ARG');
                arguments.AddString("argv", application.ProgramPath());
                arguments.AddString("argv", std::string(message).c_str());
                arguments.AddInt32("argc", 2);
                application.PostMessage(arguments);
            });
        }
    }
    std::string config = platform::ConfigFolder();
    if (!config.empty()) {
        application.LoadSettings((config + "/Plimo/Settings").c_str(), true);
        SetDebugLogFolder((config + "/Plimo").c_str());
    }
    application.SetSignature("x-vnd.Plimo");
    application.AddHandler('_RTR', openMainWindow, nullptr);
    application.AddHandler('_WQT', quitWhenWindowCloses, nullptr);
    InstallFileOperationBoxes();
    InstallDrawnMenus();
    application.AddHandler('QWIT', closeWindowsOnQuitRequest, nullptr);
    application.Run();
    DeleteFileOperationsHandler();
    instance.Stop();
    return 0;
}
