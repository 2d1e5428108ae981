// Change watchers against real folders: the events a tab sees, and silence after removal.
#include "files/ChangeWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// One call of the change function. Both paths are copied into strings, so they outlast the
// pointers of the call; neither pointer may be null.
struct Change {
    FSChangeEvent event;
    std::string first, second;
};

// Keeps each reported change in the order it came in. fMutex guards the list, so reports may
// arrive on a thread other than the one that waits and counts.
class ChangeLog {
public:
    ChangeFunction Function()
    {
        // The function holds a bare pointer to the log, so the log must outlive the watchers that
        // use it. The tests declare the log before the set for this reason: the set is destroyed
        // first.
        return [this](FSChangeEvent event, const char* first, const char* second) {
            std::lock_guard<std::mutex> lock(fMutex);
            fChanges.push_back({event, first, second});
            fCondition.notify_all();
        };
    }

    // Looks through the whole history, so a change that came in before the call counts too, and a
    // match is not used up. The order of changes is therefore not tested. Leaving out the second
    // path demands an empty one.
    bool WaitFor(FSChangeEvent event, const std::string& first, const std::string& second = {})
    {
        std::unique_lock<std::mutex> lock(fMutex);
        return fCondition.wait_for(lock, std::chrono::seconds(5), [&] {
            // The event must be equal, not just share a bit: a create reported together with
            // another event in one call would not match.
            for (const Change& change : fChanges)
                if (change.event == event && change.first == first && change.second == second)
                    return true;
            return false;
        });
    }

    bool Saw(FSChangeEvent events)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        for (const Change& change : fChanges)
            if (change.event & events)
                return true;
        return false;
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fChanges.size();
    }

private:
    std::mutex fMutex;
    std::condition_variable fCondition;
    std::vector<Change> fChanges;
};

constexpr FSChangeEvent kTabMask = 0x7F81F;

