// Folder listings, folder sizes and tree scans on top of the platform directory reader.
#include "files/FolderReader.h"

#include <cerrno>
#include <cstring>
#include <fnmatch.h>
#include <string>

#include "files/EntryFill.h"
#include "platform/DirectoryReader.h"

using platform::DirectoryReader;
using platform::DirEntry;
using platform::EntryKind;

namespace {

// Threads that read a listing's metadata: the system's work for a big folder, shared.
constexpr int kListingStatThreads = 4;

// Another thread fills the cancel text; any content cancels.
bool isCancelled(const char* cancel)
{
    // A null pointer means the work cannot be cancelled. Relaxed order is enough, because no other
    // data is read on the strength of this byte.
    return cancel != nullptr && __atomic_load_n(cancel, __ATOMIC_RELAXED) != 0;
}

// Adds a slash only where one is missing: "/" and "usr" give "/usr", "/home" and "a" give
// "/home/a".
std::string childPath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

// The unknown marker is not a number to add to, so it becomes 0 before a total is added; a known
// value stays.
void resetUnknown(uint64& value)
{
    if (value == kSizeUnknown)
        value = 0;
}

// Running counters are read by other threads to show progress.
void addTo(uint64* counter, uint64 amount)
{
    if (counter != nullptr)
        __atomic_fetch_add(counter, amount, __ATOMIC_RELAXED);
}

// Sums for everything below one folder. The folder itself is not in them; addFolder counts it when
// the sums go into its parent's.
struct FolderTotals {
    uint64 size = 0;
    uint64 sizeOnDisk = 0;
    uint64 files = 0;
    uint64 folders = 0;
};

// A link adds a file but no bytes: what it points at is counted where it lives.
void addFile(FolderTotals& totals, const platform::EntryStat& stat)
{
    totals.files += 1;
    if (stat.kind == EntryKind::Link)
        return;
    totals.size += stat.size;
    totals.sizeOnDisk += stat.sizeOnDisk;
}

// A sub-folder adds everything below it and itself.
void addFolder(FolderTotals& totals, const FolderTotals& below)
{
    totals.size += below.size;
    totals.sizeOnDisk += below.sizeOnDisk;
    totals.files += below.files;
    // A sub-folder that holds 2 folders raises the count by 3.
    totals.folders += below.folders + 1;
}

// The same for all levels of one walk. Each running counter may be null on its own, since addTo
// skips a null one.
struct SizeWalk {
    const char* cancel;
    uint64* runningSize;
    uint64* runningSizeOnDisk;
    uint64* runningFiles;
    uint64* runningFolders;
};

// Walks depth first, with one reader open per level. The running counters rise with each entry,
// while a sub-folder's totals reach its parent only when it was read whole; after a cancel or an
// error the counters therefore keep a partial sum.
status_t sizeFolder(DirectoryReader& reader, FolderTotals& totals, const SizeWalk& walk)
{
    DirEntry entry;
    int got;
    while ((got = reader.Next(entry)) > 0) {
        if (isCancelled(walk.cancel))
            return P_CANCELLED;
        if (entry.stat.kind == EntryKind::Folder) {
            DirectoryReader child;
            std::string name(entry.name);
            // One sub-folder that cannot be opened fails the whole size, as a sum without it would
            // be too small. scanFolder passes over such a folder instead.
            if (child.OpenChild(reader, name.c_str()) != 0)
                return P_ERROR;
            FolderTotals below;
            status_t status = sizeFolder(child, below, walk);
            if (status != P_OK)
                return status;
            addFolder(totals, below);
            // The recursive call has already raised the counters for everything below, so only the
            // folder itself is added here; adding its sums again would count them twice.
            addTo(walk.runningFolders, 1);
        } else {
            // The difference is what gets published, so the rule for links stays in addFile alone:
            // a file of 100 bytes adds 100, a link adds 0 bytes but still one file.
            const uint64 sizeBefore = totals.size;
            const uint64 onDiskBefore = totals.sizeOnDisk;
            addFile(totals, entry.stat);
            addTo(walk.runningSize, totals.size - sizeBefore);
            addTo(walk.runningSizeOnDisk, totals.sizeOnDisk - onDiskBefore);
            addTo(walk.runningFiles, 1);
        }
    }
    // Asked once more, so that a cancel set after the last entry, or in an empty folder, is not
    // reported as a finished size.
    return got < 0 ? P_ERROR : (isCancelled(walk.cancel) ? P_CANCELLED : P_OK);
}

// Collects the paths of entries that are not folders and end in the suffix, all of them when it is
// null. The comparison is exact, case included: for "/d/a.txt" and ".txt" the 8 characters are
// compared from position 4. Paths found before an error or a cancel stay in the list.
status_t findFiles(DirectoryReader& reader, const std::string& path, const char* suffix, size_t suffixLength,
    TList<PString*>& paths, const char* cancel)
{
    DirEntry entry;
    int got;
    while ((got = reader.Next(entry, false)) > 0) {
        if (isCancelled(cancel))
            return P_CANCELLED;
        std::string child = childPath(path, entry.name);
        if (entry.stat.kind == EntryKind::Folder) {
            DirectoryReader sub;
            std::string name(entry.name);
            if (sub.OpenChild(reader, name.c_str()) != 0)
                return P_ERROR;
            status_t status = findFiles(sub, child, suffix, suffixLength, paths, cancel);
            if (status != P_OK)
                return status;
        } else if (suffix == nullptr
            || (child.size() >= suffixLength && child.compare(child.size() - suffixLength, suffixLength, suffix) == 0)) {
            paths.Add(new PString(child));
        }
    }
    return got < 0 ? P_ERROR : P_OK;
}

// Adds to the caller's values instead of replacing them, so several folders can be summed: 500 and
// a total of 200 give 700, while an unknown value gives 200.
void finishTotals(const FolderTotals& totals, uint64& size, uint64& sizeOnDisk, uint64& fileCount, uint64& folderCount)
{
    resetUnknown(size);
    resetUnknown(sizeOnDisk);
    resetUnknown(fileCount);
    resetUnknown(folderCount);
    size += totals.size;
    sizeOnDisk += totals.sizeOnDisk;
    fileCount += totals.files;
    folderCount += totals.folders;
}

} // namespace

