// ChildProcess: a program started from an argument vector (no shell) with an environment
// of its own, not waited for; killed when the object goes while it still runs.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    // The program is found on the caller's PATH; Pid() is -1 when it could not start.
    ChildProcess(const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return fPid; }
    // The exit status (128 + the signal for a killed program), or -1 when it still runs
    // after the timeout.
    int Wait(int timeoutMilliseconds);

private:
    pid_t fPid = -1;
};

// Reaps a child of this process: its exit status (128 + the signal for a killed program),
// or -1 when it still runs after the timeout.
int WaitForExit(pid_t pid, int timeoutMilliseconds);

} // namespace testing_support
