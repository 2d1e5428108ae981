// FolderCache: the cached knowledge of one folder or special list ("#drives", "#trash",
// "#system", "#lastclosed", "#favourite"): its column settings, the FileCache of every
// file with tags, the largest sizes and counts of its entries, and the pools its tags and
// path texts live in. Reference-counted; stored as one 'FOLD' record.
//
// Locking: the file list, its name index, the pools, the bound on the files' content values
// and the loaded record are guarded by FileCache::TagMutex (every operation here takes it);
// the change counter and the dirty flag are atomics. Settings, maxima and the reference count belong to the thread that
// holds the content cache's lock.
#pragma once

#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

#include "core/FlatHashMap.h"
#include "core/PMutex.h"
#include "core/PString.h"
#include "core/TArray.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "files/FileCache.h"
#include "files/FolderSettings.h"
#include "files/PackedTime.h"

class ContentTagMemory;
class FolderCacheOwner;
class PBlockAllocator;
class PBuffer;
class StringPool;
struct FileInfo;

class FolderCache {
public:
    // Settings are copied from the default settings of ordinary folders.
    FolderCache(const char* path, FolderCacheOwner* contentCache);
    ~FolderCache();
    FolderCache(const FolderCache&) = delete;
    FolderCache& operator=(const FolderCache&) = delete;

    void AddRef() { ++fReferenceCount; }
    // Lowers the count; at 0 or less the folder cache is deleted. True when it was.
    bool Release();
    int32 ReferenceCount() const { return fReferenceCount; }

    int32 Id() const { return fId; }
    void SetId(int32 id) { fId = id; }
    const PString& Path() const { return fPath; }
    void SetPath(const char* path) { fPath.SetTo(path); }
    // The content cache that owns this folder cache; null for a folder cache of its own.
    FolderCacheOwner* GetContentCache() const { return fContentCache; }

    // Takes the buffer over as the loaded record, whose texts the tags borrow. 0, or -1
    // for a foreign record or one that runs past the buffer or is damaged (the files read
    // so far stay, and RecordDamaged tells).
    status_t Read(std::unique_ptr<PBuffer> buffer);
    // The last record read did not read whole: its file is to be kept before it is written
    // over. Cleared by ForgetRecordDamage once it is kept.
    bool RecordDamaged() const { return fRecordDamaged; }
    void ForgetRecordDamage() { fRecordDamaged = false; }
    void Write(PBuffer& buffer) const;
    int32 FlattenedSize() const;

    // The first file cache of the name (the first in list order when several share it);
    // in "#drives", "#favourite" and "#lastclosed" also the one whose "Path" tag holds
    // an absolute path equal to the text. Null when none.
    FileCache* FindFileCache(const char* name) const;
    // The file cache of the name; stale is cleared only when size, modified time and
    // both extractor stamps match what it holds.
    FileCache* FindUpToDateFileCache(const char* name, int64 size, PackedTime modified, bool* stale) const;
    // Whether the file's tags were extracted from the file as it is (its size and
    // modified time) by the extractors of today (their stamps), for the metadata, the
    // content or both as asked.
    bool TagsCurrent(const FileCache& file, int64 size, PackedTime modified, bool metadata, bool content) const;
    // Appends the file cache (a new one when null) with the name, owned from now on.
    FileCache* AddFileCache(const char* name, FileCache* file = nullptr);
    // Links the names of a listing to their file caches in turn (FindFileCache), a new one
    // appended with the size and modified time given for a name that has none. Holds the
    // tag mutex while it lives. A folder's names are unique: a folder cache of a folder
    // that held no files yet is not searched, and its name index is built at the next
    // search.
    class Linker {
    public:
        Linker(FolderCache& folder, int32 names);
        Linker(const Linker&) = delete;
        Linker& operator=(const Linker&) = delete;
        FileCache* Link(const char* name, int64 size, PackedTime modified);

    private:
        FolderCache& fFolder;
        PMutexLocker fLocker;
        bool fAllNew;
    };
    int32 CountFiles() const;
    FileCache* FileAt(int32 index) const;
    // Deletes every file cache whose name is in the list.
    void RemoveUnusedFiles(const TList<PString*>& names);
    void ResetAllTags(bool all);

    // A copy of the text kept as long as the folder cache (for entries' targets).
    const char* AddPoolString(const char* text);
    StringPool& GetStringPool();
    PBlockAllocator& TagPool();
    // The bound on the "Content" values its files keep in memory (and so store), made on
    // first need; under FileCache::TagMutex.
    ContentTagMemory& ContentMemory();
    ContentTagMemory* ContentMemoryIfMade() const { return fContentMemory.get(); }

    // The largest sizes and counts of the listing's files and measured folders (cached
    // values without their top bit). True when any of them changed.
    bool UpdateMaxima(const TArray<FileInfo>& listing);
    bool UpdateMaximaOfPointers(const TList<FileInfo*>& listing);

    // Settings of ordinary folders: this folder's from the default, the default from
    // this folder's, or the default from given settings.
    void ResetSettings();
    void StoreSettingsAsDefault() const;
    static void SetDefaultFolderSettings(const FolderSettings& settings);

    PString Dump() const;

    void MarkDirty() { fDirty = true; }
    void MarkClean() { fDirty = false; }
    bool IsDirty() const { return fDirty; }
    int32 ChangeCounter() const { return changeCounter.load(); }
    // Raised by every change of a file's tags and by a rename; also marks the cache dirty.
    void NoteChange();
    // A file cache's name changed: the name index is rebuilt at the next search.
    void InvalidateNameIndex();

    FolderSettings settings;
    std::atomic<int32> changeCounter{0};
    int64 largestFileSize = 0;
    int64 largestFolderSize = 0;
    int64 largestFileSizeOnDisk = 0;
    int64 largestFolderSizeOnDisk = 0;
    int64 largestFileCount = 0;
    int64 largestFolderCount = 0;
    PackedTime oldestDate = 0; // 0: none
    bool settingsChosen = false;

private:
    bool isSpecialPathList() const;
    void holdReadContent(FileCache& file);
    bool storeMaxima(const int64 (&values)[6]);
    void buildNameIndex() const;

    int32 fReferenceCount = 1;
    int32 fId = 0;
    PString fPath;
    FolderCacheOwner* fContentCache; // the owner; not owned
    TObjectList<FileCache*> fFiles;
    std::unique_ptr<StringPool> fStringPool;
    std::unique_ptr<PBlockAllocator> fTagPool;
    std::unique_ptr<ContentTagMemory> fContentMemory;
    // The records read, whose texts the tags borrow; kept as long as the folder cache.
    std::vector<std::unique_ptr<PBuffer>> fLoadedRecords;
    std::atomic<bool> fDirty{false};
    bool fRecordDamaged = false;
    // Name to the first file cache of that name; built at the first search after a change.
    mutable FlatHashMap<std::string_view, FileCache*> fNameIndex;
    mutable bool fNameIndexValid = false;
};
