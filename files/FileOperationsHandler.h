// FileOperationsHandler: the one object through which the file manager changes the file
// system (move, copy, trash, delete, rename, links, permission flags), with the undo
// history, the internal file clipboard and the operations log.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/PMutex.h"
#include "core/PString.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "files/FileOperationKind.h"

class ContentCache;
class FileAction;
class FileOperationPrompt;
class PClock;
struct FilenameAndInfo;

// The handler mutex is held while the file system is changed, also while a box of that
// operation waits for the user. The history, the clipboard and the log settings are not
// locked: requests come from one thread at a time (the editor window's, or a worker it
// started and waits for), as is the rule for every request that opens a history entry.
class FileOperationsHandler {
public:
    enum RunMode : int32 {
        RUN_REPLAY = 0,    // undo or redo: nothing is recorded
        RUN_NEW = 1,       // a new user operation with its own history entry
        RUN_IN_ENTRY = 2,  // part of a request that opened the entry; errors ask Abort/Retry/Ignore
    };
    // Execute's answer when the user chose Retry.
    static constexpr status_t kUserRetry = status_t(0x8000000F);

    // One file, link or folder that a copy made, as it stood when the copy was done.
    struct MadeItem {
        PString path;
        uint64 device = 0;
        uint64 inode = 0;
        int64 birthTime = 0;
        uint64 contentStamp = 0;  // 0 for a folder
        bool folder = false;
    };

    // One item done by an operation. Written only after the item succeeded (or, for a move
    // to another file system, once part of it left the source), with what undo needs to
    // act on that very item and on nothing else.
    struct OperationRecord {
        int32 kind = 0;
        PString source;         // the item's full path before the operation
        PString target;         // folder (move, copy), "" (trash, delete), new path (rename),
                                // link path (links), flag text (set flags)
        PString oldLinkTarget;  // retarget only
        PString item;           // where the item is now (moved, copied, renamed, link); empty when gone
        uint64 device = 0;      // identity of item (of source for set flags)
        uint64 inode = 0;
        int64 birthTime = 0;
        uint64 contentStamp = 0;
        uint32 oldMode = 0;     // set flags: the permission bits before
        PString trashFolder;    // trash: the entry the item became
        PString trashId;
        // Copies and moves across file systems: everything the copy made, folders before
        // what they hold (empty for a single file, which item describes).
        TArray<MadeItem> made;
        // A move across file systems whose source could be removed only in part.
        bool sourceLeft = false;
        // Copies and moves that replaced an item (the user agreed): its entry in the trash.
        PString replacedTrashFolder;
        PString replacedTrashId;
    };

    struct HistoryEntry {
        PString description;
        TObjectList<OperationRecord*> records;
    };

    using NotifyFunction = std::function<void()>;
    // Shown a verb's command line before it runs when its action asks for that; may change
    // it; false skips the run.
    using VerbConfirmFunction = std::function<bool(PString& commandLine)>;
    // One selected file and the action of the verb's label its types give it.
    struct VerbTarget;

    // Starts a new log: the log file of an earlier run is deleted.
    FileOperationsHandler();
    ~FileOperationsHandler();
    FileOperationsHandler(const FileOperationsHandler&) = delete;
    FileOperationsHandler& operator=(const FileOperationsHandler&) = delete;

    // Not owned; null returns to the program's prompt (CurrentFileOperationPrompt).
    void SetPrompt(FileOperationPrompt* prompt);
    FileOperationPrompt& Prompt() const { return *fPrompt; }
    // The clock of the log's time stamps (not owned; null for the system clock).
    void SetClock(PClock* clock) { fClock = clock; }
    // Called with each source file's path just before it is opened for copying; tests
    // change the file system there.
    void SetBeforeOpenHook(std::function<void(const char*)> hook) { fBeforeOpen = std::move(hook); }
    void BindMutexToCurrentThread();

    // 0, -1 (failed, refused or cancelled) or kUserRetry.
    status_t Execute(int32 kind, const TList<const char*>& sources, const char* target, int32 runMode);
    status_t ExecuteForPaths(int32 kind, const TList<PString*>& paths, const char* target, int32 runMode);

    // Requests that open one history entry (unless one is open) and run Execute per item.
    status_t RenameMultiple(const TList<PString*>& paths, const TList<PString*>& newNames);
    status_t SetFlagsMultiple(const TList<PString*>& paths, const char* flags);
    // Move to the trash as one history entry.
    status_t Delete(const TList<PString*>& paths);
    status_t DeleteEntries(const TList<FilenameAndInfo*>& entries);
    status_t DeleteStrings(const TList<const char*>& paths);

    // History.
    void AddHistoryEntry(const char* description);
    void DropLastHistoryEntry();
    void CloseHistoryEntry() { fEntryOpen = false; }
    PString UndoText() const;
    PString RedoText() const;
    status_t Undo(PString& message, const NotifyFunction& notify);
    status_t Redo(PString& message, const NotifyFunction& notify);
    PString GetHistoryText() const;
    int32 HistoryIndex() const { return fHistoryIndex; }
    int32 HistoryCount() const { return fHistory.Count(); }
    const HistoryEntry* HistoryEntryAt(int32 index) const { return fHistory.ItemAt(index); }
    bool IsEntryOpen() const { return fEntryOpen; }

