// The recycle bin in a temporary home, and side by side with trash-cli and gio, which
// share the same trash.
#include "files/RecycleBin.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"

using testing_support::PathExists;
using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Trashes, lists, restores and deletes real files in a home made for each test. The fixture points
// HOME and XDG_DATA_HOME into a temporary folder, and ours() narrows each listing to items that
// came from there. Checks that need a second volume are plain functions run by
// RunWithPrivateVolume; they return 0 on success or the number of the step that failed. The last
// two tests exchange items with trash-cli and gio, and skip themselves when the shell's "command
// -v" finds no such program.
bool haveCommand(const char* name)
{
    int status = 0;
    RunCommand({"sh", "-c", std::string("command -v ") + name}, &status);
    return status == 0;
}

class RecycleBinTest : public testing::Test {
protected:
    // Has to stay the first member: the ones below build their paths from it, and members are
    // initialised in the order of their declaration.
    TempFolder fTemp;
    ScopedEnv fHome{"HOME", fTemp / "home"};
    // XDG_DATA_HOME takes precedence over HOME/.local/share for the trash, so setting HOME alone
    // would let a value from the surrounding environment lead to the user's real trash.
    ScopedEnv fDataHome{"XDG_DATA_HOME", fTemp / "home/.local/share"};
    std::string fWork = fTemp / "work";

