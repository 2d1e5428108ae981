// The work on one item of a move, copy, trash, delete, rename or flag change, each
// recorded for undo only after it succeeded.
#include <string>
#include <sys/stat.h>

#include "files/FileOperationErrors.h"
#include "files/FileOperationWork.h"
#include "files/FolderChangeNotifier.h"
#include "files/FolderReader.h"
#include "files/RecycleBin.h"
#include "platform/DirectoryReader.h"
#include "platform/FileOperations.h"
#include "platform/FileSystem.h"
#include "platform/Trash.h"

namespace {

// checkSourceAndTarget's answer when something else is at the destination.
constexpr int32 kDestinationTaken = -2;

// Platform calls here answer 0 or a negative errno. Raw values such as -EXDEV are compared before
// this conversion, since the code no longer tells them apart reliably.
int32 codeOf(int status)
{
    return FileOperationErrorForErrno(status);
}

bool isFolder(const platform::FileIdentity& identity)
{
    return S_ISDIR(identity.mode);
}

// What the item at path is now, so that undo can tell it from whatever takes its place.
void recordIdentityOf(FileOperationsHandler::OperationRecord& record, const char* path)
{
    // An item that cannot be identified leaves these fields as they were; the work itself is done
    // by then, so it is no reason to report an error.
    platform::FileIdentity identity;
    if (platform::IdentifyPath(path, identity) != 0)
        return;
    record.device = identity.device;
    record.inode = identity.inode;
    record.birthTime = identity.birthTime;
    record.contentStamp = identity.contentStamp;
}

// The partial copy lies in the destination's own folder so that the final rename stays within one
// file system. For /a/b.txt it is /a/.b.txt.plimo-partial, hidden by its leading dot.
PString partialPathFor(const PString& destination)
{
    return PString::Format("%s/.%s.plimo-partial", destination.ParentPath().String(), destination.LeafName().String());
}

// Which items of a folder that was moved part way stayed in the source.
PString stayedText(const PString& source, const PString& destination)
{
    return PString::Format("Everything was copied to %s, but these items could not be removed and stayed in %s:",
        destination.String(), source.String())
        .Concat(fileops::ListedFiles(source));
}

// 0 when all of source could be removed once it is copied; what stands in the way is logged.
int checkSourceRemovable(FileOperationsHandler& handler, const PString& source)
{
    // Receives the path that stands in the way, which goes to the log; the caller gets just the
    // status.
    std::string blocker;
    const int status = platform::CheckTreeRemovable(source.String(), blocker);
    if (status != 0 && handler.IsLogging())
        handler.Log(PString::Format("Error: %s cannot be removed\n", blocker.c_str()).String(), true);
    return status;
}

} // namespace

// Names up to ten files, each on a line of its own, and counts the rest: 12 files give ten lines
// and "... and 2 more". When no file is found, as with a tree of empty folders, the folder itself
// is named.
PString fileops::ListedFiles(const PString& folder)
{
    constexpr int32 kListed = 10;
    TObjectList<PString*> files;
    FindFilesByExtension(folder, nullptr, files, nullptr);
    PString text;
    if (files.Count() == 0)
        text.Append("\n").AppendString(folder);
    for (int32 i = 0; i < files.Count() && i < kListed; ++i)
        text.Append("\n").AppendString(*files.ItemAt(i));
    if (files.Count() > kListed)
        text.AppendString(PString::Format("\n... and %d more", int(files.Count() - kListed)));
    return text;
}

// Fills in the common fields and keeps what the caller put into the record, such as the list of
// things made or the trash id. It has to run after the work, because the identity is read from
// item at its new place.
void FileOperationsHandler::recordItem(Work& work, const PString& source, const PString& target, const PString& item, OperationRecord&& record)
{
    record.kind = work.kind;
    record.source = source;
    record.target = target;
    record.item = item;
    recordIdentityOf(record, item.String());
    addRecord(work, record);
}

void FileOperationsHandler::recordItem(Work& work, const PString& source, const PString& target, const PString& item)
{
    recordItem(work, source, target, item, OperationRecord());
}

