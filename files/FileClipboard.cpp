// The handler's own file clipboard: copied or cut paths that a paste turns into one copy
// or move with one history entry.
#include "files/FileInfo.h"
#include "files/FileOperationErrors.h"
#include "files/FileOperationPrompt.h"
#include "files/FileOperationsHandler.h"

void FileOperationsHandler::setClipboard(const TList<const char*>& paths, bool cut, const char* logTitle, const TList<FilenameAndInfo*>* entries)
{
    if (fLogging) {
        PString text = PString::Format("%s source files: %d items:\n", logTitle, int(paths.Count()));
        for (int32 i = 0; i < paths.Count(); ++i) {
            if (entries != nullptr)
                text.AppendString(PString::Format("   [%d]: %s (info=%p)\n", int(i), paths.ItemAt(i), static_cast<void*>(entries->ItemAt(i)->info)));
            else
                text.AppendString(PString::Format("   [%d]: %s\n", int(i), paths.ItemAt(i)));
        }
        Log(text.String(), true);
    }
    fClipboard.MakeEmpty();
    fCutMode = cut;
    for (int32 i = 0; i < paths.Count(); ++i)
        fClipboard.Add(new PString(paths.ItemAt(i)));
}

namespace {

TList<const char*> textsOf(const TList<PString*>& paths)
{
    TList<const char*> texts;
    for (const PString* path : paths)
        texts.Add(path->String());
    return texts;
}

TList<const char*> textsOf(const TList<FilenameAndInfo*>& entries)
{
    TList<const char*> texts;
    for (const FilenameAndInfo* entry : entries)
        texts.Add(entry->path.String());
    return texts;
}

} // namespace

void FileOperationsHandler::Copy(const TList<PString*>& paths)
{
    setClipboard(textsOf(paths), false, "Copy", nullptr);
}

void FileOperationsHandler::CopyEntries(const TList<FilenameAndInfo*>& entries)
{
    setClipboard(textsOf(entries), false, "Copy", &entries);
}

void FileOperationsHandler::CopyStrings(const TList<const char*>& paths)
{
    setClipboard(paths, false, "Copy", nullptr);
}

void FileOperationsHandler::Cut(const TList<PString*>& paths)
{
    setClipboard(textsOf(paths), true, "Cut", nullptr);
}

void FileOperationsHandler::CutEntries(const TList<FilenameAndInfo*>& entries)
{
    setClipboard(textsOf(entries), true, "Cut", &entries);
}

void FileOperationsHandler::CutStrings(const TList<const char*>& paths)
{
    setClipboard(paths, true, "Cut", nullptr);
}

void FileOperationsHandler::Paste(const char* targetFolder)
{
    if (fLogging) {
        PString text = PString::Format("Paste clipboard files: %d items:\n", int(fClipboard.Count()));
        for (int32 i = 0; i < fClipboard.Count(); ++i)
            text.AppendString(PString::Format("   [%d]: %s\n", int(i), fClipboard.ItemAt(i)->String()));
        Log(text.String(), true);
    }
    const bool cut = fCutMode;
    const bool whereTheyLie = !fClipboard.IsEmpty() && fClipboard.First()->ParentPath().EqualsString(targetFolder);
    if (fClipboard.IsEmpty() || whereTheyLie) {
        // Nothing to copy or move makes no entry: its undo would do nothing, and opening
        // it would drop the redo of what was undone before. Copies of files onto
        // themselves are refused in a box; moved files already lie where they were asked to.
        if (fLogging)
            Log(whereTheyLie ? "Error: source is same as the target\n" : "Error: no source files!\n", true);
        if (whereTheyLie && !cut) {
            char unknown[64];
            fPrompt->ShowMessage(FileOperationPrompt::kWarning, "File Operations Error",
                FileOperationErrorText(kOpErrorSameFile, unknown, sizeof(unknown)));
        }
    } else {
        AddHistoryEntry(PString::Format("Paste %d files/folders", int(fClipboard.Count())).String());
        executeRequest(cut ? MOVE_FILES : COPY_FILES, textsOf(fClipboard), targetFolder);
        endRequestEntry();
    }
    if (cut) {
        fClipboard.MakeEmpty();
        fCutMode = false;
    }
}
