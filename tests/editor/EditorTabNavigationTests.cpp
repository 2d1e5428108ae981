// The tabs of an editor window over temporary folders: opening folders and special lists,
// changing a tab's folder with its history, closing and moving tabs, and tab sets. The tab
// list and the strip stay index for index throughout.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "browser/UIModernTabs.h"
#include "files/ContentCache.h"
#include "files/FolderCache.h"
#include "tests/editor/EditorTabFixture.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;

// The back step of the keyboard and the path bar: the newest folder of the history,
// opened without recording it again.
bool goBack(PlimoEditor& editor, TabSet::TabInfo* tab)
{
    if (tab->history.IsEmpty())
        return false;
    const PString folder(*tab->history.Last());
    tab->history.RemoveItemAt(tab->history.Count() - 1);
    editor.ChangeTabFolder(tab, folder.String(), false);
    return true;
}

TEST(EditorTabNavigationTest, FolderChangesAreUndoneByTheHistory)
{
    EditorTabFixture f;
    const std::string a = f.makeFolder("a", {"one.wav"});
    const std::string b = f.makeFolder("b", {"two.wav"});
    const std::string c = f.makeFolder("c", {"three.wav"});
    f.editor->OpenNewTab(a.c_str(), true);
    ASSERT_EQ(f.tabFolders(), Strings{a});
    TabSet::TabInfo* tab = f.tab(0);
    UIElement* element = tab->contentElement;
    EXPECT_EQ(f.rowNames(tab), Strings{"one.wav"});

    f.editor->ChangeTabFolder(tab, b.c_str(), true);
    f.editor->ChangeTabFolder(tab, (c + "/").c_str(), true);
    EXPECT_EQ(f.tabFolders(), Strings{c});
    EXPECT_EQ(f.stripTitles(), Strings{c});
    EXPECT_EQ(f.rowNames(tab), Strings{"three.wav"});
    // The tab keeps its element; the strip shows it.
    EXPECT_EQ(tab->contentElement, element);
    EXPECT_EQ(f.editor->tabStrip->TabElementAt(0), element);
    ASSERT_EQ(tab->history.Count(), 2);
    EXPECT_STREQ(tab->history.ItemAt(0)->String(), a.c_str());
    EXPECT_STREQ(tab->history.ItemAt(1)->String(), b.c_str());

    EXPECT_TRUE(goBack(*f.editor, tab));
    EXPECT_EQ(f.rowNames(tab), Strings{"two.wav"});
    EXPECT_TRUE(goBack(*f.editor, tab));
    EXPECT_EQ(f.tabFolders(), Strings{a});
    EXPECT_EQ(f.stripTitles(), Strings{a});
    EXPECT_EQ(f.rowNames(tab), Strings{"one.wav"});
    EXPECT_FALSE(goBack(*f.editor, tab));
    EXPECT_EQ(f.tabFolders(), Strings{a});
    // Only the folder shown holds its cache.
    EXPECT_EQ(tab->folderCaches.Count(), 1);
    EXPECT_STREQ(tab->folderCaches.First()->Path().String(), a.c_str());
}

