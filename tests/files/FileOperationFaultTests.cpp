// Faults while operating: a full disk, a read-only folder, a source that vanishes, and
// moves to another file system. The operation reports the error, the source stays whole,
// no partial target is left and undo acts on nothing the operation did not make.
#include "tests/files/FileOperationsFixture.h"

#include <filesystem>
#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The checks are plain functions with no fixture of their own, so they reach the running test
// through this pointer. A fork copies the parent's memory, so a child sees the value SetUp stored
// before the fork. It is null outside SetUp and TearDown, and T() must not be called then.
FileOperationsTest* gTest = nullptr;  // the running test, for the forked checks

class FileOperationFaultTest : public FileOperationsTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so the pointer is published only once the handler,
        // prompt and folders behind it can be used.
        FileOperationsTest::SetUp();
        gTest = this;
    }
    void TearDown() override
    {
        // Cleared before the base class takes the fixture down, so gTest never points at a half
        // dismantled test.
        gTest = nullptr;
        FileOperationsTest::TearDown();
    }

public:
    // Exposes the fixture's helpers to the checks that run in a child process.
    using FileOperationsTest::Exists;
    using FileOperationsTest::Make;
    using FileOperationsTest::Path;
    using FileOperationsTest::Read;
    using FileOperationsTest::Run;
    using FileOperationsTest::Undo;
    using FileOperationsTest::Redo;
    // Dereferences the fixture's handler, so it needs the base SetUp to have run.
    FileOperationsHandler& Handler() { return *fHandler; }
    ScriptedPrompt& Prompt() { return fPrompt; }
};

// The downcast holds because SetUp of this very class is the one place that stores a non-null
// pointer. A test built on the plain FileOperationsTest never sets gTest and so cannot use the
// checks here.
FileOperationFaultTest& T()
{
    return *static_cast<FileOperationFaultTest*>(gTest);
}

// True when exactly one box was shown and its text matches in full. The size is tested first, so
// an empty list is never indexed. Boxes add up from one operation to the next, so a check that
// runs several must clear them before each one.
bool onlyBoxIs(const char* text)
{
    return T().Prompt().boxes.size() == 1 && T().Prompt().boxes[0].text == text;
}

// In the child with its own small volume; 0 when all is as it must be.
int copyIntoFullVolume(const std::string&, const std::string& volume)
{
    // 3 << 20 is 3145728 bytes, or 3 MiB. The private volume must have less room than this,
    // otherwise the copy succeeds and the check ends with 1.
    const std::string big(3 << 20, 'b');
    T().Make("a/big.wav", big);
    mkdir(T().Path("a/tree").c_str(), 0755);
    // The tree mixes a file that fits with one that does not, so the small file may already be on
    // the volume when the big one fails. The whole target folder must then go, not just the file
    // that broke off.
    T().Make("a/tree/small", "s");
    T().Make("a/tree/big", big);
    if (T().Run(COPY_FILES, {"a/big.wav"}, volume) != P_ERROR)
        return 1;
    if (!onlyBoxIs("The disk is full.") || testing_support::PathExists(volume + "/big.wav"))
        return 2;
    // A move to another volume has to copy first, so a full disk must stop it before any source
    // file is deleted. Both files of the tree are read back to prove it.
    if (T().Run(MOVE_FILES, {"a/tree"}, volume) != P_ERROR)
        return 3;
    if (testing_support::PathExists(volume + "/tree") || T().Read("a/tree/big") != big || T().Read("a/tree/small") != "s")
        return 4;
    // Neither failed operation may leave a history entry, and with an empty history Undo itself
    // answers P_ERROR.
    if (T().Read("a/big.wav") != big || T().Handler().HistoryCount() != 0 || T().Undo() != P_ERROR)
        return 5;
    // Each step has its own non-zero code, because a gtest failure recorded in a child process
    // would not reach the parent. The result that comes back tells which step broke.
    return 0;
}

