// FolderCache: its files and their name index, its pools, the maxima of its listing and
// its settings.
#include "files/FolderCache.h"

#include <cstring>

#include "core/PBlockAllocator.h"
#include "core/PBuffer.h"
#include "files/ContentTagMemory.h"
#include "files/FileInfo.h"
#include "files/FileListDefaults.h"
#include "files/FolderCacheOwner.h"
#include "files/FolderSizeReader.h"
#include "files/StringPool.h"

namespace {

constexpr int32 kStringPoolBlock = 16384;
// Multiplied by the number of files to size the tag pool's first block.
constexpr uint32 kTagPoolBytesPerFile = 320;
constexpr uint32 kTagPoolLaterBlock = 32000;

// The flag shares the 64-bit word with the number, and left in place it would be compared as part
// of the size.
int64 withoutCachedBit(uint64 value)
{
    return int64(value & ~kSizeCachedBit);
}

} // namespace

// Takes a private copy of the general section's settings, under the lock that
// SetDefaultFolderSettings holds while it changes them. Later changes to the defaults do not reach
// this folder.
FolderCache::FolderCache(const char* path, FolderCacheOwner* contentCache)
    : fPath(path), fContentCache(contentCache)
{
    PMutexLocker locker(FileListDefaultsLock());
    settings.Assign(SectionSettings(kSectionGeneralItems));
}

// Keeps TagMutex for the whole teardown, so that no search can meet a half-emptied folder. The
// order of the steps matters.
FolderCache::~FolderCache()
{
    PMutexLocker locker(FileCache::TagMutex());
    // The files go without evicting one another's content.
    if (fContentMemory != nullptr)
        fContentMemory->Clear();
    // The files mark their tags stale, so the tag pool goes after them.
    fFiles.MakeEmpty();
    // The keys are views of the files' names, so the index must not be searched once the files are
    // gone.
    fNameIndex.clear();
    fLoadedRecords.clear();
    fStringPool.reset();
    fTagPool.reset();
}

// Returns true when the last reference went and the object deleted itself; the caller must not
// touch the folder after that.
bool FolderCache::Release()
{
    if (--fReferenceCount > 0)
        return false;
    delete this;
    return true;
}

void FolderCache::NoteChange()
{
    ++changeCounter;
    fDirty = true;
}

// The next FindFileCache rebuilds the index. It is needed when the name of a listed file changes,
// since the keys refer to the names.
void FolderCache::InvalidateNameIndex()
{
    PMutexLocker locker(FileCache::TagMutex());
    fNameIndexValid = false;
    fNameIndex.clear();
}

// Expects TagMutex to be held by the caller. The keys are views of the names, not copies, so they
// are good only while the files and their names stay. Of several files with one name, the first in
// the list is kept.
void FolderCache::buildNameIndex() const
{
    fNameIndex.clear();
    fNameIndex.reserve(size_t(fFiles.Count()));
    for (FileCache* file : fFiles)
        fNameIndex.try_emplace(std::string_view(file->Name().String(), size_t(file->Name().Length())), file);
    fNameIndexValid = true;
}

bool FolderCache::isSpecialPathList() const
{
    return fPath.Equals("#drives") || fPath.Equals("#favourite") || fPath.Equals("#lastclosed");
}

// Builds the index on first need and then looks up the name. Only in the special lists, and only
// for a name starting with '/', does a miss lead to a linear search of the "Path" tags.
FileCache* FolderCache::FindFileCache(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    PMutexLocker locker(FileCache::TagMutex());
    if (!fNameIndexValid)
        buildNameIndex();
    if (FileCache* const* found = fNameIndex.find(std::string_view(name)))
        return *found;
    // Entries of these lists stand for paths: a drive or folder may be asked for by the
    // path its "Path" tag holds.
    if (!isSpecialPathList() || name[0] != '/')
        return nullptr;
    for (FileCache* file : fFiles) {
        const FileCache::FileTagInfo* path = file->FindTag("Path");
        if (path != nullptr && path->ValueType() == kTagText && path->value.text != nullptr
            && std::strcmp(path->value.text, name) == 0)
            return file;
    }
    return nullptr;
}

// A file with outdated tags is still returned, and only stale tells the difference. A missing file
// sets stale too. Passing null for stale skips the check altogether.
FileCache* FolderCache::FindUpToDateFileCache(const char* name, int64 size, PackedTime modified, bool* stale) const
{
    FileCache* file = FindFileCache(name);
    if (file == nullptr) {
        if (stale != nullptr)
            *stale = true;
        return nullptr;
    }
    if (stale != nullptr)
        *stale = !TagsCurrent(*file, size, modified, true, true);
    return file;
}

