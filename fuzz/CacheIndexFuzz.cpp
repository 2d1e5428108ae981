// Fuzzes the reader of "index.dat": any bytes parse or are refused, every entry read has a
// positive id of its own and a path, the next id lies above them all, and what the writer
// makes of the entries reads back the same.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/PBuffer.h"
#include "files/CacheIndexFile.h"
#include "files/ContentCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<ContentCacheIndexEntry> entries;
    int32 nextId = 1;
    if (!ParseCacheIndex(data, int64(size), entries, nextId))
        return 0;
    std::unordered_set<int32> ids;
    for (const ContentCacheIndexEntry& entry : entries) {
        if (entry.id <= 0 || entry.id >= nextId || !ids.insert(entry.id).second || entry.path.IsEmpty())
            __builtin_trap();
    }
    PBuffer buffer;
    WriteCacheIndex(entries, buffer);
    std::vector<ContentCacheIndexEntry> again;
    int32 againNext = 0;
    if (!ParseCacheIndex(buffer.Data(), buffer.Position(), again, againNext) || again.size() != entries.size()
        || againNext != nextId)
        __builtin_trap();
    for (size_t i = 0; i < again.size(); ++i) {
        if (again[i].id != entries[i].id || !again[i].path.Equals(entries[i].path.String()))
            __builtin_trap();
    }
    return 0;
}