TEST_F(FileOperationFaultTest, FullDiskLeavesNoPartialTarget)
{
    // The test body only starts the child and judges its number: kNoPrivateVolume means the system
    // does not allow the setup and skips, 0 passes, and other values name the failed step.
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), copyIntoFullVolume);
    if (result == testing_support::kNoPrivateVolume)
        GTEST_SKIP() << "no private mount namespace with a small tmpfs allowed here";
    EXPECT_EQ(result, 0);
}

int moveAcrossDevices(const std::string&, const std::string& volume)
{
    // 0750 differs from the usual 0755, so a move that creates the target folder with default
    // permissions instead of copying the mode is noticed later.
    mkdir(T().Path("a/tree").c_str(), 0750);
    T().Make("a/tree/one", "1");
    T().Make("a/x.wav", "x");
    struct stat before;
    stat(T().Path("a/tree").c_str(), &before);
    struct stat target;
    stat(volume.c_str(), &target);
    // On one shared device a plain rename would do and nothing would be copied, so the check gives
    // 10, which the test turns into a skip.
    if (before.st_dev == target.st_dev)
        return 10;
    if (T().Run(MOVE_FILES, {"a/tree", "a/x.wav"}, volume) != P_OK)
        return 1;
    if (T().Exists("a/tree") || T().Exists("a/x.wav"))
        return 2;
    if (testing_support::ReadFile(volume + "/tree/one") != "1" || testing_support::ReadFile(volume + "/x.wav") != "x")
        return 3;
    // The mask 07777 drops the file type bits from st_mode and keeps the permissions with setuid,
    // setgid and sticky. A folder's 040750 becomes 0750.
    if ((ModeOf(volume + "/tree") & 07777) != 0750)
        return 4;
    // One Undo must bring back both sources of the single move and clear the tree from the volume.
    if (T().Undo() != P_OK || T().Read("a/tree/one") != "1" || T().Read("a/x.wav") != "x" || testing_support::PathExists(volume + "/tree"))
        return 5;
    // Redo has to repeat the copy and the delete across the devices, so the source must be gone
    // again afterwards.
    if (T().Redo() != P_OK || testing_support::ReadFile(volume + "/tree/one") != "1" || T().Exists("a/tree"))
        return 6;
    // A copy across devices is undone by deleting that very copy.
    if (T().Run(COPY_FILES, {"b"}, volume) != P_OK || T().Undo() != P_OK || testing_support::PathExists(volume + "/b"))
        return 7;
    // Boxes were never cleared here, so an empty list shows that no step of the whole sequence
    // reported an error.
    return T().Prompt().boxes.empty() ? 0 : 8;
}

TEST_F(FileOperationFaultTest, MoveAcrossDevicesCopiesThenDeletes)
{
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), moveAcrossDevices);
    if (result == testing_support::kNoPrivateVolume)
        GTEST_SKIP() << "the test folders share one device and no private volume is allowed here";
    if (result == 10)
        GTEST_SKIP() << "the private volume shares the device of the test folder";
    EXPECT_EQ(result, 0);
}

