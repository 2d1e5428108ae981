// Undo and redo of every kind of operation, and the checks that keep undo from acting on
// anything the operation did not make.
#include "tests/files/FileOperationsFixture.h"

#include <unistd.h>

namespace {

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(FileOperationsTest, UndoAndRedoBoundsAndTexts)
{
    EXPECT_EQ(Undo(), P_ERROR);
    EXPECT_EQ(Redo(), P_ERROR);
    EXPECT_EQ(std::string(fHandler->UndoText().String()), "");
    Make("a/x.wav");
    ASSERT_EQ(Run(COPY_FILES, {"a/x.wav"}, Path("b")), P_OK);
    EXPECT_EQ(std::string(fHandler->UndoText().String()), "Copy 1 files/folders");
    EXPECT_EQ(std::string(fHandler->RedoText().String()), "");
    EXPECT_EQ(Redo(), P_ERROR);
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_EQ(std::string(fHandler->RedoText().String()), "Copy 1 files/folders");
    EXPECT_EQ(std::string(fHandler->UndoText().String()), "");
    // A new operation drops the undone entry.
    ASSERT_EQ(Run(MOVE_FILES, {"a/x.wav"}, Path("b")), P_OK);
    EXPECT_EQ(std::string(fHandler->RedoText().String()), "");
    EXPECT_EQ(fHandler->HistoryCount(), 1);
    EXPECT_EQ(std::string(fHandler->GetHistoryText().String()),
        "Operations History:\nMove 1 files/folders    Move: " + Path("a/x.wav") + " -> " + Path("b") + "\n");
}

TEST_F(FileOperationsTest, ThreeFileDropIsUndoneInOneStep)
{
    for (const char* name : {"1", "2", "3"})
        Make(std::string("a/") + name, name);
    fHandler->SetLogging(true);
    ASSERT_EQ(Run(MOVE_FILES, {"a/1", "a/2", "a/3"}, Path("b")), P_OK);
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_EQ(Message(), "");
    for (const char* name : {"1", "2", "3"}) {
        EXPECT_EQ(Read(std::string("a/") + name), name);
        EXPECT_FALSE(Exists(std::string("b/") + name));
    }
    const std::string log = LogText();
    EXPECT_EQ(CountOf(log, "MOVE_FILES - source files: 3 item(s):\n"), 1u) << log;
    EXPECT_EQ(CountOf(log, "MOVE_FILES - "), 1u);
    EXPECT_NE(log.find("Undo finished index=0, error=0x0, message=\n------------\n"), std::string::npos);
    ASSERT_EQ(Redo(), P_OK);
    for (const char* name : {"1", "2", "3"})
        EXPECT_EQ(Read(std::string("b/") + name), name);
    EXPECT_NE(LogText().find("Redo finished index=1, error=0x0, message=\n------------\n"), std::string::npos);
}

TEST_F(FileOperationsTest, MovesFromTwoFoldersGoBackInTwoSteps)
{
    mkdir(Path("c").c_str(), 0755);
    Make("a/1", "1");
    Make("c/2", "2");
    fHandler->SetLogging(true);
    ASSERT_EQ(Run(MOVE_FILES, {"a/1", "c/2"}, Path("b")), P_OK);
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_EQ(Read("a/1"), "1");
    EXPECT_EQ(Read("c/2"), "2");
    EXPECT_EQ(CountOf(LogText(), "MOVE_FILES - source files: 1 item(s):\n"), 2u);
}

TEST_F(FileOperationsTest, EveryKindIsUndoneAndRedone)
{
    Make("a/copy", "c");
    Make("a/move", "m");
    Make("a/trash", "t");
    Make("a/rename", "r");
    Make("a/soft", "s");
    Make("a/hard", "h");
    Make("a/flags", "f");
    chmod(Path("a/flags").c_str(), 0664);
    const struct {
        int32 kind;
        std::string source;
        std::string target;
        std::string made;    // what the operation makes ("" when only the source goes)
    } kinds[] = {
        {COPY_FILES, "a/copy", Path("b"), "b/copy"},
        {MOVE_FILES, "a/move", Path("b"), "b/move"},
        {DELETE_FILES_MOVE_TO_TRASH, "a/trash", "", ""},
        {RENAME_FILES, "a/rename", "renamed", "a/renamed"},
        {SOFT_LINK_FILES, "a/soft", Path("b"), "b/soft"},
        {HARD_LINK_FILES, "a/hard", Path("b"), "b/hard"},
    };
    for (const auto& k : kinds) {
        const std::string contents = Read(k.source);
        ASSERT_EQ(Run(k.kind, {k.source}, k.target), P_OK) << k.source;
        const bool sourceStays = k.kind == COPY_FILES || k.kind == SOFT_LINK_FILES || k.kind == HARD_LINK_FILES;
        EXPECT_EQ(Exists(k.source), sourceStays) << k.source;
        if (!k.made.empty()) {
            EXPECT_EQ(Read(k.made), contents) << k.source;
        }
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(Undo(), P_OK) << k.source << " " << Message();
            EXPECT_EQ(Read(k.source), contents) << k.source;
            if (!k.made.empty()) {
                EXPECT_FALSE(Exists(k.made)) << k.source;
            }
            ASSERT_EQ(Redo(), P_OK) << k.source;
            EXPECT_EQ(Exists(k.source), sourceStays) << k.source;
            if (!k.made.empty()) {
                EXPECT_EQ(Read(k.made), contents) << k.source;
            }
        }
    }
    EXPECT_TRUE(fPrompt.boxes.empty());

