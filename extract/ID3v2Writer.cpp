// Writing tags through a new file beside the original, renamed into place.
#include "extract/ID3v2Writer.h"

#include <cstring>
#include <memory>
#include <string>

#include "extract/ID3v2Version3Frames.h"
#include "platform/FileIO.h"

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

// Copies from start to the end of the file, however long it is by then.
bool copyToEnd(int from, int64 start, int to)
{
    if (platform::SeekFile(from, start, 0) != start)
        return false;
    std::unique_ptr<uint8[]> block(new (std::nothrow) uint8[size_t(kCopyBlock)]);
    if (block == nullptr)
        return false;
    for (;;) {
        const int64 got = platform::ReadFile(from, block.get(), kCopyBlock);
        if (got < 0 || (got > 0 && platform::WriteFile(to, block.get(), got) != got))
            return false;
        if (got < kCopyBlock)
            return true;
    }
}

std::function<void(ID3v2EditMoment, const char*)>& editHook()
{
    static std::function<void(ID3v2EditMoment, const char*)> hook;
    return hook;
}

void callHook(ID3v2EditMoment moment, const std::string& path)
{
    if (editHook())
        editHook()(moment, path.c_str());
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

ID3v2FileEdit::ID3v2FileEdit(const char* path)
{
    if (path == nullptr || !platform::ResolvePath(path, fTarget))
        return;
    fHandle = platform::OpenFile(fTarget.c_str(), platform::kOpenReadWrite);
    if (fHandle >= 0 && platform::IdentifyAt(fHandle, "", fOpened) != 0) {
        platform::CloseFile(fHandle);
        fHandle = -1;
    }
    if (fHandle >= 0)
        callHook(kID3v2EditOpened, fTarget);
}

ID3v2FileEdit::~ID3v2FileEdit()
{
    if (fHandle >= 0)
        platform::CloseFile(fHandle);
}

std::unique_ptr<ID3v2Tag> ID3v2FileEdit::LoadTag()
{
    return fHandle >= 0 ? LoadID3v2TagFromHandle(fHandle) : nullptr;
}

// Replaces the file's tag (or puts head in front when it has none) by head: the new file is
// written beside the original, synced, and renamed over it. An empty head on a file without
// a tag changes nothing.
int32 ID3v2FileEdit::replaceTag(const std::vector<uint8>& head)
{
    if (fHandle < 0 || platform::SeekFile(fHandle, 0, 0) != 0)
        return -1;
    const int64 fileSize = platform::FileSizeOf(fHandle);
    const int64 audioStart = fileSize >= 0 ? bytesAfterTag(fHandle, fileSize) : -1;
    // A tag that claims more than the file holds, or nothing to take off: the file stays.
    if (audioStart < 0 || (audioStart == 0 && head.empty()))
        return audioStart < 0 ? -1 : 0;

    char tempPath[4096];
    const int temp = platform::CreateTempFileBeside(fTarget.c_str(), tempPath, sizeof tempPath);
    if (temp < 0)
        return -1;
    bool ok = platform::CopyOwnerAndAttributes(fHandle, temp);
    ok = ok && (head.empty() || platform::WriteFile(temp, head.data(), int64(head.size())) == int64(head.size()));
    ok = ok && copyToEnd(fHandle, audioStart, temp);
    ok = ok && platform::SyncFile(temp);
    if (ok)
        callHook(kID3v2EditWritten, fTarget);
    // Whatever happened to the path since it was opened (another program saved, appended to,
    // replaced or removed the file), its bytes are not to be lost under ours.
    platform::FileIdentity now;
    ok = ok && platform::IdentifyPath(fTarget.c_str(), now) == 0 && platform::SameIdentity(fOpened, now);
    // The temporary stays open, and so locked against removal as stale, until it is in place.
    ok = ok && platform::RenameFile(tempPath, fTarget.c_str());
    if (!ok)
        platform::RemoveFile(tempPath);
    platform::CloseFile(temp);
    return ok ? 0 : -1;
}

int32 ID3v2FileEdit::WriteTag(ID3v2Tag* tag)
{
    if (tag == nullptr)
        return -2;
    ConvertID3v2FramesToVersion3(*tag);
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
    return replaceTag(head);
}

int32 ID3v2FileEdit::RemoveTag()
{
    return replaceTag({});
}

int32 WriteID3v2Tag(const char* path, ID3v2Tag* tag)
{
    if (tag == nullptr)
        return -2;
    ID3v2FileEdit edit(path);
    return edit.WriteTag(tag);
}

int32 RemoveID3v2Tag(const char* path)
{
    ID3v2FileEdit edit(path);
    return edit.RemoveTag();
}

void SetID3v2EditHook(std::function<void(ID3v2EditMoment moment, const char* path)> hook)
{
    editHook() = std::move(hook);
}
