// The folder watcher against real folders: creates, deletes, renames, sub-folders, and
// silence after Stop.
#include "platform/FolderWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/TempFolder.h"

using namespace platform;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Collects events from the watcher thread; waits for one that matches.
class EventLog {
public:
    // The lambda keeps a bare pointer to this log, so the log must outlive each watcher it is
    // given to. The tests therefore declare the log before the watcher: locals are destroyed in
    // reverse order, which ends the watcher first.
    WatchCallback Callback()
    {
        return [this](const WatchEvent& event) {
            std::lock_guard<std::mutex> lock(fMutex);
            fEvents.push_back(event);
            fCondition.notify_all();
        };
    }

    // Without a third argument the event's newPath must be empty as well, so a Renamed event that
    // carries a target does not match a call with two arguments.
    bool WaitFor(WatchEventKind kind, const std::string& path, const std::string& newPath = {})
    {
        std::unique_lock<std::mutex> lock(fMutex);
        // The predicate runs before the first sleep and scans the whole history, so an event that
        // arrived before this call counts too. That also means the order of events is not checked:
        // Written may be in the log already while a test still waits for Created.
        return fCondition.wait_for(lock, std::chrono::seconds(5), [&] {
            for (const WatchEvent& event : fEvents)
                if (event.kind == kind && event.path == path && event.newPath == newPath)
                    return true;
            return false;
        });
    }

    // Matches on the kind alone, for an event whose path the test does not pin down.
    bool WaitForAny(WatchEventKind kind)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        return fCondition.wait_for(lock, std::chrono::seconds(5), [&] {
            for (const WatchEvent& event : fEvents)
                if (event.kind == kind)
                    return true;
            return false;
        });
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fEvents.size();
    }

private:
    std::mutex fMutex;
    std::condition_variable fCondition;
    std::vector<WatchEvent> fEvents;
};

// The ASSERT macros return from the function they stand in, which is why this helper has to return
// void.
void startWatching(FolderWatcher& watcher, const std::string& path, bool recursive, EventLog& log)
{
    ASSERT_EQ(watcher.Start(path.c_str(), recursive, log.Callback()), 0);
    // Start alone does not mean that the watches are in place. Tests change files after this wait,
    // since an earlier change might go unreported.
    ASSERT_TRUE(watcher.WaitUntilWatching(5000));
}

// One file goes through its whole life in a folder watched without sub-folders. Each step waits
// for its event before the next change is made.
TEST(FolderWatcher, ReportsCreateWriteAttributesRenameDelete)
{
    TempFolder temp;
    EventLog log;
    FolderWatcher watcher;
    startWatching(watcher, temp.Path(), false, log);

    // One call has to give two events: Created for the new name and Written for its content.
    WriteFile(temp / "a.wav", "x");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "a.wav"));
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Written, temp / "a.wav"));
    ASSERT_EQ(chmod((temp / "a.wav").c_str(), 0600), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::AttributesChanged, temp / "a.wav"));
    // Both names lie in the watched folder, so the move is one Renamed event with the old and the
    // new path, not a Deleted and a Created.
    ASSERT_EQ(rename((temp / "a.wav").c_str(), (temp / "b.wav").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Renamed, temp / "a.wav", temp / "b.wav"));
    ASSERT_EQ(unlink((temp / "b.wav").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Deleted, temp / "b.wav"));
    // Without recursion a new sub-folder is still an entry of the watched folder and is reported
    // as one.
    ASSERT_EQ(mkdir((temp / "sub").c_str(), 0755), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "sub"));
}

TEST(FolderWatcher, HalfMovesBecomeDeleteAndCreate)
{
    // Only temp is watched. rename works within one file system, so both folders must lie on the
    // same one; across two it fails with EXDEV and the ASSERT ends the test.
    TempFolder temp, outside;
    WriteFile(temp / "leaving", "x");
    WriteFile(outside / "arriving", "y");
    EventLog log;
    FolderWatcher watcher;
    startWatching(watcher, temp.Path(), true, log);
    // The other end of this move is in a folder without a watch, so no matching half ever arrives.
    // The watcher has to give up pairing it and report a plain Deleted.
    ASSERT_EQ(rename((temp / "leaving").c_str(), (outside / "left").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Deleted, temp / "leaving"));
    ASSERT_EQ(rename((outside / "arriving").c_str(), (temp / "arrived").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "arrived"));
}

