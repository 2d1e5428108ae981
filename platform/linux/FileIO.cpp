// POSIX implementation of the file interface.
#include "platform/FileIO.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr char kTempPrefix[] = ".plimo-";
constexpr size_t kTempRandomLength = 6;
// New names tried when another writer's clearing of leftovers took the one just made.
constexpr int kTempAttempts = 16;

// ".plimo-", the name's FNV-1a hash in eight hex digits, "-": the temporaries of one file.
std::string tempStem(const char* name)
{
    uint32_t hash = 2166136261u;
    for (const char* c = name; *c != 0; ++c)
        hash = (hash ^ uint8_t(*c)) * 16777619u;
    char stem[32];
    std::snprintf(stem, sizeof stem, "%s%08x-", kTempPrefix, unsigned(hash));
    return stem;
}

// Removes the temporaries of the stem in the folder that no open handle locks: a writer
// holds its lock until it has renamed or removed its temporary.
void removeStaleTemporaries(const std::string& folder, const std::string& stem)
{
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr)
        return;
    const int folderHandle = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strlen(name) != stem.size() + kTempRandomLength || std::strncmp(name, stem.c_str(), stem.size()) != 0)
            continue;
        const int handle = ::openat(folderHandle, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (handle < 0)
            continue;
        struct stat info;
        if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && ::flock(handle, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderHandle, name, 0);
        ::close(handle);
    }
    ::closedir(listing);
}

// Locks the new temporary. Until then it is unlocked and so looks left over to another
// writer of the same file that is clearing leftovers at that moment: when that writer holds
// it, or has removed it already, it is not ours to use.
bool holdsTemporary(int handle, const char* tempPath)
{
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK; // a file system without locks: its leftovers stay
    struct stat opened;
    struct stat named;
    return ::fstat(handle, &opened) == 0 && ::lstat(tempPath, &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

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

std::string CreatePrivateFolder(const char* prefix)
{
    if (prefix == nullptr)
        return std::string();
    std::string path = std::string(prefix) + "XXXXXX";
    // mkdtemp makes the folder with mode 0700 under a name nobody could have prepared.
    if (::mkdtemp(path.data()) == nullptr)
        return std::string();
    return path;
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

int CreateTempFileBeside(const char* path, char* tempPath, size_t pathCapacity)
{
    if (path == nullptr || tempPath == nullptr)
        return -1;
    const char* slash = std::strrchr(path, '/');
    const std::string folder = slash != nullptr ? std::string(path, size_t(slash - path + 1)) : std::string();
    const std::string stem = tempStem(slash != nullptr ? slash + 1 : path);
    removeStaleTemporaries(folder, stem);
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const int written = std::snprintf(tempPath, pathCapacity, "%s%sXXXXXX", folder.c_str(), stem.c_str());
        if (written < 0 || size_t(written) >= pathCapacity)
            return -1;
        const int handle = ::mkostemp(tempPath, O_CLOEXEC);
        if (handle < 0)
            return -1;
        if (holdsTemporary(handle, tempPath))
            return handle;
        ::close(handle);
    }
    return -1;
}

bool CopyOwnerAndAttributes(int original, int temp)
{
    struct stat info;
    if (::fstat(original, &info) != 0)
        return false;
    // The owner first: giving a file away clears its set-id bits, which the mode then restores.
    if (::fchown(temp, info.st_uid, info.st_gid) != 0)
        ::fchown(temp, uid_t(-1), info.st_gid);
    bool ok = ::fchmod(temp, info.st_mode & 07777) == 0;

    const ssize_t listSize = ::flistxattr(original, nullptr, 0);
    if (listSize <= 0)
        return ok; // none, or a file system without extended attributes
    std::vector<char> names(size_t(listSize) + 1, 0);
    const ssize_t got = ::flistxattr(original, names.data(), names.size() - 1);
    if (got < 0)
        return false;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + got; name += std::strlen(name) + 1) {
        if (std::strncmp(name, "user.", 5) != 0)
            continue;
        const ssize_t size = ::fgetxattr(original, name, nullptr, 0);
        value.resize(size_t(std::max<ssize_t>(size, 1)));
        const ssize_t read = size >= 0 ? ::fgetxattr(original, name, value.data(), value.size()) : -1;
        if (read < 0 || ::fsetxattr(temp, name, value.data(), size_t(read), 0) != 0)
            ok = false;
    }
    return ok;
}

bool GiveReplacementAttributes(const char* path, int temp)
{
    if (path == nullptr)
        return false;
    int original;
    do
        original = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (original < 0 && errno == EINTR);
    if (original >= 0) {
        const bool ok = CopyOwnerAndAttributes(original, temp);
        ::close(original);
        return ok;
    }
    struct stat info;
    if (::stat(path, &info) != 0) {
        if (errno != ENOENT)
            return false;
        // mkstemp made the temporary 0600; a file made in place would have this.
        return ::fchmod(temp, mode_t(0666 & ~CurrentUmask())) == 0;
    }
    // A file this process may write but not read keeps its owner and bits; its attributes
    // cannot be read either.
    if (::fchown(temp, info.st_uid, info.st_gid) != 0)
        ::fchown(temp, uid_t(-1), info.st_gid);
    return ::fchmod(temp, info.st_mode & 07777) == 0;
}

int CurrentUmask()
{
    // The kernel tells it without changing it; setting it to read it back would race with
    // files other threads create meanwhile.
    const int handle = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (handle >= 0) {
        char text[4096];
        const int64_t got = ReadFile(handle, text, int64_t(sizeof text) - 1);
        ::close(handle);
        if (got > 0) {
            text[got] = 0;
            if (const char* line = std::strstr(text, "\nUmask:"))
                return int(std::strtol(line + 7, nullptr, 8)) & 0777;
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return int(mask);
}

} // namespace platform
