// Database2: the base of every engine library (chord types, scales, instruments, drum maps,
// controller sets, progressions, phrases ...). It holds the records read from a folder tree
// of library files, the file and group paths they came from and the property keys seen;
// stores, deletes and saves records; announces changes to its listeners and its list view;
// keeps the group tree and display state of that view and expands record templates. A
// subclass supplies the record objects through eight virtual operations.
//
// Group paths separate their levels with a backslash, since "/" is an ordinary character
// of a group name ("Waltz (3/4)"); as folders each level is one folder (LibraryPaths.h).
//
// Threads: loads run on the thread that creates the database; lookups, AddRecord,
// StoreRecord, the loaders other than LoadRecordPerFile and the savers take no lock, so a
// database is used by one thread at a time. The lock (recursive, possibly bound to one
// thread) is taken by DeleteRecord, RemoveRecord, Clear, LoadRecordPerFile and the list
// view's rebuilds; on a thread other than the bound one the first three do nothing.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/PMutex.h"
#include "core/PString.h"
#include "core/Types.h"
#include "music/databases/CaseKey.h"
#include "music/databases/Record2.h"
#include "music/databases/RecordIndex.h"

class DatabaseUI;
class PBuffer;
class PClock;
class PMessage;
class RecordFile;
class UIPopUp;
class UIWindowBase;

class Database2 {
public:
    // Load options (the constructor's and each load call's).
    enum : int32 {
        // Every file of a folder scan is one record (no line counting).
        LOAD_RECORD_PER_FILE = 0x10,
        // Groups come from the "group2" or "group" key only, never from folders.
        LOAD_NO_FOLDER_GROUPS = 0x40,
        // One-record files are not read: ParseRecord gets no reader.
        LOAD_PARSE_WITHOUT_READER = 0x80,
        // Records are stored in binary form.
        LOAD_BINARY = 0x100,
        // One-record files are neither read nor parsed: the record is its file name.
        LOAD_NAME_ONLY = 0x200,
    };
    // Change kinds of announcements and listeners.
    enum : int32 { CHANGE_ADDED = 0, CHANGE_DELETED = 1, CHANGE_CHANGED = 2 };
    // Record parsers answer these; a writer answers kAbandonFile to leave its file as it was.
    static constexpr int8 kRecordTaken = 0;
    static constexpr int8 kRecordSkipped = -2;
    static constexpr int8 kStopFile = -1;
    static constexpr int8 kAbandonFile = -100;
    static constexpr int32 kScanDepthLimit = 12;
    static constexpr const char* kInternalFileName = "internalfile";
    static constexpr const char* kHeaderComment =
        "This is a library file. Feel free to edit it in a text editor as long as you know what you are doing.";

    using Listener = void (*)(Database2* database, void* userData, int32 kind);

    struct GroupTreeEntry {
        int32 id = 0;
        PString path;
        // How often the path was entered since the tree was cleared.
        int32 count = 0;
        bool shown = true;
    };

    explicit Database2(int32 options);

    // The eight virtual operations, in slot order.
    // 1. Deletes the records (a subclass frees their objects first with Clear) and the
    // list view.
    virtual ~Database2();
    // 2. The record's properties from the reader's current line; kRecordTaken,
    // kRecordSkipped (no reader) or kStopFile. Overrides reset the properties, call this,
    // then read their own keys and set the name and object.
    virtual int8 ParseRecord(Record2* record, RecordFile* line);
    // 3. Appends the properties' canonical text to the record being written and answers
    // kAbandonFile; overrides write their own keys, take them out of the properties, call
    // this and answer 0.
    virtual int8 WriteRecord(Record2* record, RecordFile* writer);
    // 4. One record in binary form at the buffer's position; 0, kRecordSkipped or kStopFile.
    virtual int32 ReadRecordBinary(Record2* record, PBuffer* buffer);
    // 5. Appends the record in binary form (the base writes nothing).
    virtual void WriteRecordBinary(Record2* record, PBuffer* buffer);
    // 6. The comment lines at the head of a library file.
    virtual void WriteHeader(RecordFile* writer);
    // 7. Frees the record's object and sets it to null (the base does nothing).
    virtual void FreeRecordObject(Record2* record);
    // 8. A computed text for a key the record does not hold (the base has none).
    virtual bool GetColumnText(Record2* record, const char* key, PString* out);

