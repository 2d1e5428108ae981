// Reading folders into FileInfo records, listing sub-folders, adding up folder sizes,
// finding files by suffix and scanning whole trees for the search index. Links are
// listed, never followed into.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "files/FileInfo.h"

// Appends one entry per folder entry ("." and ".." excepted); with a pattern only the
// names it matches (wildcards "*", "?", "[...]"). 0 or -errno.
status_t ReadFolderNative(const PString& folderPath, TArray<FileInfo>& entries, const char* pattern = nullptr,
    bool typeNames = false);
// Fills info from the first entry of the folder matching name (wildcards allowed).
// 0, -ENOENT when nothing matches, or another -errno.
status_t GetFileInfoNative(const PString& folderPath, const char* name, FileInfo& info, bool typeNames = false);
// Appends a new PString per sub-folder (links to folders are not sub-folders) and, when
// flags is given (it is emptied first), each one's FileFlags. 0 or -errno.
status_t ListFolderNative(const PString& folderPath, TList<PString*>& names, TArray<int32>* flags = nullptr);
// True when the folder holds a sub-folder, hidden ones included (a link to a folder is none).
bool HasSubFoldersNative(const PString& folderPath);

// Adds the totals below a folder to the four results (a result holding all ones is
// first set to 0) and, as it goes, to the optional running counters. 0, -1 when a folder
// cannot be read, or P_CANCELLED as soon as the cancel text is non-empty. Other threads
// may read the running counters (atomically) while the walk goes on.
status_t ComputeFolderSize(const PString& folderPath, uint64& size, uint64& sizeOnDisk, uint64& fileCount,
    uint64& folderCount, const char* cancel, uint64* runningSize = nullptr, uint64* runningSizeOnDisk = nullptr,
    uint64* runningFiles = nullptr, uint64* runningFolders = nullptr);
// Appends the full path of every file below the folder whose path ends with suffix
// (exact comparison; every file for a null suffix). 0, -1 or P_CANCELLED.
status_t FindFilesByExtension(const PString& folderPath, const char* suffix, TList<PString*>& paths, const char* cancel);

// 0 when the folder can be listed, P_ACCESS_DENIED when permission is refused, else -1.
status_t NtFolderExists(const PString& path);
// 0 when the folder holds at least one entry, else -1.
status_t FolderExists(const PString& path);

struct ScanFolderRecord {
    int32 index;
    int32 parent;
    FileName name; // shares the text of the folder's own entry record
};

struct ScanEntryRecord {
    int32 folder;
    FileInfo info;
};

enum : uint32 {
    kScanSkipHiddenAndSystem = 0x1,
    kScanSkipDotFolders = 0x2,
    // Stays on the file system of the scanned folder (as find -xdev): a folder on another
    // one (a mount point) is listed but not entered.
    kScanSameFileSystem = 0x4,
};

// Builds the search index of a tree: every entry with the index of its folder, a folder
// record per folder descended into (nextIndex hands out the indexes). A folder whose path
// equals an excluded one is skipped whole, its own entry included. The entries' names go
// into names, one after another in the order of the entries. Totals as ComputeFolderSize
// keeps them. 0, -errno or P_CANCELLED.
status_t ScanFolder(const PString& folderPath, int32 index, int32* nextIndex, TArray<ScanFolderRecord>& folders,
    TArray<ScanEntryRecord>& entries, NamePool* names, bool typeNames, uint64& size, uint64& sizeOnDisk, uint64& fileCount,
    uint64& folderCount, const char* cancel, const TList<PString*>* excluded, uint32 options);