// Tags are current when size and time still match and the requested stamps, "_Vm" for metadata and
// "_Vc" for content, equal the extractor versions of today.
bool FolderCache::TagsCurrent(const FileCache& file, int64 size, PackedTime modified, bool metadata, bool content) const
{
    const auto stampMatches = [this, &file](const char* name, bool forMetadata) {
        // Asked before the lock is taken, so this function does not call the owner while holding
        // TagMutex itself.
        const uint32 expected = fContentCache != nullptr ? fContentCache->ExtractorVersion(file, forMetadata) : 0;
        PMutexLocker locker(FileCache::TagMutex());
        const FileCache::FileTagInfo* stamp = file.FindTag(name);
        // A missing or non-integer stamp counts as 0. It therefore matches when the expected
        // version is 0, as it is without a content cache.
        const int64 stored = stamp != nullptr && stamp->ValueType() == kTagInteger ? stamp->value.integer : 0;
        return stored == int64(expected);
    };
    {
        PMutexLocker locker(FileCache::TagMutex());
        if (file.size != size || file.modified != modified)
            return false;
    }
    return (!metadata || stampMatches("_Vm", true)) && (!content || stampMatches("_Vc", false));
}

// Joins the given file under the new name, or creates one when file is null. It does not look for
// an existing entry of that name; a second one enters the list while the index keeps the first.
FileCache* FolderCache::AddFileCache(const char* name, FileCache* file)
{
    PMutexLocker locker(FileCache::TagMutex());
    if (file == nullptr) {
        file = new FileCache(this, name);
    } else {
        // Named before it joins, so that the name index takes it as it is.
        file->SetFolder(nullptr);
        file->SetName(name);
        file->SetFolder(this);
    }
    fFiles.Add(file);
    // A valid index is extended in place; an invalid one is left for FindFileCache to build.
    if (fNameIndexValid)
        fNameIndex.try_emplace(std::string_view(file->Name().String(), size_t(file->Name().Length())), file);
    return file;
}

// Holds TagMutex for as long as the Linker lives, so many files can be linked under one lock. If
// the folder starts empty and is no "#" list, Link skips the search for existing files, which
// requires the names passed to it to be distinct.
FolderCache::Linker::Linker(FolderCache& folder, int32 names)
    : fFolder(folder), fLocker(FileCache::TagMutex()),
      fAllNew(folder.fFiles.Count() == 0 && !folder.fPath.StartsWith("#"))
{
    if (fAllNew) {
        folder.fFiles.Reserve(names);
        // With the index marked invalid, Link does not add to it file by file; the next search
        // builds it once.
        folder.fNameIndexValid = false;
        folder.fNameIndex.clear();
    }
}

FileCache* FolderCache::Linker::Link(const char* name, int64 size, PackedTime modified)
{
    FileCache* file = fAllNew ? nullptr : fFolder.FindFileCache(name);
    // The known file keeps its old size and time, so that TagsCurrent can still notice that the
    // file on disk has changed.
    if (file != nullptr)
        return file;
    file = new FileCache(&fFolder, name);
    file->size = size;
    file->modified = modified;
    fFolder.fFiles.Add(file);
    if (fFolder.fNameIndexValid)
        fFolder.fNameIndex.try_emplace(std::string_view(file->Name().String(), size_t(file->Name().Length())), file);
    return file;
}

int32 FolderCache::CountFiles() const
{
    PMutexLocker locker(FileCache::TagMutex());
    return fFiles.Count();
}

// The lock covers this call alone, so an index based on an earlier CountFiles may no longer fit if
// the list changed in between.
FileCache* FolderCache::FileAt(int32 index) const
{
    PMutexLocker locker(FileCache::TagMutex());
    return fFiles.ItemAt(index);
}

// Removes the files whose names are in the list, not those missing from it. Null entries are
// skipped. Each file is compared with the names in turn, so the work grows with files times names.
void FolderCache::RemoveUnusedFiles(const TList<PString*>& names)
{
    PMutexLocker locker(FileCache::TagMutex());
    fFiles.RemoveIf([&names](FileCache* file) {
        for (const PString* name : names) {
            if (name != nullptr && file->Name().EqualsString(*name))
                return true;
        }
        return false;
    });
    // The index may still point to removed files, so it is dropped at once and rebuilt on the next
    // search.
    fNameIndexValid = false;
    fNameIndex.clear();
}

void FolderCache::ResetAllTags(bool all)
{
    PMutexLocker locker(FileCache::TagMutex());
    for (FileCache* file : fFiles)
        file->ResetTags(all);
}

