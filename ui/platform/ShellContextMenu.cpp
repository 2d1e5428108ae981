// The files' context menu: its entries and the thread that waits for the choice.
#include "ui/platform/ShellContextMenu.h"

#include <memory>

#include "core/AsyncJob.h"
#include "platform/DesktopOpener.h"
#include "platform/RevealInExplorer.h"
#include "ui/platform/WindowList.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/TextEditingPort.h"
#include "ui/window/UIWindowBase.h"

namespace {

// A window that is gone is never touched: only the list of open platform windows knows
// (a window without a platform window, as in tests, lives as long as its menu).
struct WindowHandle {
    UIWindowBase* window = nullptr;
    SDLWindowPort* port = nullptr;

    bool IsAlive() const { return window != nullptr && (port == nullptr || IsValidWindow(port)); }
};

std::string joinedLines(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& path : paths)
        text.append(path).append("\n");
    return text;
}

} // namespace

void FillShellContextMenu(UIPopUp* menu, UIWindowBase* window, const std::vector<std::string>& paths)
{
    std::vector<std::string> files;
    for (const std::string& path : paths)
        if (!path.empty() && path[0] != '#')
            files.push_back(path);
    WindowHandle handle{window, dynamic_cast<SDLWindowPort*>(window)};
    auto* open = new UIMenuItem("Open", [files](UIMenuItem*) {
        for (const std::string& file : files)
            platform::OpenWithDesktop(file.c_str());
    });
    open->SetEnabled(!files.empty());
    menu->AddItem(open);
    auto* show = new UIMenuItem("Show in file manager", [files](UIMenuItem*) { platform::RevealInExplorer(files); });
    show->SetEnabled(!files.empty());
    menu->AddItem(show);
    const std::string text = joinedLines(files);
    auto* copy = new UIMenuItem("Copy path", [handle, text](UIMenuItem*) {
        if (!handle.IsAlive())
            return;
        UIWindowBase* window = handle.window;
        // The clipboard belongs to the main thread.
        window->RunOnMainThread([window, text] {
            if (TextEditingPort* editing = window->TextEditing())
                editing->SetClipboardText(text);
        });
    });
    copy->SetEnabled(!files.empty());
    menu->AddItem(copy);
}

void OpenShellContextMenu(UIWindowBase* window, PPoint windowPoint, const std::vector<std::string>& paths)
{
    if (window == nullptr || paths.empty())
        return;
    auto menu = std::make_shared<UIPopUp>();
    FillShellContextMenu(menu.get(), window, paths);
    WindowHandle handle{window, dynamic_cast<SDLWindowPort*>(window)};
    RunAsyncJob([menu, handle, windowPoint] {
        if (handle.IsAlive())
            menu->Go(windowPoint, handle.window, nullptr);
    });
}
