// The recycle bin: the freedesktop trash shared with every Linux file manager (the home
// trash and the per-volume trashes), listed as RecycleBinItem records.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "files/FileFlags.h"
#include "files/PackedTime.h"

struct RecycleBinItem {
    PString name;
    PString originalLocation;  // the folder the item was deleted from
    int64 size = 0;            // a folder's is the total below it
    PackedTime deleted = 0;    // local time
    PackedTime modified = 0;
    PackedTime accessed = 0;
    PackedTime created = 0;
    PString itemType;
    FileFlags flags = 0;
    // Which trash entry this is: the trash folder and the entry's id in it.
    PString trashFolder;
    PString trashId;

    PString OriginalPath() const;
};

void ListRecycleBin(TArray<RecycleBinItem>& items);

// Moves an item into the trash of its volume and, when asked, says which entry it
// became. Fails (never deleting instead) when no trash can take it. 0 or -errno.
status_t MoveToRecycleBin(const char* path, PString* trashFolder = nullptr, PString* trashId = nullptr);

// Restores the entries whose original path equals path (all entries for null). An
// existing file is never replaced. 0, or the first failure.
status_t RestoreFromRecycleBin(const char* path);
// Deletes for good the first entry whose original path equals path (the first entry
// for null), folders included. 0, -ENOENT when none matches, or the failure.
status_t DeleteFromRecycleBin(const char* path);
// The same for one entry, as ListRecycleBin or MoveToRecycleBin named it.
status_t RestoreRecycleBinItem(const char* trashFolder, const char* trashId);
status_t DeleteRecycleBinItem(const char* trashFolder, const char* trashId);

// Deletes every entry of the trashes of a volume (by its mount point; every trash for
// null). The caller asks the user first.
void EmptyRecycleBin(const char* root);
// The number of entries and their total size in the trashes of a volume (all for null).
void QueryRecycleBin(const char* root, int64& count, int64& totalSize);
// Appends the mount point of every volume whose trash holds at least one entry.
void GetRecycleBinDrives(TArray<PString>& roots);

// Attribute letters, dates and sizes as the Windows shell writes them in its recycle
// bin columns (records exchanged with that system still carry them).
PackedTime ParseShellDateText(const char* text);
int64 ParseShellSizeText(const char* text);
// Removes in place every character of text that occurs in set.
void RemoveCharacters(char16_t* text, const char16_t* set);
