// Reading and writing "index.dat".
#include "files/CacheIndexFile.h"

#include <cstring>
#include <unordered_set>

#include "core/ByteOrder.h"
#include "core/PBuffer.h"
#include "files/ContentCache.h"

namespace {

constexpr uint32 kIndexTag = 0x58444E49; // "INDX" in reading order
constexpr uint32 kIndexVersion = 1;

} // namespace

bool ParseCacheIndex(const uint8* data, int64 size, std::vector<ContentCacheIndexEntry>& entries, int32& nextId,
    bool* whole)
{
    if (whole != nullptr)
        *whole = false;
    if (data == nullptr || size < 8 || ReadLittleEndian32(data) != kIndexTag
        || ReadLittleEndian32(data + 4) != kIndexVersion)
        return false;
    // Data of 8 to 11 bytes has a valid head but no count. It parses as an empty index, with whole
    // left false.
    const uint32 storedCount = size >= 12 ? ReadLittleEndian32(data + 8) : 0;
    // Every entry takes four bytes of id and at least the zero of its path.
    const int64 possible = (size - 12) / 5;
    // Limits the count before memory is reserved for it: 32 bytes that announce 1000 entries can
    // hold (32 - 12) / 5 = 4.
    const int64 count = int64(storedCount) < possible ? int64(storedCount) : (possible > 0 ? possible : 0);

    std::vector<int32> ids;
    ids.reserve(size_t(count));
    for (int64 i = 0; i < count; ++i)
        ids.push_back(int32(ReadLittleEndian32(data + 12 + 4 * i)));

    // Cleared only now, after the last way to return false, so a refused index leaves the caller's
    // entries alone.
    entries.clear();
    std::unordered_set<int32> seen;
    int32 largest = 0;
    int64 at = 12 + 4 * count;
    int64 pathsRead = 0;
    for (int64 i = 0; i < count && at < size; ++i) {
        const uint8* path = data + at;
        // The search stops at the data's end; a last path without its zero ends the loop and is
        // not taken.
        const void* end = std::memchr(path, 0, size_t(size - at));
        if (end == nullptr)
            break;
        // Counted before the id is judged: whole is about the data being complete, so a dropped
        // entry does not make it false.
        ++pathsRead;
        const int64 length = static_cast<const uint8*>(end) - path;
        at += length + 1;
        // Ids and paths are paired by their position. Of repeated ids the first one counts.
        const int32 id = ids[size_t(i)];
        // The largest id would leave no next id.
        if (id <= 0 || id == INT32_MAX || !seen.insert(id).second || length == 0)
            continue;
        ContentCacheIndexEntry entry;
        entry.path = PString(reinterpret_cast<const char*>(path));
        entry.id = id;
        entries.push_back(entry);
        if (id > largest)
            largest = id;
    }
    nextId = largest + 1;
    if (whole != nullptr)
        *whole = size >= 12 && int64(storedCount) == count && pathsRead == count;
    return true;
}

void WriteCacheIndex(const std::vector<ContentCacheIndexEntry>& entries, PBuffer& buffer)
{
    buffer.AddUInt32(kIndexTag).AddUInt32(kIndexVersion).AddInt32(int32(entries.size()));
    // All ids come before the first path, in the same order, as the parser pairs them by position.
    for (const ContentCacheIndexEntry& entry : entries)
        buffer.AddInt32(entry.id);
    for (const ContentCacheIndexEntry& entry : entries)
        buffer.AddString(entry.path);
}
