// Directory reader on Linux: getdents64 into a 64 KB buffer (or the whole folder at once) and
// statx per entry, relative to the open folder so that no path is resolved twice; a large
// folder read ahead has its entries' statx calls shared out among a few threads.
#include "platform/DirectoryReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Size of the first buffer, and the least free room ReadAhead keeps for each getdents64 call.
constexpr int kBufferSize = 64 * 1024;
// Folders with fewer entries are measured on the calling thread alone.
constexpr int kEntriesPerThread = 4096;
constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_BLOCKS | STATX_ATIME
    | STATX_MTIME | STATX_BTIME | STATX_INO;

// The kernel's record layout, so the order and types of the fields are fixed. Records vary in
// length: d_reclen leads to the next one, and d_name ends with a zero byte.
struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

EntryKind kindFromMode(uint32_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG: return EntryKind::File;
    case S_IFDIR: return EntryKind::Folder;
    case S_IFLNK: return EntryKind::Link;
    case S_IFCHR:
    case S_IFBLK: return EntryKind::Device;
    case S_IFIFO: return EntryKind::Fifo;
    case S_IFSOCK: return EntryKind::Socket;
    default: return EntryKind::Other;
    }
}

EntryKind kindFromDirentType(unsigned char type)
{
    switch (type) {
    case DT_REG: return EntryKind::File;
    case DT_DIR: return EntryKind::Folder;
    case DT_LNK: return EntryKind::Link;
    case DT_CHR:
    case DT_BLK: return EntryKind::Device;
    case DT_FIFO: return EntryKind::Fifo;
    case DT_SOCK: return EntryKind::Socket;
    default: return EntryKind::Other;
    }
}

int statAt(int dirFd, const char* name, EntryStat& stat)
{
    struct statx sx;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0)
        return -errno;
    stat.mode = sx.stx_mode;
    stat.kind = kindFromMode(sx.stx_mode);
    stat.size = sx.stx_size;
    // stx_blocks counts 512-byte units whatever the file system's block size: 8 means 4096 bytes.
    stat.sizeOnDisk = sx.stx_blocks * 512;
    stat.modifiedTime = sx.stx_mtime.tv_sec;
    stat.accessedTime = sx.stx_atime.tv_sec;
    stat.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    stat.inode = sx.stx_ino;
    // Not every file system records a birth time; the returned mask tells whether the field was
    // filled.
    stat.hasBirthTime = (sx.stx_mask & STATX_BTIME) != 0;
    stat.birthTime = stat.hasBirthTime ? int64_t(sx.stx_btime.tv_sec) : 0;
    stat.linkToFolder = false;
    if (stat.kind == EntryKind::Link) {
        // The entry describes the link; only the target's kind is taken from the target.
        struct stat target;
        // Follows the link; a dangling one makes the call fail and leaves false.
        stat.linkToFolder = fstatat(dirFd, name, &target, AT_NO_AUTOMOUNT) == 0 && S_ISDIR(target.st_mode);
    }
    return 0;
}

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

} // namespace

DirectoryReader::~DirectoryReader()
{
    Close();
    std::free(fBuffer);
}

void DirectoryReader::dropAheadStats()
{
    delete[] fAheadStats;
    fAheadStats = nullptr;
    fAheadCount = 0;
    fAheadNext = 0;
}

