// FileOperationsHandler::Execute: logging, refusals, the history entry, the handler
// mutex around the work of each kind, and the error boxes.
#include <cstring>

#include "files/FileOperationErrors.h"
#include "files/FileOperationWork.h"
#include "files/NewNameCheck.h"

namespace {

// Runs one file operation from request to result. Execute logs and checks the request, opens a
// history entry for a new run and passes a Work object to makeLinks or runKind. runKind handles
// the sources in order under the handler mutex and stops at the first error, which finishWithError
// turns into a message and a status. addRecord files what succeeded, and fStoppedAt tells the
// caller which source an error stopped at.
bool isLinkKind(int32 kind)
{
    return kind == SOFT_LINK_FILES || kind == HARD_LINK_FILES;
}

} // namespace

PString fileops::PathInFolder(const PString& folder, const PString& source)
{
    PString path = folder;
    if (!path.EndsWith("/"))
        path.Append("/");
    path.AppendString(source.LeafName());
    return path;
}

bool FileOperationsHandler::refuseSpecialTarget(const char* target)
{
    if (target == nullptr || target[0] != '#')
        return false;
    fPrompt->ShowMessage(FileOperationPrompt::kWarning, "Not a drop target!", "The drop target must be a valid folder!");
    if (fLogging)
        Log("Error: wrong target!\n", true);
    return true;
}

status_t FileOperationsHandler::Execute(int32 kind, const TList<const char*>& sources, const char* target, int32 runMode)
{
    // Cleared before any refusal can return, so an index left by an earlier call is not taken for
    // this one's.
    fStoppedAt = -1;
    if (target == nullptr)
        target = "";
    if (fLogging) {
        // Indexed by run mode, so the order must follow the run mode values; a mode outside the
        // range gets no marker.
        static const char* const kMarkers[] = {" -", " *", " +"};
        PString text = PString::Format("%s%s source files: %d item(s):\n", FileOperationKindName(kind),
            runMode >= RUN_REPLAY && runMode <= RUN_IN_ENTRY ? kMarkers[runMode] : "", int(sources.Count()));
        for (int32 i = 0; i < sources.Count(); ++i)
            text.AppendString(PString::Format("   [%d]: %s\n", int(i), sources.ItemAt(i)));
        text.AppendString(PString::Format("  target: '%s'\n", target));
        Log(text.String(), true);
    }
    // Only a folder target can be a special list; a rename's target is a new leaf name,
    // which may well begin with '#'.
    if (kind != RENAME_FILES && refuseSpecialTarget(target))
        return P_ERROR;
    if (sources.Count() == 0) {
        if (fLogging)
            Log("Error: no source files!\n", true);
        return P_ERROR;
    }
    // Opened only after the refusals above, which therefore have no entry to take back. Copying
    // three items is titled "Copy 3 files/folders".
    if (runMode == RUN_NEW)
        AddHistoryEntry(PString::Format("%s %d files/folders", FileOperationNameText(kind), int(sources.Count())).String());

    Work work(*this, kind, sources, target, runMode);
    status_t result;
    if (isLinkKind(kind)) {
        result = makeLinks(work);
    } else {
        result = runKind(work);
        // Records are made only for items that succeeded; an entry without any would
        // offer an undo that does nothing.
        if (!work.recorded && runMode == RUN_NEW && fEntryOpen)
            DropLastHistoryEntry();
    }
    if (runMode == RUN_NEW)
        fEntryOpen = false;
    return result;
}

