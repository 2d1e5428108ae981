// The freedesktop trash shared with every Linux file manager: the home trash in
// $XDG_DATA_HOME/Trash and the per-volume trashes "$topdir/.Trash/$uid" and
// "$topdir/.Trash-$uid". An item is trashed by writing its ".trashinfo" first (O_EXCL
// reserves the name) and then renaming it into "files"; it is never deleted instead.
#pragma once

#include <string>
#include <vector>

#include "platform/DirectoryReader.h"

namespace platform {

struct TrashFolder {
    std::string trashDir;  // the folder holding "files" and "info"
    std::string topDir;    // relative paths in its ".trashinfo" files start here
    bool isHome = false;
};

// One trashed item.
struct TrashEntry {
    std::string trashDir;
    std::string id;            // its name in "files"; "info/<id>.trashinfo" describes it
    std::string originalPath;  // absolute
    bool hasDate = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0; // local deletion time
    bool hasFile = false;      // the stored file exists
    EntryStat stat;            // of the stored file, when it exists
};

// "$XDG_DATA_HOME/Trash", or "$HOME/.local/share/Trash"; empty without either variable.
std::string HomeTrashDir();

// The home trash and every per-volume trash that exists on a mounted file system.
std::vector<TrashFolder> ListTrashFolders();

// Appends the items of one trash folder. 0, or -errno when its "info" cannot be read.
int ListTrashFolder(const TrashFolder& folder, std::vector<TrashEntry>& entries);

// Moves the item at the absolute path into the trash of its volume. On success the
// trash folder and id are stored when asked for. 0 or -errno; -EXDEV when no trash
// on the item's volume can take it.
int MoveToTrash(const char* absolutePath, std::string* trashDir = nullptr, std::string* id = nullptr);

// Moves a trashed item back; never replaces an existing file (-EEXIST). 0 or -errno.
int RestoreTrashEntry(const TrashEntry& entry);
// Deletes a trashed item for good, folders with everything below them. 0 or -errno.
int DeleteTrashEntry(const TrashEntry& entry);

// Reads the entry with the given id of a trash folder. 0 or -errno.
int ReadTrashEntry(const std::string& trashDir, const std::string& id, TrashEntry& entry);

// Deletes a file, or a folder with everything below it, never following links and never
// entering a file system mounted below it (-EBUSY, and the mounted files stay). 0 or -errno.
int RemoveTree(const char* path);

} // namespace platform
