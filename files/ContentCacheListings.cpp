// ContentCache: a tab's listing read and merged in place, linked to the folder cache, its
// columns chosen by the column rules, cached folder sizes taken and the folders to measure
// queued. Extraction waits until something shows an entry's tags (RequestEntryTags).
#include "files/ContentCache.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/PFile.h"
#include "files/Drives.h"
#include "files/FileCache.h"
#include "files/FileListDefaults.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileTypeNames.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
#include "files/FolderSizeReader.h"
#include "files/RecycleBin.h"
#include "files/StringPool.h"
#include "platform/MountTable.h"

namespace {

// Fills a tab's listing and ties each entry still present to its folder cache. A rescan reads into
// a separate array, merges that into the visible listing by name, and ends in ApplyFolderCache,
// which links tags, takes remembered folder sizes and queues folders for measuring. Measuring jobs
// hold pointers to entries, so methods that change a listing first drop the queued jobs and wait
// for the running one. Vanished entries stay in the array, marked, and later steps skip them.
constexpr int32 kTypeTextLimit = 80;

// Null means that the mount table decides; atomic because one thread may set the test while
// another is listing a folder.
std::atomic<NetworkPathTest> sNetworkPathTest{nullptr};

// The mount table is read at most once a second: a listing asks for every sub-folder.
bool isOnNetworkMount(const char* path)
{
    static std::mutex lock;
    static std::vector<platform::MountEntry> table;
    static std::chrono::steady_clock::time_point readAt;
    // Held past the lookup too, since the mount found points into the shared table, which another
    // thread could otherwise replace.
    std::lock_guard<std::mutex> locker(lock);
    const auto now = std::chrono::steady_clock::now();
    if (table.empty() || now - readAt > std::chrono::seconds(1)) {
        table = platform::ReadMountTable();
        readAt = now;
    }
    const platform::MountEntry* mount = platform::FindMountFor(table, path);
    return mount != nullptr && platform::IsNetworkFileSystem(mount->fsType);
}

bool isSpecialList(const PString& path, const char* name)
{
    return path.Equals(name);
}

// Folders in these two lists still take remembered sizes, but are never queued for measuring.
bool takesNoJobs(const PString& path)
{
    return path.Equals("#trash") || path.Equals("#drives");
}

// Treats 0 and kNoPackedTime as missing dates, and an oldest of 0 as "none yet". Starting from 0,
// the dates 500, 0 and 300 give 500, 500 and then 300.
PackedTime earlier(PackedTime oldest, PackedTime date)
{
    if (date == 0 || date == kNoPackedTime)
        return oldest;
    return oldest == 0 || date < oldest ? date : oldest;
}

// Folder sizes still unknown are taken from the tags of the last measurement, marked as
// cached. True when one of them was unknown.
bool takeCachedSizes(FileInfo& entry)
{
    static const char* const kNames[4] = {"_Sz", "_Al", "_fl", "_Fo"};
    // Paired with kNames by index, so both arrays must keep the same order.
    uint64* fields[4] = {&entry.size, &entry.size_on_disk, &entry.file_count, &entry.folder_count};
    bool unknown = false;
    PMutexLocker locker(FileCache::TagMutex());
    for (int32 i = 0; i < 4; ++i) {
        if (*fields[i] != kSizeUnknown)
            continue;
        // Set even when a tag supplies the value below: a remembered size is shown at once, yet
        // the caller still has the folder measured again.
        unknown = true;
        const FileCache::FileTagInfo* tag =
            entry.file_cache != nullptr ? entry.file_cache->FindTag(kNames[i]) : nullptr;
        // A field without an integer tag stays unknown. The added bit tells an old measurement
        // from a fresh one, so code that needs the plain number has to strip it.
        if (tag != nullptr && tag->ValueType() == kTagInteger)
            *fields[i] = uint64(tag->value.integer) | kSizeCachedBit;
    }
    return unknown;
}

// Runs once per folder cache, so later listings never override the settings. It counts how many
// entries each rule matches and lets those counts pick the preset.
void chooseColumns(FolderCache& folderCache, const TArray<FileInfo>& listing)
{
    if (folderCache.settingsChosen)
        return;
    int32 entries = 0;
    std::vector<int32> counts;
    {
        PMutexLocker locker(FileListDefaultsLock());
        const std::vector<AutoColumnRule>& rules = AutoColumnRules();
        counts.assign(rules.size(), 0);
        for (const FileInfo& entry : listing) {
            if ((entry.flags & kFileVanished) != 0)
                continue;
            ++entries;
            for (size_t r = 0; r < rules.size(); ++r) {
                // This text is a keyword rather than a wildcard: it counts folders, whatever their
                // names.
                if (rules[r].maskText.Equals("[folder]")) {
                    counts[r] += (entry.flags & kFileFolder) != 0 ? 1 : 0;
                    continue;
                }
                for (const PString& mask : rules[r].masks) {
                    if (MatchWildcard(mask.String(), entry.name)) {
                        ++counts[r];
                        // An entry counts once per rule: with the masks "*.wav" and "Kick*",
                        // "Kick.wav" adds 1, not 2. It may still count for other rules.
                        break;
                    }
                }
            }
        }
    }
    const std::unique_ptr<FolderSettings> preset = ChooseAutoColumnsPreset(entries, counts);
    if (preset != nullptr)
        folderCache.settings.Assign(*preset);
    // Set even without a preset, so the present settings then stand and the rules are not run
    // again.
    folderCache.settingsChosen = true;
}

} // namespace

