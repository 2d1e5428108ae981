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
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "files/FileInfo.h"
#include "files/FolderCacheOwner.h"
#include "files/FolderChangeNotifier.h"
#include "files/IconRepresentation.h"

class FileAction;
class FileActionsAndIcon;
class FileCache;
class FolderCache;
class FolderSizeReader;
class PBitmap;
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
    // The extractor applies to the files of the masks from its next match on. The record
    // points at a copy the cache keeps for its life, so a match running meanwhile still
    // reads the masks it started with.
    void SetExtractorMasks(PlimoExtractorInfo* extractor, const char* masks);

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

    // Listings (each empties the listing first unless said otherwise). The reader gets the
    // measuring of folders whose sizes are unknown (when sizes are read); it may be null,
    // and no jobs are queued then. No entry's extraction is queued here: whatever shows an
    // entry's extracted tags asks for them (RequestEntryTags).
    void ListTabEntries(FolderSizeReader* reader, FolderCache* folderCache, TArray<FileInfo>& listing, bool readSizes,
        bool rescan);
    // The merge of a rescan: the listing takes a fresh read of the folder cache's path
    // (ReadFolderNative), made elsewhere (a read of a mount that does not answer blocks),
    // as ListTabEntries merges it. The fresh listing is used up.
    void MergeFreshListing(FolderSizeReader* reader, FolderCache* folderCache, TArray<FileInfo>& listing,
        TArray<FileInfo>& fresh, bool readSizes);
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
    void ResolveFileTypes(TArray<FileInfo>& listing);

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

    // File types, guarded by FileTypesLock (not Lock(): windows ask for type texts and
    // icons while they draw). Types are owned by the list; a pointer handed out stays
    // valid until its type is removed. Whoever changes a type's masks or the list outside
    // these operations calls FileTypesChanged.
    std::recursive_mutex& FileTypesLock() const { return fTypesLock; }
    int32 CountFileTypes() const;
    FileActionsAndIcon* FileTypeAt(int32 index) const;
    void AddFileType(std::unique_ptr<FileActionsAndIcon> type);
    // Deletes the type with its verbs; a type the list does not hold is left alone.
    void RemoveFileType(FileActionsAndIcon* type);
    // A stable sort by the masks texts, ASCII letters without case; also the saved order.
    void SortFileTypesByMasks();
    void FileTypesChanged();
    // Raised by every change of the list; what remembers a type's icon compares it.
    uint32 FileTypesGeneration() const { return fTypesGeneration.load(std::memory_order_acquire); }
    // Every matching type, most specific first (equal ones in list order).
    void GetActions(const char* name, FileFlags flags, std::vector<FileActionsAndIcon*>& types);
    FileActionsAndIcon* FindBestFileType(const char* name, FileFlags flags);
    // The first action of that label (ignoring case), looked for from the least specific
    // matching type on.
    FileAction* FindAction(const char* name, FileFlags flags, const char* label, FileActionsAndIcon** type = nullptr);
    // The icon of the least specific matching type that has one (kind not 0).
    IconRepresentation* FindIconRepresentation(const char* name, FileFlags flags, FileActionsAndIcon** type = nullptr);
    FileActionsAndIcon* FindFileTypeByMasks(const char* masks);
    bool HasFileTypeForMask(const char* mask);
    // Both answer how many types the file held (0 when it cannot be read).
    int32 ImportFileActions_ReplaceMode(const char* path);
    int32 ImportFileActions_Merge(const char* path);
    // The text form of the type, or of every enabled type; -1 when it cannot be written.
    status_t ExportFileActions(const char* path, const FileActionsAndIcon* type);
    status_t LoadFileActions();
    void ImportFileTypesFolder();
    void AddBuiltInFileTypes();
    // The same over another table of lines "extension description".
    void AddBuiltInFileTypes(const char* table);
    void SaveFileActions();
    static PString FileTypesFilePath();
    static PString FileTypesFolder();

    // Icons: a file's own icon (its "_Ic" tag), else its file type's, else the default by
    // its flags, rendered once per representation and size and kept for the content
    // cache's life under their own lock (windows draw on their own threads). Desktop icons
    // are kept by the theme file they come from, so all files of one kind share a bitmap.
    // The bitmap stays the content cache's; used receives the representation drawn.
    PBitmap* GetFileIcon(const char* name, FileFlags flags, int32 size, FileCache* fileCache,
        IconRepresentation* used = nullptr);
    void GetFileIconRepresentation(const char* name, FileFlags flags, int32 size, FileCache* fileCache,
        IconRepresentation& used);
    // A new rendering, or null (an unknown kind, an SVG file that cannot be read, a
    // relative name that climbs out of its folder with "..").
    std::unique_ptr<PBitmap> RenderIcon(const IconRepresentation& representation, int32 size, FileFlags flags);
    int32 CountRenderedIcons() const;
    // A file's own icon, kept in its "_Ic" tag, for the windows that edit it while others
    // draw it. GetCustomIcon: false without one (or with a tag that cannot be read); copy
    // receives it. SetCustomIcon: the icon becomes the file's own and its tag. Remove-
    // CustomIcon: the file has none from now on; removed receives the one it had.
    bool GetCustomIcon(FileCache* fileCache, IconRepresentation* copy);
    void SetCustomIcon(FileCache* fileCache, const IconRepresentation& icon);
    void RemoveCustomIcon(FileCache* fileCache, IconRepresentation* removed);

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
    PString cacheFolderFile(const char* name) const;
    int32 takeNewIdLocked();
    // Before a record that did not read whole is written over: a copy beside it, logged.
    // False when the copy could not be made (the record must not be written then).
    bool keepDamagedRecord(FolderCache* folderCache, const PString& recordPath);
    int32 importFileActions(const char* path, bool merge);
    void addBuiltInType(const PString& mask, const PString& description);
    void rebuildTypeIndexLocked();
    void collectMatchesLocked(const char* name, FileFlags flags, std::vector<FileActionsAndIcon*>& types);
    bool matchesUnindexedTypeLocked(const char* name, FileFlags flags);
    IconRepresentation chooseIconLocked(const char* name, FileFlags flags, FileCache* fileCache, bool& isDefault);
    PBitmap* renderedShellIconLocked(const IconRepresentation& representation, int32 size);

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

    mutable std::recursive_mutex fTypesLock;
    std::vector<std::unique_ptr<FileActionsAndIcon>> fFileTypes;
    std::atomic<uint32> fTypesGeneration{1};
    // Types whose masks are all "*.extension" by the extension in lower case, the others
    // apart: a name is matched only against the types that can match it.
    bool fTypeIndexValid = false;
    std::unordered_map<std::string, std::vector<int32>> fTypesByExtension;
    std::vector<int32> fOtherTypes;

    struct RenderedIcon {
        IconRepresentation representation;
        int32 size;
        std::unique_ptr<PBitmap> bitmap;
    };
    // Guards the rendered icons and the icon slots of the file caches.
    mutable std::mutex fIconLock;
    std::vector<RenderedIcon> fRenderedIcons;
    // Desktop icons by theme file, flags, size and colour.
    std::unordered_map<std::string, std::unique_ptr<PBitmap>> fShellIcons;
    // The same bitmaps (not owned) by the masks text of the type they were drawn for.
    std::unordered_map<std::string, PBitmap*> fShellIconsByMasks;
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
