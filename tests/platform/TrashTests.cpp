// The freedesktop trash in temporary homes: trashing, listing, restoring, deleting, and
// the per-volume trash of another file system.
#include "platform/Trash.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"

using namespace platform;
using testing_support::PathExists;
using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Lists only the home trash, with "/" as its top folder. The status of ListTrashFolder is not
// looked at, so a listing that fails shows up as missing entries.
std::vector<TrashEntry> listHome()
{
    std::vector<TrashEntry> entries;
    TrashFolder home{HomeTrashDir(), "/", true};
    ListTrashFolder(home, entries);
    return entries;
}

// Each test gets a new fixture. fTemp is declared first because the two environment values are
// built from it, and it is destroyed last.
class TrashTest : public testing::Test {
protected:
    TempFolder fTemp;
    // Both variables point into the temporary folder, so the tests work on a home trash of their
    // own and not on the user's.
    ScopedEnv fHome{"HOME", fTemp / "home"};
    ScopedEnv fDataHome{"XDG_DATA_HOME", fTemp / "home/.local/share"};

    void SetUp() override
    {
        // Only the home folder itself is made: .local/share/Trash is left for MoveToTrash to
        // create. "work" lies beside it in the same temporary folder, so its items go to the home
        // trash.
        ASSERT_EQ(mkdir((fTemp / "home").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((fTemp / "work").c_str(), 0755), 0);
    }
};

TEST_F(TrashTest, TrashesIntoTheHomeTrashWithInfo)
{
    WriteFile(fTemp / "work/kick.wav", "data");
    std::string trashDir, id;
    ASSERT_EQ(MoveToTrash((fTemp / "work/kick.wav").c_str(), &trashDir, &id), 0);
    EXPECT_EQ(trashDir, fTemp / "home/.local/share/Trash");
    EXPECT_EQ(id, "kick.wav");
    EXPECT_FALSE(PathExists(fTemp / "work/kick.wav"));
    EXPECT_EQ(ReadFile(trashDir + "/files/kick.wav"), "data");
    std::string info = ReadFile(trashDir + "/info/kick.wav.trashinfo");
    // rfind from position 0 can match only at the start, which makes this a prefix check; the date
    // itself varies and is left out. It compares the raw path, so the temporary folder's own path
    // must need no percent-encoding.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + fTemp.Path() + "/work/kick.wav\nDeletionDate=", 0), 0u) << info;

    std::vector<TrashEntry> entries = listHome();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].originalPath, fTemp / "work/kick.wav");
    EXPECT_TRUE(entries[0].hasFile);
    EXPECT_TRUE(entries[0].hasDate);
    EXPECT_EQ(entries[0].stat.size, 4u);
}