// Answers 0 when the way is free, kDestinationTaken when another item has the name, else an error
// code. Moves and copies both start here, so children of a merged folder are checked as well.
int32 FileOperationsHandler::checkSourceAndTarget(Work& work, const PString& source, const PString& destination)
{
    // A mount point cannot be moved away from its place, but copying its contents is allowed.
    if (work.kind == MOVE_FILES && platform::IsMountPoint(source.String()))
        return kOpErrorRootSource;
    platform::FileIdentity sourceIdentity;
    int status = platform::IdentifyPath(source.String(), sourceIdentity);
    if (status != 0)
        return codeOf(status);
    if (isFolder(sourceIdentity)) {
        std::string resolvedSource;
        std::string resolvedFolder;
        // Links are resolved first, so that a link into the source is recognised. The destination
        // may not exist yet, so its parent is compared. The added slash keeps /a/bc from counting
        // as inside /a/b.
        if (platform::ResolvePath(source.String(), resolvedSource) && platform::ResolvePath(destination.ParentPath().String(), resolvedFolder)
            && (resolvedFolder == resolvedSource || resolvedFolder.rfind(resolvedSource + "/", 0) == 0))
            return kOpErrorSubtreeOfSource;
    }
    platform::FileIdentity destinationIdentity;
    // Two paths can lead to one item, so identities are compared, not texts; replacing an item
    // with itself would lose it.
    if (platform::IdentifyPath(destination.String(), destinationIdentity) == 0)
        return platform::SameIdentity(sourceIdentity, destinationIdentity) ? kOpErrorSameFile : kDestinationTaken;
    return 0;
}

// Tries a plain rename and falls back to copying and removing when the kernel answers that the
// paths lie on different file systems. A taken name goes to replaceItem, which may come back here
// for the children of two folders.
int32 FileOperationsHandler::moveItem(Work& work, const PString& source, const PString& destination)
{
    const int32 check = checkSourceAndTarget(work, source, destination);
    if (check == kDestinationTaken)
        return replaceItem(work, source, destination, true);
    if (check != 0)
        return check;
    // Identified before the rename, since afterwards the source path no longer leads to it.
    platform::FileIdentity identity;
    platform::IdentifyPath(source.String(), identity);
    // The name may have been taken since the check; this rename then fails instead of overwriting.
    const int status = platform::RenameNoReplace(source.String(), destination.String());
    if (status == -EXDEV)
        return moveAcrossFileSystems(work, source, destination, isFolder(identity));
    if (status != 0)
        return codeOf(status);
    if (isFolder(identity))
        NotifyFolderMoved(source.String(), destination.String());
    recordItem(work, source, destination.ParentPath(), destination);
    return 0;
}

// Ends in one of three ways: the source is gone and a normal move is recorded; a file could not be
// removed, so its copy is taken back and nothing is recorded; or a folder went part way, which is
// recorded and still reported as an error.
int32 FileOperationsHandler::moveAcrossFileSystems(Work& work, const PString& source, const PString& destination, bool folder)
{
    // The source goes only after the whole copy is in place, and only when all of it can go.
    int status = checkSourceRemovable(*this, source);
    if (status == 0)
        status = work.CopyTree(source, destination);
    if (status != 0)
        return codeOf(status);
    status = platform::RemoveTree(source.String());
    if (status == 0) {
        if (folder)
            NotifyFolderMoved(source.String(), destination.String());
        recordItem(work, source, destination.ParentPath(), destination);
        return 0;
    }
    if (!folder) {
        // A file that could not go is still whole, so the copy goes again.
        platform::RemoveTree(destination.String());
        return codeOf(status);
    }
    // Part of the folder is gone from the source: the copy holds all of it, and undo brings
    // back what left.
    OperationRecord record;
    record.sourceLeft = true;
    record.made = std::move(work.made);
    // Built after the failed removal, because it lists what is in the source at that moment.
    work.detail = stayedText(source, destination);
    recordItem(work, source, destination.ParentPath(), destination, std::move(record));
    return codeOf(status);
}

// Hands the list of what the copy made to the record, where undo can find it.
int32 FileOperationsHandler::copyItem(Work& work, const PString& source, const PString& destination)
{
    const int32 check = checkSourceAndTarget(work, source, destination);
    if (check == kDestinationTaken)
        return replaceItem(work, source, destination, false);
    if (check != 0)
        return check;
    const int status = work.CopyTree(source, destination);
    if (status != 0)
        return codeOf(status);
    OperationRecord record;
    record.made = std::move(work.made);
    recordItem(work, source, destination.ParentPath(), destination, std::move(record));
    return 0;
}

