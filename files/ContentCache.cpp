// ContentCache: construction, acquisition and release of folder caches, their stores in
// the central cache folder or in "folder.dat", the index, and folders that move.
#include "files/ContentCache.h"

#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "core/FileFunctions.h"
#include "core/PBuffer.h"
#include "core/PFile.h"
#include "draw/PBitmap.h"
#include "files/CacheRecordFiles.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileCache.h"
#include "files/FileHeaders.h"
#include "files/FolderCache.h"
#include "files/PlimoExtractorInfo.h"
#include "files/TagTypes.h"

namespace {

constexpr const char* kFolderDatName = "folder.dat";
constexpr int32 kStoreSlack = 2048;

PString joinPath(const PString& folder, const char* name)
{
    // The slash is added only where it is missing: "/" gives "/folder.dat", and an empty folder
    // gives the bare name.
    PString path(folder);
    if (!path.IsEmpty() && !path.EndsWith("/"))
        path.Append("/");
    path.Append(name);
    return path;
}

// The path itself or a path below it; a prefix counts only up to a '/'.
bool isPathOrBelow(const PString& path, const PString& folder)
{
    if (folder.IsEmpty() || !path.StartsWith(folder.String()))
        return false;
    // With folder "/a/b" the character at index 4 decides: "/a/b/c" has '/' there and counts,
    // "/a/bc" has 'c' and does not. A folder that ends in '/', such as the root, has its separator
    // inside the prefix already.
    const int32 length = folder.Length();
    return path.Length() == length || path.String()[length] == '/' || folder.EndsWith("/");
}

// The folder's path with the part that was oldPath replaced by newPath.
PString movedPath(const PString& path, const PString& oldPath, const PString& newPath)
{
    // The old prefix is cut by length alone, so the caller must have checked isPathOrBelow first.
    // "/a/b/c" moved from "/a/b" to "/x" keeps the tail "/c" and becomes "/x/c".
    PString moved(newPath);
    moved.Append(path.String() + oldPath.Length());
    return moved;
}

// What another program or an older version left: its extracted values and the
// program's own '_' tags are taken as stale, so the files are extracted and measured again.
void markImportedTagsStale(FolderCache& folderCache)
{
    // Held for the whole walk, since the tags of every file are read and changed here.
    PMutexLocker locker(FileCache::TagMutex());
    for (int32 i = 0; i < folderCache.CountFiles(); ++i) {
        FileCache* file = folderCache.FileAt(i);
        // No file has a length of -1, so the stored size cannot match the one on disk.
        file->size = -1;
        for (int32 t = 0; t < file->CountTags(); ++t) {
            FileCache::FileTagInfo* tag = file->TagAt(t);
            if ((tag->type & kTagExtracted) != 0 || (tag->name != nullptr && tag->name[0] == '_'))
                tag->type |= kTagStale;
        }
    }
}

} // namespace

ContentCache::ContentCache(const char* cacheFolder, bool central,
    const std::vector<PlimoExtractorInfo*>& extractorArrays)
    : fCentral(central), fCacheFolder(cacheFolder)
{
    bool fill = false;
    {
        // The lock covers only the two counts and is let go before FillDefaultColumnCatalogue
        // runs.
        PMutexLocker locker(FileHeaders::DefaultHeadersLock());
        fill = FileHeaders::DefaultHeaders().CountHeaders() == 0 || FileHeaders::DefaultTagHeaders().CountHeaders() == 0;
    }
    if (fill)
        FileHeaders::FillDefaultColumnCatalogue();
    ReadIndex();
    LoadFileActions();
    ImportFileTypesFolder();
    AddBuiltInFileTypes();
    for (PlimoExtractorInfo* records : extractorArrays) {
        // Each array ends at a record without a name. The list keeps pointers to the records, not
        // copies, so they must outlive this object.
        for (PlimoExtractorInfo* record = records; record != nullptr && record->name != nullptr; ++record)
            fExtractors.push_back(record);
    }
    LoadExtractorSettings();
}

