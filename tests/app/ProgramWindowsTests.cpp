// The program's windows as a user meets them on an Xvfb server: the first start opens one
// window on the drives, quitting keeps the windows and their tabs in "last_state", the next
// start brings them back where they were, a damaged record keeps only the windows before
// it, closing one of two windows closes it alone, Alt keeps both, a folder named on the
// command line opens after the restored windows or at once in the running program,
// "#settings" asked for twice brings the first settings window forward, and a folder
// opened in a new window from the folder tree lands 44 pixels right of and below it.
// Screenshots are saved beside the test program for a person to look at.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/PMessage.h"
#include "core/SettingsFile.h"
#include "editor/WindowState.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PicturePath.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
using testing_support::XvfbServer;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";

void sleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The shown top-level windows titled kTitle, in stacking order.
std::vector<Window> programWindows(Display* display)
{
    return testing_support::ShownWindows(display, kTitle);
}

std::vector<Window> waitForWindows(Display* display, size_t count)
{
    WaitUntil([&] { return programWindows(display).size() == count; }, 30000);
    // Another window may still come: a moment more shows it.
    sleepMs(500);
    return programWindows(display);
}

// How long the program may take for each step on a loaded machine.
constexpr int kPatience = 20000;

// The topmost shown program window, 0 for none.
Window topProgramWindow(Display* display)
{
    const std::vector<Window> windows = programWindows(display);
    return windows.empty() ? 0 : windows.back();
}

// A window's pixels in a rectangle of its own, as 0xRRGGBB values; empty when unreadable.
std::vector<uint32_t> pixelsOf(Display* display, Window window, int x, int y, int width, int height)
{
    return testing_support::GrabArea(display, window, x, y, width, height).pixels;
}

// Text is drawn near white on the dark window background.
bool showsText(const std::vector<uint32_t>& pixels)
{
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t pixel) {
        return (pixel & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel >> 16) > 0xC0;
    });
}

// The vertical middles of the lines of text in a window's rectangle, top to bottom, in
// window coordinates; a gap of a few rows (the dot of an i) stays within one line.
std::vector<int> textLinesOf(Display* display, Window window, int x, int y, int width, int height)
{
    const std::vector<uint32_t> pixels = pixelsOf(display, window, x, y, width, height);
    std::vector<int> lines;
    int first = -1, last = -1;
    for (int row = 0; row < height && pixels.size() == size_t(width) * size_t(height); ++row) {
        const auto begin = pixels.begin() + ptrdiff_t(row) * width;
        if (!showsText(std::vector<uint32_t>(begin, begin + width)))
            continue;
        if (first >= 0 && row - last > 3) {
            lines.push_back(y + (first + last) / 2);
            first = -1;
        }
        if (first < 0)
            first = row;
        last = row;
    }
    if (first >= 0)
        lines.push_back(y + (first + last) / 2);
    return lines;
}

struct Position {
    int x, y;
    bool operator==(const Position&) const = default;
};

