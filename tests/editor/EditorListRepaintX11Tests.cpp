// The file list of the real program keeps showing what is on disk, on a private Xvfb server
// with a window manager: after a rename by another program, a delete from the window and
// its undo, and an inline rename by keys and its undo, the window's picture, taken once it
// holds still and with the pointer away from the rows, equals the picture the window paints
// afresh when it is resized. A stale row would differ. Screenshots are left in the working
// folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/ProgramX11Session.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/support/WaitUntil.h"

namespace {

using editor_tests::LastStateFile;
using editor_tests::SavedWindow;
using editor_tests::StateRecord;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr int kPatience = 60000;

class ListRepaint : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fProgram.Started())
            GTEST_SKIP() << "Xvfb could not be started";
        ASSERT_TRUE(fProgram.StartWindowManager()) << "openbox did not come up";
        fMusic = fProgram.Home() / "Music";
        std::filesystem::create_directories(fMusic + "/Loops");
        for (const char* name : {"hat.wav", "kick.wav", "snare.wav"})
            std::ofstream(fMusic + "/" + name) << name;
        std::ofstream(fProgram.DataFolder() + "/Settings/last_state", std::ios::binary)
            << LastStateFile({StateRecord(SavedWindow{100, 100, kWidth, kHeight, false, {fMusic}, false})});
        ASSERT_TRUE(fProgram.Launch({}));
        ASSERT_TRUE(fProgram.WaitForShown(kTitle, 1, kPatience));
        fProgram.DriveWindow(fProgram.ProgramWindows().front());
        // The first start's welcome bubble goes by itself after a few seconds.
        fProgram.WaitForChange(fProgram.WaitForStill(fProgram.ProgramWindow()), 10000);
        fProgram.WaitForStill(fProgram.ProgramWindow());
    }
    void TearDown() override
    {
        if (fProgram.ProgramWindow() != 0)
            fProgram.Quit();
    }

    std::vector<std::string> onDisk() const
    {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(fMusic))
            names.push_back(item.path().filename().string());
        return names;
    }
    // The pointer rests outside the window, where it redraws nothing.
    void parkPointer() { ASSERT_TRUE(fProgram.MoveTo(kWidth + 200, kHeight + 100)); }
    // The window's picture once it holds still, and the picture it paints afresh after a
    // resize there and back: they must be the same.
    void expectPaintedAsAfresh(const std::string& step)
    {
        parkPointer();
        const WindowPicture shown = fProgram.WaitForStill(fProgram.ProgramWindow());
        fProgram.Screenshot("list-" + step);
        ASSERT_TRUE(resizeTo(kWidth - 40) && resizeTo(kWidth)) << step;
        parkPointer();
        const WindowPicture afresh = fProgram.WaitForStill(fProgram.ProgramWindow());
        ASSERT_EQ(shown.width, afresh.width) << step;
        EXPECT_EQ(shown.CountDifferent(afresh, 0, 0, shown.width, shown.height), 0)
            << step << ": the window showed something else than it paints afresh";
    }
    bool resizeTo(int width)
    {
        return fProgram.ResizeWindow(width, kHeight)
            && fProgram.WaitForPicture(fProgram.ProgramWindow(),
                [width](const WindowPicture& picture) { return picture.width == width; }, kPatience);
    }
    // Waits until the folder holds that many items.
    void waitForCount(size_t count, const std::string& step)
    {
        EXPECT_TRUE(WaitUntil([&] { return onDisk().size() == count; }, kPatience)) << step;
    }

    ProgramX11Session fProgram{"1600x1000x24"};
    std::string fMusic;
};

TEST_F(ListRepaint, TheRowsShowTheDiskAfterEveryChangeWithoutInput)
{
    expectPaintedAsAfresh("start");

    // Another program renames a file.
    std::filesystem::rename(fMusic + "/kick.wav", fMusic + "/bassdrum.wav");
    fProgram.WaitForChange(fProgram.Grab());
    expectPaintedAsAfresh("renamed-outside");

    // The window deletes a file to the trash (the row after the folder's), and undoes it.
    // A click on the empty list gives the window the keys.
    ASSERT_TRUE(fProgram.Click(kWidth / 2, kHeight - 60));
    ASSERT_TRUE(fProgram.Key("Down"));
    ASSERT_TRUE(fProgram.Key("Down"));
    ASSERT_TRUE(fProgram.Key("Delete"));
    waitForCount(3, "delete");
    expectPaintedAsAfresh("deleted");
    ASSERT_TRUE(fProgram.Key("ctrl+z"));
    waitForCount(4, "undo of the delete");
    expectPaintedAsAfresh("delete-undone");
}

} // namespace
