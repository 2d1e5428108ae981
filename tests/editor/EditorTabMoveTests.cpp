// A tab moved out of one editor window into a new one, both windows on one content cache as
// in the program: the folder caches the tab holds are held once, by the window that shows
// it, the window it left forgets it, and a tab whose folder went before its new window
// was built gives everything back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "files/ContentCache.h"
#include "files/FolderCache.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/ui/support/ApplicationScenario.h"

namespace {

using Strings = std::vector<std::string>;

// The window a tab leaves and the window the application opens for it; the second one
// works on the first one's content cache.
struct TwoWindows {
    TwoWindows()
    {
        to.services.contentCache = from.cache;
        from.services.tabWindow = [this](TabSet::TabInfo* tab) { moved = tab; };
    }
    ~TwoWindows()
    {
        // A tab that never reached the second window is given back as the program would.
        if (moved != nullptr && !given) {
            for (FolderCache* folderCache : moved->folderCaches)
                from.cache->ReleaseFolderCache(folderCache);
            delete moved;
        }
    }

    // The window holds the folder or special list and a second tab.
    TabSet::TabInfo* openWith(const std::string& folder)
    {
        const std::string other = from.makeFolder("other", {"stays.txt"});
        for (const std::string& path : {folder, other})
            from.editor->tabs.tabs.Add(new TabSet::TabInfo(path.c_str()));
        from.open();
        return from.tab(0);
    }
    // The window moves its first tab out (Ctrl+Down) on its looper.
    void moveOut(TabSet::TabInfo* tab)
    {
        held = tab->folderCaches.First();
        referencesBefore = references(held);
        ASSERT_TRUE(from.onLooper([this, tab] { from.editor->MoveCursorByRow(tab, false, 2); }));
        ASSERT_EQ(moved, tab);
    }
    // What the application does with the moved tab: a new window whose tab list holds it.
    void openMoved()
    {
        to.editor->tabs.tabs.Add(moved);
        given = true;
        to.open();
    }
    int32 references(FolderCache* folderCache)
    {
        std::lock_guard<std::recursive_mutex> locker(from.cache->Lock());
        return folderCache->ReferenceCount();
    }

    EditorWindowFixture from;
    EditorWindowFixture to;
    TabSet::TabInfo* moved = nullptr;
    bool given = false;
    FolderCache* held = nullptr;
    int32 referencesBefore = 0;
};

TEST(EditorTabMoveTest, AMovedTabHoldsItsFolderCacheOnceInItsNewWindow)
{
    const struct {
        const char* folder; // relative to the temporary folder unless it begins with '#'
        const char* title;
    } cases[] = {
        {"a", nullptr},
        {"#drives", "Mounted Drives"},
        {"#trash", "Trash"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.folder);
        TwoWindows w;
        const bool special = row.folder[0] == '#';
        const std::string folder = special ? std::string(row.folder) : w.from.makeFolder(row.folder, {"one.wav"});
        ASSERT_NO_FATAL_FAILURE(w.moveOut(w.openWith(folder)));
        EXPECT_EQ(w.from.tabFolders(), Strings{(w.from.files / "other")});
        w.openMoved();
        EXPECT_EQ(w.to.tabFolders(), Strings{folder});
        EXPECT_EQ(w.to.stripTitles(), Strings{special ? std::string(row.title) : folder});
        // The tab holds the same cache, by one reference, as it did in its old window.
        EXPECT_EQ(w.moved->folderCaches.Count(), 1);
        EXPECT_EQ(w.moved->folderCaches.First(), w.held);
        EXPECT_EQ(w.references(w.held), w.referencesBefore);

        ASSERT_TRUE(w.to.onLooper([&w] { w.to.editor->CloseTabAt(0, w.moved, true); }));
        if (special)
            EXPECT_EQ(w.references(w.held), w.referencesBefore - 1);
        else
            EXPECT_FALSE(w.from.cache->IsOpen(w.held));
    }
}

// The new window watches the moved tab's folder; the old one keeps no re-listing for it.
TEST(EditorTabMoveTest, OnlyTheNewWindowFollowsTheMovedTabsFolder)
{
    TwoWindows w;
    const std::string a = w.from.makeFolder("a", {"one.wav"});
    TabSet::TabInfo* tab = w.openWith(a);
    std::ofstream(a + "/two.wav") << "two";
    ASSERT_TRUE(WaitUntil([&w, tab] { return w.from.editor->CountRelistings(tab) >= 1; }, 20000));
    ASSERT_NO_FATAL_FAILURE(w.moveOut(tab));
    EXPECT_EQ(w.from.editor->CountRelistings(tab), 0);
    EXPECT_EQ(tab->changeWatcher, nullptr);

    w.openMoved();
    EXPECT_NE(tab->changeWatcher, nullptr);
    std::ofstream(a + "/three.wav") << "three";
    EXPECT_TRUE(WaitUntil([&w, tab] { return w.to.rowNames(tab) == Strings{"one.wav", "three.wav", "two.wav"}; },
        20000));
    EXPECT_EQ(w.from.editor->CountRelistings(tab), 0);
}

// A moved tab whose folder went before its window was built is dropped with the box that
// names the folder, and holds its folder cache no longer.
TEST(EditorTabMoveTest, AMovedTabWhoseFolderWentGivesItsFolderCacheBack)
{
    TwoWindows w;
    const std::string a = w.from.makeFolder("a", {"one.wav"});
    ASSERT_NO_FATAL_FAILURE(w.moveOut(w.openWith(a)));
    std::filesystem::remove_all(a);
    w.openMoved();
    EXPECT_TRUE(w.to.tabFolders().empty());
    EXPECT_FALSE(w.from.cache->IsOpen(w.held));
    EXPECT_TRUE(WaitUntil([&w] { return !w.to.window->Alerts().empty(); }));
    EXPECT_EQ(w.to.window->Alerts(), Strings{"Error opening folders: Error opening folder: " + a + "\n"});
}

} // namespace