// Lists the rest of the folder, then measures each entry into fAheadStats, one slot per name in
// listing order. Next takes the slots in that same order, so both must skip the dot entries alike.
// Returns the entry count or a negative errno; a failed statAt is kept in its slot for Next to
// handle.
int DirectoryReader::ReadAheadWithStats(int threads)
{
    const int count = ReadAhead();
    if (count <= 0)
        return count;
    dropAheadStats();
    std::vector<const char*> names;
    names.reserve(size_t(count));
    for (int position = fPosition; position < fFilled;) {
        const auto* dirent = reinterpret_cast<const LinuxDirent64*>(fBuffer + position);
        position += dirent->d_reclen;
        // The pointers lead into fBuffer, which nothing may move or refill until the helpers are
        // joined.
        if (!isDotOrDotDot(dirent->d_name))
            names.push_back(dirent->d_name);
    }
    fAheadStats = new AheadStat[names.size()];
    fAheadCount = int(names.size());
    const int dirFd = fFd;
    AheadStat* stats = fAheadStats;
    auto measure = [&names, stats, dirFd](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            stats[i].status = statAt(dirFd, names[i], stats[i].stat);
    };
    // Whole multiples of kEntriesPerThread decide the workers: with threads at 8, 20001 entries
    // give 4, and a share rounded up to 5001. The last range is then 15003 to 20001, cut at the
    // list's end. 100 entries give 0, raised to 1.
    const size_t workers = size_t(std::clamp(std::min(threads, fAheadCount / kEntriesPerThread), 1, 16));
    const size_t share = (names.size() + workers - 1) / workers;
    std::vector<std::thread> helpers;
    for (size_t w = 1; w < workers; ++w) {
        try {
            helpers.emplace_back(measure, std::min(w * share, names.size()), std::min((w + 1) * share, names.size()));
        } catch (const std::system_error&) {
            // No thread to be had: this one measures that share too.
            measure(std::min(w * share, names.size()), std::min((w + 1) * share, names.size()));
        }
    }
    // The first share is this thread's. Shares don't overlap, so the slots need no lock, and the
    // joins make all results visible here.
    measure(0, std::min(share, names.size()));
    for (std::thread& helper : helpers)
        helper.join();
    return count;
}

namespace {

std::atomic<FolderOpenHook> sFolderOpenHook{nullptr};

} // namespace

void SetFolderOpenHook(FolderOpenHook hook)
{
    sFolderOpenHook.store(hook);
}

// Runs the hook, if one is set, on this thread before opening. A link as the last path component
// is followed here, unlike in OpenAt.
int DirectoryReader::Open(const char* path)
{
    Close();
    if (FolderOpenHook hook = sFolderOpenHook.load())
        hook(path);
    fFd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fFd >= 0 ? 0 : -errno;
}

// The parent must be another reader: OpenAt closes this one's descriptor before it uses dirFd.
int DirectoryReader::OpenChild(const DirectoryReader& parent, const char* name)
{
    if (parent.fFd < 0)
        return -EBADF;
    return OpenAt(parent.fFd, name);
}

int DirectoryReader::OpenAt(int dirFd, const char* name)
{
    Close();
    fFd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fFd >= 0 ? 0 : -errno;
}

// fBuffer stays allocated for the next folder; the destructor frees it.
void DirectoryReader::Close()
{
    if (fFd >= 0)
        close(fFd);
    fFd = -1;
    fFilled = 0;
    fPosition = 0;
    dropAheadStats();
}

// Returns 1 with new records, 0 at the end, or a negative errno. It overwrites or frees the
// buffer, which ends the life of names Next handed out from it.
int DirectoryReader::fill()
{
    if (fBuffer == nullptr) {
        fBuffer = static_cast<char*>(std::malloc(kBufferSize));
        if (fBuffer == nullptr)
            return -ENOMEM;
        fBufferSize = kBufferSize;
    }
    long got = syscall(SYS_getdents64, fFd, fBuffer, fBufferSize);
    if (got < 0)
        return -errno;
    fFilled = int(got);
    fPosition = 0;
    if (fFilled == 0) {
        // Recursive walks keep finished readers open while they descend.
        std::free(fBuffer);
        fBuffer = nullptr;
        return 0;
    }
    return 1;
}

