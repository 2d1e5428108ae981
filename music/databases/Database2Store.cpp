// Database2: where records are stored: the file and group paths, the folders of records,
// storing a new or replacing record and deleting one with its storage.
#include <algorithm>
#include <cstring>

#include "core/PClock.h"
#include "core/PFile.h"
#include "core/SystemTime.h"
#include "music/databases/Database2.h"
#include "music/databases/LibraryPaths.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "music/databases/RecordFile.h"
#include "platform/FileIO.h"

// Maps file and group paths to small indexes that records carry, and stores or deletes records by
// means of them. A record's position tells the two kinds of storage apart: zero or more means it
// shares a library file, negative means it has a file of its own. Storing first removes a
// namesake, then assigns group, file and position, and only then adds the record and optionally
// saves. Deleting acts at once on a record's own file, but leaves a shared file to the next save.
int32 Database2::FindOrAddFile(const char* path)
{
    if (path == nullptr)
        return -1;
    // The map entry and the list must grow together, since the index is the path's place in
    // fFiles. With three files, a new path gets 3, and asking again returns 3 without adding
    // anything.
    auto [entry, added] = fFileIndex.try_emplace(path, int32(fFiles.size()));
    if (added)
        fFiles.emplace_back(path);
    return entry->second;
}

const char* Database2::GetFilePath(int32 index) const
{
    // The text belongs to the entry in fFiles; an index of -1 gives an empty path, never null.
    return index >= 0 && index < CountFiles() ? fFiles[size_t(index)].String() : "";
}

PString Database2::GetRecordFileName(const Record2* record) const
{
    return PString(record != nullptr ? GetFilePath(record->file) : "");
}

void Database2::CollectRecordsOfFile(std::vector<Record2*>& out, const char* path) const
{
    out.clear();
    // A lookup only: an unknown path is not registered and leaves the result empty.
    auto found = fFileIndex.find(path != nullptr ? path : "");
    if (found == fFileIndex.end())
        return;
    for (Record2* record : fRecords) {
        if (record->file == found->second)
            out.push_back(record);
    }
}

int32 Database2::CountRecordsInFile(const char* path) const
{
    std::vector<Record2*> records;
    CollectRecordsOfFile(records, path);
    return int32(records.size());
}

// "/" and the group folders that end the folder of a record of its own file.
PString Database2::groupFolderSuffix(const Record2* record) const
{
    const char* group = GetRecordGroup(record);
    if (record->position >= 0 || group[0] == 0)
        return PString();
    return PString("/").Plus(GroupFolderPath(group).String());
}

PString Database2::GetRecordFolder(const Record2* record) const
{
    if (record == nullptr || record->file < 0)
        return PString();
    PString folder = PString(GetFilePath(record->file)).ParentPath();
    const PString suffix = groupFolderSuffix(record);
    // With a suffix of "/Jazz", a file in "/lib/Jazz" gives "/lib". A record stored flat lacks
    // that ending, so its folder stays whole.
    if (!suffix.IsEmpty() && folder.EndsWith(suffix.String()))
        folder.RemoveLast(suffix.Length());
    return folder;
}

void Database2::CollectRecordsInFolder(std::vector<Record2*>& out, const char* folder) const
{
    out.clear();
    for (Record2* record : fRecords) {
        if (GetRecordFolder(record).Equals(folder))
            out.push_back(record);
    }
}

int32 Database2::FindOrAddGroup(const char* path)
{
    // No group is index -1, which GetGroup turns back into an empty path.
    if (path == nullptr || path[0] == 0)
        return -1;
    auto [entry, added] = fGroupIndex.try_emplace(path, int32(fGroups.size()));
    if (added)
        fGroups.emplace_back(path);
    return entry->second;
}

const char* Database2::GetGroup(int32 index) const
{
    return index >= 0 && index < CountGroups() ? fGroups[size_t(index)].String() : "";
}

const char* Database2::GetRecordGroup(const Record2* record) const
{
    return record != nullptr ? GetGroup(record->group) : "";
}

bool Database2::IsRecordInGroup(const Record2* record, const char* path) const
{
    const char* group = GetRecordGroup(record);
    const size_t length = path != nullptr ? std::strlen(path) : 0;
    // The character after the prefix must end the text or a level: "Rock" matches "Rock" and
    // "Rock\Live" but not "Rockabilly". An empty or null path matches records without a group. The
    // comparison comes first so that group[length] is read only within the text.
    return std::strncmp(group, path != nullptr ? path : "", length) == 0
        && (group[length] == 0 || group[length] == '\\');
}

