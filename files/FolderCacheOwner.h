// What a folder cache asks of the content cache that owns it: the metadata writers that
// store a user's tag value in the file itself, and the stamps of the extractors.
#pragma once

#include "core/Types.h"

class FileCache;
struct MetadataValue;

class FolderCacheOwner {
public:
    virtual ~FolderCacheOwner() = default;

    // Hands the value to the first metadata writer whose file masks match the file's
    // name, for the file at fullPath. writerFound tells whether there was one; the
    // result is the writer's answer (0 or -4 stored), 0 without a writer.
    virtual status_t WriteMetadata(const FileCache& file, const char* fullPath, const MetadataValue& value,
        bool& writerFound) = 0;
    // The stamp of the extractor that fills the file's metadata or content; 0 when none.
    virtual uint32 ExtractorVersion(const FileCache& file, bool metadata) = 0;
};