TEST(FolderWatcher, FollowsSubFoldersOldAndNew)
{
    TempFolder temp;
    // Both levels exist before Start, so the watcher's first walk has to find them; no create
    // event will announce them.
    ASSERT_EQ(mkdir((temp / "old").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((temp / "old/deeper").c_str(), 0755), 0);
    EventLog log;
    FolderWatcher watcher;
    startWatching(watcher, temp.Path(), true, log);

    WriteFile(temp / "old/deeper/x", "x");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "old/deeper/x"));

    // A new folder is watched; whatever lands in it before the watch is reported too.
    ASSERT_EQ(mkdir((temp / "new").c_str(), 0755), 0);
    // There is deliberately no wait after the mkdir: the file may land before or after the new
    // folder gets its watch, and must be reported in both cases.
    WriteFile(temp / "new/y", "y");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "new/y"));

    // A renamed folder's events carry its new path.
    ASSERT_EQ(rename((temp / "old").c_str(), (temp / "renamed").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Renamed, temp / "old", temp / "renamed"));
    // This folder lies one level below the renamed one. The new path must therefore reach the
    // nested folders too, or the event would still say old/deeper/z.
    WriteFile(temp / "renamed/deeper/z", "z");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "renamed/deeper/z"));
}

TEST(FolderWatcher, NothingAfterStop)
{
    TempFolder temp;
    EventLog log;
    {
        // The inner block destroys the watcher after its explicit Stop, while the log lives on to
        // catch anything delivered late.
        FolderWatcher watcher;
        startWatching(watcher, temp.Path(), true, log);
        WriteFile(temp / "before", "x");
        EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "before"));
        // Changes queued right before the stop must not come through afterwards.
        for (int i = 0; i < 50; ++i)
            WriteFile(temp / ("burst" + std::to_string(i)), "x");
        watcher.Stop();
    }
    // How many of the 50 burst files were reported before the stop depends on timing, so the test
    // compares the count with itself later and not with a fixed number.
    size_t afterStop = log.Count();
    WriteFile(temp / "after", "x");
    // Absence cannot be waited for with a condition, so a fixed pause gives a late event time to
    // show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(log.Count(), afterStop);
}

TEST(FolderWatcher, ManyWatchersShareOneInstance)
{
    TempFolder temp;
    EventLog log;
    // More watchers than a user has inotify instances.
    std::vector<std::unique_ptr<FolderWatcher>> watchers;
    // All 200 watch the same folder, but just the last one, i == 199, writes to the log. The
    // others get an empty callback, wrapped in WatchCallback so that both branches of the
    // conditional have one type.
    for (int i = 0; i < 200; ++i) {
        watchers.push_back(std::make_unique<FolderWatcher>());
        ASSERT_EQ(watchers.back()->Start(temp.Path().c_str(), false, i == 199 ? log.Callback() : WatchCallback([](const WatchEvent&) {})), 0) << i;
    }
    // Leaving watchers do not take the shared watch from the others.
    watchers.erase(watchers.begin(), watchers.begin() + 100);
    // Watchers 0 to 99 are gone now; the logging one has moved to index 99 of the remaining 100
    // and must still see this file.
    WriteFile(temp / "seen", "x");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "seen"));
}

TEST(FolderWatcher, StopDuringTheFirstWalk)
{
    TempFolder temp;
    // The 200 sub-folders give the first walk enough work that a watcher can be destroyed while it
    // is still running.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(mkdir((temp / std::to_string(i)).c_str(), 0755), 0);
    EventLog log;
    // No round waits for the watching to begin: the watcher dies at the closing brace, at whatever
    // point its walk has reached.
    for (int round = 0; round < 5; ++round) {
        FolderWatcher watcher;
        ASSERT_EQ(watcher.Start(temp.Path().c_str(), true, log.Callback()), 0);
    }
    // Watches left behind by a stopped walk would deliver to freed watchers here.
    FolderWatcher last;
    startWatching(last, temp.Path(), true, log);
    WriteFile(temp / "199/x", "x");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "199/x"));
}

TEST(FolderWatcher, MissingFolderIsRefused)
{
    TempFolder temp;
    FolderWatcher watcher;
    // A refusal comes back from Start itself as a negative errno value, and a plain file is told
    // apart from a missing path.
    EXPECT_EQ(watcher.Start((temp / "missing").c_str(), true, [](const WatchEvent&) {}), -ENOENT);
    WriteFile(temp / "file", "x");
    EXPECT_EQ(watcher.Start((temp / "file").c_str(), true, [](const WatchEvent&) {}), -ENOTDIR);
}

