// A walk through a folder window of the program as a user makes it on an Xvfb server, with
// xdotool only: open the sample folder from the path bar, sort by size, select with clicks
// and Shift, type-ahead to a file, rename it through the actions menu, move it to the trash
// with Delete and bring it back with Ctrl+Z, open the terminal in the folder from the
// folder's menu, and the desktop's menu of a file. Each step waits until the window shows
// the effect of the one before, as a user looks before the next click. A screenshot of every
// step is saved beside the test program for a person to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/ProgramX11Session.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitUntil.h"

namespace {

namespace fs = std::filesystem;
using editor_tests::LastStateFile;
using editor_tests::StateRecord;
using testing_support::ChildProcess;
using testing_support::WriteFile;

constexpr int kWidth = 900;
constexpr int kHeight = 560;
// The rows' middles in the folder window sorted by size: the Kicks folder, bass.wav,
// snare.wav, hat.wav, kick.wav and pad.wav.
constexpr int kRowY[] = {75, 96, 117, 138, 159, 180};
constexpr int kLastRow = 5;

// Whether a rectangle of the picture (right and bottom excluded) shows text: names are drawn
// near white on the dark rows.
bool showsText(const WindowPicture& picture, int left, int top, int right, int bottom)
{
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) {
            const uint32_t pixel = picture.At(x, y);
            if ((pixel & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel >> 16) > 0xC0)
                return true;
        }
    return false;
}

// The start of a row's name, left of where a row's help bubble begins.
bool rowNamed(const WindowPicture& picture, int row)
{
    return showsText(picture, 48, kRowY[row] - 6, 116, kRowY[row] + 6);
}

bool sameArea(const WindowPicture& one, const WindowPicture& other, int left, int top, int right, int bottom)
{
    return one.CountDifferent(other, left, top, right, bottom) == 0;
}