int32 Database2::StoreRecord(Record2* record, const char* groupPath, const char* folder, bool flat, bool save)
{
    if (record == nullptr)
        return -1;
    const char* group = groupPath != nullptr ? groupPath : "";
    // Names become files and folders of the library: nothing may lead out of it.
    if (!IsSafeLibraryName(record->name.String()) || !HasSafeGroupLevels(group))
        return kRefusedName;
    // Despite its name, a given folder is used as the path of a library file, and it selects
    // shared storage even when fSingleFile is off.
    const bool intoLibraryFile = fSingleFile || folder != nullptr;
    const PString libraryFile(folder != nullptr ? folder : GetDefaultPath());
    // A record replaces its namesake of the same group in the place it goes to: the folder
    // of the library file, or the default folder for files of their own.
    const PString compareFolder = intoLibraryFile ? libraryFile.ParentPath() : PString(GetDefaultPath());
    // This must precede the counting and adding below, so that the old record is neither counted
    // nor left beside the new one.
    if (Record2* old = FindRecord(record->name.String(), group, compareFolder.String()))
        DeleteRecord(old);

    if (record->properties == nullptr)
        record->properties = std::make_unique<TagList>();
    // An existing creation date is kept; one held only by the replaced record is not carried over.
    if (!record->properties->Contains("creationdate")) {
        // The clock counts microseconds: 2,500,000 past the Unix epoch becomes 2 seconds. Both
        // stamps use the same value, so they cannot disagree.
        const int64 seconds = (fClock->Now() - kUnixEpochInSystemTime) / 1000000;
        record->properties->SetValue("creationdate", RecordFile::FormatStamp(0, seconds).String());
        record->properties->SetValue("creationdatetime", RecordFile::FormatStamp(2, seconds).String());
    }
    record->group = FindOrAddGroup(group);

    if (intoLibraryFile) {
        // The record is not in fRecords yet, so this counts the others: replacing one of five
        // gives position 4.
        record->position = CountRecordsInFile(libraryFile.String());
        record->file = FindOrAddFile(libraryFile.String());
    } else {
        PString path(GetDefaultPath());
        path.Append("/");
        if (group[0] != 0 && !flat) {
            path.AppendString(GroupFolderPath(group));
            path.Append("/");
        }
        path.AppendString(EncodeFileNameSegment(record->name.String()));
        path.Append(".");
        path.AppendString(fExtension);
        record->position = -1;
        record->file = FindOrAddFile(path.String());
    }
    // SaveDirty walks fRecords and skips clean records, so both the flag and AddRecord must come
    // before it. It writes the files of other changed records too.
    record->dirty = true;
    AddRecord(record);
    announce(CHANGE_ADDED, record);
    return save ? SaveDirty() : 0;
}

void Database2::DeleteRecord(Record2* record)
{
    if (record == nullptr)
        return;
    // The window is locked before the library; taking the two in the opposite order elsewhere
    // could deadlock. Both stay held through the announcement.
    OptionalWindowLock windowLock(listWindow());
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    bool lastOfFile = record->position < 0;
    if (record->position >= 0) {
        std::vector<Record2*> sharing;
        CollectRecordsOfFile(sharing, GetFilePath(record->file));
        if (sharing.size() <= 1) {
            lastOfFile = true;
        } else {
            // The file is rewritten without the record at the next save.
            Record2* other = sharing[0] != record ? sharing[0] : sharing[1];
            // One changed, unprotected record is enough for SaveDirty to rewrite the whole file
            // from the records still listed.
            other->dirty = true;
        }
    }
    const PString path(GetFilePath(record->file));
    // Names of text held in memory are not absolute, so nothing on disk is touched for them.
    if (lastOfFile && path.IsAbsolutePath()) {
        // Kept as a hidden backup beside it.
        const PString backup = path.ParentPath().Plus("/.").Plus(path.LeafName().String());
        // An earlier backup of that name makes way, so only the latest one is kept: "/lib/a.x"
        // becomes "/lib/.a.x".
        platform::RemoveFile(backup.String());
        platform::RenameFile(path.String(), backup.String());
    }
    // Comes last because the steps above still read the record; the announcement therefore passes
    // no record.
    RemoveRecord(record);
    announce(CHANGE_DELETED, nullptr);
}