// A change that cannot or need not happen leaves the tab as it was: not listed again, its
// elements and history untouched.
TEST(EditorTabNavigationTest, RefusedFolderChangesLeaveTheTabAlone)
{
    EditorTabFixture f;
    const std::string a = f.makeFolder("a", {"one.wav"});
    const std::string locked = f.makeFolder("locked", {"x.wav"});
    chmod(locked.c_str(), 0);
    f.editor->OpenNewTab(a.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    UIList* list = tab->fileList;
    f.makeFolder("a", {"later.wav"});
    struct Case {
        std::string path;
        const char* notification;
    };
    std::vector<Case> cases = {{a, nullptr}, {a + "/", nullptr}, {f.files / "missing", "Error opening folder"}};
    if (geteuid() != 0)
        cases.push_back({locked, "Access denied."});
    for (const Case& c : cases) {
        f.editor->ChangeTabFolder(tab, c.path.c_str(), true);
        EXPECT_EQ(tab->fileList, list) << c.path;
        EXPECT_EQ(f.rowNames(tab), Strings{"one.wav"}) << c.path;
        EXPECT_TRUE(tab->history.IsEmpty()) << c.path;
        EXPECT_EQ(f.tabFolders(), Strings{a});
        const Strings shown = f.notifications();
        EXPECT_EQ(shown.empty() ? "" : shown.back(), c.notification != nullptr ? c.notification : "") << c.path;
        UIWindowLocker locker(f.window, false);
        f.window->CloseAllLayers();
    }
    chmod(locked.c_str(), 0700);
}

// While a special list is current, the strip's pointer is its marker: a folder chosen
// elsewhere (the folder tree) does not reach it, nor does one given its record.
TEST(EditorTabNavigationTest, SpecialTabsIgnoreFolderChanges)
{
    EditorTabFixture f;
    const std::string a = f.makeFolder("a", {"one.wav"});
    const std::string b = f.makeFolder("b");
    f.editor->OpenNewTab(a.c_str(), false);
    f.editor->OpenNewTab("#favourite", true);
    TabSet::TabInfo* current = f.editor->CurrentTabInfo();
    ASSERT_TRUE(IsSpecialTab(current));
    f.editor->ChangeTabFolder(current, b.c_str(), true);
    f.editor->ChangeTabFolder(f.tab(1), b.c_str(), true);
    EXPECT_EQ(f.tabFolders(), (Strings{a, "#favourite"}));
    EXPECT_EQ(f.stripTitles(), (Strings{a, "Favourites"}));
    EXPECT_TRUE(f.tab(1)->history.IsEmpty());
}

TEST(EditorTabNavigationTest, NewTabsOpenFoldersAndSpecialLists)
{
    EditorTabFixture f;
    const std::string a = f.makeFolder("a", {"one.wav"});
    struct Case {
        std::string path;
        const char* folder;      // the tab's folder; null: no tab
        const char* title;       // the strip's title
        bool parentButton;
        const char* notification;
    };
    const std::string missing = f.files / "missing";
    // A folder on a network mount is asked whether it holds anything: an empty one is
    // taken for a share that is not there.
    const std::string share = f.makeFolder("net/share");
    SetNetworkPathTest([](const char* path) { return std::string(path).find("/net/") != std::string::npos; });
    const Case cases[] = {
        {share, nullptr, nullptr, false, "The network folder is not available!"},
        {a + "/", a.c_str(), a.c_str(), true, nullptr},
        {"/", "/", "/", false, nullptr},
        {"#trash", "#trash", "Trash", false, nullptr},
        {"#drives", "#drives", "Mounted Drives", false, nullptr},
        {"#lastclosed", "#lastclosed", "Last Closed Tabs", false, nullptr},
        {missing, nullptr, nullptr, false, "The folder is not available!"},
        {"#nope", nullptr, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        const int32 before = f.editor->tabs.tabs.Count();
        f.editor->OpenNewTab(c.path.c_str(), true);
        const Strings shown = f.notifications();
        EXPECT_EQ(shown.empty() ? "" : shown.back(), c.notification != nullptr ? c.notification : "") << c.path;
        {
            UIWindowLocker locker(f.window, false);
            f.window->CloseAllLayers();
        }
        if (c.folder == nullptr) {
            EXPECT_EQ(f.editor->tabs.tabs.Count(), before) << c.path;
            continue;
        }
        ASSERT_EQ(f.editor->tabs.tabs.Count(), before + 1) << c.path;
        EXPECT_STREQ(f.tab(before)->folder.String(), c.folder);
        EXPECT_EQ(f.stripTitles().back(), c.title);
        EXPECT_EQ(f.editor->tabStrip->CurrentTab(), before) << c.path;
        EXPECT_EQ(f.editor->tabStrip->TabAt(before)->showParentButton, c.parentButton) << c.path;
        EXPECT_NE(f.tab(before)->fileList, nullptr) << c.path;
        // Folders and the recycle bin are watched; the other lists are not.
        const bool watched = c.path[0] != '#' || c.path == "#trash";
        EXPECT_EQ(f.tab(before)->changeWatcher != nullptr, watched) << c.path;
    }
    SetNetworkPathTest(nullptr);
    EXPECT_EQ(f.tab(3)->folderSettings.listingKind, 1);
    EXPECT_EQ(f.tab(2)->folderSettings.listingKind, 2);
    EXPECT_EQ(f.tab(4)->folderSettings.listingKind, 3);
    EXPECT_EQ(f.tab(2)->pathBar, nullptr);
    EXPECT_NE(f.tab(0)->pathBar, nullptr);
}

// "#settings" shown in another window is brought to the front there instead of opened twice.
TEST(EditorTabNavigationTest, TheSettingsTabIsOpenedOnce)
{
    EditorTabFixture first;
    const std::string a = first.makeFolder("a");
    first.editor->OpenNewTab("#settings", true);
    first.editor->OpenNewTab(a.c_str(), true);
    EXPECT_EQ(first.stripTitles(), (Strings{"Settings", a}));
    EXPECT_TRUE(first.editor->HasSettingsTab());

    EditorTabFixture second;
    second.services.settingsWindow = first.window;
    second.services.settingsEditor = first.editor;
    second.editor->OpenNewTab("#settings", true);
    EXPECT_TRUE(second.tabFolders().empty());
    EXPECT_EQ(first.editor->tabStrip->CurrentTab(), 0);
    EXPECT_EQ(first.tabFolders(), (Strings{"#settings", a}));
}

// The columns chosen in a special list go, when it closes, to the cache of its kind and to
// the application's section of its kind: the next list of that kind opens with them.
TEST(EditorTabNavigationTest, ClosedSpecialListsHandTheirColumnsOn)
{
    struct Case {
        const char* folder;
        const char* section;
    };
    const Case cases[] = {{"#favourite", "Favourite folders"}, {"#lastclosed", "Last closed folders"},
        {"#trash", "Recycle bin items"}, {"#drives", "Mounted drives"}, {"#system", "Windows special folders"}};
    EditorTabFixture f;
    for (const Case& c : cases) {
        f.editor->OpenNewTab(c.folder, true);
        TabSet::TabInfo* tab = f.tab(0);
        FileHeaders& headers = tab->folderSettings.headers;
        const int32 columns = headers.CountHeaders();
        headers.HeaderAt(0)->width = 333;
        headers.AddHeader(FileHeaders::kAttributes, nullptr, 0, false);
        f.editor->CloseTabAt(0, f.editor->CurrentTabInfo(), true);
        EXPECT_TRUE(f.editor->tabs.tabs.IsEmpty()) << c.folder;
        EXPECT_EQ(f.editor->tabStrip->CountTabs(), 0) << c.folder;
        ASSERT_FALSE(f.services.stored.empty()) << c.folder;
        EXPECT_EQ(f.services.stored.back().first, c.section);
        EXPECT_EQ(f.services.stored.back().second.headers.CountHeaders(), columns + 1) << c.folder;

        f.editor->OpenNewTab(c.folder, true);
        const FileHeaders& reopened = f.tab(0)->folderSettings.headers;
        ASSERT_EQ(reopened.CountHeaders(), columns + 1) << c.folder;
        EXPECT_EQ(reopened.HeaderAt(0)->width, 333) << c.folder;
        EXPECT_EQ(reopened.HeaderAt(columns)->kind, FileHeaders::kAttributes) << c.folder;
        f.editor->CloseTabAt(0, f.tab(0), true);
    }
}

TEST(EditorTabNavigationTest, ClosingAFolderTabReleasesItsFolder)
{
    EditorTabFixture f;
    const std::string a = f.makeFolder("a", {"one.wav"});
    const std::string b = f.makeFolder("b", {"two.wav"});
    const int32 open = f.cache->CountOpenCaches();
    f.editor->OpenNewTab(a.c_str(), true);
    f.editor->OpenNewTab(b.c_str(), true);
    EXPECT_EQ(f.cache->CountOpenCaches(), open + 2);
    f.tab(0)->folderSettings.headers.HeaderAt(0)->width = 271;
    f.editor->CloseTabAt(0, f.tab(0), true);
    EXPECT_EQ(f.tabFolders(), Strings{b});
    EXPECT_EQ(f.stripTitles(), Strings{b});
    EXPECT_EQ(f.cache->CountOpenCaches(), open + 1);
    // Its columns stayed with its folder.
    FolderCache* again = f.cache->AcquireFolderCache(a.c_str());
    EXPECT_EQ(again->settings.headers.HeaderAt(0)->width, 271);
    f.cache->ReleaseFolderCache(again);
    // A strip that removes its tab itself (its close button) finds the tab list in step.
    f.editor->CloseTabAt(0, f.tab(0), false);
    f.editor->tabStrip->RemoveTab(0);
    EXPECT_TRUE(f.tabFolders().empty());
    EXPECT_EQ(f.editor->tabStrip->CountTabs(), 0);
    f.editor->CloseTabAt(-1, nullptr, true);
}

// Ctrl with the row keys: up opens the parent folder (recorded), down moves the tab into
// a new window when the window keeps another tab.
TEST(EditorTabNavigationTest, CtrlArrowsOpenTheParentAndMoveTheTabOut)
{
    EditorTabFixture f;
    const std::string inner = f.makeFolder("a/inner", {"deep.wav"});
    const std::string a = f.files / "a";
    f.editor->OpenNewTab(inner.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    f.editor->MoveCursorByRow(tab, true, 2);
    EXPECT_EQ(f.tabFolders(), Strings{a});
    EXPECT_EQ(f.rowNames(tab), Strings{"inner"});
    ASSERT_EQ(tab->history.Count(), 1);

    // Alone in its window the tab stays.
    f.editor->MoveCursorByRow(tab, false, 2);
    EXPECT_EQ(f.tabFolders(), Strings{a});
    EXPECT_TRUE(f.services.Calls().empty());

    f.editor->OpenNewTab("#drives", true);
    f.editor->MoveCursorByRow(tab, false, 2);
    EXPECT_EQ(f.tabFolders(), Strings{"#drives"});
    EXPECT_EQ(f.stripTitles(), Strings{"Mounted Drives"});
    EXPECT_EQ(f.services.Calls(), Strings{"tab window " + a + " at 0,0"});
}

TEST(EditorTabNavigationTest, TabSetsReplaceEveryTab)
{
    EditorTabFixture f;
    const std::string a = f.makeFolder("a", {"one.wav"});
    const std::string b = f.makeFolder("b", {"two.wav"});
    const std::string c = f.makeFolder("c");
    f.editor->OpenNewTab(c.c_str(), true);
    TabSet set("Drums", 1);
    for (const std::string& folder : {a, std::string("#drives"), b, f.files / "missing"})
        set.tabs.Add(new TabSet::TabInfo(folder.c_str()));
    f.editor->OpenTabSet(set);
    EXPECT_EQ(f.tabFolders(), (Strings{a, "#drives", b}));
    EXPECT_EQ(f.stripTitles(), (Strings{a, "Mounted Drives", b}));
    EXPECT_EQ(f.editor->tabStrip->CurrentTab(), 0);
    EXPECT_STREQ(f.editor->tabs.name.String(), "Drums");
    EXPECT_EQ(f.editor->tabs.value, 1);
    EXPECT_EQ(f.rowNames(f.tab(2)), Strings{"two.wav"});
}

} // namespace
