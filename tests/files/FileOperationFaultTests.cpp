// Faults while operating: a full disk, a read-only folder, a source that vanishes, and
// moves to another file system. The operation reports the error, the source stays whole,
// no partial target is left and undo acts on nothing the operation did not make.
#include "tests/files/FileOperationsFixture.h"

#include <sys/mount.h>
#include <unistd.h>

namespace {

FileOperationsTest* gTest = nullptr;  // the running test, for the forked checks

class FileOperationFaultTest : public FileOperationsTest {
protected:
    void SetUp() override
    {
        FileOperationsTest::SetUp();
        gTest = this;
    }
    void TearDown() override
    {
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
    FileOperationsHandler& Handler() { return *fHandler; }
    ScriptedPrompt& Prompt() { return fPrompt; }
};

FileOperationFaultTest& T()
{
    return *static_cast<FileOperationFaultTest*>(gTest);
}

bool onlyBoxIs(const char* text)
{
    return T().Prompt().boxes.size() == 1 && T().Prompt().boxes[0].text == text;
}

// In the child with its own small volume; 0 when all is as it must be.
int copyIntoFullVolume(const std::string&, const std::string& volume)
{
    const std::string big(3 << 20, 'b');
    T().Make("a/big.wav", big);
    mkdir(T().Path("a/tree").c_str(), 0755);
    T().Make("a/tree/small", "s");
    T().Make("a/tree/big", big);
    if (T().Run(COPY_FILES, {"a/big.wav"}, volume) != P_ERROR)
        return 1;
    if (!onlyBoxIs("The disk is full.") || testing_support::PathExists(volume + "/big.wav"))
        return 2;
    if (T().Run(MOVE_FILES, {"a/tree"}, volume) != P_ERROR)
        return 3;
    if (testing_support::PathExists(volume + "/tree") || T().Read("a/tree/big") != big || T().Read("a/tree/small") != "s")
        return 4;
    if (T().Read("a/big.wav") != big || T().Handler().HistoryCount() != 0 || T().Undo() != P_ERROR)
        return 5;
    return 0;
}

TEST_F(FileOperationFaultTest, FullDiskLeavesNoPartialTarget)
{
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), copyIntoFullVolume);
    if (result == testing_support::kNoPrivateVolume)
        GTEST_SKIP() << "no private mount namespace with a small tmpfs allowed here";
    EXPECT_EQ(result, 0);
}

int moveAcrossDevices(const std::string&, const std::string& volume)
{
    mkdir(T().Path("a/tree").c_str(), 0750);
    T().Make("a/tree/one", "1");
    T().Make("a/x.wav", "x");
    struct stat before;
    stat(T().Path("a/tree").c_str(), &before);
    struct stat target;
    stat(volume.c_str(), &target);
    if (before.st_dev == target.st_dev)
        return 10;
    if (T().Run(MOVE_FILES, {"a/tree", "a/x.wav"}, volume) != P_OK)
        return 1;
    if (T().Exists("a/tree") || T().Exists("a/x.wav"))
        return 2;
    if (testing_support::ReadFile(volume + "/tree/one") != "1" || testing_support::ReadFile(volume + "/x.wav") != "x")
        return 3;
    if ((ModeOf(volume + "/tree") & 07777) != 0750)
        return 4;
    if (T().Undo() != P_OK || T().Read("a/tree/one") != "1" || T().Read("a/x.wav") != "x" || testing_support::PathExists(volume + "/tree"))
        return 5;
    if (T().Redo() != P_OK || testing_support::ReadFile(volume + "/tree/one") != "1" || T().Exists("a/tree"))
        return 6;
    // A copy across devices is undone by deleting that very copy.
    if (T().Run(COPY_FILES, {"b"}, volume) != P_OK || T().Undo() != P_OK || testing_support::PathExists(volume + "/b"))
        return 7;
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

int deleteFolderHoldingAMount(const std::string&, const std::string&)
{
    mkdir(T().Path("a/holder").c_str(), 0755);
    mkdir(T().Path("a/holder/stick").c_str(), 0755);
    T().Make("a/holder/own", "o");
    if (mount("tmpfs", T().Path("a/holder/stick").c_str(), "tmpfs", 0, "size=1m") != 0)
        return 10;
    T().Make("a/holder/stick/song.wav", "s");
    const status_t result = T().Run(DELETE_PERMANENTLY_FILES, {"a/holder"}, "");
    const std::string kept = T().Read("a/holder/stick/song.wav");
    umount(T().Path("a/holder/stick").c_str());
    if (result != P_ERROR || kept != "s")
        return 1;
    return onlyBoxIs("The process cannot access the file because it is being used by another process.") ? 0 : 2;
}

TEST_F(FileOperationFaultTest, DeleteNeverEntersAMountedFileSystem)
{
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), deleteFolderHoldingAMount);
    if (result == testing_support::kNoPrivateVolume || result == 10)
        GTEST_SKIP() << "no private mount namespace allowed here";
    EXPECT_EQ(result, 0);
}

