// The file actions menu as tables of its entries per folder kind and selection, and the
// general entries at work: names copied to the clipboard, the folder's own Delete, Undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "files/FileListDefaults.h"
#include "files/TextClipboard.h"
#include "tests/editor/EditorActionsMenuFixture.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowGuards.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class RecordingClipboard : public TextClipboard {
public:
    RecordingClipboard() { SetTextClipboard(this); }
    ~RecordingClipboard() override { SetTextClipboard(nullptr); }
    bool SetText(const char* text) override
    {
        std::lock_guard<std::mutex> locker(fLock);
        fTexts.emplace_back(text);
        return true;
    }
    Strings Texts()
    {
        std::lock_guard<std::mutex> locker(fLock);
        return fTexts;
    }

private:
    std::mutex fLock;
    Strings fTexts;
};

// The entries after the general ones, as every folder of files shows them with the four
// preferences on: clipboard texts for one item, the consoles (pwsh is installed) and the
// desktop's menu.
const Strings kConsoleEntries = {"-", "Open terminal here", "Open root terminal here", "Open PowerShell here",
    "Open root PowerShell here", "-", "Open desktop menu"};

// Menus of a machine where pwsh is installed, whatever this one has.
struct MenuFixture : ActionsMenuFixture {
    MenuFixture() { recordingProgram("pwsh"); }
};

Strings joined(std::initializer_list<Strings> parts)
{
    Strings all;
    for (const Strings& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct FolderMenuCase {
    const char* name;
    Strings selected;        // rows; none: the menu of the folder itself
    Strings expected;        // the entries before the clipboard texts
    Strings clipboardTexts;  // the clipboard entries (after a separator)
};

// A folder of files and one sub-folder: the entries per selection.
TEST(ActionsMenuTest, EntriesOfAFolderPerSelection)
{
    MenuFixture m;
    const std::string folder = m.f.makeFolder("songs", {"a.txt", "b.txt", "c.txt"});
    fs::create_directory(folder + "/loops");
    TabSet::TabInfo* tab = m.openTab(folder, 4);
    ASSERT_NE(tab, nullptr);
    const Strings operations = {"-", "Copy", "Cut", "Paste (off)", "Delete", "Undo (off)", "Redo (off)"};
    const Strings fileVerbs = {"-", "Open", "Add verb..."};
    const std::vector<FolderMenuCase> cases = {
        {"one file", {"a.txt"}, joined({{"Get info", "Rename", "New folder"}, fileVerbs, operations}),
            {"Copy path to clipboard", "Copy file name to clipboard", "Copy path and file name to clipboard"}},
        {"one folder", {"loops"},
            joined({{"Get info", "Open in new tab", "Open in new window", "Locate in folder tree", "Rename",
                        "New folder", "-", "Add verb..."},
                operations}),
            {"Copy path to clipboard", "Copy file name to clipboard", "Copy path and file name to clipboard"}},
        {"two files", {"a.txt", "b.txt"},
            joined({{"Get info", "Rename multiple...", "New folder", "-", "Open"}, operations}),
            {"Copy path to clipboard", "Copy file names to clipboard", "Copy path and file names to clipboard"}},
        {"a file and a folder", {"a.txt", "loops"},
            joined({{"Get info", "Open folders in new tabs", "Open in new window", "Rename multiple...",
                        "New folder"},
                {"-", "Copy", "Cut", "Paste (off)", "Delete", "Undo (off)", "Redo (off)"}}),
            {"Copy path to clipboard", "Copy file names to clipboard", "Copy path and file names to clipboard"}},
        // Copy, Cut and Delete only while rows are selected.
        {"the folder itself", {},
            joined({{"Get info", "Open in new tab", "Open in new window", "Locate in folder tree", "New folder",
                        "-", "Add verb..."},
                {"-", "Paste (off)", "Undo (off)", "Redo (off)"}}),
            {"Copy path to clipboard"}},
    };
    for (const FolderMenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        m.select(tab, c.selected);
        UIElement* menu = m.openMenu(tab, c.selected.empty());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(m.labels(menu), joined({c.expected, {"-"}, c.clipboardTexts, kConsoleEntries}));
        m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    }
}

// The right click on a row opens the menu of the selection (the row clicked gets
// selected) where it was pressed; Shift asks for the shell's menu of the selected paths
// instead. Both follow the press, not where the pointer and the keys are by the time the
// window handles it.
TEST(ActionsMenuTest, RightClicksOpenTheMenuOrTheShellMenu)
{
    MenuFixture m;
    const std::string folder = m.f.makeFolder("clicks", {"a.wav", "b.wav"});
    TabSet::TabInfo* tab = m.openTab(folder, 2);
    const PPoint pressed = m.rightClickRow(tab, "b.wav");
    ASSERT_TRUE(m.menuOpen());
    EXPECT_EQ(m.labels(m.shownMenu())[1], "Rename");
    {
        UIWindowLocker locker(m.f.window, false);
        const PRect menu = m.shownMenu()->Frame();
        EXPECT_TRUE(menu.left >= pressed.x && menu.left < pressed.x + 40 && menu.top <= pressed.y
            && menu.bottom > pressed.y)
            << "the menu at " << menu.left << ", " << menu.top << " for a press at " << pressed.x << ", " << pressed.y;
    }
    EXPECT_EQ(editor_tests::RowNames(m.f.window, tab, true), Strings{"b.wav"});
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });

    m.select(tab, {"a.wav", "b.wav"});
    m.rightClickRow(tab, "a.wav", true);
    EXPECT_FALSE(m.menuOpen());
    EXPECT_EQ(m.f.window->ShellMenus(), (std::vector<Strings>{{folder + "/a.wav", folder + "/b.wav"}}));
}