Position positionOf(Display* display, Window window)
{
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

// The windows of a "last_state" file: each one's position and tab folders.
struct SavedWindow {
    Position position;
    std::vector<std::string> tabs;
};

std::vector<SavedWindow> readLastState(const std::string& path, int32* count)
{
    const editor_tests::LastState read = editor_tests::ReadLastState(path);
    *count = read.count;
    std::vector<SavedWindow> windows;
    if (read.count < 0)
        return windows;
    EXPECT_EQ(read.magic, uint32('PLIM'));
    EXPECT_EQ(read.version, 1);
    for (const editor_tests::SavedWindow& window : read.windows)
        windows.push_back({{window.x, window.y}, window.tabs});
    return windows;
}

std::string stateRecord(int32 x, int32 y, const std::vector<std::string>& folders, uint32 tag = WindowState::kTag)
{
    std::string bytes = editor_tests::StateRecord({x, y, 640, 400, true, folders});
    bytes.replace(0, 4, reinterpret_cast<const char*>(&tag), 4);
    return bytes;
}

class ProgramWindows : public testing::Test {
protected:
    ProgramWindows()
    {
        testing_support::PrepareProgramHome(fHome.Path());
        for (const char* folder : {"Drums", "Loops", "Vocals"})
            std::filesystem::create_directories(fHome / folder);
    }

    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv = {PLIMO_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(argv, testing_support::ProgramEnvironment(fHome.Path(), fServer.Name()));
    }
    std::string lastStatePath() const { return fHome / "Documents/Plimo/Settings/last_state"; }
    void screenshot(Window window, const std::string& name)
    {
        fServer.SaveScreenshot(window, testing_support::PicturePath(name + ".png"), fHome.Path());
    }
    // Runs xdotool with the window's id in place of "%w".
    void xdotool(Window window, std::vector<std::string> arguments)
    {
        for (std::string& argument : arguments) {
            if (argument == "%w")
                argument = std::to_string(window);
        }
        fServer.Xdotool(arguments);
    }
    // Closes the window as its close button does with Alt held: the server has the pointer in
    // the window and Alt down before the request, and Alt goes up once the server has the
    // request. The program goes by the keys held when the request came, however late it
    // gets to it.
    void closeWithAlt(Window window)
    {
        xdotool(window, {"mousemove", "--window", "%w", "200", "200"});
        EXPECT_TRUE(WaitUntil([&] { return pointerIn(window); }, kPatience));
        fServer.Xdotool({"keydown", "alt"});
        EXPECT_TRUE(WaitUntil([&] { return altDown(); }, kPatience));
        testing_support::AskToClose(fDisplay, window);
        XSync(fDisplay, False);
        fServer.Xdotool({"keyup", "alt"});
    }
    bool pointerIn(Window window)
    {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        XWindowAttributes attributes{};
        return XQueryPointer(fDisplay, window, &root, &child, &rootX, &rootY, &x, &y, &mask)
            && XGetWindowAttributes(fDisplay, window, &attributes) && x >= 0 && y >= 0 && x < attributes.width
            && y < attributes.height;
    }
    bool altDown()
    {
        char keys[32] = {};
        XQueryKeymap(fDisplay, keys);
        const KeyCode alt = XKeysymToKeycode(fDisplay, XK_Alt_L);
        return (keys[alt / 8] & (1 << (alt % 8))) != 0;
    }

    TempFolder fHome;
    XvfbServer fServer{"1920x1080x24"};
    Display* fDisplay = nullptr;
};

TEST_F(ProgramWindows, WindowsAndTabsComeBackAfterQuitAndStart)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    fDisplay = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(fDisplay, nullptr);
    testing_support::IgnoreXErrors();

    // The first start: one window on the drives with the welcome bubble.
    auto first = start({});
    std::vector<Window> windows = waitForWindows(fDisplay, 1);
    ASSERT_EQ(windows.size(), 1u);
    sleepMs(700);
    screenshot(windows[0], "program_windows_first_start");
    testing_support::AskToClose(fDisplay, windows[0]);
    ASSERT_EQ(first->Wait(20000), 0);
    int32 count = 0;
    std::vector<SavedWindow> saved = readLastState(lastStatePath(), &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].tabs, std::vector<std::string>{"#drives"});

    // Two windows with tabs where they were; a third record behind a damaged one is
    // dropped. The folder named on the command line opens after them.
    const std::string drums = fHome / "Drums", loops = fHome / "Loops", vocals = fHome / "Vocals";
    WriteFile(lastStatePath(), editor_tests::LastStateFile({stateRecord(100, 120, {drums, loops}), stateRecord(700, 300, {"#drives", vocals}),
                                   stateRecord(0, 0, {loops}, 'Junk'), stateRecord(900, 500, {drums})}));
    auto second = start({vocals});
    windows = waitForWindows(fDisplay, 3);
    ASSERT_EQ(windows.size(), 3u);
    // The positions are read until all three windows stand where they belong, not once at a
    // fixed moment after they showed.
    std::vector<Position> positions;
    // The command-line folder opens over the last active of them, a new window's step (24)
    // and the application's own (20) right and down.
    const auto overARestoredWindow = [&] {
        return std::find(positions.begin(), positions.end(), Position{144, 164}) != positions.end()
            || std::find(positions.begin(), positions.end(), Position{744, 344}) != positions.end();
    };
    const auto placed = [&] {
        positions.clear();
        for (Window window : windows)
            positions.push_back(positionOf(fDisplay, window));
        return std::find(positions.begin(), positions.end(), Position{100, 120}) != positions.end()
            && std::find(positions.begin(), positions.end(), Position{700, 300}) != positions.end()
            && overARestoredWindow();
    };
    WaitUntil(placed, kPatience);
    EXPECT_NE(std::find(positions.begin(), positions.end(), Position{100, 120}), positions.end());
    EXPECT_NE(std::find(positions.begin(), positions.end(), Position{700, 300}), positions.end());
    EXPECT_TRUE(overARestoredWindow()) << "the command-line folder opened elsewhere than over a restored window";
    sleepMs(700);
    for (size_t i = 0; i < windows.size(); ++i)
        screenshot(windows[i], "program_windows_restored_" + std::to_string(i));

    // Closing one of several windows closes it alone.
    const Window alone = windows[2];
    testing_support::AskToClose(fDisplay, alone);
    windows = waitForWindows(fDisplay, 2);
    EXPECT_EQ(windows.size(), 2u);
    EXPECT_EQ(second->Wait(0), -1) << "the program keeps running";

    // A folder handed to the running program opens at once.
    auto handed = start({drums});
    EXPECT_EQ(handed->Wait(20000), 0);
    windows = waitForWindows(fDisplay, 3);
    EXPECT_EQ(windows.size(), 3u);

    // Alt held while closing one quits with every window kept.
    ASSERT_FALSE(windows.empty());
    closeWithAlt(windows[0]);
    ASSERT_EQ(second->Wait(20000), 0);
    saved = readLastState(lastStatePath(), &count);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(saved.size(), 3u);
    std::vector<std::vector<std::string>> tabs;
    for (const SavedWindow& window : saved)
        tabs.push_back(window.tabs);
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), std::vector<std::string>{drums}), tabs.end());
    XCloseDisplay(fDisplay);
}

