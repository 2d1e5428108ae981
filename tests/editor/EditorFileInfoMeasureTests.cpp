// The folder measurement of an information panel: totals as find counts them, growing
// totals for a folder of unknown size and kept ones for a known folder, nothing for a
// folder on a network mount, a detach that does not wait for a walk, and job 42 queued once.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "editor/EditorFileInfo.h"
#include "editor/EditorFolderMeasure.h"
#include "files/ContentCache.h"
#include "files/FolderReader.h"
#include "files/FolderSizeReader.h"
#include "tests/editor/EditorFileInfoFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/ProcessorThread.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int64 kSecond = 1000000;

uint64 runFind(const std::string& arguments)
{
    const std::string command = "find " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    uint64 total = 0;
    char line[256];
    while (pipe != nullptr && fgets(line, sizeof line, pipe) != nullptr)
        total += std::strtoull(line, nullptr, 10);
    if (pipe != nullptr)
        pclose(pipe);
    return total;
}

// A tree of 3 levels, 4 folders wide, with files of different sizes.
void makeTree(const std::string& root)
{
    int32 n = 0;
    for (int32 a = 0; a < 4; a++) {
        for (int32 b = 0; b < 3; b++) {
            const std::string folder = root + "/f" + std::to_string(a) + "/g" + std::to_string(b);
            std::filesystem::create_directories(folder);
            for (int32 c = 0; c < 5; c++)
                std::ofstream(folder + "/file" + std::to_string(c) + ".bin") << std::string(size_t(++n * 37), 'x');
        }
    }
    std::filesystem::create_directories(root + "/empty");
}

// A measuring routine the test steps through: each step adds one file of 100 bytes to the
// running totals, then waits for the next step; it ends after the steps it was given.
struct SteppedWalk {
    std::mutex lock;
    std::condition_variable changed;
    int32 allowed = 0;
    int32 taken = 0;
    int32 steps = 3;
    bool ignoreCancel = false;
    bool running = false;

    static SteppedWalk* current;

    static status_t walk(const PString&, uint64& size, uint64& sizeOnDisk, uint64& files, uint64& folders,
        const char* cancel, uint64* runningSize, uint64*, uint64* runningFiles, uint64*)
    {
        SteppedWalk& w = *current;
        std::unique_lock<std::mutex> locker(w.lock);
        w.running = true;
        w.changed.notify_all();
        for (int32 i = 0; i < w.steps; i++) {
            // The cancel byte is set without a notification: it is looked at now and then.
            while (!w.changed.wait_for(locker, std::chrono::milliseconds(20), [&w, cancel] {
                return w.taken < w.allowed || (!w.ignoreCancel && __atomic_load_n(cancel, __ATOMIC_RELAXED) != 0);
            })) {
            }
            if (w.taken >= w.allowed) {
                w.running = false;
                return P_CANCELLED;
            }
            w.taken++;
            if (runningSize != nullptr)
                __atomic_fetch_add(runningSize, 100, __ATOMIC_RELAXED);
            if (runningFiles != nullptr)
                __atomic_fetch_add(runningFiles, 1, __ATOMIC_RELAXED);
            w.changed.notify_all();
        }
        size = sizeOnDisk = uint64(w.steps) * 100;
        files = uint64(w.steps);
        folders = 0;
        w.running = false;
        w.changed.notify_all();
        return P_OK;
    }

    void allow(int32 count)
    {
        std::lock_guard<std::mutex> locker(lock);
        allowed += count;
        changed.notify_all();
    }
    bool waitTaken(int32 count)
    {
        std::unique_lock<std::mutex> locker(lock);
        return changed.wait_for(locker, std::chrono::seconds(10), [this, count] { return taken >= count; });
    }
    bool waitRunning()
    {
        std::unique_lock<std::mutex> locker(lock);
        return changed.wait_for(locker, std::chrono::seconds(10), [this] { return running; });
    }
};
SteppedWalk* SteppedWalk::current = nullptr;

struct SteppedWalkScope {
    explicit SteppedWalkScope(SteppedWalk& walk)
    {
        SteppedWalk::current = &walk;
        SetFolderMeasureFunction(&SteppedWalk::walk);
    }
    ~SteppedWalkScope() { SetFolderMeasureFunction(nullptr); }
};

TEST(FolderMeasureTest, FinalTotalsAreThoseFindCounts)
{
    InfoPanelFixture p;
    const std::string tree = p.f.makeFolder("tree");
    makeTree(tree);
    p.openTab(tree, 5);
    ASSERT_NE(p.showPanel(), nullptr);
    InfoPanelState* state = InfoStateOf(p.panel());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(WaitUntil([state] { return state->measurement->ended.load() > 0; }, 20000));
    p.info->Clock().AdvanceAndSettle(kSecond);

    const uint64 bytes = runFind("'" + tree + "' -type f -printf '%s\\n'");
    const uint64 files = runFind("'" + tree + "' -type f -printf '1\\n'");
    const uint64 folders = runFind("'" + tree + "' -mindepth 1 -type d -printf '1\\n'");
    EXPECT_EQ(files, 60u);
    EXPECT_TRUE(p.waitForRow("Files:", std::to_string(files)));
    EXPECT_TRUE(p.waitForRow("Folders:", std::to_string(folders)));
    EXPECT_TRUE(p.waitForRow("Size:", InfoSizeText(bytes).String()));
    EXPECT_EQ(FolderMeasurement::Get(state->measurement->size), bytes);
}

