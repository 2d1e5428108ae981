// Group paths as folders and record names as file names: a group path's levels (separated
// by a backslash) become nested folders, each level and each record name written with "^"
// for "/" and look-alike characters for what file names cannot hold; reading a folder or
// file name back undoes both.
#pragma once

#include "core/PString.h"

// The folder form of a group path, levels joined by "/" ("Jazz\Swing/Latin" gives
// "Jazz/Swing^Latin").
PString GroupFolderPath(const char* groupPath);
// One record name or group level in file-name form.
PString EncodeFileNameSegment(const char* name);
// A folder path relative to a library's root read as a group path: "/" and "\" break
// levels, "^" becomes "/", look-alikes become their characters again.
PString DecodeGroupPath(const char* folderPath);
// A record name taken from a file name: "^" becomes "/", look-alikes their characters.
PString DecodeRecordName(const char* fileName);
// A name that may become a file or folder of a library: not empty, not "." or "..".
bool IsSafeLibraryName(const char* name);
// Every level of a non-empty group path is such a name (an empty path has no levels).
bool HasSafeGroupLevels(const char* groupPath);
