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
#include <vector>

#include "platform/DirectoryReader.h"

namespace platform {

// Wraps single-entry system calls for identifying, linking, changing the mode of and renaming
// entries, and checks in advance whether a whole tree could be removed. Functions returning int
// give 0 or a negative errno value; the bool ones just give false. SameIdentity compares what two
// IdentifyAt calls recorded. CheckTreeRemovable opens the parent folder and hands over to
// checkEntry, which walks down through folder descriptors, carrying one RemovalCheck, and stops at
// the first entry that blocks. The check itself removes nothing.
int IdentifyAt(int dirFd, const char* name, FileIdentity& identity)
{
    struct statx info;
    if (name == nullptr)
        return -EINVAL;
    // An empty name makes statx describe dirFd itself. A symbolic link is described as the link,
    // not as its target.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == 0 ? AT_EMPTY_PATH : 0);
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_BTIME | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    if (::statx(dirFd, name, flags, mask, &info) != 0)
        return -errno;
    identity.device = uint64_t(makedev(info.stx_dev_major, info.stx_dev_minor));
    identity.inode = uint64_t(info.stx_ino);
    identity.mode = uint32_t(info.stx_mode);
    // Nanoseconds, so 2 s and 5 ns give 2000000005. Zero means the file system reported no birth
    // time, and SameIdentity then skips that comparison.
    identity.birthTime = (info.stx_mask & STATX_BTIME) != 0
        ? int64_t(info.stx_btime.tv_sec) * 1000000000 + int64_t(info.stx_btime.tv_nsec)
        : 0;
    // A folder keeps stamp 0, since its times move whenever an entry is added or removed.
    identity.contentStamp = 0;
    if (!S_ISDIR(info.stx_mode)) {
        const uint64_t modified = uint64_t(info.stx_mtime.tv_sec) * 1000000000 + info.stx_mtime.tv_nsec;
        const uint64_t changed = uint64_t(info.stx_ctime.tv_sec) * 1000000000 + info.stx_ctime.tv_nsec;
        // The odd multiplier on the change time keeps equal modification and change times from
        // cancelling out in the XOR. The final | 1 keeps the stamp of a file from being 0, which
        // would read as no stamp.
        identity.contentStamp = ((info.stx_size * 0x9E3779B97F4A7C15ull) ^ modified ^ (changed * 0xC2B2AE3D27D4EB4Full)) | 1;
    }
    return 0;
}

int IdentifyPath(const char* path, FileIdentity& identity)
{
    if (path == nullptr)
        return -EINVAL;
    return IdentifyAt(AT_FDCWD, path, identity);
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b)
{
    // Device and inode must match, while a zero time or stamp on either side matches anything.
    // Birth times 0 and 500 agree, 400 and 500 do not, which tells apart a new file that reuses a
    // freed inode number. A mere chmod also makes a file differ, because it moves the change time.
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
    // A folder on another device than its parent is a mount point. The root is caught by the
    // second test, as "/.." is "/" itself and so has the same inode.
    return item.st_dev != parent.st_dev || item.st_ino == parent.st_ino;
}

bool ResolvePath(const char* path, std::string& resolved)
{
    char buffer[PATH_MAX];
    // realpath needs the path to exist. On failure, resolved keeps its old value.
    if (path == nullptr || ::realpath(path, buffer) == nullptr)
        return false;
    resolved = buffer;
    return true;
}

int MakeSymbolicLink(const char* target, const char* linkPath)
{
    if (target == nullptr || linkPath == nullptr)
        return -EINVAL;
    // The target is stored as text and not looked up, so the link may dangle. An existing linkPath
    // gives -EEXIST.
    return ::symlink(target, linkPath) == 0 ? 0 : -errno;
}

int MakeHardLink(const char* existing, const char* linkPath)
{
    if (existing == nullptr || linkPath == nullptr)
        return -EINVAL;
    // With flags 0, a symbolic link at existing gets the second name itself and is not followed.
    return ::linkat(AT_FDCWD, existing, AT_FDCWD, linkPath, 0) == 0 ? 0 : -errno;
}

int ChangeMode(const char* path, uint32_t permissions)
{
    if (path == nullptr)
        return -EINVAL;
    // The mask drops file type bits, so a full st_mode works too: 0100644 becomes 0644.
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

namespace {

// State shared by the whole recursion. The blocker refers to the string of the caller of
// CheckTreeRemovable, so it must outlive the check.
struct RemovalCheck {
    dev_t device;
    // 0 when the kernel gave no mount id; the mount comparison is then left out.
    uint64_t mount;
    bool privileged;
    std::string& blocker;
};

// What statx tells of an entry that bears on removing it.
bool describe(int dirFd, const char* name, struct statx& info)
{
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == 0 ? AT_EMPTY_PATH : 0);
    return ::statx(dirFd, name, flags, STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_MNT_ID, &info) == 0;
}

bool isLocked(const struct statx& info)
{
    const uint64_t locks = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    // An attribute counts only if the file system also reports it as supported in the mask.
    return (info.stx_attributes & info.stx_attributes_mask & locks) != 0;
}

// Callers pass -errno as an argument, so it is read before the string copy here could change
// errno.
int blocked(RemovalCheck& check, const std::string& path, int status)
{
    check.blocker = path;
    return status;
}

// The entry name of the folder folderFd (described by folder) at path, and below it.
int checkEntry(RemovalCheck& check, int folderFd, const struct statx& folder, const char* name, const std::string& path)
{
    struct statx info;
    if (!describe(folderFd, name, info))
        return blocked(check, path, -errno);
    if (isLocked(info))
        return blocked(check, path, -EPERM);
    // In a sticky folder only the owner of the entry or of the folder may remove it.
    if ((folder.stx_mode & S_ISVTX) != 0 && !check.privileged && info.stx_uid != ::geteuid() && folder.stx_uid != ::geteuid())
        return blocked(check, path, -EPERM);
    // Removing anything but a folder depends on the folder holding it, not on its own permissions.
    if (!S_ISDIR(info.stx_mode))
        return 0;
    const uint64_t mount = (info.stx_mask & STATX_MNT_ID) != 0 ? info.stx_mnt_id : 0;
    // The mount id also catches a bind mount, which can show the same device number as the tree
    // around it.
    if (makedev(info.stx_dev_major, info.stx_dev_minor) != check.device || (check.mount != 0 && mount != 0 && mount != check.mount))
        return blocked(check, path, -EBUSY);
    // Its entries are listed and removed before it is.
    if (::faccessat(folderFd, name, R_OK | W_OK | X_OK, AT_EACCESS) != 0)
        return blocked(check, path, -errno);
    DirectoryReader reader;
    int status = reader.OpenAt(folderFd, name);
    if (status != 0)
        return blocked(check, path, status);
    // Names are gathered before descending. The reader stays open meanwhile, because its
    // descriptor is what the children are looked up against, so each level of depth holds one
    // open.
    std::vector<std::string> names;
    DirEntry entry;
    while ((status = reader.Next(entry, false)) > 0)
        names.emplace_back(entry.name);
    if (status < 0)
        return blocked(check, path, status);
    for (const std::string& child : names) {
        // A child that vanished since the listing no longer blocks anything. It may still have
        // been written to blocker, which therefore has meaning only when the result is not 0.
        status = checkEntry(check, reader.Fd(), info, child.c_str(), path + "/" + child);
        if (status != 0 && status != -ENOENT)
            return status;
    }
    return 0;
}

} // namespace

int CheckTreeRemovable(const char* path, std::string& blocker)
{
    if (path == nullptr || path[0] == 0)
        return -EINVAL;
    std::string parentPath(path);
    const size_t slash = parentPath.rfind('/');
    // "a" gives ".", "/a" gives "/", and "/x/a" gives "/x".
    parentPath = slash == std::string::npos ? "." : (slash == 0 ? "/" : parentPath.substr(0, slash));
    const int parent = ::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        blocker = parentPath;
        return -errno;
    }
    struct statx folder;
    struct statx item;
    const char* name = slash == std::string::npos ? path : path + slash + 1;
    int status = 0;
    // The empty name describes the opened parent, whose sticky bit and owner checkEntry needs.
    if (!describe(parent, "", folder) || !describe(parent, name, item)) {
        status = -errno;
        blocker = path;
    } else if (::faccessat(AT_FDCWD, parentPath.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        status = -errno;
        blocker = parentPath;
    } else if (isLocked(folder)) {
        status = -EPERM;
        blocker = parentPath;
    } else {
        // The boundary is the device and mount of the item itself; entries below it must share
        // them. An effective user id of 0 lifts the sticky folder rule.
        RemovalCheck check{dev_t(makedev(item.stx_dev_major, item.stx_dev_minor)), (item.stx_mask & STATX_MNT_ID) != 0 ? item.stx_mnt_id : 0,
            ::geteuid() == 0, blocker};
        status = checkEntry(check, parent, folder, name, path);
    }
    ::close(parent);
    return status;
}

} // namespace platform
