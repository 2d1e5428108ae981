// Turns what the directory reader found about one entry into a FileInfo.
#pragma once

#include "files/FileInfo.h"
#include "platform/DirectoryReader.h"

// FileFlags of an entry: folder (also a link to one), hidden (leading '.'), read-only
// (no write bit), device (devices, FIFOs, sockets), link, and indexed.
FileFlags FileFlagsFromStat(const char* name, const platform::EntryStat& stat);

// Fills every field but the cache and element pointers (zeroed). nowSeconds is
// LocalNowAsUtcSeconds(), read once per listing. The name goes into names, the listing's
// pool (a pool of its own when null).
void FillFileInfo(FileInfo& info, const char* name, const platform::EntryStat& stat, bool typeNames, int64 nowSeconds,
    NamePool* names = nullptr);
