// Plimo as a user starts it, on a private Xvfb server, driven by xdotool: two selected WAV
// rows dragged out of the window into an XDND target of the test's own; files dropped from
// another program (an XDND source on the test's own connection) onto a folder row; the tabs
// saved as "Drums" from the menu button and opened in a second window; the current folder
// added to the favourites and opened from them in a new tab. Screenshots are saved beside
// the test program for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/XdndSource.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PicturePath.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XdndTarget.h"
#include "tests/support/XvfbServer.h"

// Last: their macros (None, Status) would clash with the program's headers.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using editor_tests::LastStateFile;
using editor_tests::ReadLastState;
using editor_tests::SavedWindow;
using editor_tests::StateRecord;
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
constexpr int kSaveTabsAsX = 72, kSaveTabsAsY = 105;
constexpr int kNewPresetX = 90, kNewPresetY = 110;
constexpr int kNameFieldX = 260, kNameFieldY = 107;
constexpr int kSaveX = 375, kSaveY = 107;
constexpr int kFirstPanelRowX = 40, kFirstPanelRowY = 72;
constexpr int kFirstFavouriteX = 110, kFirstFavouriteY = 78;
constexpr int kAddFolderX = 102, kAddFolderY = 106;

void sleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A window of the saved state at x, y of the test's size on the folders.
std::string stateRecord(int32 x, int32 y, const Strings& folders)
{
    return StateRecord({x, y, kWidth, kHeight, true, folders});
}

// Each saved window's tab folders, in the file's order.
std::vector<Strings> savedTabs(const std::string& path)
{
    std::vector<Strings> windows;
    for (const SavedWindow& window : ReadLastState(path).windows)
        windows.push_back(window.tabs);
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
    return WaitUntil([&path] { return fs::exists(path); }, 20000);
}

class EditorDropsX11 : public testing::Test {
protected:
    EditorDropsX11()
    {
        testing_support::PrepareProgramHome(fHome.Path());
        fs::create_directories(fHome / "songs/sub");
        for (const char* name : {"a.wav", "b.wav"})
            WriteFile(fHome / ("songs/" + std::string(name)), name);
        fs::create_directories(fHome / "elsewhere");
        for (const char* name : {"x.txt", "y.txt"})
            WriteFile(fHome / ("elsewhere/" + std::string(name)), name);
        WriteFile(fHome / "Documents/Plimo/Settings/last_state",
            LastStateFile({stateRecord(kFirstX, kTop, {fHome / "songs"}), stateRecord(kSecondX, kTop, {"#drives"})}));
    }

