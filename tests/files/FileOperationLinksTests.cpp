// Symbolic and hard links made by the operations engine.
#include "tests/files/FileOperationsFixture.h"

#include <unistd.h>

namespace {

// Gives the stored path of a link, or an empty string when the path is no link or cannot be read,
// so a plain file never matches an expected target. readlink writes no terminator: at most 4095
// bytes go into the zeroed buffer, and the last zero ends the string.
std::string LinkTarget(const std::string& path)
{
    char target[4096] = {};
    return readlink(path.c_str(), target, sizeof(target) - 1) > 0 ? target : "";
}

TEST_F(FileOperationsTest, SoftLinksHoldTheAbsoluteSource)
{
    Make("a/x.wav", "x");
    mkdir(Path("a/folder").c_str(), 0755);
    ASSERT_EQ(Run(SOFT_LINK_FILES, {"a/x.wav", "a/folder"}, Path("b")), P_OK);
    EXPECT_EQ(LinkTarget(Path("b/x.wav")), Path("a/x.wav"));
    EXPECT_EQ(LinkTarget(Path("b/folder")), Path("a/folder"));
    // Reading through the link shows that it resolves, beyond holding the right text.
    EXPECT_EQ(Read("b/x.wav"), "x");
    ASSERT_EQ(fHandler->HistoryCount(), 1);
    EXPECT_EQ(std::string(fHandler->UndoText().String()), "Soft link 2 files/folders");
    // The two links share one history entry with a record for each. The record's target is the
    // path of the new link itself, not of the folder it was dropped into.
    const FileOperationsHandler::OperationRecord* record = fHandler->HistoryEntryAt(0)->records.ItemAt(0);
    EXPECT_EQ(std::string(record->target.String()), Path("b/x.wav"));
    EXPECT_FALSE(fHandler->IsEntryOpen());
}

TEST_F(FileOperationsTest, LinkingInsideTheSourceFolder)
{
    Make("a/x.wav", "x");
    // A soft link beside its source gets " Link" appended; a hard link finds the name taken.
    ASSERT_EQ(Run(SOFT_LINK_FILES, {"a/x.wav"}, Path("a")), P_OK);
    EXPECT_EQ(LinkTarget(Path("a/x.wav Link")), Path("a/x.wav"));
    // The hard link would keep the name x.wav in the same folder, where the source itself already
    // has it.
    EXPECT_EQ(Run(HARD_LINK_FILES, {"a/x.wav"}, Path("a")), P_ERROR);
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(fPrompt.boxes[0].title, "Error creating hard links");
    EXPECT_EQ(fPrompt.boxes[0].text, "Creating hard link from \"" + Path("a/x.wav") + "\" to \"" + Path("a/x.wav") + "\" failed with error 0x50\n");
    // The drop that made nothing leaves no entry.
    EXPECT_EQ(fHandler->HistoryCount(), 1);
}

TEST_F(FileOperationsTest, HardLinksShareTheFile)
{
    Make("a/x.wav", "x");
    ASSERT_EQ(Run(HARD_LINK_FILES, {"a/x.wav"}, Path("b")), P_OK);
    struct stat a, b;
    stat(Path("a/x.wav").c_str(), &a);
    stat(Path("b/x.wav").c_str(), &b);
    // Equal inode numbers prove one file under two names, since "a" and "b" lie in the same test
    // folder. A copy would have its own inode and a link count of 1 instead of 2.
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(b.st_nlink, 2u);
}

TEST_F(FileOperationsTest, OneOfTwoLinksFails)
{
    Make("a/x.wav", "x");
    Make("a/y.wav", "y");
    // Occupies the name the second link needs, so x.wav succeeds and y.wav fails within a single
    // operation.
    Make("b/y.wav", "taken");
    fHandler->SetLogging(true);
    // One failure makes the whole call return P_ERROR, yet the link already made stays and the
    // file in the way is not replaced.
    EXPECT_EQ(Run(SOFT_LINK_FILES, {"a/x.wav", "a/y.wav"}, Path("b")), P_ERROR);
    EXPECT_EQ(LinkTarget(Path("b/x.wav")), Path("a/x.wav"));
    EXPECT_EQ(Read("b/y.wav"), "taken");
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(fPrompt.boxes[0].title, "Error creating links");
    EXPECT_EQ(fPrompt.boxes[0].text, "Creating symbolic link \"" + Path("b/y.wav") + "\" to \"" + Path("a/y.wav") + "\" failed with error 0x50\n");
    EXPECT_NE(LogText().find("Error: creating symbolic link from \"" + Path("b/y.wav") + "\" to \"" + Path("a/y.wav") + "\" failed with error 0x50!\n"), std::string::npos);
    // The entry is kept for the link that was made and has one record, so undo cannot touch the
    // user's own b/y.wav.
    ASSERT_EQ(fHandler->HistoryCount(), 1);
    EXPECT_EQ(fHandler->HistoryEntryAt(0)->records.Count(), 1);
}

TEST_F(FileOperationsTest, LinkTargetMustBeAFolder)
{
    Make("a/x.wav", "x");
    Make("b/file", "f");
    fHandler->SetLogging(true);
    EXPECT_EQ(Run(SOFT_LINK_FILES, {"a/x.wav"}, Path("b/file")), P_ERROR);
    EXPECT_EQ(Run(HARD_LINK_FILES, {"a/x.wav"}, Path("b/file")), P_ERROR);
    // Boxes add up over the two calls, so index 0 belongs to the soft link and index 1 to the hard
    // link.
    ASSERT_EQ(fPrompt.boxes.size(), 2u);
    EXPECT_EQ(fPrompt.boxes[0].title, "Error creating links");
    EXPECT_EQ(fPrompt.boxes[0].text, "The target must be a folder!");
    EXPECT_EQ(fPrompt.boxes[1].title, "Error creating hard links");
    EXPECT_NE(LogText().find("Error: the target must be a folder!\n"), std::string::npos);
    // The two log lines differ only in their last character, so finding both shows that two
    // separate messages were written.
    EXPECT_NE(LogText().find("Error: the target must be a folder'\n"), std::string::npos);
    EXPECT_EQ(fHandler->HistoryCount(), 0);
}

} // namespace
