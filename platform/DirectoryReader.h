// Reads a folder's entries with their metadata in one pass, for listings, folder sizes
// and scans. Never follows a symbolic link except to learn what an entry points at.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

enum class EntryKind : uint8_t { File, Folder, Link, Device, Fifo, Socket, Other };

// Times are seconds since 1970-01-01 UTC.
struct EntryStat {
    EntryKind kind = EntryKind::Other;
    bool linkToFolder = false;   // a link whose target is a folder
    bool hasBirthTime = false;
    uint32_t mode = 0;           // permission bits and file type, as in st_mode
    uint64_t size = 0;
    uint64_t sizeOnDisk = 0;     // allocated blocks × 512
    int64_t birthTime = 0;
    int64_t modifiedTime = 0;
    int64_t accessedTime = 0;
    // What the entry is on its file system (of the link itself for an entry read without
    // following links): two entries with the same pair are one file or folder.
    uint64_t device = 0;
    uint64_t inode = 0;
};

struct DirEntry {
    std::string_view name;       // valid until the next call on the reader
    EntryStat stat;
};

// One open folder. Not shared between threads.
class DirectoryReader {
public:
    DirectoryReader() = default;
    ~DirectoryReader();
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    // Opens a folder by path (a link given as the path itself is followed). 0 or -errno.
    int Open(const char* path);
    // Opens the sub-folder name of an open folder, refusing links. 0 or -errno.
    int OpenChild(const DirectoryReader& parent, const char* name);
    // The same relative to a folder descriptor. 0 or -errno.
    int OpenAt(int dirFd, const char* name);
    int Fd() const { return fFd; }
    void Close();
    bool IsOpen() const { return fFd >= 0; }

    // The next entry other than "." and "..": 1 with entry filled, 0 at the end, or
    // -errno. Without withStat only the name and a kind (from the directory entry, or
    // a cheap stat when the file system does not say) are filled.
    int Next(DirEntry& entry, bool withStat = true);

    // Reads every entry not yet returned into memory in one pass and answers how many there
    // are ("." and ".." not counted), or -errno; Next then walks them without reading again.
    // Lets a listing size its storage once.
    int ReadAhead();
    // As ReadAhead, and also reads the metadata of every entry at once, a large folder's on
    // up to `threads` threads side by side (the system's work of a listing); Next then hands
    // each entry out with its metadata without a call of its own.
    int ReadAheadWithStats(int threads);

    // Metadata of one entry of this folder by name, not following a link. 0 or -errno.
    int StatEntry(const char* name, EntryStat& stat) const;

private:
    struct AheadStat {
        EntryStat stat;
        int status = 0; // 0 or -errno
    };

    int fill();
    void dropAheadStats();

    int fFd = -1;
    char* fBuffer = nullptr;
    int fBufferSize = 0;
    int fFilled = 0;
    int fPosition = 0;
    // The metadata read ahead, in the order of the entries still to walk.
    AheadStat* fAheadStats = nullptr; // owned
    int fAheadCount = 0;
    int fAheadNext = 0;
};

// Metadata of a path, not following a final link. 0 or -errno.
int StatPath(const char* path, EntryStat& stat);

// Called with the path before DirectoryReader::Open opens a folder (null: nothing is
// called). Tests stand in with it for a mount that does not answer: the hook blocks.
using FolderOpenHook = void (*)(const char* path);
void SetFolderOpenHook(FolderOpenHook hook);

// 0 when the path is a folder this process may open and list, -EACCES or -EPERM when
// access is denied, another -errno otherwise.
int ProbeFolder(const char* path);

} // namespace platform