ContentCache::~ContentCache()
{
    // The lock is recursive, which lets ReleaseAll and the store functions take it again on this
    // thread.
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // Taken by reference so that the slot itself is cleared once its cache is released.
    for (FolderCache*& special : fSpecialCaches) {
        if (special == nullptr)
            continue;
        bool leftOpenList = false;
        releaseLocked(special, leftOpenList);
        special = nullptr;
    }
    ReleaseAll();
    // Written after the caches are released, because storing a cache in "folder.dat" can still
    // remove its index entry.
    writeIndexLocked();
    SaveAllExtractorSettings();
    SaveFileActions();
    fDriveList.FreeStorage();
    // The records are the modules' and outlive this object: they give their masks back.
    for (char* masks : fLoadedMasks)
        std::free(masks);
}

void ContentCache::SetCacheFolder(const char* folder)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // The index in memory belongs to the old folder and must be written there before the path
    // changes; after that the new folder's index is read.
    if (fCentral)
        writeIndexLocked();
    fCacheFolder.SetTo(folder);
    if (fCentral)
        readIndexLocked();
}

void ContentCache::SetMode(bool central)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // Written while the mode is still central. On a change to per-folder mode the entries stay in
    // memory, so AcquireFolderCache can still find central records to take over.
    if (fCentral)
        writeIndexLocked();
    fCentral = central;
    if (fCentral)
        readIndexLocked();
}

bool ContentCache::IsCentral() const
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    return fCentral;
}

PString ContentCache::CacheFolder() const
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    return fCacheFolder;
}

FolderCache* ContentCache::AcquireFolderCache(const char* path)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // A path has one shared object while it is open: a second call adds a reference and returns
    // the same pointer. Each acquisition therefore needs a release of its own.
    for (FolderCache* open : fOpenCaches) {
        if (open->Path().Equals(path)) {
            open->AddRef();
            return open;
        }
    }

    auto* folderCache = new FolderCache(path, this);
    // The folder's record in the store in use: what reads is kept, also of a damaged record,
    // which is kept beside the next store (keepDamagedRecord).
    auto readOwnRecord = [&](PBuffer* buffer) {
        return folderCache->Read(std::unique_ptr<PBuffer>(buffer)) == P_OK;
    };
    // A record taken over from the other store is taken whole or not at all.
    auto importRecord = [&](PBuffer* buffer) {
        if (folderCache->Read(std::unique_ptr<PBuffer>(buffer)) == P_OK)
            return true;
        // A failed read may have filled part of the object, so a fresh one takes its place under
        // the same id. The lambda captures the pointer by reference, so the code below sees the
        // new object.
        const int32 id = folderCache->Id();
        delete folderCache;
        folderCache = new FolderCache(path, this);
        folderCache->SetId(id);
        return false;
    };

    PBuffer* buffer = nullptr;
    int32 id = 0;
    if (fCentral) {
        if (ReadCentralFile(path, buffer, id)) {
            folderCache->SetId(id);
            readOwnRecord(buffer);
        } else {
            ContentCacheIndexEntry* entry = findIndexEntry(path);
            // The folder is known but its record could not be read. Its number is used again, so
            // the next store goes to the same record file and no second entry appears for the
            // path.
            if (entry != nullptr) {
                folderCache->SetId(entry->id);
            } else {
                folderCache->SetId(takeNewIdLocked());
                fIndex.push_back({PString(path), folderCache->Id()});
            }
            // The folder's own "folder.dat" (from the per-folder mode or another
            // installation) is taken in once; the file stays the user's.
            if (ReadFolderDat(path, buffer) && importRecord(buffer)) {
                markImportedTagsStale(*folderCache);
                // Marked dirty so that the data taken over is stored centrally at the last
                // release, even if nothing else changes.
                folderCache->MarkDirty();
            }
        }
    } else {
        // A central record goes once its data is stored in "folder.dat" (StoreFolderCache),
        // so that a folder that cannot be written keeps it.
        if (ReadFolderDat(path, buffer)) {
            readOwnRecord(buffer);
            // "folder.dat" wins over a central record of the same folder; this call also deletes
            // that record's file.
            RemoveIndexEntry(path);
        } else if (ReadCentralFile(path, buffer, id)) {
            // Only a record taken over whole is marked dirty. After a failed import the new, empty
            // cache stays clean, so it is not stored just for having been opened, and the central
            // record remains.
            if (importRecord(buffer))
                folderCache->MarkDirty();
            // The number belongs to the central store. In this mode the folder is stored by its
            // path alone.
            folderCache->SetId(0);
        }
    }
    fOpenCaches.push_back(folderCache);
    return folderCache;
}