// A null test brings back the mount table lookup.
void SetNetworkPathTest(NetworkPathTest test)
{
    sNetworkPathTest.store(test);
}

bool IsNetworkPath(const char* path)
{
    // Names starting with '#' are the program's own lists, not places in the file system, so they
    // never count as network paths.
    if (path == nullptr || path[0] == 0 || path[0] == '#')
        return false;
    // Loaded once into a local, so the pointer checked for null is the very one called, even if
    // another thread replaces it in between.
    NetworkPathTest test = sNetworkPathTest.load();
    return test != nullptr ? test(path) : isOnNetworkMount(path);
}

// Without rescan, the entries already listed are only linked again and given their sizes. With it,
// the source is read anew and merged, so entries that are still there keep their positions.
void ContentCache::ListTabEntries(FolderSizeReader* reader, FolderCache* folderCache, TArray<FileInfo>& listing,
    bool readSizes, bool rescan)
{
    if (folderCache == nullptr)
        return;
    if (!rescan) {
        // Jobs point into the listing: none may run or wait while it changes.
        if (reader != nullptr) {
            // Waiting jobs go first: if the running job were awaited before that, the worker could
            // take the next one from the queue meanwhile.
            RemoveFolderSizeReaderTasks(*reader);
            reader->WaitForRunningJob();
        }
        ApplyFolderCache(reader, folderCache, listing, readSizes && !IsNetworkPath(folderCache->Path().String()));
        return;
    }
    const PString& path = folderCache->Path();
    // Reading goes into a separate array, so jobs on the visible listing can carry on during a
    // slow read; MergeFreshListing stops them just before it changes anything.
    TArray<FileInfo> fresh;
    if (isSpecialList(path, "#drives")) {
        GetDrives(fresh);
        GetNetworkDrives(fresh, nullptr);
        TArray<VolumeInfo> volumes;
        ReadVolumeInfo(volumes);
        ApplyDriveEntries(fresh, folderCache, volumes);
    } else if (isSpecialList(path, "#trash")) {
        ListTrash(folderCache, fresh);
    } else if (isSpecialList(path, "#system")) {
        ListSystemFolders(folderCache, fresh);
    } else if (isSpecialList(path, "#lastclosed")) {
        ListLastClosed(folderCache, fresh);
    } else if (isSpecialList(path, "#favourite")) {
        ListFavourites(folderCache, fresh);
    } else {
        ReadFolderNative(path, fresh);
    }
    MergeFreshListing(reader, folderCache, listing, fresh, readSizes);
}

