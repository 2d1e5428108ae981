// The least-recently-used order of a folder cache's "Content" values and their eviction.
#include "files/ContentTagMemory.h"

#include "files/FileCache.h"

ContentTagMemory::ContentTagMemory(int32 maxEntries, int64 maxBytes) : fMaxEntries(maxEntries), fMaxBytes(maxBytes)
{
}

void ContentTagMemory::Hold(FileCache& file, int64 bytes)
{
    Forget(file);
    fOrder.push_front(Held{&file, bytes});
    fPlaces.emplace(&file, fOrder.begin());
    fBytes += bytes;
    while (fOrder.size() > 1 && (Count() > fMaxEntries || fBytes > fMaxBytes))
        evictOldest();
}

void ContentTagMemory::Touch(const FileCache& file)
{
    const auto found = fPlaces.find(&file);
    if (found != fPlaces.end())
        fOrder.splice(fOrder.begin(), fOrder, found->second);
}

void ContentTagMemory::Forget(const FileCache& file)
{
    const auto found = fPlaces.find(&file);
    if (found == fPlaces.end())
        return;
    fBytes -= found->second->bytes;
    fOrder.erase(found->second);
    fPlaces.erase(found);
}

void ContentTagMemory::Clear()
{
    fPlaces.clear();
    fOrder.clear();
    fBytes = 0;
}

void ContentTagMemory::evictOldest()
{
    FileCache* oldest = fOrder.back().file;
    // Out of the order first: the file's eviction removes its tag, which forgets it here.
    Forget(*oldest);
    oldest->EvictContent();
}
