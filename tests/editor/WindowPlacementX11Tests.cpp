// Where the program's windows open and come back, on a private Xvfb server with a window
// manager (openbox) that gives them title bars and maximises them, as on a desktop: ten
// restarts keep every window's client frame and its maximised state, a folder handed over
// by a second start opens at the size of the last window and inside the screen, and the
// information window opened near the bottom edge lies wholly on the screen. Screenshots
// of the screen are left in the working folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/editor/LastStateFiles.h"
#include "tests/editor/ProgramOnX11Test.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WindowManager.h"

namespace {

using editor_tests::LastStateFile;
using editor_tests::ReadLastState;
using editor_tests::SavedWindow;
using editor_tests::StateRecord;
using testing_support::ClientFrame;
using testing_support::ClientFrameOf;
using testing_support::FrameExtentsOf;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr const char* kInfoTitle = "Selection properties";
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;
constexpr int kPatience = 60000;
// The information window's Tags tab, a point of that window.
constexpr int kTagsTabX = 161, kTagsTabY = 37;

class WindowPlacement : public ProgramOnX11Test {
protected:
    void SetUp() override
    {
        ProgramOnX11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(fMusic + "/kick.wav") << "not really a wave";
        std::ofstream(fMusic + "/snare.wav") << "not really a wave either";
    }
    void TearDown() override
    {
        if (fProgram.WaitForExit(0) == -1)
            fProgram.Key("ctrl+shift+q");
        fProgram.WaitForExit(kPatience);
    }

    std::string lastStatePath() const { return fProgram.DataFolder() + "/Settings/last_state"; }
    void writeLastState(const std::vector<SavedWindow>& windows)
    {
        std::vector<std::string> records;
        for (const SavedWindow& window : windows)
            records.push_back(StateRecord(window));
        std::ofstream(lastStatePath(), std::ios::binary) << LastStateFile(records);
    }
    // Waits until that many program windows are shown and drawn; them, in the order made.
    std::vector<Window> waitForWindows(size_t count)
    {
        EXPECT_TRUE(fProgram.WaitForShown(kTitle, count, kPatience)) << "not " << count << " windows";
        std::vector<Window> windows = fProgram.ProgramWindows();
        for (Window window : windows)
            fProgram.WaitForStill(window);
        return windows;
    }
    // The window's whole frame, title bar and borders included, lies on the screen.
    void expectOnScreen(Window window, const char* what)
    {
        const ClientFrame client = ClientFrameOf(fProgram.XDisplay(), window);
        const testing_support::FrameExtents borders = FrameExtentsOf(fProgram.XDisplay(), window);
        EXPECT_GE(client.x - borders.left, 0) << what;
        EXPECT_GE(client.y - borders.top, 0) << what;
        EXPECT_LE(client.x + client.width + borders.right, kScreenWidth) << what;
        EXPECT_LE(client.y + client.height + borders.bottom, kScreenHeight) << what;
    }

};

TEST_F(WindowPlacement, TenRestartsKeepEveryClientFrameAndTheMaximisedState)
{
    writeLastState({SavedWindow{130, 150, 760, 480, true, {fMusic}, false},
        SavedWindow{400, 220, 820, 520, true, {fMusic + "/Loops"}, true}});
    const ClientFrame expected{130, 150, 760, 480};
    for (int start = 1; start <= 10; start++) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_TRUE(fProgram.Launch({}));
        const std::vector<Window> windows = waitForWindows(2);
        ASSERT_EQ(windows.size(), 2u);
        EXPECT_TRUE(WaitUntil([&] {
            return ClientFrameOf(fProgram.XDisplay(), windows[0]) == expected;
        }, 10000)) << "at " << ClientFrameOf(fProgram.XDisplay(), windows[0]).x << ", "
                   << ClientFrameOf(fProgram.XDisplay(), windows[0]).y;
        EXPECT_TRUE(WaitUntil([&] { return testing_support::IsMaximized(fProgram.XDisplay(), windows[1]); }, 10000));
        expectOnScreen(windows[0], "the restored window");
        if (start == 1 || start == 10)
            fProgram.ScreenshotOfScreen("restart-" + std::to_string(start));
        fProgram.DriveWindow(windows[0]);
        ASSERT_TRUE(fProgram.Key("ctrl+shift+q"));
        ASSERT_EQ(fProgram.WaitForExit(kPatience), 0);
        const editor_tests::LastState saved = ReadLastState(lastStatePath());
        ASSERT_EQ(saved.windows.size(), 2u);
        EXPECT_EQ((std::vector<int32>{saved.windows[0].x, saved.windows[0].y, saved.windows[0].width,
                      saved.windows[0].height}),
            (std::vector<int32>{130, 150, 760, 480}));
        EXPECT_FALSE(saved.windows[0].maximized);
        // The maximised window keeps the frame it is restored to.
        EXPECT_TRUE(saved.windows[1].maximized);
        EXPECT_EQ((std::vector<int32>{saved.windows[1].x, saved.windows[1].y, saved.windows[1].width,
                      saved.windows[1].height}),
            (std::vector<int32>{400, 220, 820, 520}));
    }
}

