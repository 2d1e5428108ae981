// The settings view: its pages in their order, and what the pages need of the application
// to run dialogs and to reach their window from other threads.
#include <algorithm>

#include "app/PlimoApp.h"
#include "ui/widgets/UIFilePanel.h"
#include "ui/widgets/UITabView.h"
#include "ui/window/UIWindowBase.h"

UIElement* PlimoApp::PrepareSettingsElement()
{
    auto* view = new UITabView(0);
    view->AddTab("Preferences", PreparePreferencesSettings());
    view->AddTab("Extractors", PrepareExtractorsSettings());
    view->AddTab("File Types", PrepareFileTypesSettings());
    view->AddTab("Audio", PrepareAudioSettings());
    view->AddTab("User Interface", PrepareUserInterfaceSettings());
    view->AddTab("Keyboard Shortcuts", PrepareKeyboardShortcutsSettings());
    view->AddTab("About", PrepareAbout());
    return view;
}

void PlimoApp::RunSettingsFilePanel(UIFilePanel* panel)
{
    fSettingsFilePanel.reset(panel);
    panel->Go(GetFrontWindow());
}

void PlimoApp::PostToElementWindow(UIWindowBase* window, UIElement* element, std::function<void()> function)
{
    std::lock_guard<std::recursive_mutex> locker(fWindowListLock);
    if (window == nullptr || std::find(fWindows.begin(), fWindows.end(), window) == fWindows.end())
        return;
    window->PostLambda([window, element, function = std::move(function)]() {
        if (window->HasElement(element))
            function();
    });
}