// Merges by name. A listing of a, b, c and a fresh one of c, a, d end as a, b (vanished), c, d: a
// and c are updated in place, b is only marked, and d goes to the end. The fresh array may be
// moved from, so callers must not rely on it afterwards.
void ContentCache::MergeFreshListing(FolderSizeReader* reader, FolderCache* folderCache, TArray<FileInfo>& listing,
    TArray<FileInfo>& fresh, bool readSizes)
{
    if (folderCache == nullptr)
        return;
    // Jobs point into the listing: none may run or wait while it changes.
    if (reader != nullptr) {
        RemoveFolderSizeReaderTasks(*reader);
        reader->WaitForRunningJob();
    }
    if (IsNetworkPath(folderCache->Path().String()))
        readSizes = false;
    ResolveFileTypes(fresh);
    if (listing.IsEmpty()) {
        listing = std::move(fresh);
        ApplyFolderCache(reader, folderCache, listing, readSizes);
        return;
    }

    std::unordered_map<std::string, int32> byName;
    byName.reserve(size_t(fresh.Count()));
    // For a repeated name emplace keeps the first index; the later ones stay unmatched and are
    // added as entries of their own.
    for (int32 i = 0; i < fresh.Count(); ++i)
        byName.emplace(fresh[i].name, i);
    std::vector<bool> matched(size_t(fresh.Count()), false);
    for (FileInfo& entry : listing) {
        if ((entry.flags & kFileVanished) != 0)
            continue;
        const auto found = byName.find(entry.name.String());
        // A fresh entry can be claimed once. A second listed entry of the same name finds it taken
        // and is marked vanished.
        if (found == byName.end() || matched[size_t(found->second)]) {
            // Replaces all flags, so a vanished entry no longer passes as a folder or drive
            // either; the links are cleared because ApplyFolderCache will skip it.
            entry.flags = kFileVanished;
            entry.file_cache = nullptr;
            entry.folder_cache = nullptr;
            entry.element = nullptr;
            continue;
        }
        matched[size_t(found->second)] = true;
        entry.CopyData(fresh[found->second]);
    }
    // Room only for what is new: entries still listed keep their places, and the rows
    // showing them stay theirs.
    const int32 added = int32(std::count(matched.begin(), matched.end(), false));
    if (added > 0)
        listing.Reserve(listing.Count() + added);
    for (int32 i = 0; i < fresh.Count(); ++i) {
        if (!matched[size_t(i)])
            listing.Add(fresh[i]);
    }
    ApplyFolderCache(reader, folderCache, listing, readSizes);
}

// Reads straight into the listing without merging, so jobs must stop before the read. folderCache
// must not be null here. The listing is linked even if reading failed, and the status tells the
// caller.
status_t ContentCache::ListFolder(FolderSizeReader* reader, FolderCache* folderCache, TArray<FileInfo>& listing,
    bool readSizes)
{
    if (reader != nullptr) {
        RemoveFolderSizeReaderTasks(*reader);
        reader->WaitForRunningJob();
    }
    if (IsNetworkPath(folderCache->Path().String()))
        readSizes = false;
    const status_t status = ReadFolderNative(folderCache->Path(), listing);
    ApplyFolderCache(reader, folderCache, listing, readSizes);
    return status;
}

// The order matters: link entries to their file caches, take sizes from those caches' tags,
// compute the maxima, and only then queue jobs. Returns whether the maxima changed.
bool ContentCache::ApplyFolderCache(FolderSizeReader* reader, FolderCache* folderCache, TArray<FileInfo>& listing,
    bool readSizes)
{
    if (folderCache == nullptr)
        return false;
    folderCache->oldestDate = 0;
    chooseColumns(*folderCache, listing);

    const PString path = folderCache->Path();
    const char* pooledPath = nullptr;
    {
        PMutexLocker locker(FileCache::TagMutex());
        // One pooled copy of the path serves as the target of all ordinary entries, instead of a
        // string for each.
        pooledPath = folderCache->GetStringPool().Intern(path.String());
    }
    const bool specialList = path.StartsWith("#");
    const bool networkFolder = !specialList && IsNetworkPath(path.String());
    // Queued only once the listing is written: the worker starts on the first job.
    const bool queueJobs = reader != nullptr && !takesNoJobs(path);
    // Holds pointers into the listing, which therefore must not grow or shrink from here until the
    // jobs are queued.
    std::vector<FileInfo*> measuring;

    {
        FolderCache::Linker linker(*folderCache, listing.Count());
        for (FileInfo& entry : listing) {
            if ((entry.flags & kFileVanished) != 0)
                continue;
            // Entries of the special lists stand for paths elsewhere and keep them.
            if (!specialList || entry.target == nullptr)
                entry.target = pooledPath;
            folderCache->oldestDate = earlier(earlier(earlier(folderCache->oldestDate, entry.created_date),
                entry.last_modified_date), entry.last_accessed_date);
            // A folder is linked with its size given as unknown, as the size field may hold a
            // measured or remembered value that says nothing about the entry itself.
            const int64 size = (entry.flags & kFileFolder) != 0 ? int64(kSizeUnknown) : int64(entry.size);
            entry.file_cache = linker.Link(entry.name, size, entry.last_modified_date);
            entry.folder_cache = folderCache;
        }
    }

    for (FileInfo& entry : listing) {
        if ((entry.flags & kFileVanished) != 0)
            continue;
        if ((entry.flags & kFileFolder) == 0) {
            entry.file_count = kSizeUnknown;
            entry.folder_count = kSizeUnknown;
            continue;
        }
        if (networkFolder) {
            // "Not shown" differs from "unknown": these folders neither take remembered sizes nor
            // get queued, even if the caller asked for sizes.
            entry.size = entry.size_on_disk = entry.file_count = entry.folder_count = kSizeNotShown;
            continue;
        }
        const bool unknown = takeCachedSizes(entry);
        if (unknown && readSizes && queueJobs)
            measuring.push_back(&entry);
    }
    const bool maximaChanged = folderCache->UpdateMaxima(listing);
    for (FileInfo* entry : measuring)
        AddFolderSizeReaderTask(*reader, *entry, true);
    return maximaChanged;
}