TEST(FolderWatcher, MountTableWatcherStartsAndStops)
{
    EventLog log;
    FolderWatcher watcher;
    // A null path selects the mount table in place of a folder. After the explicit Stop the
    // destructor meets a watcher that is already stopped, which must work as well.
    ASSERT_EQ(watcher.Start(nullptr, false, log.Callback()), 0);
    EXPECT_TRUE(watcher.WaitUntilWatching(5000));
    watcher.Stop();
}

// Runs check in a forked child; 77 from it means the system does not allow the setup.
int inChild(int (*check)(const std::string&), const std::string& temp)
{
    // The namespaces that a check enters belong to the child and end with it, so the test process
    // keeps its own mounts and user limits.
    pid_t child = fork();
    // _exit skips the static destructors and exit handlers copied from the parent. The check's
    // return value is the only report: 0 is success and a small number names the step that failed.
    if (child == 0)
        _exit(check(temp));
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which is neither 0 nor 77, so the test fails and is not
    // skipped.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool writeSmallFile(const char* path, const char* text)
{
    int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    // The text goes out in a single write, as files such as uid_map require, and a short write
    // counts as failure.
    bool ok = write(fd, text, strlen(text)) == ssize_t(strlen(text));
    close(fd);
    return ok;
}

// A private mount namespace: mounting and unmounting a tmpfs is seen by a watcher
// without a path.
int reportsMounts(const std::string& temp)
{
    // Making the whole tree private keeps the mount below from spreading to the parent's
    // namespace.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return 77;
    std::string volume = temp + "/volume";
    if (mkdir(volume.c_str(), 0755) != 0)
        return 1;
    EventLog log;
    FolderWatcher watcher;
    if (watcher.Start(nullptr, false, log.Callback()) != 0 || !watcher.WaitUntilWatching(5000))
        return 2;
    if (mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=1m") != 0)
        return 77;
    if (!log.WaitFor(WatchEventKind::MountAdded, volume))
        return 3;
    umount(volume.c_str());
    return log.WaitFor(WatchEventKind::MountRemoved, volume) ? 0 : 4;
}

TEST(FolderWatcher, MountTableWatcherReportsMounts)
{
    TempFolder temp;
    int result = inChild(reportsMounts, temp.Path());
    if (result == 77)
        GTEST_SKIP() << "cannot mount a private tmpfs here";
    EXPECT_EQ(result, 0);
}

// A user namespace whose user may hold only five watches: a tree of ten folders runs
// out, which is reported and remembered, and the watches that were made still work.
int runsOutOfWatches(const std::string& temp)
{
    // Until the map is written the new namespace knows no user: take the id before.
    char map[32];
    // The line maps one id: user 0 inside is our user outside. For user id 1000 it reads "0 1000
    // 1".
    snprintf(map, sizeof(map), "0 %u 1", unsigned(getuid()));
    if (unshare(CLONE_NEWUSER) != 0)
        return 77;
    writeSmallFile("/proc/self/setgroups", "deny");
    // The limit belongs to the new user namespace, so lowering it leaves the parent's alone.
    if (!writeSmallFile("/proc/self/uid_map", map) || !writeSmallFile("/proc/sys/user/max_inotify_watches", "5"))
        return 77;
    for (int i = 0; i < 10; ++i)
        mkdir((temp + "/" + std::to_string(i)).c_str(), 0755);
    EventLog log;
    FolderWatcher watcher;
    if (watcher.Start(temp.c_str(), true, log.Callback()) != 0 || !watcher.WaitUntilWatching(5000))
        return 1;
    // Running out does not make Start or the wait fail. The watcher keeps going with what it has
    // and tells through this flag and a Rescan event.
    if (!watcher.WatchLimitReached())
        return 2;
    if (!log.WaitForAny(WatchEventKind::Rescan))
        return 3;
    // The file lies in the top folder itself, so this passes only when that folder's watch is
    // among those that were made.
    WriteFile(temp + "/top", "x");
    return log.WaitFor(WatchEventKind::Created, temp + "/top") ? 0 : 4;
}

TEST(FolderWatcher, RunningOutOfWatchesIsReported)
{
    TempFolder temp;
    int result = inChild(runsOutOfWatches, temp.Path());
    if (result == 77)
        GTEST_SKIP() << "cannot lower the watch limit here";
    EXPECT_EQ(result, 0);
}

} // namespace
