// The operations engine on real trees: each kind, the log text, the refusals and the
// Abort/Retry/Ignore question.
#include "tests/files/FileOperationsFixture.h"

#include <cerrno>
#include <functional>
#include <sys/time.h>
#include <unistd.h>

#include "files/FileOperationErrors.h"
#include "files/FileOperationKind.h"
#include "files/FolderChangeNotifier.h"

namespace {

using FOH = FileOperationsHandler;

TEST(FileOperationKindTest, NamesAndDisplayNames)
{
    const struct {
        int32 kind;
        const char* name;
        const char* display;
    } cases[] = {
        {MOVE_FILES, "MOVE_FILES", "Move"},
        {COPY_FILES, "COPY_FILES", "Copy"},
        {DELETE_FILES_MOVE_TO_TRASH, "DELETE_FILES_MOVE_TO_TRASH", "Move to trash"},
        {DELETE_PERMANENTLY_FILES, "DELETE_PERMANENTLY_FILES", "Delete"},
        {RENAME_FILES, "RENAME_FILES", "Rename"},
        {SOFT_LINK_FILES, "SOFT_LINK_FILES", "Soft link"},
        {HARD_LINK_FILES, "HARD_LINK_FILES", "Hard link"},
        {SET_FLAGS, "SET_FLAGS", "Set flags"},
        {RETARGET_LINK, "RETARGET_LINK", "Set link target"},
        {0, "Unknown Operation", "Unknown Operation"},
        {10, "Unknown Operation", "Unknown Operation"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(FileOperationKindName(c.kind), c.name);
        EXPECT_STREQ(FileOperationNameText(c.kind), c.display);
    }
}

TEST(FileOperationErrorsTest, SystemErrorsMapToTheirCodesAndTexts)
{
    const struct {
        int error;
        int32 code;
        const char* text;
    } cases[] = {
        {ENOENT, 2, "The system cannot find the file specified."},
        {ENOTDIR, 3, "The system cannot find the path specified."},
        {EMFILE, 4, "The system cannot open the file. Too many open files."},
        {EACCES, 5, "Access is denied."},
        {EPERM, 5, "Access is denied."},
        {EXDEV, 17, "The system cannot move the file to a different disk drive."},
        {EROFS, 19, "The media is write protected."},
        {EBUSY, 32, "The process cannot access the file because it is being used by another process."},
        {ENOSPC, 39, "The disk is full."},
        {EDQUOT, 39, "The disk is full."},
        {EEXIST, 80, "The file exists."},
        {ENAMETOOLONG, 0x79, "The source or destination path exceeded or would exceed MAX_PATH."},
        {EFBIG, 0x85, "The file involved in the operation is too large for the destination media or file system."},
        // Never the raw number: EIO is 5, which would read as a denied access.
        {EIO, kOpErrorSystem, "The file system could not carry out the operation."},
        {ELOOP, kOpErrorSystem, "The file system could not carry out the operation."},
    };
    char buffer[64];
    for (const auto& c : cases) {
        EXPECT_EQ(FileOperationErrorForErrno(-c.error), c.code) << c.error;
        EXPECT_EQ(FileOperationErrorForErrno(c.error), c.code) << c.error;
        EXPECT_STREQ(FileOperationErrorText(c.code, buffer, sizeof(buffer)), c.text);
    }
    EXPECT_STREQ(FileOperationErrorText(0x76, buffer, sizeof(buffer)), "The destination is a subtree of the source.");
    EXPECT_STREQ(FileOperationErrorText(0x1234, buffer, sizeof(buffer)), "An unknown error occurred: 0x1234");
}

TEST_F(FileOperationsTest, LogOfATwoFileCopyReadsExactly)
{
    Make("a/x.wav", "xx");
    Make("a/y.wav", "yyy");
    EXPECT_FALSE(Exists("PlimoLog.txt"));
    fHandler->SetLogging(true);
    ASSERT_EQ(Run(COPY_FILES, {"a/x.wav", "a/y.wav"}, Path("b")), P_OK);
    const std::string stamp = "2023-11-14 22:13:20: ";
    EXPECT_EQ(LogText(), stamp + "COPY_FILES * source files: 2 item(s):\n"
        + "   [0]: " + Path("a/x.wav") + "\n"
        + "   [1]: " + Path("a/y.wav") + "\n"
        + "  target: '" + Path("b") + "'\n"
        + stamp + "SHFileOperation returned OK\n");
    EXPECT_EQ(Read("b/x.wav"), "xx");
    EXPECT_EQ(Read("b/y.wav"), "yyy");
    EXPECT_EQ(fHandler->UndoText(), PString("Copy 2 files/folders").String());
}

TEST_F(FileOperationsTest, NewHandlerDeletesTheLogOfTheLastRun)
{
    Make("PlimoLog.txt", "old run");
    FileOperationsHandler handler;
    EXPECT_FALSE(Exists("PlimoLog.txt"));
    EXPECT_EQ(handler.LogPath().String(), Path("PlimoLog.txt"));
}

TEST_F(FileOperationsTest, CopyKeepsLinksModesAndTimes)
{
    mkdir(Path("a/tree").c_str(), 0750);
    mkdir(Path("a/tree/sub").c_str(), 0700);
    Make("a/tree/sub/one.txt", std::string(3 << 20, 'q'));
    chmod(Path("a/tree/sub/one.txt").c_str(), 0640);
    ASSERT_EQ(symlink("sub/one.txt", Path("a/tree/link").c_str()), 0);
    const struct timeval times[2] = {{1000000000, 0}, {1100000000, 0}};
    utimes(Path("a/tree/sub/one.txt").c_str(), times);
    utimes(Path("a/tree/sub").c_str(), times);

    ASSERT_EQ(Run(COPY_FILES, {"a/tree"}, Path("b")), P_OK);
    struct stat file, folder;
    ASSERT_EQ(stat(Path("b/tree/sub/one.txt").c_str(), &file), 0);
    ASSERT_EQ(stat(Path("b/tree/sub").c_str(), &folder), 0);
    EXPECT_EQ(file.st_mode & 07777, 0640u);
    EXPECT_EQ(file.st_mtime, 1100000000);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(folder.st_mtime, 1100000000);
    EXPECT_EQ(ModeOf(Path("b/tree")) & 07777, 0750u);
    EXPECT_EQ(Read("b/tree/sub/one.txt"), Read("a/tree/sub/one.txt"));
    char target[64] = {};
    ASSERT_GT(readlink(Path("b/tree/link").c_str(), target, sizeof(target) - 1), 0);
    EXPECT_STREQ(target, "sub/one.txt");
    EXPECT_TRUE(Exists("a/tree/sub/one.txt"));
}

TEST_F(FileOperationsTest, MoveOnOneDeviceKeepsTheItem)
{
    Make("a/x.wav", "x");
    struct stat before, after;
    stat(Path("a/x.wav").c_str(), &before);
    ASSERT_EQ(Run(MOVE_FILES, {"a/x.wav"}, Path("b")), P_OK);
    EXPECT_FALSE(Exists("a/x.wav"));
    ASSERT_EQ(stat(Path("b/x.wav").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(FileOperationsTest, TrashKeepsTheEntryInTheRecordAndPrintsTheTarget)
{
    Make("a/x.wav", "x");
    TObjectList<PString*> paths;
    FillPaths(paths, {Path("a/x.wav")});
    ASSERT_EQ(fHandler->Delete(paths), P_OK);
    EXPECT_FALSE(Exists("a/x.wav"));
    const FOH::HistoryEntry* entry = fHandler->HistoryEntryAt(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->description.String()), "Delete 1 item(s)");
    ASSERT_EQ(entry->records.Count(), 1);
    const FOH::OperationRecord* record = entry->records.ItemAt(0);
    EXPECT_EQ(std::string(record->trashFolder.String()), Path("home/.local/share/Trash"));
    EXPECT_EQ(Read("home/.local/share/Trash/files/" + std::string(record->trashId.String())), "x");
    EXPECT_EQ(std::string(fHandler->GetHistoryText().String()),
        "Operations History:\nDelete 1 item(s)    Move to trash: " + Path("a/x.wav") + " -> \n");
}

TEST_F(FileOperationsTest, DeleteRemovesTreesWithoutFollowingLinks)
{
    mkdir(Path("a/tree").c_str(), 0755);
    Make("b/kept.txt", "kept");
    ASSERT_EQ(symlink(Path("b").c_str(), Path("a/tree/tob").c_str()), 0);
    ASSERT_EQ(Run(DELETE_PERMANENTLY_FILES, {"a/tree"}, ""), P_OK);
    EXPECT_FALSE(Exists("a/tree"));
    EXPECT_EQ(Read("b/kept.txt"), "kept");
}

TEST_F(FileOperationsTest, RenameNeverReplacesAndChecksTheNewName)
{
    Make("a/x.wav", "x");
    Make("a/y.wav", "y");
    ASSERT_EQ(Run(RENAME_FILES, {"a/x.wav"}, "z.wav"), P_OK);
    EXPECT_EQ(Read("a/z.wav"), "x");
    EXPECT_EQ(Run(RENAME_FILES, {"a/z.wav"}, "y.wav"), P_ERROR);
    EXPECT_EQ(Read("a/y.wav"), "y");
    EXPECT_EQ(Read("a/z.wav"), "x");
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(fPrompt.boxes[0].title, "File Operations Error");
    EXPECT_EQ(fPrompt.boxes[0].text, "The file exists.");

    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("c/d"), std::string(256, 'n')}) {
        fPrompt.boxes.clear();
        EXPECT_EQ(Run(RENAME_FILES, {"a/z.wav"}, name), P_ERROR) << name;
        ASSERT_EQ(fPrompt.boxes.size(), 1u) << name;
        EXPECT_EQ(fPrompt.boxes[0].text, "The path in the source or destination or both was invalid.");
        EXPECT_EQ(Read("a/z.wav"), "x");
    }
    EXPECT_EQ(Run(RENAME_FILES, {"a/z.wav"}, std::string(255, 'n')), P_OK);
}

TEST_F(FileOperationsTest, ReadOnlyFlagUsesTheWriteBitsAndOtherFlagsAreNotSupported)
{
    Make("a/x.wav");
    chmod(Path("a/x.wav").c_str(), 0664);
    ASSERT_EQ(Run(SET_FLAGS, {"a/x.wav"}, "R+"), P_OK);
    EXPECT_EQ(ModeOf(Path("a/x.wav")) & 07777, 0444u);
    ASSERT_EQ(Run(SET_FLAGS, {"a/x.wav"}, "R-"), P_OK);
    EXPECT_EQ(ModeOf(Path("a/x.wav")) & 07777, 0644u);
    // The minus form wins.
    ASSERT_EQ(Run(SET_FLAGS, {"a/x.wav"}, "R+R-"), P_OK);
    EXPECT_EQ(ModeOf(Path("a/x.wav")) & 07777, 0644u);
    for (const char* flags : {"A+", "H+", "S-", "I+", "E+"}) {
        fPrompt.boxes.clear();
        EXPECT_EQ(Run(SET_FLAGS, {"a/x.wav"}, flags), P_ERROR) << flags;
        ASSERT_EQ(fPrompt.boxes.size(), 1u);
        EXPECT_EQ(fPrompt.boxes[0].text, "The request is not supported.");
    }
    EXPECT_EQ(ModeOf(Path("a/x.wav")) & 07777, 0644u);
}

TEST_F(FileOperationsTest, RefusedTargetsAndSources)
{
    Make("a/x.wav", "x");
    mkdir(Path("a/folder").c_str(), 0755);
    ASSERT_EQ(symlink(Path("a").c_str(), Path("b/alias").c_str()), 0);
    fHandler->SetLogging(true);

    // A special folder as the target.
    EXPECT_EQ(Run(COPY_FILES, {"a/x.wav"}, "#drives"), P_ERROR);
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(fPrompt.boxes[0].title, "Not a drop target!");
    EXPECT_EQ(fPrompt.boxes[0].text, "The drop target must be a valid folder!");
    EXPECT_NE(LogText().find("Error: wrong target!\n"), std::string::npos);
    EXPECT_EQ(fHandler->HistoryCount(), 0);

    // The folder the source lies in: refused without a box and without history.
    fPrompt.boxes.clear();
    EXPECT_EQ(Run(COPY_FILES, {"a/x.wav"}, Path("a")), P_ERROR);
    EXPECT_EQ(Run(MOVE_FILES, {"a/x.wav"}, Path("a")), P_ERROR);
    EXPECT_TRUE(fPrompt.boxes.empty());
    EXPECT_NE(LogText().find("Error: source is same as the target\n"), std::string::npos);
    EXPECT_EQ(fHandler->HistoryCount(), 0);

    const struct {
        int32 kind;
        std::string source;
        std::string target;
        const char* text;
    } refusals[] = {
        // The same file reached through a link to its folder.
        {COPY_FILES, Path("a/x.wav"), Path("b/alias"), "The source and destination files are the same file."},
        {MOVE_FILES, Path("a/x.wav"), Path("b/alias"), "The source and destination files are the same file."},
        {COPY_FILES, Path("a"), Path("a/folder"), "The destination is a subtree of the source."},
        {MOVE_FILES, Path("a"), Path("a/folder"), "The destination is a subtree of the source."},
        // A folder onto its own path: its copy or move would go inside itself.
        {COPY_FILES, Path("a/folder"), Path("a/folder"), "The destination is a subtree of the source."},
        {MOVE_FILES, Path("a/folder"), Path("a/folder"), "The destination is a subtree of the source."},
        {MOVE_FILES, "/", Path("b"), "The source is a root directory, which cannot be moved or renamed."},
        {RENAME_FILES, "/", "other", "The source is a root directory, which cannot be moved or renamed."},
    };
    for (const auto& refusal : refusals) {
        fPrompt.boxes.clear();
        TObjectList<PString*> paths;
        FillPaths(paths, {refusal.source});
        EXPECT_EQ(fHandler->ExecuteForPaths(refusal.kind, paths, refusal.target.c_str(), FOH::RUN_NEW), P_ERROR) << refusal.text;
        ASSERT_EQ(fPrompt.boxes.size(), 1u) << refusal.text;
        EXPECT_EQ(fPrompt.boxes[0].text, refusal.text);
        EXPECT_EQ(Read("a/x.wav"), "x");
        EXPECT_TRUE(Exists("a/folder"));
        EXPECT_EQ(fHandler->HistoryCount(), 0);
    }
    // Empty lists and bad kinds are only logged.
    fPrompt.boxes.clear();
    EXPECT_EQ(Run(COPY_FILES, {}, Path("b")), P_ERROR);
    EXPECT_EQ(Run(RETARGET_LINK, {"a/x.wav"}, Path("b")), P_ERROR);
    EXPECT_TRUE(fPrompt.boxes.empty());
    EXPECT_NE(LogText().find("Error: no source files!\n"), std::string::npos);
    EXPECT_NE(LogText().find("Error: bad operation\n"), std::string::npos);
    EXPECT_EQ(fHandler->HistoryCount(), 0);
}

TEST_F(FileOperationsTest, OverwriteOnlyWithTheUsersYes)
{
    Make("a/x.wav", "new");
    Make("b/x.wav", "old");
    fPrompt.overwrites = {FileOperationPrompt::kOverwriteNo};
    EXPECT_EQ(Run(COPY_FILES, {"a/x.wav"}, Path("b")), P_OK);
    EXPECT_EQ(Read("b/x.wav"), "old");
    EXPECT_EQ(fPrompt.overwriteAsked, std::vector<std::string>{Path("b/x.wav")});

    fPrompt.overwrites = {FileOperationPrompt::kOverwriteCancel};
    EXPECT_EQ(Run(COPY_FILES, {"a/x.wav"}, Path("b")), P_ERROR);
    EXPECT_EQ(Read("b/x.wav"), "old");
    EXPECT_TRUE(fPrompt.boxes.empty());

    fPrompt.overwrites = {FileOperationPrompt::kOverwriteYes};
    EXPECT_EQ(Run(COPY_FILES, {"a/x.wav"}, Path("b")), P_OK);
    EXPECT_EQ(Read("b/x.wav"), "new");
    EXPECT_FALSE(Exists("b/.x.wav.plimo-partial"));

    // Folders merge: the children are asked about one by one.
    mkdir(Path("a/f").c_str(), 0755);
    mkdir(Path("b/f").c_str(), 0755);
    Make("a/f/one", "1");
    Make("a/f/two", "2new");
    Make("b/f/two", "2old");
    fPrompt.overwrites = {FileOperationPrompt::kOverwriteYes, FileOperationPrompt::kOverwriteNo};
    EXPECT_EQ(Run(MOVE_FILES, {"a/f"}, Path("b")), P_OK);
    EXPECT_EQ(Read("b/f/one"), "1");
    EXPECT_EQ(Read("b/f/two"), "2old");
    EXPECT_EQ(Read("a/f/two"), "2new");
    EXPECT_FALSE(Exists("a/f/one"));
}

TEST_F(FileOperationsTest, AbortRetryIgnoreInARequest)
{
    for (const char* name : {"1", "2", "3"})
        Make(std::string("a/") + name, name);
    Make("a/2.new", "taken");
    TObjectList<PString*> paths;
    TObjectList<PString*> names;
    FillPaths(paths, {Path("a/1"), Path("a/2"), Path("a/3")});
    FillPaths(names, {"1.new", "2.new", "3.new"});
    fHandler->SetLogging(true);

    // Abort: the files before stay renamed, the ones after are not touched.
    fPrompt.choices = {FileOperationPrompt::kAbort};
    EXPECT_EQ(fHandler->RenameMultiple(paths, names), P_ERROR);
    EXPECT_TRUE(Exists("a/1.new"));
    EXPECT_TRUE(Exists("a/2"));
    EXPECT_TRUE(Exists("a/3"));
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_TRUE(fPrompt.boxes[0].question);
    EXPECT_EQ(fPrompt.boxes[0].title, "File Operations Error");
    EXPECT_EQ(fPrompt.boxes[0].text, "The file exists.");
    EXPECT_NE(LogText().find("User choice: Abort\n"), std::string::npos);
    EXPECT_FALSE(fHandler->IsEntryOpen());
    rename(Path("a/1.new").c_str(), Path("a/1").c_str());

    // Retry: the same file again, this time with its new name free.
    fPrompt.boxes.clear();
    fPrompt.choices = {FileOperationPrompt::kRetry};
    fPrompt.beforeAnswer = [this] { unlink(Path("a/2.new").c_str()); };
    EXPECT_EQ(fHandler->RenameMultiple(paths, names), P_OK);
    EXPECT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(Read("a/2.new"), "2");
    EXPECT_TRUE(Exists("a/3.new"));
    EXPECT_NE(LogText().find("User choice: Retry\n"), std::string::npos);
    EXPECT_EQ(fHandler->HistoryEntryAt(fHandler->HistoryCount() - 1)->records.Count(), 3);

    // Ignore: the failing file is skipped and the rest goes on.
    for (const char* name : {"1", "2", "3"})
        rename(Path(std::string("a/") + name + ".new").c_str(), Path(std::string("a/") + name).c_str());
    Make("a/2.new", "taken");
    fPrompt.boxes.clear();
    fPrompt.beforeAnswer = nullptr;
    fPrompt.choices = {FileOperationPrompt::kIgnore};
    EXPECT_EQ(fHandler->RenameMultiple(paths, names), P_OK);
    EXPECT_TRUE(Exists("a/1.new"));
    EXPECT_EQ(Read("a/2.new"), "taken");
    EXPECT_TRUE(Exists("a/3.new"));
    EXPECT_NE(LogText().find("User choice: Ignore\n"), std::string::npos);

    // Outside a request the same error is a plain warning.
    fPrompt.boxes.clear();
    EXPECT_EQ(Run(RENAME_FILES, {"a/2"}, "2.new"), P_ERROR);
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_FALSE(fPrompt.boxes[0].question);
}

// A request whose every item failed or was passed over leaves no entry behind, whose undo
// would do nothing; one that did some of its items keeps its entry.
TEST_F(FileOperationsTest, RequestsThatChangeNothingLeaveNoEntry)
{
    struct Case {
        const char* what;
        std::function<status_t(const TList<PString*>&)> request;
        FileOperationPrompt::Choice answer;
    };
    const std::vector<Case> cases = {
        {"trash", [this](const TList<PString*>& paths) { return fHandler->Delete(paths); }, FileOperationPrompt::kIgnore},
        {"rename", [this](const TList<PString*>& paths) {
             TObjectList<PString*> names;
             FillPaths(names, std::vector<std::string>(size_t(paths.Count()), "new.wav"));
             return fHandler->RenameMultiple(paths, names);
         }, FileOperationPrompt::kIgnore},
        {"flags", [this](const TList<PString*>& paths) { return fHandler->SetFlagsMultiple(paths, "R+"); },
            FileOperationPrompt::kAbort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TObjectList<PString*> gone;
        FillPaths(gone, {Path("a/gone.wav")});
        fPrompt.boxes.clear();
        fPrompt.choices = {c.answer};
        c.request(gone);
        EXPECT_EQ(fPrompt.boxes.size(), 1u);
        EXPECT_EQ(fHandler->HistoryIndex(), 0);
        EXPECT_EQ(std::string(fHandler->UndoText().String()), "");
        EXPECT_FALSE(fHandler->IsEntryOpen());

        // The same request with one file there and one gone is kept, for the one it did.
        Make("a/here.wav", "here");
        TObjectList<PString*> some;
        FillPaths(some, {Path("a/gone.wav"), Path("a/here.wav")});
        fPrompt.choices = {FileOperationPrompt::kIgnore};
        c.request(some);
        ASSERT_EQ(fHandler->HistoryIndex(), 1);
        EXPECT_EQ(fHandler->HistoryEntryAt(0)->records.Count(), 1);
        ASSERT_EQ(Undo(), P_OK) << Message();
        EXPECT_EQ(Read("a/here.wav"), "here");
        chmod(Path("a/here.wav").c_str(), 0644);
    }
}

TEST_F(FileOperationsTest, CancelEndsSilentlyAndKeepsOnlyWhatWasDone)
{
    Make("a/1", std::string(1 << 20, '1'));
    Make("a/2", std::string(3 << 20, '2'));
    fPrompt.progress = [](uint64, const char* path) { return std::string(path).find("/a/2") == std::string::npos; };
    EXPECT_EQ(Run(COPY_FILES, {"a/1", "a/2"}, Path("b")), P_ERROR);
    EXPECT_TRUE(fPrompt.boxes.empty());
    EXPECT_TRUE(Exists("b/1"));
    EXPECT_FALSE(Exists("b/2"));
    ASSERT_EQ(fHandler->HistoryCount(), 1);
    EXPECT_EQ(fHandler->HistoryEntryAt(0)->records.Count(), 1);
    EXPECT_EQ(Undo(), P_OK);
    EXPECT_FALSE(Exists("b/1"));
    EXPECT_TRUE(Exists("a/1"));
    EXPECT_TRUE(Exists("a/2"));
}

class RecordingListener : public FolderChangeListener {
public:
    void FolderDeleted(const char* path) override { calls.push_back(std::string("deleted ") + path + existsText(path)); }
    void FolderRenamed(const char* oldPath, const char* newName) override
    {
        calls.push_back(std::string("renamed ") + oldPath + " " + newName + existsText(oldPath));
    }
    void FolderMoved(const char* oldPath, const char* newPath) override
    {
        calls.push_back(std::string("moved ") + oldPath + " " + newPath + existsText(newPath));
    }
    std::vector<std::string> calls;

private:
    static std::string existsText(const char* path) { return testing_support::PathExists(path) ? " (there)" : " (gone)"; }
};

TEST_F(FileOperationsTest, CachesHearOfFoldersAfterTheChangeButNotOfTrashing)
{
    for (const char* name : {"a/moved", "a/renamed", "a/deleted", "a/trashed"})
        mkdir(Path(name).c_str(), 0755);
    Make("a/file", "f");
    RecordingListener listener;
    SetFolderChangeListener(&listener);
    EXPECT_EQ(Run(MOVE_FILES, {"a/moved", "a/file"}, Path("b")), P_OK);
    EXPECT_EQ(Run(RENAME_FILES, {"a/renamed"}, "new"), P_OK);
    EXPECT_EQ(Run(DELETE_PERMANENTLY_FILES, {"a/deleted"}, ""), P_OK);
    EXPECT_EQ(Run(DELETE_FILES_MOVE_TO_TRASH, {"a/trashed"}, ""), P_OK);
    SetFolderChangeListener(nullptr);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{
        "moved " + Path("a/moved") + " " + Path("b/moved") + " (there)",
        "renamed " + Path("a/renamed") + " new (gone)",
        "deleted " + Path("a/deleted") + " (gone)",
    }));
}

} // namespace