// Deleting a folder that holds a mount point, or moving it to another volume (which would
// delete it after the copy), is refused with everything in place.
int folderHoldingAMount(const std::string&, const std::string& volume)
{
    // The folder holds an ordinary file of its own beside the mount point, so a delete that works
    // through the entries could remove "own" before it meets "stick".
    mkdir(T().Path("a/holder").c_str(), 0755);
    mkdir(T().Path("a/holder/stick").c_str(), 0755);
    T().Make("a/holder/own", "o");
    // Mounting needs the rights of the private namespace. If it is refused the check gives 10 and
    // the test is skipped, as there would be no mount point to meet.
    if (mount("tmpfs", T().Path("a/holder/stick").c_str(), "tmpfs", 0, "size=1m") != 0)
        return 10;
    T().Make("a/holder/stick/song.wav", "s");
    // Logging goes on before the operations, since the refusal is later looked up in PlimoLog.txt.
    T().Handler().SetLogging(true);
    // The delete has no target, so its string is empty. The move comes first and is the one whose
    // target volume is inspected.
    const struct {
        int32 kind;
        std::string target;
    } operations[] = {{MOVE_FILES, volume}, {DELETE_PERMANENTLY_FILES, ""}};
    int result = 0;
    for (const auto& operation : operations) {
        // onlyBoxIs wants exactly one box, so the box of the move must not be there when the
        // delete is judged.
        T().Prompt().boxes.clear();
        if (T().Run(operation.kind, {"a/holder"}, operation.target) != P_ERROR || T().Read("a/holder/stick/song.wav") != "s")
            result = 1;
        else if (!onlyBoxIs("The process cannot access the file because it is being used by another process."))
            result = 2;
        else if (operation.kind == MOVE_FILES && (T().Read("a/holder/own") != "o" || testing_support::PathExists(volume + "/holder")))
            result = 3;
        // Leaving the loop instead of the function makes sure the log is read and the inner volume
        // is unmounted even after a failure.
        if (result != 0)
            break;
    }
    const bool logged = T().Read("PlimoLog.txt").find("Error: " + T().Path("a/holder/stick") + " cannot be removed\n") != std::string::npos;
    umount(T().Path("a/holder/stick").c_str());
    // A failed operation outranks the log: 4 appears only when both operations were refused as
    // expected but the log line was not found.
    return result != 0 ? result : (logged ? 0 : 4);
}

TEST_F(FileOperationFaultTest, DeleteAndMoveNeverEnterAMountedFileSystem)
{
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), folderHoldingAMount);
    if (result == testing_support::kNoPrivateVolume || result == 10)
        GTEST_SKIP() << "no private mount namespace allowed here";
    EXPECT_EQ(result, 0);
}

// The mounted volume itself may receive files but is never moved, renamed or deleted.
int refuseMountPointAsSource(const std::string&, const std::string& volume)
{
    // This file on the volume is read after each refusal, to show that the contents were not
    // touched.
    testing_support::WriteFile(volume + "/song.wav", "s");
    const int32 kinds[] = {MOVE_FILES, RENAME_FILES, DELETE_FILES_MOVE_TO_TRASH, DELETE_PERMANENTLY_FILES};
    // Paired with kinds by index: a folder for the move, a bare new name for the rename, and
    // nothing for the two deletes. Both arrays must keep the same order and length as the loop's
    // 4.
    const std::string targets[] = {T().Path("b"), "stick", "", ""};
    for (int i = 0; i < 4; ++i) {
        T().Prompt().boxes.clear();
        TObjectList<PString*> sources;
        FillPaths(sources, {volume});
        // Codes 1 to 4 mean operation i did not return P_ERROR, and 11 to 14 mean it showed the
        // wrong box or lost the file. For example 13 is i = 2, the move to the trash.
        if (T().Handler().ExecuteForPaths(kinds[i], sources, targets[i].c_str(), FileOperationsHandler::RUN_NEW) != P_ERROR)
            return 1 + i;
        if (!onlyBoxIs("The source is a root directory, which cannot be moved or renamed.") || testing_support::ReadFile(volume + "/song.wav") != "s")
            return 11 + i;
    }
    // The counterpart to the refusals: as a target the same volume must accept a copy.
    T().Make("a/x.wav", "x");
    if (T().Run(COPY_FILES, {"a/x.wav"}, volume) != P_OK || testing_support::ReadFile(volume + "/x.wav") != "x")
        return 20;
    // The one entry belongs to the copy. A larger count would mean that a refused operation had
    // been recorded.
    return T().Handler().HistoryCount() == 1 ? 0 : 21;
}

TEST_F(FileOperationFaultTest, MountPointsAreRefusedAsSourcesButTakeCopies)
{
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), refuseMountPointAsSource);
    if (result == testing_support::kNoPrivateVolume)
        GTEST_SKIP() << "no private mount namespace allowed here";
    EXPECT_EQ(result, 0);
}