status_t ReadFolderNative(const PString& folderPath, TArray<FileInfo>& entries, const char* pattern, bool typeNames)
{
    DirectoryReader reader;
    int status = reader.Open(folderPath.String());
    if (status != 0)
        return status;
    // The whole folder is read first, so that the listing's storage is sized once instead
    // of being copied at every growth; a whole listing's metadata is read side by side.
    const int count = pattern == nullptr ? reader.ReadAheadWithStats(kListingStatThreads) : reader.ReadAhead();
    // Leaves before the name pool is made, so there is nothing to release on this path.
    if (count < 0)
        return count;
    // With a pattern the count may be far above the number of matches, so no room is reserved for
    // it.
    if (pattern == nullptr)
        entries.Reserve(entries.Count() + count);
    // Taken once, so that all entries of the listing are filled against the same moment.
    const int64 now = LocalNowAsUtcSeconds();
    // The listing's names share one pool; each entry holds a reference to it.
    NamePool* names = NamePool::Create();
    DirEntry entry;
    std::string name;
    while ((status = reader.Next(entry)) > 0) {
        name.assign(entry.name);
        if (pattern != nullptr && fnmatch(pattern, name.c_str(), 0) != 0)
            continue;
        FileInfo info;
        FillFileInfo(info, name.c_str(), entry.stat, typeNames, now, names);
        entries.Add(std::move(info));
    }
    // Gives up the reference held since Create, once no more entries can need the pool. The loop
    // has no early return that would miss this.
    names->Release();
    // 0 at the end of the folder, or the reader's negative error; entries added before an error
    // stay.
    return status;
}

status_t GetFileInfoNative(const PString& folderPath, const char* name, FileInfo& info, bool typeNames)
{
    if (name == nullptr || name[0] == 0)
        return -EINVAL;
    DirectoryReader reader;
    int status = reader.Open(folderPath.String());
    if (status != 0)
        return status;
    const int64 now = LocalNowAsUtcSeconds();
    // A plain name needs no listing.
    if (std::strpbrk(name, "*?[") == nullptr) {
        platform::EntryStat stat;
        // Only a direct child of the folder is accepted, so a name that leads to the folder
        // itself, its parent or a deeper level counts as not found.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || std::strchr(name, '/') != nullptr)
            return -ENOENT;
        status = reader.StatEntry(name, stat);
        if (status == 0)
            FillFileInfo(info, name, stat, typeNames, now);
        return status;
    }
    DirEntry entry;
    std::string entryName;
    while ((status = reader.Next(entry)) > 0) {
        entryName.assign(entry.name);
        // The first match in the reader's order wins, not the first by name. Without flags,
        // fnmatch lets "*" match names with a leading dot too.
        if (fnmatch(name, entryName.c_str(), 0) == 0) {
            FillFileInfo(info, entryName.c_str(), entry.stat, typeNames, now);
            return 0;
        }
    }
    // Status 0 means the folder was read to its end without a match.
    return status < 0 ? status : -ENOENT;
}