// The mounted volume itself may receive files but is never moved, renamed or deleted.
int refuseMountPointAsSource(const std::string&, const std::string& volume)
{
    testing_support::WriteFile(volume + "/song.wav", "s");
    const int32 kinds[] = {MOVE_FILES, RENAME_FILES, DELETE_FILES_MOVE_TO_TRASH, DELETE_PERMANENTLY_FILES};
    const std::string targets[] = {T().Path("b"), "stick", "", ""};
    for (int i = 0; i < 4; ++i) {
        T().Prompt().boxes.clear();
        TObjectList<PString*> sources;
        FillPaths(sources, {volume});
        if (T().Handler().ExecuteForPaths(kinds[i], sources, targets[i].c_str(), FileOperationsHandler::RUN_NEW) != P_ERROR)
            return 1 + i;
        if (!onlyBoxIs("The source is a root directory, which cannot be moved or renamed.") || testing_support::ReadFile(volume + "/song.wav") != "s")
            return 11 + i;
    }
    T().Make("a/x.wav", "x");
    if (T().Run(COPY_FILES, {"a/x.wav"}, volume) != P_OK || testing_support::ReadFile(volume + "/x.wav") != "x")
        return 20;
    return T().Handler().HistoryCount() == 1 ? 0 : 21;
}

TEST_F(FileOperationFaultTest, MountPointsAreRefusedAsSourcesButTakeCopies)
{
    const int result = testing_support::RunWithPrivateVolume(fTemp.Path(), refuseMountPointAsSource);
    if (result == testing_support::kNoPrivateVolume)
        GTEST_SKIP() << "no private mount namespace allowed here";
    EXPECT_EQ(result, 0);
}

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
    FillPaths(locked, {T().Path("ro/y.wav")});
    if (handler.ExecuteForPaths(MOVE_FILES, locked, T().Path("open").c_str(), FileOperationsHandler::RUN_NEW) != P_ERROR)
        return 3;
    if (T().Read("ro/y.wav") != "y" || T().Exists("open/y.wav"))
        return 4;
    PString message;
    return handler.HistoryCount() == 0 && handler.Undo(message, nullptr) == P_ERROR ? 0 : 5;
}

void makeReadOnlyFixture()
{
    T().Make("a/x.wav", "x");
    mkdir(T().Path("ro").c_str(), 0755);
    mkdir(T().Path("open").c_str(), 0777);
    T().Make("ro/y.wav", "y");
    mkdir(T().Path("ro/tree").c_str(), 0777);
    chmod(T().Path("ro/tree").c_str(), 0777);
    T().Make("ro/tree/one", "1");
    chmod(T().Path("ro").c_str(), 0555);
    chmod(T().Path("").c_str(), 0755);
}

TEST_F(FileOperationFaultTest, ReadOnlyFolderIsReportedAndNothingIsLeft)
{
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
    chmod(volume.c_str(), 0777);
    std::string target = volume;
    const int result = testing_support::RunAsNobody(moveOutOfReadOnlyFolderAsNobody, &target);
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

TEST_F(FileOperationFaultTest, SourceVanishingBeforeItIsOpened)
{
    Make("b/kept", "k");
    ASSERT_EQ(Run(COPY_FILES, {"b/kept"}, Path("a")), P_OK);
    mkdir(Path("a/tree").c_str(), 0755);
    Make("a/tree/one", "1");
    Make("a/tree/two", "2");
    Make("a/tree/three", "3");
    fHandler->SetBeforeOpenHook([this](const char* path) {
        if (std::string(path) == Path("a/tree/two"))
            unlink(path);
    });
    EXPECT_EQ(Run(COPY_FILES, {"a/tree"}, Path("b")), P_ERROR);
    ASSERT_EQ(fPrompt.boxes.size(), 1u);
    EXPECT_EQ(fPrompt.boxes[0].text, "The system cannot find the file specified.");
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
