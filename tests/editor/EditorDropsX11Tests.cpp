// Plimo as a user starts it, on a private Xvfb server, driven by xdotool: two selected WAV
// rows dragged out of the window into an XDND target of the test's own; files dropped from
// another program (an XDND source on the test's own connection) onto a folder row; the tabs
// saved as "Drums" from the menu button and opened in a second window; the current folder
// added to the favourites and opened from them in a new tab. Screenshots are saved in the
// working folder for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/TabSet.h"
#include "core/PBuffer.h"
#include "editor/WindowState.h"
#include "platform/XdndSource.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XdndTarget.h"
#include "tests/support/XvfbServer.h"

// Last: their macros (None, Status) would clash with the program's headers.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
using testing_support::XdndTarget;
using testing_support::XvfbServer;
using Strings = std::vector<std::string>;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr int kWidth = 900;
constexpr int kHeight = 600;
// The two windows of the saved state: the folder window at the left, the drives at the
// right, both below y = 50.
constexpr int kFirstX = 0;
constexpr int kSecondX = 920;
constexpr int kTop = 50;

// Places inside a window, found on its screenshots: the top bar's menu and favourites
// buttons; the rows of the list (folders first, then by name: sub, a.wav, b.wav); in the
// tab-sets panel "Save tabs as..." and the first row, in its menu "New tabs preset..." (after
// the separator), in the name panel the field and "Save"; in the favourites panel the first
// row and "Add current tab folder" below "(No favourite folders found)".
constexpr int kTopBarY = 11;
constexpr int kMenuButtonX = 6;
constexpr int kFavouritesButtonX = 38;
constexpr int kRowX = 300;
constexpr int kFirstRowTop = 75;
constexpr int kRowHeight = 25;
constexpr int kSubRow = 0;
constexpr int kFirstWav = 1;
constexpr int kSecondWav = 2;
constexpr int kSaveTabsAsX = 72, kSaveTabsAsY = 93;
constexpr int kNewPresetX = 90, kNewPresetY = 98;
constexpr int kNameFieldX = 260, kNameFieldY = 95;
constexpr int kSaveX = 375, kSaveY = 95;
constexpr int kFirstPanelRowX = 40, kFirstPanelRowY = 72;
constexpr int kFirstFavouriteX = 110, kFirstFavouriteY = 78;
constexpr int kAddFolderX = 102, kAddFolderY = 94;

void sleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string stateRecord(int32 x, int32 y, const Strings& folders)
{
    WindowState state;
    state.x = x;
    state.y = y;
    state.width = kWidth;
    state.height = kHeight;
    TabSet tabs;
    for (const std::string& folder : folders)
        tabs.tabs.Add(new TabSet::TabInfo(folder.c_str()));
    PBuffer buffer;
    state.Write(tabs, buffer);
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

std::string lastStateFile(const Strings& records)
{
    PBuffer header;
    header.AddUInt32('PLIM').AddInt32(1).AddInt32(int32(records.size()));
    std::string bytes(reinterpret_cast<const char*>(header.Data()), size_t(header.Position()));
    for (const std::string& record : records)
        bytes += record;
    return bytes;
}

// Each saved window's tab folders, in the file's order.
std::vector<Strings> savedTabs(const std::string& path)
{
    PBuffer file;
    std::vector<Strings> windows;
    if (file.ReadFromFile(path.c_str()) != P_OK || file.Size() < 12)
        return windows;
    uint32 magic = 0;
    int32 version = 0;
    int32 count = 0;
    file.ReadUInt32(magic).ReadInt32(version).ReadInt32(count);
    for (int32 i = 0; i < count; ++i) {
        WindowState state;
        TabSet tabs;
        if (state.Read(file, tabs) != P_OK)
            break;
        Strings folders;
        for (int32 t = 0; t < tabs.tabs.Count(); ++t)
            folders.emplace_back(tabs.tabs.ItemAt(t)->folder.String());
        windows.push_back(folders);
    }
    return windows;
}

// Another program dropping files: an XDND source on the test's own connection offering
// the paths to the window under the pointer, which it does not move.
bool dropFromAnotherProgram(const std::string& displayName, int rootX, int rootY, const Strings& paths)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return false;
    const Window own = XCreateSimpleWindow(display, DefaultRootWindow(display), 1200, 700, 20, 20, 0, 0, 0);
    XMapWindow(display, own);
    XSync(display, False);
    bool finished = false;
    {
        platform::XdndSource source(display, own, platform::FileUriList(paths));
        const platform::XdndWindowsAt under = source.WindowsAt(rootX, rootY);
        if (source.Start(0) && under.target != 0) {
            source.Over(under.target, under.version, rootX, rootY, 1);
            bool dropped = false;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!finished && std::chrono::steady_clock::now() < giveUp) {
                if (XPending(display) == 0) {
                    if (!dropped)
                        dropped = source.Drop();
                    sleepMs(5);
                    continue;
                }
                XEvent event;
                XNextEvent(display, &event);
                platform::XdndSource::Pointer pointer;
                finished = source.HandleEvent(&event, &pointer) == platform::XdndSource::Event::kFinished;
            }
        }
    }
    XDestroyWindow(display, own);
    XCloseDisplay(display);
    return finished;
}