// The caller holds fLock. While others hold a reference this only gives one back; at the last one
// the cache leaves the list and is stored if dirty. Release comes last because the object may be
// gone after it.
void ContentCache::releaseLocked(FolderCache* folderCache, bool& leftOpenList)
{
    leftOpenList = false;
    if (folderCache->ReferenceCount() <= 1) {
        for (auto it = fOpenCaches.begin(); it != fOpenCaches.end(); ++it) {
            if (*it == folderCache) {
                fOpenCaches.erase(it);
                // Stays false for a cache that ReleaseAll has already taken off the list, although
                // its last holder still gets it stored here.
                leftOpenList = true;
                break;
            }
        }
        if (folderCache->IsDirty())
            StoreFolderCache(folderCache);
    }
    folderCache->Release();
}

bool ContentCache::ReleaseFolderCache(FolderCache* folderCache)
{
    if (folderCache == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> locker(fLock);
    bool leftOpenList = false;
    releaseLocked(folderCache, leftOpenList);
    return leftOpenList;
}

bool ContentCache::ReleaseFolderCacheByPath(const char* path)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    for (FolderCache* open : fOpenCaches) {
        // Returns straight from the loop: the release may erase from fOpenCaches, and the
        // iteration could not go on after that.
        if (open->Path().Equals(path))
            return ReleaseFolderCache(open);
    }
    return false;
}

void ContentCache::ReleaseAll()
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // Every pass takes the first cache off the list, either in releaseLocked or by the erase
    // below, so the loop ends.
    while (!fOpenCaches.empty()) {
        FolderCache* first = fOpenCaches.front();
        if (first->ReferenceCount() <= 1) {
            bool leftOpenList = false;
            releaseLocked(first, leftOpenList);
            continue;
        }
        // Still held elsewhere: it leaves the list stored, and its last holder frees it.
        fOpenCaches.erase(fOpenCaches.begin());
        if (first->IsDirty())
            StoreFolderCache(first);
    }
}

bool ContentCache::IsOpen(const FolderCache* folderCache) const
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    for (const FolderCache* open : fOpenCaches) {
        // Compares addresses only and reads nothing through the pointer, so it can be asked about
        // a cache that may have been released.
        if (open == folderCache)
            return true;
    }
    return false;
}

bool ContentCache::AcquireIfOpen(FolderCache* folderCache)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // The check and the new reference happen under one lock, so another thread cannot release the
    // cache in between. On true the caller owes a release.
    if (!IsOpen(folderCache))
        return false;
    folderCache->AddRef();
    return true;
}

int32 ContentCache::CountOpenCaches() const
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    return int32(fOpenCaches.size());
}

status_t ContentCache::StoreFolderCacheCentral(FolderCache* folderCache)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // Without a central number there is no record to write, and that counts as success.
    if (folderCache->Id() <= 0)
        return P_OK;
    if (fCacheFolder.IsEmpty())
        return P_ERROR;
    const PString recordPath = centralRecordPath(folderCache->Id());
    // Must come before the write, which would replace the record. If the damaged one cannot be
    // kept, nothing is written.
    if (!keepDamagedRecord(folderCache, recordPath))
        return P_ERROR;
    PBuffer buffer;
    if (buffer.Reserve(folderCache->FlattenedSize() + kStoreSlack, kStoreSlack) != P_OK)
        return P_ERROR;
    folderCache->Write(buffer);
    // The footer holds the folder's path, since the record's file is named by number. This is what
    // allows an index to be rebuilt from the records.
    AppendCacheRecordFooter(buffer, folderCache->Path().String());
    if (!IsFolderPath(fCacheFolder.String()))
        CreateDirectoryUTF8(fCacheFolder.String());
    return buffer.WriteToFile(recordPath.String());
}

