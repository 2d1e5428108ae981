// Paths of index records (the drive's root, then the folder names up from the record) and
// the search for part of a name, which runs over the pool of names rather than the records.
#include "browser/FileSearchIndex.h"

#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Room for the records of a build that finds what the last one found; more grows in large
// steps, so that a big disk is not copied record by record.
constexpr int32 kFolderGrowthStep = 20000;
constexpr int32 kFileGrowthStep = 100000;

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c;
}

// The first place in [at, end) where pattern (length bytes, at least one, its ASCII letters
// in lower case) begins, in any case of the ASCII letters; null when there is none.
const char* findIgnoringCase(const char* at, const char* end, const char* pattern, size_t length)
{
    if (end - at < std::ptrdiff_t(length))
        return nullptr;
    const char* const lastStart = end - length;
    const char first = pattern[0];
    const auto matchesAt = [pattern, length](const char* place) {
        for (size_t i = 1; i < length; ++i) {
            if (lowerAscii(place[i]) != pattern[i])
                return false;
        }
        return true;
    };
#if defined(__SSE2__)
    // Sixteen places at a time are tested for the first byte; setting bit 5 of every byte
    // makes both cases of a letter equal its lower case (and no other byte).
    const bool letter = first >= 'a' && first <= 'z';
    const __m128i wanted = _mm_set1_epi8(first);
    const __m128i fold = _mm_set1_epi8(letter ? 0x20 : 0);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        uint32 candidates = uint32(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, fold), wanted)));
        for (; candidates != 0; candidates &= candidates - 1) {
            const char* place = at + __builtin_ctz(candidates);
            if (place > lastStart)
                return nullptr;
            if (matchesAt(place))
                return place;
        }
    }
#endif
    for (; at <= lastStart; ++at) {
        if (lowerAscii(*at) == first && matchesAt(at))
            return at;
    }
    return nullptr;
}

} // namespace

FileSearchIndex::FileSearchIndex()
{
    folders.SetGrowthStep(kFolderGrowthStep);
    files.SetGrowthStep(kFileGrowthStep);
}

FileSearchIndex::~FileSearchIndex()
{
    if (names != nullptr)
        names->Release();
}

void FileSearchIndex::Reset(int32 folderCapacity, int32 fileCapacity)
{
    // The records kept for their room let go of the last build's names.
    for (ScanFolderRecord& folder : folders)
        folder.name = FileName();
    for (ScanEntryRecord& record : files)
        record.info.name = FileName();
    folders.SetCount(0);
    files.SetCount(0);
    drives.SetCount(0);
    if (names != nullptr)
        names->Release();
    names = NamePool::Create(false);
    // Left raw: a page is touched only when a record lands on it.
    folders.Reserve(folderCapacity);
    files.Reserve(fileCapacity);
}

PString FileSearchIndex::PathOf(const ScanEntryRecord& record) const
{
    const int32 position = int32(&record - files.Items());
    PString path;
    for (const FileSearchDrive& drive : drives)
        if (drive.firstFile <= position)
            path = drive.root;
    std::vector<const char*> names{record.info.name};
    for (int32 folder = record.folder; folder > 0 && folder <= folders.Count(); folder = folders[folder - 1].parent)
        names.push_back(folders[folder - 1].name);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.EndsWith("/"))
            path.Append("/");
        path.Append(*name);
    }
    return path;
}

// The names lie in the pool one record after another, in the order of files: the pool's
// text is searched as a whole, and a place found is matched to its record by walking the
// record headers from the last one (one pass over a few bytes a name, not over the
// records).
void FileSearchIndex::FindNamesContaining(const char* text, TArray<const ScanEntryRecord*>& hits, const char* stop) const
{
    std::string pattern(text);
    for (char& c : pattern)
        c = lowerAscii(c);
    if (pattern.empty()) {
        for (const ScanEntryRecord& record : files)
            hits.Add(&record);
        return;
    }
    if (names == nullptr)
        return;
    int32 index = 0;
    for (const NamePool::Block& block : names->Blocks()) {
        if (stop != nullptr && __atomic_load_n(stop, __ATOMIC_RELAXED) != 0)
            return;
        const char* record = block.begin;
        const char* at = block.begin;
        for (;;) {
            const char* found = findIgnoringCase(at, block.end, pattern.data(), pattern.size());
            const char* limit = found != nullptr ? found : block.end;
            const char* next = record < block.end ? names->NextRecord(record) : block.end;
            while (record < block.end && next <= limit) {
                record = next;
                next = record < block.end ? names->NextRecord(record) : block.end;
                ++index;
            }
            if (found == nullptr || index >= files.Count())
                break;
            // A place in the record's header, or past its name, is no hit.
            const char* name = NamePool::TextOfRecord(record);
            if (found >= name && found + pattern.size() <= name + std::strlen(name)) {
                hits.Add(&files[index]);
                record = at = next;
                ++index;
            } else {
                at = found + 1;
            }
        }
    }
}