// Runs as the user nobody with a handler and prompt of its own, so the history starts empty and
// counts these two operations alone. T() serves only for paths and for reading files.
int readOnlyFolderAsNobody(void*)
{
    FileOperationsHandler handler;
    ScriptedPrompt prompt;
    handler.SetPrompt(&prompt);
    TObjectList<PString*> sources;
    FillPaths(sources, {T().Path("a/x.wav")});
    // Copy into a folder nobody may write.
    if (handler.ExecuteForPaths(COPY_FILES, sources, T().Path("ro").c_str(), FileOperationsHandler::RUN_NEW) != P_ERROR)
        return 1;
    if (prompt.boxes.size() != 1 || prompt.boxes[0].text != "Access is denied." || T().Exists("ro/x.wav"))
        return 2;
    // Move out of it.
    TObjectList<PString*> locked;
    // Moving a file out takes its entry from the folder, which needs write permission on "ro"
    // itself. The mode of y.wav does not matter for that.
    FillPaths(locked, {T().Path("ro/y.wav")});
    if (handler.ExecuteForPaths(MOVE_FILES, locked, T().Path("open").c_str(), FileOperationsHandler::RUN_NEW) != P_ERROR)
        return 3;
    if (T().Read("ro/y.wav") != "y" || T().Exists("open/y.wav"))
        return 4;
    PString message;
    // Both operations failed, so nothing may be in the history and Undo has nothing to revert.
    return handler.HistoryCount() == 0 && handler.Undo(message, nullptr) == P_ERROR ? 0 : 5;
}

// Prepares the files as root for both read-only tests. "ro" can be listed but not changed, while
// "ro/tree" inside it is open to everyone, so nobody could empty the tree but could not take it
// out of "ro".
void makeReadOnlyFixture()
{
    T().Make("a/x.wav", "x");
    mkdir(T().Path("ro").c_str(), 0755);
    mkdir(T().Path("open").c_str(), 0777);
    T().Make("ro/y.wav", "y");
    mkdir(T().Path("ro/tree").c_str(), 0777);
    // mkdir cuts its mode by the umask, and 0777 under umask 022 becomes 0755. The chmod sets the
    // full 0777.
    chmod(T().Path("ro/tree").c_str(), 0777);
    T().Make("ro/tree/one", "1");
    chmod(T().Path("ro").c_str(), 0555);
    // The user nobody needs search permission on the test folder to reach any path below it.
    // Without it the checks would be denied for the wrong reason.
    chmod(T().Path("").c_str(), 0755);
}

TEST_F(FileOperationFaultTest, ReadOnlyFolderIsReportedAndNothingIsLeft)
{
    // Root is needed to change the user, and the change is needed because root itself is not
    // stopped by a 0555 folder.
    if (geteuid() != 0)
        GTEST_SKIP() << "switching to the user nobody needs root";
    makeReadOnlyFixture();
    const int result = testing_support::RunAsNobody(readOnlyFolderAsNobody, nullptr);
    if (result == -1)
        GTEST_SKIP() << "cannot switch to the user nobody";
    EXPECT_EQ(result, 0);
}

// Across devices the source's folder is checked before anything is copied.
int moveOutOfReadOnlyFolderAsNobody(void* volume)
{
    FileOperationsHandler handler;
    ScriptedPrompt prompt;
    handler.SetPrompt(&prompt);
    const std::string target = *static_cast<const std::string*>(volume);
    // A file, and a folder whose own files nobody could delete: only its place in the
    // read-only folder is locked.
    for (const char* name : {"y.wav", "tree"}) {
        TObjectList<PString*> locked;
        FillPaths(locked, {T().Path(std::string("ro/") + name)});
        // The same prompt serves both rounds, so it is emptied to let each round count exactly one
        // box.
        prompt.boxes.clear();
        if (handler.ExecuteForPaths(MOVE_FILES, locked, target.c_str(), FileOperationsHandler::RUN_NEW) != P_ERROR)
            return 1;
        if (prompt.boxes.size() != 1 || prompt.boxes[0].text != "Access is denied.")
            return 2;
        if (testing_support::PathExists(target + "/" + name))
            return 3;
    }
    return T().Read("ro/y.wav") == "y" && T().Read("ro/tree/one") == "1" ? 0 : 4;
}

