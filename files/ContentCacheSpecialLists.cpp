// ContentCache: the special lists ("#system", "#lastclosed", "#favourite", "#drives",
// "#trash"), the drive list and the file information of single paths.
#include "files/ContentCache.h"

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "files/Drives.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileCache.h"
#include "files/FileListDefaults.h"
#include "files/FolderCache.h"
#include "files/FolderReader.h"
#include "files/RecycleBin.h"
#include "files/StringPool.h"
#include "files/TagTypes.h"

namespace {

// Builds the listings behind five virtual folders and looks up drives and single paths. Each list
// has a FolderCache that a slot keeps alive and acquireSpecial hands out with an extra reference.
// The List functions empty the caller's array and fill it anew, while tags sit in file caches that
// belong to the FolderCache and so outlast a listing. Drive lookups work on fDriveList, which is
// built on first use. fLock guards the slots and that list, FileCache::TagMutex the string pool,
// and FileListDefaultsLock the section settings and stored folder paths.
constexpr FileFlags kPathEntryFlags = kFileLinkEntry | kFileFolder;
constexpr uint16 kSpaceTagFlags = 0x8020;
constexpr uint16 kLocationTagFlags = 0x8850;
constexpr uint16 kDeletedTagFlags = 0x8830;
constexpr uint16 kHiddenTextFlags = kTagReadOnly | kTagHidden;

// Atomic because the hook can be set on one thread while ListSystemFolders reads it on another.
// While it is null, "#system" lists nothing.
std::atomic<KnownFolderFunction> sKnownFolders{nullptr};

struct SpecialKind {
    const char* path;
    int32 section;
    void (FileHeaders::*addDefaults)();
};

// acquireSpecial indexes this table with the SpecialCache value, so the rows must keep the order
// of that enum. A swapped row would give a list the path, settings and columns of another.
const SpecialKind kSpecialKinds[ContentCache::kSpecialCacheCount] = {
    {"#system", kSectionSpecialFolders, &FileHeaders::AddDefaultSystemFolderColumns},
    {"#lastclosed", kSectionLastClosed, &FileHeaders::AddDefaultLastClosedColumns},
    {"#favourite", kSectionFavourites, &FileHeaders::AddDefaultFavouriteColumns},
    {"#drives", kSectionMountedDrives, &FileHeaders::AddDefaultDriveColumns},
    {"#trash", kSectionRecycleBin, &FileHeaders::AddDefaultRecycleBinColumns},
};

const char* pooled(FolderCache* folderCache, const char* text)
{
    PMutexLocker locker(FileCache::TagMutex());
    return folderCache->GetStringPool().Intern(text);
}

// Callers finish filling the returned entry before they append the next one, as growing the array
// may move its elements.
FileInfo& appendZeroed(TArray<FileInfo>& listing)
{
    listing.Add(FileInfo{});
    return listing[listing.Count() - 1];
}

// The name is the leaf and the target the whole path: "/Users/Shared" is shown as "Shared". The
// root "/" is kept whole, since it has no leaf to show.
void addPathEntry(TArray<FileInfo>& listing, FolderCache* folderCache, const PString& path, const char* type)
{
    FileInfo& entry = appendZeroed(listing);
    const PString leaf = path.Equals("/") ? path : path.LeafName();
    entry.name.Set(leaf.String());
    entry.SetType(type);
    entry.target = pooled(folderCache, path.String());
    entry.folder_cache = folderCache;
    entry.flags = kPathEntryFlags;
}

// The drive root a path lies on (the longest root holding it), else the first root that
// lies below the path. Roots match at '/' only.
const FileInfo* findDriveIn(const TArray<FileInfo>& drives, const char* path)
{
    const PString wanted(path);
    const FileInfo* best = nullptr;
    int32 bestLength = -1;
    const FileInfo* below = nullptr;
    for (const FileInfo& drive : drives) {
        const PString root(drive.RootPath());
        if (root.IsEmpty())
            continue;
        // The character after the root decides: "/Volumes/A" holds "/Volumes/A/x", where index 10
        // is '/', but not "/Volumes/AB". A root that ends in '/', such as "/", needs no such
        // check.
        const bool holds = wanted.StartsWith(root.String())
            && (wanted.Length() == root.Length() || root.EndsWith("/") || wanted.String()[root.Length()] == '/');
        // For "/Volumes/A/x" the root "/" matches with length 1 and "/Volumes/A" with length 10,
        // so the latter wins whatever the order of the drives. Of two equal roots the first stays.
        if (holds && root.Length() > bestLength) {
            best = &drive;
            bestLength = root.Length();
        }
        // The reverse test: "/Volumes" has the root "/Volumes/A" below it, as index 8 of the root
        // is '/'.
        const bool under = root.StartsWith(wanted.String())
            && (wanted.EndsWith("/") || root.String()[wanted.Length()] == '/');
        if (under && below == nullptr)
            below = &drive;
    }
    // A root below the path counts only if no root holds it. The result points into the given
    // array, so it must be used or copied before that array changes.
    return best != nullptr ? best : below;
}

} // namespace

