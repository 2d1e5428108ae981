// The selection of a tab's list as copies of its full paths, and the row that shows an entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "browser/UIFileListItem.h"
#include "tests/editor/EditorWindowFixture.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Empties the copies into strings and releases each with free, so a copy has to come from the
// malloc family. The list itself keeps the freed pointers, so it must not be read or passed here
// again.
std::vector<std::string> takeCopies(TList<char*>& copies)
{
    std::vector<std::string> paths;
    for (char* copy : copies) {
        paths.emplace_back(copy);
        free(copy);
    }
    return paths;
}

} // namespace

TEST(EditorSelectedRows, PathCopiesAreTheSelectedFullPathsInRowOrder)
{
    // Three files and a subfolder give four rows, with the folder listed ahead of the files.
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("t", {"a.wav", "b b.wav", "c's [1].wav"});
    f.makeFolder("t/sub");
    f.editor->tabs.tabs.Add(new TabSet::TabInfo(folder.c_str()));
    f.open();
    TabSet::TabInfo* tab = f.tab(0);
    // Rows: sub, a.wav, b b.wav, c's [1].wav.
    struct Case {
        std::vector<int32> selected;
        std::vector<std::string> paths;
    };
    // Rows 3 and 1 are selected in that order, yet a.wav (row 1) is expected before c's [1].wav
    // (row 3): the result follows the rows, not the order of selecting. The first case expects an
    // empty list when nothing is selected.
    const std::vector<Case> cases = {
        {{}, {}},
        {{3, 1}, {folder + "/a.wav", folder + "/c's [1].wav"}},
        {{0, 2}, {folder + "/sub", folder + "/b b.wav"}},
        {{0, 1, 2, 3}, {folder + "/sub", folder + "/a.wav", folder + "/b b.wav", folder + "/c's [1].wav"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(f.onLooper([&] {
            UIWindowLocker locker(f.window);
            // The cases share one list and SelectItemAt with false adds to the selection, so
            // without this {0, 2} after {3, 1} would have all four rows selected.
            tab->fileList->DeselectAll();
            for (int32 row : c.selected)
                tab->fileList->SelectItemAt(row, false);
        }));
        // A new list for each case, because takeCopies leaves dangling pointers in the old one.
        TList<char*> copies;
        f.editor->GetSelectedPathCopies(tab, copies);
        EXPECT_EQ(takeCopies(copies), c.paths) << c.selected.size() << " rows selected";
    }
    // A special tab's marker has no list: nothing, and nothing to free.
    TList<char*> none;
    f.editor->GetSelectedPathCopies(reinterpret_cast<TabSet::TabInfo*>(uintptr_t(kDrivesTab)), none);
    f.editor->GetSelectedPathCopies(nullptr, none);
    EXPECT_EQ(none.Count(), 0);
}

TEST(EditorSelectedRows, FindRowForFileInfoAnswersTheRowOfItsOwnTabOnly)
{
    EditorWindowFixture f;
    const std::string first = f.makeFolder("one", {"a.wav", "b.wav"});
    f.makeFolder("one/sub");
    const std::string second = f.makeFolder("two", {"a.wav"});
    f.editor->tabs.tabs.Add(new TabSet::TabInfo(first.c_str()));
    f.editor->tabs.tabs.Add(new TabSet::TabInfo(second.c_str()));
    f.open();
    TabSet::TabInfo* one = f.tab(0);
    TabSet::TabInfo* two = f.tab(1);
    // A failed ASSERT inside the lambda leaves only the lambda, not the test.
    ASSERT_TRUE(f.onLooper([&] {
        UIWindowLocker locker(f.window);
        ASSERT_EQ(one->sortedList.Count(), 3);
        ASSERT_EQ(one->fileList->CountItems(), 3);
        for (int32 i = 0; i < one->sortedList.Count(); i++) {
            FileInfo* entry = one->sortedList.ItemAt(i);
            UIFileListItem* row = PlimoEditor::FindRowForFileInfo(one, entry);
            ASSERT_NE(row, nullptr) << entry->name;
            EXPECT_EQ(row->Entry(), entry);
            // Row i shows sorted entry i, so the two lists have to stay in step.
            EXPECT_EQ(one->fileList->IndexOf(row), i) << entry->name;
            // The other tab's list never shows this tab's entries, even of the same name.
            EXPECT_EQ(PlimoEditor::FindRowForFileInfo(two, entry), nullptr) << entry->name;
        }
        // The copy has the same name and contents but another address, so finding no row shows
        // that entries are matched by identity.
        FileInfo copy = *one->sortedList.ItemAt(1);
        EXPECT_EQ(PlimoEditor::FindRowForFileInfo(one, &copy), nullptr);
        EXPECT_EQ(PlimoEditor::FindRowForFileInfo(one, nullptr), nullptr);
        EXPECT_EQ(PlimoEditor::FindRowForFileInfo(nullptr, one->sortedList.ItemAt(0)), nullptr);
        EXPECT_EQ(PlimoEditor::FindRowForFileInfo(
                      reinterpret_cast<TabSet::TabInfo*>(uintptr_t(kDrivesTab)), one->sortedList.ItemAt(0)),
            nullptr);
    }));
}
