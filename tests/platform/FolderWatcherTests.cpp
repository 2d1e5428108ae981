// The folder watcher against real folders: creates, deletes, renames, sub-folders, and
// silence after Stop.
#include "platform/FolderWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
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
    WatchCallback Callback()
    {
        return [this](const WatchEvent& event) {
            std::lock_guard<std::mutex> lock(fMutex);
            fEvents.push_back(event);
            fCondition.notify_all();
        };
    }

    bool WaitFor(WatchEventKind kind, const std::string& path, const std::string& newPath = {})
    {
        std::unique_lock<std::mutex> lock(fMutex);
        return fCondition.wait_for(lock, std::chrono::seconds(5), [&] {
            for (const WatchEvent& event : fEvents)
                if (event.kind == kind && event.path == path && event.newPath == newPath)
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

void startWatching(FolderWatcher& watcher, const std::string& path, bool recursive, EventLog& log)
{
    ASSERT_EQ(watcher.Start(path.c_str(), recursive, log.Callback()), 0);
    ASSERT_TRUE(watcher.WaitUntilWatching(5000));
}

TEST(FolderWatcher, ReportsCreateWriteAttributesRenameDelete)
{
    TempFolder temp;
    EventLog log;
    FolderWatcher watcher;
    startWatching(watcher, temp.Path(), false, log);

    WriteFile(temp / "a.wav", "x");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "a.wav"));
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Written, temp / "a.wav"));
    ASSERT_EQ(chmod((temp / "a.wav").c_str(), 0600), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::AttributesChanged, temp / "a.wav"));
    ASSERT_EQ(rename((temp / "a.wav").c_str(), (temp / "b.wav").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Renamed, temp / "a.wav", temp / "b.wav"));
    ASSERT_EQ(unlink((temp / "b.wav").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Deleted, temp / "b.wav"));
    ASSERT_EQ(mkdir((temp / "sub").c_str(), 0755), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "sub"));
}

TEST(FolderWatcher, HalfMovesBecomeDeleteAndCreate)
{
    TempFolder temp, outside;
    WriteFile(temp / "leaving", "x");
    WriteFile(outside / "arriving", "y");
    EventLog log;
    FolderWatcher watcher;
    startWatching(watcher, temp.Path(), true, log);
    ASSERT_EQ(rename((temp / "leaving").c_str(), (outside / "left").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Deleted, temp / "leaving"));
    ASSERT_EQ(rename((outside / "arriving").c_str(), (temp / "arrived").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "arrived"));
}

TEST(FolderWatcher, FollowsSubFoldersOldAndNew)
{
    TempFolder temp;
    ASSERT_EQ(mkdir((temp / "old").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((temp / "old/deeper").c_str(), 0755), 0);
    EventLog log;
    FolderWatcher watcher;
    startWatching(watcher, temp.Path(), true, log);

    WriteFile(temp / "old/deeper/x", "x");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "old/deeper/x"));

    // A new folder is watched; whatever lands in it before the watch is reported too.
    ASSERT_EQ(mkdir((temp / "new").c_str(), 0755), 0);
    WriteFile(temp / "new/y", "y");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "new/y"));

    // A renamed folder's events carry its new path.
    ASSERT_EQ(rename((temp / "old").c_str(), (temp / "renamed").c_str()), 0);
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Renamed, temp / "old", temp / "renamed"));
    WriteFile(temp / "renamed/deeper/z", "z");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "renamed/deeper/z"));
}

TEST(FolderWatcher, NothingAfterStop)
{
    TempFolder temp;
    EventLog log;
    {
        FolderWatcher watcher;
        startWatching(watcher, temp.Path(), true, log);
        WriteFile(temp / "before", "x");
        EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "before"));
        // Changes queued right before the stop must not come through afterwards.
        for (int i = 0; i < 50; ++i)
            WriteFile(temp / ("burst" + std::to_string(i)), "x");
        watcher.Stop();
    }
    size_t afterStop = log.Count();
    WriteFile(temp / "after", "x");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(log.Count(), afterStop);
}

TEST(FolderWatcher, ManyWatchersShareOneInstance)
{
    TempFolder temp;
    EventLog log;
    // More watchers than a user has inotify instances.
    std::vector<std::unique_ptr<FolderWatcher>> watchers;
    for (int i = 0; i < 200; ++i) {
        watchers.push_back(std::make_unique<FolderWatcher>());
        ASSERT_EQ(watchers.back()->Start(temp.Path().c_str(), false, i == 199 ? log.Callback() : WatchCallback([](const WatchEvent&) {})), 0) << i;
    }
    // Leaving watchers do not take the shared watch from the others.
    watchers.erase(watchers.begin(), watchers.begin() + 100);
    WriteFile(temp / "seen", "x");
    EXPECT_TRUE(log.WaitFor(WatchEventKind::Created, temp / "seen"));
}

TEST(FolderWatcher, MissingFolderIsRefused)
{
    TempFolder temp;
    FolderWatcher watcher;
    EXPECT_EQ(watcher.Start((temp / "missing").c_str(), true, [](const WatchEvent&) {}), -ENOENT);
    WriteFile(temp / "file", "x");
    EXPECT_EQ(watcher.Start((temp / "file").c_str(), true, [](const WatchEvent&) {}), -ENOTDIR);
}

TEST(FolderWatcher, MountTableWatcherStartsAndStops)
{
    EventLog log;
    FolderWatcher watcher;
    ASSERT_EQ(watcher.Start(nullptr, false, log.Callback()), 0);
    EXPECT_TRUE(watcher.WaitUntilWatching(5000));
    watcher.Stop();
}

} // namespace
