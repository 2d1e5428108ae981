// POSIX implementation of the file-system calls behind PFile.
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileIO.h"

namespace platform {

namespace {

int closeKeepingErrno(int handle)
{
    const int error = errno;
    ::close(handle);
    return -error;
}

// Non-blocking open, so a FIFO or device is never waited on; only regular files stay, with
// their stat.
int openRegularNonBlocking(const char* path, int flags, struct stat& info)
{
    if (path == nullptr)
        return -EINVAL;
    flags |= O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int handle;
    do
        handle = ::open(path, flags, 0666); // what the umask leaves, as in any other program
    while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return -errno;
    if (::fstat(handle, &info) != 0)
        return closeKeepingErrno(handle);
    if (!S_ISREG(info.st_mode)) {
        ::close(handle);
        return S_ISDIR(info.st_mode) ? -EISDIR : -ENXIO;
    }
    return handle;
}

int openRegular(const char* path, int flags, bool truncate)
{
    struct stat info;
    const int handle = openRegularNonBlocking(path, flags, info);
    if (handle < 0)
        return handle;
    const int statusFlags = ::fcntl(handle, F_GETFL);
    if (statusFlags < 0 || ::fcntl(handle, F_SETFL, statusFlags & ~O_NONBLOCK) != 0)
        return closeKeepingErrno(handle);
    if (truncate && (flags & O_ACCMODE) != O_RDONLY && ::ftruncate(handle, 0) != 0)
        return closeKeepingErrno(handle);
    return handle;
}

} // namespace

int OpenRegularFile(const char* path, FileAccess access, bool create, bool truncate)
{
    int flags = access == kAccessRead ? O_RDONLY : access == kAccessWrite ? O_WRONLY : O_RDWR;
    if (create)
        flags |= O_CREAT;
    return openRegular(path, flags, truncate);
}

int64_t ReadRegularFileHead(const char* path, void* buffer, int64_t n)
{
    if (path == nullptr || buffer == nullptr || n < 0)
        return -1;
    int handle;
    do
        handle = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return -1;
    // Non-blocking changes nothing in reading a regular file, so it stays set; and a read
    // that reaches the size the file had at the open ends the head without a further
    // read for its end.
    struct stat info;
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(handle);
        return -1;
    }
    int64_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(handle, static_cast<char*>(buffer) + done, size_t(n - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            done = -1;
            break;
        }
        done += got;
        if (got == 0 || done >= int64_t(info.st_size))
            break;
    }
    ::close(handle);
    return done;
}

