// The table of the special lists and what is kept for each kind.
#include "editor/EditorSpecialLists.h"

#include "files/ContentCache.h"

namespace {

// FindSpecialList hands out pointers into this constant array, so they stay valid for the whole
// run and nobody frees them. The last column is a member function pointer, called on a cache as
// (cache->*special->acquire)().
const SpecialListKind kSpecialLists[] = {
    {"#favourite", 3, &ContentCache::AcquireFavouritesCache},
    {"#lastclosed", 3, &ContentCache::AcquireLastClosedCache},
    {"#trash", 2, &ContentCache::AcquireTrashCache},
    {"#drives", 1, &ContentCache::AcquireDrivesCache},
    {"#system", 1, &ContentCache::AcquireSystemCache},
};

} // namespace

const SpecialListKind* FindSpecialList(const PString& folder)
{
    // Names must match in full. "#settings" has no row here and yields null.
    for (const SpecialListKind& kind : kSpecialLists) {
        if (folder.Equals(kind.folder))
            return &kind;
    }
    return nullptr;
}

void ListSpecialEntries(ContentCache& contentCache, const SpecialListKind& kind, FolderCache* folderCache,
    TArray<FileInfo>& listing)
{
    const PString folder(kind.folder);
    // The final else takes whatever was not named before it, today "#system", so a new row in the
    // table also needs a branch here.
    if (folder.Equals("#drives"))
        contentCache.ListDrives(folderCache, listing, true, false, nullptr);
    else if (folder.Equals("#trash"))
        contentCache.ListTrash(folderCache, listing);
    else if (folder.Equals("#favourite"))
        contentCache.ListFavourites(folderCache, listing);
    else if (folder.Equals("#lastclosed"))
        contentCache.ListLastClosed(folderCache, listing);
    else
        contentCache.ListSystemFolders(folderCache, listing);
}