    // Records.
    int32 CountRecords() const { return int32(fRecords.size()); }
    Record2* GetRecord(int32 index) const;
    void SetDefaultPath(const char* path, bool singleFile);
    const char* GetDefaultPath() const { return fDefaultPath.String(); }
    bool IsSingleFile() const { return fSingleFile; }
    void SetExtension(const char* extension) { fExtension.SetTo(extension); }
    const char* GetExtension() const { return fExtension.String(); }
    int32 Options() const { return fOptions; }
    bool IsBinary() const { return fBinary; }
    bool IsDirty() const { return fDirty; }
    void SetDirty(bool dirty) { fDirty = dirty; }
    // The path of the file being loaded (during a load).
    const char* CurrentFile() const { return fCurrentFile.String(); }
    // The clock of the records' creation stamps (not owned; the wall clock by default).
    void SetClock(PClock* clock);

    // The first record, in list order, whose name equals the name ignoring ASCII case, and
    // with a group path its group path (a leading backslash dropped) exactly, and with a
    // folder its folder (GetRecordFolder) exactly.
    Record2* FindRecord(const char* name, const char* groupPath = nullptr, const char* folder = nullptr) const;
    // The first record of the group whose name equals the name exactly.
    Record2* FindRecordInGroup(const char* name, int32 group) const;
    Record2* FindRecordByObject(void* object) const;
    // Appends the record (the database owns it from then on) and enters its keys.
    void AddRecord(Record2* record);
    // Stores a new record, or one replacing its namesake in the same group and folder (the
    // replaced record's own file kept as the backup "." and its name), in the library file
    // folder (or the default file) or as a file of its own under the default folder; marks
    // it dirty and announces it. With save, SaveDirty's answer (a failed write leaves the
    // record stored, dirty); otherwise 0. A record name or group level that is empty, "."
    // or ".." is refused with kRefusedName before anything changes (the caller keeps the
    // record).
    static constexpr int32 kRefusedName = P_BAD_VALUE;
    int32 StoreRecord(Record2* record, const char* groupPath, const char* folder, bool flat, bool save);
    // Removes the record with its storage: the last record of a file leaves the file as
    // the hidden backup "." and its name; otherwise another record of the file is marked
    // dirty, so the file is rewritten without it.
    void DeleteRecord(Record2* record);
    // Frees the record and takes it out of the list (and the list view's rows).
    void RemoveRecord(Record2* record);
    // Frees every record (their objects through FreeRecordObject), announcing nothing.
    void Clear();
    // The record will be written at the next save; the change is announced.
    void MarkRecordDirty(Record2* record);
    // Off: changes are kept as one pending change (the first kind; its record, or null for
    // several). On: a pending change is announced.
    void SetNotify(bool on);
    bool IsNotifying() const { return fNotifyNow; }
    // The change kept while announcements are off (-1 for none) and its record (null for
    // several changes or a deletion).
    int32 PendingKind() const { return fPendingKind; }
    Record2* PendingRecord() const { return fPendingRecord; }
    void AddListener(Listener listener, void* userData);
    void RemoveListener(Listener listener);
    void NotifyListeners(int32 kind);
    // Property keys seen (not those beginning with "_"), unique ignoring ASCII case.
    void AddKey(const char* key);
    void SortKeys();
    int32 CountKeys() const { return int32(fKeys.size()); }
    const char* KeyAt(int32 index) const;
    void SetAllMarked(bool marked);
    void CollectMarked(std::vector<Record2*>& out) const;
    int32 CountMarked() const;
    Record2* FirstMarked() const;
    // The list view (owned by the database from then on), with the owner's value and data.
    DatabaseUI* CreateListView(int32 kind, int32 value, void* data);
    DatabaseUI* ListView() const { return fListView; }
    PMutex* Lock() { return &fLock; }
    // Orders the record list (stable) by the function, as the list view's sort does.
    void SortRecords(const std::function<bool(const Record2*, const Record2*)>& before);
    // The debug text of the database and each record, appended to out.
    void Dump(PString* out) const;

    // Loading.
    // Scans the folder (depth limit 12), then sorts the keys.
    void Load(const char* folder, const char* pattern, int32 options);
    // Loads the files of the folder matching the pattern (by name, in byte order; names
    // beginning with "." skipped), then its sub-folders below the limit. A folder already
    // entered in this scan (the same device and inode, as through a link) is passed over.
    void ScanFolder(const char* root, const char* folder, const char* pattern, int32 options, int32 depth,
        int32 depthLimit);
    // A file of record lines; 0 or -1.
    int32 LoadFile(const char* root, const char* file, int32 options);
    // A file that is one record; 0 or -1.
    int32 LoadRecordPerFile(const char* root, const char* file, int32 options);
    // A file of binary records ("TFBN" or "TFCD"), else a file of record lines (LoadFile) when
    // it holds more than one, else a file of one record; 0 or -1.
    int32 LoadBinaryFile(const char* root, const char* file, int32 options);
    // Record lines held in memory (not copied; they must outlive the load); 0 or -1.
    int32 LoadInternalFile(const char* text, const char* name, int32 options);
    // The library files that did not read whole (cut, emptied, garbled, or there but not
    // readable), in load order, until they are written again. Before the first write over
    // one a copy of it is kept as its name with ".damaged" appended; a write that cannot
    // keep the copy is refused.
    const std::vector<PString>& DamagedFiles() const { return fDamagedFiles; }