void ContentCache::StoreFolderCache(FolderCache* folderCache)
{
    if (folderCache == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> locker(fLock);
    if (fCentral) {
        if (folderCache->Id() <= 0) {
            // A cache without a number has no place in the central store, so it is marked clean
            // and not tried again until it changes.
            folderCache->MarkClean();
            return;
        }
        // With no cache folder set the cache stays dirty, so a later save can still store it.
        if (fCacheFolder.IsEmpty())
            return;
        if (StoreFolderCacheCentral(folderCache) == P_OK)
            folderCache->MarkClean();
        return;
    }
    // The special lists such as "#drives" have no folder on disk that could hold a "folder.dat".
    if (!folderCache->Path().StartsWith("/"))
        return;
    const PString recordPath = joinPath(folderCache->Path(), kFolderDatName);
    PBuffer buffer;
    if (!keepDamagedRecord(folderCache, recordPath)
        || buffer.Reserve(folderCache->FlattenedSize() + kStoreSlack, kStoreSlack) != P_OK)
        return;
    folderCache->Write(buffer);
    // The order protects the data: the central entry and its record go only after "folder.dat" has
    // been written. After a failed write the cache stays dirty and the central record stays in
    // place.
    if (buffer.WriteToFile(recordPath.String()) == P_OK) {
        folderCache->MarkClean();
        RemoveIndexEntry(folderCache->Path().String());
    }
}

void ContentCache::SaveAll()
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // Caches are stored but stay open with their references unchanged. The index follows them, as
    // a store in per-folder mode can remove entries.
    for (FolderCache* open : fOpenCaches) {
        if (open->IsDirty())
            StoreFolderCache(open);
    }
    writeIndexLocked();
    SaveAllExtractorSettings();
    SaveFileActions();
}

// The pointer leads into fIndex and is good only until an entry is added or erased, so use it at
// once and under fLock.
ContentCacheIndexEntry* ContentCache::findIndexEntry(const char* path)
{
    for (ContentCacheIndexEntry& entry : fIndex) {
        if (entry.path.Equals(path))
            return &entry;
    }
    return nullptr;
}

void ContentCache::removeIndexEntryLocked(size_t index)
{
    // The file goes first because its name comes from the id in the entry that is erased next.
    if (!fCacheFolder.IsEmpty())
        PFile(centralRecordPath(fIndex[index].id).String()).Remove();
    fIndex.erase(fIndex.begin() + ptrdiff_t(index));
}

void ContentCache::RemoveIndexEntry(const char* path)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    for (size_t i = 0; i < fIndex.size(); ++i) {
        // Only the exact path matches; entries of sub-folders stay, unlike in FolderDeleted.
        if (fIndex[i].path.Equals(path)) {
            removeIndexEntryLocked(i);
            return;
        }
    }
}

bool ContentCache::ReadCentralFile(const char* path, PBuffer*& buffer, int32& id)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    buffer = nullptr;
    id = 0;
    const ContentCacheIndexEntry* entry = findIndexEntry(path);
    if (entry == nullptr || fCacheFolder.IsEmpty())
        return false;
    // Set before the record is read, so a false result can still come with the folder's number.
    id = entry->id;
    auto record = std::make_unique<PBuffer>();
    if (record->ReadFromFile(centralRecordPath(entry->id).String()) != P_OK)
        return false;
    // From here the caller owns the buffer; AcquireFolderCache wraps it in a unique_ptr.
    buffer = record.release();
    return true;
}

bool ContentCache::ReadFolderDat(const char* folderPath, PBuffer*& buffer)
{
    buffer = nullptr;
    // The special lists ("#drives", ...) are no folders of their own.
    if (folderPath == nullptr || folderPath[0] != '/')
        return false;
    auto record = std::make_unique<PBuffer>();
    if (record->ReadFromFile(joinPath(PString(folderPath), kFolderDatName).String()) != P_OK)
        return false;
    buffer = record.release();
    return true;
}

void ContentCache::DeleteFolderDat(const char* folderPath)
{
    PFile(joinPath(PString(folderPath), kFolderDatName).String()).Remove();
}