void SetKnownFolderHook(KnownFolderFunction function)
{
    sKnownFolders.store(function);
}

// Creates the slot's cache on first use and returns it with a reference for the caller, who gives
// it back through ReleaseFolderCache.
FolderCache* ContentCache::acquireSpecial(SpecialCache slot)
{
    // The lock has to be recursive: rebuildDriveListLocked gets here through AcquireDrivesCache
    // while its caller already holds fLock.
    std::lock_guard<std::recursive_mutex> locker(fLock);
    FolderCache*& special = fSpecialCaches[slot];
    const SpecialKind& kind = kSpecialKinds[slot];
    if (special == nullptr) {
        special = AcquireFolderCache(kind.path);
        // Settings already chosen for this cache win over those of the section.
        if (!special->settingsChosen) {
            PMutexLocker defaultsLocker(FileListDefaultsLock());
            special->settings.Assign(SectionSettings(kind.section));
        }
    }
    // Checked on every call, not just the first, so a list whose settings have no columns gets the
    // built-in set again.
    if (special->settings.headers.CountHeaders() == 0) {
        (special->settings.headers.*kind.addDefaults)();
        special->settingsChosen = true;
    }
    // The slot keeps the reference it got from AcquireFolderCache; this one is the caller's.
    // Without it, a caller's release would use up the slot's own.
    special->AddRef();
    return special;
}

FolderCache* ContentCache::AcquireSystemCache()
{
    return acquireSpecial(kSystemCache);
}

FolderCache* ContentCache::AcquireLastClosedCache()
{
    return acquireSpecial(kLastClosedCache);
}

FolderCache* ContentCache::AcquireFavouritesCache()
{
    return acquireSpecial(kFavouritesCache);
}

FolderCache* ContentCache::AcquireDrivesCache()
{
    return acquireSpecial(kDrivesCache);
}

FolderCache* ContentCache::AcquireTrashCache()
{
    return acquireSpecial(kTrashCache);
}

void ContentCache::ListSystemFolders(FolderCache* folderCache, TArray<FileInfo>& listing)
{
    listing.SetCount(0);
    KnownFolderFunction knownFolder = sKnownFolders.load();
    if (knownFolder == nullptr)
        return;
    PString identifier;
    PString path;
    PString displayName;
    // The hook is asked for index 0, 1, 2 and so on until it returns false. An empty path skips
    // that folder without ending the loop.
    for (int32 index = 0; knownFolder(index, identifier, path, displayName); ++index) {
        if (path.IsEmpty())
            continue;
        FileInfo& entry = appendZeroed(listing);
        entry.name.Set(displayName.String());
        entry.target = pooled(folderCache, path.String());
        // The list is built anew each time: a known folder keeps its one file cache.
        FileCache* file = folderCache->FindFileCache(displayName.String());
        if (file == nullptr)
            file = folderCache->AddFileCache(displayName.String());
        // The "ID" column of the default system folder columns looks for a tag of this name.
        file->SetStringTag("ID", kTagReadOnly, identifier.String());
        entry.file_cache = file;
        entry.folder_cache = folderCache;
        entry.flags = kPathEntryFlags;
    }
}

void ContentCache::ListLastClosed(FolderCache* folderCache, TArray<FileInfo>& listing)
{
    listing.SetCount(0);
    std::vector<PString> paths;
    {
        // The paths are copied under the lock, so it is free again before addPathEntry takes the
        // tag mutex.
        PMutexLocker locker(FileListDefaultsLock());
        paths = LastClosedFolders();
    }
    for (const PString& path : paths) {
        if (!path.IsEmpty())
            addPathEntry(listing, folderCache, path, "");
    }
}

void ContentCache::ListFavourites(FolderCache* folderCache, TArray<FileInfo>& listing)
{
    listing.SetCount(0);
    std::vector<PString> paths;
    {
        PMutexLocker locker(FileListDefaultsLock());
        paths = FavouriteFolders();
    }
    AddFavouriteEntries(paths, listing, folderCache);
}

