// ContentCache: the one owner of every open FolderCache. It decides where their records
// are stored (the central cache folder with its "index.dat", or "folder.dat" inside each
// folder), holds the extractor records the application hands it and their settings
// files, keeps the special lists and the drive list, fills folder listings and follows
// folders that file operations rename, move or delete.
//
// Locking: one recursive mutex (Lock()) guards the open list, the index, the special
// slots, the drive list and every store; each operation here takes it. The folder-size
// readers check under it that their folder cache is still open and take a reference.
// Extractor records are read by the readers without it: their masks change only while no
// extraction runs (settings load at construction) and option values are atomics.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "files/FileInfo.h"
#include "files/FolderCacheOwner.h"
#include "files/FolderChangeNotifier.h"

class FileCache;
class FolderCache;
class FolderSizeReader;
class PBuffer;
struct PlimoExtractorInfo;
struct RecycleBinItem;
struct VolumeInfo;

struct ContentCacheIndexEntry {
    PString path;
    int32 id = 0;
};

class ContentCache : public FolderCacheOwner, public FolderChangeListener {
public:
    enum SpecialCache : int32 {
        kSystemCache = 0,     // "#system"
        kLastClosedCache = 1, // "#lastclosed"
        kFavouritesCache = 2, // "#favourite"
        kDrivesCache = 3,     // "#drives"
        kTrashCache = 4,      // "#trash"
        kSpecialCacheCount = 5,
    };

    // extractorArrays: the modules' record arrays (each ended by a record without a name)
    // in the order audio, image, MIDI, SVG, text, video; null arrays are skipped. The
    // records stay the modules'; the content cache changes their masks and option values
    // from the settings files.
    ContentCache(const char* cacheFolder, bool central, const std::vector<PlimoExtractorInfo*>& extractorArrays = {});
    ~ContentCache() override;
    ContentCache(const ContentCache&) = delete;
    ContentCache& operator=(const ContentCache&) = delete;

    std::recursive_mutex& Lock() const { return fLock; }

    // Storage.
    void SetCacheFolder(const char* folder);
    void SetMode(bool central);
    bool IsCentral() const;
    PString CacheFolder() const;

    FolderCache* AcquireFolderCache(const char* path);
    // True when the folder cache left the open list (its last reference).
    bool ReleaseFolderCache(FolderCache* folderCache);
    bool ReleaseFolderCacheByPath(const char* path);
    void ReleaseAll();
    bool IsOpen(const FolderCache* folderCache) const;
    // Under Lock(): when the folder cache is open, a reference is taken and the result is
    // true. Release it with ReleaseFolderCache.
    bool AcquireIfOpen(FolderCache* folderCache);
    int32 CountOpenCaches() const;

    void StoreFolderCache(FolderCache* folderCache);
    status_t StoreFolderCacheCentral(FolderCache* folderCache);
    void SaveAll();

    void ReadIndex();
    void WriteIndex() const;
    void RemoveIndexEntry(const char* path);
    bool ReadCentralFile(const char* path, PBuffer*& buffer, int32& id);
    bool ReadFolderDat(const char* folderPath, PBuffer*& buffer);
    void DeleteFolderDat(const char* folderPath);
    int32 NextId() const;
    std::vector<ContentCacheIndexEntry> IndexEntries() const;

    // FolderChangeListener: paths match a prefix only at a '/'.
    void FolderRenamed(const char* oldPath, const char* newName) override;
    void FolderMoved(const char* oldPath, const char* newPath) override;
    void FolderDeleted(const char* path) override;

    // Extractors, in the order they were handed over.
    int32 CountExtractors() const { return int32(fExtractors.size()); }
    PlimoExtractorInfo* ExtractorAt(int32 index) const;
    PlimoExtractorInfo* FindExtractor(const char* fileName, bool metadata) const;
    PlimoExtractorInfo* FindMetadataWriter(const FileCache& file) const;
    PlimoExtractorInfo* FindMetadataExtractorByName(const char* fileName) const;
    static uint32 ExtractorStamp(const PlimoExtractorInfo* extractor);
    PString TypeText(const char* fileName, FileFlags flags) const;

    // FolderCacheOwner.
    status_t WriteMetadata(const FileCache& file, const char* fullPath, const MetadataValue& value,
        bool& writerFound) override;
    uint32 ExtractorVersion(const FileCache& file, bool metadata) override;

    // Extractor settings files ("<name>.settings" in "Settings" of the data folder).
    void SaveExtractorSettings(const PlimoExtractorInfo* extractor) const;
    void SaveAllExtractorSettings() const;
    void LoadExtractorSettings();
    static PString ExtractorSettingsFolder();

