// Writing tags through a new file beside the original, renamed into place.
#include "extract/ID3v2Writer.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/FileIO.h"
#include "platform/FileOperations.h"

namespace {

constexpr int64 kHeaderSize = 10;
constexpr int64 kLargestTagSize = 0x0FFFFFFF;
// The audio is streamed across in blocks of this size.
constexpr int64 kCopyBlock = 1 << 20;

// Where the bytes after the ID3v2 tag at the start of the open file begin: 0 without a tag,
// -1 when the file cannot be read or its tag claims more bytes than the file holds.
int64 bytesAfterTag(int handle, int64 fileSize)
{
    uint8 bytes[kHeaderSize];
    const int64 got = platform::ReadFile(handle, bytes, kHeaderSize);
    if (got < 0)
        return -1;
    const std::optional<ID3v2Header> header = ParseID3v2Header(bytes, got);
    if (!header || header->majorVersion < 2 || header->majorVersion > 4)
        return 0;
    int64 end = kHeaderSize + header->tagSize;
    if (header->majorVersion == 4 && (header->flags & kID3v2HasFooter) != 0)
        end += kHeaderSize;
    return end <= fileSize ? end : -1;
}

bool copyRange(int from, int64 start, int64 count, int to)
{
    if (platform::SeekFile(from, start, 0) != start)
        return false;
    std::unique_ptr<uint8[]> block(new (std::nothrow) uint8[size_t(kCopyBlock)]);
    if (block == nullptr)
        return false;
    while (count > 0) {
        const int64 wanted = std::min(count, kCopyBlock);
        if (platform::ReadFile(from, block.get(), wanted) != wanted || platform::WriteFile(to, block.get(), wanted) != wanted)
            return false;
        count -= wanted;
    }
    return true;
}

// Replaces the file's tag (or puts head in front when it has none) by head: the new file is
// written beside the original, synced, and renamed over it. An empty head on a file without
// a tag changes nothing.
int32 replaceTag(const char* path, const std::vector<uint8>& head)
{
    // A link stays a link: the file it names is the one rewritten.
    std::string target;
    if (path == nullptr || !platform::ResolvePath(path, target))
        return -1;
    const int original = platform::OpenFile(target.c_str(), platform::kOpenReadWrite);
    if (original < 0)
        return -1;
    const int64 fileSize = platform::FileSizeOf(original);
    const int64 audioStart = fileSize >= 0 ? bytesAfterTag(original, fileSize) : -1;
    // A tag that claims more than the file holds, or nothing to take off: the file stays.
    if (audioStart < 0 || (audioStart == 0 && head.empty())) {
        platform::CloseFile(original);
        return audioStart < 0 ? -1 : 0;
    }

    char tempPath[4096];
    const int temp = platform::CreateTempFileBeside(target.c_str(), tempPath, sizeof tempPath);
    if (temp < 0) {
        platform::CloseFile(original);
        return -1;
    }
    const int permissions = platform::FilePermissions(target.c_str());
    bool ok = permissions < 0 || platform::SetFilePermissions(temp, permissions);
    ok = ok && (head.empty() || platform::WriteFile(temp, head.data(), int64(head.size())) == int64(head.size()));
    ok = ok && copyRange(original, audioStart, fileSize - audioStart, temp);
    ok = ok && platform::SyncFile(temp);
    ok = platform::CloseFile(temp) && ok;
    ok = ok && platform::RenameFile(tempPath, target.c_str());
    platform::CloseFile(original);
    if (!ok) {
        platform::RemoveFile(tempPath);
        return -1;
    }
    return 0;
}

} // namespace

int64 ID3v2FramesSize(const ID3v2Tag& tag)
{
    int64 size = 0;
    for (const ID3v2Frame& frame : tag.frames)
        size += frame.Size() + kHeaderSize;
    return size;
}

void WriteID3v2HeaderTo(const ID3v2Header& header, std::vector<uint8>& out)
{
    out.insert(out.end(), header.signature, header.signature + 3);
    out.push_back(header.majorVersion);
    out.push_back(header.revision);
    out.push_back(header.flags);
    const std::array<uint8, 4> size = BigEndianBytes(SyncsafeEncode(uint32(header.tagSize)));
    out.insert(out.end(), size.begin(), size.end());
}

void WriteID3v2FrameTo(const ID3v2Frame& frame, std::vector<uint8>& out)
{
    out.insert(out.end(), frame.id, frame.id + 4);
    const std::array<uint8, 4> size = BigEndianBytes(uint32(frame.Size()));
    out.insert(out.end(), size.begin(), size.end());
    out.push_back(frame.flags[0]);
    out.push_back(frame.flags[1]);
    out.insert(out.end(), frame.data.begin(), frame.data.end());
}

int32 WriteID3v2Tag(const char* path, ID3v2Tag* tag)
{
    if (tag == nullptr)
        return -2;
    const int64 tagSize = ID3v2FramesSize(*tag) + kID3v2Padding;
    if (tagSize > kLargestTagSize)
        return -1;
    tag->header = ID3v2Header();
    tag->header.tagSize = int32(tagSize);

    std::vector<uint8> head;
    head.reserve(size_t(kHeaderSize + tagSize));
    WriteID3v2HeaderTo(tag->header, head);
    for (const ID3v2Frame& frame : tag->frames)
        WriteID3v2FrameTo(frame, head);
    head.resize(head.size() + kID3v2Padding, 0);
    return replaceTag(path, head);
}

int32 RemoveID3v2Tag(const char* path)
{
    return replaceTag(path, {});
}