// Settles a taken name: asks the user, merges two folders, refuses a file against a folder, and
// otherwise swaps the files with the old one kept in the trash. Until the final rename, a failure
// puts the old file back or leaves it where it is. Answers 0 also when the user keeps the old
// file, so the operation goes on with the next item.
int32 FileOperationsHandler::replaceItem(Work& work, const PString& source, const PString& destination, bool move)
{
    // Redo repeats a replacement the user agreed to; any other replay meets a taken name.
    const bool agreed = !work.MayAsk() && fReplayMayReplace;
    if (!work.MayAsk() && !agreed)
        return kOpErrorFileExists;
    platform::FileIdentity sourceIdentity;
    platform::FileIdentity destinationIdentity;
    if (platform::IdentifyPath(source.String(), sourceIdentity) != 0 || platform::IdentifyPath(destination.String(), destinationIdentity) != 0)
        return kOpErrorFileNotFound;
    if (!agreed) {
        switch (fPrompt->AskOverwrite(destination.String(), source.String())) {
        case FileOperationPrompt::kOverwriteNo:
            return 0;
        case FileOperationPrompt::kOverwriteCancel:
            return kOpErrorUserCancelled;
        case FileOperationPrompt::kOverwriteYes:
            break;
        }
    }
    if (isFolder(sourceIdentity) && isFolder(destinationIdentity))
        return mergeFolder(work, source, destination, move);
    if (isFolder(destinationIdentity))
        return 0x80;
    if (isFolder(sourceIdentity))
        return 0x7E;
    // Checked before anything is copied or trashed, so a move that could not finish leaves both
    // files as they are.
    int status = move ? checkSourceRemovable(*this, source) : 0;
    if (status != 0)
        return codeOf(status);

    // The new file is complete beside the old one (a move on one file system renames it
    // instead); the old one goes to the trash, where undo finds it, and the new one takes
    // its name.
    const bool renames = move && sourceIdentity.device == destinationIdentity.device;
    const PString incoming = renames ? source : partialPathFor(destination);
    if (!renames && (status = work.CopyTree(source, incoming)) != 0)
        return codeOf(status);
    // Clears away the partial copy. When renaming, incoming is the source itself and must stay.
    auto giveUp = [&](int32 result) {
        if (!renames)
            platform::RemoveTree(incoming.String());
        return result;
    };
    OperationRecord record;
    status = MoveToRecycleBin(destination.String(), &record.replacedTrashFolder, &record.replacedTrashId);
    bool forGood = false;
    // -EXDEV here means that the trash could not take the old file across file systems. The user
    // may agree to lose it; a replay does not ask and ends with the error below.
    if (status == -EXDEV && !agreed) {
        switch (fPrompt->AskReplaceForGood(destination.String(), source.String())) {
        case FileOperationPrompt::kOverwriteNo:
            return giveUp(0);
        case FileOperationPrompt::kOverwriteCancel:
            return giveUp(kOpErrorUserCancelled);
        case FileOperationPrompt::kOverwriteYes:
            forGood = true;
            status = 0;
            break;
        }
    }
    if (status != 0)
        return giveUp(codeOf(status));
    // Reads the trash fields of record, so it must run before record is moved into recordItem.
    // After a replacement for good there is nothing in the trash to bring back.
    auto restoreReplaced = [&] {
        if (!forGood)
            RestoreRecycleBinItem(record.replacedTrashFolder.String(), record.replacedTrashId.String());
    };
    // With the old file in the trash the name should be free, and a newcomer there makes the
    // rename fail. For good, the old file is still in place and is replaced in one step.
    status = forGood ? platform::RenameReplacing(incoming.String(), destination.String())
                     : platform::RenameNoReplace(incoming.String(), destination.String());
    if (status != 0) {
        restoreReplaced();
        return giveUp(codeOf(status));
    }
    if (move && !renames && (status = platform::RemoveTree(source.String())) != 0) {
        // The source stays whole, so the replacement is taken back.
        platform::RemoveTree(destination.String());
        restoreReplaced();
        return codeOf(status);
    }
    recordItem(work, source, destination.ParentPath(), destination, std::move(record));
    return 0;
}

// Sends each child through moveItem or copyItem, which ask and record for themselves; a subfolder
// that exists on both sides comes back here through replaceItem. The merged folder gets no record
// of its own.
int32 FileOperationsHandler::mergeFolder(Work& work, const PString& source, const PString& destination, bool move)
{
    platform::DirectoryReader reader;
    int status = reader.Open(source.String());
    if (status != 0)
        return codeOf(status);
    // The names are collected first, because moving children out would change the folder while it
    // is being read.
    TArray<PString> names;
    platform::DirEntry entry;
    // Next answers a positive number for an entry, 0 at the end and a negative errno on failure.
    while ((status = reader.Next(entry, false)) > 0)
        names.Add(PString(std::string(entry.name)));
    reader.Close();
    if (status < 0)
        return codeOf(status);
    for (const PString& name : names) {
        const PString child = fileops::PathInFolder(source, name);
        const PString childDestination = fileops::PathInFolder(destination, name);
        const int32 error = move ? moveItem(work, child, childDestination) : copyItem(work, child, childDestination);
        // Stops at the first error or cancel. Children already done stay done and have their
        // records, so they can be undone.
        if (error != 0)
            return error;
    }
    // Children the user chose to keep stay in the source folder, and so does the folder.
    if (move)
        platform::RemoveFolder(source.String());
    return 0;
}