// Appends without clearing the listing. The type shown is the description of the last action found
// for the path, or "Folder" if there is none.
void ContentCache::AddFavouriteEntries(const std::vector<PString>& paths, TArray<FileInfo>& listing,
    FolderCache* folderCache)
{
    for (const PString& path : paths) {
        if (path.IsEmpty())
            continue;
        PString type("Folder");
        {
            // GetActions yields pointers to shared file types, so the lock is held until the
            // description has been copied into type.
            std::lock_guard<std::recursive_mutex> locker(FileTypesLock());
            std::vector<FileActionsAndIcon*> types;
            GetActions(path.String(), kFileLinkEntry | kFileFolder, types);
            if (!types.empty())
                type = types.back()->description;
        }
        addPathEntry(listing, folderCache, path, type.String());
    }
}

// Both kinds of drive go into one listing, and only the network search is given the cancel flag.
// Volume flags and space tags are applied once, after both.
void ContentCache::ListDrives(FolderCache* folderCache, TArray<FileInfo>& listing, bool local, bool network,
    const std::atomic<bool>* cancel)
{
    listing.SetCount(0);
    if (local)
        GetDrives(listing);
    if (network)
        GetNetworkDrives(listing, cancel);
    TArray<VolumeInfo> volumes;
    ReadVolumeInfo(volumes);
    ApplyDriveEntries(listing, folderCache, volumes);
}

// Expects size_on_disk to hold the free space and replaces it with the used space if the size is
// known. With size 500 and 200 free, it becomes 300. Run it once per fresh reading: a second pass
// would take the 300 for free space and swap the two tags.
void ContentCache::ApplyDriveEntries(TArray<FileInfo>& drives, FolderCache* drivesCache,
    const TArray<VolumeInfo>& volumes)
{
    for (FileInfo& drive : drives) {
        FileCache* file = drivesCache->FindFileCache(drive.name);
        if (file == nullptr)
            file = drivesCache->AddFileCache(drive.name);
        drive.file_cache = file;
        drive.folder_cache = drivesCache;
        // Both marker values stand for no usable number and must stay out of the tags and the
        // subtraction. If only the total size is missing, "Free Space" is still set and
        // size_on_disk stays as it was.
        if (drive.size_on_disk != kSizeUnknown && drive.size_on_disk != kSizeNotShown) {
            file->SetIntegerTag("Free Space", kSpaceTagFlags, int64(drive.size_on_disk));
            if (drive.size != kSizeUnknown && drive.size != kSizeNotShown) {
                drive.size_on_disk = drive.size - drive.size_on_disk;
                file->SetIntegerTag("Used Space", kSpaceTagFlags, int64(drive.size_on_disk));
            }
        }
        drive.target = pooled(drivesCache, drive.RootPath());
        for (const VolumeInfo& volume : volumes) {
            // Only a mount path equal to the drive's root counts, and its flags are added to those
            // the drive already has.
            if (volume.mountPath.Equals(drive.RootPath())) {
                drive.flags |= FileFlagsFromVolumeFlags(volume.flags);
                break;
            }
        }
    }
}

void ContentCache::ListTrash(FolderCache* folderCache, TArray<FileInfo>& listing)
{
    listing.SetCount(0);
    TArray<RecycleBinItem> items;
    ListRecycleBin(items);
    for (const RecycleBinItem& item : items)
        AddRecycleBinEntry(item, listing, folderCache);
}

// Adds one trashed item to the listing and ties it to a file cache that stays the same from one
// listing to the next.
void ContentCache::AddRecycleBinEntry(const RecycleBinItem& item, TArray<FileInfo>& listing,
    FolderCache* trashCache)
{
    FileInfo& entry = appendZeroed(listing);
    entry.name.Set(item.name.String());
    entry.SetType(item.itemType.String());
    entry.size = uint64(item.size);
    entry.size_on_disk = uint64(item.size);
    entry.created_date = item.created;
    entry.last_modified_date = item.modified;
    entry.last_accessed_date = item.accessed;
    entry.flags = item.flags | kFileRecycleBinItem;
    // No counts are taken for trashed folders, so both are marked unknown instead of showing zero.
    entry.file_count = kSizeUnknown;
    entry.folder_count = kSizeUnknown;

    // Each listing of the trash would add its items again: an item keeps its file cache,
    // found by its trash folder and id.
    FileCache* file = nullptr;
    for (int32 i = 0; i < trashCache->CountFiles() && file == nullptr; ++i) {
        FileCache* candidate = trashCache->FileAt(i);
        // The mutex covers the comparison too, since the tag pointers may not be used once another
        // thread can change the tags.
        PMutexLocker locker(FileCache::TagMutex());
        const FileCache::FileTagInfo* folder = candidate->FindTag("_TrashFolder");
        const FileCache::FileTagInfo* id = candidate->FindTag("_TrashId");
        // The value type is tested before value.text is read. Folder and id must both match, so
        // two trashed items that share a name stay apart.
        if (folder != nullptr && id != nullptr && folder->ValueType() == kTagText && id->ValueType() == kTagText
            && item.trashFolder.Equals(folder->value.text) && item.trashId.Equals(id->value.text))
            file = candidate;
    }
    // The two hidden tags identify the item and are written once, for a new file cache. Location
    // and deletion date are written at every listing.
    if (file == nullptr) {
        file = trashCache->AddFileCache(item.name.String());
        file->SetStringTag("_TrashFolder", kHiddenTextFlags, item.trashFolder.String());
        file->SetStringTag("_TrashId", kHiddenTextFlags, item.trashId.String());
    }
    file->SetStringTag("Location", kLocationTagFlags, item.originalLocation.String());
    file->SetIntegerTag("Date Deleted", kDeletedTagFlags, int64(item.deleted));
    entry.file_cache = file;
    entry.folder_cache = trashCache;
}