status_t ListFolderNative(const PString& folderPath, TList<PString*>& names, TArray<int32>* flags)
{
    // The flags start over while names are appended, so both lists run in step only when the names
    // came in empty.
    if (flags != nullptr)
        flags->SetCount(0);
    DirectoryReader reader;
    int status = reader.Open(folderPath.String());
    if (status != 0)
        return status;
    DirEntry entry;
    std::string name;
    // Full metadata is asked for only when the flags have to be worked out from it.
    while ((status = reader.Next(entry, flags != nullptr)) > 0) {
        if (entry.stat.kind != EntryKind::Folder)
            continue;
        name.assign(entry.name);
        names.Add(new PString(name));
        if (flags != nullptr)
            flags->Add(int32(FileFlagsFromStat(name.c_str(), entry.stat)));
    }
    return status;
}

// False also stands for a folder that cannot be opened or read, so it does not prove that there
// are no sub-folders.
bool HasSubFoldersNative(const PString& folderPath)
{
    DirectoryReader reader;
    if (reader.Open(folderPath.String()) != 0)
        return false;
    DirEntry entry;
    while (reader.Next(entry, false) > 0)
        if (entry.stat.kind == EntryKind::Folder)
            return true;
    return false;
}

status_t ComputeFolderSize(const PString& folderPath, uint64& size, uint64& sizeOnDisk, uint64& fileCount,
    uint64& folderCount, const char* cancel, uint64* runningSize, uint64* runningSizeOnDisk, uint64* runningFiles,
    uint64* runningFolders)
{
    if (isCancelled(cancel))
        return P_CANCELLED;
    DirectoryReader reader;
    if (reader.Open(folderPath.String()) != 0)
        return P_ERROR;
    FolderTotals totals;
    SizeWalk walk{cancel, runningSize, runningSizeOnDisk, runningFiles, runningFolders};
    status_t status = sizeFolder(reader, totals, walk);
    if (status != P_OK)
        return status;
    // Reached only after a complete walk: on a cancel or an error the caller's four values are as
    // they came in, even though the running counters have moved.
    finishTotals(totals, size, sizeOnDisk, fileCount, folderCount);
    return P_OK;
}

status_t FindFilesByExtension(const PString& folderPath, const char* suffix, TList<PString*>& paths, const char* cancel)
{
    if (isCancelled(cancel))
        return P_CANCELLED;
    DirectoryReader reader;
    if (reader.Open(folderPath.String()) != 0)
        return P_ERROR;
    // The folder path is the prefix of each path found, so the results are absolute only if it is.
    return findFiles(reader, folderPath.String(), suffix, suffix != nullptr ? std::strlen(suffix) : 0, paths, cancel);
}

status_t NtFolderExists(const PString& path)
{
    int status = platform::ProbeFolder(path.String());
    if (status == 0)
        return P_OK;
    // A refusal does not show that the folder is missing, so it gets an answer of its own.
    return status == -EACCES || status == -EPERM ? P_ACCESS_DENIED : P_ERROR;
}

status_t FolderExists(const PString& path)
{
    DirectoryReader reader;
    if (reader.Open(path.String()) != 0)
        return P_ERROR;
    DirEntry entry;
    // Needs an entry to be read: an empty folder gives P_ERROR just as one that cannot be opened.
    // NtFolderExists asks without reading entries.
    return reader.Next(entry, false) > 0 ? P_OK : P_ERROR;
}

