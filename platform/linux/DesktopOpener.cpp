// OpenWithDesktop: "xdg-open" started with posix_spawnp and reaped by a detached thread.
#include "platform/DesktopOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// RFC 3986: a letter, then letters, digits, '+', '-' or '.', then ':'. A one-letter
// scheme is left out so that nothing resembling a drive path passes as an address.
bool hasScheme(const char* text)
{
    const char* p = text;
    if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
        return false;
    for (p++; *p != '\0' && *p != ':'; p++) {
        const char c = *p;
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!allowed)
            return false;
    }
    return *p == ':' && p - text > 1;
}

int absoluteTarget(const char* target, std::string& result)
{
    if (target[0] == '/' || hasScheme(target)) {
        result = target;
        return 0;
    }
    std::string folder(256, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return -errno;
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    result = folder == "/" ? "/" + std::string(target) : folder + "/" + target;
    return 0;
}

} // namespace

int OpenWithDesktop(const char* target, OpenerFinished finished)
{
    if (target == nullptr || target[0] == '\0')
        return -EINVAL;
    std::string argument;
    if (int status = absoluteTarget(target, argument); status != 0)
        return status;

    char program[] = "xdg-open";
    char* arguments[] = {program, argument.data(), nullptr};
    pid_t child = -1;
    // posix_spawnp reports a program that cannot be run (not found, not executable) as
    // its result, before it returns.
    const int error = posix_spawnp(&child, program, nullptr, nullptr, arguments, environ);
    if (error != 0)
        return -error;

    std::thread([child, finished = std::move(finished)] {
        int status = 0;
        pid_t waited;
        do {
            waited = waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
        int exitStatus = -1;
        if (waited == child && WIFEXITED(status))
            exitStatus = WEXITSTATUS(status);
        if (finished)
            finished(exitStatus);
    }).detach();
    return 0;
}

} // namespace platform