int readOnlyFolderAcrossDevices(const std::string&, const std::string& volume)
{
    makeReadOnlyFixture();
    // With the volume writable by everyone, a denial can only come from the source side, which is
    // what this check is about.
    chmod(volume.c_str(), 0777);
    // RunAsNobody hands on a plain void pointer, which cannot be made from a const reference
    // without a cast. The local copy stays alive until the call returns.
    std::string target = volume;
    const int result = testing_support::RunAsNobody(moveOutOfReadOnlyFolderAsNobody, &target);
    // 10 lies outside the inner check's codes 1 to 4, so the test can tell "could not switch the
    // user" from a failed step and skip.
    return result == -1 ? 10 : result;
}

TEST_F(FileOperationFaultTest, ReadOnlyFolderAcrossDevicesKeepsTheSource)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "switching to the user nobody needs root";
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), readOnlyFolderAcrossDevices);
    if (result == testing_support::kNoPrivateVolume || result == 10)
        GTEST_SKIP() << "no private volume or no user nobody here";
    EXPECT_EQ(result, 0);
}

// A tree whose sub-folder "locked" cannot be emptied by the user nobody, moved to another
// volume: refused before anything is deleted when the folder is locked from the start; when
// it gets locked while the copy runs, the move stops part way and undo brings everything back.
struct LockedTreeMove {
    std::string volume;
    bool lockedFromTheStart;
};

int moveLockedTreeAsNobody(void* argument)
{
    const LockedTreeMove& move = *static_cast<const LockedTreeMove*>(argument);
    FileOperationsHandler handler;
    ScriptedPrompt prompt;
    handler.SetPrompt(&prompt);
    const std::string tree = T().Path("a/tree");
    const std::string copy = move.volume + "/tree";
    // The hook runs before a file is opened for copying, so "locked" loses its write permission
    // after the move has passed its first look at the tree. When the folder was locked from the
    // start, the same chmod changes nothing.
    handler.SetBeforeOpenHook([&](const char*) { chmod((tree + "/locked").c_str(), 0555); });
    TObjectList<PString*> sources;
    FillPaths(sources, {tree});
    if (handler.ExecuteForPaths(MOVE_FILES, sources, move.volume.c_str(), FileOperationsHandler::RUN_NEW) != P_ERROR)
        return 1;
    // Taken right after the move and used only for the early refusal, where all three files must
    // still be in the source.
    const bool whole = T().Read("a/tree/a.wav") == "a" && T().Read("a/tree/locked/b.wav") == "b" && T().Read("a/tree/z.wav") == "z";
    if (move.lockedFromTheStart) {
        if (prompt.boxes.size() != 1 || prompt.boxes[0].text != "Access is denied.")
            return 2;
        return whole && !testing_support::PathExists(copy) && handler.HistoryCount() == 0 ? 0 : 3;
    }
    // a.wav and z.wav can be deleted, but b.wav sits in the locked folder. The message names that
    // file alone, not the folders "locked" and "tree" that necessarily stay with it.
    const std::string expected = "Access is denied.\n\nEverything was copied to " + copy
        + ", but these items could not be removed and stayed in " + tree + ":\n" + tree + "/locked/b.wav";
    if (prompt.boxes.size() != 1 || prompt.boxes[0].text != expected)
        return 4;
    // After the partial move the copy must hold all three files, because a.wav and z.wav now exist
    // nowhere else.
    if (T().Exists("a/tree/a.wav") || T().Exists("a/tree/z.wav") || testing_support::ReadFile(copy + "/locked/b.wav") != "b"
        || testing_support::ReadFile(copy + "/a.wav") != "a" || testing_support::ReadFile(copy + "/z.wav") != "z")
        return 5;
    PString message;
    // The move returned P_ERROR but did change the disk, so unlike the other failures it must
    // leave an entry. Undo then has to succeed fully, with an empty message.
    if (handler.HistoryCount() != 1 || handler.Undo(message, nullptr) != P_OK || !message.IsEmpty())
        return 6;
    if (T().Read("a/tree/a.wav") != "a" || T().Read("a/tree/locked/b.wav") != "b" || T().Read("a/tree/z.wav") != "z")
        return 7;
    if (testing_support::PathExists(copy))
        return 8;
    // Redo meets the locked folder before it deletes anything, and says what it could not move.
    prompt.boxes.clear();
    if (handler.Redo(message, nullptr) != P_ERROR || !T().Exists("a/tree/a.wav") || testing_support::PathExists(copy))
        return 9;
    return std::string(message.String()) == "Errors occurred, 'redo' is incomplete!\n\nError moving " + tree + " to " + move.volume ? 0 : 10;
}

