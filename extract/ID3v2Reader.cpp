// Reading ID3v2 tags: the header, the frame walk and the tag's frame list.
#include "extract/ID3v2Tag.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "extract/ID3v2Content.h"
#include "extract/ID3v2FrameForm.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"

namespace {

constexpr int64 kHeaderSize = 10;

void reportOpenFailure(int error)
{
    std::fprintf(stderr, "Error opening file: %s\n", std::strerror(error));
}

// Frame ids are made of capital letters and digits, so "TIT2" passes, while a zero padding byte or
// a small letter does not.
bool isFrameIdCharacter(uint8 c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The tag from a buffer holding its header and the first 'available' bytes of the file; a
// tag cut short by the end of the file keeps the frames that fit.
std::unique_ptr<ID3v2Tag> tagFromBytes(const uint8* buffer, int64 available)
{
    // Parsed here even when the caller has done so, since this copy is changed below: it receives
    // the extended header's size before it goes into the tag.
    std::optional<ID3v2Header> header = ParseID3v2Header(buffer, available);
    if (!header || header->VersionCode() == 0)
        return nullptr;
    const int32 versionCode = header->VersionCode();
    // The smaller of what is there and what the header claims. With 500 bytes available and a
    // tagSize of 1000, tagEnd is 500 and 490 bytes remain after the header.
    const int64 tagEnd = std::min<int64>(available, kHeaderSize + header->tagSize);
    const uint8* tagBytes = buffer + kHeaderSize;
    int64 tagLength = std::max<int64>(0, tagEnd - kHeaderSize);

    // ID3v2.3 unsynchronises the whole tag, extended header included; ID3v2.4 each frame.
    std::vector<uint8> plain;
    const bool unsynchronised = (header->flags & kID3v2Unsynchronised) != 0;
    // This has to come before the extended header and the frames are measured, because in ID3v2.3
    // their sizes and offsets count the bytes without the inserted zeros.
    if (unsynchronised && versionCode == 1) {
        plain = ResynchronisedID3v2Bytes(tagBytes, tagLength);
        // From here tagBytes points into plain, which must live until the frame walk ends. The
        // frames copy their data, so the finished tag does not depend on it.
        tagBytes = plain.data();
        tagLength = int64(plain.size());
    }

    int64 framesStart = 0;
    // The size field takes four bytes, so a shorter tag is not asked for one and its
    // extendedHeaderSize stays 0.
    if ((header->flags & kID3v2HasExtendedHeader) != 0 && tagLength >= 4) {
        // The ID3v2.4 size counts its own four bytes and is synchsafe; ID3v2.3's does not.
        if (versionCode == 2) {
            header->extendedHeaderSize = int32(SyncsafeDecode(tagBytes));
            framesStart = header->extendedHeaderSize;
        } else {
            // The cap keeps a size above 0x7FFFFFFF from turning negative in an int32. Such a
            // value still lies beyond any tag length, so the check below ends with no frames.
            header->extendedHeaderSize = int32(std::min<uint64>(ReadBigEndian(tagBytes, 4), 0x7FFFFFFF));
            framesStart = 4 + int64(header->extendedHeaderSize);
        }
    }

    auto tag = std::make_unique<ID3v2Tag>();
    tag->header = *header;
    // A tag whose extended header fills or overruns it is still a tag: the caller gets the header
    // and an empty frame list, not null.
    if (framesStart >= tagLength)
        return tag;
    const uint8* area = tagBytes + framesStart;
    const int64 areaSize = tagLength - framesStart;
    int64 offset = 0;
    // Each call to ParseID3v2Frame either moves offset by at least the ten header bytes or leaves
    // it alone. No frame with offset moved means one frame was left out and the walk goes on; no
    // frame with offset unchanged means the end. Testing only for a missing frame would lose all
    // frames after one that cannot be converted.
    while (offset < areaSize) {
        const int64 before = offset;
        std::optional<ID3v2Frame> frame =
            ParseID3v2Frame(area, areaSize, offset, versionCode, unsynchronised && versionCode == 2);
        if (frame)
            tag->frames.Append(std::move(*frame));
        else if (offset == before)
            break;
    }
    return tag;
}

} // namespace

// Seven bits from each byte: 00 00 02 01 gives 2 * 128 + 1 = 257, where a plain big-endian reading
// would give 513.
uint32 SyncsafeDecode(const uint8* bytes)
{
    return uint32(bytes[0]) << 21 | uint32(bytes[1]) << 14 | uint32(bytes[2]) << 7 | uint32(bytes[3]);
}

// Spreads the value so that the top bit of each byte stays clear, each group of seven bits moving
// one place further than the one below it. 257 becomes 0x0201, and bits from 2^28 up are dropped.
uint32 SyncsafeEncode(uint32 value)
{
    return (value & 0x7F) | (value & 0x3F80) << 1 | (value & 0x1FC000) << 2 | (value & 0xFE00000) << 3;
}

// Earlier bytes end up higher: 00 00 01 02 gives 258. The loop stops after eight bytes, all that a
// uint64 holds, and a count of 0 or less gives 0.
uint64 ReadBigEndian(const uint8* bytes, int32 count)
{
    uint64 value = 0;
    for (int32 i = 0; i < count && i < 8; ++i)
        value = value << 8 | bytes[i];
    return value;
}

std::array<uint8, 4> BigEndianBytes(uint32 value)
{
    return {uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), uint8(value)};
}

