// The editor window as PrepareUI builds it: restored tabs (with folders gone and names the
// window does not show), the folder tree's preference and width, the tab strip's close
// button and the last closed folders, dragging tabs into another order.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "browser/UIFileBrowser.h"
#include "browser/UIModernTabs.h"
#include "files/FileListDefaults.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/ResizeBar.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;

float treeFrameWidth(EditorWindowFixture& f)
{
    f.window->DrawPass();
    UIWindowLocker locker(f.window, false);
    return f.editor->treeElement->Frame().Width();
}

// How many pixels of the window's left column keep what its surface held before the
// window was drawn whole: nothing drew them.
int undrawnLeftEdgePixels(EditorWindowFixture& f)
{
    constexpr uint32 kLeftOver = 0xFF12FE34;
    {
        UIWindowLocker locker(f.window, false);
        PBitmap& surface = *f.window->Surface();
        PBitmap::FillRect(surface, surface.Bounds(), 0, kLeftOver);
    }
    f.window->Update();
    f.window->DrawPass();
    UIWindowLocker locker(f.window, false);
    const PBitmap& surface = *f.window->Surface();
    int undrawn = 0;
    for (int32 y = 0; y < int32(surface.Bounds().Height()); y++)
        undrawn += surface.GetPixel(0, y) == kLeftOver ? 1 : 0;
    return undrawn;
}

TEST(EditorWindowTest, RestoredTabsLeaveOutFoldersGoneAndNamesNotShown)
{
    EditorWindowFixture f;
    const std::string a = f.makeFolder("a", {"one.wav"});
    const std::string b = f.makeFolder("b");
    const std::string c = f.makeFolder("c", {"x.txt", "y.txt"});
    for (const std::string& folder :
        {a, b, std::string("#search"), c, std::string("#nope"), std::string("#drives"), std::string("#trash")})
        f.editor->tabs.tabs.Add(new TabSet::TabInfo(folder.c_str()));
    f.editor->currentTab = 3;
    std::filesystem::remove(b);
    f.open();

    EXPECT_EQ(f.tabFolders(), (Strings{a, c, "#drives", "#trash"}));
    EXPECT_EQ(f.stripTitles(), (Strings{a, c, "Mounted Drives", "Trash"}));
    // The current tab stays on the same folder: the tabs before it that went count.
    EXPECT_EQ(f.editor->tabStrip->CurrentTab(), 1);
    EXPECT_EQ(f.editor->CurrentTabInfo(), f.tab(1));
    // The window's layers follow the current tab from the start.
    EXPECT_TRUE(WaitUntil([&f] {
        UIWindowLocker locker(f.window);
        return f.window->LayerOption() == f.editor->tabStrip->TabAt(1)->idBit;
    }));
    EXPECT_EQ(f.rowNames(f.tab(1)), (Strings{"x.txt", "y.txt"}));
    // One box names the folder that went; it waits for the window's thread.
    EXPECT_TRUE(WaitUntil([&f] { return !f.window->Alerts().empty(); }));
    EXPECT_EQ(f.window->Alerts(), Strings{"Error opening folders: Error opening folder: " + b + "\n"});
    // Folder tabs are watched; of the special lists only the trash is.
    EXPECT_NE(f.tab(0)->changeWatcher, nullptr);
    EXPECT_NE(f.tab(1)->changeWatcher, nullptr);
    EXPECT_EQ(f.tab(2)->changeWatcher, nullptr);
    EXPECT_NE(f.tab(3)->changeWatcher, nullptr);
}

