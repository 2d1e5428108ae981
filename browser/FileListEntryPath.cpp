// The full path of a file list entry.
#include "browser/FileListEntryPath.h"

#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"

// Builds the path from whichever cache the entry has, joining folder and name with a single slash.
PString FileListEntryPath(const FileInfo& entry)
{
    if (entry.file_cache != nullptr)
        return entry.file_cache->GetFullPath(&entry);
    FolderCache* folder = entry.GetFolderCache();
    PString path = folder != nullptr ? folder->Path() : PString();
    // A root of "/" is not doubled, while an empty path makes "a" into "/a".
    if (!path.EndsWith("/"))
        path.Append("/");
    path.Append(entry.name);
    return path;
}