// True once the file exists, waiting up to 20 seconds.
bool waitForFile(const std::string& path)
{
    for (int i = 0; i < 400 && !fs::exists(path); ++i)
        sleepMs(50);
    return fs::exists(path);
}

class EditorDropsX11 : public testing::Test {
protected:
    EditorDropsX11()
    {
        fs::permissions(fHome.Path(), fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(fHome / "Documents/Plimo/Settings");
        fs::create_directories(fHome / "songs/sub");
        for (const char* name : {"a.wav", "b.wav"})
            WriteFile(fHome / ("songs/" + std::string(name)), name);
        fs::create_directories(fHome / "elsewhere");
        for (const char* name : {"x.txt", "y.txt"})
            WriteFile(fHome / ("elsewhere/" + std::string(name)), name);
        WriteFile(fHome / "Documents/Plimo/Settings/last_state",
            lastStateFile({stateRecord(kFirstX, kTop, {fHome / "songs"}), stateRecord(kSecondX, kTop, {"#drives"})}));
    }

    std::unique_ptr<ChildProcess> start()
    {
        return std::make_unique<ChildProcess>(Strings{PLIMO_PROGRAM},
            Strings{"HOME=" + fHome.Path(), "XDG_RUNTIME_DIR=" + fHome.Path(), "XDG_CONFIG_HOME=" + fHome / "config",
                "PATH=/usr/bin:/bin", "LSAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy",
                "DISPLAY=" + fServer.Name()});
    }
    // The program's two windows, the first one's at the left.
    bool waitForWindows()
    {
        for (int i = 0; i < 1500 && fWindows.size() < 2; ++i) {
            fWindows.clear();
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(fDisplay, DefaultRootWindow(fDisplay), &root, &parent, &children, &count)) {
                for (unsigned int c = 0; c < count; ++c) {
                    char* name = nullptr;
                    XWindowAttributes attributes;
                    if (XFetchName(fDisplay, children[c], &name) && name != nullptr) {
                        if (std::string(name) == kTitle && XGetWindowAttributes(fDisplay, children[c], &attributes)
                            && attributes.map_state == IsViewable)
                            fWindows.push_back(children[c]);
                        XFree(name);
                    }
                }
                XFree(children);
            }
            sleepMs(20);
        }
        if (fWindows.size() != 2)
            return false;
        if (originX(fWindows[0]) > originX(fWindows[1]))
            std::swap(fWindows[0], fWindows[1]);
        sleepMs(1000);
        return true;
    }
    int originX(Window window)
    {
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(fDisplay, window, DefaultRootWindow(fDisplay), 0, 0, &x, &y, &child);
        return x;
    }
    void screenshot(Window window, const std::string& name)
    {
        char id[32];
        std::snprintf(id, sizeof(id), "0x%lx", window);
        const std::string dump = fHome / (name + ".xwd");
        fServer.Run({"xwd", "-id", id, "-silent", "-out", dump});
        fServer.Run({"convert", dump, name + ".png"});
    }
    void rootScreenshot(const std::string& name)
    {
        fServer.Run({"import", "-window", "root", "-crop", "1000x700+0+0", name + ".png"});
    }
    // xdotool steps at a point of a window (window coordinates).
    void at(Window window, int x, int y, const Strings& then)
    {
        Strings command = {"xdotool", "mousemove", "--sync", std::to_string(originX(window) + x),
            std::to_string(kTop + y)};
        command.insert(command.end(), then.begin(), then.end());
        EXPECT_EQ(fServer.Run(command), 0);
        sleepMs(300);
    }
    void click(Window window, int x, int y) { at(window, x, y, {"click", "1"}); }
    int rowY(int index) const { return kFirstRowTop + index * kRowHeight + kRowHeight / 2; }
    void quit()
    {
        char id[32];
        std::snprintf(id, sizeof(id), "%lu", fWindows[0]);
        fServer.Run({"xdotool", "keydown", "alt"});
        sleepMs(300);
        testing_support::AskToClose(fDisplay, fWindows[0]);
        sleepMs(300);
        fServer.Run({"xdotool", "keyup", "alt"});
    }

    TempFolder fHome;
    XvfbServer fServer{"1920x1080x24"};
    Display* fDisplay = nullptr;
    std::vector<Window> fWindows;
};

