// ChildProcess: posix_spawnp with an explicit environment, polled with waitpid.
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/support/WaitUntil.h"

namespace testing_support {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
    const std::vector<std::string>& environment)
{
    // The pointers borrow the strings of the caller, which live through the spawn call. Both
    // arrays must end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    // An empty argument vector leaves only the terminator, so the size check keeps a null program
    // name from the spawn.
    if (argv.size() < 2 || posix_spawnp(&fPid, argv[0], nullptr, nullptr, argv.data(),
                               envp.data()) != 0)
        fPid = -1;
}

ChildProcess::~ChildProcess()
{
    // Without this check, kill with -1 would signal every process the caller may signal.
    if (fPid <= 0)
        return;
    kill(fPid, SIGKILL);
    Wait(5000);
}

int ChildProcess::Wait(int timeoutMilliseconds)
{
    if (fPid <= 0)
        return -1;
    const int status = WaitForExit(fPid, timeoutMilliseconds);
    // A reaped pid can be reused by the system, so it is forgotten and the destructor cannot kill
    // a stranger.
    if (status >= 0)
        fPid = -1;
    return status;
}

int WaitForExit(pid_t pid, int timeoutMilliseconds)
{
    int exitStatus = -1;
    WaitUntil([&] {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid)
            return false;
        // A child ended by SIGKILL, signal 9, gives 137.
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }, timeoutMilliseconds);
    return exitStatus;
}

} // namespace testing_support
