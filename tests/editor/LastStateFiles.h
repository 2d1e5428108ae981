// "last_state" files as the tests that start the real program write them before a start
// and read them after it quits: a header ('PLIM', version 1, the window count) and one
// 'Plim' record per window.
#pragma once

#include <string>
#include <vector>

#include "core/Types.h"

namespace editor_tests {

// One window of the file: its frame, whether its folder tree is open, its tabs' folders
// and whether it was maximised.
struct SavedWindow {
    int32 x = 50;
    int32 y = 50;
    int32 width = 800;
    int32 height = 500;
    bool treeOpen = true;
    std::vector<std::string> tabs;
    bool maximized = false;
};

// The window's 'Plim' record.
std::string StateRecord(const SavedWindow& window);
// The file's bytes: the header, then the records as they are.
std::string LastStateFile(const std::vector<std::string>& records);

struct LastState {
    uint32 magic = 0;
    int32 version = 0;
    int32 count = -1; // -1 when the file is missing or shorter than its header
    std::vector<SavedWindow> windows; // the records read, up to the first unreadable one
};
LastState ReadLastState(const std::string& path);

} // namespace editor_tests
