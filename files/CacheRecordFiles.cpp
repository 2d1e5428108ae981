// The footer of the central store's record files, and the records a cache folder holds.
#include "files/CacheRecordFiles.h"

#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/PBuffer.h"
#include "platform/DirectoryReader.h"
#include "platform/FileIO.h"

namespace {

constexpr uint32 kFooterTag = 0x68747046; // "Fpth" in reading order
// The length and the tag only; the path and its zero stand before them and vary in size.
constexpr int64 kFooterSize = 8;
// Longer paths are no paths of this system.
constexpr uint32 kLongestPath = 32768;

// The size of the footer at the end of the bytes; 0 when they end without one.
int64 footerSize(const uint8* bytes, int64 size)
{
    if (size < kFooterSize || ReadLittleEndian32(bytes + size - 4) != kFooterTag)
        return 0;
    // Held in 64 bits, so that adding to a damaged length cannot wrap round. A path of 5 bytes
    // makes a footer of 5 + 1 + 8 = 14; a length that reaches back past the first byte counts as
    // no footer.
    const int64 length = ReadLittleEndian32(bytes + size - 8);
    return length + 1 + kFooterSize <= size ? length + 1 + kFooterSize : 0;
}

// The folder path from the record file's footer; empty when it has none.
PString footerPath(const PString& recordPath)
{
    PString path;
    const int handle = platform::OpenFile(recordPath.String(), platform::kOpenRead);
    if (handle < 0)
        return path;
    uint8 footer[kFooterSize];
    const int64 size = platform::FileSizeOf(handle);
    // The last eight bytes are read first, and the path only when the tag is right, so the record
    // itself is not loaded.
    if (size >= kFooterSize && platform::SeekFile(handle, size - kFooterSize, 0) == size - kFooterSize
        && platform::ReadFile(handle, footer, kFooterSize) == kFooterSize && ReadLittleEndian32(footer + 4) == kFooterTag) {
        const uint32 length = ReadLittleEndian32(footer);
        // In a file of 100 bytes with a path of 12, the path starts at 79; its 13 bytes with the
        // zero end at 92, where the length begins.
        const int64 start = size - kFooterSize - 1 - int64(length);
        // The length comes from the file, so it is capped before it sizes the buffer; the test
        // below then turns the longer ones away.
        std::vector<char> text(size_t(std::min(length, kLongestPath)) + 1, 0);
        // A zero right after the text and none inside it show that the stored length and the path
        // agree. Otherwise the path stays empty, as for a file without a footer.
        if (length > 0 && length <= kLongestPath && start >= 0 && platform::SeekFile(handle, start, 0) == start
            && platform::ReadFile(handle, text.data(), int64(length) + 1) == int64(length) + 1
            && text[length] == 0 && std::memchr(text.data(), 0, length) == nullptr)
            path.SetTo(text.data());
    }
    platform::CloseFile(handle);
    return path;
}

} // namespace

void AppendCacheRecordFooter(PBuffer& record, const char* folderPath)
{
    // Null is written as an empty path of length 0, which footerPath reports like a missing
    // footer.
    const char* path = folderPath != nullptr ? folderPath : "";
    record.AddCString(path);
    record.AddUInt32(uint32(std::strlen(path))).AddUInt32(kFooterTag);
}

bool RenameCacheRecordFolder(const char* recordPath, const char* folderPath)
{
    PBuffer record;
    if (record.ReadFromFile(recordPath) != P_OK)
        return false;
    // Sets the position to where the old footer starts, or to the end when there is none, so that
    // the new footer follows the record directly.
    record.SetPosition(record.Size() - int32(footerSize(record.Data(), record.Size())));
    AppendCacheRecordFooter(record, folderPath);
    return record.WriteToFile(recordPath) == P_OK;
}

int32 CacheRecordIdOfName(const char* name)
{
    // Eight hexadecimal digits fill 32 bits, so the sum below cannot overflow.
    if (name == nullptr || name[0] == 0 || std::strlen(name) > 8)
        return 0;
    uint32 id = 0;
    for (const char* c = name; *c != 0; ++c) {
        // Lower-case digits are refused. With no leading zeros either, every id has exactly one
        // name.
        const char digit = *c;
        if (digit >= '0' && digit <= '9')
            id = id * 16 + uint32(digit - '0');
        else if (digit >= 'A' && digit <= 'F')
            id = id * 16 + uint32(digit - 'A' + 10);
        else
            return 0;
    }
    // Ids are positive 32-bit numbers, written without leading zeros.
    return name[0] != '0' && id <= uint32(INT32_MAX) ? int32(id) : 0;
}

std::vector<CacheRecordFile> ListCacheRecordFiles(const char* cacheFolder, bool readFooters)
{
    std::vector<CacheRecordFile> records;
    platform::DirectoryReader reader;
    // A folder that cannot be opened gives the same empty list as one without records.
    if (cacheFolder == nullptr || reader.Open(cacheFolder) != 0)
        return records;
    platform::DirEntry entry;
    while (reader.Next(entry) > 0) {
        const std::string name(entry.name);
        const int32 id = CacheRecordIdOfName(name.c_str());
        // Other files drop out by their names, "index.dat" among them, and so do folders that
        // happen to be named like an id.
        if (id <= 0 || entry.stat.kind != platform::EntryKind::File)
            continue;
        const PString recordPath = PString(cacheFolder).Plus("/").Plus(name.c_str());
        // Reading a footer means opening the file, so without readFooters the path stays empty and
        // the directory entry alone supplies the rest.
        records.push_back({id, readFooters ? footerPath(recordPath) : PString(), entry.stat.modifiedTime});
    }
    std::sort(records.begin(), records.end(), [](const CacheRecordFile& a, const CacheRecordFile& b) { return a.id < b.id; });
    return records;
}
