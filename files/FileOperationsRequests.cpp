// Requests that run Execute for several items under one history entry: batch renames,
// flag changes and moving to the trash.
#include "files/FileInfo.h"
#include "files/FileOperationsHandler.h"

// Runs Execute over the list and starts it again behind or at the item where it stopped. With five
// items and a stop at 2, Ignore goes on at 3 and Retry at 2. A next stop at 1 after starting from
// 3 means item 4, as fStoppedAt counts within the shortened list.
status_t FileOperationsHandler::executeRequest(int32 kind, const TList<const char*>& sources, const char* target)
{
    int32 start = 0;
    for (;;) {
        TList<const char*> rest;
        for (int32 i = start; i < sources.Count(); ++i)
            rest.Add(sources.ItemAt(i));
        const status_t result = Execute(kind, rest, target, RUN_IN_ENTRY);
        // A negative fStoppedAt means the run got through its list. A stop with P_OK is the user's
        // Ignore, one with kUserRetry a Retry; any other result ends the request. Callers never
        // see kUserRetry, it is turned into P_ERROR.
        if (fStoppedAt < 0 || (result != kUserRetry && result != P_OK))
            return result == kUserRetry ? P_ERROR : result;
        // Retry starts again at the item that failed, Ignore goes on after it.
        start += result == kUserRetry ? fStoppedAt : fStoppedAt + 1;
        // Ignoring the last item leaves nothing to run, and the request counts as successful.
        if (start >= sources.Count())
            return P_OK;
    }
}

// Each path has its own new name, so every item gets its own executeRequest. An ignored failure
// comes back as P_OK and the loop goes on; any other failure ends it, and the items already
// renamed stay recorded for undo.
status_t FileOperationsHandler::RenameMultiple(const TList<PString*>& paths, const TList<PString*>& newNames)
{
    if (fLogging) {
        PString text = PString::Format("Rename Multiple source files: %d items:\n", int(paths.Count()));
        for (int32 i = 0; i < paths.Count(); ++i) {
            const PString* name = newNames.ItemAt(i);
            text.AppendString(PString::Format("   [%d]: %s -> %s\n", int(i), paths.ItemAt(i)->String(), name != nullptr ? name->String() : ""));
        }
        Log(text.String(), true);
    }
    // A caller may have opened an entry with its own description, and the renames then join it.
    // endRequestEntry closes it in either case.
    if (!fEntryOpen)
        AddHistoryEntry(PString::Format("Rename %d files", int(paths.Count())).String());
    status_t result = P_OK;
    for (int32 i = 0; i < paths.Count() && result == P_OK; ++i) {
        // A missing name is passed on as an empty text; the index of path and name must match.
        const PString* name = newNames.ItemAt(i);
        TList<const char*> one;
        one.Add(paths.ItemAt(i)->String());
        result = executeRequest(RENAME_FILES, one, name != nullptr ? name->String() : "");
    }
    endRequestEntry();
    return result;
}

status_t FileOperationsHandler::SetFlagsMultiple(const TList<PString*>& paths, const char* flags)
{
    // Done first because the text goes into the log's "%s" as well as into the request.
    if (flags == nullptr)
        flags = "";
    if (fLogging) {
        PString text = PString::Format("Set Flags Multiple source files: %d items:\n", int(paths.Count()));
        for (int32 i = 0; i < paths.Count(); ++i)
            text.AppendString(PString::Format("   [%d]: %s -> %s\n", int(i), paths.ItemAt(i)->String(), flags));
        Log(text.String(), true);
    }
    if (!fEntryOpen)
        AddHistoryEntry(PString::Format("Set Flags %d files", int(paths.Count())).String());
    status_t result = P_OK;
    // Items are handled one by one and the loop ends at the first result other than P_OK; changes
    // made up to there keep their records.
    for (int32 i = 0; i < paths.Count() && result == P_OK; ++i) {
        TList<const char*> one;
        one.Add(paths.ItemAt(i)->String());
        result = executeRequest(SET_FLAGS, one, flags);
    }
    endRequestEntry();
    return result;
}

// All items share one target, so a single executeRequest takes the whole list. The list borrows
// the strings of paths, which must stay unchanged until the request is done.
status_t FileOperationsHandler::Delete(const TList<PString*>& paths)
{
    TList<const char*> sources;
    PString text = PString::Format("Delete source files: %d items:\n", int(paths.Count()));
    for (int32 i = 0; i < paths.Count(); ++i) {
        sources.Add(paths.ItemAt(i)->String());
        text.AppendString(PString::Format("   [%d]: %s\n", int(i), paths.ItemAt(i)->String()));
    }
    if (fLogging)
        Log(text.String(), true);
    // Opened without looking at fEntryOpen, unlike in RenameMultiple: a deletion is its own undo
    // step even if an entry was open.
    AddHistoryEntry(PString::Format("Delete %d item(s)", int(paths.Count())).String());
    const status_t result = executeRequest(DELETE_FILES_MOVE_TO_TRASH, sources, "");
    endRequestEntry();
    return result;
}

status_t FileOperationsHandler::DeleteEntries(const TList<FilenameAndInfo*>& entries)
{
    TList<const char*> sources;
    PString text = PString::Format("Delete source files: %d items:\n", int(entries.Count()));
    for (int32 i = 0; i < entries.Count(); ++i) {
        const FilenameAndInfo* entry = entries.ItemAt(i);
        sources.Add(entry->path.String());
        // The info pointer is printed as an address only and not followed, so it may be null.
        text.AppendString(PString::Format("   [%d]: %s (info=%p)\n", int(i), entry->path.String(), static_cast<void*>(entry->info)));
    }
    if (fLogging)
        Log(text.String(), true);
    AddHistoryEntry(PString::Format("Delete %d item(s)", int(entries.Count())).String());
    const status_t result = executeRequest(DELETE_FILES_MOVE_TO_TRASH, sources, "");
    endRequestEntry();
    return result;
}

// Same course as Delete for plain strings, but without listing the items in the log.
status_t FileOperationsHandler::DeleteStrings(const TList<const char*>& paths)
{
    AddHistoryEntry(PString::Format("Delete %d files/folders", int(paths.Count())).String());
    const status_t result = executeRequest(DELETE_FILES_MOVE_TO_TRASH, paths, "");
    endRequestEntry();
    return result;
}