// Created on first use. AddPoolString calls this with TagMutex already held, which again relies on
// a recursive mutex.
StringPool& FolderCache::GetStringPool()
{
    PMutexLocker locker(FileCache::TagMutex());
    if (fStringPool == nullptr)
        fStringPool = std::make_unique<StringPool>(kStringPoolBlock);
    return *fStringPool;
}

const char* FolderCache::AddPoolString(const char* text)
{
    PMutexLocker locker(FileCache::TagMutex());
    return GetStringPool().Add(text);
}

PBlockAllocator& FolderCache::TagPool()
{
    PMutexLocker locker(FileCache::TagMutex());
    // The file count is taken once, at the first request: 100 files give 320 * 100 = 32000 bytes.
    // Asking before the files are added gives a first size of 0.
    if (fTagPool == nullptr)
        fTagPool = std::make_unique<PBlockAllocator>(kTagPoolBytesPerFile * uint32(fFiles.Count()), kTagPoolLaterBlock);
    return *fTagPool;
}

ContentTagMemory& FolderCache::ContentMemory()
{
    PMutexLocker locker(FileCache::TagMutex());
    if (fContentMemory == nullptr)
        fContentMemory = std::make_unique<ContentTagMemory>();
    return *fContentMemory;
}

namespace {

// Gathers the six maxima of one listing. The indexes follow the order of the fields in
// storeMaxima: file and folder size, file and folder size on disk, file count, folder count. Each
// starts at 0, which is also the result for an empty listing.
struct Maxima {
    int64 values[6] = {};

    // The sizes are read as the folder-size reader writes them, which may be meanwhile.
    void take(const FileInfo& entry)
    {
        const EntrySizes sizes = LoadEntrySizes(entry);
        if ((entry.flags & (kFileFolder | kFileDrive)) == 0) {
            raise(0, withoutCachedBit(sizes.size));
            raise(2, withoutCachedBit(sizes.sizeOnDisk));
            return;
        }
        // These two values are markers, not sizes, and would win as huge maxima. They are compared
        // before the cached bit is removed, and such a folder's counts are skipped as well.
        if (sizes.size == kSizeUnknown || sizes.size == kSizeNotShown)
            return;
        raise(1, withoutCachedBit(sizes.size));
        raise(3, withoutCachedBit(sizes.sizeOnDisk));
        raise(4, withoutCachedBit(sizes.fileCount));
        raise(5, withoutCachedBit(sizes.folderCount));
    }

    void raise(int32 index, int64 value)
    {
        if (value > values[index])
            values[index] = value;
    }
};

} // namespace

// Stores all six values and tells whether any of them differs from before.
bool FolderCache::storeMaxima(const int64 (&values)[6])
{
    int64* fields[6] = {&largestFileSize, &largestFolderSize, &largestFileSizeOnDisk, &largestFolderSizeOnDisk,
        &largestFileCount, &largestFolderCount};
    bool changed = false;
    for (int32 i = 0; i < 6; ++i) {
        changed |= *fields[i] != values[i];
        *fields[i] = values[i];
    }
    return changed;
}

// Starts from zero for each listing, so the maxima can shrink as well as grow.
bool FolderCache::UpdateMaxima(const TArray<FileInfo>& listing)
{
    Maxima maxima;
    for (int32 i = 0; i < listing.Count(); ++i)
        maxima.take(listing[i]);
    return storeMaxima(maxima.values);
}

bool FolderCache::UpdateMaximaOfPointers(const TList<FileInfo*>& listing)
{
    Maxima maxima;
    for (const FileInfo* entry : listing) {
        if (entry != nullptr)
            maxima.take(*entry);
    }
    return storeMaxima(maxima.values);
}

void FolderCache::ResetSettings()
{
    PMutexLocker locker(FileListDefaultsLock());
    settings.Assign(SectionSettings(kSectionGeneralItems));
}

// Makes this folder's settings the default for folders created or reset from now on; those that
// exist keep their own copies.
void FolderCache::StoreSettingsAsDefault() const
{
    SetDefaultFolderSettings(settings);
}

void FolderCache::SetDefaultFolderSettings(const FolderSettings& defaults)
{
    PMutexLocker locker(FileListDefaultsLock());
    SectionSettings(kSectionGeneralItems).Assign(defaults);
}

PString FolderCache::Dump() const
{
    return PString::Format("refcnt=%d  index=%d  %s  %s", int(fReferenceCount), int(fId),
        fDirty ? "DIRTY!" : "(not dirty)", fPath.String());
}