int ReadWholeRegularFile(const char* path, int64_t maxSize, char** data, int64_t* size)
{
    if (data == nullptr || size == nullptr)
        return -EINVAL;
    *data = nullptr;
    *size = 0;
    // Non-blocking changes nothing in reading a regular file, so it stays set.
    struct stat info;
    const int handle = openRegularNonBlocking(path, O_RDONLY, info);
    if (handle < 0)
        return handle;
    const int64_t length = int64_t(info.st_size);
    if (length > maxSize) {
        ::close(handle);
        return -EFBIG;
    }
    char* block = static_cast<char*>(std::malloc(size_t(length) + 1));
    if (block == nullptr) {
        ::close(handle);
        return -ENOMEM;
    }
    int64_t done = 0;
    int error = 0;
    while (done < length && error == 0) {
        const ssize_t got = ::read(handle, block + done, size_t(length - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        else if (got == 0)
            error = EIO; // the file was cut short since the stat
        else
            done += got;
    }
    ::close(handle);
    if (error != 0) {
        std::free(block);
        return -error;
    }
    block[length] = 0;
    *data = block;
    *size = length;
    return 0;
}

bool IsRegularFile(const char* path)
{
    struct stat info;
    return path != nullptr && ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

FILE* OpenRegularFileStream(const char* path)
{
    const int handle = OpenRegularFile(path, kAccessRead, false, false);
    if (handle < 0)
        return nullptr;
    FILE* stream = ::fdopen(handle, "rb");
    if (stream == nullptr)
        ::close(handle);
    return stream;
}

int OpenRegularFileForAppend(const char* path)
{
    return openRegular(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, false);
}

int TruncateFileAt(int handle, int64_t size)
{
    return ::ftruncate(handle, off_t(size)) == 0 ? 0 : -errno;
}

int StatFollowingLinks(const char* path, EntryStat& stat)
{
    struct stat info;
    if (path == nullptr)
        return -EINVAL;
    if (::stat(path, &info) != 0)
        return -errno;
    stat = EntryStat();
    stat.mode = info.st_mode;
    stat.kind = S_ISREG(info.st_mode) ? EntryKind::File
        : S_ISDIR(info.st_mode)       ? EntryKind::Folder
        : S_ISFIFO(info.st_mode)      ? EntryKind::Fifo
        : S_ISSOCK(info.st_mode)      ? EntryKind::Socket
        : (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) ? EntryKind::Device
                                                            : EntryKind::Other;
    stat.size = uint64_t(info.st_size);
    stat.sizeOnDisk = uint64_t(info.st_blocks) * 512;
    stat.modifiedTime = info.st_mtim.tv_sec;
    stat.accessedTime = info.st_atim.tv_sec;
    stat.device = uint64_t(info.st_dev);
    stat.inode = uint64_t(info.st_ino);
    // Without a birth time the change time stands in for the creation time.
    stat.birthTime = info.st_ctim.tv_sec;
    return 0;
}

int RemoveFolder(const char* path)
{
    return path != nullptr && ::rmdir(path) == 0 ? 0 : -errno;
}

int RenameNoReplace(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr)
        return -EINVAL;
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -errno;
    // File systems without the flag. A file gets its new name as a hard link, which
    // fails when the name is taken, and then loses the old one.
    struct stat info;
    if (::lstat(from, &info) != 0)
        return -errno;
    if (!S_ISDIR(info.st_mode)) {
        if (::link(from, to) != 0)
            return -errno;
        if (::unlink(from) != 0) {
            const int error = errno;
            ::unlink(to);
            return -error;
        }
        return 0;
    }
    // A folder: an empty folder made at the new name reserves it (mkdir never replaces),
    // and a folder may be renamed onto an empty one; if something moved into the
    // reservation meanwhile, the rename fails instead of replacing it.
    if (::mkdir(to, 0700) != 0)
        return -errno;
    if (::rename(from, to) != 0) {
        const int error = errno;
        ::rmdir(to);
        return -error;
    }
    return 0;
}

int CopyFile(const char* from, const char* to, bool failIfExists)
{
    const int source = OpenRegularFile(from, kAccessRead, false, false);
    if (source < 0)
        return source;
    struct stat info;
    if (::fstat(source, &info) != 0)
        return closeKeepingErrno(source);

    char tempPath[PATH_MAX];
    int target;
    if (failIfExists) {
        do
            target = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
        while (target < 0 && errno == EINTR);
    } else {
        target = CreateTempFileBeside(to, tempPath, sizeof(tempPath));
    }
    if (target < 0) {
        const int error = failIfExists ? errno : EIO;
        ::close(source);
        return -error;
    }
    static constexpr int64_t kChunk = 1 << 20;
    char* chunk = new char[kChunk];
    int status = 0;
    for (;;) {
        const int64_t got = ReadFile(source, chunk, kChunk);
        if (got < 0 || (got > 0 && WriteFile(target, chunk, got) != got)) {
            status = -EIO;
            break;
        }
        if (got < kChunk)
            break;
    }
    delete[] chunk;
    ::close(source);
    if (status == 0 && (::fchmod(target, info.st_mode & 07777) != 0 || ::fsync(target) != 0))
        status = -errno;
    if (failIfExists) {
        if (::close(target) != 0 && status == 0)
            status = -errno;
        if (status != 0)
            ::unlink(to);
        return status;
    }
    // Renamed while still open: the open handle's lock keeps another writer of the file,
    // clearing leftovers, from taking the temporary for one.
    if (status == 0 && ::rename(tempPath, to) != 0)
        status = -errno;
    if (status != 0)
        ::unlink(tempPath);
    if (::close(target) != 0 && status == 0)
        status = -errno;
    return status;
}

std::string CurrentFolder()
{
    char path[PATH_MAX];
    return ::getcwd(path, sizeof(path)) != nullptr ? std::string(path) : std::string();
}

std::string MakeUniqueFolder(const std::string& parent, const char* prefix)
{
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

} // namespace platform