    // Set flags: undo gives back the exact bits, not just the owner's write bit.
    int notified = 0;
    const FileOperationsHandler::NotifyFunction notify = [&notified] { ++notified; };
    ASSERT_EQ(Run(SET_FLAGS, {"a/flags"}, "R+"), P_OK);
    EXPECT_EQ(ModeOf(Path("a/flags")) & 07777, 0444u);
    ASSERT_EQ(fHandler->Undo(fMessage, notify), P_OK);
    EXPECT_EQ(ModeOf(Path("a/flags")) & 07777, 0664u);
    ASSERT_EQ(fHandler->Redo(fMessage, notify), P_OK);
    EXPECT_EQ(ModeOf(Path("a/flags")) & 07777, 0444u);
    EXPECT_EQ(notified, 2);
}

TEST_F(FileOperationsTest, PermanentDeleteCannotBeUndone)
{
    Make("a/x.wav");
    ASSERT_EQ(Run(DELETE_PERMANENTLY_FILES, {"a/x.wav"}, ""), P_OK);
    EXPECT_EQ(Undo(), P_ERROR);
    EXPECT_EQ(Message(), "Errors occurred, 'undo' is incomplete!\n\n" + Path("a/x.wav") + " was deleted for good and cannot be restored");
    EXPECT_EQ(fHandler->HistoryIndex(), 0);
    EXPECT_FALSE(Exists("a/x.wav"));
}

TEST_F(FileOperationsTest, FailedRestoreFromTheTrashIsReported)
{
    Make("a/x.wav");
    TObjectList<PString*> paths;
    FillPaths(paths, {Path("a/x.wav")});
    ASSERT_EQ(fHandler->Delete(paths), P_OK);
    // Emptying the trash takes the entry away.
    const FileOperationsHandler::OperationRecord* record = fHandler->HistoryEntryAt(0)->records.ItemAt(0);
    const std::string stored = std::string(record->trashFolder.String()) + "/files/" + record->trashId.String();
    ASSERT_EQ(unlink(stored.c_str()), 0);
    EXPECT_EQ(Undo(), P_ERROR);
    EXPECT_EQ(Message(), "Errors occurred, 'undo' is incomplete!\n\nCould not restore " + Path("a/x.wav") + " from the trash");
}

TEST_F(FileOperationsTest, UndoOfACopyDeletesOnlyTheCopyItMade)
{
    Make("a/x.wav", "x");
    Make("a/y.wav", "y");
    ASSERT_EQ(Run(COPY_FILES, {"a/x.wav", "a/y.wav"}, Path("b")), P_OK);
    // One copy is gone, the other was replaced by a file of the user's.
    unlink(Path("b/x.wav").c_str());
    unlink(Path("b/y.wav").c_str());
    Make("b/y.wav", "mine");
    EXPECT_EQ(Undo(), P_ERROR);
    EXPECT_EQ(Message(), "Errors occurred, 'undo' is incomplete!\n\nError deleting " + Path("b/x.wav"));
    EXPECT_EQ(Read("b/y.wav"), "mine");
    EXPECT_EQ(fHandler->HistoryIndex(), 0);
    EXPECT_EQ(std::string(fHandler->RedoText().String()), "Copy 2 files/folders");
}

TEST_F(FileOperationsTest, UndoNeverReplacesWhatTookTheOldPlace)
{
    Make("a/x.wav", "moved");
    ASSERT_EQ(Run(MOVE_FILES, {"a/x.wav"}, Path("b")), P_OK);
    Make("a/x.wav", "new");
    EXPECT_EQ(Undo(), P_ERROR);
    EXPECT_EQ(Read("a/x.wav"), "new");
    EXPECT_EQ(Read("b/x.wav"), "moved");
    EXPECT_EQ(Message(), "Errors occurred, 'undo' is incomplete!\n\nError moving " + Path("b/x.wav") + " to " + Path("a"));
    // The replay asked nothing and showed the error.
    EXPECT_TRUE(fPrompt.overwriteAsked.empty());
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(fPrompt.boxes[0].text, "The file exists.");
}

TEST_F(FileOperationsTest, UndoOfARenameChecksTheItem)
{
    Make("a/x.wav", "x");
    ASSERT_EQ(Run(RENAME_FILES, {"a/x.wav"}, "y.wav"), P_OK);
    unlink(Path("a/y.wav").c_str());
    Make("a/y.wav", "other");
    EXPECT_EQ(Undo(), P_ERROR);
    EXPECT_EQ(Read("a/y.wav"), "other");
    EXPECT_FALSE(Exists("a/x.wav"));
    EXPECT_EQ(Message(), "Errors occurred, 'undo' is incomplete!\n\nError renaming " + Path("a/y.wav") + " to x.wav");
}

TEST_F(FileOperationsTest, MergedMoveIsUndoneIntoItsFolder)
{
    mkdir(Path("a/f").c_str(), 0755);
    mkdir(Path("b/f").c_str(), 0755);
    Make("a/f/one", "1");
    Make("b/f/two", "2");
    fPrompt.overwrites = {FileOperationPrompt::kOverwriteYes};
    ASSERT_EQ(Run(MOVE_FILES, {"a/f"}, Path("b")), P_OK);
    EXPECT_FALSE(Exists("a/f"));
    EXPECT_EQ(Read("b/f/one"), "1");
    ASSERT_EQ(Undo(), P_OK) << Message();
    EXPECT_EQ(Read("a/f/one"), "1");
    EXPECT_EQ(Read("b/f/two"), "2");
    EXPECT_FALSE(Exists("b/f/one"));
}

} // namespace