// Fills its record by hand, as there is no destination: the trash folder and id say where the item
// went.
int32 FileOperationsHandler::trashItem(Work& work, const PString& source)
{
    if (platform::IsMountPoint(source.String()))
        return kOpErrorRootSource;
    PString trashFolder;
    PString trashId;
    const status_t status = MoveToRecycleBin(source.String(), &trashFolder, &trashId);
    if (status != 0)
        return codeOf(status);
    OperationRecord record;
    record.kind = work.kind;
    record.source = source;
    record.trashFolder = trashFolder;
    record.trashId = trashId;
    // The identity is taken from the item inside the trash, where its path is the files folder and
    // the id.
    recordIdentityOf(record, PString::Format("%s/files/%s", trashFolder.String(), trashId.String()).String());
    addRecord(work, record);
    return 0;
}

// Leaves nothing behind to identify, so the record holds just the kind and the source path.
int32 FileOperationsHandler::deleteItem(Work& work, const PString& source)
{
    if (platform::IsMountPoint(source.String()))
        return kOpErrorRootSource;
    // Looked up while the item still exists; whether it was a folder decides if folder listeners
    // are told.
    platform::FileIdentity identity;
    int status = platform::IdentifyPath(source.String(), identity);
    if (status == 0)
        status = platform::RemoveTree(source.String());
    if (status != 0)
        return codeOf(status);
    if (isFolder(identity))
        NotifyFolderDeleted(source.String());
    OperationRecord record;
    record.kind = work.kind;
    record.source = source;
    addRecord(work, record);
    return 0;
}

// An unchanged name counts as done, without a record. A taken name is an error here: unlike a
// move, a rename neither asks nor replaces.
int32 FileOperationsHandler::renameItem(Work& work, const PString& source, const PString& destination)
{
    if (source.EqualsString(destination))
        return 0;
    if (platform::IsMountPoint(source.String()))
        return kOpErrorRootSource;
    platform::FileIdentity identity;
    int status = platform::IdentifyPath(source.String(), identity);
    if (status == 0)
        status = platform::RenameNoReplace(source.String(), destination.String());
    if (status != 0)
        return codeOf(status);
    if (isFolder(identity))
        NotifyFolderRenamed(source.String(), destination.LeafName().String());
    // Target is the full new path here, whereas a move or copy records the destination's parent
    // folder.
    recordItem(work, source, destination, destination);
    return 0;
}

int32 FileOperationsHandler::setFlags(Work& work, const PString& source)
{
    const PString& flags = work.target;
    // Only read-only has a meaning here (the write bits); archive, hidden, system,
    // indexing and encryption do not exist on these file systems.
    static const char* const kUnsupported[] = {"A+", "A-", "H+", "H-", "S+", "S-", "I+", "I-", "E+", "E-"};
    // One unsupported flag refuses the whole text before anything is changed, so "R+H+" does not
    // set read-only either.
    for (const char* flag : kUnsupported)
        if (flags.Contains(flag))
            return kOpErrorNotSupported;
    platform::EntryStat stat;
    int status = platform::StatFollowingLinks(source.String(), stat);
    if (status != 0)
        return codeOf(status);
    // Drops the file type bits and keeps the permission, set-id and sticky bits.
    const uint32 oldMode = stat.mode & 07777;
    uint32 mode = oldMode;
    // R+ takes the write bit from everyone, R- gives it back to the owner alone: 0664 becomes 0444
    // and then 0644. R- therefore does not reverse R+, which is why the old mode is recorded.
    if (flags.Contains("R+"))
        mode &= ~uint32(0222);
    if (flags.Contains("R-"))
        mode |= 0200;
    // A mode that is already right is not written again, but the item is still recorded as done.
    if (mode != oldMode && (status = platform::ChangeMode(source.String(), mode)) != 0)
        return codeOf(status);
    OperationRecord record;
    record.kind = work.kind;
    record.source = source;
    record.target = flags;
    record.item = source;
    record.oldMode = oldMode;
    recordIdentityOf(record, source.String());
    addRecord(work, record);
    return 0;
}
