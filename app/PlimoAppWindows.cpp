// PlimoApp's list of windows: the front window, walks over them, and closing them all at
// shut-down. Until folder windows exist one empty window stands for the restored ones.
#include "app/PlimoApp.h"

#include <algorithm>

#include "app/BuildInfo.h"
#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/platform/WindowList.h"

namespace {

int32 countPlatformWindows()
{
    PMutexLocker locker(WindowListMutex());
    return CountWindows();
}

} // namespace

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

void PlimoApp::AddWindow(UIWindowBase* window)
{
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    fWindows.push_back(window);
}

void PlimoApp::RemoveWindow(UIWindowBase* window)
{
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
}

// Closing it leaves the list and asks the application to quit.
void PlimoApp::openStandInWindow()
{
    PApplication* application = PApplication::Current();
    if (application == nullptr || !application->IsGUI())
        return;
    UIWindowBase* window = CreatePlatformWindow(PRect(100, 100, 900, 600), "plimowindow",
        PlimoWindowTitle(), 0, 0, application);
    window->SetQuitHook([](UIWindowBase* closing) {
        if (PlimoApp* app = PlimoApp::Current())
            app->RemoveWindow(closing);
        if (PApplication* current = PApplication::Current())
            current->PostWhat('QWIT');
    });
    AddWindow(window);
    window->Run();
}

// Each window is asked to close while the list lock keeps it from going; its quit takes
// the lock to leave the list, so the wait for the windows to be gone runs without it.
void PlimoApp::closeAllWindows()
{
    {
        std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
        for (UIWindowBase* window : fWindows)
            window->PostWhat('_QRQ');
        fWindows.clear();
    }
    for (int32 i = 0; i < 400 && countPlatformWindows() > 0; ++i)
        Snooze(5000);
}
