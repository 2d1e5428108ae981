// POSIX implementation of the single-item calls of the file operations engine.
#include "platform/FileOperations.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

int IdentifyPath(const char* path, FileIdentity& identity)
{
    struct statx info;
    if (path == nullptr)
        return -EINVAL;
    if (::statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE | STATX_INO | STATX_BTIME | STATX_SIZE | STATX_MTIME, &info) != 0)
        return -errno;
    identity.device = uint64_t(makedev(info.stx_dev_major, info.stx_dev_minor));
    identity.inode = uint64_t(info.stx_ino);
    identity.mode = uint32_t(info.stx_mode);
    identity.birthTime = (info.stx_mask & STATX_BTIME) != 0
        ? int64_t(info.stx_btime.tv_sec) * 1000000000 + int64_t(info.stx_btime.tv_nsec)
        : 0;
    identity.contentStamp = 0;
    if (!S_ISDIR(info.stx_mode)) {
        const uint64_t modified = uint64_t(info.stx_mtime.tv_sec) * 1000000000 + info.stx_mtime.tv_nsec;
        identity.contentStamp = ((info.stx_size * 0x9E3779B97F4A7C15ull) ^ modified) | 1;
    }
    return 0;
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b)
{
    return a.device == b.device && a.inode == b.inode
        && (a.birthTime == 0 || b.birthTime == 0 || a.birthTime == b.birthTime)
        && (a.contentStamp == 0 || b.contentStamp == 0 || a.contentStamp == b.contentStamp);
}

bool IsMountPoint(const char* path)
{
    if (path == nullptr || path[0] == 0)
        return false;
    struct stat item;
    struct stat parent;
    if (::lstat(path, &item) != 0 || !S_ISDIR(item.st_mode))
        return false;
    std::string parentPath = std::string(path) + "/..";
    if (::stat(parentPath.c_str(), &parent) != 0)
        return false;
    return item.st_dev != parent.st_dev || item.st_ino == parent.st_ino;
}

bool ResolvePath(const char* path, std::string& resolved)
{
    char buffer[PATH_MAX];
    if (path == nullptr || ::realpath(path, buffer) == nullptr)
        return false;
    resolved = buffer;
    return true;
}

int MakeSymbolicLink(const char* target, const char* linkPath)
{
    if (target == nullptr || linkPath == nullptr)
        return -EINVAL;
    return ::symlink(target, linkPath) == 0 ? 0 : -errno;
}

int MakeHardLink(const char* existing, const char* linkPath)
{
    if (existing == nullptr || linkPath == nullptr)
        return -EINVAL;
    return ::linkat(AT_FDCWD, existing, AT_FDCWD, linkPath, 0) == 0 ? 0 : -errno;
}

int ChangeMode(const char* path, uint32_t permissions)
{
    if (path == nullptr)
        return -EINVAL;
    return ::chmod(path, mode_t(permissions & 07777)) == 0 ? 0 : -errno;
}

int RenameReplacing(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr)
        return -EINVAL;
    return ::rename(from, to) == 0 ? 0 : -errno;
}

} // namespace platform

namespace platform {

int CheckFolderWritable(const char* folder)
{
    if (folder == nullptr)
        return -EINVAL;
    return ::access(folder, W_OK | X_OK) == 0 ? 0 : -errno;
}

} // namespace platform
