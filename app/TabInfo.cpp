// A tab's state: its construction, its copy and the look-ups over its listing.
#include "app/TabSet.h"

#include <cstring>

#include "files/FileFlags.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"

namespace {

constexpr int32 kListingGrowthStep = 128;

} // namespace

TabSet::TabInfo::TabInfo()
{
    listing.SetGrowthStep(kListingGrowthStep);
}

TabSet::TabInfo::TabInfo(const char* folderPath) : TabInfo()
{
    folder.SetTo(folderPath);
}

// A copy that shared the reader, the watcher or the held caches would leave two tabs
// stopping, removing or releasing the same ones; its sorted list would point into the
// other tab's listing.
TabSet::TabInfo::TabInfo(const TabInfo& other)
    : folder(other.folder), listing(other.listing), folderSettings(other.folderSettings),
      changeWatcherValue(other.changeWatcherValue), historyIndex(other.historyIndex),
      cursorRow(other.cursorRow), anchorRow(other.anchorRow), topVisibleRow(other.topVisibleRow),
      topVisibleFraction(other.topVisibleFraction), reuseRows(other.reuseRows), listBuilt(other.listBuilt)
{
    // The rows showing the entries belong to the other tab's list.
    for (FileInfo& entry : listing)
        entry.element = nullptr;
    for (const PString* path : other.history)
        history.Add(new PString(*path));
}

TabSet::TabInfo::~TabInfo() = default;

FileInfo* TabSet::TabInfo::FindFileInfo(const char* path)
{
    if (path == nullptr)
        return nullptr;
    for (FileInfo& entry : listing) {
        // A re-listing keeps the entries of vanished files in their places.
        if ((entry.flags & kFileVanished) != 0)
            continue;
        if ((entry.flags & kFileHasTarget) != 0) {
            if (entry.target != nullptr && std::strcmp(entry.target, path) == 0)
                return &entry;
        } else if (std::strcmp(entry.name, path) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

bool TabSet::TabInfo::UpdateMaxima(FolderCache* cache)
{
    return cache != nullptr && cache->UpdateMaxima(listing);
}
