// The program asked to end with SIGTERM (as a session's end or `kill` asks) at any moment from
// its start to its window's first frame and after: it ends within two seconds, and its
// settings, "last_state" and folder cache files are each the one it had or a whole new one.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "core/SettingsFile.h"
#include "files/CacheIndexFile.h"
#include "files/ContentCache.h"
#include "files/FolderCache.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
using testing_support::XvfbServer;

// Runs the built program as a child process on a virtual X display and sends it SIGTERM at 20
// moments of its start. A first, undisturbed run fills the home folder and gives the snapshot to
// compare with. After each later run files() takes a new snapshot, and a file whose bytes changed
// has to pass readsBack(). That snapshot then becomes the old state for the next round, so the
// runs build on each other's files.
constexpr const char* kTitle = "Plimo v1.2.3 (x64)";

// The files a quit writes, by path, with their bytes.
using Files = std::map<std::string, std::string>;

// Chooses the reader by file name and takes any other name for a folder's cache record. The
// settings and "last_state" are read again from the path, the cache files from the bytes given, so
// the program must have ended before this is called.
bool readsBack(const std::string& path, const std::string& bytes)
{
    const std::string name = fs::path(path).filename();
    if (name == "settings") {
        PMessage settings;
        return ReadSettingsFile(path.c_str(), settings) == P_OK;
    }
    if (name == "last_state") {
        const editor_tests::LastState state = editor_tests::ReadLastState(path);
        // The number of windows read has to match the number the file declares, so a file that
        // stops early fails.
        return state.magic == uint32('PLIM') && state.count >= 1 && int32(state.windows.size()) == state.count;
    }
    if (name == "index.dat") {
        std::vector<ContentCacheIndexEntry> entries;
        int32 nextId = 0;
        bool whole = false;
        // A successful parse is not enough: the index must also be reported as whole and hold an
        // entry.
        return ParseCacheIndex(reinterpret_cast<const uint8*>(bytes.data()), int64(bytes.size()), entries, nextId, &whole)
            && whole && !entries.empty();
    }
    auto buffer = std::make_unique<PBuffer>();
    // Room for all the bytes has to exist before memcpy fills the buffer.
    buffer->Reserve(int32(bytes.size()), 0);
    std::memcpy(buffer->Data(), bytes.data(), bytes.size());
    FolderCache folder("/", nullptr);
    return folder.Read(std::move(buffer)) == P_OK && !folder.RecordDamaged() && folder.CountFiles() > 0;
}

class ProgramSignal : public testing::Test {
protected:
    ProgramSignal()
    {
        testing_support::PrepareProgramHome(fHome.Path());
        fs::create_directories(fLoops);
        for (int i = 0; i < 40; ++i)
            WriteFile(fLoops + "/loop" + std::to_string(i) + ".txt", "loop " + std::to_string(i));
    }

    std::unique_ptr<ChildProcess> start()
    {
        return std::make_unique<ChildProcess>(std::vector<std::string>{PLIMO_PROGRAM},
            testing_support::ProgramEnvironment(fHome.Path(), fServer.Name()));
    }
    std::string settingsFolder() const { return fHome / "Documents/Plimo/Settings"; }
    std::string cacheFolder() const { return fHome / "Documents/Plimo/FolderCache"; }
    // Takes a snapshot of path and bytes. A missing file has no entry, which keeps it apart from
    // an empty one.
    Files files() const
    {
        Files found;
        for (const char* name : {"settings", "last_state"}) {
            const std::string path = settingsFolder() + "/" + name;
            if (fs::exists(path))
                found[path] = ReadFile(path);
        }
        // Iterating over a folder that does not exist would throw, and an early run may not have
        // made it yet.
        if (fs::exists(cacheFolder())) {
            for (const fs::directory_entry& entry : fs::directory_iterator(cacheFolder()))
                found[entry.path()] = ReadFile(entry.path());
        }
        return found;
    }

    // Members are initialised in this order, and fLoops is built from fHome, so fHome has to stay
    // first.
    TempFolder fHome;
    const std::string fLoops = fHome / "Loops";
    XvfbServer fServer{"1280x800x24"};
};

TEST_F(ProgramSignal, EndsSoonAtEveryMomentAndLeavesEachFileOldOrWhole)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    Display* display = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(display, nullptr);
    // A window can vanish between being listed and being asked about, and Xlib's default error
    // handler would end the test process.
    testing_support::IgnoreXErrors();

    // A first run with a window on the folder writes every file once.
    WriteFile(settingsFolder() + "/last_state",
        editor_tests::LastStateFile({editor_tests::StateRecord({60, 60, 800, 500, false, {fLoops}})}));
    auto first = start();
    ASSERT_TRUE(WaitUntil([&] { return testing_support::FindShownWindow(display, kTitle) != 0; }, 20000));
    // Gives the program time after its window appears to read the folder, so that this run has a
    // cache to write.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(first->Pid(), SIGTERM);
    ASSERT_EQ(first->Wait(10000), 0);
    Files before = files();
    ASSERT_TRUE(before.count(settingsFolder() + "/settings"));
    ASSERT_TRUE(before.count(settingsFolder() + "/last_state"));
    // The settings, "last_state" and at least two files in the cache folder.
    ASSERT_GE(before.size(), 4u) << "no folder cache was written";

    // From the exec on, past the first frame (about a second here) to well after it.
    for (int moment = 0; moment < 20; ++moment) {
        // From 0 ms to 19 * 175 = 3325 ms after the start.
        const int milliseconds = moment * 175;
        SCOPED_TRACE("SIGTERM " + std::to_string(milliseconds) + " ms after the start");
        auto program = start();
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        kill(program->Pid(), SIGTERM);
        const auto asked = std::chrono::steady_clock::now();
        // Waits well past the two-second limit, so a slow end is reported with its time and only a
        // real hang gives -1.
        const int status = program->Wait(10000);
        const auto took = std::chrono::steady_clock::now() - asked;
        // Unlike in the first run, status 0 is not asked for: a SIGTERM that comes before the
        // program has set a handler ends it by the default action.
        EXPECT_NE(status, -1) << "still running 10 s after SIGTERM";
        EXPECT_LT(took, std::chrono::seconds(2));
        const Files after = files();
        // No file may disappear, while new ones may be added.
        for (const auto& [path, bytes] : before)
            EXPECT_TRUE(after.count(path)) << path << " went";
        for (const auto& [path, bytes] : after) {
            const auto old = before.find(path);
            // Unchanged bytes are the old file. A changed file, or one without an earlier version,
            // has to read back whole.
            if (old != before.end() && old->second == bytes)
                continue;
            EXPECT_TRUE(readsBack(path, bytes)) << path << " is neither the old file nor a whole new one";
        }
        before = after;
        // The window of this run is gone before the next starts.
        WaitUntil([&] { return testing_support::FindShownWindow(display, kTitle) == 0; }, 5000);
    }
    XCloseDisplay(display);
}

} // namespace
