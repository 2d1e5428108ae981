// ChildProcess: posix_spawnp with an explicit environment, polled with waitpid.
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace testing_support {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
    const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    if (argv.size() < 2 || posix_spawnp(&fPid, argv[0], nullptr, nullptr, argv.data(),
                               envp.data()) != 0)
        fPid = -1;
}

ChildProcess::~ChildProcess()
{
    if (fPid <= 0)
        return;
    kill(fPid, SIGKILL);
    Wait(5000);
}

int ChildProcess::Wait(int timeoutMilliseconds)
{
    if (fPid <= 0)
        return -1;
    const auto end = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(timeoutMilliseconds);
    do {
        int status = 0;
        if (waitpid(fPid, &status, WNOHANG) == fPid) {
            fPid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

} // namespace testing_support
