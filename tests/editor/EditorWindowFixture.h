// A whole editor window on a running memory-bitmap test window: the root element that
// PrepareUI builds (top bar, tab strip, folder tree, tab contents), a content cache in a
// fresh data folder, real file operations and temporary folders made by the test. Work the
// editor posts to its window runs on the window's looper, as in the program.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/PlimoEditor.h"
#include "files/ContentCache.h"
#include "files/FileOperationsHandler.h"
#include "tests/editor/RecordingServices.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/support/TestWindow.h"

struct EditorWindowFixture {
    EditorWindowFixture();
    ~EditorWindowFixture();
    EditorWindowFixture(const EditorWindowFixture&) = delete;
    EditorWindowFixture& operator=(const EditorWindowFixture&) = delete;

    // Builds the window's elements (after the test restored or set what it wants) and
    // starts the window.
    void open();
    // A folder below the temporary folder (made with its parents) holding small files,
    // each holding its own name.
    std::string makeFolder(const std::string& name, std::initializer_list<std::string> files = {});
    // The folders of the tab list, and the titles of the strip, in order.
    std::vector<std::string> tabFolders() const;
    std::vector<std::string> stripTitles() const;
    // The names of a tab's rows, read under the window lock.
    std::vector<std::string> rowNames(TabSet::TabInfo* tab) const;
    // The texts of the window's notifications, oldest first.
    std::vector<std::string> notifications() const;
    // Runs on the window's looper and waits for it: true when it ran within the time.
    bool onLooper(const std::function<void()>& work, int32 milliseconds = 5000);
    TabSet::TabInfo* tab(int32 index) const { return editor->tabs.tabs.ItemAt(index); }

    testing_support::TempFolder data;
    testing_support::TempFolder files;
    ContentCache* cache;
    FileOperationsHandler operations;
    RecordingServices services;
    TestWindow* window;
    PlimoEditor* editor;
};
