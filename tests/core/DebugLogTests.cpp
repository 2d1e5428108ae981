// DebugLog: bare names go to the folder the application set and nowhere without one,
// lines end once, time prefixes, links are not followed, and DeleteDebugLog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "core/DebugLog.h"
#include "tests/support/TempFolder.h"

using testing_support::PathExists;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

class DebugLogTest : public testing::Test {
protected:
    // The folder outlasts a single test, so it is cleared even after a failed assertion. Otherwise
    // the test without a folder would depend on the order of the tests.
    void TearDown() override { SetDebugLogFolder(nullptr); }
};

TEST_F(DebugLogTest, BareNamesGoToTheSetFolderAndAppend)
{
    TempFolder temp;
    SetDebugLogFolder(temp.Path().c_str());
    // A line feed is added only where the text has no line end of its own. A closing return counts
    // as one, so the third text stays as it is.
    DebugLog(1, "trace.txt", 0, "first %d", 1);
    DebugLog(1, "trace.txt", 0, "second ends in a line feed\n");
    DebugLog(1, "trace.txt", 0, "third ends in a return\r");
    EXPECT_EQ(ReadFile(temp / "trace.txt"), "first 1\nsecond ends in a line feed\nthird ends in a return\r");

    DeleteDebugLog("trace.txt");
    EXPECT_FALSE(PathExists(temp / "trace.txt"));
}

TEST_F(DebugLogTest, WithoutAFolderABareNameWritesNoFile)
{
    TempFolder temp;
    const std::string before = std::filesystem::current_path().string();
    // Making the temporary folder current means that a file wrongly created under the bare name
    // would land where the last check looks. The old folder is restored before the temporary one
    // goes away.
    std::filesystem::current_path(temp.Path());
    DebugLog(1, "nowhere.txt", 0, "text");
    DeleteDebugLog("nowhere.txt");
    std::filesystem::current_path(before);
    EXPECT_FALSE(PathExists(temp / "nowhere.txt"));
}

TEST_F(DebugLogTest, NamesWithAFolderAreUsedAsGiven)
{
    TempFolder temp;
    const std::string path = temp / "given.txt";
    DebugLog(1, path.c_str(), 0, "%s", "here");
    EXPECT_EQ(ReadFile(path), "here\n");
}

TEST_F(DebugLogTest, TimeModesPutTheElapsedTimeInFront)
{
    TempFolder temp;
    SetDebugLogFolder(temp.Path().c_str());
    DebugLog(1, "times.txt", 1, "seconds");
    DebugLog(1, "times.txt", 2, "micros");
    const std::string text = ReadFile(temp / "times.txt");
    // The first line keeps its line feed, so the two parts can be compared with their line ends.
    const size_t secondLine = text.find('\n') + 1;
    const std::string seconds = text.substr(0, secondLine);
    const std::string micros = text.substr(secondLine);
    EXPECT_NE(seconds.find('.'), std::string::npos) << seconds;
    // Everything from the first space on is compared, which allows exactly one space between time
    // and text.
    EXPECT_EQ(seconds.substr(seconds.find(' ')), " seconds\n");
    // The four characters after the point must all be digits. A shorter fraction would bring the
    // space into them and fail.
    EXPECT_EQ(seconds.substr(seconds.find('.') + 1, 4).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(micros.substr(0, micros.find(' ')).find_first_not_of("0123456789"), std::string::npos) << micros;
    EXPECT_EQ(micros.substr(micros.find(' ')), " micros\n");
}

TEST_F(DebugLogTest, ALinkInPlaceOfTheLogIsNotFollowed)
{
    TempFolder temp;
    SetDebugLogFolder(temp.Path().c_str());
    WriteFile(temp / "victim.txt", "keep");
    // Without the link the log would be an ordinary new file and the check below would pass
    // without testing anything, so a failure here ends the test.
    ASSERT_EQ(symlink((temp / "victim.txt").c_str(), (temp / "linked.txt").c_str()), 0);
    DebugLog(1, "linked.txt", 0, "must not arrive");
    EXPECT_EQ(ReadFile(temp / "victim.txt"), "keep");
}

TEST_F(DebugLogTest, OverlongTextIsCutToTheBuffer)
{
    TempFolder temp;
    SetDebugLogFolder(temp.Path().c_str());
    const std::string huge(kDebugLogCapacity + 100, 'x');
    DebugLog(1, "huge.txt", 0, "%s", huge.c_str());
    const std::string text = ReadFile(temp / "huge.txt");
    // The limit includes the added line feed: the file holds kDebugLogCapacity - 1 bytes, which
    // leaves kDebugLogCapacity - 2 for the text. The line end must survive the cut, or the next
    // entry would continue on the same line.
    ASSERT_EQ(text.size(), size_t(kDebugLogCapacity - 1));
    EXPECT_EQ(text.back(), '\n');
}