TEST_F(WindowPlacement, AFolderOfASecondStartOpensAtTheLastWindowsSizeInsideTheScreen)
{
    // The new window steps right and down from the last one, which would take it past the
    // screen's right and bottom edges.
    writeLastState({SavedWindow{1000, 420, 900, 560, true, {fMusic}, false}});
    ASSERT_TRUE(fProgram.Launch({}));
    const std::vector<Window> first = waitForWindows(1);
    ASSERT_EQ(first.size(), 1u);
    expectOnScreen(first[0], "the restored window");
    const ClientFrame restored = ClientFrameOf(fProgram.XDisplay(), first[0]);

    ASSERT_EQ(fProgram.StartAgain({fMusic + "/Loops"}), 0);
    const std::vector<Window> windows = waitForWindows(2);
    ASSERT_EQ(windows.size(), 2u);
    const ClientFrame opened = ClientFrameOf(fProgram.XDisplay(), windows[1]);
    EXPECT_EQ(opened.width, restored.width);
    EXPECT_EQ(opened.height, restored.height);
    expectOnScreen(windows[1], "the second start's window");
    fProgram.ScreenshotOfScreen("second-start");
    fProgram.DriveWindow(windows[1]);
}

TEST_F(WindowPlacement, TheInformationWindowOpenedNearTheBottomLiesOnTheScreen)
{
    // The window's last rows lie a few pixels above the screen's bottom edge.
    writeLastState({SavedWindow{300, 440, 900, 520, false, {fMusic}, false}});
    ASSERT_TRUE(fProgram.Launch({}));
    const std::vector<Window> windows = waitForWindows(1);
    ASSERT_EQ(windows.size(), 1u);
    fProgram.DriveWindow(windows[0]);
    const ClientFrame frame = ClientFrameOf(fProgram.XDisplay(), windows[0]);
    // A click on the empty list near the window's bottom selects nothing: the information
    // window shows the folder itself and opens where the click was.
    ASSERT_TRUE(fProgram.Click(frame.width / 2, frame.height - 30));
    ASSERT_TRUE(fProgram.Key("ctrl+i"));
    // The panel follows the selection ("Selection properties") by default.
    ASSERT_TRUE(WaitUntil([&] { return fProgram.ShownWindows(kInfoTitle).size() == 1; }, kPatience))
        << "no information window";
    const Window info = fProgram.ShownWindows(kInfoTitle).front();
    fProgram.WaitForStill(info);
    const ClientFrame placed = ClientFrameOf(fProgram.XDisplay(), info);
    EXPECT_GT(placed.height, 0);
    expectOnScreen(info, "the information window");
    fProgram.ScreenshotOfScreen("information-window");
    // Its Tags page is taller: the window grows, and moves up to stay on the screen.
    fProgram.DriveWindow(info);
    ASSERT_TRUE(fProgram.Click(kTagsTabX, kTagsTabY));
    EXPECT_TRUE(WaitUntil([&] { return ClientFrameOf(fProgram.XDisplay(), info).height > placed.height; }, 10000))
        << "the Tags page did not make the window taller";
    fProgram.WaitForStill(info);
    expectOnScreen(info, "the information window on its Tags page");
    fProgram.ScreenshotOfScreen("information-window-tags");
    fProgram.DriveWindow(windows[0]);
    // The keys that quit go to the main window again: a click on its empty list, which the
    // information window does not cover.
    ASSERT_TRUE(fProgram.Click(100, frame.height - 30));
}

} // namespace
