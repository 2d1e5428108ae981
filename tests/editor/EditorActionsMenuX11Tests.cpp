// A walk through a folder window of the program as a user makes it on an Xvfb server, with
// xdotool only: open the sample folder from the path bar, sort by size, select with clicks
// and Shift, type-ahead to a file, rename it through the actions menu, move it to the trash
// with Delete and bring it back with Ctrl+Z, open the terminal in the folder from the
// folder's menu, and the desktop's menu of a file. A screenshot of every step is saved in the
// working folder for a person to look at.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor/LastStateFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/TempFolder.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
using editor_tests::LastStateFile;
using editor_tests::StateRecord;
using testing_support::ChildProcess;
using testing_support::TempFolder;
using testing_support::WriteFile;
using testing_support::XvfbServer;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr int kLeft = 40;
constexpr int kTop = 60;

void sleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000)
{
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (condition())
            return true;
        sleepMs(50);
    }
    return condition();
}

class ActionsMenuWalk : public testing::Test {
protected:
    ActionsMenuWalk()
    {
        testing_support::PrepareProgramHome(fHome.Path());
        fs::create_directories(fHome / "bin");
        fs::create_directories(fHome / "records");
        fs::create_directories(fSamples + "/Kicks");
        const std::vector<std::pair<const char*, size_t>> files = {
            {"bass.wav", 500}, {"hat.wav", 2000}, {"kick.wav", 3000}, {"pad.wav", 4000}, {"snare.wav", 1000}};
        for (const auto& [name, size] : files)
            WriteFile(fSamples + "/" + name, std::string(size, 'x'));
        const std::string terminal = fHome / "bin/terminal";
        WriteFile(terminal, "#!/bin/sh\n{ printf 'cwd=%s\\n' \"$PWD\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                + fHome / "records/terminal" + "'\n");
        chmod(terminal.c_str(), 0755);
        // One window on the folder, as the last start left it.
        WriteFile(fHome / "Documents/Plimo/Settings/last_state",
            LastStateFile({StateRecord({kLeft, kTop, 900, 560, true, {fSamples + "/Kicks"}})}));
    }

    std::vector<std::string> environment() const
    {
        std::vector<std::string> environment =
            testing_support::ProgramEnvironment(fHome.Path(), fServer.Name(), fHome / "bin" + ":/usr/bin:/bin");
        environment.insert(environment.end(), {"XDG_DATA_HOME=" + fHome / ".local/share", "TERMINAL=" + fHome / "bin/terminal"});
        return environment;
    }
    std::unique_ptr<ChildProcess> start()
    {
        return std::make_unique<ChildProcess>(std::vector<std::string>{PLIMO_PROGRAM}, environment());
    }
    // xdotool steps at window points (x, y inside the program's window).
    void xdotool(const std::vector<std::string>& arguments) { fServer.Xdotool(arguments); }
    void click(int x, int y, int button = 1, const char* modifier = nullptr)
    {
        xdotool({"mousemove", std::to_string(kLeft + x), std::to_string(kTop + y)});
        sleepMs(150);
        if (modifier != nullptr)
            xdotool({"keydown", modifier});
        xdotool({"click", std::to_string(button)});
        if (modifier != nullptr)
            xdotool({"keyup", modifier});
        sleepMs(500);
    }
    void type(const std::string& text)
    {
        xdotool({"type", "--delay", "60", text});
        sleepMs(300);
    }
    void key(const char* name)
    {
        xdotool({"key", name});
        sleepMs(500);
    }
    void screenshot(const std::string& name)
    {
        sleepMs(400);
        fServer.Run({"import", "-window", "root", "-crop", "920x600+" + std::to_string(kLeft - 10) + "+"
                + std::to_string(kTop - 10), name + ".png"});
    }
    // The colour of a window point as the screen shows it.
    uint32_t pixel(Display* display, int x, int y)
    {
        const testing_support::WindowPicture point =
            testing_support::GrabArea(display, DefaultRootWindow(display), kLeft + x, kTop + y, 1, 1);
        return point.pixels.empty() ? 0 : point.At(0, 0);
    }
    std::string trashList()
    {
        const std::string out = fHome / "trash-list.txt";
        std::vector<std::string> env = environment();
        ChildProcess list({"sh", "-c", "trash-list > '" + out + "'"}, env);
        list.Wait(30000);
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder fHome;
    std::string fSamples = fHome / "Samples";
    XvfbServer fServer{"1280x800x24"};
};

TEST_F(ActionsMenuWalk, RenameTrashAndConsoleThroughTheActionsMenu)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    Display* display = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(display, nullptr);
    testing_support::IgnoreXErrors();
    auto program = start();
    ASSERT_TRUE(waitFor([&] { return testing_support::FindShownWindow(display, kTitle) != 0; }));
    // The program takes clicks in the order they come, each acted on before the next: a
    // step waits only for what happens beside the mouse (the list drawn, the name field).
    ASSERT_TRUE(waitFor([&] { return pixel(display, 300, 300) != 0; })) << "the list is drawn";
    screenshot("actions_walk_1_started");

    // The path bar's "Open parent folder" button shows the sample folder.
    click(32, 31);
    screenshot("actions_walk_2_sample_folder");
    // Sorted by the Size column.
    click(310, 52);
    screenshot("actions_walk_3_sorted_by_size");
    click(100, 75);
    click(100, 115, 1, "shift");
    screenshot("actions_walk_4_selected");
    // Type-ahead to pad.wav, the last row, then its actions menu.
    const uint32_t unselected = pixel(display, 400, 180);
    type("pad");
    EXPECT_TRUE(waitFor([&] { return pixel(display, 400, 180) != unselected; })) << "pad.wav is selected";
    screenshot("actions_walk_5_type_ahead");
    // The type-ahead bubble above the rows goes after three idle seconds; a click before
    // would only close it.
    const uint32_t bubble = pixel(display, 160, 84);
    EXPECT_TRUE(waitFor([&] { return pixel(display, 160, 84) != bubble; })) << "the type-ahead bubble went";
    click(100, 180, 3);
    screenshot("actions_walk_5_menu");
    // "Rename", the menu's second entry: the name is edited in its row.
    click(152, 194);
    EXPECT_TRUE(waitFor([&] { return pixel(display, 200, 180) == 0xFFFFFF; })) << "the name field is open";
    screenshot("actions_walk_6_renaming");
    key("ctrl+a");
    type("pad take 2.wav");
    screenshot("actions_walk_7_typed");
    key("Return");
    EXPECT_TRUE(waitFor([&] { return fs::exists(fSamples + "/pad take 2.wav"); }));
    EXPECT_FALSE(fs::exists(fSamples + "/pad.wav"));
    screenshot("actions_walk_8_renamed");
    // Delete moves it to the trash, where trash-list finds it, and Ctrl+Z brings it back.
    key("Delete");
    EXPECT_TRUE(waitFor([&] { return !fs::exists(fSamples + "/pad take 2.wav"); }));
    EXPECT_NE(trashList().find(fSamples + "/pad take 2.wav"), std::string::npos);
    screenshot("actions_walk_9_trashed");
    key("ctrl+z");
    EXPECT_TRUE(waitFor([&] { return fs::exists(fSamples + "/pad take 2.wav"); }));
    EXPECT_EQ(trashList().find(fSamples + "/pad take 2.wav"), std::string::npos);
    screenshot("actions_walk_10_back_from_the_trash");

    // "Open command prompt" in the folder's menu starts the terminal there.
    click(400, 400, 3);
    click(495, 498);
    const std::string record = fHome / "records/terminal";
    EXPECT_TRUE(waitFor([&] { return fs::exists(record); }));
    std::ifstream started(record);
    std::string firstLine;
    std::getline(started, firstLine);
    EXPECT_EQ(firstLine, "cwd=" + fSamples);
    screenshot("actions_walk_11_terminal_started");

    // Shift with a right click: the desktop's menu of the file instead of the actions menu.
    click(100, 96, 3, "shift");
    screenshot("actions_walk_12_shell_menu");
    key("Escape");

    testing_support::AskToClose(display, testing_support::FindShownWindow(display, kTitle));
    EXPECT_EQ(program->Wait(20000), 0);
    XCloseDisplay(display);
}

} // namespace
