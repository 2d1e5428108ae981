// Names and paths of the record libraries: group paths (levels separated by a backslash,
// since a "/" is an ordinary character of a group name such as "Waltz (3/4)"), their file
// notation, renaming a group within paths, the nested menus of a group path, and the
// folder of a library file.
#pragma once

#include "core/Types.h"

class UIPopUp;

// In place: every "/" becomes "^", the form a group name takes in file and folder names.
void EncodeGroupName(char* text);

// When the path lies in the old group (it is the group or continues with a backslash),
// out receives the path with the group's last level replaced by the new name, and the
// answer is true. Plain paths are group paths; otherwise paths in file notation, where the
// groups are compared and written encoded (see EncodeGroupName) and the rest of the path
// is encoded too. False, with out empty, when the new name is empty, ".", ".." or holds a
// backslash (a group could then lead file paths out of its library), or when the result
// does not fit outSize - 1 bytes.
bool ReplaceGroupPathPrefix(bool plain, const char* path, const char* oldGroup, const char* newName, char* out,
    int32 outSize);

// The sub-menu of menu for a backslash-separated group path, each level found by its label
// or created (empty levels are passed over); menu itself for a null or empty path. Called
// with the menu's window locked, like every change of a menu.
UIPopUp* GetSubmenuForPath(const char* path, UIPopUp* menu);

// Creates the folder part of the path (up to its last "/") with its missing parents; 0
// when there is nothing to create.
status_t CreateParentFolder(const char* path);

// StrCaseCmp of the two texts, for sorting lists of keys.
int CompareNamesIgnoringCase(const char** a, const char** b);