TEST_F(EditorDropsX11, DragsDropsTabSetsAndFavouritesAsAUserMeetsThem)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    fDisplay = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(fDisplay, nullptr);
    testing_support::IgnoreXErrors();
    auto program = start();
    ASSERT_TRUE(waitForWindows());
    const Window folderWindow = fWindows[0];
    const Window drivesWindow = fWindows[1];
    screenshot(folderWindow, "editor_drops_folder_window");

    // Both WAVs selected, then dragged out to the target below the windows.
    XdndTarget target(fServer.Name(), 300, 800, 400, 200);
    ASSERT_TRUE(target.Ready());
    click(folderWindow, kRowX, rowY(kFirstWav));
    at(folderWindow, kRowX, rowY(kSecondWav), {"keydown", "ctrl", "click", "1", "keyup", "ctrl"});
    screenshot(folderWindow, "editor_drops_two_rows_selected");
    at(folderWindow, kRowX, rowY(kSecondWav), {"mousedown", "1"});
    for (int y : {rowY(kSecondWav) + 10, rowY(kSecondWav) + 40, 300, 600, 780, 800})
        at(folderWindow, kRowX, y, {});
    at(folderWindow, kRowX, 800, {"mouseup", "1"});
    const XdndTarget::Seen seen = target.WaitForDrop(20000);
    EXPECT_TRUE(seen.dropped);
    EXPECT_EQ(seen.uriList, "file://" + fHome / "songs/a.wav\r\nfile://" + fHome / "songs/b.wav\r\n");

    // Another program drops two files on the "sub" row.
    at(folderWindow, kRowX, rowY(kSubRow), {});
    ASSERT_TRUE(dropFromAnotherProgram(fServer.Name(), originX(folderWindow) + kRowX, kTop + rowY(kSubRow),
        {fHome / "elsewhere/x.txt", fHome / "elsewhere/y.txt"}));
    EXPECT_TRUE(waitForFile(fHome / "songs/sub/y.txt"));
    EXPECT_TRUE(fs::exists(fHome / "songs/sub/x.txt"));
    EXPECT_TRUE(fs::exists(fHome / "elsewhere/x.txt"));
    screenshot(folderWindow, "editor_drops_files_dropped_on_sub");

    // The menu button's panel: "Save tabs as...", "New tabs preset...", the name, Save.
    click(folderWindow, kMenuButtonX, kTopBarY);
    screenshot(folderWindow, "editor_drops_tab_sets_panel");
    click(folderWindow, kSaveTabsAsX, kSaveTabsAsY);
    // The menu is a window of its own: it is up a moment later.
    sleepMs(1000);
    rootScreenshot("editor_drops_save_tabs_menu");
    click(folderWindow, kNewPresetX, kNewPresetY);
    sleepMs(1000);
    rootScreenshot("editor_drops_name_panel");
    click(folderWindow, kNameFieldX, kNameFieldY);
    // The window made last has the keyboard: without a window manager the test hands it over.
    EXPECT_EQ(fServer.Run({"xdotool", "windowfocus", "--sync", std::to_string(folderWindow)}), 0);
    EXPECT_EQ(fServer.Run({"xdotool", "type", "--delay", "50", "Drums"}), 0);
    sleepMs(300);
    screenshot(folderWindow, "editor_drops_tab_set_named");
    click(folderWindow, kSaveX, kSaveY);
    EXPECT_TRUE(waitForFile(fHome / "Documents/Plimo/TabSets/Drums.tabs"));

    // The second window opens the set from its own menu button.
    click(drivesWindow, kMenuButtonX, kTopBarY);
    screenshot(drivesWindow, "editor_drops_second_window_tab_sets");
    click(drivesWindow, kFirstPanelRowX, kFirstPanelRowY);
    sleepMs(700);
    screenshot(drivesWindow, "editor_drops_second_window_drums");

    // The favourites button adds the current folder; its entry opens it in a new tab.
    click(folderWindow, kFavouritesButtonX, kTopBarY);
    screenshot(folderWindow, "editor_drops_no_favourites");
    click(folderWindow, kAddFolderX, kAddFolderY);
    click(folderWindow, kFavouritesButtonX, kTopBarY);
    screenshot(folderWindow, "editor_drops_one_favourite");
    click(folderWindow, kFirstFavouriteX, kFirstFavouriteY);
    sleepMs(700);
    screenshot(folderWindow, "editor_drops_favourite_opened");

    quit();
    ASSERT_EQ(program->Wait(20000), 0);
    const std::string songs = fHome / "songs";
    EXPECT_EQ(savedTabs(fHome / "Documents/Plimo/Settings/last_state"),
        (std::vector<Strings>{{songs, songs}, {songs}}));
    EXPECT_EQ(ReadFile(fHome / "Documents/Plimo/Settings/favourites"), songs + "\n");
    XCloseDisplay(fDisplay);
}

} // namespace