namespace {

// Shared by all levels of one scan. The index counter and the arrays are pointers, so each level
// numbers and appends where the last one stopped.
struct ScanContext {
    int32* nextIndex;
    TArray<ScanFolderRecord>* folders;
    TArray<ScanEntryRecord>* entries;
    NamePool* names;
    bool typeNames;
    const char* cancel;
    const TList<PString*>* excluded;
    uint32 options;
    int64 now;
    uint64 device; // of the scanned folder, for kScanSameFileSystem
};

// Paths are compared as plain text, so an excluded path must be spelled like the scanned one,
// without a trailing slash for sub-folders. Null items are passed over.
bool isExcluded(const TList<PString*>* excluded, const std::string& path)
{
    if (excluded == nullptr)
        return false;
    for (int32 i = 0; i < excluded->Count(); ++i) {
        const PString* item = excluded->ItemAt(i);
        if (item != nullptr && path == item->String())
            return true;
    }
    return false;
}

// Lists a folder's entries under its index and descends into each sub-folder as it is met.
// Scanning from index 0 without a shared counter, "a" gets 1, "a/b" gets 2 and a later "c" gets 3.
status_t scanFolder(DirectoryReader& reader, const std::string& path, int32 index, const ScanContext& context,
    FolderTotals& totals)
{
    DirEntry entry;
    int got;
    std::string name;
    while ((got = reader.Next(entry)) > 0) {
        if (isCancelled(context.cancel))
            return P_CANCELLED;
        name.assign(entry.name);
        const bool isFolder = entry.stat.kind == EntryKind::Folder;
        std::string child;
        if (isFolder) {
            child = childPath(path, name);
            if (isExcluded(context.excluded, child))
                continue; // neither listed nor entered
        }
        ScanEntryRecord record;
        record.folder = index;
        FillFileInfo(record.info, name.c_str(), entry.stat, context.typeNames, context.now, context.names);
        // Copied before the record is moved away, because the folder record below carries the same
        // name.
        const FileName storedName = record.info.name;
        // Added before the tests that follow, so a folder that is not entered still appears as an
        // entry. It gets no index or folder record, and adds nothing to the totals, not even
        // itself.
        context.entries->Add(std::move(record));
        if (!isFolder) {
            addFile(totals, entry.stat);
            continue;
        }
        if (((context.options & kScanSkipHiddenAndSystem) && (record.info.flags & (kFileHidden | kFileSystem)))
            || ((context.options & kScanSkipDotFolders) && name[0] == '.'))
            continue;
        // A folder on another device is a mount point: it is listed, but its contents are left
        // out.
        if ((context.options & kScanSameFileSystem) && entry.stat.device != context.device)
            continue;
        DirectoryReader sub;
        if (sub.OpenChild(reader, name.c_str()) != 0)
            continue; // an unreadable folder is listed but not entered
        ScanFolderRecord folder{};
        // The number is taken only after the folder was opened, so folders passed over leave no
        // gaps.
        folder.index = (*context.nextIndex)++;
        folder.parent = index;
        folder.name = storedName;
        // Added before the descent, so a parent's record comes ahead of those of its sub-folders.
        context.folders->Add(std::move(folder));
        FolderTotals below;
        status_t status = scanFolder(sub, child, folder.index, context, below);
        if (status != P_OK)
            return status;
        addFolder(totals, below);
    }
    return got < 0 ? got : P_OK;
}

} // namespace

status_t ScanFolder(const PString& folderPath, int32 index, int32* nextIndex, TArray<ScanFolderRecord>& folders,
    TArray<ScanEntryRecord>& entries, NamePool* names, bool typeNames, uint64& size, uint64& sizeOnDisk, uint64& fileCount,
    uint64& folderCount, const char* cancel, const TList<PString*>* excluded, uint32 options)
{
    if (isCancelled(cancel))
        return P_CANCELLED;
    // An excluded start folder is a success with nothing added; sizes that were unknown stay
    // unknown.
    if (isExcluded(excluded, folderPath.String()))
        return P_OK;
    DirectoryReader reader;
    int status = reader.Open(folderPath.String());
    if (status != 0)
        return status;
    platform::EntryStat self;
    if ((options & kScanSameFileSystem) && (status = reader.StatEntry(".", self)) != 0)
        return status;
    // Without a shared counter the numbers follow the start folder's own: index 5 makes the first
    // sub-folder 6. The start folder itself gets no record, so the caller has to know its index.
    int32 localNext = index + 1;
    ScanContext context{nextIndex != nullptr ? nextIndex : &localNext, &folders, &entries, names, typeNames, cancel, excluded,
        options, LocalNowAsUtcSeconds(), (options & kScanSameFileSystem) ? self.device : 0};
    FolderTotals totals;
    status = scanFolder(reader, folderPath.String(), index, context, totals);
    if (status != P_OK)
        return status;
    // Records already appended stay when a scan stops early, but the sizes and counts are changed
    // only by a complete one.
    finishTotals(totals, size, sizeOnDisk, fileCount, folderCount);
    return P_OK;
}
