// The main of every test program. Before any test runs, the process gets a home of its own
// in a fresh temporary folder (ProcessHome): no test reads or writes the user's own files,
// and the programs the tests start inherit the same home. The folder goes when the tests end.
// Every thread the tests started must have ended by then: one still running fails the
// program, which then ends without destroying its static objects under that thread. A
// sanitizer report of a program a test started fails the test program too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "platform/Thread.h"
#include "tests/support/ProcessHome.h"

namespace {

// How long the threads that the last test asked to end may take to do so.
constexpr int64_t kThreadEndWait = 10000000;

// Static, so that a test that ends the process with exit() still removes it.
testing_support::ProcessHome gProcessHome;

std::string threadName(uint32_t threadId)
{
    std::ifstream comm("/proc/self/task/" + std::to_string(threadId) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The thread-sanitizer reports of the programs the tests started (ProgramReportFolder),
// copied to the test's output; true when there was one.
bool printProgramReports()
{
    const std::string folder = testing_support::ProgramReportFolder();
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return false;
    bool reported = false;
    for (const auto& report : std::filesystem::directory_iterator(folder, error)) {
        std::cerr << "a program this test started reported (" << report.path().filename().string()
                  << "):\n"
                  << std::ifstream(report.path()).rdbuf() << std::endl;
        reported = true;
    }
    return reported;
}

} // namespace

int main(int argc, char** argv)
{
    if (!gProcessHome.Prepare()) {
        std::perror("cannot make the test process's home in the temporary folder");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (printProgramReports())
        result = 1;
    if (platform::WaitForRunningThreads(kThreadEndWait))
        return result;
    std::fprintf(stderr, "threads still running after the tests ended:");
    for (uint32_t threadId : platform::RunningThreadIds())
        std::fprintf(stderr, " %u \"%s\"", threadId, threadName(threadId).c_str());
    std::fprintf(stderr, "\n");
    gProcessHome.Remove();
    std::fflush(nullptr);
    _exit(1);
}