// The loaders take 0 as a reason to return no tag, and ParseID3v2Frame takes 2 as the sign to
// decode synchsafe sizes and convert the frame.
int32 ID3v2Header::VersionCode() const
{
    return majorVersion == 3 ? 1 : majorVersion == 4 ? 2 : 0;
}

bool HasID3v2Signature(const uint8* buffer, int64 length)
{
    return buffer != nullptr && length >= 3 && std::memcmp(buffer, "ID3", 3) == 0;
}

std::optional<ID3v2Header> ParseID3v2Header(const uint8* buffer, int64 length)
{
    // The length test also catches the negative result of a failed read, which both file readers
    // pass on unchecked. A null buffer is caught by the signature test.
    if (length < kHeaderSize || !HasID3v2Signature(buffer, length))
        return std::nullopt;
    ID3v2Header header;
    header.majorVersion = buffer[3];
    header.revision = buffer[4];
    header.flags = buffer[5];
    // Bytes 6 to 9 hold the size, synchsafe in both versions. Four such bytes always fit an int32
    // without turning negative.
    header.tagSize = int32(SyncsafeDecode(buffer + 6));
    return header;
}

std::optional<ID3v2Header> ReadID3v2Header(const char* path)
{
    const int handle = platform::OpenRegularFile(path, platform::kAccessRead, false, false);
    // A negative handle carries the error number with its sign turned, so it is negated again for
    // the message.
    if (handle < 0) {
        reportOpenFailure(-handle);
        return std::nullopt;
    }
    uint8 bytes[kHeaderSize];
    const int64 got = platform::ReadFile(handle, bytes, kHeaderSize);
    platform::CloseFile(handle);
    return ParseID3v2Header(bytes, got);
}

std::unique_ptr<ID3v2Tag> LoadID3v2Tag(const char* path)
{
    const int handle = platform::OpenRegularFile(path, platform::kAccessRead, false, false);
    if (handle < 0) {
        reportOpenFailure(-handle);
        return nullptr;
    }
    // The handle is opened and closed here; LoadID3v2TagFromHandle leaves it open on every path,
    // for callers that have more to read.
    std::unique_ptr<ID3v2Tag> tag = LoadID3v2TagFromHandle(handle);
    platform::CloseFile(handle);
    return tag;
}