int32 ContentCache::NextId() const
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    return fNextId;
}

std::vector<ContentCacheIndexEntry> ContentCache::IndexEntries() const
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    // A copy, so the caller can walk it without the lock while the index changes.
    return fIndex;
}

void ContentCache::movePaths(const char* oldPathText, const PString& newPath)
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    const PString oldPath(oldPathText);
    if (oldPath.IsEmpty() || newPath.IsEmpty() || oldPath == newPath)
        return;
    // Open caches and index entries hold the path separately, so both are changed. This covers the
    // folder itself and everything below it.
    for (FolderCache* open : fOpenCaches) {
        if (isPathOrBelow(open->Path(), oldPath)) {
            open->SetPath(movedPath(open->Path(), oldPath, newPath).String());
            open->NoteChange();
        }
    }
    std::unordered_set<std::string> movedTo;
    // One flag per index entry, by position. The loop below neither adds nor removes entries, so
    // the positions keep matching.
    std::vector<bool> moved(fIndex.size(), false);
    for (size_t i = 0; i < fIndex.size(); ++i) {
        if (isPathOrBelow(fIndex[i].path, oldPath)) {
            // The id does not change, so the record file keeps its name and only the path inside
            // it needs rewriting.
            fIndex[i].path = movedPath(fIndex[i].path, oldPath, newPath);
            movedTo.insert(fIndex[i].path.String());
            moved[i] = true;
            // So that an index rebuilt from the records finds the folder where it is now.
            const PString recordPath = centralRecordPath(fIndex[i].id);
            if (!fCacheFolder.IsEmpty() && FileExists(recordPath.String()))
                RenameCacheRecordFolder(recordPath.String(), fIndex[i].path.String());
        }
    }
    // A folder that stood where one moved to is gone: its entry and record go with it, so
    // that the moved folder's entry is the one found.
    for (size_t i = fIndex.size(); i-- > 0;) {
        // If "/a" moves to "/b" and "/b" had an entry, two entries now read "/b". The flagged one
        // stays and the other is removed with its record. Running from the end keeps the flags
        // aligned, since an erase shifts only later positions.
        if (!moved[i] && movedTo.count(fIndex[i].path.String()) != 0)
            removeIndexEntryLocked(i);
    }
}

void ContentCache::FolderRenamed(const char* oldPath, const char* newName)
{
    if (oldPath == nullptr || newName == nullptr || newName[0] == 0)
        return;
    // newName is a bare name put in place of the last part: "/a/old" renamed to "new" becomes
    // "/a/new".
    PString newPath = PString(oldPath).ParentPath();
    newPath = joinPath(newPath, newName);
    movePaths(oldPath, newPath);
}

void ContentCache::FolderMoved(const char* oldPath, const char* newPath)
{
    if (oldPath == nullptr || newPath == nullptr)
        return;
    movePaths(oldPath, PString(newPath));
}

void ContentCache::FolderDeleted(const char* path)
{
    if (path == nullptr || path[0] == 0)
        return;
    std::lock_guard<std::recursive_mutex> locker(fLock);
    const PString deleted(path);
    // Takes the entries of all sub-folders too. It runs backwards so that an erase does not make
    // it skip the next entry.
    for (size_t i = fIndex.size(); i-- > 0;) {
        if (isPathOrBelow(fIndex[i].path, deleted))
            removeIndexEntryLocked(i);
    }
}

PString ContentCache::DumpOpenCaches() const
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    PString text("Folder caches:\n");
    for (size_t i = 0; i < fOpenCaches.size(); ++i)
        text.Append(PString::Format("[%d] %s\n", int(i), fOpenCaches[i]->Dump().String()).String());
    return text;
}

PString ContentCache::DumpIndex() const
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    PString text = PString::Format("Folder index (biggest=%d):\n", int(fNextId));
    // The position printed is the entry's distance from the start of the vector, and the id is in
    // hexadecimal.
    for (const ContentCacheIndexEntry& entry : fIndex)
        text.Append(PString::Format("[%d] id=%X path=%s\n", int(&entry - fIndex.data()), unsigned(entry.id),
            entry.path.String()).String());
    return text;
}
