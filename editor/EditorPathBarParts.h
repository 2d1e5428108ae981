// What a tab's path bar shows, apart from its elements: the buttons of a folder path, the
// drive menu of the root button, the sibling-folder menu of the other buttons, and the
// text of the selection summary.
#pragma once

#include <vector>

#include "core/PString.h"
#include "core/Types.h"
#include "files/FileFlags.h"

struct FileInfo;

// One button of the path: its label and the folder it opens (the components up to and
// including it, joined by '/').
struct PathBarComponent {
    PString label;
    PString path;
};
// "/" gives the root button "/" alone; "/home/me/Music" the root button, then "home",
// "me", "Music". Runs of '/' end one component; a trailing '/' adds none. A path that
// begins with two slashes starts with its server, "//server". Empty for an empty path.
std::vector<PathBarComponent> PathBarComponents(const PString& folder);

// A sibling folder as its menu shows it: the name followed by the words that apply among
// "hidden", "system" and "link", in parentheses ("Loops (hidden, link)").
PString SiblingFolderLabel(const char* name, FileFlags flags);

struct PathBarMenuItem {
    PString label;
    PString value;          // a folder path, or a sibling's name
    bool separatorBefore = false;
};
// The folders (links to folders included) of a parent folder in the order the system
// lists them, labelled by SiblingFolderLabel, valued by their names. 0, or the listing's
// failure status (no items then).
status_t SiblingFolderItems(const PString& parent, std::vector<PathBarMenuItem>& items);
// The drives by display name, valued by mount point; then, after a separator, the network
// drives by mount point.
std::vector<PathBarMenuItem> DriveMenuItems();

// The selection summary's markup: "%d ['file']= ", "%d ['fold']= " or
// "%d ['file']+ %d ['fold']= " followed by the total; empty with neither.
PString SelectionSummaryText(int32 files, int32 folders, const PString& total);
// Counts and total sizes of entries: a folder or drive counts as a folder and adds its
// sizes when known (without the still-measuring bit), anything else as a file with its
// sizes; recordBytes adds up the entries' cache records.
struct EntryTotals {
    int32 files = 0;
    int32 folders = 0;
    uint64 size = 0;
    uint64 sizeOnDisk = 0;
    uint64 recordBytes = 0;
    void Add(const FileInfo& entry);
    // The counts and sizes alone, without the cache record's bytes.
    void AddSizes(const FileInfo& entry);
};
