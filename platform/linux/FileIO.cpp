// POSIX implementation of the file interface.
#include "platform/FileIO.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int OpenFile(const char* path, FileOpenMode mode)
{
    // Regular files only, opened without blocking on a FIFO or device.
    int handle = -1;
    switch (mode) {
    case kOpenRead:
        handle = OpenRegularFile(path, kAccessRead, false, false);
        break;
    case kOpenReadWrite:
        handle = OpenRegularFile(path, kAccessReadWrite, false, false);
        break;
    case kOpenCreate:
        handle = OpenRegularFile(path, kAccessReadWrite, true, true);
        break;
    }
    return handle < 0 ? -1 : handle;
}

bool CloseFile(int handle)
{
    return handle >= 0 && ::close(handle) == 0;
}

int64_t SeekFile(int handle, int64_t distance, int origin)
{
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(handle, off_t(distance), whence);
    return position < 0 ? -1 : int64_t(position);
}

int64_t FileSizeOf(int handle)
{
    struct stat info;
    if (::fstat(handle, &info) != 0)
        return -1;
    return int64_t(info.st_size);
}

int64_t ReadFile(int handle, void* buffer, int64_t n)
{
    if (buffer == nullptr || n < 0)
        return -1;
    int64_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(handle, static_cast<char*>(buffer) + done, size_t(n - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

int64_t WriteFile(int handle, const void* buffer, int64_t n)
{
    if (buffer == nullptr || n < 0)
        return -1;
    int64_t done = 0;
    while (done < n) {
        const ssize_t put = ::write(handle, static_cast<const char*>(buffer) + done, size_t(n - done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += put;
    }
    return done;
}

bool SyncFile(int handle)
{
    return ::fsync(handle) == 0;
}

bool CreateDirectory(const char* path)
{
    return path != nullptr && ::mkdir(path, 0755) == 0;
}

bool RenameFile(const char* from, const char* to)
{
    return from != nullptr && to != nullptr && ::rename(from, to) == 0;
}

bool RemoveFile(const char* path)
{
    return path != nullptr && ::unlink(path) == 0;
}

int FilePermissions(const char* path)
{
    struct stat info;
    if (path == nullptr || ::stat(path, &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

bool SetFilePermissions(int handle, int permissions)
{
    return ::fchmod(handle, mode_t(permissions)) == 0;
}

int CreateTempFileBeside(const char* path, char* tempPath, size_t pathCapacity)
{
    if (path == nullptr || tempPath == nullptr)
        return -1;
    const char* slash = std::strrchr(path, '/');
    const int folderLength = slash != nullptr ? int(slash - path + 1) : 0;
    const int written = std::snprintf(tempPath, pathCapacity, "%.*s.%s.XXXXXX", folderLength, path,
        slash != nullptr ? slash + 1 : path);
    if (written < 0 || size_t(written) >= pathCapacity)
        return -1;
    const int handle = ::mkostemp(tempPath, O_CLOEXEC);
    return handle < 0 ? -1 : handle;
}

} // namespace platform