class ActionsMenuWalk : public testing::Test {
protected:
    ActionsMenuWalk()
    {
        fs::create_directories(fHome + "/bin");
        fs::create_directories(fHome + "/records");
        fs::create_directories(fSamples + "/Kicks");
        const std::vector<std::pair<const char*, size_t>> files = {
            {"bass.wav", 500}, {"hat.wav", 2000}, {"kick.wav", 3000}, {"pad.wav", 4000}, {"snare.wav", 1000}};
        for (const auto& [name, size] : files)
            WriteFile(fSamples + "/" + name, std::string(size, 'x'));
        const std::string terminal = fHome + "/bin/terminal";
        WriteFile(terminal, "#!/bin/sh\n{ printf 'cwd=%s\\n' \"$PWD\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                + fHome + "/records/terminal" + "'\n");
        chmod(terminal.c_str(), 0755);
        // One window on the folder, as the last start left it.
        WriteFile(fHome + "/Documents/Plimo/Settings/last_state",
            LastStateFile({StateRecord({40, 60, kWidth, kHeight, true, {fSamples + "/Kicks"}})}));
        fProgram.SetEnvironment({"PATH=" + fHome + "/bin:/usr/bin:/bin", "XDG_DATA_HOME=" + fHome + "/.local/share",
            "TERMINAL=" + fHome + "/bin/terminal"});
    }

    // Clicks (with the modifier key held) and waits until the window shows the effect.
    void click(int x, int y, const char* what, int button = 1, const char* modifier = nullptr)
    {
        const WindowPicture before = fProgram.Grab();
        EXPECT_TRUE(modifier != nullptr ? fProgram.ClickWith(modifier, x, y, button) : fProgram.Click(x, y, button));
        EXPECT_FALSE(fProgram.WaitForChange(before).pixels.empty()) << what << " changed nothing";
    }
    // Right click; waits until the menu's entries show in the rectangle (right and bottom
    // excluded) of the empty list below, and the menu is drawn.
    void openMenu(int x, int y, int left, int top, int right, int bottom, const char* what)
    {
        const WindowPicture before = fProgram.Grab();
        EXPECT_TRUE(fProgram.Click(x, y, 3));
        EXPECT_TRUE(waitFor([&](const WindowPicture& now) {
            return now.CountDifferent(before, left, top, right, bottom) > 100;
        })) << what;
        fProgram.WaitForStill(fProgram.ProgramWindow());
    }
    bool waitFor(const std::function<bool(const WindowPicture&)>& test)
    {
        return fProgram.WaitForPicture(fProgram.ProgramWindow(), test, 60000);
    }
    static bool waitForFile(const std::string& path, bool present)
    {
        return WaitUntil([&] { return fs::exists(path) == present; }, 60000);
    }
    void screenshot(const std::string& name) { EXPECT_TRUE(fProgram.ScreenshotOfScreen(name)); }
    std::string trashList()
    {
        const std::string out = fHome + "/trash-list.txt";
        ChildProcess list({"sh", "-c", "trash-list > '" + out + "'"}, fProgram.Environment());
        list.Wait(30000);
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ProgramX11Session fProgram{"1280x800x24"};
    std::string fHome = fProgram.Home().Path();
    std::string fSamples = fHome + "/Samples";
};

TEST_F(ActionsMenuWalk, RenameTrashAndConsoleThroughTheActionsMenu)
{
    if (!fProgram.Started())
        GTEST_SKIP() << "Xvfb could not be started";
    ASSERT_TRUE(fProgram.Start({}, 1, kWidth, kHeight)) << "no folder window";
    screenshot("actions_walk_1_started");

    // The path bar's "Open parent folder" button shows the sample folder's six rows.
    click(32, 31, "the parent folder button");
    EXPECT_TRUE(waitFor([](const WindowPicture& now) { return rowNamed(now, kLastRow); })) << "the sample folder";
    fProgram.WaitForStill(fProgram.ProgramWindow());
    screenshot("actions_walk_2_sample_folder");
    // Sorted by the Size column.
    click(310, 52, "the Size column's header");
    screenshot("actions_walk_3_sorted_by_size");
    click(100, kRowY[0], "a click on the first row");
    click(100, kRowY[2], "a Shift click on the third row", 1, "shift");
    screenshot("actions_walk_4_selected");
    // Type-ahead to pad.wav, the last row, then its actions menu.
    const uint32_t unselected = fProgram.Grab().At(400, kRowY[kLastRow]);
    // The type-ahead bubble's text, above the rows right of the first row's name.
    const auto typeAheadBubble = [](const WindowPicture& now) { return showsText(now, 110, 76, 200, 94); };
    EXPECT_TRUE(fProgram.Type("pad"));
    EXPECT_TRUE(waitFor([&](const WindowPicture& now) {
        return now.At(400, kRowY[kLastRow]) != unselected && typeAheadBubble(now);
    })) << "pad.wav is selected under the type-ahead bubble";
    screenshot("actions_walk_5_type_ahead");
    // The bubble goes after three idle seconds; a click before would only close it.
    EXPECT_TRUE(waitFor([&](const WindowPicture& now) { return !typeAheadBubble(now); })) << "the type-ahead bubble went";
    const WindowPicture named = fProgram.WaitForStill(fProgram.ProgramWindow());
    // Entries of the menu below where a row's help bubble may show.
    openMenu(100, kRowY[kLastRow], 120, 280, 390, 540, "the actions menu of pad.wav");
    screenshot("actions_walk_5_menu");
    // "Rename", the menu's second entry: the name is edited in its row.
    EXPECT_TRUE(fProgram.Click(152, 194));
    EXPECT_TRUE(waitFor([](const WindowPicture& now) { return now.At(200, kRowY[kLastRow]) == 0xFFFFFF; }))
        << "the name field is open";
    screenshot("actions_walk_6_renaming");
    EXPECT_TRUE(fProgram.Key("ctrl+a"));
    EXPECT_TRUE(fProgram.Type("pad take 2.wav"));
    fProgram.WaitForStill(fProgram.ProgramWindow());
    screenshot("actions_walk_7_typed");
    EXPECT_TRUE(fProgram.Key("Return"));
    EXPECT_TRUE(waitForFile(fSamples + "/pad take 2.wav", true));
    EXPECT_FALSE(fs::exists(fSamples + "/pad.wav"));
    // The row shows the new name before Delete, which acts on the rows.
    const int nameTop = kRowY[kLastRow] - 8, nameBottom = kRowY[kLastRow] + 8;
    EXPECT_TRUE(waitFor([&](const WindowPicture& now) {
        return now.At(200, kRowY[kLastRow]) != 0xFFFFFF && !sameArea(now, named, 40, nameTop, 116, nameBottom);
    })) << "the row shows the new name";
    fProgram.WaitForStill(fProgram.ProgramWindow());
    screenshot("actions_walk_8_renamed");
    // Delete moves it to the trash, where trash-list finds it, and Ctrl+Z brings it back.
    EXPECT_TRUE(fProgram.Key("Delete"));
    EXPECT_TRUE(waitForFile(fSamples + "/pad take 2.wav", false));
    EXPECT_NE(trashList().find(fSamples + "/pad take 2.wav"), std::string::npos);
    EXPECT_TRUE(waitFor([](const WindowPicture& now) { return !rowNamed(now, kLastRow); })) << "the row went";
    fProgram.WaitForStill(fProgram.ProgramWindow());
    screenshot("actions_walk_9_trashed");
    EXPECT_TRUE(fProgram.Key("ctrl+z"));
    EXPECT_TRUE(waitForFile(fSamples + "/pad take 2.wav", true));
    EXPECT_EQ(trashList().find(fSamples + "/pad take 2.wav"), std::string::npos);
    EXPECT_TRUE(waitFor([](const WindowPicture& now) { return rowNamed(now, kLastRow); })) << "the row came back";
    fProgram.WaitForStill(fProgram.ProgramWindow());
    screenshot("actions_walk_10_back_from_the_trash");

    // "Open terminal here" in the folder's menu starts the terminal there, with its own shell.
    openMenu(400, 400, 410, 484, 700, 512, "the folder's actions menu");
    screenshot("actions_walk_11_folder_menu");
    EXPECT_TRUE(fProgram.Click(495, 498));
    const std::string record = fHome + "/records/terminal";
    EXPECT_TRUE(waitForFile(record, true));
    std::ifstream started(record);
    const std::string lines(std::istreambuf_iterator<char>(started), {});
    EXPECT_EQ(lines, "cwd=" + fSamples + "\n");
    fProgram.WaitForStill(fProgram.ProgramWindow());
    screenshot("actions_walk_11_terminal_started");

    // Shift with a right click: the desktop's menu of the file instead of the actions menu.
    EXPECT_TRUE(fProgram.ClickWith("shift", 100, kRowY[1], 3));
    EXPECT_TRUE(fProgram.WaitForShown("menu", 1, 60000)) << "the desktop's menu";
    fProgram.WaitForStill(fProgram.Screen());
    screenshot("actions_walk_12_shell_menu");
    EXPECT_TRUE(fProgram.Key("Escape"));

    EXPECT_EQ(fProgram.Quit(), 0);
}

} // namespace
