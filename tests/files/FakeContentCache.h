// A content cache stand-in for the folder caches: a metadata writer with a scripted answer
// that records what it was asked to write, and fixed extractor stamps.
#pragma once

#include <string>
#include <vector>

#include "files/FileCache.h"
#include "files/FolderCacheOwner.h"
#include "files/MetadataValue.h"

class FakeContentCache : public FolderCacheOwner {
public:
    struct Write {
        std::string path;
        std::string name;
        int16 type;
        std::string text;
        int64 integer;
        double real;
    };

    status_t WriteMetadata(const FileCache&, const char* fullPath, const MetadataValue& value,
        bool& writerFound) override
    {
        writerFound = hasWriter;
        if (!hasWriter)
            return P_OK;
        Write write{fullPath, value.name, value.type, "", 0, 0};
        if (value.type == MetadataValue::kText)
            write.text = value.value.text != nullptr ? value.value.text : "";
        else if (value.type == MetadataValue::kInteger)
            write.integer = value.value.integer;
        else if (value.type == MetadataValue::kDouble)
            write.real = value.value.real;
        writes.push_back(write);
        return answer;
    }

    uint32 ExtractorVersion(const FileCache&, bool metadata) override
    {
        return metadata ? metadataStamp : contentStamp;
    }

    bool hasWriter = true;
    status_t answer = 0;
    uint32 metadataStamp = 0;
    uint32 contentStamp = 0;
    std::vector<Write> writes;
};