int DirectoryReader::ReadAhead()
{
    if (fFd < 0)
        return -EBADF;
    // The entries not yet walked move to the front; the rest of the folder follows them.
    if (fBuffer != nullptr && fPosition > 0) {
        std::memmove(fBuffer, fBuffer + fPosition, size_t(fFilled - fPosition));
        fFilled -= fPosition;
        fPosition = 0;
    }
    for (;;) {
        // Doubles when less than 64 KB are free behind the data: with 64 KB allocated and 1 KB
        // filled, the buffer grows to 128 KB. Growth stops at 1 GiB, as the next doubling would
        // overflow int.
        if (fBuffer == nullptr || fBufferSize - fFilled < kBufferSize) {
            if (fBufferSize > INT_MAX / 2)
                return -ENOMEM;
            const int size = fBuffer == nullptr ? kBufferSize : fBufferSize * 2;
            char* grown = static_cast<char*>(std::realloc(fBuffer, size_t(size)));
            if (grown == nullptr)
                return -ENOMEM;
            fBuffer = grown;
            fBufferSize = size;
        }
        const long got = syscall(SYS_getdents64, fFd, fBuffer + fFilled, fBufferSize - fFilled);
        if (got < 0)
            return -errno;
        if (got == 0)
            break;
        fFilled += int(got);
    }
    int count = 0;
    for (int position = fPosition; position < fFilled;) {
        const auto* dirent = reinterpret_cast<const LinuxDirent64*>(fBuffer + position);
        position += dirent->d_reclen;
        if (!isDotOrDotDot(dirent->d_name))
            ++count;
    }
    return count;
}

// Returns 1 with an entry, 0 at the end, or a negative errno. entry.name points into fBuffer and
// holds until a later call refills, moves or frees it, so copy it to use it longer.
int DirectoryReader::Next(DirEntry& entry, bool withStat)
{
    if (fFd < 0)
        return -EBADF;
    for (;;) {
        if (fPosition >= fFilled) {
            int status = fill();
            if (status <= 0)
                return status;
        }
        const auto* dirent = reinterpret_cast<const LinuxDirent64*>(fBuffer + fPosition);
        fPosition += dirent->d_reclen;
        if (isDotOrDotDot(dirent->d_name))
            continue;
        entry.name = std::string_view(dirent->d_name);
        // Takes the slot even when withStat is false, so that the index stays in step with the
        // names.
        const AheadStat* ahead = fAheadNext < fAheadCount ? &fAheadStats[fAheadNext++] : nullptr;
        if (withStat) {
            int status = 0;
            if (ahead != nullptr) {
                entry.stat = ahead->stat;
                status = ahead->status;
            } else {
                status = statAt(fFd, dirent->d_name, entry.stat);
            }
            // An entry deleted between the listing and the stat is simply gone.
            if (status == -ENOENT)
                continue;
            // The position has already moved on, so a caller may call again for the entries after
            // this one.
            if (status != 0)
                return status;
        } else {
            entry.stat = EntryStat{};
            entry.stat.kind = kindFromDirentType(dirent->d_type);
            // Some file systems give no type in the listing; the kind then has to come from the
            // mode.
            if (dirent->d_type == DT_UNKNOWN) {
                struct stat st;
                if (fstatat(fFd, dirent->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                entry.stat.kind = kindFromMode(st.st_mode);
            }
        }
        return 1;
    }
}

int DirectoryReader::StatEntry(const char* name, EntryStat& stat) const
{
    if (fFd < 0)
        return -EBADF;
    return statAt(fFd, name, stat);
}

int StatPath(const char* path, EntryStat& stat)
{
    // AT_FDCWD makes a relative path start at the current folder; an absolute one ignores it.
    return statAt(AT_FDCWD, path, stat);
}

int ProbeFolder(const char* path)
{
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    // Opening succeeds on a folder without read permission only for a privileged
    // process; reading the entries is what a listing needs.
    char buffer[1024];
    long got = syscall(SYS_getdents64, fd, buffer, sizeof(buffer));
    // errno is taken before close, which could change it.
    int status = got < 0 ? -errno : 0;
    close(fd);
    return status;
}

} // namespace platform
