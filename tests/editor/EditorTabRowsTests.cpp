// The rows of a tab's list as the keyboard works them: type-ahead selection, the row cursor
// with and without Shift, and a new folder made, listed once and renamed in place.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor/EditorTabFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;

// Modifier values handed to MoveCursorByRow and MoveCursorByPage; the steps below pass 0 for a key
// pressed alone.
constexpr int32 kShift = 1;
constexpr int32 kCtrl = 2;

// All cases run on one tab in the order listed, and the selection is not reset between them. A
// case that expects no change therefore depends on the one before it: "zz" expects "b" only
// because "bz" has just selected it.
TEST(EditorTabRowsTest, TypedTextSelectsTheBestMatchOrEveryMatch)
{
    EditorTabFixture f;
    const std::string folder = f.makeFolder("typed", {"Abc", "abd", "b", "Kick.WAV", "snare.wav", "wavetable.txt"});
    f.editor->OpenNewTab(folder.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    ASSERT_EQ(f.rowNames(tab).size(), 6u);
    struct Case {
        bool best;
        const char* text;
        Strings selected;
    };
    // Best match ignores case and falls back to a shorter common start: "ABD" finds "abd", and
    // "bz" settles for "b". The match-all texts ignore case too. With a wildcard the pattern
    // covers the whole name, so "*.wav" leaves out "wavetable.txt"; without one the text may stand
    // anywhere, so "wav" takes it in. "a" selects five of the six names, as only "b" lacks the
    // letter, and "nothing" empties the selection.
    const Case cases[] = {
        {true, "ab", {"Abc"}},
        {true, "ABD", {"abd"}},
        {true, "bz", {"b"}},
        {true, "zz", {"b"}}, // no name shares a first letter: the selection stays
        {false, "*.wav", {"Kick.WAV", "snare.wav"}},
        {false, "wav", {"Kick.WAV", "snare.wav", "wavetable.txt"}},
        {false, "?bc", {"Abc"}},
        {false, "a", {"Abc", "abd", "Kick.WAV", "snare.wav", "wavetable.txt"}},
        {false, "nothing", {}},
    };
    for (const Case& c : cases) {
        if (c.best)
            f.editor->SelectBestMatch(tab, PString(c.text));
        else
            f.editor->SelectMatching(tab, PString(c.text));
        EXPECT_EQ(f.selectedNames(tab), c.selected) << c.text;
    }
}

// The cursor row over a list of ten rows, from a selection made first; each step is a key
// with its modifiers.
TEST(EditorTabRowsTest, TheRowCursorMovesAndExtendsTheSelection)
{
    EditorTabFixture f;
    // The digit in each name equals its row index, so the expected names below read as row
    // numbers: "r5" is row 5.
    std::initializer_list<std::string> names = {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"};
    const std::string folder = f.makeFolder("rows", names);
    f.editor->OpenNewTab(folder.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    ASSERT_EQ(f.rowNames(tab).size(), 10u);
    {
        // The window is locked because the test touches it directly. The pending layout is carried
        // out here so that the list has its size before any page step asks which rows are in view.
        UIWindowLocker locker(f.window, false);
        f.window->DoPendingLayout();
    }
    enum Key { kUp, kDown, kPageUp, kPageDown, kAll, kNone };
    struct Step {
        Key key;
        int32 modifiers;
    };
    struct Case {
        const char* what;
        // Row indices selected through the list itself before the first key, so the cursor code
        // has to find its starting row from the selection.
        std::vector<int32> selectedFirst;
        std::vector<Step> steps;
        Strings selected;
    };
    // With Shift the first row stays as the anchor while the cursor moves. From row 2, three steps
    // down put the cursor on row 5 and select 2 to 5; one step up moves it to row 4 and gives up
    // row 5. A step without Shift leaves one row: two extended steps from 2 reach 4, and the plain
    // one selects only 5. With rows 3 and 7 selected, moving starts at 3, so r4 remains and r7 is
    // dropped.
    const Case cases[] = {
        {"up with nothing selected", {}, {{kUp, 0}}, {"r0"}},
        {"down with nothing selected", {}, {{kDown, 0}}, {"r0"}},
        {"ctrl+page down with nothing selected", {}, {{kPageDown, kCtrl}}, {"r9"}},
        {"ctrl+page up with nothing selected", {}, {{kPageUp, kCtrl}}, {"r0"}},
        {"down moves the one selected row", {4}, {{kDown, 0}, {kDown, 0}}, {"r6"}},
        {"up stops at the first row", {1}, {{kUp, 0}, {kUp, 0}, {kUp, 0}}, {"r0"}},
        {"down stops at the last row", {8}, {{kDown, 0}, {kDown, 0}}, {"r9"}},
        {"shift+down three times from row 2", {2}, {{kDown, kShift}, {kDown, kShift}, {kDown, kShift}},
            {"r2", "r3", "r4", "r5"}},
        {"then shift+up takes the last back", {2},
            {{kDown, kShift}, {kDown, kShift}, {kDown, kShift}, {kUp, kShift}}, {"r2", "r3", "r4"}},
        {"shift+up above the anchor", {5}, {{kUp, kShift}, {kUp, kShift}}, {"r3", "r4", "r5"}},
        {"a plain step ends the extension", {2}, {{kDown, kShift}, {kDown, kShift}, {kDown, 0}}, {"r5"}},
        {"several selected: the first is the cursor", {3, 7}, {{kDown, 0}}, {"r4"}},
        {"select all, then none", {}, {{kAll, 0}, {kNone, 0}}, {}},
        {"select all", {1}, {{kAll, 0}}, {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}},
    };
    for (const Case& c : cases) {
        {
            UIWindowLocker locker(f.window, false);
            // No row has the index -1, so nothing is excepted and the whole selection goes.
            tab->fileList->DeselectAllExcept(-1);
            for (int32 row : c.selectedFirst)
                tab->fileList->SelectItemAt(row, true);
            // The cases share the tab, so the cursor and anchor left by the previous case must be
            // forgotten. With both at -1 the next key starts from the selected rows; otherwise
            // "down moves the one selected row" could start somewhere other than row 4.
            tab->cursorRow = tab->anchorRow = -1;
        }
        for (const Step& step : c.steps) {
            switch (step.key) {
            case kUp: f.editor->MoveCursorByRow(tab, true, step.modifiers); break;
            case kDown: f.editor->MoveCursorByRow(tab, false, step.modifiers); break;
            case kPageUp: f.editor->MoveCursorByPage(tab, true, step.modifiers); break;
            case kPageDown: f.editor->MoveCursorByPage(tab, false, step.modifiers); break;
            // Select all and select none take no modifiers, so the 0 in their steps has no effect.
            case kAll: f.editor->SelectAllRows(tab, true); break;
            case kNone: f.editor->SelectAllRows(tab, false); break;
            }
        }
        EXPECT_EQ(f.selectedNames(tab), c.selected) << c.what;
    }
}

// Page steps move by the rows in view (last visible index minus first) and, with Shift,
// select or deselect the rows passed.
TEST(EditorTabRowsTest, PageStepsMoveByTheRowsInView)
{
    EditorTabFixture f;
    const std::string folder = f.makeFolder("pages");
    // Each call adds one more file to the same folder. The numbers are padded to three digits so
    // that name order is number order: "row002" comes before "row010", and row n holds file n.
    for (int32 i = 0; i < 200; i++)
        f.makeFolder("pages", {"row" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i)});
    f.editor->OpenNewTab(folder.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    UIList* list = tab->fileList;
    ASSERT_EQ(list->CountItems(), 200);
    int32 page = 0;
    {
        UIWindowLocker locker(f.window, false);
        f.window->DoPendingLayout();
        // The difference of the two indices, not the count of rows: with rows 0 to 20 in view a
        // page is 20, although 21 rows show.
        page = list->LastVisibleIndex() - list->FirstVisibleIndex();
        ASSERT_GT(page, 3);
        // The furthest step below goes to row 2 * page. A page of at most 99 keeps that at 198 or
        // less, inside the 200 rows, so the end of the list can't cut a step short and spoil the
        // sums.
        ASSERT_LT(page, 100);
        list->SelectItemAt(0, true);
    }
    f.editor->MoveCursorByPage(tab, false, 0);
    EXPECT_EQ(tab->cursorRow, page);
    EXPECT_EQ(list->CountSelectedItems(), 1);
    // With a page of 20 the cursor goes from row 20 to row 40 and rows 20 to 40 are selected, both
    // ends included. That makes 21 rows, hence page + 1.
    f.editor->MoveCursorByPage(tab, false, kShift);
    EXPECT_EQ(tab->cursorRow, 2 * page);
    EXPECT_EQ(list->CountSelectedItems(), page + 1);
    {
        UIWindowLocker locker(f.window, false);
        EXPECT_TRUE(list->IsItemVisible(2 * page));
    }
    // Going back towards the anchor deselects the rows passed, 40 down to 21 in the same example,
    // and leaves only the anchor row 20.
    f.editor->MoveCursorByPage(tab, true, kShift);
    EXPECT_EQ(tab->cursorRow, page);
    EXPECT_EQ(list->CountSelectedItems(), 1);
    // The plain step up leaves the cursor one row short of a full page, at 19 in the example. The
    // page step that follows would land on -1, which shows that it stops at row 0.
    f.editor->MoveCursorByRow(tab, true, 0);
    f.editor->MoveCursorByPage(tab, true, 0);
    EXPECT_EQ(tab->cursorRow, 0);
    EXPECT_EQ(list->IndexOfNthSelected(0), 0);
}

TEST(EditorTabRowsTest, ANewFolderTakesTheFirstFreeNumberAndIsRenamedInPlace)
{
    EditorTabFixture f;
    const std::string folder = f.makeFolder("made", {"New Folder", "New Folder 2", "z.wav"});
    // makeFolder makes plain files, so "New Folder" is replaced by a real directory while "New
    // Folder 2" stays a file. Both kinds count as taken, which makes 3 the first free number.
    std::filesystem::remove(folder + "/New Folder");
    std::filesystem::create_directory(folder + "/New Folder");
    f.editor->OpenNewTab(folder.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    f.editor->CreateNewFolder(tab);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/New Folder 3"));
    EXPECT_EQ(f.selectedNames(tab), Strings{"New Folder 3"});
    EXPECT_STREQ(f.window->FlyingText().String(), "New Folder 3");
    // The watcher's report of the new folder was expected: it takes the record.
    EXPECT_TRUE(WaitUntil([&f] {
        // The watcher's report arrives later, so the record is polled for. The pending changes are
        // guarded by this lock, which is taken afresh for each look and released in between.
        std::lock_guard<std::mutex> locker(f.editor->pendingLock);
        return f.editor->pendingChanges.Count() == 0;
    }));
    EXPECT_TRUE(f.window->Alerts().empty());
}

TEST(EditorTabRowsTest, WithEveryNewFolderNameTakenOnlyTheErrorBoxShows)
{
    EditorTabFixture f;
    const std::string folder = f.makeFolder("full");
    std::filesystem::create_directory(folder + "/New Folder");
    // The numbering starts at 2, because the first folder has no number. With the plain name this
    // makes 99 folders, the row count expected below.
    for (int32 i = 2; i <= 99; i++)
        std::filesystem::create_directory(folder + "/New Folder " + std::to_string(i));
    f.editor->OpenNewTab(folder.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    UIList* list = tab->fileList;
    f.editor->CreateNewFolder(tab);
    EXPECT_EQ(f.window->Alerts(), Strings{"Error: Folder could not be created."});
    // The same list object, with its 99 rows and nothing selected, shows that the failed attempt
    // neither replaced the list nor added a row to it.
    EXPECT_EQ(tab->fileList, list);
    EXPECT_EQ(list->CountItems(), 99);
    EXPECT_EQ(list->CountSelectedItems(), 0);
    EXPECT_STREQ(f.window->FlyingText().String(), "");
    EXPECT_TRUE(f.notifications().empty());
}

} // namespace