std::unique_ptr<ID3v2Tag> LoadID3v2TagFromHandle(int handle)
{
    uint8 headerBytes[kHeaderSize];
    // The caller may have read from the handle already, so the position is set back to the start.
    // The second read below relies on following directly after the header.
    if (platform::SeekFile(handle, 0, 0) != 0)
        return nullptr;
    const std::optional<ID3v2Header> header =
        ParseID3v2Header(headerBytes, platform::ReadFile(handle, headerBytes, kHeaderSize));
    const int64 fileSize = platform::FileSizeOf(handle);
    if (!header || header->VersionCode() == 0 || fileSize < kHeaderSize)
        return nullptr;
    // Never more than the file holds, whatever the header claims.
    const int64 wanted = std::min<int64>(kHeaderSize + header->tagSize, fileSize);
    // At least ten bytes, because the file size was checked above and tagSize is not negative, so
    // the header copied below fits. With nothrow a failed allocation gives null and a message
    // instead of an exception.
    std::unique_ptr<uint8[]> buffer(new (std::nothrow) uint8[size_t(wanted)]);
    if (buffer == nullptr) {
        std::fprintf(stderr, "Could not allocate buffer: %s\n", std::strerror(ENOMEM));
        return nullptr;
    }
    std::memcpy(buffer.get(), headerBytes, kHeaderSize);
    // The header is already in place, so only the rest is read, behind it. A short read is
    // accepted and its count passed on, which limits the frame walk to the bytes that arrived.
    const int64 got = platform::ReadFile(handle, buffer.get() + kHeaderSize, wanted - kHeaderSize);
    if (got < 0)
        return nullptr;
    return tagFromBytes(buffer.get(), kHeaderSize + got);
}

std::unique_ptr<ID3v2Tag> LoadID3v2TagFromBuffer(const uint8* buffer, int64 length)
{
    const std::optional<ID3v2Header> header = ParseID3v2Header(buffer, length);
    // Stricter than reading from a file: with a tagSize of 1000 the buffer must hold 1010 bytes,
    // or there is no tag at all.
    if (!header || header->VersionCode() == 0 || length < kHeaderSize + int64(header->tagSize))
        return nullptr;
    // The tag's own length is passed, not the buffer's, so whatever follows the tag is not walked
    // as frames.
    return tagFromBytes(buffer, kHeaderSize + header->tagSize);
}

std::optional<ID3v2Frame> ParseID3v2Frame(const uint8* area, int64 areaSize, int64& offset, int32 versionCode,
    bool tagUnsynchronised)
{
    // Fewer than ten bytes left cannot hold a frame header, so offset stays and the walk ends.
    if (area == nullptr || offset < 0 || areaSize - offset < kHeaderSize)
        return std::nullopt;
    const uint8* at = area + offset;
    for (int i = 0; i < 4; ++i) {
        // Zero bytes are padding; anything else that is no frame id ends the frames too.
        if (!isFrameIdCharacter(at[i]))
            return std::nullopt;
    }
    // The versions differ in how the size is stored. The bytes 00 00 02 01 mean 257 in ID3v2.4 and
    // 513 in ID3v2.3; the wrong reading would put the next frame's start in the wrong place.
    const int64 size = versionCode == 2 ? int64(SyncsafeDecode(at + 4)) : int64(ReadBigEndian(at + 4, 4));
    // Checked before anything is copied and before offset moves, so a frame running past the area
    // counts as the end.
    if (size > areaSize - offset - kHeaderSize)
        return std::nullopt;

    ID3v2Frame frame;
    std::memcpy(frame.id, at, 4);
    frame.flags[0] = at[8];
    frame.flags[1] = at[9];
    frame.data.assign(at + kHeaderSize, at + kHeaderSize + size);
    // Moved before the conversion, so that a frame refused by BringID3v2FrameToVersion3 is stepped
    // over and not taken for the end of the frames.
    offset += kHeaderSize + size;
    if (versionCode == 2 && !BringID3v2FrameToVersion3(frame, tagUnsynchronised))
        return std::nullopt;
    return frame;
}

