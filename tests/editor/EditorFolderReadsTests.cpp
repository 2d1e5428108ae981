// A tab's refresh over a folder that does not answer: the window goes on drawing and taking
// its work, says after a second that the folder is not answering, and fills the list in once
// the read returns. Once with the platform's folder opening made to block, once with a FUSE
// file system that never answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "core/PThread.h"
#include "core/SystemTime.h"
#include "platform/DirectoryReader.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/BitmapPNG.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PicturePath.h"
#include "files/FolderSizeReader.h"
#include "tests/support/WaitUntil.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotAnswering = "The folder is not answering.";

// The platform's folder opening for one path blocks until released, as on a mount that does
// not answer. State of the hook, which has no argument for it.
struct BlockedOpens {
    std::mutex lock;
    std::condition_variable changed;
    std::string path;
    bool released = false;
    int32 waiting = 0;
};

BlockedOpens& blocked()
{
    static BlockedOpens opens;
    return opens;
}

void blockingOpen(const char* path)
{
    BlockedOpens& opens = blocked();
    std::unique_lock<std::mutex> locker(opens.lock);
    if (opens.released || opens.path != path)
        return;
    ++opens.waiting;
    opens.changed.notify_all();
    opens.changed.wait(locker, [&] { return opens.released; });
    --opens.waiting;
    opens.changed.notify_all();
}

class BlockOpensOf {
public:
    explicit BlockOpensOf(const std::string& path)
    {
        {
            std::lock_guard<std::mutex> locker(blocked().lock);
            blocked().path = path;
            blocked().released = false;
        }
        platform::SetFolderOpenHook(blockingOpen);
    }
    ~BlockOpensOf()
    {
        Release();
        platform::SetFolderOpenHook(nullptr);
    }
    bool WaitForAWaiter()
    {
        std::unique_lock<std::mutex> locker(blocked().lock);
        return blocked().changed.wait_for(locker, std::chrono::seconds(10), [] { return blocked().waiting > 0; });
    }
    // Lets every waiter go and waits until none is inside any more.
    void Release()
    {
        std::unique_lock<std::mutex> locker(blocked().lock);
        blocked().released = true;
        blocked().changed.notify_all();
        EXPECT_TRUE(blocked().changed.wait_for(locker, std::chrono::seconds(10), [] { return blocked().waiting == 0; }));
    }
};

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

int64 microsecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

// The window draws and runs the work it is handed within 100 ms: the best of a few tries, as
// a loaded machine may hold up any one of them (a window that waited for the folder would
// hold up all of them).
void expectResponsive(EditorWindowFixture& f)
{
    int64 draw = INT64_MAX;
    int64 work = INT64_MAX;
    for (int i = 0; i < 5; ++i) {
        draw = std::min(draw, microsecondsOf([&] { f.window->DrawPass(); }));
        bool ran = false;
        work = std::min(work, microsecondsOf([&] { ran = f.onLooper([] {}, 1000); }));
        EXPECT_TRUE(ran);
        Snooze(50000);
    }
    EXPECT_LT(draw, 100000);
    EXPECT_LT(work, 100000);
}

// The message goes with a fade, which runs on the test window's clock.
bool notAnsweringShows(EditorWindowFixture& f)
{
    f.window->Clock().Advance(500000);
    f.window->Tick();
    return contains(f.notifications(), kNotAnswering);
}

// The tab's folder-size worker has nothing to do.
bool readerIdle(EditorWindowFixture& f, TabSet::TabInfo* tab)
{
    bool idle = false;
    f.onLooper([&] { idle = !tab->folderSizeReader || tab->folderSizeReader->IsIdle(); });
    return idle;
}

TabSet::TabInfo* openTab(EditorWindowFixture& f, const std::string& folder)
{
    f.open();
    f.editor->OpenNewTab(folder.c_str(), true);
    TabSet::TabInfo* tab = f.tab(0);
    EXPECT_TRUE(WaitUntil([&] { return contains(f.rowNames(tab), "b.wav"); }));
    return tab;
}

void refresh(EditorWindowFixture& f, TabSet::TabInfo* tab)
{
    f.window->PostLambda([&f, tab] { f.editor->RefreshTabList(tab, true, false); });
}

