// The keyboard of the real program on an Xvfb server, driven by xdotool as a user types:
// Ctrl+P with a typed path and Return opens a folder in a new tab; "ki" selects kick.wav
// (its bubble shows); right Shift with "loop" filters the list; Down and Shift+Down select
// two rows; Delete trashes them and Ctrl+Z brings them back; Ctrl+I opens the information
// window, which follows the selection; Ctrl+T opens a selected
// folder in a tab; Ctrl+Shift+Q quits and the tabs are in "last_state". Screenshots
// (keys_*.png beside the test program) are saved for a person to look at.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor/LastStateFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PicturePath.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

using editor_tests::LastStateFile;
using editor_tests::ReadLastState;
using editor_tests::SavedWindow;
using editor_tests::StateRecord;
using testing_support::ChildProcess;
using testing_support::TempFolder;
using testing_support::WriteFile;
using testing_support::XvfbServer;
namespace fs = std::filesystem;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";

// How long the program may take for each step on a loaded machine.
constexpr int kPatience = 30000;

// The first saved window's tab folders.
std::vector<std::string> savedTabs(const std::string& path)
{
    const std::vector<SavedWindow> windows = ReadLastState(path).windows;
    return windows.empty() ? std::vector<std::string>() : windows[0].tabs;
}

class KeyboardOnX11 : public testing::Test {
protected:
    KeyboardOnX11()
    {
        testing_support::PrepareProgramHome(fHome.Path());
        fs::create_directories(fSamples + "/drums");
        fs::create_directories(fSamples + "/fx");
        for (const char* name : {"kick.wav", "kit.wav", "loop 1.wav", "loop 2.wav", "snare.wav"})
            WriteFile(fSamples + "/" + name, name);
        // One window at (40, 40), 900 x 600, on the home.
        WriteFile(fHome / "Documents/Plimo/Settings/last_state",
            LastStateFile({StateRecord({40, 40, 900, 600, true, {fHome.Path()}})}));
    }

    std::unique_ptr<ChildProcess> start()
    {
        return std::make_unique<ChildProcess>(std::vector<std::string>{PLIMO_PROGRAM},
            testing_support::ProgramEnvironment(fHome.Path(), fServer.Name()));
    }
    void xdotool(const std::vector<std::string>& arguments) { fServer.Xdotool(arguments); }
    // Keys reach the program in order; a screenshot waits a moment for the drawing.
    void screenshot(const std::string& name, Window window = 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        fServer.SaveScreenshot(window != 0 ? window : fWindow, testing_support::PicturePath(name + ".png"), fHome.Path());
    }

    TempFolder fHome;
    std::string fSamples = fHome / "samples";
    XvfbServer fServer{"1280x800x24"};
    Window fWindow = 0;
};

} // namespace

TEST_F(KeyboardOnX11, PathTypeAheadFilterDeleteUndoAndNewTabs)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    Display* display = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(display, nullptr);
    testing_support::IgnoreXErrors();
    auto program = start();
    ASSERT_TRUE(WaitUntil([&] { return (fWindow = testing_support::FindShownWindow(display, kTitle)) != 0; }, kPatience));
    const std::string id = std::to_string(fWindow);
    xdotool({"windowfocus", "--sync", id});
    xdotool({"mousemove", "--window", id, "450", "300"});

    // Ctrl+P, the path (with a trailing slash) and Return: a new tab on the folder.
    xdotool({"key", "--delay", "80", "ctrl+p"});
    screenshot("keys_path_prompt");
    xdotool({"type", "--delay", "40", fSamples + "/"});
    xdotool({"key", "Return"});
    screenshot("keys_path_opened");

    // Type-ahead: "ki" selects kick.wav under its bubble.
    xdotool({"type", "--delay", "60", "ki"});
    screenshot("keys_typeahead_ki");
    // An arrow ends it; right Shift with "loop" filters the list to the two loops.
    xdotool({"key", "Escape"});
    // Keycode 62 is the right Shift itself: xdotool's "Shift_R" presses the left one first.
    xdotool({"keydown", "62"});
    xdotool({"key", "--delay", "60", "l", "o", "o", "p"});
    xdotool({"keyup", "62"});
    screenshot("keys_filter_loop");
    xdotool({"key", "--delay", "80", "Down", "shift+Down"});
    screenshot("keys_shift_down");

    // Delete trashes both selected loops, Ctrl+Z brings them back.
    xdotool({"key", "Delete"});
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(fSamples + "/loop 1.wav") && !fs::exists(fSamples + "/loop 2.wav"); }, kPatience));
    EXPECT_TRUE(fs::exists(fSamples + "/kick.wav"));
    screenshot("keys_deleted");
    xdotool({"key", "ctrl+z"});
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(fSamples + "/loop 1.wav") && fs::exists(fSamples + "/loop 2.wav"); }, kPatience));
    screenshot("keys_undone");

    // Ctrl+I: the information window of the selected loop, which follows the selection.
    xdotool({"key", "--delay", "80", "Down", "ctrl+i"});
    Window info = 0;
    EXPECT_TRUE(WaitUntil([&] { return (info = testing_support::FindShownWindow(display, "Selection properties")) != 0; }, kPatience));
    screenshot("keys_info_window");
    if (info != 0) {
        screenshot("keys_info_panel", info);
        xdotool({"windowfocus", "--sync", id});
        xdotool({"key", "Down"});
        screenshot("keys_info_panel_follows", info);
    }

    // A filter on "dr" shows the drums folder; Down selects it and Ctrl+T opens it in a tab.
    xdotool({"key", "Escape"});
    xdotool({"keydown", "62"});
    xdotool({"key", "--delay", "60", "d", "r"});
    xdotool({"keyup", "62"});
    xdotool({"key", "--delay", "80", "Down", "ctrl+t"});
    screenshot("keys_new_tab");

    xdotool({"key", "ctrl+shift+q"});
    ASSERT_EQ(program->Wait(30000), 0);
    EXPECT_EQ(savedTabs(fHome / "Documents/Plimo/Settings/last_state"),
        (std::vector<std::string>{fHome.Path(), fSamples, fSamples + "/drums"}));
    XCloseDisplay(display);
}
