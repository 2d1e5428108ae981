// The full path of a file list entry, as the file operations take it.
#pragma once

#include "core/PString.h"

struct FileInfo;

// The entry's file cache's path (which knows the special lists' targets), else its folder
// cache's path and its name.
PString FileListEntryPath(const FileInfo& entry);
