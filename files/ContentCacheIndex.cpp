// ContentCache: the index of the central store ("index.dat"), rebuilt from the record files'
// footers when it is lost or damaged, and the ids of new folders, which never name a record
// file that is there.
#include "files/ContentCache.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/FileFunctions.h"
#include "core/PBuffer.h"
#include "core/PFile.h"
#include "files/CacheIndexFile.h"
#include "files/CacheRecordFiles.h"
#include "files/FolderCache.h"
#include "files/LogFile.h"

namespace {

constexpr const char* kIndexFileName = "index.dat";

// The index from the record files, with what else is known: the entries of a damaged index
// and those kept from before. A record's own footer names its folder best; another entry
// keeps its id only when no record file of another folder has it.
std::vector<ContentCacheIndexEntry> rebuiltIndex(const std::vector<CacheRecordFile>& records,
    const std::vector<ContentCacheIndexEntry>& readEntries, const std::vector<ContentCacheIndexEntry>& keptEntries)
{
    std::unordered_map<std::string, const CacheRecordFile*> newestOfPath;
    std::unordered_set<int32> recordIds;
    for (const CacheRecordFile& record : records) {
        recordIds.insert(record.id);
        if (record.folderPath.IsEmpty())
            continue;
        const CacheRecordFile*& newest = newestOfPath[record.folderPath.String()];
        if (newest == nullptr || record.modified >= newest->modified)
            newest = &record;
    }
    std::vector<ContentCacheIndexEntry> index;
    std::unordered_set<int32> usedIds;
    std::unordered_set<std::string> usedPaths;
    for (const CacheRecordFile& record : records) {
        if (!record.folderPath.IsEmpty() && newestOfPath[record.folderPath.String()] == &record) {
            index.push_back({record.folderPath, record.id});
            usedIds.insert(record.id);
            usedPaths.insert(record.folderPath.String());
        }
    }
    // A record file without a footer (written by an older version) may be the entry's.
    const auto add = [&](const ContentCacheIndexEntry& entry, bool mayOwnRecord) {
        if (usedIds.count(entry.id) != 0 || usedPaths.count(entry.path.String()) != 0)
            return;
        if (!mayOwnRecord && recordIds.count(entry.id) != 0)
            return;
        index.push_back(entry);
        usedIds.insert(entry.id);
        usedPaths.insert(entry.path.String());
    };
    for (const ContentCacheIndexEntry& entry : readEntries)
        add(entry, true);
    for (const ContentCacheIndexEntry& entry : keptEntries)
        add(entry, false);
    return index;
}

} // namespace

PString ContentCache::cacheFolderFile(const char* name) const
{
    PString path(fCacheFolder);
    if (!path.IsEmpty() && !path.EndsWith("/"))
        path.Append("/");
    path.Append(name);
    return path;
}

PString ContentCache::centralRecordPath(int32 id) const
{
    return cacheFolderFile(PString::Format("%lX", long(id)).String());
}

void ContentCache::ReadIndex()
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    readIndexLocked();
}

void ContentCache::readIndexLocked()
{
    if (fCacheFolder.IsEmpty())
        return;
    const PString indexPath = cacheFolderFile(kIndexFileName);
    const bool exists = FileExists(indexPath.String());
    PBuffer buffer;
    std::vector<ContentCacheIndexEntry> entries;
    int32 nextId = 1;
    bool whole = false;
    if (exists && buffer.ReadFromFile(indexPath.String()) == P_OK)
        ParseCacheIndex(buffer.Data(), buffer.Size(), entries, nextId, &whole);
    const std::vector<CacheRecordFile> records = ListCacheRecordFiles(fCacheFolder.String(), !whole);
    if (whole) {
        fIndex = std::move(entries);
        fNextId = nextId;
    } else {
        // Lost or damaged: the index is what the records say, so that no id names two
        // folders; a damaged one is kept before the next write replaces it.
        if (exists && KeepDamagedCopy(indexPath.String()))
            AppendLogLine(PString::Format("The folder cache index %s could not be read whole: a copy is kept as %s, "
                                          "and the index is rebuilt from the folder records.\n",
                              indexPath.String(), DamagedCopyPath(indexPath.String()).String())
                              .String(),
                true);
        fIndex = rebuiltIndex(records, entries, fIndex);
        fNextId = 1;
        for (const ContentCacheIndexEntry& entry : fIndex)
            fNextId = std::max(fNextId, entry.id + 1);
    }
    for (const CacheRecordFile& record : records)
        fNextId = std::max(fNextId, record.id + 1);
}

int32 ContentCache::takeNewIdLocked()
{
    // A record file made since the index was read (by another copy of the program) keeps its
    // data too.
    while (!fCacheFolder.IsEmpty() && fNextId < INT32_MAX && FileExists(centralRecordPath(fNextId).String()))
        ++fNextId;
    return fNextId++;
}

void ContentCache::WriteIndex() const
{
    std::lock_guard<std::recursive_mutex> locker(fLock);
    writeIndexLocked();
}

void ContentCache::writeIndexLocked() const
{
    if (fCacheFolder.IsEmpty())
        return;
    PBuffer buffer;
    WriteCacheIndex(fIndex, buffer);
    if (!IsFolderPath(fCacheFolder.String()))
        CreateDirectoryUTF8(fCacheFolder.String());
    buffer.WriteToFile(cacheFolderFile(kIndexFileName).String());
}

bool ContentCache::keepDamagedRecord(FolderCache* folderCache, const PString& recordPath)
{
    if (!folderCache->RecordDamaged())
        return true;
    if (FileExists(recordPath.String())) {
        if (!KeepDamagedCopy(recordPath.String()))
            return false;
        AppendLogLine(PString::Format("The folder cache record %s of %s could not be read whole: a copy is kept as %s.\n",
                          recordPath.String(), folderCache->Path().String(),
                          DamagedCopyPath(recordPath.String()).String())
                          .String(),
            true);
    }
    folderCache->ForgetRecordDamage();
    return true;
}