// The settings and the saved windows damaged between two runs (a crash, a full disk): the
// program starts with its window, keeps a copy of each and says so in the window
// (screenshot); quitting writes both whole again. A user library cut short is told in the
// same note, and left as it is while nothing is stored in it.
TEST_F(ProgramWindows, DamagedSettingsAndWindowsAreKeptAndTold)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    fDisplay = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(fDisplay, nullptr);
    testing_support::IgnoreXErrors();
    const std::string settingsPath = fHome / "Documents/Plimo/Settings/settings";

    auto first = start({});
    std::vector<Window> windows = waitForWindows(fDisplay, 1);
    ASSERT_EQ(windows.size(), 1u);
    testing_support::AskToClose(fDisplay, windows[0]);
    ASSERT_EQ(first->Wait(20000), 0);

    std::string settings = ReadFile(settingsPath);
    ASSERT_GT(settings.size(), 64u);
    for (size_t i = settings.size() / 2; i < settings.size() / 2 + 16; ++i)
        settings[i] = char(~settings[i]);
    const std::string lastState = ReadFile(lastStatePath());
    const std::string cutState = lastState.substr(0, lastState.size() - 5);
    WriteFile(settingsPath, settings);
    WriteFile(lastStatePath(), cutState);
    const std::string chords = fHome / "Documents/Plimo/DB/UserChords.tfCHRD";
    std::filesystem::create_directories(fHome / "Documents/Plimo/DB");
    const std::string cutChords = "name=\"Mine\"; shortname=\"m\"; notes=0,4,8; \r\nname=\"Cut\"; short";
    WriteFile(chords, cutChords);

    auto second = start({});
    windows = waitForWindows(fDisplay, 1);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(ReadFile(settingsPath + ".damaged"), settings);
    EXPECT_EQ(ReadFile(lastStatePath() + ".damaged"), cutState);
    sleepMs(700);
    screenshot(windows[0], "program_damaged_files_told");
    testing_support::AskToClose(fDisplay, windows[0]);
    ASSERT_EQ(second->Wait(20000), 0);

    EXPECT_EQ(ReadFile(chords), cutChords);
    EXPECT_FALSE(testing_support::PathExists(chords + ".damaged"));
    PMessage read;
    bool damaged = true;
    EXPECT_EQ(ReadSettingsFile(settingsPath.c_str(), read, &damaged), P_OK);
    EXPECT_FALSE(damaged);
    int32 count = 0;
    EXPECT_EQ(readLastState(lastStatePath(), &count).size(), 1u);
    EXPECT_EQ(count, 1);
    XCloseDisplay(fDisplay);
}

