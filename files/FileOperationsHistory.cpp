// The undo history: entries of records, undo from the last record back, redo forward.
// Undo acts on an item only when it is still the very item the operation made.
#include <sys/stat.h>

#include "core/PFile.h"
#include "files/FileOperationPrompt.h"
#include "files/FileOperationWork.h"
#include "files/RecycleBin.h"
#include "platform/FileOperations.h"

namespace {

// Hands the identity taken when the record was written (device, inode, birth time, content stamp)
// to the check, so the path alone does not decide. Undo goes through this before it touches an
// item.
bool sameItem(const char* path, const FileOperationsHandler::OperationRecord& record)
{
    return fileops::IsSameItem(path, record.device, record.inode, record.birthTime, record.contentStamp);
}

// "R+" gives "R-" and the other way round.
PString swappedFlags(const PString& flags)
{
    // Serves the error text of undoing a flag change only; the real undo sets the old permission
    // bits and never uses the swapped text.
    PString swapped;
    const char* text = flags.String();
    for (int32 i = 0; text[i] != 0; ++i) {
        // Signs are swapped from the second byte on; the first byte is copied whatever it is. So
        // "R-" gives "R+", while a text starting with a sign, like "+R", comes back unchanged.
        const char byte = text[i];
        swapped.AppendChar(i > 0 && byte == '+' ? '-' : i > 0 && byte == '-' ? '+' : byte);
    }
    return swapped;
}

// What a record's repetition failed to do, named as undo names its failures.
PString redoErrorText(const FileOperationsHandler::OperationRecord& record)
{
    // What record.target holds depends on the kind: a folder for moves and copies, the full new
    // path for renames, the link's own path for links and the flag text for flag changes. Each
    // case words its text to match.
    const char* source = record.source.String();
    switch (record.kind) {
    case MOVE_FILES:
        return PString::Format("Error moving %s to %s", source, record.target.String());
    case COPY_FILES:
        return PString::Format("Error copying %s to %s", source, record.target.String());
    case DELETE_FILES_MOVE_TO_TRASH:
        return PString::Format("Error moving %s to the trash", source);
    case DELETE_PERMANENTLY_FILES:
        return PString::Format("Error deleting %s", source);
    case RENAME_FILES:
        return PString::Format("Error renaming %s to %s", source, record.target.LeafName().String());
    case SOFT_LINK_FILES:
    case HARD_LINK_FILES:
        // Here target comes first: it is the link that was to be made, and source is what it
        // should point to.
        return PString::Format("Error creating the link %s to %s", record.target.String(), source);
    case SET_FLAGS:
        return PString::Format("Error setting flags %s on %s", record.target.String(), source);
    default:
        return PString::Format("Error retargetting link %s to %s", source, record.target.String());
    }
}

} // namespace

// Opens a new entry at the current position and throws away what could still be redone. With 5
// entries and index 3, the entries at 4 and 3 go, the new one lands at 3, and count and index both
// become 4.
void FileOperationsHandler::AddHistoryEntry(const char* description)
{
    // Index 0 means everything was undone, so no entry is worth keeping in front of the new one.
    if (fHistoryIndex <= 0)
        fHistory.MakeEmpty();
    // Removed from the end, so the positions of the entries that stay do not shift.
    while (fHistory.Count() > fHistoryIndex)
        fHistory.RemoveItemAt(fHistory.Count() - 1);
    HistoryEntry* entry = new HistoryEntry;
    entry->description = description;
    fHistory.Add(entry);
    // The index counts the applied entries: undo takes the one at index - 1, redo the one at
    // index. After adding, nothing is left to redo.
    fHistoryIndex = fHistory.Count();
    // While this is set, RenameMultiple and SetFlagsMultiple add to this entry instead of opening
    // their own.
    fEntryOpen = true;
}

// Takes the newest entry back. It relies on AddHistoryEntry having cut off everything behind that
// entry, so the last one is the one just opened. Redo entries that were cut off then do not
// return.
void FileOperationsHandler::DropLastHistoryEntry()
{
    fEntryOpen = false;
    if (fHistory.Count() > 0)
        fHistory.RemoveItemAt(fHistory.Count() - 1);
    fHistoryIndex = fHistory.Count();
}

void FileOperationsHandler::endRequestEntry()
{
    // An entry whose request recorded nothing (every item refused, failed or skipped)
    // would offer an undo that does nothing.
    if (fEntryOpen && fHistory.Count() > 0 && fHistory.Last()->records.IsEmpty())
        DropLastHistoryEntry();
    // Needed for entries with records too, or the next batch rename or flag change would join this
    // one and be undone together with it.
    fEntryOpen = false;
}

