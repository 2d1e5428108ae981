// Queuing one entry's content job on its tab's folder-size reader.
#include "files/ContentExtractionTask.h"

#include "files/ContentCache.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"

// Fills a job with pointers to the reader, the entry and its folder cache, and passes it to
// AddJob.
int32 AddContentExtractionTask(FolderSizeReader& reader, FileInfo& entry)
{
    FolderCache* folderCache = entry.GetFolderCache();
    if (folderCache == nullptr || IsNetworkPath(folderCache->Path().String()))
        return 0;
    // The cast gives null if the content cache is not a ContentCache.
    FolderSizeJob job{&reader, &entry, folderCache, dynamic_cast<ContentCache*>(folderCache->GetContentCache())};
    job.content = true;
    return reader.AddJob(job) ? 1 : 0;
}
