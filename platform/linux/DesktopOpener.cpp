// OpenWithDesktop: "xdg-open" started by the process launcher, which reaps it.
#include "platform/DesktopOpener.h"

#include <cerrno>
#include <string>

#include "platform/FileSystem.h"
#include "platform/ProcessSpawn.h"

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
    const std::string folder = CurrentFolder();
    if (folder.empty())
        return -ENOENT;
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

    SpawnRequest request;
    request.program = "xdg-open";
    request.arguments = {"xdg-open", argument};
    std::unique_ptr<SpawnedProcess> opener;
    // A program that cannot be run (not found, not executable) is reported before it
    // returns; the opener is reaped once it ends.
    return SpawnProcess(request, &opener, std::move(finished));
}

} // namespace platform
