// The record files of the central cache folder, one per folder, named by the folder's id in
// upper-case hexadecimal. Each ends with a footer that names its folder, so that a lost or
// damaged "index.dat" can be rebuilt from the records: the path, its zero, the path's
// length (32-bit) and the bytes "Fpth". Readers of the 'FOLD' record stop before it.
#pragma once

#include <vector>

#include "core/PString.h"
#include "core/Types.h"

class PBuffer;

void AppendCacheRecordFooter(PBuffer& record, const char* folderPath);
// The record file's footer (added where it has none) names the folder from now on: its
// folder moved. False when the file cannot be read or written.
bool RenameCacheRecordFolder(const char* recordPath, const char* folderPath);

struct CacheRecordFile {
    int32 id = 0;
    // From the footer; empty for a record written without one.
    PString folderPath;
    int64 modified = 0;
};

// The id a record file's name stands for ("1A" gives 26), or 0 for any other name.
int32 CacheRecordIdOfName(const char* name);
// Every record file of the folder, by ascending id; their footers are read when asked.
std::vector<CacheRecordFile> ListCacheRecordFiles(const char* cacheFolder, bool readFooters);