    // Files and groups.
    int32 FindOrAddFile(const char* path);
    const char* GetFilePath(int32 index) const;
    int32 CountFiles() const { return int32(fFiles.size()); }
    PString GetRecordFileName(const Record2* record) const;
    void CollectRecordsOfFile(std::vector<Record2*>& out, const char* path) const;
    int32 CountRecordsInFile(const char* path) const;
    // The folder of the record's file; for a file of its own without its group folders.
    PString GetRecordFolder(const Record2* record) const;
    // The records whose folder (as GetRecordFolder) is the folder (also called
    // CollectFolders).
    void CollectRecordsInFolder(std::vector<Record2*>& out, const char* folder) const;
    // -1 for a null or empty path.
    int32 FindOrAddGroup(const char* path);
    const char* GetGroup(int32 index) const;
    int32 CountGroups() const { return int32(fGroups.size()); }
    const char* GetRecordGroup(const Record2* record) const;
    // The record's group path is the path or lies under it.
    bool IsRecordInGroup(const Record2* record, const char* path) const;

    // Saving. Writes every file that holds a dirty record (packed text, or a packed binary
    // block): the record count when it wrote any; 0 when there was nothing to write (a
    // library held in memory writes nothing) or a writer abandoned its file; P_ERROR when a
    // file could not be written (its records stay dirty, the other files are written).
    int32 SaveDirty();
    // Writes the files of the listed dirty records (plain text), then removes the listed
    // records; those whose file could not be written stay, dirty. 0 or -1.
    status_t SaveRecords(const std::vector<Record2*>& records);

    // Group tree and display state of the list view.
    void ClearGroupTree();
    // The id of the path's entry, entering its parents first; -1 for null.
    int32 AddGroupTreeEntry(const char* path);
    // The id of the entry of exactly the path, with its shown flag; -1 (shown) for none.
    int32 FindGroupTreeEntry(const char* path, bool* shown) const;
    const char* GetGroupTreePath(int32 id) const;
    GroupTreeEntry* GetGroupTreeEntry(int32 id);
    int32 CountGroupTreeEntries() const { return int32(fGroupTree.size()); }
    GroupTreeEntry* GroupTreeEntryAt(int32 index);
    // Mode 0 the listed groups, 1 none, 2 all.
    bool IsGroupShown(const char* path) const;
    int32 GroupStateMode() const { return fGroupStateMode; }
    void SetGroupStateMode(int32 mode) { fGroupStateMode = mode; }
    const std::vector<PString>& ShownGroups() const { return fShownGroups; }
    void SetShownGroups(const std::vector<PString>& paths);
    // Rebuilds the shown groups from the tree and adds "state" and "grp" to the settings.
    void SaveGroupState(PMessage* settings);
    void LoadGroupState(const PMessage* settings);

    // Record templates: "{name}", "{group}", "{flags}", "{position}", "{alltags}",
    // "{tags}", "{fullpath}", "{filename}", "{filenamenoext}", column texts and property
    // keys, expanded again while braces are left (at most 11 passes, then the first "{"
    // becomes "!", never past kMaxExpandedLength), then evaluated as expressions.
    static constexpr int32 kMaxTemplatePasses = 11;
    static constexpr int32 kMaxExpandedLength = 64 * 1024;
    PString ExpandTemplate(Record2* record, const char* text, bool quote, int32 depth = 0);
    // Renames the last level of a group with its records (library files: the records are
    // marked dirty; own files: the group folder is renamed). -1, with nothing changed, for
    // a group without tree entry, a new name that is empty, ".", ".." or holds a
    // backslash, or a folder that exists already or cannot be renamed.
    status_t RenameGroup(const char* groupPath, const char* newName);
    // The property keys as menu items (with value, each carries the message value with
    // "context" and "name"); "None" and "Any" first when asked, "file" in byte order.
    void BuildKeyMenu(void* context, UIPopUp* menu, int32 value, const char* marked, bool none, bool any,
        bool withName, bool withFile);
    // One item per record, carrying it, in a sub-menu per group path.
    void BuildRecordMenu(UIPopUp* menu);

protected:
    // Subclasses that write a preamble once per library file test and set it; the saver
    // clears it before each file.
    bool fPreambleWritten = false;

private:
    friend class DatabaseUI;

