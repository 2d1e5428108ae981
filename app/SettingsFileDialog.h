// The open, folder and save dialogs of the settings pages and editors: the dialog runs on
// its own thread, and the choice is applied under the window's lock, only while the
// element that asked is still in its window.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "core/PString.h"
#include "core/Types.h"

class UIWindowBase;

// Cleared when the element that opens dialogs leaves its window.
using ElementAlive = std::shared_ptr<std::atomic<bool>>;
ElementAlive NewElementAlive();

struct SettingsFileDialog {
    int32 mode = 0; // UIFilePanel's mode bits
    PString folder;
    PString fileName;
    PString title;
    PString fileTypes;
};

// chosen runs on the dialog's thread with the window locked; a cancelled dialog does
// nothing. The dialog is shown over the application's front window, else over window.
void OpenSettingsFileDialog(const SettingsFileDialog& dialog, UIWindowBase* window, ElementAlive alive,
    std::function<void(const PString& path)> chosen);