// A new window has its bars and tree and no tab; the new-tab button opens the default new
// tab folder at once with the right mouse button, and the new-tab menu with the left.
TEST(EditorWindowTest, ANewWindowOpensTheDefaultFolderOnARightClickOfNewTab)
{
    EditorWindowFixture f;
    const std::string home = f.makeFolder("home", {"a.txt"});
    f.services.preferences.defaultNewTabFolder.SetTo(home.c_str());
    static int32 menusBuilt = 0;
    menusBuilt = 0;
    PlimoEditor::SetMenuBuilder(PlimoEditor::EditorMenu::NewTab, [](PlimoEditor*) -> UIElement* {
        menusBuilt++;
        return new UIElement(2, "new tab menu", 1, 0);
    });
    f.open();
    EXPECT_EQ(f.editor->tabStrip->CountTabs(), 0);
    EXPECT_EQ(f.editor->CurrentTabInfo(), nullptr);
    EXPECT_FALSE(f.editor->treeElement->IsHidden());
    ASSERT_NE(f.editor->tabStrip->NewTabButton(), nullptr);

    f.editor->tabStrip->NewTabButton()->Invoke(2);
    EXPECT_EQ(f.tabFolders(), Strings{home});
    EXPECT_EQ(f.editor->CurrentTabInfo(), f.tab(0));
    EXPECT_EQ(menusBuilt, 0);
    const int32 layers = f.window->CountLayers();
    f.editor->tabStrip->NewTabButton()->Invoke(1);
    EXPECT_EQ(menusBuilt, 1);
    EXPECT_EQ(f.window->CountLayers(), layers + 1);
    EXPECT_EQ(f.tabFolders(), Strings{home});
    PlimoEditor::SetMenuBuilder(PlimoEditor::EditorMenu::NewTab, nullptr);
}

// "browser_open_state" decides whether a restored window shows its tree; the record gives
// the width (at least 16), and a width dragged with the splitter survives hiding; hidden,
// it leaves no column of the window undrawn.
TEST(EditorWindowTest, TreeFollowsThePreferenceAndKeepsItsWidth)
{
    EditorWindowFixture f;
    f.services.preferences.browserOpenState = 0;
    f.editor->treeWidth = 10;
    f.editor->treeOpen = 1;
    f.open();
    EXPECT_EQ(f.editor->treeOpen, 0);
    EXPECT_TRUE(f.editor->treeElement->IsHidden());
    EXPECT_TRUE(f.editor->treeSplitter->IsHidden());
    EXPECT_EQ(f.editor->treeButton->Value(), 0);
    // The hidden tree takes no room: the tab contents begin at the window's left edge.
    EXPECT_EQ(undrawnLeftEdgePixels(f), 0);

    f.editor->ToggleFolderTree();
    EXPECT_EQ(f.editor->treeOpen, 1);
    EXPECT_EQ(f.editor->treeButton->Value(), 1);
    EXPECT_EQ(f.services.preferences.browserOpenState, 1);
    EXPECT_EQ(treeFrameWidth(f), 16);

    // The splitter dragged 334 pixels to the right: the tree is 350 wide.
    const PPoint start = f.editor->treeSplitter->Frame().Center();
    const PPoint end = start + PPoint(334, 0);
    f.window->ScriptMouse({{start, 1}, {end, 1}, {end, 0}});
    f.window->QueueMouseButton(int32(start.x), int32(start.y), 0, 1, 1);
    f.window->QueueMouseRelease(int32(end.x), int32(end.y));
    EXPECT_TRUE(WaitUntil([&f] { return f.editor->treeWidth == 350; }));
    EXPECT_EQ(treeFrameWidth(f), 350);

    f.editor->ShowFolderTree(false, true);
    EXPECT_TRUE(f.editor->treeElement->IsHidden());
    EXPECT_EQ(f.services.preferences.browserOpenState, 0);
    EXPECT_EQ(f.services.preferences.browserOpenWidth, 350);
    EXPECT_EQ(undrawnLeftEdgePixels(f), 0);
    f.editor->ShowFolderTree(true, true);
    EXPECT_EQ(treeFrameWidth(f), 350);
    // Showing sets only the tree's maximum height: it keeps the weight it was built with.
    EXPECT_EQ(f.editor->treeElement->Weight(), 0);
}