    // Loading (Database2Load.cpp).
    struct LoadContext;
    int32 loadLines(RecordFile& reader, LoadContext& context);
    int32 loadFileLines(const char* root, const char* file, int32 options, RecordFile& reader);
    int32 loadRecordPerFileData(const char* root, const char* file, int32 options, PString* data);
    int32 assignGroup(Record2* record, LoadContext& context);
    bool takeLoadedRecord(Record2* record, LoadContext& context);
    // The prepared records of a file that join the library together.
    struct LoadedRecords {
        std::vector<RecordIndex::Pending> records;
        // Per record: it holds the same keys as the one before it.
        std::vector<uint8> sameKeysAsBefore;
        void Add(Record2* record);
    };
    void takeLoadedRecords(const LoadedRecords& loaded);
    void prepareLoadedRecord(Record2* record, LoadContext& context);
    PString folderGroup(const char* root, const char* file) const;
    void beginFile(const char* root, const char* file, int32 options, bool recordPerFile);
    LoadContext fileContext(const char* root, const char* file, int32 options);
    void scanFolder(const char* root, const char* folder, const char* pattern, int32 options, int32 depth,
        int32 depthLimit, std::unordered_set<std::string>& entered);
    void loadScannedFile(const char* root, const char* path, int32 options);

    bool isDamaged(const char* path) const;
    void noteDamagedFile(const char* path);
    // Notes the file when the reader did not read it whole or it is there but unreadable.
    void noteReadOf(const RecordFile& reader, const char* path);
    // Before a write over a file that did not read whole: its copy kept; false when it could
    // not be.
    bool keepDamagedCopyBeforeWrite(const char* path);
    void forgetDamage(const char* path);

    // Saving (Database2Save.cpp).
    bool writeFile(const char* path, const std::vector<Record2*>& records, bool packed, bool checkWriter,
        bool* abandoned);
    void syncGroupProperty(Record2* record);

    // Announcements.
    void announce(int32 kind, Record2* record);
    void tellListView(int32 kind);

    // Indexes.
    void indexRecord(Record2* record);
    void unindexRecord(Record2* record);
    void reindexRecords();
    // A loaded record indexed and listed, unless its group holds one of its name from its
    // file already (false, nothing changed).
    bool addUnlessInSameFile(Record2* record);
    // An indexed record appended to the list, its keys taken.
    void enlist(Record2* record);
    void freeRecord(Record2* record);
    UIWindowBase* listWindow() const;
    void addKey(std::string_view key);
    void addKeysOf(const TagList& properties);
    PString groupFolderSuffix(const Record2* record) const;
    void renameFilePrefix(const PString& oldFolder, const PString& newFolder);
    void renameGroupPaths(const char* oldGroup, const char* newName);

    int32 fOptions;
    std::vector<Record2*> fRecords; // owned
    std::vector<PString> fFiles;
    std::unordered_map<std::string, int32> fFileIndex;
    std::vector<PString> fGroups;
    std::unordered_map<std::string, int32> fGroupIndex;
    std::vector<PString> fKeys;
    // No key was added since the last sort.
    bool fKeysSorted = false;
    std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> fKeyIndex;
    // The keys of the last record whose keys were added, as spelled: the records of a file
    // mostly share them, and keys are never taken away, so the next such record adds nothing.
    std::vector<std::string> fLastRecordKeys;
    RecordIndex fIndex;
    std::vector<GroupTreeEntry> fGroupTree;
    std::unordered_map<std::string, int32> fGroupTreeIndex;
    int32 fNextTreeId = 1;
    int32 fGroupStateMode = 0;
    std::vector<PString> fShownGroups;
    std::unordered_set<std::string> fShownGroupIndex;
    std::vector<std::pair<Listener, void*>> fListeners;
    DatabaseUI* fListView = nullptr; // owned
    bool fDirty = false;
    PString fExtension;
    PString fDefaultPath;
    bool fSingleFile = false;
    bool fBinary = false;
    PMutex fLock;
    PString fCurrentFile;
    // The group of the last folder folderGroup decoded, under its root.
    struct FolderGroup {
        PString root;
        PString folder;
        PString group;
    };
    mutable FolderGroup fGroupOfFolder;
    std::vector<PString> fDamagedFiles;
    PClock* fClock; // not owned
    bool fNotifyNow = true;
    int32 fPendingKind = -1;
    Record2* fPendingRecord = nullptr; // not owned
};