// Description of the entry that Undo would take next, the one just before the index; empty when
// nothing is applied.
PString FileOperationsHandler::UndoText() const
{
    const HistoryEntry* entry = fHistoryIndex > 0 ? fHistory.ItemAt(fHistoryIndex - 1) : nullptr;
    return entry != nullptr ? entry->description : PString();
}

PString FileOperationsHandler::RedoText() const
{
    // Redo takes the entry at the index itself. With everything applied the index equals the
    // count, one past the last entry, which is what the null check below is for.
    const HistoryEntry* entry = fHistoryIndex >= 0 ? fHistory.ItemAt(fHistoryIndex) : nullptr;
    return entry != nullptr ? entry->description : PString();
}

PString FileOperationsHandler::GetHistoryText() const
{
    PString text("Operations History:\n");
    // Lists undone entries as well as applied ones; logHistory prints the index next to this text
    // so that a reader can tell them apart.
    for (const HistoryEntry* entry : fHistory) {
        text.AppendString(entry->description);
        for (const OperationRecord* record : entry->records)
            text.AppendString(PString::Format("    %s: %s -> %s\n", FileOperationNameText(record->kind), record->source.String(), record->target.String()));
    }
    return text;
}

void FileOperationsHandler::logHistory(const char* title)
{
    // The check comes first so that the whole history is not turned into text when logging is off.
    if (fLogging)
        Log(PString::Format("%s history current index=%d, %s", title, int(fHistoryIndex), GetHistoryText().String()).String(), true);
}

// Tells whether undo may act on the record's item. Must be asked before the item is moved, renamed
// or removed, because the recorded identity belongs to the state the operation left.
bool FileOperationsHandler::itemIsUnchanged(const OperationRecord& record) const
{
    if (record.kind == DELETE_FILES_MOVE_TO_TRASH) {
        // A trashed item has no path in record.item; it lies in the trash's "files" folder under
        // its id. With folder "/t" and id "a.txt" the path checked is "/t/files/a.txt".
        const PString stored = PString::Format("%s/files/%s", record.trashFolder.String(), record.trashId.String());
        return sameItem(stored.String(), record);
    }
    return sameItem(record.item.String(), record);
}

// Undoes the move at index last together with the moves directly before it that left the same
// folder, and reports through batchStart how far back it went. If records 2 to 4 came from "/a"
// and record 1 from "/b", last = 4 gives batchStart = 2, and Undo goes on with record 1.
status_t FileOperationsHandler::revertMoves(const HistoryEntry& entry, int32 last, PString& message, int32& batchStart)
{
    // Items moved out of one folder go back together.
    const OperationRecord& record = *entry.records.ItemAt(last);
    const PString folder = record.source.ParentPath();
    batchStart = last;
    while (batchStart > 0) {
        const OperationRecord* before = entry.records.ItemAt(batchStart - 1);
        // A partly done move ends the batch because revertPartialMove has to handle it. Another
        // kind or another source folder ends it too, which keeps the reverse order of the records
        // intact.
        if (before->kind != MOVE_FILES || before->sourceLeft || !before->source.ParentPath().EqualsString(folder))
            break;
        --batchStart;
    }
    status_t result = P_OK;
    TObjectList<PString*> paths;
    for (int32 i = batchStart; i <= last; ++i) {
        const OperationRecord* moved = entry.records.ItemAt(i);
        // A changed or missing item is left where it is and named in the message; the others of
        // the batch still go back.
        if (itemIsUnchanged(*moved)) {
            paths.Add(new PString(moved->item));
        } else {
            message = PString::Format("Error moving %s to %s", moved->item.String(), folder.String());
            result = P_ERROR;
        }
    }
    // Nothing qualifies for moving, so the source folder is not created and the replaced items
    // stay in the trash.
    if (paths.Count() == 0)
        return result;
    // A folder emptied by a merge was removed; it is made again to take its items back.
    CreateDirectoryPath(folder.String());
    // Replay mode keeps this move out of the history; otherwise undo would add records of its own.
    if (ExecuteForPaths(MOVE_FILES, paths, folder.String(), RUN_REPLAY) != P_OK) {
        message = PString::Format("Error moving %s to %s", paths.ItemAt(0)->String(), folder.String());
        result = P_ERROR;
    }
    // Items the moves replaced come back to the places now free again.
    for (int32 i = batchStart; i <= last; ++i) {
        // Has to follow the move: until then the moved item occupies the place of the one it
        // replaced.
        if (restoreReplaced(*entry.records.ItemAt(i), message) != P_OK)
            result = P_ERROR;
    }
    return result;
}