    void SetUp() override
    {
        // mkdir makes one level only, and a failed ASSERT in SetUp keeps the test body from
        // running.
        ASSERT_EQ(mkdir((fTemp / "home").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(fWork.c_str(), 0755), 0);
    }

    // The items of this test's home trash (other trashes of the machine are left out).
    std::vector<RecycleBinItem> ours()
    {
        TArray<RecycleBinItem> items;
        ListRecycleBin(items);
        std::vector<RecycleBinItem> mine;
        // originalLocation is the folder an item came from, without its name, so a prefix test
        // also catches items from subfolders of the temporary folder.
        for (const RecycleBinItem& item : items)
            if (item.originalLocation.StartsWith(fTemp.Path().c_str()))
                mine.push_back(item);
        return mine;
    }
};

TEST_F(RecycleBinTest, ListsTrashedItems)
{
    WriteFile(fWork + "/kick.wav", std::string(1000, 'k'));
    ASSERT_EQ(mkdir((fWork + "/kit").c_str(), 0755), 0);
    WriteFile(fWork + "/kit/a", std::string(10, 'a'));
    WriteFile(fWork + "/kit/b", std::string(20, 'b'));
    PString folder, id;
    // The two output arguments identify the entry: the trash folder and the item's name inside it.
    // With no clash in the trash that name is the original one. Both can be left out, as for the
    // folder below.
    ASSERT_EQ(MoveToRecycleBin((fWork + "/kick.wav").c_str(), &folder, &id), P_OK);
    EXPECT_STREQ(folder.String(), (fTemp / "home/.local/share/Trash").c_str());
    EXPECT_STREQ(id.String(), "kick.wav");
    ASSERT_EQ(MoveToRecycleBin((fWork + "/kit").c_str()), P_OK);

    std::vector<RecycleBinItem> items = ours();
    ASSERT_EQ(items.size(), 2u);
    for (const RecycleBinItem& item : items) {
        EXPECT_STREQ(item.originalLocation.String(), fWork.c_str());
        // Compared by day, as some time passes between trashing and this check.
        EXPECT_EQ(PackedTimeDaysBetween(item.deleted, PackedTimeNow()), 0);
        if (item.name.Equals("kick.wav")) {
            EXPECT_EQ(item.size, 1000);
            EXPECT_STREQ(item.itemType.String(), "WAV audio");
            EXPECT_EQ(item.flags, kFileIndexed);
            EXPECT_STREQ(item.OriginalPath().String(), (fWork + "/kick.wav").c_str());
        } else {
            EXPECT_STREQ(item.name.String(), "kit");
            // A folder's size is the sum of the files in it: 10 + 20 bytes.
            EXPECT_EQ(item.size, 30);
            EXPECT_STREQ(item.itemType.String(), "Folder");
            EXPECT_EQ(item.flags, kFileFolder | kFileIndexed);
        }
    }
    TArray<PString> roots;
    GetRecycleBinDrives(roots);
    EXPECT_GE(roots.Count(), 1);
    int64 count = 0, size = 0;
    QueryRecycleBin(roots[0].String(), count, size);
    // Lower bounds, because the root may count more than this test's items, which are two with
    // 1000 + 30 bytes.
    EXPECT_GE(count, 2);
    EXPECT_GE(size, 1030);
}

TEST_F(RecycleBinTest, SameNameFromTwoFoldersRestoresToItsOwnFolder)
{
    ASSERT_EQ(mkdir((fWork + "/a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((fWork + "/b").c_str(), 0755), 0);
    WriteFile(fWork + "/a/take.wav", "A");
    WriteFile(fWork + "/b/take.wav", "B");
    ASSERT_EQ(MoveToRecycleBin((fWork + "/a/take.wav").c_str()), P_OK);
    // The trash already holds a "take.wav", so this one needs another name there. Restoring by
    // original path must still tell the two apart.
    ASSERT_EQ(MoveToRecycleBin((fWork + "/b/take.wav").c_str()), P_OK);
    ASSERT_EQ(RestoreFromRecycleBin((fWork + "/b/take.wav").c_str()), P_OK);
    EXPECT_EQ(ReadFile(fWork + "/b/take.wav"), "B");
    EXPECT_FALSE(PathExists(fWork + "/a/take.wav"));
    ASSERT_EQ(ours().size(), 1u);
    ASSERT_EQ(RestoreFromRecycleBin((fWork + "/a/take.wav").c_str()), P_OK);
    EXPECT_EQ(ReadFile(fWork + "/a/take.wav"), "A");
    EXPECT_TRUE(ours().empty());
}

TEST_F(RecycleBinTest, EntriesActOnExactlyOneItem)
{
    // Trashed, recreated and trashed again: two entries with one original path.
    PString firstFolder, firstId, secondFolder, secondId;
    WriteFile(fWork + "/pad.wav", "first");
    ASSERT_EQ(MoveToRecycleBin((fWork + "/pad.wav").c_str(), &firstFolder, &firstId), P_OK);
    WriteFile(fWork + "/pad.wav", "second");
    ASSERT_EQ(MoveToRecycleBin((fWork + "/pad.wav").c_str(), &secondFolder, &secondId), P_OK);
    // The original paths are equal, so only the id can say which entry is meant.
    EXPECT_FALSE(firstId.EqualsString(secondId));

    ASSERT_EQ(RestoreRecycleBinItem(secondFolder.String(), secondId.String()), P_OK);
    EXPECT_EQ(ReadFile(fWork + "/pad.wav"), "second");
    // The other entry cannot replace the restored file.
    EXPECT_EQ(RestoreRecycleBinItem(firstFolder.String(), firstId.String()), -EEXIST);
    EXPECT_EQ(ReadFile(fWork + "/pad.wav"), "second");
    // Succeeds only if the refused restore above left its entry in the trash.
    ASSERT_EQ(DeleteRecycleBinItem(firstFolder.String(), firstId.String()), P_OK);
    EXPECT_TRUE(ours().empty());
    // An id is one plain name. One that climbs out of the trash folder is refused with -EINVAL
    // before it can reach a file elsewhere.
    EXPECT_EQ(DeleteRecycleBinItem(firstFolder.String(), "../escape"), -EINVAL);
    EXPECT_NE(RestoreRecycleBinItem(firstFolder.String(), firstId.String()), P_OK);
}

TEST_F(RecycleBinTest, DeleteRemovesFoldersWithoutFollowingLinks)
{
    ASSERT_EQ(mkdir((fTemp / "keep").c_str(), 0755), 0);
    WriteFile(fTemp / "keep/precious", "p");
    ASSERT_EQ(mkdir((fWork + "/kit").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((fWork + "/kit/deep").c_str(), 0755), 0);
    WriteFile(fWork + "/kit/deep/hat.wav", "h");
    // The link inside the trashed folder leads to a folder outside it. Deleting has to remove the
    // link itself; walking through it would destroy "keep/precious".
    ASSERT_EQ(symlink((fTemp / "keep").c_str(), (fWork + "/kit/link").c_str()), 0);
    ASSERT_EQ(MoveToRecycleBin((fWork + "/kit").c_str()), P_OK);
    ASSERT_EQ(DeleteFromRecycleBin((fWork + "/kit").c_str()), P_OK);
    EXPECT_TRUE(ours().empty());
    EXPECT_FALSE(PathExists(fTemp / "home/.local/share/Trash/files/kit"));
    EXPECT_EQ(ReadFile(fTemp / "keep/precious"), "p");
    // The entry went with its files, so a second delete by the same path finds nothing.
    EXPECT_EQ(DeleteFromRecycleBin((fWork + "/kit").c_str()), -ENOENT);
}

// Runs a check on a private volume, and skips the test where none can be mounted. GTEST_SKIP
// returns from the enclosing function, so use this directly in a test body and put checks that
// need no volume before it. The do/while makes the macro a single statement.
#define EXPECT_IN_PRIVATE_VOLUME(check)                                       \
    do {                                                                      \
        int result = testing_support::RunWithPrivateVolume(fTemp.Path(), check); \
        if (result == testing_support::kNoPrivateVolume)                      \
            GTEST_SKIP() << "cannot mount a private tmpfs here";              \
        EXPECT_EQ(result, 0);                                                 \
    } while (false)

// The home trash and the volume's own trash each hold an item; the volume's is emptied
// alone.
int emptyOneVolume(const std::string& temp, const std::string& volume)
{
    // One byte, so the volume's trash must report exactly one item of size 1 further down.
    WriteFile(volume + "/v.wav", "v");
    WriteFile(temp + "/work/h.wav", "h");
    if (MoveToRecycleBin((volume + "/v.wav").c_str()) != P_OK || MoveToRecycleBin((temp + "/work/h.wav").c_str()) != P_OK)
        return 1;
    TArray<PString> roots;
    GetRecycleBinDrives(roots);
    bool listed = false;
    for (const PString& root : roots)
        listed = listed || root.Equals(volume.c_str());
    if (!listed)
        return 2;
    int64 count = 0, size = 0;
    QueryRecycleBin(volume.c_str(), count, size);
    if (count != 1 || size != 1)
        return 3;
    EmptyRecycleBin(volume.c_str());
    QueryRecycleBin(volume.c_str(), count, size);
    if (count != 0)
        return 4;
    // Restoring the home item proves that emptying the volume's trash left the home trash alone.
    if (RestoreFromRecycleBin((temp + "/work/h.wav").c_str()) != P_OK)
        return 5;
    return 0;
}

// A volume whose trash cannot be made keeps the item: trashing fails, nothing is deleted.
int noTrashOnVolume(const std::string&, const std::string& volume)
{
    // A volume's trash is a folder named after the user id, such as ".Trash-1000" for id 1000. A
    // regular file of that name keeps the folder from being made.
    WriteFile(volume + "/.Trash-" + std::to_string(getuid()), "a file where the trash would go");
    WriteFile(volume + "/keep.wav", "k");
    if (MoveToRecycleBin((volume + "/keep.wav").c_str()) == P_OK)
        return 1;
    // The item must survive the failure with its content; 2 means it was lost or changed.
    return ReadFile(volume + "/keep.wav") == "k" ? 0 : 2;
}

TEST_F(RecycleBinTest, EmptiesOneVolume)
{
    EXPECT_IN_PRIVATE_VOLUME(emptyOneVolume);
}

TEST_F(RecycleBinTest, TrashingFailsRatherThanDeleting)
{
    EXPECT_EQ(MoveToRecycleBin((fWork + "/missing").c_str()), -ENOENT);
    EXPECT_IN_PRIVATE_VOLUME(noTrashOnVolume);
}

TEST_F(RecycleBinTest, TrashCliSeesAndRestoresOurItems)
{
    if (!haveCommand("trash-list") || !haveCommand("trash-restore"))
        GTEST_SKIP() << "trash-cli is not installed";
    // The blank and the percent sign test the encoding of the path in the trash's info file, where
    // "%" is written as "%25". Both programs must agree on it.
    WriteFile(fWork + "/Drum Loop 100%.wav", "loop");
    ASSERT_EQ(MoveToRecycleBin((fWork + "/Drum Loop 100%.wav").c_str()), P_OK);
    std::string listed = RunCommand({"trash-list"});
    EXPECT_NE(listed.find(fWork + "/Drum Loop 100%.wav"), std::string::npos) << listed;
    int status = -1;
    // trash-restore lists the matching items and reads the number of the one to restore from its
    // input; "0" picks the only one.
    RunCommand({"trash-restore", fWork + "/Drum Loop 100%.wav"}, &status, "0\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(fWork + "/Drum Loop 100%.wav"), "loop");
    EXPECT_TRUE(ours().empty());
}

TEST_F(RecycleBinTest, WeSeeRestoreAndDeleteItemsOfOtherTools)
{
    if (!haveCommand("trash-put") || !haveCommand("gio"))
        GTEST_SKIP() << "trash-cli or gio is not installed";
    WriteFile(fWork + "/put one.wav", "1");
    WriteFile(fWork + "/put two.wav", "2");
    WriteFile(fWork + "/gio one.wav", "3");
    WriteFile(fWork + "/gio two.wav", "4");
    int status = -1;
    RunCommand({"trash-put", fWork + "/put one.wav", fWork + "/put two.wav"}, &status);
    ASSERT_EQ(status, 0);
    RunCommand({"gio", "trash", fWork + "/gio one.wav", fWork + "/gio two.wav"}, &status);
    ASSERT_EQ(status, 0);

    std::vector<RecycleBinItem> items = ours();
    ASSERT_EQ(items.size(), 4u);
    for (const RecycleBinItem& item : items) {
        EXPECT_STREQ(item.originalLocation.String(), fWork.c_str());
        EXPECT_EQ(item.size, 1);
        // Shows that the deletion date written by the other tool could be read.
        EXPECT_NE(item.deleted, kNoPackedTime);
        // Each tool trashed a "one" and a "two": the first of each pair is restored, the second
        // deleted. The entry's own folder and id are used, so it does not matter which tool wrote
        // it.
        if (item.name.EndsWith("one.wav"))
            EXPECT_EQ(RestoreRecycleBinItem(item.trashFolder.String(), item.trashId.String()), P_OK);
        else
            EXPECT_EQ(DeleteRecycleBinItem(item.trashFolder.String(), item.trashId.String()), P_OK);
    }
    EXPECT_EQ(ReadFile(fWork + "/put one.wav"), "1");
    EXPECT_EQ(ReadFile(fWork + "/gio one.wav"), "3");
    EXPECT_FALSE(PathExists(fWork + "/put two.wav"));
    EXPECT_TRUE(ours().empty());
    // trash-list goes by the info files, so an empty result shows that these are gone too, not
    // just the trashed files.
    std::string listed = RunCommand({"trash-list"});
    EXPECT_EQ(listed.find(fWork), std::string::npos) << listed;
}

} // namespace