    // The internal file clipboard.
    void Copy(const TList<PString*>& paths);
    void CopyEntries(const TList<FilenameAndInfo*>& entries);
    void CopyStrings(const TList<const char*>& paths);
    void Cut(const TList<PString*>& paths);
    void CutEntries(const TList<FilenameAndInfo*>& entries);
    void CutStrings(const TList<const char*>& paths);
    void Paste(const char* targetFolder);
    bool ClipboardIsEmpty() const { return fClipboard.Count() == 0; }
    const TObjectList<PString*>& Clipboard() const { return fClipboard; }
    bool IsCutMode() const { return fCutMode; }

    // Verbs: for each selected file the action of that label its file types give, or, without
    // one, the label run by the desktop or as a program on the file. Files of one action with
    // "{files}" run together. Each failed start shows a box and goes on with the next run.
    // They run on the asking thread and take no lock of the handler.
    void ExecuteVerbFor(const TList<FilenameAndInfo*>& entries, const char* verb, ContentCache& cache,
        const VerbConfirmFunction& confirm = {});
    // One action for a list of files (drops): replacement is the program when the action
    // names none.
    void ExecuteVerbForEntries(const FileAction& action, const char* replacement, const TList<const char*>& paths,
        ContentCache& cache, const VerbConfirmFunction& confirm = {});
    // The entries with their actions, those of one action side by side.
    void FindVerbActions(const TList<FilenameAndInfo*>& entries, const char* verb, ContentCache& cache,
        std::vector<VerbTarget>& targets);

    // The log: every text is appended after a time stamp while logging is on.
    void Log(const char* text, bool withStamp);
    bool IsLogging() const { return fLogging; }
    void SetLogging(bool logging) { fLogging = logging; }
    const PString& LogPath() const { return fLogPath; }

private:
    struct Work;
    friend struct Work;

    // Execute's parts.
    bool refuseSpecialTarget(const char* target);
    status_t runKind(Work& work);
    status_t finishWithError(Work& work, int32 error);
    status_t makeLinks(Work& work);
    void addRecord(Work& work, const OperationRecord& record);

    // Per item; each answers 0 or an operation error code.
    int32 moveItem(Work& work, const PString& source, const PString& destination);
    int32 copyItem(Work& work, const PString& source, const PString& destination);
    int32 mergeFolder(Work& work, const PString& source, const PString& destination, bool move);
    int32 trashItem(Work& work, const PString& source);
    int32 deleteItem(Work& work, const PString& source);
    int32 renameItem(Work& work, const PString& source, const PString& destination);
    int32 setFlags(Work& work, const PString& source);
    int32 checkSourceAndTarget(Work& work, const PString& source, const PString& destination);
    int32 replaceItem(Work& work, const PString& source, const PString& destination, bool move);
    int32 moveAcrossFileSystems(Work& work, const PString& source, const PString& destination, bool isFolder);
    void recordItem(Work& work, const PString& source, const PString& target, const PString& item, OperationRecord&& record);
    void recordItem(Work& work, const PString& source, const PString& target, const PString& item);

    // Runs Execute for the items of a request, repeating on Retry from the item that
    // failed and going on after it on Ignore.
    status_t executeRequest(int32 kind, const TList<const char*>& sources, const char* target);
    // Ends the entry a request opened (or found open), dropping it when nothing was recorded.
    void endRequestEntry();
    void setClipboard(const TList<const char*>& paths, bool cut, const char* logTitle, const TList<FilenameAndInfo*>* entries);
    status_t revertRecord(const OperationRecord& record, PString& message, const NotifyFunction& notify, int32& batchStart, const HistoryEntry& entry);
    status_t revertMoves(const HistoryEntry& entry, int32 last, PString& message, int32& batchStart);
    // Removes what a copy made, as far as it is unchanged; then the item it replaced comes
    // back from the trash. False when anything of the copy stays.
    bool removeCopy(const OperationRecord& record);
    // A move across file systems that stopped part way: what left the source comes back.
    bool revertPartialMove(const OperationRecord& record);
    status_t restoreReplaced(const OperationRecord& record, PString& message);
    status_t repeatRecord(OperationRecord& record, const NotifyFunction& notify);
    bool itemIsUnchanged(const OperationRecord& record) const;
    void logHistory(const char* title);
    // Verbs' parts.
    void runVerbOnFile(const PString& label, const PString& path);
    void runAction(const FileAction& action, const PString& executable, const std::vector<PString>& files,
        bool allFiles, ContentCache& cache, const VerbConfirmFunction& confirm);
    void reportVerbError(const PString& message);

    PMutex fMutex;
    TObjectList<PString*> fClipboard;
    bool fCutMode = false;
    TObjectList<HistoryEntry*> fHistory;
    bool fEntryOpen = false;
    int32 fHistoryIndex = 0;
    bool fLogging = false;
    PString fLogPath;
    FileOperationPrompt* fPrompt;   // not owned
    PClock* fClock = nullptr;       // not owned
    std::function<void(const char*)> fBeforeOpen;
    // Records that a replay made, for redo to learn where the items went.
    TObjectList<OperationRecord*> fReplayRecords;
    // Index of the source at which the last Execute stopped, -1 when it did not stop.
    int32 fStoppedAt = -1;
    // Set while redo repeats a replacement the user agreed to: it is not asked again.
    bool fReplayMayReplace = false;
};

// The application's one handler, created on first use.
FileOperationsHandler* GetFileOperationsHandler();
// Deletes it at shut-down; no operation may start afterwards.
void DeleteFileOperationsHandler();