// Undoes one record. Except for moves, which may take a whole batch and lower batchStart, it
// handles just the given record. On failure it fills message and answers P_ERROR, and Undo carries
// on with the remaining records.
status_t FileOperationsHandler::revertRecord(const OperationRecord& record, PString& message, const NotifyFunction& notify, int32& batchStart, const HistoryEntry& entry)
{
    TObjectList<PString*> paths;
    switch (record.kind) {
    case MOVE_FILES:
        // revertMoves works with positions, so the record must be an element of this entry's own
        // list. The cast is needed because the list holds non-const pointers; the record is not
        // changed.
        if (!record.sourceLeft)
            return revertMoves(entry, entry.records.IndexOf(const_cast<OperationRecord*>(&record)), message, batchStart);
        if (!revertPartialMove(record)) {
            message = PString::Format("Error moving %s to %s", record.item.String(), record.source.ParentPath().String());
            return P_ERROR;
        }
        return P_OK;
    case COPY_FILES:
        if (!removeCopy(record)) {
            message = PString::Format("Error deleting %s", record.item.String());
            // A folder copy keeps what the user added or changed in it since: those are named.
            const MadeItem* top = record.made.IsEmpty() ? nullptr : &record.made[0];
            // made lists folders before their contents, so its first element is the top folder of
            // the copy. Its identity is checked again so that the listing does not show some other
            // folder now standing at that path.
            if (top != nullptr && top->folder && fileops::IsSameItem(top->path.String(), top->device, top->inode, top->birthTime, top->contentStamp))
                message.Append("\n\nThese items stayed:").AppendString(fileops::ListedFiles(top->path));
            return P_ERROR;
        }
        // Reached only when the whole copy is gone, so the replaced item's old place is free.
        return restoreReplaced(record, message);
    case SOFT_LINK_FILES:
    case HARD_LINK_FILES:
        paths.Add(new PString(record.item));
        // The order of the two conditions matters: the permanent delete runs only after the
        // identity check has passed, so a file that has since taken the link's path is not
        // deleted.
        if (!itemIsUnchanged(record) || ExecuteForPaths(DELETE_PERMANENTLY_FILES, paths, "", RUN_REPLAY) != P_OK) {
            message = PString::Format("Error deleting %s", record.item.String());
            return P_ERROR;
        }
        return P_OK;
    case DELETE_FILES_MOVE_TO_TRASH:
        // Folder and id together name the trash entry. The identity check comes first here as
        // well, so a different item under the same id is not restored.
        if (!itemIsUnchanged(record) || RestoreRecycleBinItem(record.trashFolder.String(), record.trashId.String()) != P_OK) {
            message = PString::Format("Could not restore %s from the trash", record.source.String());
            return P_ERROR;
        }
        return P_OK;
    case DELETE_PERMANENTLY_FILES:
        // Nothing is tried, the record counts as failed. Other records of the same entry are still
        // undone.
        message = PString::Format("%s was deleted for good and cannot be restored", record.source.String());
        return P_ERROR;
    case RENAME_FILES:
        paths.Add(new PString(record.item));
        // The rename takes a bare name, not a path: an item renamed from "/a/old" to "/a/new" is
        // renamed with the target "old".
        if (!itemIsUnchanged(record) || ExecuteForPaths(RENAME_FILES, paths, record.source.LeafName().String(), RUN_REPLAY) != P_OK) {
            message = PString::Format("Error renaming %s to %s", record.item.String(), record.source.LeafName().String());
            return P_ERROR;
        }
        return P_OK;
    case SET_FLAGS: {
        // Called before the handler mutex is taken, so the callback does not run under it.
        if (notify)
            notify();
        // The exact bits from before, not the opposite flag: "R-" would not give back
        // write bits that group and others had.
        PMutexLocker locker(fMutex);
        // This case changes the file system directly instead of through Execute, which is why it
        // takes the mutex itself. A file whose bits were 0664 before gets exactly 0664 back.
        if (!itemIsUnchanged(record) || platform::ChangeMode(record.source.String(), record.oldMode) != 0) {
            message = PString::Format("Error restoring flags to %s", swappedFlags(record.target).String());
            return P_ERROR;
        }
        return P_OK;
    }
    default:
        message = PString::Format("Error retargetting link %s to %s", record.source.String(), record.oldLinkTarget.String());
        return P_ERROR;
    }
}