// The special lists: no file operations in the favourites, the last closed folders and
// the drives (the clipboard texts, consoles and shell menu stay); no renaming of a last
// closed folder; the drives' own menu.
TEST(ActionsMenuTest, SpecialListsOfferNoFileOperations)
{
    MenuFixture m;
    const std::string kept = m.f.makeFolder("kept", {"x.txt"});
    {
        PMutexLocker locker(FileListDefaultsLock());
        FavouriteFolders() = {PString(kept.c_str())};
        LastClosedFolders() = {PString(kept.c_str())};
    }
    const Strings folderEntries = {"Get info", "Open in new tab", "Open in new window", "Locate in folder tree"};
    const Strings clipboard = {"-", "Copy path to clipboard", "Copy file name to clipboard",
        "Copy path and file name to clipboard"};
    TabSet::TabInfo* favourites = m.openTab("#favourite", 1);
    m.select(favourites, {"kept"});
    EXPECT_EQ(m.labels(m.openMenu(favourites, false)), joined({folderEntries, clipboard, kConsoleEntries}));
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    EXPECT_EQ(m.labels(m.openMenu(favourites, true)),
        Strings{"Add your favourite folders here by highlighting the 'heart' ['hear'] button in the 'Get info' "
                "dialog."});
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });

    TabSet::TabInfo* lastClosed = m.openTab("#lastclosed", 1);
    m.select(lastClosed, {"kept"});
    EXPECT_EQ(m.labels(m.openMenu(lastClosed, false)), joined({folderEntries, clipboard, kConsoleEntries}));
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });

    TabSet::TabInfo* drives = m.openTab("#drives", -1);
    EXPECT_EQ(m.labels(m.openMenu(drives, true)),
        (Strings{"Refresh", "Map network drive", "Disconnect network drive"}));
}