// The variant for entries held by pointer, null ones allowed. It looks up file caches by name and
// updates dates and maxima, but chooses no columns, sets no targets, takes no remembered folder
// sizes and queues nothing.
bool ContentCache::ApplyFolderCacheToPointers(FolderCache* folderCache, const TList<FileInfo*>& entries)
{
    if (folderCache == nullptr)
        return false;
    folderCache->oldestDate = 0;
    const bool networkFolder = IsNetworkPath(folderCache->Path().String());
    for (FileInfo* entry : entries) {
        if (entry == nullptr || (entry->flags & kFileVanished) != 0)
            continue;
        folderCache->oldestDate = earlier(earlier(earlier(folderCache->oldestDate, entry->created_date),
            entry->last_modified_date), entry->last_accessed_date);
        entry->file_cache = folderCache->FindFileCache(entry->name);
        entry->folder_cache = folderCache;
        if ((entry->flags & kFileFolder) == 0) {
            entry->file_count = kSizeUnknown;
            entry->folder_count = kSizeUnknown;
        } else if (networkFolder) {
            entry->size = entry->size_on_disk = entry->file_count = entry->folder_count = kSizeNotShown;
        }
    }
    return folderCache->UpdateMaximaOfPointers(entries);
}

// Resolves one name per extension and lends the result to the rest: a thousand plain ".wav" files
// with equal flags need one full search. Folders, devices and drives keep the type they came with.
void ContentCache::ResolveFileTypes(TArray<FileInfo>& listing)
{
    struct Known {
        FileFlags flags;
        const char* type; // the program's copy (FileInfo::SetType)
    };
    // Names whose text after the first '.' is the same (exactly) match the same types of
    // the "*.extension" kind; a type of another kind (a plain name, "Kick*.wav") may take
    // some names of an extension and not others, so a name it matches is resolved alone.
    std::unordered_map<std::string, std::vector<Known>> byExtension;
    // Held for the whole loop, so the types cannot change between a resolved name and those that
    // borrow its result, and "best" stays valid while its description is read.
    std::lock_guard<std::recursive_mutex> locker(FileTypesLock());
    for (FileInfo& entry : listing) {
        if ((entry.flags & (kFileFolder | kFileDevice | kFileDrive)) != 0)
            continue;
        // The first dot, not the last: "a.tar.gz" is filed under "tar.gz" and so never borrows
        // from "b.gz". A name without a dot is resolved alone.
        const char* dot = std::strchr(entry.name, '.');
        std::vector<Known>* known = nullptr;
        if (dot != nullptr && !matchesUnindexedTypeLocked(entry.name, entry.flags)) {
            known = &byExtension[std::string(dot + 1)];
            bool lent = false;
            for (const Known& same : *known) {
                // Flags take part in the type search, so a result is lent only between entries
                // whose flags are equal.
                if (same.flags == entry.flags) {
                    entry.type = same.type;
                    lent = true;
                    break;
                }
            }
            if (lent)
                continue;
        }
        const FileActionsAndIcon* best = FindBestFileType(entry.name, entry.flags);
        const PString type = best != nullptr ? best->description : FileTypeName(entry.name);
        entry.SetType(type.String());
        // Must follow SetType, as it is the pointer set there that later entries borrow, not the
        // local string, which ends with this pass.
        if (known != nullptr)
            known->push_back({entry.flags, entry.type});
    }
}