int moveLockedTreeAcrossDevices(const std::string&, const std::string& volume)
{
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr)
        return 20;
    chmod(T().Path("").c_str(), 0755);
    chmod(volume.c_str(), 0777);
    for (bool lockedFromTheStart : {true, false}) {
        // Each round starts from a new tree. In the first round there is nothing to remove, which
        // remove_all accepts without an error.
        std::filesystem::remove_all(T().Path("a/tree"));
        mkdir(T().Path("a/tree").c_str(), 0755);
        // Root can still create b.wav inside a 0555 folder, so the locked variant needs no later
        // chmod.
        mkdir(T().Path("a/tree/locked").c_str(), lockedFromTheStart ? 0555 : 0755);
        T().Make("a/tree/a.wav", "a");
        T().Make("a/tree/locked/b.wav", "b");
        T().Make("a/tree/z.wav", "z");
        // Taking "tree" out of "a" needs write permission on "a". Opening it leaves "locked" as
        // the one obstacle.
        chmod(T().Path("a").c_str(), 0777);
        // Only a file's owner or root may chmod it, so nobody must own the tree for the hook to
        // lock the folder in the middle of the move.
        for (const char* path : {"a/tree", "a/tree/locked", "a/tree/a.wav", "a/tree/locked/b.wav", "a/tree/z.wav"})
            if (chown(T().Path(path).c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
                return 21;
        LockedTreeMove move{volume, lockedFromTheStart};
        const int result = testing_support::RunAsNobody(moveLockedTreeAsNobody, &move);
        // Adding 30 marks the second round: 4 from the check becomes 34. The check's codes end at
        // 10, so 31 to 40 stay clear of 20, which skips, and 21, which fails the test.
        if (result != 0)
            return result == -1 ? 20 : result + (lockedFromTheStart ? 0 : 30);
    }
    return 0;
}

TEST_F(FileOperationFaultTest, MoveOfAPartlyLockedTreeAcrossDevicesLosesNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "switching to the user nobody needs root";
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), moveLockedTreeAcrossDevices);
    if (result == testing_support::kNoPrivateVolume || result == 20)
        GTEST_SKIP() << "no private volume or no user nobody here";
    EXPECT_EQ(result, 0);
}

// Where no trash can keep the item a copy would replace, the user is asked once more, and
// only a yes replaces it for good.
int replaceWithoutTrashAsNobody(void* volume)
{
    FileOperationsHandler handler;
    ScriptedPrompt prompt;
    handler.SetPrompt(&prompt);
    const std::string folder = *static_cast<const std::string*>(volume) + "/open";
    // Written once before the loop. Every later round relies on the one before it having left
    // "old" in place.
    testing_support::WriteFile(folder + "/x.wav", "old");
    TObjectList<PString*> sources;
    FillPaths(sources, {T().Path("a/x.wav")});
    const struct {
        FileOperationPrompt::Overwrite answer;
        status_t result;
        const char* contents;
    } answers[] = {
        {FileOperationPrompt::kOverwriteNo, P_OK, "old"},
        {FileOperationPrompt::kOverwriteCancel, P_ERROR, "old"},
        {FileOperationPrompt::kOverwriteYes, P_OK, "new"},
    };
    for (const auto& a : answers) {
        // The ordinary overwrite question is answered with yes in every round, so it is the second
        // question that decides.
        prompt.overwrites = {FileOperationPrompt::kOverwriteYes};
        prompt.replacesForGood = {a.answer};
        prompt.replaceForGoodAsked.clear();
        if (handler.ExecuteForPaths(COPY_FILES, sources, folder.c_str(), FileOperationsHandler::RUN_NEW) != a.result)
            return 1;
        // The second question must come exactly once and name the item that would be lost, not the
        // source.
        if (prompt.replaceForGoodAsked != std::vector<std::string>{folder + "/x.wav"})
            return 2;
        // The hidden partial file beside the target has to be gone after every answer, including
        // the two that keep the old item.
        if (testing_support::ReadFile(folder + "/x.wav") != a.contents || testing_support::PathExists(folder + "/.x.wav.plimo-partial"))
            return 3;
    }
    // Three runs leave one entry: No and Cancel changed nothing, so only the replacing copy may be
    // undone.
    if (!prompt.boxes.empty() || handler.HistoryCount() != 1)
        return 4;
    // Undo removes the copy; the old file was replaced for good, as the user agreed.
    PString message;
    return handler.Undo(message, nullptr) == P_OK && !testing_support::PathExists(folder + "/x.wav") ? 0 : 5;
}

