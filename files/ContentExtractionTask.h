// The content job alone for one entry: a preview is about to be shown for a file whose
// content value its folder cache evicted, and its metadata is up to date.
#pragma once

#include "core/Types.h"

class FolderSizeReader;
struct FileInfo;

// Queues a content job on the tab's reader; 1 when queued, 0 when refused (an equal job
// is queued) or when the entry has no folder cache or lies on a network path.
int32 AddContentExtractionTask(FolderSizeReader& reader, FileInfo& entry);
