// Volume labels on Linux: UDisks2's Filesystem.SetLabel called through gdbus.
#include "platform/VolumeLabel.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "platform/ProcessSpawn.h"

namespace platform {

namespace {

// Answers of the bus meaning that nobody who could relabel answered, or that the caller
// may not: the user is told to run as administrator.
constexpr const char* kUnavailableAnswers[] = {
    "NotAuthorized",      // UDisks2's NotAuthorized, NotAuthorizedCanObtain, ...Dismissed
    "Error.AccessDenied", // the bus's policy
    "ServiceUnknown",
    "NameHasNoOwner",
    "UnknownObject",
    "NoReply",
    "Error.Timeout",
    "Could not connect",
};

// Collects everything up to end of file. A read error other than EINTR also ends the loop, and the
// bytes gathered before it are still returned.
std::string readAll(int fd)
{
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) {
            output.append(buffer, size_t(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        return output;
    }
}

} // namespace

// Gives the last path component of the device behind a mount point, or an empty string when the
// point is not in the table or its source is not under /dev/, as with tmpfs or a network share.
std::string BlockDeviceOfMount(const std::vector<MountEntry>& table, const std::string& mountPoint)
{
    const MountEntry* mount = nullptr;
    for (const MountEntry& entry : table) {
        // Later lines mount over earlier ones at the same point.
        if (entry.mountPoint == mountPoint)
            mount = &entry;
    }
    if (mount == nullptr || mount->source.rfind("/dev/", 0) != 0)
        return std::string();
    char resolved[PATH_MAX];
    // The source may be a symlink: /dev/mapper/data leading to /dev/dm-0 gives "dm-0", the name
    // the object path is built from. When realpath fails, the source's own last component serves
    // instead.
    const std::string device = realpath(mount->source.c_str(), resolved) != nullptr ? resolved : mount->source;
    const size_t slash = device.find_last_of('/');
    return slash == std::string::npos ? device : device.substr(slash + 1);
}

// An object path element may hold only letters, digits and underscores, so other bytes become '_'
// and two hex digits: "dm-0" gives "dm_2d0". The underscore is escaped as well, which keeps two
// names from sharing one path.
std::string UDisksBlockObjectPath(const std::string& kernelName)
{
    std::string path = "/org/freedesktop/UDisks2/block_devices/";
    for (const unsigned char c : kernelName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            path.push_back(char(c));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02x", c);
            path.append(escaped);
        }
    }
    return path;
}

std::string GVariantStringText(const std::string& text)
{
    std::string quoted = "'";
    for (const unsigned char c : text) {
        if (c == '\\' || c == '\'') {
            quoted.push_back('\\');
            quoted.push_back(char(c));
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted.append(escaped);
        } else {
            quoted.push_back(char(c));
        }
    }
    quoted.push_back('\'');
    return quoted;
}

std::vector<std::string> VolumeLabelArguments(const std::string& kernelName, const std::string& label)
{
    // The last argument is SetLabel's empty options dictionary; {} alone does not tell its type,
    // hence the @a{sv} prefix. The timeout is in seconds.
    return {"call", "--system", "--timeout", "10", "--dest", "org.freedesktop.UDisks2", "--object-path",
        UDisksBlockObjectPath(kernelName), "--method", "org.freedesktop.UDisks2.Filesystem.SetLabel",
        GVariantStringText(label), "@a{sv} {}"};
}

bool IsUDisksUnavailableAnswer(const std::string& output)
{
    for (const char* answer : kUnavailableAnswers) {
        if (output.find(answer) != std::string::npos)
            return true;
    }
    return false;
}

// Returns kVolumeLabelSet, kVolumeLabelAccessDenied or gdbus's own positive exit status. A mount
// without a device, a failed start and a timeout all count as access denied.
int SetVolumeLabel(const std::string& mountPoint, const std::string& label, int timeoutMilliseconds)
{
    const std::string device = BlockDeviceOfMount(ReadMountTable(), mountPoint);
    if (device.empty())
        return kVolumeLabelAccessDenied;
    SpawnRequest request;
    request.program = "gdbus";
    request.arguments = VolumeLabelArguments(device, label);
    request.arguments.insert(request.arguments.begin(), "gdbus");
    request.output = SpawnOutput::Pipe;
    std::unique_ptr<SpawnedProcess> child;
    if (SpawnProcess(request, &child) != 0)
        return kVolumeLabelAccessDenied;
    if (!child->WaitForExit(timeoutMilliseconds)) {
        child->KillGroup();
        child->WaitForExit(-1);
        return kVolumeLabelAccessDenied;
    }
    // gdbus has ended and its few lines wait in the pipe.
    const std::string output = readAll(child->OutputPipe());
    const int status = child->ExitStatus();
    if (status == 0)
        return kVolumeLabelSet;
    // The text is searched only after a failure, so a successful call is never judged by its
    // output.
    if (status < 0 || IsUDisksUnavailableAnswer(output))
        return kVolumeLabelAccessDenied;
    return status;
}

} // namespace platform
