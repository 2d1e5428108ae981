// Symbolic and hard links made by a drop with Ctrl+Shift: one link per source in the
// target folder, every failure collected into one message.
#include "files/FileOperationErrors.h"
#include "files/FileOperationWork.h"
#include "platform/FileOperations.h"
#include "platform/FileSystem.h"

// Makes one soft or hard link per source in the target folder, going on past failures and
// gathering them into a single message. Execute has already opened the history entry for a new
// run, so this code either keeps that entry, when at least one link was made, or drops it. The
// handler mutex is held from the first link until the message has been answered.
status_t FileOperationsHandler::makeLinks(Work& work)
{
    const bool soft = work.kind == SOFT_LINK_FILES;
    const char* title = soft ? "Error creating links" : "Error creating hard links";
    platform::EntryStat targetStat;
    // The stat follows links, so a symbolic link that leads to a folder is accepted as a target.
    if (platform::StatFollowingLinks(work.target.String(), targetStat) != 0 || targetStat.kind != platform::EntryKind::Folder) {
        fPrompt->ShowMessage(FileOperationPrompt::kWarning, title, "The target must be a folder!");
        if (fLogging)
            Log(soft ? "Error: the target must be a folder!\n" : "Error: the target must be a folder'\n", true);
        if (work.runMode == RUN_NEW)
            DropLastHistoryEntry();
        return P_ERROR;
    }

    PString errors;
    bool created = false;
    {
        PMutexLocker locker(fMutex);
        for (int32 i = 0; i < work.sources.Count(); ++i) {
            PString source(work.sources.ItemAt(i));
            // A link holds the absolute path, so it stays valid wherever it is moved.
            if (!source.StartsWith("/"))
                source = PString(platform::CurrentFolder()).Plus("/").Concat(source);
            PString linkPath = fileops::PathInFolder(work.target, source);
            // A soft link made in the source's own folder would get the source's own path: linking
            // /a/x into /a gives /a/x Link instead. The source has to be absolute by now for this
            // comparison to match.
            if (soft && linkPath.EqualsString(source))
                linkPath.Append(" Link");
            const int status = soft ? platform::MakeSymbolicLink(source.String(), linkPath.String())
                                    : platform::MakeHardLink(source.String(), linkPath.String());
            if (status == 0) {
                created = true;
                if (work.runMode != RUN_REPLAY && !fEntryOpen && soft && fLogging)
                    Log("Error: 'atomic_operation_opened!\n", true);
                recordItem(work, source, linkPath, linkPath);
                continue;
            }
            // A failure is noted and the loop moves on, so one bad source does not keep the others
            // from being linked.
            const unsigned long code = (unsigned long)FileOperationErrorForErrno(status);
            if (soft) {
                errors.AppendString(PString::Format("Creating symbolic link \"%s\" to \"%s\" failed with error 0x%lX\n", linkPath.String(), source.String(), code));
                if (fLogging)
                    Log(PString::Format("Error: creating symbolic link from \"%s\" to \"%s\" failed with error 0x%lX!\n", linkPath.String(), source.String(), code).String(), true);
            } else {
                errors.AppendString(PString::Format("Creating hard link from \"%s\" to \"%s\" failed with error 0x%lX\n", source.String(), linkPath.String(), code));
                if (fLogging)
                    Log(PString::Format("Error: creating hard link from \"%s\" to \"%s\" failed with error 0x%lX!\n", source.String(), linkPath.String(), code).String(), true);
            }
        }
        if (!errors.IsEmpty())
            fPrompt->ShowMessage(FileOperationPrompt::kWarning, title, errors.String());
    }
    if (work.runMode == RUN_NEW) {
        // One link is enough to keep the entry. With three sources of which the second fails, two
        // links stay, the entry is kept and the result is still P_ERROR.
        if (created)
            fEntryOpen = false;
        else
            DropLastHistoryEntry();
    }
    return errors.IsEmpty() ? P_OK : P_ERROR;
}
