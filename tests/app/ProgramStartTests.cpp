// The plimo program as a user starts it: one instance per user, later starts handing it
// their arguments and ending without touching the settings, the first and later runs on
// a 1920-pixel screen, and the settings written at quit.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/InstanceHandover.h"
#include "core/PMessage.h"
#include "core/SettingsFile.h"
#include "platform/SingleInstance.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MessageInbox.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::XvfbServer;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";

void sleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A user's home with a private runtime folder; every start shares both.
class ProgramStart : public testing::Test {
protected:
    ProgramStart() { chmod(fHome.Path().c_str(), 0700); }

    std::vector<std::string> environment(const std::string& display) const
    {
        std::vector<std::string> variables = {"HOME=" + fHome.Path(),
            "XDG_RUNTIME_DIR=" + fHome.Path(), "XDG_CONFIG_HOME=" + fHome / "config",
            "PATH=/usr/bin:/bin", "LSAN_OPTIONS=detect_leaks=0"};
        variables.push_back(display.empty() ? "SDL_VIDEODRIVER=dummy" : "DISPLAY=" + display);
        for (const std::string& variable : testing_support::ProgramSanitizerEnvironment())
            variables.push_back(variable);
        return variables;
    }
    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments,
        const std::string& display = std::string()) const
    {
        std::vector<std::string> argv = {PLIMO_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(argv, environment(display));
    }
    // The instance listens once it holds the lock and its socket exists.
    bool waitForInstance() const
    {
        return WaitUntil([this] { return access((fHome / "plimo/mutex.Plimo").c_str(), F_OK) == 0; }, 10000);
    }
    std::string settingsPath() const { return fHome / "Documents/Plimo/Settings/settings"; }
    PMessage storedContext() const
    {
        PMessage settings, context;
        EXPECT_EQ(ReadSettingsFile(settingsPath().c_str(), settings), P_OK);
        EXPECT_EQ(settings.FindMessage("app_context", &context), P_OK);
        return context;
    }

    TempFolder fHome;
};

Window waitForWindow(Display* display, const char* title)
{
    Window window = 0;
    WaitUntil([&] { return (window = testing_support::FindShownWindow(display, title)) != 0; }, 10000);
    return window;
}

// The position of the top-level window (or the top-level window holding it) in the
// stacking order, bottom first; -1 when it is not there.
int stackingIndex(Display* display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    for (;;) {
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return -1;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            break;
        window = parent;
    }
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return -1;
    int index = -1;
    for (unsigned int i = 0; i < count; ++i)
        if (children[i] == window)
            index = int(i);
    if (children != nullptr)
        XFree(children);
    return index;
}

