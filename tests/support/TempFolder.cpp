// Process helpers of the test support library.
#include "tests/support/TempFolder.h"

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// The output is collected until the command and whatever inherited its output have closed it, and
// only then is the child reaped. Standard error is not redirected and goes where the caller's
// goes.
std::string RunCommand(const std::vector<std::string>& arguments, int* status, const std::string& input)
{
    int pipeFds[2];
    int inputFds[2];
    if (pipe(pipeFds) != 0 || pipe(inputFds) != 0)
        return {};
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 1);
        dup2(inputFds[0], 0);
        // After dup2 the originals must go: a command still holding the write end of its own input
        // would never see the end of that input.
        close(pipeFds[0]);
        close(pipeFds[1]);
        close(inputFds[0]);
        close(inputFds[1]);
        // The pointers lead into the child's own copy of arguments, which lives until execvp
        // replaces the process.
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // 127 is also what a shell reports for a command it cannot start. _exit skips the static
        // destructors and exit handlers inherited from the test process.
        _exit(127);
    }
    // With this end left open here, the read loop below would never come to an end.
    close(pipeFds[1]);
    close(inputFds[0]);
    // Small inputs fit the pipe; the command reads them when it asks.
    if (!input.empty())
        (void)!write(inputFds[1], input.data(), input.size());
    close(inputFds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got;
    // Reading comes before waitpid: a command that fills the pipe would otherwise block while the
    // parent waits for it.
    while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        output.append(buffer, size_t(got));
    close(pipeFds[0]);
    int childStatus = 0;
    waitpid(child, &childStatus, 0);
    // A command ended by a signal has no exit status and gives -1.
    if (status != nullptr)
        *status = WIFEXITED(childStatus) ? WEXITSTATUS(childStatus) : -1;
    return output;
}

bool PathExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// fn works on the child's copy of the memory, so what it writes through argument does not reach
// the caller. Only the low 8 bits of its result come back: 256 arrives as 0.
int RunAsNobody(int (*fn)(void*), void* argument)
{
    pid_t child = fork();
    if (child == 0) {
        const passwd* nobody = getpwnam("nobody");
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (nobody == nullptr || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(255);
        _exit(fn(argument));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 255 marks the failed switch, so an fn that returns 255 or -1 is reported as -1 too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

int RunWithPrivateVolume(const std::string& temp, int (*check)(const std::string& temp, const std::string& volume))
{
    pid_t child = fork();
    if (child == 0) {
        // A new namespace keeps the sharing mode of the mounts it copies. Without making them all
        // private, the tmpfs would also appear outside the child.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(kNoPrivateVolume);
        std::string volume = temp + "/volume";
        // mkdir fails on an existing folder, and the folder stays in temp after the unmount. Each
        // call therefore needs a temp without a "volume" entry.
        if (mkdir(volume.c_str(), 0755) != 0 || mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=1m") != 0)
            _exit(kNoPrivateVolume);
        int result = check(temp, volume);
        umount(volume.c_str());
        _exit(result);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testing_support