    std::unique_ptr<ChildProcess> start()
    {
        return std::make_unique<ChildProcess>(Strings{PLIMO_PROGRAM},
            testing_support::ProgramEnvironment(fHome.Path(), fServer.Name()));
    }
    // The program's two windows, the first one's at the left.
    bool waitForWindows()
    {
        WaitUntil([this] {
            fWindows = testing_support::ShownWindows(fDisplay, kTitle);
            return fWindows.size() >= 2;
        }, 30000);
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
        fServer.SaveScreenshot(window, testing_support::PicturePath(name + ".png"), fHome.Path());
    }
    void rootScreenshot(const std::string& name)
    {
        fServer.Run({"import", "-window", "root", "-crop", "1000x700+0+0", testing_support::PicturePath(name + ".png")});
    }
    // xdotool steps at a point of a window (window coordinates). A synced move to where the
    // pointer already is waits 15 s for a motion that never comes, so that move is left out.
    void at(Window window, int x, int y, const Strings& then)
    {
        const int rootX = originX(window) + x;
        const int rootY = kTop + y;
        Strings command;
        if (!pointerIsAt(rootX, rootY))
            command = {"mousemove", "--sync", std::to_string(rootX), std::to_string(rootY)};
        command.insert(command.end(), then.begin(), then.end());
        if (!command.empty()) {
            EXPECT_EQ(fServer.Xdotool(command), 0);
        }
        sleepMs(300);
    }
    bool pointerIsAt(int rootX, int rootY)
    {
        Window rootReturn = 0, child = 0;
        int x = 0, y = 0, windowX = 0, windowY = 0;
        unsigned int mask = 0;
        return XQueryPointer(fDisplay, DefaultRootWindow(fDisplay), &rootReturn, &child, &x, &y, &windowX, &windowY, &mask)
            && x == rootX && y == rootY;
    }
    void click(Window window, int x, int y) { at(window, x, y, {"click", "1"}); }
    // Clicks and waits until the window shows the effect (a panel opened, a set opened): on a
    // busy machine a fixed pause can end before the program has drawn it.
    void clickAndWaitForChange(Window window, int x, int y)
    {
        const testing_support::WindowPicture before = testing_support::GrabWindow(fDisplay, window);
        click(window, x, y);
        EXPECT_TRUE(WaitUntil([&] { return !(testing_support::GrabWindow(fDisplay, window) == before); }, 30000))
            << "the window did not change after the click at " << x << ", " << y;
    }
    // The same for a click that opens a window of its own (a menu): waits for the screen.
    void clickAndWaitForScreenChange(Window window, int x, int y)
    {
        const Window root = DefaultRootWindow(fDisplay);
        const testing_support::WindowPicture before = testing_support::GrabWindow(fDisplay, root);
        click(window, x, y);
        EXPECT_TRUE(WaitUntil([&] { return !(testing_support::GrabWindow(fDisplay, root) == before); }, 30000))
            << "the screen did not change after the click at " << x << ", " << y;
    }
    int rowY(int index) const { return kFirstRowTop + index * kRowHeight + kRowHeight / 2; }
    void quit()
    {
        fServer.Xdotool({"keydown", "alt"});
        sleepMs(300);
        testing_support::AskToClose(fDisplay, fWindows[0]);
        sleepMs(300);
        fServer.Xdotool({"keyup", "alt"});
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
    // The press that starts the drag comes after the double-click time (SDL's 500 ms), as a
    // user's would: closer to the Ctrl-click on the same row, the two would make a double click.
    sleepMs(600);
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
    clickAndWaitForChange(folderWindow, kMenuButtonX, kTopBarY);
    screenshot(folderWindow, "editor_drops_tab_sets_panel");
    // The menu is a window of its own.
    clickAndWaitForScreenChange(folderWindow, kSaveTabsAsX, kSaveTabsAsY);
    rootScreenshot("editor_drops_save_tabs_menu");
    clickAndWaitForScreenChange(folderWindow, kNewPresetX, kNewPresetY);
    rootScreenshot("editor_drops_name_panel");
    click(folderWindow, kNameFieldX, kNameFieldY);
    // The window made last has the keyboard: without a window manager the test hands it over.
    EXPECT_EQ(fServer.Xdotool({"windowfocus", "--sync", std::to_string(folderWindow)}), 0);
    const Window root = DefaultRootWindow(fDisplay);
    const testing_support::WindowPicture unnamed = testing_support::GrabWindow(fDisplay, root);
    EXPECT_EQ(fServer.Xdotool({"type", "--delay", "50", "Drums"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return !(testing_support::GrabWindow(fDisplay, root) == unnamed); }, 30000))
        << "the typed name did not show";
    sleepMs(300);
    screenshot(folderWindow, "editor_drops_tab_set_named");
    click(folderWindow, kSaveX, kSaveY);
    EXPECT_TRUE(waitForFile(fHome / "Documents/Plimo/TabSets/Drums.tabs"));

    // The second window opens the set from its own menu button.
    clickAndWaitForChange(drivesWindow, kMenuButtonX, kTopBarY);
    screenshot(drivesWindow, "editor_drops_second_window_tab_sets");
    clickAndWaitForChange(drivesWindow, kFirstPanelRowX, kFirstPanelRowY);
    sleepMs(700);
    screenshot(drivesWindow, "editor_drops_second_window_drums");

    // The favourites button adds the current folder; its entry opens it in a new tab.
    clickAndWaitForChange(folderWindow, kFavouritesButtonX, kTopBarY);
    screenshot(folderWindow, "editor_drops_no_favourites");
    clickAndWaitForChange(folderWindow, kAddFolderX, kAddFolderY);
    clickAndWaitForChange(folderWindow, kFavouritesButtonX, kTopBarY);
    screenshot(folderWindow, "editor_drops_one_favourite");
    clickAndWaitForChange(folderWindow, kFirstFavouriteX, kFirstFavouriteY);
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