// A folder window of the running program follows the shell: files made and renamed there
// appear in its list (screenshots), the tree button opens the folder tree, and the next
// start shows the same tabs.
TEST_F(ProgramWindows, AFolderWindowFollowsTheShellAndComesBack)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    fDisplay = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(fDisplay, nullptr);
    testing_support::IgnoreXErrors();
    const std::string loops = fHome / "Loops";
    for (const char* name : {"loop 1.wav", "loop 2.wav"})
        WriteFile(loops + "/" + name, name);

    auto program = start({loops});
    std::vector<Window> windows = waitForWindows(fDisplay, 2);
    ASSERT_EQ(windows.size(), 2u);
    // The folder window is the one over the drives window at (50, 50), 44 pixels on.
    Window folderWindow = windows[0];
    for (Window window : windows) {
        if (positionOf(fDisplay, window) == Position{94, 94})
            folderWindow = window;
    }
    sleepMs(500);
    WriteFile(loops + "/new kick.wav", "kick");
    std::filesystem::rename(loops + "/loop 2.wav", loops + "/renamed loop.wav");
    sleepMs(1500);
    screenshot(folderWindow, "editor_window_files_from_the_shell");

    // The folder tree button, the second of the top bar.
    xdotool(folderWindow, {"mousemove", "--window", "%w", "17", "9", "click", "1"});
    sleepMs(1000);
    screenshot(folderWindow, "editor_window_tree_open");

    closeWithAlt(folderWindow);
    ASSERT_EQ(program->Wait(20000), 0);
    int32 count = 0;
    std::vector<SavedWindow> saved = readLastState(lastStatePath(), &count);
    ASSERT_EQ(saved.size(), 2u);
    std::vector<std::vector<std::string>> tabs;
    for (const SavedWindow& window : saved)
        tabs.push_back(window.tabs);
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), std::vector<std::string>{loops}), tabs.end());
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), std::vector<std::string>{"#drives"}), tabs.end());

    auto again = start({});
    windows = waitForWindows(fDisplay, 2);
    ASSERT_EQ(windows.size(), 2u);
    sleepMs(700);
    for (size_t i = 0; i < windows.size(); ++i)
        screenshot(windows[i], "editor_window_restarted_" + std::to_string(i));
    closeWithAlt(windows[0]);
    ASSERT_EQ(again->Wait(20000), 0);
    std::vector<SavedWindow> restored = readLastState(lastStatePath(), &count);
    ASSERT_EQ(restored.size(), 2u);
    std::vector<std::vector<std::string>> restoredTabs;
    for (const SavedWindow& window : restored)
        restoredTabs.push_back(window.tabs);
    std::sort(tabs.begin(), tabs.end());
    std::sort(restoredTabs.begin(), restoredTabs.end());
    EXPECT_EQ(restoredTabs, tabs);
    XCloseDisplay(fDisplay);
}

// "#settings" handed to the running program opens a window on the settings; handed again
// it brings that window forward and opens none: a folder handed after it opens the third
// window, and "last_state" holds one settings tab.
TEST_F(ProgramWindows, SettingsAskedForTwiceBringTheFirstWindowForward)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    fDisplay = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(fDisplay, nullptr);
    testing_support::IgnoreXErrors();
    const std::string drums = fHome / "Drums";

    auto program = start({});
    ASSERT_TRUE(WaitUntil([&] { return programWindows(fDisplay).size() == 1; }, kPatience));
    const Window drives = programWindows(fDisplay)[0];
    EXPECT_EQ(start({"#settings"})->Wait(20000), 0);
    ASSERT_TRUE(WaitUntil([&] { return programWindows(fDisplay).size() == 2; }, kPatience));
    std::vector<Window> windows = programWindows(fDisplay);
    const Window settings = windows[0] == drives ? windows[1] : windows[0];

    XRaiseWindow(fDisplay, drives);
    XSync(fDisplay, False);
    ASSERT_TRUE(WaitUntil([&] { return topProgramWindow(fDisplay) == drives; }, kPatience));
    EXPECT_EQ(start({"#settings"})->Wait(20000), 0);
    EXPECT_TRUE(WaitUntil([&] { return topProgramWindow(fDisplay) == settings; }, kPatience))
        << "the settings window comes forward";
    screenshot(settings, "program_windows_settings_forward");

    // The requests are handled in turn: once the folder's window is there, a second
    // settings window would be too.
    EXPECT_EQ(start({drums})->Wait(20000), 0);
    ASSERT_TRUE(WaitUntil([&] { return programWindows(fDisplay).size() >= 3; }, kPatience));
    windows = programWindows(fDisplay);
    EXPECT_EQ(windows.size(), 3u);

    closeWithAlt(windows[0]);
    ASSERT_EQ(program->Wait(20000), 0);
    int32 count = 0;
    std::vector<std::vector<std::string>> tabs;
    for (const SavedWindow& window : readLastState(lastStatePath(), &count))
        tabs.push_back(window.tabs);
    std::sort(tabs.begin(), tabs.end());
    EXPECT_EQ(tabs, (std::vector<std::vector<std::string>>{{"#drives"}, {"#settings"}, {drums}}));
    XCloseDisplay(fDisplay);
}