TEST(ChangeWatcher, ReportsWhatATabNeeds)
{
    TempFolder temp;
    // Made before the watch starts, so the rename further down concerns a subfolder that was there
    // from the beginning.
    ASSERT_EQ(mkdir((temp / "sub").c_str(), 0755), 0);
    ChangeLog log;
    ChangeWatcherSet set;
    ChangeWatcher* watcher = set.AddWatcher(temp.Path().c_str(), true, log.Function(), kTabMask | FS_UPDATEITEM);
    ASSERT_TRUE(watcher->IsRegistered());
    // Files are touched after this point, as a change made before the watch runs might go
    // unreported and the wait would time out.
    ASSERT_TRUE(watcher->WaitUntilWatching(5000));

    WriteFile(temp / "take.wav", "x");
    EXPECT_TRUE(log.WaitFor(FS_CREATE, temp / "take.wav"));
    EXPECT_TRUE(log.WaitFor(FS_UPDATEITEM, temp / "take.wav"));
    ASSERT_EQ(rename((temp / "take.wav").c_str(), (temp / "take 2.wav").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(FS_RENAMEITEM, temp / "take.wav", temp / "take 2.wav"));
    ASSERT_EQ(rename((temp / "sub").c_str(), (temp / "folder").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(FS_RENAMEFOLDER, temp / "sub", temp / "folder"));
    // The path must come back below "folder", not "sub": the watcher has to follow the subfolder
    // under its new name.
    WriteFile(temp / "folder/inner.wav", "y");
    EXPECT_TRUE(log.WaitFor(FS_CREATE, temp / "folder/inner.wav"));
    ASSERT_EQ(mkdir((temp / "new").c_str(), 0755), 0);
    EXPECT_TRUE(log.WaitFor(FS_MKDIR, temp / "new"));
    ASSERT_EQ(rmdir((temp / "new").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(FS_RMDIR, temp / "new"));
    ASSERT_EQ(std::remove((temp / "folder/inner.wav").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(FS_DELETE, temp / "folder/inner.wav"));
    ASSERT_EQ(chmod((temp / "take 2.wav").c_str(), 0600), 0);
    EXPECT_TRUE(log.WaitFor(FS_ATTRIBUTES, temp / "take 2.wav"));
}

TEST(ChangeWatcher, MaskFiltersAndFreeSpaceIsNeverReported)
{
    ChangeLog log;
    // With every bit set in the mask, whatever is still held back is held back by Notify itself.
    ChangeWatcher watcher(log.Function(), 0xFFFFFFFF);
    watcher.Notify(FS_FREESPACE, "/", "");
    watcher.Notify(FS_UPDATEIMAGE, "/", "");
    // One unwanted bit drops the whole call, although the create alone would pass the mask.
    watcher.Notify(FS_CREATE | FS_SERVERDISCONNECT, "/x", "");
    EXPECT_EQ(log.Count(), 0u);
    ChangeWatcher createsOnly(log.Function(), FS_CREATE);
    createsOnly.Notify(FS_DELETE, "/x", "");
    EXPECT_EQ(log.Count(), 0u);
    createsOnly.Notify(FS_CREATE, "/x", "");
    // Read without waiting, so Notify has to call the function before it returns.
    EXPECT_EQ(log.Count(), 1u);
}

TEST(ChangeWatcher, NothingAfterRemoval)
{
    TempFolder temp;
    ChangeLog log;
    ChangeWatcherSet set;
    ChangeWatcher* watcher = set.AddWatcher(temp.Path().c_str(), true, log.Function(), kTabMask);
    ASSERT_TRUE(watcher->WaitUntilWatching(5000));
    for (int i = 0; i < 100; ++i)
        WriteFile(temp / ("queued " + std::to_string(i)), "");
    set.RemoveWatcher(watcher);
    EXPECT_EQ(set.CountWatchers(), 0);
    // How many of the hundred files were reported by now is left open; the count is just compared
    // with itself later.
    size_t afterRemoval = log.Count();
    WriteFile(temp / "later", "");
    // Silence cannot be waited for, so a late report gets a short time to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(log.Count(), afterRemoval);
    // A watcher that is not in the set is left alone.
    ChangeWatcher stranger(log.Function(), kTabMask);
    // The stranger lives on the stack: a set that deleted it would have it destroyed twice.
    set.RemoveWatcher(&stranger);
}

TEST(ChangeWatcher, MissingFolderLeavesItUnregistered)
{
    TempFolder temp;
    ChangeLog log;
    ChangeWatcherSet set;
    ChangeWatcher* watcher = set.AddWatcher((temp / "missing").c_str(), true, log.Function(), kTabMask);
    // A failed watch still gives a watcher, which stays in the set and is counted; IsRegistered
    // tells the failure.
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(watcher->IsRegistered());
    EXPECT_EQ(set.CountWatchers(), 1);
    ChangeWatcher* drives = set.AddWatcher(nullptr, true, log.Function(), 0x1E0);
    EXPECT_TRUE(drives->IsRegistered());
}

TEST(ChangeWatcher, FollowsTheTrash)
{
    TempFolder temp;
    // Set before the watcher is added, because "#trash" is resolved through this variable to
    // data/Trash/files.
    testing_support::ScopedEnv dataHome("XDG_DATA_HOME", temp / "data");
    std::filesystem::create_directories(temp / "data/Trash/files");
    ChangeLog log;
    ChangeWatcherSet set;
    ChangeWatcher* watcher = set.AddWatcher("#trash", true, log.Function(), kTabMask);
    ASSERT_TRUE(watcher->IsRegistered());
    ASSERT_TRUE(watcher->WaitUntilWatching(5000));
    WriteFile(temp / "data/Trash/files/gone.wav", "");
    // The change carries the real path, not one below "#trash".
    EXPECT_TRUE(log.WaitFor(FS_CREATE, temp / "data/Trash/files/gone.wav"));
}

} // namespace
