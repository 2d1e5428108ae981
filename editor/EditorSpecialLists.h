// The special lists a tab can show in place of a folder ("#drives", "#trash", "#favourite",
// "#lastclosed", "#system"): the folder cache and listing of each and the item kind its
// rows take.
#pragma once

#include "core/PString.h"
#include "core/TArray.h"
#include "core/Types.h"
#include "files/FileInfo.h"

class ContentCache;
class FolderCache;

struct SpecialListKind {
    const char* folder;
    int32 itemKind;
    FolderCache* (ContentCache::*acquire)();
};

// The kind of a special list's folder name; null for folders and the other '#' names.
const SpecialListKind* FindSpecialList(const PString& folder);
// Fills the listing of a special list; drives are the local ones only.
void ListSpecialEntries(ContentCache& contentCache, const SpecialListKind& kind, FolderCache* folderCache,
    TArray<FileInfo>& listing);
