// The run routine: who is the instance, what later starts hand it, and the main loop.
#include "app/RunApplication.h"

#include <string>

#include "app/AppStartup.h"
#include "app/FileOperationBoxes.h"
#include "app/InstanceHandover.h"
#include "app/PlimoApp.h"
#include "core/PMessage.h"
#include "platform/SingleInstance.h"
#include "ui/PApplication.h"
#include "ui/platform/DrawnMenus.h"
#include "ui/window/UIWindowBase.h"

namespace {

// How long a later start keeps trying while the instance is still starting.
constexpr int kHandoverRetryMilliseconds = 5000;

// Listener thread: the instance's front window comes forward, then the arguments go to
// "APP" as '_ARG'. In this order the window they open, or the settings window they bring
// forward, ends up in front.
void receiveHandover(PApplication& application, std::string_view handover)
{
    application.PostLambda([] {
        if (PlimoApp* app = PlimoApp::Current()) {
            if (UIWindowBase* window = app->GetFrontWindow())
                window->Raise();
        }
    });
    PMessage arguments;
    if (HandoverToArgumentsMessage(handover, arguments))
        application.PostMessage(arguments);
}

} // namespace

int RunApplication(PApplication& application, const std::vector<PString>& arguments)
{
    std::string folder = platform::InstanceFolder();
    platform::InstanceLock lock;
    platform::InstanceListener listener;
    if (!folder.empty()) {
        std::string socketPath = folder + "/mutex.Plimo";
        if (lock.Acquire(folder + "/mutex.Plimo.lock") == 0) {
            application.SetNoSave(true);
            platform::SendToInstance(socketPath, EncodeHandover(arguments),
                kHandoverRetryMilliseconds);
            application.Quit();
            return 0;
        }
        if (listener.Bind(socketPath) == 1)
            listener.Start([&application](std::string_view handover) {
                receiveHandover(application, handover);
            });
    }
    application.SetSignature("x-vnd.Plimo");
    application.AddHandler('****', AppMessageHandler, nullptr);
    InstallFileOperationBoxes();
    InstallDrawnMenus();
    application.Run();
    listener.Stop();
    lock.Release();
    return 0;
}