// A folder of the tree opened in a new window, with Ctrl and Shift held at the click or
// through its context menu: the tree moves the frame 24 pixels, the application 20 more.
TEST_F(ProgramWindows, AFolderOpenedInANewWindowFromTheTreeLands44PixelsAway)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    fDisplay = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(fDisplay, nullptr);
    testing_support::IgnoreXErrors();
    WriteFile(lastStatePath(), editor_tests::LastStateFile({stateRecord(200, 150, {fHome / "Loops"})}));
    auto program = start({});
    ASSERT_TRUE(WaitUntil([&] { return programWindows(fDisplay).size() == 1; }, kPatience));
    const Window editor = programWindows(fDisplay)[0];
    ASSERT_EQ(positionOf(fDisplay, editor), (Position{200, 150}));
    // Within the tree's first and second rows below its drive bar; the file list's header
    // shows there while the tree is closed.
    constexpr int kRowX = 60, kFirstRowY = 64, kSecondRowY = 91;
    const auto firstRow = [&] { return pixelsOf(fDisplay, editor, 10, kFirstRowY - 8, 150, 16); };
    ASSERT_TRUE(WaitUntil([&] { return showsText(firstRow()); }, kPatience)) << "the file list's header";
    const std::vector<uint32_t> header = firstRow();
    // The tree button, the second of the top bar; the pointer leaves it before its help shows.
    xdotool(editor, {"mousemove", "--window", "%w", "17", "9", "click", "1", "mousemove", "0", "0"});
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<uint32_t> row = firstRow();
        return row != header && showsText(row);
    }, kPatience)) << "the tree lists the root folder's folders";
    screenshot(editor, "program_windows_tree_before_new_windows");

    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        // The keys stay down until the window is there: the click is handled on the window's
        // mouse thread, which reads them then.
        {"ctrl_shift_click",
            [&] {
                xdotool(editor, {"mousemove", "--window", "%w", std::to_string(kRowX), std::to_string(kFirstRowY),
                                    "keydown", "ctrl", "keydown", "shift", "click", "1", "mousemove", "0", "0"});
            }},
        {"context_menu",
            [&] {
                // The menu opens right of the click, its first entry level with it; the third
                // is "Open in new window".
                // Nothing there shows text before: the tree's names end left of it, the file
                // list is empty and a help bubble goes once the pointer left.
                const auto entries = [&] { return textLinesOf(fDisplay, editor, kRowX + 40, kSecondRowY - 12, 200, 150); };
                ASSERT_TRUE(WaitUntil([&] { return entries().empty(); }, kPatience));
                xdotool(editor, {"mousemove", "--window", "%w", std::to_string(kRowX), std::to_string(kSecondRowY),
                                    "click", "3"});
                ASSERT_TRUE(WaitUntil([&] { return entries().size() >= 3; }, kPatience)) << "the context menu opens";
                xdotool(editor, {"mousemove", "--window", "%w", std::to_string(kRowX + 80), std::to_string(entries()[2]),
                                    "click", "1"});
            }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        XRaiseWindow(fDisplay, editor);
        XSync(fDisplay, False);
        ASSERT_TRUE(WaitUntil([&] { return topProgramWindow(fDisplay) == editor; }, kPatience));
        test.open();
        const bool opened = WaitUntil([&] { return programWindows(fDisplay).size() == 2; }, kPatience);
        xdotool(editor, {"keyup", "shift", "keyup", "ctrl"});
        ASSERT_TRUE(opened) << "a new window opens";
        const Window window = topProgramWindow(fDisplay);
        ASSERT_NE(window, editor);
        EXPECT_EQ(positionOf(fDisplay, window), (Position{244, 194}));
        ASSERT_TRUE(WaitUntil([&] { return showsText(pixelsOf(fDisplay, window, 0, 0, 300, 60)); }, kPatience));
        screenshot(window, std::string("program_windows_tree_new_window_") + test.name);
        testing_support::AskToClose(fDisplay, window);
        ASSERT_TRUE(WaitUntil([&] { return programWindows(fDisplay).size() == 1; }, kPatience));
    }
    closeWithAlt(editor);
    EXPECT_EQ(program->Wait(20000), 0);
    XCloseDisplay(fDisplay);
}

} // namespace