    // Extraction (run by the folder-size readers): the stale bits, then the first
    // metadata and content extractor that handles the file.
    void ExtractTags(FileCache* file, const char* fullPath, bool metadata, bool content,
        const std::atomic<uint8>* stop);
    bool ExtractMetadataWith(FileCache* file, const char* fullPath, const std::atomic<uint8>* stop,
        const PlimoExtractorInfo* extractor);
    bool ExtractContentWith(FileCache* file, const char* fullPath, const std::atomic<uint8>* stop,
        const PlimoExtractorInfo* extractor);

    // Special lists, kept with a reference of the content cache's own.
    FolderCache* AcquireSystemCache();
    FolderCache* AcquireLastClosedCache();
    FolderCache* AcquireFavouritesCache();
    FolderCache* AcquireDrivesCache();
    FolderCache* AcquireTrashCache();

    // Listings (each empties the listing first unless said otherwise). A reader may be
    // null: no jobs are queued then.
    void ListTabEntries(FolderSizeReader* reader, FolderCache* folderCache, TArray<FileInfo>& listing, bool readSizes,
        bool rescan);
    status_t ListFolder(FolderSizeReader* reader, FolderCache* folderCache, TArray<FileInfo>& listing, bool readSizes);
    bool ApplyFolderCache(FolderSizeReader* reader, FolderCache* folderCache, TArray<FileInfo>& listing,
        bool readSizes);
    bool ApplyFolderCacheToPointers(FolderCache* folderCache, const TList<FileInfo*>& entries);
    void ListSystemFolders(FolderCache* folderCache, TArray<FileInfo>& listing);
    void ListLastClosed(FolderCache* folderCache, TArray<FileInfo>& listing);
    void ListFavourites(FolderCache* folderCache, TArray<FileInfo>& listing);
    void ListDrives(FolderCache* folderCache, TArray<FileInfo>& listing, bool local, bool network,
        const std::atomic<bool>* cancel);
    void ListTrash(FolderCache* folderCache, TArray<FileInfo>& listing);
    static void ResolveFileTypes(TArray<FileInfo>& listing);

    // The drive list: a copy, rebuilt when asked or empty.
    TArray<FileInfo> GetDriveList(bool rebuild);
    void RefreshDriveList();
    void UpdateDriveSpaceTags();
    // A copy of the first drive whose root begins the path or is begun by it.
    bool FindDrive(const char* path, FileInfo& drive);
    status_t GetFileInfo(const char* folderPath, const char* name, FileInfo& entry, bool& local);
    status_t GetFileInfoForPath(const char* path, FileInfo& entry, bool& local);

    // Entry builders.
    void ApplyDriveEntries(TArray<FileInfo>& drives, FolderCache* drivesCache, const TArray<VolumeInfo>& volumes);
    void AddFavouriteEntries(const std::vector<PString>& paths, TArray<FileInfo>& listing, FolderCache* folderCache);
    void AddRecycleBinEntry(const RecycleBinItem& item, TArray<FileInfo>& listing, FolderCache* trashCache);

    PString DumpOpenCaches() const;
    PString DumpIndex() const;

private:
    FolderCache* acquireSpecial(SpecialCache slot);
    void readIndexLocked();
    void writeIndexLocked() const;
    void removeIndexEntryLocked(size_t index);
    ContentCacheIndexEntry* findIndexEntry(const char* path);
    void releaseLocked(FolderCache* folderCache, bool& leftOpenList);
    void movePaths(const char* oldPath, const PString& newPath);
    void rebuildDriveListLocked();
    PString centralRecordPath(int32 id) const;

    mutable std::recursive_mutex fLock;
    bool fCentral;
    PString fCacheFolder;
    std::vector<ContentCacheIndexEntry> fIndex;
    int32 fNextId = 1;
    std::vector<FolderCache*> fOpenCaches;
    std::vector<PlimoExtractorInfo*> fExtractors; // the modules' records; not owned
    // Masks read from the settings files, which the records point at for the program's life.
    std::vector<char*> fLoadedMasks;
    FolderCache* fSpecialCaches[kSpecialCacheCount] = {};
    TArray<FileInfo> fDriveList;
};

// Folders on network file systems: listed without folder sizes and never measured. The
// default asks the mount table; tests install their own answer (null restores it).
using NetworkPathTest = bool (*)(const char* path);
void SetNetworkPathTest(NetworkPathTest test);
bool IsNetworkPath(const char* path);

// The application's known folders for "#system": index from 0, out identifier text, path
// (empty when the folder does not exist here) and display name; false past the last.
using KnownFolderFunction = bool (*)(int32 index, PString& identifier, PString& path, PString& displayName);
void SetKnownFolderHook(KnownFolderFunction function);
