// The recycle bin over the platform trash.
#include "files/RecycleBin.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/EntryFill.h"
#include "files/FileTypeNames.h"
#include "files/FolderReader.h"
#include "platform/MountTable.h"
#include "platform/Trash.h"

using platform::TrashEntry;
using platform::TrashFolder;

namespace {

struct VolumeTrash {
    TrashFolder folder;
    std::string volume; // mount point of the volume the trash serves
};

std::vector<VolumeTrash> volumeTrashes()
{
    std::vector<platform::MountEntry> table = platform::ReadMountTable();
    std::vector<VolumeTrash> trashes;
    for (const TrashFolder& folder : platform::ListTrashFolders()) {
        std::string volume = folder.topDir;
        if (folder.isHome) {
            const platform::MountEntry* mount = platform::FindMountFor(table, folder.trashDir);
            volume = mount != nullptr ? mount->mountPoint : "/";
        }
        trashes.push_back({folder, volume});
    }
    return trashes;
}

std::vector<TrashEntry> entriesOf(const char* root)
{
    std::vector<TrashEntry> entries;
    for (const VolumeTrash& trash : volumeTrashes())
        if (root == nullptr || trash.volume == root)
            platform::ListTrashFolder(trash.folder, entries);
    return entries;
}

// A stored folder's size is the total of the files below it.
int64 storedSize(const TrashEntry& entry)
{
    if (!entry.hasFile)
        return 0;
    if (entry.stat.kind != platform::EntryKind::Folder)
        return int64(entry.stat.size);
    uint64 size = 0, onDisk = 0, files = 0, folders = 0;
    ComputeFolderSize(PString(entry.trashDir + "/files/" + entry.id), size, onDisk, files, folders, nullptr);
    return int64(size);
}

RecycleBinItem itemFrom(const TrashEntry& entry)
{
    RecycleBinItem item;
    const std::string& path = entry.originalPath;
    size_t slash = path.rfind('/');
    item.name = PString(path.substr(slash + 1));
    item.originalLocation = PString(slash == 0 ? std::string("/") : path.substr(0, slash));
    item.deleted = entry.hasDate
        ? PackedTimeFromFields(entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second)
        : kNoPackedTime;
    item.trashFolder = PString(entry.trashDir);
    item.trashId = PString(entry.id);
    if (!entry.hasFile) {
        item.modified = item.accessed = item.created = kNoPackedTime;
        item.itemType = FileTypeName(item.name.String());
        item.flags = kFileIndexed;
        return item;
    }
    item.flags = FileFlagsFromStat(item.name.String(), entry.stat);
    item.modified = PackedTimeFromSeconds(entry.stat.modifiedTime);
    item.accessed = PackedTimeFromSeconds(entry.stat.accessedTime);
    item.created = entry.stat.hasBirthTime ? PackedTimeFromSeconds(entry.stat.birthTime) : kNoPackedTime;
    item.itemType = entry.stat.kind == platform::EntryKind::Folder ? PString("Folder") : FileTypeName(item.name.String());
    item.size = storedSize(entry);
    if (item.flags & kFileLink)
        item.itemType.Append(" (Link)");
    return item;
}

status_t readEntry(const char* trashFolder, const char* trashId, TrashEntry& entry)
{
    if (trashFolder == nullptr || trashId == nullptr || trashId[0] == 0 || std::strchr(trashId, '/') != nullptr)
        return -EINVAL;
    return platform::ReadTrashEntry(trashFolder, trashId, entry);
}

} // namespace

PString RecycleBinItem::OriginalPath() const
{
    PString path = originalLocation;
    if (!path.EndsWith("/"))
        path.Append("/");
    path.AppendString(name);
    return path;
}

void ListRecycleBin(TArray<RecycleBinItem>& items)
{
    for (const TrashEntry& entry : entriesOf(nullptr))
        items.Add(itemFrom(entry));
}

status_t MoveToRecycleBin(const char* path, PString* trashFolder, PString* trashId)
{
    std::string folder, id;
    int status = platform::MoveToTrash(path, &folder, &id);
    if (status != 0)
        return status;
    if (trashFolder != nullptr)
        *trashFolder = PString(folder);
    if (trashId != nullptr)
        *trashId = PString(id);
    return P_OK;
}

status_t RestoreFromRecycleBin(const char* path)
{
    status_t result = P_OK;
    for (const TrashEntry& entry : entriesOf(nullptr)) {
        if (path != nullptr && entry.originalPath != path)
            continue;
        status_t status = platform::RestoreTrashEntry(entry);
        if (status != P_OK && result == P_OK)
            result = status;
        // With a path, one item: restoring a second of the same path would fail anyway.
        if (path != nullptr && status == P_OK)
            break;
    }
    return result;
}

status_t DeleteFromRecycleBin(const char* path)
{
    for (const TrashEntry& entry : entriesOf(nullptr))
        if (path == nullptr || entry.originalPath == path)
            return platform::DeleteTrashEntry(entry);
    return -ENOENT;
}

status_t RestoreRecycleBinItem(const char* trashFolder, const char* trashId)
{
    TrashEntry entry;
    status_t status = readEntry(trashFolder, trashId, entry);
    return status != P_OK ? status : platform::RestoreTrashEntry(entry);
}

status_t DeleteRecycleBinItem(const char* trashFolder, const char* trashId)
{
    TrashEntry entry;
    status_t status = readEntry(trashFolder, trashId, entry);
    return status != P_OK ? status : platform::DeleteTrashEntry(entry);
}

void EmptyRecycleBin(const char* root)
{
    for (const TrashEntry& entry : entriesOf(root))
        platform::DeleteTrashEntry(entry);
}

void QueryRecycleBin(const char* root, int64& count, int64& totalSize)
{
    count = 0;
    totalSize = 0;
    for (const TrashEntry& entry : entriesOf(root)) {
        ++count;
        totalSize += storedSize(entry);
    }
}

void GetRecycleBinDrives(TArray<PString>& roots)
{
    std::vector<std::string> seen;
    for (const VolumeTrash& trash : volumeTrashes()) {
        std::vector<TrashEntry> entries;
        platform::ListTrashFolder(trash.folder, entries);
        if (entries.empty())
            continue;
        bool known = false;
        for (const std::string& volume : seen)
            known = known || volume == trash.volume;
        if (known)
            continue;
        seen.push_back(trash.volume);
        roots.Add(PString(trash.volume));
    }
}
