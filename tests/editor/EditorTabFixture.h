// An editor window's tabs on a memory-bitmap test window: the tab strip and the tab
// contents of a real window (no folder tree), a content cache in a fresh data folder and
// temporary folders with files made by the test.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "editor/PlimoEditor.h"
#include "files/ContentCache.h"
#include "tests/editor/RecordingServices.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/support/TestWindow.h"

struct EditorTabFixture {
    EditorTabFixture();
    ~EditorTabFixture();
    EditorTabFixture(const EditorTabFixture&) = delete;
    EditorTabFixture& operator=(const EditorTabFixture&) = delete;

    // A folder below the temporary folder (made with its parents) holding empty files.
    std::string makeFolder(const std::string& name, std::initializer_list<std::string> files = {});
    // The folders of the tab list and of the strip, in their orders ('#' names as they are,
    // the strip's markers by their titles).
    std::vector<std::string> tabFolders() const;
    std::vector<std::string> stripTitles() const;
    // The names of the current tab's rows, and of its selected rows.
    std::vector<std::string> rowNames(TabSet::TabInfo* tab) const;
    std::vector<std::string> selectedNames(TabSet::TabInfo* tab) const;
    // The texts of the window's notifications, oldest first.
    std::vector<std::string> notifications() const;
    TabSet::TabInfo* tab(int32 index) const { return editor->tabs.tabs.ItemAt(index); }

    testing_support::TempFolder data;
    testing_support::TempFolder files;
    ContentCache* cache;
    RecordingServices services;
    TestWindow* window;
    PlimoEditor* editor;
};
