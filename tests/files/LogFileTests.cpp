// The log file's exact text, the data-root writer's refusals, type names and raw handles.
#include "files/LogFile.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "core/DateFormat.h"
#include "files/DataRoot.h"
#include "files/SmallFileUtilities.h"
#include "tests/support/TempFolder.h"

using testing_support::PathExists;
using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

namespace {

// Writes through the log and data-root functions into a temporary folder and reads the files back
// from disk to compare their exact bytes. The fixture redirects the data root, which is shared by
// the whole process, before each of its tests. The type-name and raw-handle tests at the end do
// without the fixture, as they use no data root.
class LogFileTest : public testing::Test {
protected:
    void SetUp() override { SetDataRoot(fTemp.Path().c_str()); }
    // nullptr brings back the default root, so a later test does not inherit a path into this
    // test's folder.
    void TearDown() override { SetDataRoot(nullptr); }

    std::string LogText() const { return ReadFile(fTemp / "PlimoLog.txt"); }

    TempFolder fTemp;
    // In POSIX notation a minus means east, so local time is two hours ahead of UTC and a stamp in
    // UTC would not match.
    ScopedEnv fZone{"TZ", "XXX-2"};
};

TEST_F(LogFileTest, PathIsInTheDataRootAndNothingExistsBeforeTheFirstText)
{
    EXPECT_EQ(LogFilePath().String(), fTemp / "PlimoLog.txt");
    EXPECT_FALSE(PathExists(fTemp / "PlimoLog.txt"));
}

TEST_F(LogFileTest, AppendsWithoutStampAndWithoutAddingLineEnds)
{
    AppendLogLine("first", false);
    AppendLogLine(" second\n", false);
    AppendLogLine("", false);
    EXPECT_EQ(LogText(), "first second\n");
}

TEST_F(LogFileTest, StampIsTheLocalTimeFollowedByColonAndSpace)
{
    const std::string text = "COPY_FILES * source files: 2 item(s):\n   [0]: /a/x.wav\n   [1]: /a/y.wav\n  target: '/b'\n";
    const time_t before = std::time(nullptr);
    AppendLogLine(text.c_str(), true);
    const time_t after = std::time(nullptr);
    const std::string log = LogText();
    bool matched = false;
    // The second in which the stamp was taken is unknown, so each one from before to after is
    // tried; a call that crosses a second boundary still matches.
    for (time_t t = before; t <= after; ++t)
        matched = matched || log == std::string(FormatDateTime(t).String()) + ": " + text;
    EXPECT_TRUE(matched) << log;
    // "%Y-%m-%d %X" in the C locale.
    EXPECT_EQ(log.size(), 19 + 2 + text.size());
}

TEST_F(LogFileTest, KeepsEarlierTextAndFollowsTheDataRoot)
{
    AppendToLogFile((fTemp / "other.txt").c_str(), "a", false);
    AppendToLogFile((fTemp / "other.txt").c_str(), "b", false);
    EXPECT_EQ(ReadFile(fTemp / "other.txt"), "ab");
    // A missing folder is ignored, as every log failure is.
    SetDataRoot((fTemp / "missing").c_str());
    AppendLogLine("lost", false);
    EXPECT_FALSE(PathExists(fTemp / "missing"));
}

TEST_F(LogFileTest, DefaultDataRootIsTheDocumentsFolder)
{
    ScopedEnv home("HOME", fTemp / "home");
    // Undoes the root from SetUp, which would hide the default; the default is then derived from
    // HOME.
    SetDataRoot(nullptr);
    EXPECT_EQ(DataRoot().String(), fTemp / "home/Documents");
}

TEST_F(LogFileTest, WritesPlainNamesUnderTheDataRoot)
{
    EXPECT_EQ(WriteFileUnderDataRoot("Piano.sf2.tfINST", "abc", 3), P_OK);
    EXPECT_EQ(ReadFile(fTemp / "Piano.sf2.tfINST"), "abc");
    // The shorter second text must replace the first completely; writing over it in place would
    // leave "xbc".
    EXPECT_EQ(WriteFileUnderDataRoot("Piano.sf2.tfINST", "x", 1), P_OK);
    EXPECT_EQ(ReadFile(fTemp / "Piano.sf2.tfINST"), "x");
    // A backslash is an ordinary character in a POSIX file name, not a separator, and a length of
    // 0 is accepted.
    EXPECT_EQ(WriteFileUnderDataRoot("back\\slash", "", 0), P_OK);
    EXPECT_EQ(ReadFile(fTemp / "back\\slash"), "");
}

TEST_F(LogFileTest, RefusesPathsThatCouldLeaveTheDataRoot)
{
    testing_support::WriteFile(fTemp / "keep", "kept");
    // Names with a slash are refused even where they would stay inside the root: "a/../keep" and
    // "keep/" both lead to the file made above.
    for (const char* bad : {"", ".", "..", "../escape", "sub/file", "/etc/passwd", "a/../keep", "keep/"})
        EXPECT_EQ(WriteFileUnderDataRoot(bad, "x", 1), P_ERROR) << bad;
    EXPECT_EQ(WriteFileUnderDataRoot(nullptr, "x", 1), P_ERROR);
    EXPECT_EQ(ReadFile(fTemp / "keep"), "kept");
    EXPECT_FALSE(PathExists(fTemp.Path() + "/../escape"));
}

TEST(ShellTypeNameTest, NamesByTheLastComponentOnly)
{
    EXPECT_EQ(std::string(GetShellTypeName("/music/dir.wav/song.xyzq").String()), "XYZQ File");
    EXPECT_EQ(std::string(GetShellTypeName("/music/dir.xyzq/take").String()), "File");
    // Neither path needs to exist: the type comes from the name, and the folder makes no
    // difference.
    EXPECT_EQ(std::string(GetShellTypeName("/no/such/folder/take.wav").String()),
              std::string(GetShellTypeName("take.wav").String()));
    EXPECT_FALSE(GetShellTypeName("take.wav").IsEmpty());
}

TEST(RawHandleTest, CreatesSeeksWritesAndReopens)
{
    TempFolder temp;
    const std::string path = temp / "raw.bin";
    // Flags of 0 open only an existing file; 0x100 creates it.
    EXPECT_EQ(OpenFileRaw(path.c_str(), 0), -1);
    int32 handle = OpenFileRaw(path.c_str(), 0x100);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(WriteFileRaw(handle, "hello", 5), 5);
    // The last argument counts from the start (0), the current position (1) or the end (2). After
    // "EL" the position is 3, so -1 gives 2, and the end is 5.
    EXPECT_EQ(SeekFileRaw(handle, 1, 0), 1);
    EXPECT_EQ(WriteFileRaw(handle, "EL", 2), 2);
    EXPECT_EQ(SeekFileRaw(handle, -1, 1), 2);
    EXPECT_EQ(SeekFileRaw(handle, 0, 2), 5);
    CloseFileRaw(handle);
    EXPECT_EQ(ReadFile(path), "hELlo");

    handle = OpenFileRaw(path.c_str(), 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(WriteFileRaw(handle, "x", 1), -1) << "opened for reading only";
    CloseFileRaw(handle);
    // 0x2 allows writing and keeps the contents: the end is still 5 and "!" becomes the sixth
    // byte.
    handle = OpenFileRaw(path.c_str(), 0x2);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(SeekFileRaw(handle, 0, 2), 5);
    EXPECT_EQ(WriteFileRaw(handle, "!", 1), 1);
    CloseFileRaw(handle);
    EXPECT_EQ(ReadFile(path), "hELlo!");
}

} // namespace
