// PipedProcess with real programs: the output and errors of a run, the exit status, a
// program that cannot start, and children that never end or never close their output,
// which the timeout or the cancel byte ends with their whole process group.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "files/PipedProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

namespace {

bool processExists(int id)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(id) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Init reaps an orphan in its own time.
bool becomesGone(int id)
{
    return WaitUntil([id] { return !processExists(id); });
}

std::vector<int> readIds(const std::string& path)
{
    std::vector<int> ids;
    WaitUntil([&] {
        std::istringstream words(ReadFile(path));
        int id;
        while (words >> id)
            ids.push_back(id);
        return !ids.empty();
    });
    return ids;
}

} // namespace

TEST(PipedProcessTests, RunsCollectOutputErrorsAndExitStatus)
{
    ScopedEnv locale("LC_ALL", "C");
    // A descriptor opened without close-on-exec elsewhere in the program.
    const int leaked = open("/dev/null", O_RDONLY);
    struct Case {
        const char* name;
        const char* program;
        std::vector<PString> arguments;
        std::string expected;
        bool zero;
    };
    const std::vector<Case> cases = {
        {"an error text", "ls", {"/missing"}, "ls: cannot access '/missing': No such file or directory\n", false},
        {"output and errors in order", "sh", {"-c", "echo one; echo two >&2; echo three"}, "one\ntwo\nthree\n", true},
        {"exit status", "sh", {"-c", "echo done; exit 4"}, "done\n", false},
        {"only the standard descriptors", "sh", {"-c", "ls /proc/$$/fd"}, "0\n1\n2\n", true},
        {"arguments as they stand", "/bin/echo", {"$(touch p)", "a \"b\" c", "*"}, "$(touch p) a \"b\" c *\n", true},
        {"a missing program", "no-such-program-anywhere", {}, "Error", false},
    };
    for (const Case& c : cases) {
        bool zero = !c.zero;
        PipedProcess process;
        const PString output = process.Run(c.program, c.arguments, 20000, nullptr, &zero);
        EXPECT_STREQ(output.String(), c.expected.c_str()) << c.name;
        EXPECT_EQ(zero, c.zero) << c.name;
    }
    close(leaked);
}

TEST(PipedProcessTests, StartReportsTheSystemError)
{
    PipedProcess process;
    EXPECT_EQ(uint32(process.Start("/no/such/program", {})), 0x80070000u | ENOENT);
}

TEST(PipedProcessTests, TimeoutKillsTheGroupOfAChildThatDoesNotEnd)
{
    TempFolder folder;
    const std::string ids = folder / "ids";
    struct Case {
        const char* name;
        std::string script;
    };
    // Each writes its own id and that of a child it leaves behind.
    const std::vector<Case> cases = {
        {"sleeps for ever", "sleep 1000 & echo $$ $! > '" + ids + "'; wait"},
        {"closed its output and goes on", "exec >/dev/null 2>&1; sleep 1000 & echo $$ $! > '" + ids + "'; wait"},
        {"ended, but its child holds the output", "sleep 1000 & echo $$ $! > '" + ids + "'; echo gone"},
    };
    for (const Case& c : cases) {
        unlink(ids.c_str());
        PipedProcess process;
        bool zero = true;
        const PString output = process.Run("sh", {"-c", c.script.c_str()}, 300, nullptr, &zero);
        EXPECT_STREQ(output.String(), "Error") << c.name;
        EXPECT_FALSE(zero) << c.name;
        const std::vector<int> started = readIds(ids);
        ASSERT_EQ(started.size(), 2u) << c.name;
        // Our own child is reaped before Run returns: not even a zombie is left.
        EXPECT_FALSE(testing_support::PathExists("/proc/" + std::to_string(started[0]))) << c.name;
        EXPECT_TRUE(becomesGone(started[1])) << c.name;
    }
}

TEST(PipedProcessTests, CancelByteStopsTheRun)
{
    std::atomic<uint8> cancel{0};
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel.store(1);
    });
    const auto start = std::chrono::steady_clock::now();
    PipedProcess process;
    const PString output = process.Run("sh", {"-c", "echo partial; sleep 1000"}, 600000, &cancel);
    canceller.join();
    EXPECT_STREQ(output.String(), "Error");
    // Far below the ten-minute limit: the cancel byte, not the timeout, ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
}
