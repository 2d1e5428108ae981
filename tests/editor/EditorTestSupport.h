// What the editor window tests read of a window: its tabs, strip titles, rows and
// notifications, and folders of files they make.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "editor/PlimoEditor.h"
#include "tests/support/TempFolder.h"

class UIWindowBase;

namespace editor_tests {

// A folder below the temporary folder (made with its parents) holding small files, each
// holding its own name.
std::string MakeFolder(const testing_support::TempFolder& files, const std::string& name,
    std::initializer_list<std::string> names);
// The folders of the tab list and the titles of the strip, in their orders.
std::vector<std::string> TabFolders(const PlimoEditor& editor, UIWindowBase* window);
std::vector<std::string> StripTitles(const PlimoEditor& editor, UIWindowBase* window);
// The names of a tab's rows, and of its selected rows, under the window lock.
std::vector<std::string> RowNames(UIWindowBase* window, TabSet::TabInfo* tab, bool selectedOnly = false);
// The texts of the window's notifications, oldest first.
std::vector<std::string> Notifications(UIWindowBase* window);
// Waits, a generous while at most, until no one-shot job (RunAsyncJob) of the process is
// left: the jobs an editor starts work with the cache and file operations of the test,
// which must outlive them.
void WaitForAsyncJobs();

} // namespace editor_tests