// One selected drive has "Get info", two have not; no renaming, the folders open in tabs,
// no file operations.
TEST(ActionsMenuTest, TwoSelectedDrives)
{
    MenuFixture m;
    fs::create_directories(m.runtime + "/gvfs/smb-share:server=one,share=a");
    fs::create_directories(m.runtime + "/gvfs/smb-share:server=two,share=b");
    TabSet::TabInfo* drives = m.openTab("#drives", -1);
    ASSERT_TRUE(WaitUntil([&] {
        const Strings rows = m.f.rowNames(drives);
        return std::count(rows.begin(), rows.end(), "smb-share:server=one,share=a") == 1
            && std::count(rows.begin(), rows.end(), "smb-share:server=two,share=b") == 1;
    }));
    m.select(drives, {"smb-share:server=one,share=a"});
    EXPECT_EQ(m.labels(m.openMenu(drives, false)),
        joined({{"Get info", "Open in new tab", "Open in new window", "Locate in folder tree", "-",
                    "Copy path to clipboard",
                    "Copy file name to clipboard", "Copy path and file name to clipboard"},
            kConsoleEntries}));
    m.f.onLooper([&] { m.f.window->CloseAllLayers(); });
    m.select(drives, {"smb-share:server=one,share=a", "smb-share:server=two,share=b"});
    EXPECT_EQ(m.labels(m.openMenu(drives, false)),
        joined({{"Open folders in new tabs", "Open in new window", "-", "Copy path to clipboard",
                    "Copy file names to clipboard", "Copy path and file names to clipboard"},
            kConsoleEntries}));
}

// Three names copied as three lines, each ending with a line break; the paths likewise.
TEST(ActionsMenuTest, ThreeNamesCopiedAsThreeLines)
{
    RecordingClipboard clipboard;
    MenuFixture m;
    const std::string folder = m.f.makeFolder("three", {"a.txt", "b.txt", "c.txt"});
    TabSet::TabInfo* tab = m.openTab(folder, 3);
    m.select(tab, {"a.txt", "b.txt", "c.txt"});
    m.press(m.entry(m.openMenu(tab, false), "Copy file names to clipboard"));
    EXPECT_FALSE(m.menuOpen());
    m.press(m.entry(m.openMenu(tab, false), "Copy path and file names to clipboard"));
    m.press(m.entry(m.openMenu(tab, false), "Copy path to clipboard"));
    EXPECT_EQ(clipboard.Texts(),
        (Strings{"a.txt\nb.txt\nc.txt\n", folder + "/a.txt\n" + folder + "/b.txt\n" + folder + "/c.txt\n", folder}));
}

// The menu of the folder itself deletes the selected rows, never the folder shown; Undo
// then names the deletion and brings them back.
TEST(ActionsMenuTest, TheFoldersOwnDeleteTrashesTheSelectedRowsOnly)
{
    MenuFixture m;
    const std::string folder = m.f.makeFolder("own", {"a.txt", "b.txt", "c.txt"});
    TabSet::TabInfo* tab = m.openTab(folder, 3);
    m.select(tab, {"a.txt", "c.txt"});
    m.press(m.entry(m.openMenu(tab, true), "Delete"));
    EXPECT_TRUE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(folder + "/b.txt"));
    EXPECT_FALSE(fs::exists(folder + "/a.txt"));
    EXPECT_FALSE(fs::exists(folder + "/c.txt"));

    UIElement* menu = m.openMenu(tab, true);
    const Strings entries = m.labels(menu);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Undo 'Delete 2 item(s)'"), entries.end());
    m.press(m.entry(menu, "Undo 'Delete 2 item(s)'"));
    EXPECT_TRUE(fs::exists(folder + "/a.txt"));
    EXPECT_TRUE(fs::exists(folder + "/c.txt"));
}

// "Get info" closes the menu and opens the information window of the selection.
TEST(ActionsMenuTest, GetInfoOpensTheInformationWindow)
{
    MenuFixture m;
    const std::string folder = m.f.makeFolder("info", {"a.wav", "b.wav"});
    TabSet::TabInfo* tab = m.openTab(folder, 2);
    m.select(tab, {"a.wav"});
    m.press(m.entry(m.openMenu(tab, false), "Get info"));
    EXPECT_FALSE(m.menuOpen());
    EXPECT_TRUE(WaitUntil([&] {
        const Strings calls = m.f.services.Calls();
        return std::any_of(calls.begin(), calls.end(),
            [](const std::string& call) { return call.rfind("info window ", 0) == 0; });
    }));
}

} // namespace
