// A tab's list on its own events: a double click opens a folder or drive (on a thread of its
// own, with the modifier keys of that moment), the header's hooks re-sort and store the
// zoom, and measured folder sizes re-sort a list sorted by size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "browser/UIModernTabs.h"
#include "files/FolderSizeReader.h"
#include "tests/editor/EditorTabFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;

constexpr uint32 kCtrl = 2;
constexpr uint32 kAlt = 4;

// Returns the first row whose entry has exactly this name, or null. The cast is unchecked and
// relies on the list holding only UIFileListItem rows. Callers hold the window's lock, as the row
// pointer is only good while the list is not rebuilt.
UIFileListItem* rowNamed(TabSet::TabInfo* tab, const char* name)
{
    for (int32 i = 0; i < tab->fileList->CountItems(); i++) {
        auto* row = static_cast<UIFileListItem*>(tab->fileList->ItemAt(i));
        if (std::string(row->Entry()->name) == name)
            return row;
    }
    return nullptr;
}

// The list tells its subscribers of a double click (an invoked row) as NotifyItemChanged does.
void doubleClick(EditorTabFixture& f, TabSet::TabInfo* tab, const char* name)
{
    // One lock covers both the lookup and the notification, so the row cannot be replaced between
    // them. The folder opens on another thread, so a caller has to wait for the result after this
    // returns.
    UIWindowLocker locker(f.window, false);
    UIFileListItem* row = rowNamed(tab, name);
    // A failure here ends only this helper; the calling test goes on.
    ASSERT_NE(row, nullptr) << name;
    tab->fileList->NotifyItemChanged(row);
}

TEST(EditorTabFileListTest, DoubleClicksOpenFoldersInTheTabOrANewWindow)
{
    EditorTabFixture f;
    const std::string a = f.makeFolder("a", {"file.wav"});
    f.makeFolder("a/sub", {"inside.wav"});
    f.makeFolder("a/other");
    f.editor->OpenNewTab(a.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);

    // A file is not opened here.
    doubleClick(f, tab, "file.wav");
    // The modifiers are set before the click because they are read at that moment, and they stay
    // set until changed, hence the reset to 0 before "sub" is opened.
    f.window->SetModifiers(kAlt);
    doubleClick(f, tab, "other");
    EXPECT_TRUE(WaitUntil([&f] { return !f.services.Calls().empty(); }));
    // Exactly one call is expected, which also shows that the earlier double click on file.wav
    // asked for no window.
    EXPECT_EQ(f.services.Calls(), Strings{"window " + a + "/other at 0,0"});
    EXPECT_EQ(f.tabFolders(), Strings{a});

    f.window->SetModifiers(0);
    doubleClick(f, tab, "sub");
    EXPECT_TRUE(WaitUntil([&f, &a] { return f.tabFolders() == Strings{a + "/sub"}; }));
    EXPECT_EQ(f.rowNames(tab), Strings{"inside.wav"});
    // Opening "sub" in place records the folder it left, so the history holds just "a".
    ASSERT_EQ(tab->history.Count(), 1);
    EXPECT_STREQ(tab->history.First()->String(), a.c_str());
}

// A drive opens in a new tab; with Ctrl the drives list closes.
TEST(EditorTabFileListTest, DoubleClickedDrivesOpenInNewTabs)
{
    EditorTabFixture f;
    f.editor->OpenNewTab("#drives", true);
    TabSet::TabInfo* drives = f.tab(0);
    // The test needs at least one mounted drive on the machine that runs it.
    ASSERT_GT(f.rowNames(drives).size(), 0u);
    const std::string first = f.rowNames(drives).front();
    std::string root;
    {
        UIWindowLocker locker(f.window, false);
        root = rowNamed(drives, first.c_str())->Entry()->RootPath();
    }
    doubleClick(f, drives, first.c_str());
    EXPECT_TRUE(WaitUntil([&f] { return f.tabFolders().size() == 2; }));
    EXPECT_EQ(f.tabFolders(), (Strings{"#drives", root}));
    EXPECT_EQ(f.editor->tabStrip->CurrentTab(), 1);

    f.window->SetModifiers(kCtrl);
    doubleClick(f, drives, first.c_str());
    // The count is already 2 before this click, so waiting for it alone would succeed at once. The
    // wait is over when "#drives" has also gone from the front: one tab added and one closed leave
    // two.
    EXPECT_TRUE(WaitUntil([&f] { return f.tabFolders().size() == 2 && f.tabFolders()[0] != "#drives"; }));
    // The same root appears twice, as a drive that already has a tab is opened again.
    EXPECT_EQ(f.tabFolders(), (Strings{root, root}));
    EXPECT_EQ(f.stripTitles(), (Strings{root, root}));
}