TEST_F(TrashTest, SameNamesGetTheirOwnEntriesAndRestoreToTheirFolders)
{
    ASSERT_EQ(mkdir((fTemp / "work/a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((fTemp / "work/b").c_str(), 0755), 0);
    WriteFile(fTemp / "work/a/snare.wav", "A");
    WriteFile(fTemp / "work/b/snare.wav", "B");
    std::string idA, idB;
    ASSERT_EQ(MoveToTrash((fTemp / "work/a/snare.wav").c_str(), nullptr, &idA), 0);
    ASSERT_EQ(MoveToTrash((fTemp / "work/b/snare.wav").c_str(), nullptr, &idB), 0);
    // The id names both the stored file and its info file, so two items called snare.wav cannot
    // share one.
    EXPECT_NE(idA, idB);

    TrashEntry entryB;
    // The item returns to the path in its info, not to one formed from the id: B goes back to
    // work/b as snare.wav whatever its id is, and A stays in the trash.
    ASSERT_EQ(ReadTrashEntry(HomeTrashDir(), idB, entryB), 0);
    ASSERT_EQ(RestoreTrashEntry(entryB), 0);
    EXPECT_EQ(ReadFile(fTemp / "work/b/snare.wav"), "B");
    EXPECT_FALSE(PathExists(fTemp / "work/a/snare.wav"));
    EXPECT_FALSE(PathExists(HomeTrashDir() + "/info/" + idB + ".trashinfo"));
    ASSERT_EQ(listHome().size(), 1u);
}

TEST_F(TrashTest, RestoreNeverReplacesAnExistingFile)
{
    WriteFile(fTemp / "work/take.wav", "old");
    std::string id;
    ASSERT_EQ(MoveToTrash((fTemp / "work/take.wav").c_str(), nullptr, &id), 0);
    // Takes the original path again, so the restore has to report -EEXIST, leave the new bytes
    // alone and keep the trashed item for a later try.
    WriteFile(fTemp / "work/take.wav", "new");
    TrashEntry entry;
    ASSERT_EQ(ReadTrashEntry(HomeTrashDir(), id, entry), 0);
    EXPECT_EQ(RestoreTrashEntry(entry), -EEXIST);
    EXPECT_EQ(ReadFile(fTemp / "work/take.wav"), "new");
    EXPECT_EQ(listHome().size(), 1u);
}

TEST_F(TrashTest, RestoreIntoAVanishedFolderKeepsTheItem)
{
    ASSERT_EQ(mkdir((fTemp / "work/gone").c_str(), 0755), 0);
    WriteFile(fTemp / "work/gone/x", "x");
    std::string id;
    ASSERT_EQ(MoveToTrash((fTemp / "work/gone/x").c_str(), nullptr, &id), 0);
    // rmdir works because trashing x left the folder empty. Restoring does not make the folder
    // again: it gives -ENOENT and the entry stays listed.
    ASSERT_EQ(rmdir((fTemp / "work/gone").c_str()), 0);
    TrashEntry entry;
    ASSERT_EQ(ReadTrashEntry(HomeTrashDir(), id, entry), 0);
    EXPECT_EQ(RestoreTrashEntry(entry), -ENOENT);
    EXPECT_EQ(listHome().size(), 1u);
}

TEST_F(TrashTest, DeletesFoldersWithoutFollowingLinks)
{
    ASSERT_EQ(mkdir((fTemp / "keep").c_str(), 0755), 0);
    WriteFile(fTemp / "keep/precious", "p");
    ASSERT_EQ(mkdir((fTemp / "work/kit").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((fTemp / "work/kit/deep").c_str(), 0755), 0);
    WriteFile(fTemp / "work/kit/deep/hat.wav", "h");
    // The link inside the trashed folder leads out to "keep". Deleting must remove the link
    // itself; going through it would take "precious" along.
    ASSERT_EQ(symlink((fTemp / "keep").c_str(), (fTemp / "work/kit/link").c_str()), 0);
    std::string id;
    ASSERT_EQ(MoveToTrash((fTemp / "work/kit").c_str(), nullptr, &id), 0);
    TrashEntry entry;
    ASSERT_EQ(ReadTrashEntry(HomeTrashDir(), id, entry), 0);
    EXPECT_EQ(entry.stat.kind, EntryKind::Folder);
    ASSERT_EQ(DeleteTrashEntry(entry), 0);
    EXPECT_TRUE(listHome().empty());
    EXPECT_FALSE(PathExists(HomeTrashDir() + "/files/" + id));
    EXPECT_EQ(ReadFile(fTemp / "keep/precious"), "p");
}

TEST_F(TrashTest, RefusesRelativeAndMissingPaths)
{
    // Errors are negative errno values: a relative or null path is -EINVAL, while an absolute path
    // with nothing there is -ENOENT.
    EXPECT_EQ(MoveToTrash("relative/path"), -EINVAL);
    EXPECT_EQ(MoveToTrash((fTemp / "work/missing").c_str()), -ENOENT);
    EXPECT_EQ(MoveToTrash(nullptr), -EINVAL);
}

TEST_F(TrashTest, ListingSkipsBrokenInfoFiles)
{
    // The trash is built by hand here, to hold states that MoveToTrash would not leave.
    std::string trash = fTemp / "home/.local/share/Trash";
    std::filesystem::create_directories(trash + "/info");
    std::filesystem::create_directories(trash + "/files");
    // This one does not parse and notes.txt lacks the suffix, so both are skipped. The orphan
    // parses but has no stored file: it is still listed, with hasFile false, so that it can be
    // deleted.
    WriteFile(trash + "/info/bad.trashinfo", "garbage");
    WriteFile(trash + "/info/orphan.trashinfo", "[Trash Info]\nPath=/nowhere/orphan\nDeletionDate=2024-01-01T00:00:00\n");
    WriteFile(trash + "/info/notes.txt", "not an info file");
    std::vector<TrashEntry> entries = listHome();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, "orphan");
    EXPECT_FALSE(entries[0].hasFile);
    // Deleting an entry whose stored file is already gone removes its info.
    EXPECT_EQ(DeleteTrashEntry(entries[0]), 0);
    EXPECT_TRUE(listHome().empty());
}

TEST_F(TrashTest, RemoveTreeLeavesLinkTargets)
{
    ASSERT_EQ(mkdir((fTemp / "target").c_str(), 0755), 0);
    WriteFile(fTemp / "target/f", "f");
    ASSERT_EQ(mkdir((fTemp / "work/t").c_str(), 0755), 0);
    // Removing a tree must unlink this entry without entering the folder it points to.
    ASSERT_EQ(symlink((fTemp / "target").c_str(), (fTemp / "work/t/l").c_str()), 0);
    EXPECT_EQ(RemoveTree((fTemp / "work/t").c_str()), 0);
    EXPECT_FALSE(PathExists(fTemp / "work/t"));
    EXPECT_TRUE(PathExists(fTemp / "target/f"));
    // A missing top folder is reported, not counted as already removed.
    EXPECT_EQ(RemoveTree((fTemp / "work/none").c_str()), -ENOENT);
}

// In a private mount namespace with a tmpfs as a second volume: an item there goes to
// "$topdir/.Trash-$uid" with a path relative to the top folder.
int trashOnOtherVolume(const std::string&, const std::string& volume)
{
    // Each step returns a number of its own, so the result in the test tells which one failed: 4,
    // for example, means that the item was in no listed trash folder.
    WriteFile(volume + "/pad.wav", "pad");
    std::string trashDir, id;
    if (MoveToTrash((volume + "/pad.wav").c_str(), &trashDir, &id) != 0)
        return 1;
    if (trashDir != volume + "/.Trash-" + std::to_string(getuid()))
        return 2;
    // The newlines on both sides match the whole line, so an absolute path ending in pad.wav would
    // not pass.
    if (ReadFile(trashDir + "/info/pad.wav.trashinfo").find("\nPath=pad.wav\n") == std::string::npos)
        return 3;
    bool listed = false;
    // The folders come from ListTrashFolders, so the volume's trash has to be discovered, not just
    // read. The stored "pad.wav" must be joined to the top folder again to give the absolute
    // original path.
    for (const TrashFolder& folder : ListTrashFolders()) {
        std::vector<TrashEntry> entries;
        ListTrashFolder(folder, entries);
        for (const TrashEntry& entry : entries)
            listed = listed || (entry.originalPath == volume + "/pad.wav" && folder.topDir == volume);
    }
    if (!listed)
        return 4;
    TrashEntry entry;
    // Only the trash folder and the id are passed in, so the top folder for the relative path has
    // to be worked out from them.
    if (ReadTrashEntry(trashDir, id, entry) != 0 || RestoreTrashEntry(entry) != 0)
        return 5;
    return ReadFile(volume + "/pad.wav") == "pad" ? 0 : 6;
}

TEST_F(TrashTest, PerVolumeTrashOnAnotherFileSystem)
{
    int result = testing_support::RunWithPrivateVolume(fTemp.Path(), trashOnOtherVolume);
    // Where no private mount is possible the test is skipped and returns here, so this result does
    // not count as a failure of the trash.
    if (result == testing_support::kNoPrivateVolume)
        GTEST_SKIP() << "cannot mount a private tmpfs here";
    EXPECT_EQ(result, 0);
}

} // namespace
