// Undo of copies and of moves that copied: only what the operation made goes, and only
// while it is unchanged; what the user added or changed since stays where it is.
#include <utility>
#include <vector>

#include "files/FileOperationWork.h"
#include "files/FolderChangeNotifier.h"
#include "files/RecycleBin.h"
#include "platform/FileOperations.h"
#include "platform/FileSystem.h"
#include "platform/Trash.h"
#include "platform/TreeCopy.h"

namespace {

using MadeItem = FileOperationsHandler::MadeItem;

bool exists(const char* path)
{
    platform::FileIdentity identity;
    return platform::IdentifyPath(path, identity) == 0;
}

bool isMadeItem(const MadeItem& item)
{
    return fileops::IsSameItem(item.path.String(), item.device, item.inode, item.birthTime, item.contentStamp);
}

// The items of a record's copy: those the copy noted, or the copied file alone.
TArray<MadeItem> madeItemsOf(const FileOperationsHandler::OperationRecord& record)
{
    if (!record.made.IsEmpty())
        return record.made;
    MadeItem item;
    item.path = record.item;
    item.device = record.device;
    item.inode = record.inode;
    item.birthTime = record.birthTime;
    item.contentStamp = record.contentStamp;
    TArray<MadeItem> items;
    items.Add(item);
    return items;
}

} // namespace

bool fileops::IsSameItem(const char* path, uint64 device, uint64 inode, int64 birthTime, uint64 contentStamp)
{
    platform::FileIdentity recorded;
    recorded.device = device;
    recorded.inode = inode;
    recorded.birthTime = birthTime;
    recorded.contentStamp = contentStamp;
    platform::FileIdentity identity;
    return platform::IdentifyPath(path, identity) == 0 && platform::SameIdentity(identity, recorded);
}

bool FileOperationsHandler::removeCopy(const OperationRecord& record)
{
    const TArray<MadeItem> made = madeItemsOf(record);
    PMutexLocker locker(fMutex);
    if (fLogging)
        Log(PString::Format("Removing the copy %s\n", record.item.String()).String(), true);
    const bool topWasThere = isMadeItem(made[0]);
    // A folder copied from a read-only one is opened for the removal (the copy made it, so it
    // is ours), and closed again where something stays in it.
    std::vector<std::pair<int32, uint32>> opened;
    for (int32 i = 0; i < made.Count(); ++i) {
        platform::EntryStat stat;
        if (made[i].folder && isMadeItem(made[i]) && platform::StatPath(made[i].path.String(), stat) == 0
            && (stat.mode & 0700) != 0700 && platform::ChangeMode(made[i].path.String(), (stat.mode & 07777) | 0700) == 0)
            opened.emplace_back(i, stat.mode & 07777);
    }
    // What a folder holds goes before the folder; a folder goes only when nothing is left in it.
    for (int32 i = made.Count() - 1; i >= 0; --i) {
        const MadeItem& item = made[i];
        if (!isMadeItem(item))
            continue;
        if (item.folder)
            platform::RemoveFolder(item.path.String());
        else
            platform::RemoveTree(item.path.String());
    }
    for (const auto& [index, mode] : opened) {
        if (exists(made[index].path.String()))
            platform::ChangeMode(made[index].path.String(), mode);
    }
    bool allGone = topWasThere;
    for (const MadeItem& item : made)
        allGone = allGone && !exists(item.path.String());
    if (topWasThere && made[0].folder && !exists(made[0].path.String()))
        NotifyFolderDeleted(made[0].path.String());
    return allGone;
}

bool FileOperationsHandler::revertPartialMove(const OperationRecord& record)
{
    {
        PMutexLocker locker(fMutex);
        if (fLogging)
            Log(PString::Format("Bringing back what left %s from %s\n", record.source.String(), record.item.String()).String(), true);
        // The copy holds everything; what left the source is copied back from it (a folder
        // with all it holds), what stayed is kept as it is.
        const int32 prefix = record.item.Length();
        PString restoredFolder;
        for (const MadeItem& item : record.made) {
            if (!restoredFolder.IsEmpty() && item.path.StartsWith(restoredFolder.Plus("/").String()))
                continue;
            const PString back = record.source.Concat(item.path.Mid(prefix));
            if (exists(back.String()))
                continue;
            if (platform::CopyTree(item.path.String(), back.String(), nullptr) != 0)
                return false;
            if (item.folder)
                restoredFolder = item.path;
        }
    }
    return removeCopy(record);
}

status_t FileOperationsHandler::restoreReplaced(const OperationRecord& record, PString& message)
{
    if (record.replacedTrashId.IsEmpty())
        return P_OK;
    PMutexLocker locker(fMutex);
    if (exists(record.item.String())
        || RestoreRecycleBinItem(record.replacedTrashFolder.String(), record.replacedTrashId.String()) != P_OK) {
        message = PString::Format("Could not restore %s from the trash", record.item.String());
        return P_ERROR;
    }
    return P_OK;
}