// Checks what depends on the kind before taking the mutex, then works through the sources; items
// finished before an error are not rolled back here.
status_t FileOperationsHandler::runKind(Work& work)
{
    const PString first(work.sources.ItemAt(0));
    switch (work.kind) {
    case MOVE_FILES:
    case COPY_FILES:
        // Only the first source's parent is compared with the target, as text, so another spelling
        // of the same folder is not caught here.
        if (first.ParentPath().EqualsString(work.target)) {
            if (fLogging)
                Log("Error: source is same as the target\n", true);
            if (work.runMode == RUN_NEW)
                DropLastHistoryEntry();
            return P_ERROR;
        }
        break;
    case RENAME_FILES:
        // Checked while the target is still the bare new name, because the next step replaces it
        // with a full path: renaming /a/old to new makes the target /a/new.
        if (!IsValidNewName(work.target.String())) {
            work.currentItem = first;
            fStoppedAt = 0;
            return finishWithError(work, kOpErrorInvalidPath);
        }
        work.target = fileops::PathInFolder(first.ParentPath(), PString(work.target.String()));
        break;
    case DELETE_FILES_MOVE_TO_TRASH:
    case DELETE_PERMANENTLY_FILES:
    case SET_FLAGS:
        break;
    default:
        if (fLogging)
            Log("Error: bad operation\n", true);
        if (work.runMode == RUN_NEW)
            DropLastHistoryEntry();
        return P_ERROR;
    }

    int32 error = 0;
    {
        PMutexLocker locker(fMutex);
        // Flags are set by a single setFlags call that gets the first source, however many were
        // given.
        const int32 count = work.kind == SET_FLAGS ? 1 : work.sources.Count();
        for (int32 i = 0; i < count && error == 0; ++i) {
            const PString source(work.sources.ItemAt(i));
            work.currentItem = source;
            switch (work.kind) {
            case MOVE_FILES:
                // A folder moved onto its own path is refused like a copy: the destination
                // lies inside the source.
                error = moveItem(work, source, fileops::PathInFolder(work.target, source));
                break;
            case COPY_FILES:
                error = copyItem(work, source, fileops::PathInFolder(work.target, source));
                break;
            case DELETE_FILES_MOVE_TO_TRASH:
                error = trashItem(work, source);
                break;
            case DELETE_PERMANENTLY_FILES:
                error = deleteItem(work, source);
                break;
            case RENAME_FILES:
                error = renameItem(work, source, work.target);
                break;
            case SET_FLAGS:
                error = setFlags(work, source);
                break;
            }
            if (error != 0)
                fStoppedAt = i;
        }
        if (error != 0)
            return finishWithError(work, error);
    }
    if (fLogging)
        Log("SHFileOperation returned OK\n", true);
    return P_OK;
}

// Logs the error and picks the status the caller acts on. The loop in runKind calls this with
// fMutex already held, so the lock taken below relies on the mutex letting its holder enter again.
status_t FileOperationsHandler::finishWithError(Work& work, int32 error)
{
    char unknown[64];
    PString text(FileOperationErrorText(error, unknown, sizeof(unknown)));
    if (!work.detail.IsEmpty())
        text.Append("\n\n").AppendString(work.detail);
    if (fLogging)
        Log(PString::Format("SHFileOperation return code: 0x%x (%s)\n", unsigned(error), text.String()).String(), true);
    // The user has just chosen to cancel, so the error is logged but no box follows.
    if (error == kOpErrorUserCancelled)
        return P_ERROR;
    // The box waits under the handler mutex, so no other operation changes the files
    // while the user decides.
    PMutexLocker locker(fMutex);
    // Only a run inside an open entry offers Abort, Retry or Ignore; a new run or a replay just
    // shows the text and fails.
    if (work.runMode != RUN_IN_ENTRY) {
        fPrompt->ShowMessage(FileOperationPrompt::kWarning, "File Operations Error", text.String());
        return P_ERROR;
    }
    switch (fPrompt->AskAbortRetryIgnore("File Operations Error", text.String())) {
    case FileOperationPrompt::kAbort:
        if (fLogging)
            Log("User choice: Abort\n", true);
        return P_ERROR;
    case FileOperationPrompt::kRetry:
        if (fLogging)
            Log("User choice: Retry\n", true);
        // Nothing is repeated here: the caller sees this status and fStoppedAt and has to start
        // the retry itself.
        return kUserRetry;
    case FileOperationPrompt::kIgnore:
        if (fLogging)
            Log("User choice: Ignore\n", true);
        // Ignore reports success although the sources after the failed one were not handled;
        // fStoppedAt still holds the failed index, from which a caller can go on.
        return P_OK;
    default:
        // A box closed without a choice also fails, but clears the index, which sets it apart from
        // Abort.
        fStoppedAt = -1;
        return P_ERROR;
    }
}

void FileOperationsHandler::addRecord(Work& work, const OperationRecord& record)
{
    // A replay collects its records apart from the history and leaves work.recorded false. Both
    // lists get a heap copy, so callers may pass a local record.
    if (work.runMode == RUN_REPLAY) {
        fReplayRecords.Add(new OperationRecord(record));
        return;
    }
    if (!fEntryOpen || fHistory.Count() == 0)
        return;
    fHistory.Last()->records.Add(new OperationRecord(record));
    work.recorded = true;
}

status_t FileOperationsHandler::ExecuteForPaths(int32 kind, const TList<PString*>& paths, const char* target, int32 runMode)
{
    // The list borrows the characters of the strings in paths, which must stay alive and unchanged
    // until Execute returns.
    TList<const char*> sources;
    for (const PString* path : paths)
        sources.Add(path->String());
    return Execute(kind, sources, target, runMode);
}