// Compares four characters at most, as id has no terminating zero. A shorter frameId does not
// match an id of four characters.
bool ID3v2Frame::HasID(const char* frameId) const
{
    return frameId != nullptr && std::strncmp(id, frameId, 4) == 0;
}

std::span<const uint8> ID3v2Frame::Content() const
{
    if ((flags[1] & (kID3v2FrameCompressed | kID3v2FrameEncrypted)) != 0)
        return {};
    std::span<const uint8> content(data);
    // Compressed and encrypted frames have left above, so neither a size nor a method byte can
    // stand in front and the group byte is the first. An empty frame has none to skip.
    if ((flags[1] & kID3v2FrameGrouped) != 0)
        content = content.empty() ? content : content.subspan(1);
    return content;
}

ID3v2Frame& ID3v2FrameList::Append(ID3v2Frame frame)
{
    return fFrames.emplace_back(std::move(frame));
}

ID3v2Frame* ID3v2Tag::FindFrame(const char* id)
{
    for (ID3v2Frame& frame : frames) {
        if (frame.HasID(id))
            return &frame;
    }
    return nullptr;
}

const ID3v2Frame* ID3v2Tag::FindFrame(const char* id) const
{
    // The cast only serves to share the search, which changes nothing in the tag; the result is
    // const again for the caller.
    return const_cast<ID3v2Tag*>(this)->FindFrame(id);
}

ID3v2Frame* ID3v2Tag::FindComment()
{
    // Other programs keep their data in comments of their own description (iTunes' gapless
    // "iTunSMPB", for one), often before the user's.
    for (ID3v2Frame& frame : frames) {
        if (!frame.HasID("COMM"))
            continue;
        // A COMM frame that cannot be parsed is passed over like one with a description, and the
        // search goes on.
        const std::optional<ID3v2CommentContent> comment = ParseID3v2CommentFrame(&frame);
        if (comment && comment->Description().empty())
            return &frame;
    }
    return nullptr;
}

namespace {

const ID3v2Frame* frameOf(const ID3v2Tag* tag, const char* id)
{
    return tag != nullptr ? tag->FindFrame(id) : nullptr;
}

} // namespace

const ID3v2Frame* ID3v2TitleFrame(const ID3v2Tag* tag) { return frameOf(tag, "TIT2"); }
const ID3v2Frame* ID3v2ArtistFrame(const ID3v2Tag* tag) { return frameOf(tag, "TPE1"); }
const ID3v2Frame* ID3v2AlbumFrame(const ID3v2Tag* tag) { return frameOf(tag, "TALB"); }
const ID3v2Frame* ID3v2AlbumArtistFrame(const ID3v2Tag* tag) { return frameOf(tag, "TPE2"); }
const ID3v2Frame* ID3v2GenreFrame(const ID3v2Tag* tag) { return frameOf(tag, "TCON"); }
const ID3v2Frame* ID3v2TrackFrame(const ID3v2Tag* tag) { return frameOf(tag, "TRCK"); }
// Looks for TYER alone. ConvertID3v2FramesToVersion3 makes that frame from a TDRC, and the loaders
// above do not call it.
const ID3v2Frame* ID3v2YearFrame(const ID3v2Tag* tag) { return frameOf(tag, "TYER"); }
const ID3v2Frame* ID3v2CommentFrame(const ID3v2Tag* tag)
{
    // Goes through FindComment and not frameOf, which would return the first COMM frame whatever
    // its description.
    return tag != nullptr ? const_cast<ID3v2Tag*>(tag)->FindComment() : nullptr;
}
const ID3v2Frame* ID3v2DiscNumberFrame(const ID3v2Tag* tag) { return frameOf(tag, "TPOS"); }
const ID3v2Frame* ID3v2ComposerFrame(const ID3v2Tag* tag) { return frameOf(tag, "TCOM"); }
const ID3v2Frame* ID3v2PictureFrame(const ID3v2Tag* tag) { return frameOf(tag, "APIC"); }