// Undoes the entry before the index and moves the index back by one. A failing record does not
// stop the others; message then names a failure, and a later one replaces the text of an earlier
// one.
status_t FileOperationsHandler::Undo(PString& message, const NotifyFunction& notify)
{
    if (fHistoryIndex <= 0) {
        if (fLogging)
            Log("Undo error: operations_index<=0\n", true);
        return P_ERROR;
    }
    const HistoryEntry* entry = fHistory.ItemAt(fHistoryIndex - 1);
    if (entry == nullptr) {
        if (fLogging)
            Log("Undo error: wrong index?\n", true);
        return P_ERROR;
    }
    logHistory("Undo");
    message = "";
    bool failed = false;
    // Last record first, since a later step may build on an earlier one: after a to b and b to c,
    // c has to become b again before b can become a.
    for (int32 i = entry->records.Count() - 1; i >= 0; --i) {
        int32 batchStart = i;
        if (revertRecord(*entry->records.ItemAt(i), message, notify, batchStart, *entry) != P_OK)
            failed = true;
        // Jumps over the records a batch of moves has already undone; the loop's own decrement
        // then leads to the one before them.
        i = batchStart;
    }
    fReplayRecords.MakeEmpty();
    if (!message.IsEmpty())
        message = PString("Errors occurred, 'undo' is incomplete!\n\n").Concat(message);
    // The index moves even when records failed, so the entry is now the one Redo offers and is not
    // undone a second time.
    --fHistoryIndex;
    if (fLogging)
        Log(PString::Format("Undo finished index=%d, error=0x%X, message=%s\n------------\n", int(fHistoryIndex), failed ? 0xFFFFFFFFu : 0u, message.String()).String(), true);
    return failed ? P_ERROR : P_OK;
}

// Runs a record's operation again and then refreshes the record. The record stores the result's
// path where Execute wants a name or a folder, so the target is converted first; folders of moves
// and copies and flag texts pass as they are.
status_t FileOperationsHandler::repeatRecord(OperationRecord& record, const NotifyFunction& notify)
{
    PString target = record.target;
    switch (record.kind) {
    case RENAME_FILES:
        // "/a/new.txt" becomes "new.txt", because a rename is given the new name only.
        target = record.target.LeafName();
        break;
    case SOFT_LINK_FILES:
    case HARD_LINK_FILES:
        // The record holds the link's full path, but Execute is given the folder to make it in:
        // "/b/link" becomes "/b".
        target = record.target.ParentPath();
        break;
    case SET_FLAGS:
        if (notify)
            notify();
        break;
    default:
        break;
    }
    TList<const char*> sources;
    // The list borrows the text of record.source, so that string must not change before Execute
    // returns.
    sources.Add(record.source.String());
    // Emptied first, so that a count of 1 afterwards can only mean this replay's record.
    fReplayRecords.MakeEmpty();
    // Set only if the first run replaced something, as the user agreed to that replacement and to
    // no other. It is reset right after Execute so that it cannot leak into the next operation.
    fReplayMayReplace = !record.replacedTrashId.IsEmpty();
    const status_t result = Execute(record.kind, sources, target.String(), RUN_REPLAY);
    fReplayMayReplace = false;
    // The item now has a new identity (a new copy, a new trash entry); undo must know it.
    if (result == P_OK && fReplayRecords.Count() == 1) {
        // Kind, source and target stay as they were, since they describe the request. If the
        // replay failed or made another number of records, the old identity stays as well.
        const OperationRecord* made = fReplayRecords.ItemAt(0);
        record.item = made->item;
        record.device = made->device;
        record.inode = made->inode;
        record.birthTime = made->birthTime;
        record.contentStamp = made->contentStamp;
        record.oldMode = made->oldMode;
        record.trashFolder = made->trashFolder;
        record.trashId = made->trashId;
        record.made = made->made;
        record.sourceLeft = made->sourceLeft;
        record.replacedTrashFolder = made->replacedTrashFolder;
        record.replacedTrashId = made->replacedTrashId;
    }
    fReplayRecords.MakeEmpty();
    return result;
}

// Repeats the entry at the index and moves the index forward. Records run in their original order,
// the reverse of Undo, because later ones may need what earlier ones produced.
status_t FileOperationsHandler::Redo(PString& message, const NotifyFunction& notify)
{
    if (fHistoryIndex >= fHistory.Count()) {
        if (fLogging)
            Log("Redo error: operations_index too big\n", true);
        return P_ERROR;
    }
    HistoryEntry* entry = fHistoryIndex >= 0 ? fHistory.ItemAt(fHistoryIndex) : nullptr;
    if (entry == nullptr) {
        if (fLogging)
            Log("Redo error: wrong index?\n", true);
        return P_ERROR;
    }
    message = "";
    logHistory("Redo");
    bool failed = false;
    for (OperationRecord* record : entry->records) {
        if (repeatRecord(*record, notify) != P_OK) {
            failed = true;
            // Overwritten by each further failure, so the message names the last record that
            // failed.
            message = redoErrorText(*record);
        }
    }
    if (failed)
        message = PString("Errors occurred, 'redo' is incomplete!\n\n").Concat(message);
    // Moves on after failures too: the entry counts as applied again and Undo can take back what
    // was repeated.
    ++fHistoryIndex;
    if (fLogging)
        Log(PString::Format("Redo finished index=%d, error=0x%X, message=%s\n------------\n", int(fHistoryIndex), failed ? 0xFFFFFFFFu : 0u, message.String()).String(), true);
    return failed ? P_ERROR : P_OK;
}