// A folder of unknown size counts up from 0, and each tick shows where the walk stands.
TEST(FolderMeasureTest, UnknownSizesGrowAtEachTick)
{
    SteppedWalk walk;
    SteppedWalkScope scope(walk);
    InfoPanelFixture p;
    p.openTab(p.f.makeFolder("grow", {"a.txt"}), 1);
    ASSERT_NE(p.showPanel(), nullptr);
    EXPECT_EQ(p.rowText("Files:"), "(Calculating)");
    ASSERT_TRUE(walk.waitRunning());
    for (int32 step = 1; step <= 3; step++) {
        walk.allow(1);
        ASSERT_TRUE(walk.waitTaken(step));
        p.info->Clock().AdvanceAndSettle(kSecond);
        EXPECT_TRUE(p.waitForRow("Files:", std::to_string(step))) << step;
        EXPECT_TRUE(p.waitForRow("Size:", InfoSizeText(uint64(step) * 100).String())) << step;
    }
}

// A folder whose size is known shows it until the new measurement is complete.
TEST(FolderMeasureTest, KnownSizesStayUntilTheMeasurementEnds)
{
    SteppedWalk walk;
    SteppedWalkScope scope(walk);
    InfoPanelFixture p;
    const std::string music = p.f.makeFolder("music");
    p.f.makeFolder("music/drums", {"kick.wav"});
    p.openTab(music, 1);
    // The listing measures the sub-folder on its own thread: its result (one file) is in
    // before the test gives the entry other known sizes, which it would overwrite.
    ASSERT_TRUE(WaitUntil([&p] {
        bool measured = false;
        p.f.onLooper([&p, &measured] {
            const FileInfo* drums = p.tab->FindFileInfo("drums");
            measured = drums != nullptr && LoadEntrySizes(*drums).fileCount == 1
                && (p.tab->folderSizeReader == nullptr || p.tab->folderSizeReader->IsIdle());
        });
        return measured;
    }, 20000)) << "the listing did not measure the sub-folder";
    p.f.onLooper([&p] {
        FileInfo* drums = p.tab->FindFileInfo("drums");
        StoreEntrySizes(*drums, {5000, 5000, 9, 1});
    });
    p.select({"drums"});
    ASSERT_NE(p.showPanel(), nullptr);
    EXPECT_EQ(p.rowText("Files:"), "9");
    ASSERT_TRUE(walk.waitRunning());
    walk.allow(2);
    ASSERT_TRUE(walk.waitTaken(2));
    p.info->Clock().AdvanceAndSettle(kSecond);
    EXPECT_EQ(p.rowText("Files:"), "9");
    EXPECT_EQ(p.rowText("Size:"), InfoSizeText(5000).String());
    walk.allow(1);
    InfoPanelState* state = InfoStateOf(p.panel());
    ASSERT_TRUE(WaitUntil([state] { return state->measurement->ended.load() > 0; }));
    p.info->Clock().AdvanceAndSettle(kSecond);
    EXPECT_TRUE(p.waitForRow("Files:", "3"));
    EXPECT_TRUE(p.waitForRow("Size:", InfoSizeText(300).String()));
}

std::string gNetworkFolder;

TEST(FolderMeasureTest, AFolderOnANetworkMountIsNotMeasured)
{
    InfoPanelFixture p;
    const std::string share = p.f.makeFolder("share", {"a.txt"});
    p.openTab(share, 1);
    gNetworkFolder = share;
    SetNetworkPathTest([](const char* path) { return gNetworkFolder == path; });
    ASSERT_NE(p.showPanel(), nullptr);
    InfoPanelState* state = InfoStateOf(p.panel());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->reader, nullptr);
    PTimerHandle handle;
    EXPECT_FALSE(p.info->Timer()->FindTimer('upca', &handle));
    SetNetworkPathTest(nullptr);
}

// Closing the panel while a walk goes on (one that does not look at the cancel byte)
// returns after the thread's period; the walk then ends into the record it shares.
TEST(FolderMeasureTest, DetachingDoesNotWaitForTheWalk)
{
    SteppedWalk walk;
    walk.ignoreCancel = true;
    walk.steps = 1;
    SteppedWalkScope scope(walk);
    InfoPanelFixture p;
    p.openTab(p.f.makeFolder("long", {"a.txt"}), 1);
    ASSERT_NE(p.showPanel(), nullptr);
    std::shared_ptr<FolderMeasurement> measurement = InfoStateOf(p.panel())->measurement;
    ASSERT_TRUE(walk.waitRunning());
    {
        UIWindowLocker locker(p.info);
        UIElement* root = p.info->RootElement();
        root->RemoveChild(root->ChildAt(0), false);
    }
    EXPECT_TRUE(measurement->IsCancelled());
    EXPECT_EQ(measurement->ended.load(), 0);
    walk.allow(1);
    EXPECT_TRUE(WaitUntil([&measurement] { return measurement->ended.load() == 1; }));
    EXPECT_EQ(FolderMeasurement::Get(measurement->files), 1u);
}

TEST(FolderMeasureTest, Job42IsQueuedOnce)
{
    SteppedWalk walk;
    walk.steps = 1;
    SteppedWalkScope scope(walk);
    InfoPanelFixture p;
    p.openTab(p.f.makeFolder("once", {"a.txt"}), 1);
    ASSERT_NE(p.showPanel(), nullptr);
    ASSERT_TRUE(walk.waitRunning());
    UIWindowLocker locker(p.info);
    ProcessorThread<int32>* reader = InfoStateOf(p.panel())->reader.get();
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->AddJob(kFolderMeasureJob));
    EXPECT_FALSE(reader->AddJob(kFolderMeasureJob));
    walk.allow(2);
}

} // namespace
