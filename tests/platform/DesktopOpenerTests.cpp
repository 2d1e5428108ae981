// OpenWithDesktop against fake "xdg-open" scripts put first on PATH: the exit status reaches
// the finished function from the reaping thread, a signal reads as -1, and an opener that
// cannot be run is refused before anything starts.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "platform/DesktopOpener.h"
#include "tests/support/TempFolder.h"

using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Runs the target through an opener whose body is the script and returns its status.
int statusOfOpener(const std::string& body, const char* target, int* started)
{
    TempFolder folder;
    const std::string script = folder / "xdg-open";
    WriteFile(script, "#!/bin/sh\n" + body + "\n");
    chmod(script.c_str(), 0755);
    ScopedEnv path("PATH", folder.Path() + ":/usr/bin:/bin");
    // Shared with the reaping thread, which may outlive a test that gave up waiting.
    auto finished = std::make_shared<std::promise<int>>();
    std::future<int> status = finished->get_future();
    *started = platform::OpenWithDesktop(target, [finished](int exitStatus) {
        finished->set_value(exitStatus);
    });
    if (*started != 0)
        return -1000;
    if (status.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        return -2000;
    return status.get();
}

} // namespace

TEST(DesktopOpenerTests, ExitStatusReachesTheFinishedFunction)
{
    struct Case {
        const char* name;
        std::string body;
        int expected;
    };
    const std::vector<Case> cases = {
        {"opened", "exit 0", 0},
        {"no program for it", "exit 3", 3},
        {"the target's own words", "[ \"$1\" = '/x/a b' ] && [ $# -eq 1 ] || exit 9", 0},
        {"killed", "kill -9 $$", -1},
    };
    for (const Case& c : cases) {
        int started = 0;
        EXPECT_EQ(statusOfOpener(c.body, "/x/a b", &started), c.expected) << c.name;
        EXPECT_EQ(started, 0) << c.name;
    }
}

TEST(DesktopOpenerTests, OpenerThatCannotRunIsRefusedAtOnce)
{
    TempFolder folder;
    const std::string script = folder / "xdg-open";
    WriteFile(script, "#!/bin/sh\nexit 0\n");
    chmod(script.c_str(), 0644);
    ScopedEnv path("PATH", folder.Path());
    bool called = false;
    EXPECT_LT(platform::OpenWithDesktop("/tmp", [&called](int) { called = true; }), 0);
    EXPECT_EQ(platform::OpenWithDesktop("", nullptr), -EINVAL);
    EXPECT_EQ(platform::OpenWithDesktop(nullptr, nullptr), -EINVAL);
    EXPECT_FALSE(called);
}