// The caller must hold fLock. GetDrives reads the drives afresh each time, which ApplyDriveEntries
// needs, as it overwrites the free space.
void ContentCache::rebuildDriveListLocked()
{
    fDriveList.SetCount(0);
    GetDrives(fDriveList);
    TArray<VolumeInfo> volumes;
    ReadVolumeInfo(volumes);
    FolderCache* drives = AcquireDrivesCache();
    ApplyDriveEntries(fDriveList, drives, volumes);
    // Only the local reference goes. The slot's reference keeps the cache alive, and with it the
    // file and folder cache pointers in fDriveList.
    ReleaseFolderCache(drives);
}

// Returns a copy made under the lock, so the caller can walk it while another thread rebuilds the
// list. An empty list counts as not yet built.
TArray<FileInfo> ContentCache::GetDriveList(bool rebuild)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    if (rebuild || fDriveList.IsEmpty())
        rebuildDriveListLocked();
    return fDriveList;
}

void ContentCache::RefreshDriveList()
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    rebuildDriveListLocked();
}

void ContentCache::UpdateDriveSpaceTags()
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // The earlier pass left used space in size_on_disk. The subtraction below relies on this call
    // putting the free space back first.
    UpdateDriveSpace(fDriveList);
    for (FileInfo& drive : fDriveList) {
        FileCache* file = drive.file_cache;
        if (file == nullptr || drive.size_on_disk == kSizeUnknown || drive.size_on_disk == kSizeNotShown)
            continue;
        file->SetIntegerTag("Free Space", kSpaceTagFlags, int64(drive.size_on_disk));
        if (drive.size != kSizeUnknown && drive.size != kSizeNotShown) {
            drive.size_on_disk = drive.size - drive.size_on_disk;
            file->SetIntegerTag("Used Space", kSpaceTagFlags, int64(drive.size_on_disk));
        }
    }
}

// The match points into fDriveList, so it is copied out before the lock goes. If nothing matches,
// drive is left untouched.
bool ContentCache::FindDrive(const char* path, FileInfo& drive)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    if (fDriveList.IsEmpty())
        rebuildDriveListLocked();
    const FileInfo* found = findDriveIn(fDriveList, path);
    if (found == nullptr)
        return false;
    drive = *found;
    return true;
}

status_t ContentCache::GetFileInfo(const char* folderPath, const char* name, FileInfo& entry, bool& local)
{
    const PString folder(folderPath != nullptr ? folderPath : "");
    if ((name == nullptr || name[0] == 0) && folder.Equals("/")) {
        local = true;
        // FindDrive may answer "/" with a drive that lies below it, such as "/Volumes/A", so the
        // root is compared again. In that case entry already holds the wrong drive and is reset
        // below.
        if (FindDrive(folder.String(), entry) && PString(entry.RootPath()).Equals("/"))
            return P_OK;
        entry = FileInfo{};
        entry.name.Set(folder.String());
        entry.flags = kFileDrive;
        return P_OK;
    }
    local = !IsNetworkPath(folder.String());
    return GetFileInfoNative(folder, name != nullptr ? name : "", entry, true);
}

status_t ContentCache::GetFileInfoForPath(const char* path, FileInfo& entry, bool& local)
{
    const PString full(path != nullptr ? path : "");
    // The root has no parent and leaf to split into, so it goes on with an empty name, which
    // GetFileInfo handles apart. "/a/b" is split into "/a" and "b".
    if (full.Equals("/"))
        return GetFileInfo("/", "", entry, local);
    return GetFileInfo(full.ParentPath().String(), full.LeafName().String(), entry, local);
}
