// Settings dialogs over the file panel.
#include "app/SettingsFileDialog.h"

#include "app/PlimoApp.h"
#include "ui/widgets/UIFilePanel.h"
#include "ui/window/UIWindowGuards.h"

ElementAlive NewElementAlive()
{
    return std::make_shared<std::atomic<bool>>(true);
}

void OpenSettingsFileDialog(const SettingsFileDialog& dialog, UIWindowBase* window, ElementAlive alive,
    std::function<void(const PString& path)> chosen)
{
    auto* panel = new UIFilePanel(dialog.mode, dialog.folder.String(), dialog.fileName.String(),
        dialog.title.String(), [window, alive, chosen](UIFilePanel* finished) {
            // The window is left untouched once the flag is cleared, so this test comes before the
            // lock.
            if (!alive->load())
                return;
            UIWindowLocker locker(window, true);
            // The element may have left while this thread waited for the lock, so the flag is read
            // a second time.
            if (alive->load())
                chosen(PString(finished->Path()));
        });
    panel->SetFileTypes(dialog.fileTypes.String());
    panel->SetDeleteWhenFinished(true);
    PlimoApp* app = PlimoApp::Current();
    UIWindowBase* front = app != nullptr ? app->GetFrontWindow() : nullptr;
    // A panel that did not start never reaches the finish that would delete it, so it is deleted
    // here.
    if (panel->Go(front != nullptr ? front : window) != P_OK)
        delete panel;
}