struct FileStamp {
    std::string bytes;
    timespec modified{};
    bool operator==(const FileStamp& other) const
    {
        return bytes == other.bytes && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileStamp stampOf(const std::string& path)
{
    FileStamp stamp;
    stamp.bytes = ReadFile(path);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0)
        stamp.modified = info.st_mtim;
    return stamp;
}

TEST_F(ProgramStart, RunsOnAWideScreenAndASecondStartChangesNothing)
{
    XvfbServer server("1920x1080x24");
    if (server.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    testing_support::IgnoreXErrors();

    // First run: quitting writes every preference; the 1920-pixel screen gives the font
    // size delta 2 and the colours are backed up before the default theme is applied.
    auto first = start({}, server.Name());
    Window window = waitForWindow(display, kTitle);
    ASSERT_NE(window, 0u) << "no window titled \"" << kTitle << "\"";
    testing_support::AskToClose(display, window);
    ASSERT_EQ(first->Wait(10000), 0);
    PMessage context = storedContext();
    float delta = 0;
    EXPECT_EQ(context.FindFloat("font_size_delta", &delta), P_OK);
    EXPECT_EQ(delta, 2.0f);
    EXPECT_EQ(context.GetInt32("auto_set_font_size"), 0);
    EXPECT_EQ(context.GetInt32("number_of_last_closed_tabs"), 30);
    EXPECT_TRUE(std::filesystem::exists(fHome / "Documents/Plimo/Settings/Backup.PlTheme"));
    std::filesystem::remove(fHome / "Documents/Plimo/Settings/Backup.PlTheme");

    // The instance again, and a second start while it runs.
    auto instance = start({}, server.Name());
    window = waitForWindow(display, kTitle);
    ASSERT_NE(window, 0u);
    FileStamp before = stampOf(settingsPath());
    // Another program's window covers it; the second start brings it to the front.
    Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1920, 1080, 0,
        0, 0);
    XMapRaised(display, cover);
    XSync(display, False);
    // SDL raises its window again while it finishes showing it, which on a busy machine can
    // take seconds: the cover is raised until it has stayed on top for half a second. A window
    // being mapped is briefly not in the stack (-1), which does not count as covered.
    const auto coverOnTop = [&] {
        const int below = stackingIndex(display, window);
        return below >= 0 && below < stackingIndex(display, cover);
    };
    for (int i = 0, below = 0; i < 1000 && below < 50; ++i) {
        below = coverOnTop() ? below + 1 : 0;
        if (below == 0) {
            XRaiseWindow(display, cover);
            XSync(display, False);
        }
        sleepMs(10);
    }
    ASSERT_LT(stackingIndex(display, window), stackingIndex(display, cover));
    auto second = start({fHome / "Music"}, server.Name());
    EXPECT_EQ(second->Wait(10000), 0);
    WaitUntil([&] { return stackingIndex(display, window) >= stackingIndex(display, cover); }, 2000);
    EXPECT_GT(stackingIndex(display, window), stackingIndex(display, cover))
        << "the running instance's window was not raised";
    XDestroyWindow(display, cover);
    XSync(display, False);
    EXPECT_TRUE(stampOf(settingsPath()) == before) << "the second start wrote the settings";
    EXPECT_EQ(testing_support::FindShownWindow(display, "File Write Error"), 0u);
    EXPECT_EQ(instance->Wait(0), -1) << "the instance must keep running";

    // Quitting the instance writes the settings, without backing the colours up again.
    testing_support::AskToClose(display, window);
    EXPECT_EQ(instance->Wait(10000), 0);
    EXPECT_FALSE(stampOf(settingsPath()) == before);
    EXPECT_FALSE(std::filesystem::exists(fHome / "Documents/Plimo/Settings/Backup.PlTheme"));
    XCloseDisplay(display);
}


// The test holds the instance lock itself and listens only after a while, as an instance
// that is still starting would: the program retries and hands over its whole vector.
TEST_F(ProgramStart, LaterStartHandsOverItsArgumentsAsGiven)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", fHome.Path());
    std::string folder = platform::InstanceFolder();
    ASSERT_FALSE(folder.empty());
    platform::InstanceLock lock;
    ASSERT_EQ(lock.Acquire(folder + "/mutex.Plimo.lock"), 1);
    auto later = start({"/x/My Samples", "b"});
    sleepMs(300);
    platform::InstanceListener listener;
    ASSERT_EQ(listener.Bind(folder + "/mutex.Plimo"), 1);
    testing_support::MessageInbox inbox;
    listener.Start([&inbox](std::string_view message) { inbox.Add(message); });
    ASSERT_TRUE(inbox.WaitFor(1));
    EXPECT_EQ(later->Wait(10000), 0);
    PMessage arguments;
    ASSERT_TRUE(HandoverToArgumentsMessage(inbox.messages[0], arguments));
    EXPECT_EQ(arguments.GetInt32("argc"), 3);
    EXPECT_STREQ(arguments.GetString("argv", 1), "/x/My Samples");
    EXPECT_STREQ(arguments.GetString("argv", 2), "b");
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
}

// A program once reaped answers no more; its status is kept here (-1 while it runs).
struct Started {
    std::unique_ptr<ChildProcess> process;
    int status = -1;
};

int countRunning(std::vector<Started>& programs)
{
    int running = 0;
    for (Started& program : programs) {
        if (program.status == -1)
            program.status = program.process->Wait(0);
        if (program.status == -1)
            ++running;
    }
    return running;
}

// Five starts at once leave one instance; when it is killed without a chance to clean up,
// the next start becomes the instance, and a quit request still saves its settings.
TEST_F(ProgramStart, OneInstanceSurvivesRacesAndAKill)
{
    std::vector<Started> programs(5);
    for (Started& program : programs)
        program.process = start({});
    WaitUntil([&] { return countRunning(programs) <= 1; }, 10000);
    ASSERT_EQ(countRunning(programs), 1);
    ChildProcess* survivor = nullptr;
    for (Started& program : programs) {
        if (program.status == -1)
            survivor = program.process.get();
        else
            EXPECT_EQ(program.status, 0);
    }
    ASSERT_TRUE(waitForInstance());
    kill(survivor->Pid(), SIGKILL);
    survivor->Wait(5000);
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));

    auto next = start({});
    sleepMs(500);
    ASSERT_EQ(next->Wait(0), -1) << "the start after the kill ended instead of running";
    auto another = start({"/tmp"});
    EXPECT_EQ(another->Wait(10000), 0);
    EXPECT_EQ(next->Wait(0), -1);
    kill(next->Pid(), SIGTERM);
    EXPECT_EQ(next->Wait(10000), 0);
    EXPECT_TRUE(std::filesystem::exists(settingsPath()));
}

} // namespace
