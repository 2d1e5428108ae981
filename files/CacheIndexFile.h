// "index.dat" of the central cache folder: which folder's record is the file named by
// which id ('INDX', version 1: the count, the ids, then the zero-terminated paths).
#pragma once

#include <vector>

#include "core/Types.h"

class PBuffer;
struct ContentCacheIndexEntry;

// Parses an index. False, with entries and nextId unchanged, for data that is too short,
// foreign or of another version. Otherwise entries are replaced: the count is bounded by
// the data; ids of 0 or less, the largest int32 (it leaves no next id), repeated ids and
// ids whose path is missing are dropped; nextId becomes the largest id plus 1 (1 for none).
// whole, when given, tells whether the data held every entry its count announced.
bool ParseCacheIndex(const uint8* data, int64 size, std::vector<ContentCacheIndexEntry>& entries, int32& nextId,
    bool* whole = nullptr);
void WriteCacheIndex(const std::vector<ContentCacheIndexEntry>& entries, PBuffer& buffer);