// At shut-down the application saves each window's state while the main thread may still
// draw the window, and drawing the folder tree's scrollbar settles the tree's scroll
// position that the state holds: every state saved meanwhile is the same.
TEST(EditorWindowTest, TheStateSavedWhileTheWindowIsDrawnStaysTheSame)
{
    EditorWindowFixture f;
    f.services.preferences.browserOpenState = 1;
    f.editor->treeWidth = 200;
    f.open();
    ASSERT_FALSE(f.editor->treeElement->IsHidden());
    PBuffer first;
    f.editor->SaveState(first);
    std::atomic<bool> saving{true};
    std::thread drawing([&] {
        while (saving.load()) {
            f.window->Update();
            f.window->DrawPass();
        }
    });
    for (int32 i = 0; i < 200; i++) {
        PBuffer again;
        f.editor->SaveState(again);
        ASSERT_EQ(again.Position(), first.Position()) << i;
        EXPECT_EQ(std::memcmp(again.Data(), first.Data(), size_t(first.Position())), 0) << i;
    }
    saving.store(false);
    drawing.join();
}

// Each closed folder goes to the front of the last closed folders, which keep the newest
// thirty; every window's "#lastclosed" list is told, outside this window's lock.
TEST(EditorWindowTest, ThirtyOneClosedTabsKeepTheNewestThirty)
{
    {
        PMutexLocker locker(FileListDefaultsLock());
        LastClosedFolders().clear();
    }
    EditorWindowFixture f;
    f.open();
    std::vector<std::string> folders;
    for (int32 i = 0; i < 31; i++) {
        folders.push_back(f.makeFolder("tab" + std::to_string(i)));
        f.editor->OpenNewTab(folders.back().c_str(), true);
    }
    ASSERT_EQ(f.editor->tabStrip->CountTabs(), 31);
    for (int32 i = 0; i < 31; i++) {
        UIButton* close = f.editor->tabStrip->TabAt(0)->closeButton;
        ASSERT_NE(close, nullptr);
        close->Invoke();
    }
    EXPECT_EQ(f.editor->tabStrip->CountTabs(), 0);
    EXPECT_EQ(f.editor->tabs.tabs.Count(), 0);
    Strings expected;
    for (int32 i = 30; i >= 1; i--)
        expected.push_back(folders[size_t(i)]);
    Strings kept;
    {
        PMutexLocker locker(FileListDefaultsLock());
        for (const PString& folder : LastClosedFolders())
            kept.emplace_back(folder.String());
    }
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(f.services.Calls(), Strings(31, "refresh last closed"));
}

TEST(EditorWindowTest, DraggingATabReordersTheTabList)
{
    EditorWindowFixture f;
    f.open();
    const std::string a = f.makeFolder("a");
    const std::string b = f.makeFolder("b");
    f.editor->OpenNewTab(a.c_str(), true);
    f.editor->OpenNewTab("#drives", true);
    f.editor->OpenNewTab(b.c_str(), true);
    f.window->DrawPass();
    // The first tab's button dragged past the last one.
    UIButton* first = f.editor->tabStrip->TabAt(0)->button;
    const PRect last = f.editor->tabStrip->TabAt(2)->button->Frame();
    const PPoint start = first->Frame().Center();
    const PPoint end(last.right - 2, start.y);
    f.window->ScriptMouse({{start, 1}, {PPoint(start.x + 10, start.y), 1}, {end, 1}, {end, 0}});
    {
        UIWindowLocker locker(f.window, false);
        f.editor->tabStrip->DragHead(first, start);
    }
    f.editor->tabStrip->onTabsReordered(f.editor->tabStrip);
    const Strings titles = f.stripTitles();
    ASSERT_NE(titles, (Strings{a, "Mounted Drives", b}));
    // The tab list follows the strip, the special list by its marker.
    Strings expected;
    for (const std::string& title : titles)
        expected.push_back(title == "Mounted Drives" ? "#drives" : title);
    EXPECT_EQ(f.tabFolders(), expected);
    for (int32 i = 0; i < 3; i++) {
        void* pointer = f.editor->tabStrip->TabPointerAt(i);
        EXPECT_TRUE(pointer == f.tab(i) || pointer == SpecialTabForPath(f.tab(i)->folder)) << i;
    }
}

} // namespace