TEST(EditorFolderReadsTest, ARefreshNeverWaitsForAFolderThatDoesNotAnswer)
{
    const struct {
        const char* blocked; // below the tab's folder; "" for the folder itself
        bool listingWaits;   // the listing's own read blocks, not a folder-size job
    } cases[] = {{"", true}, {"sub", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("blocked: ") + c.blocked);
        EditorWindowFixture f;
        const std::string folder = f.makeFolder("music", {"a.wav", "b.wav"});
        f.makeFolder("music/sub", {"inner.wav"});
        TabSet::TabInfo* tab = openTab(f, folder);
        BlockOpensOf block(c.listingWaits ? folder : folder + "/sub");
        if (!c.listingWaits) {
            // The refresh measures the sub-folder again, and that job waits.
            refresh(f, tab);
            ASSERT_TRUE(block.WaitForAWaiter());
        }
        std::ofstream(folder + "/c.wav") << "new";
        refresh(f, tab);
        if (c.listingWaits)
            ASSERT_TRUE(block.WaitForAWaiter());
        expectResponsive(f);
        if (c.listingWaits) {
            EXPECT_FALSE(contains(f.rowNames(tab), "c.wav"));
            EXPECT_TRUE(WaitUntil([&] { return contains(f.notifications(), kNotAnswering); }));
            expectResponsive(f);
            // For a person to look at: the window as it says so.
            f.window->Clock().Advance(500000);
            f.window->Tick();
            f.window->DrawPass();
            WriteBitmapPNG(*f.window->Surface(), testing_support::PicturePath("folder_not_answering.png").c_str());
            block.Release();
        } else {
            EXPECT_FALSE(contains(f.notifications(), kNotAnswering));
        }
        EXPECT_TRUE(WaitUntil([&] { return contains(f.rowNames(tab), "c.wav"); }));
        EXPECT_TRUE(WaitUntil([&] { return !notAnsweringShows(f); }));
        block.Release();
        EXPECT_TRUE(WaitUntil([&] { return readerIdle(f, tab); }));
    }
}

// A FUSE file system that takes every request and answers none (fusepy on libfuse). A test
// process killed while one of its threads waits for an answer cannot end before the file
// system does: it ends once that process is a zombie.
constexpr const char* kSilentFileSystem = R"(import os, sys, threading, time
from fusepy import FUSE, Operations
parent = os.getppid()
def follow_parent():
    while True:
        try:
            with open('/proc/%d/stat' % parent) as stat:
                if stat.read().rsplit(')', 1)[1].split()[0] == 'Z':
                    os._exit(1)
        except OSError:
            os._exit(1)
        time.sleep(0.2)
threading.Thread(target=follow_parent, daemon=True).start()
class Silent(Operations):
    def __call__(self, op, *args):
        if op in ('init', 'destroy'):
            return super().__call__(op, *args)
        threading.Event().wait()
FUSE(Silent(), sys.argv[1], foreground=True, nothreads=False)
)";

bool mounted(const std::string& path)
{
    std::ifstream mounts("/proc/self/mounts");
    std::string device, point;
    std::string rest;
    while (mounts >> device >> point && std::getline(mounts, rest)) {
        if (point == path)
            return true;
    }
    return false;
}

TEST(EditorFolderReadsTest, AFuseMountThatNeverAnswersLeavesTheWindowFree)
{
    if (access("/dev/fuse", R_OK | W_OK) != 0)
        GTEST_SKIP() << "no /dev/fuse here: FUSE file systems cannot be mounted";
    if (system("/usr/bin/python3 -c 'import fusepy' 2>/dev/null") != 0)
        GTEST_SKIP() << "Debian's python3-fusepy is not installed";
    EditorWindowFixture f;
    const std::string folder = f.makeFolder("music", {"a.wav", "b.wav"});
    const std::string mountPoint = f.makeFolder("music/mount");
    TabSet::TabInfo* tab = openTab(f, folder);
    // The mount point was measured while it was a plain folder.
    EXPECT_TRUE(WaitUntil([&] { return readerIdle(f, tab); }));

    const std::string script = f.files / "silent.py";
    std::ofstream(script) << kSilentFileSystem;
    testing_support::ChildProcess fileSystem({"/usr/bin/python3", script, mountPoint}, {});
    if (!WaitUntil([&] { return mounted(mountPoint); }, 10000))
        GTEST_SKIP() << "the FUSE file system could not be mounted here";
    // Whatever the test's end: the mount goes before its folder, and the file system's end
    // makes every request still waiting for it fail.
    struct Unmount {
        std::string point;
        pid_t pid;
        bool done = false;
        void operator()()
        {
            if (done)
                return;
            done = true;
            EXPECT_EQ(system(("fusermount -uz '" + point + "'").c_str()), 0);
            kill(pid, SIGKILL);
        }
        ~Unmount() { (*this)(); }
    } unmount{mountPoint, fileSystem.Pid()};

    // Listing the folder reads the mount point's metadata, which the file system never gives.
    std::ofstream(folder + "/c.wav") << "new";
    refresh(f, tab);
    expectResponsive(f);
    EXPECT_FALSE(contains(f.rowNames(tab), "c.wav"));
    EXPECT_TRUE(WaitUntil([&] { return contains(f.notifications(), kNotAnswering); }));
    expectResponsive(f);

    unmount();
    EXPECT_TRUE(WaitUntil([&] { return contains(f.rowNames(tab), "c.wav"); }));
    EXPECT_TRUE(WaitUntil([&] { return !notAnsweringShows(f); }));
    EXPECT_TRUE(WaitUntil([&] { return readerIdle(f, tab); }));
}

} // namespace
