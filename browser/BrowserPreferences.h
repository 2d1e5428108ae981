// The user's preferences that the tab strip and the folder tree follow ("drag_over_menus_wait",
// "drag_over_folder_wait", "system_files_option", "change_tab_folder_for_clicks"), as
// process-wide values with their defaults until the application binds its settings to them.
#pragma once

#include <atomic>

#include "core/Types.h"

// Thread-safe: atomics that any thread reads while the settings page writes them.
struct BrowserPreferences {
    // Microseconds a drag rests on a tab, the new-tab or a parent-folder button before it acts.
    std::atomic<int64> dragOverMenusWait{500000};
    // Microseconds a drag rests on a folder row with an expander before it toggles.
    std::atomic<int64> dragOverFolderWait{1000000};
    // Non-zero: the folder tree lists hidden and system folders.
    std::atomic<int32> systemFilesOption{0};
    // 1: selecting a tree row opens its folder; 2: a double click does; other: neither.
    std::atomic<int32> changeTabFolderForClicks{1};
};

BrowserPreferences& GetBrowserPreferences();