int replaceOnVolumeWithoutTrash(const std::string&, const std::string& volume)
{
    T().Make("a/x.wav", "new");
    chmod(T().Path("").c_str(), 0755);
    chmod(T().Path("a").c_str(), 0755);
    // The source must be readable by others whatever the umask was. Otherwise the copy would fail
    // on reading and never reach the question.
    chmod(T().Path("a/x.wav").c_str(), 0644);
    // The volume's top folder takes no trash folder of the user's.
    chmod(volume.c_str(), 0755);
    mkdir((volume + "/open").c_str(), 0777);
    // The umask may have trimmed the mode given to mkdir, and nobody has to be able to create and
    // replace files here.
    chmod((volume + "/open").c_str(), 0777);
    std::string target = volume;
    const int result = testing_support::RunAsNobody(replaceWithoutTrashAsNobody, &target);
    return result == -1 ? 10 : result;
}

TEST_F(FileOperationFaultTest, ReplacingWhereNoTrashCanKeepTheOldItemAsksFirst)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "switching to the user nobody needs root";
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), replaceOnVolumeWithoutTrash);
    if (result == testing_support::kNoPrivateVolume || result == 10)
        GTEST_SKIP() << "no private volume or no user nobody here";
    EXPECT_EQ(result, 0);
}

TEST_F(FileOperationFaultTest, SourceVanishingBeforeItIsOpened)
{
    Make("b/kept", "k");
    // This copy puts one entry into the history, so the later Undo can show which operation it
    // reverts.
    ASSERT_EQ(Run(COPY_FILES, {"b/kept"}, Path("a")), P_OK);
    mkdir(Path("a/tree").c_str(), 0755);
    Make("a/tree/one", "1");
    Make("a/tree/two", "2");
    Make("a/tree/three", "3");
    // Deletes "two" just before it is opened, when the copy of the tree is already under way. The
    // hook gets full paths, hence the comparison with Path.
    fHandler->SetBeforeOpenHook([this](const char* path) {
        if (std::string(path) == Path("a/tree/two"))
            unlink(path);
    });
    EXPECT_EQ(Run(COPY_FILES, {"a/tree"}, Path("b")), P_ERROR);
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(fPrompt.boxes[0].text, "The system cannot find the file specified.");
    // The whole target folder must go, including whatever had been copied before the error.
    EXPECT_FALSE(Exists("b/tree"));
    EXPECT_EQ(Read("a/tree/one"), "1");
    EXPECT_EQ(Read("a/tree/three"), "3");
    // The failed copy left no entry: undo reverts the copy before it, and only that.
    EXPECT_EQ(fHandler->HistoryCount(), 1);
    ASSERT_EQ(Undo(), P_OK);
    EXPECT_FALSE(Exists("a/kept"));
    EXPECT_EQ(Read("b/kept"), "k");
    EXPECT_EQ(Read("a/tree/one"), "1");
}

} // namespace