TEST(EditorTabFileListTest, HeaderHooksSortAndZoomTheList)
{
    EditorTabFixture f;
    const std::string folder = f.makeFolder("sorted", {"b.wav", "c.wav", "a.wav"});
    // By size the order is b (1000), c (2000), a (3000), which differs from the name order a, b,
    // c, so a re-sort is visible. The sizes are set before the tab opens so that its listing reads
    // them.
    std::filesystem::resize_file(folder + "/a.wav", 3000);
    std::filesystem::resize_file(folder + "/b.wav", 1000);
    std::filesystem::resize_file(folder + "/c.wav", 2000);
    f.editor->OpenNewTab(folder.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    EXPECT_EQ(f.rowNames(tab), (Strings{"a.wav", "b.wav", "c.wav"}));

    FileHeaders& headers = tab->folderSettings.headers;
    // Leaves the size column as the only one with a sort order; 1 sorts ascending.
    for (FileHeaders::FileHeader* column : headers)
        column->sortOrder = column->kind == FileHeaders::kSize ? 1 : 0;
    ASSERT_NE(headers.SortHeader(), nullptr);
    tab->columnHeader->onSortChanged(tab->columnHeader, 0);
    EXPECT_EQ(f.rowNames(tab), (Strings{"b.wav", "c.wav", "a.wav"}));

    // A negative zoom is stored as 0, while 12 is kept as given. Neither changes the order of the
    // rows.
    tab->columnHeader->onVerticalZoom(tab->columnHeader, -5);
    EXPECT_EQ(tab->folderSettings.verticalZoom, 0);
    tab->columnHeader->onVerticalZoom(tab->columnHeader, 12);
    EXPECT_EQ(tab->folderSettings.verticalZoom, 12);
    EXPECT_EQ(f.rowNames(tab), (Strings{"b.wav", "c.wav", "a.wav"}));

    // Starts as true so that the check below proves the hook wrote false.
    bool special = true;
    EXPECT_EQ(tab->columnHeader->getTabInfo(tab->columnHeader, &special), tab);
    EXPECT_FALSE(special);
    EXPECT_EQ(tab->columnHeader->getFolderSettings(tab->columnHeader), &tab->folderSettings);
}

// Sizes measured after the list was shown: a list sorted by size is sorted again, another
// keeps its order.
TEST(EditorTabFileListTest, MeasuredSizesReSortAListSortedBySize)
{
    struct Case {
        uint8 sortKind;
        Strings order;
    };
    // Both cases get the same sizes, 10 for "small" and 5000 for "large", so only the sort column
    // decides the order: by size "small" comes first, by name "large".
    const Case cases[] = {{FileHeaders::kSize, {"small", "large"}}, {FileHeaders::kName, {"large", "small"}}};
    for (const Case& c : cases) {
        EditorTabFixture f;
        const std::string folder = f.makeFolder("measured");
        f.makeFolder("measured/large");
        f.makeFolder("measured/small");
        f.editor->OpenNewTab(folder.c_str(), true);
        TabSet::TabInfo* tab = f.tab(0);
        // Stopped before the sizes are written, or a late measurement could replace them with the
        // real sizes of the empty folders.
        tab->folderSizeReader->Stop();
        for (FileHeaders::FileHeader* column : tab->folderSettings.headers)
            column->sortOrder = column->kind == c.sortKind ? 1 : 0;
        {
            UIWindowLocker locker(f.window, false);
            for (FileInfo& entry : tab->listing)
                entry.size = entry.size_on_disk = std::string(entry.name) == "large" ? 5000 : 10;
        }
        // Called after the locker's block has ended, with the list standing for its tab.
        f.editor->RefreshTabAfterSizes(tab->fileList);
        EXPECT_EQ(f.rowNames(tab), c.order);
    }
}

} // namespace
