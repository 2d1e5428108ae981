// ID3v2 tags at the start of MP3 files: the header, the frames and the tag that holds them,
// and reading them from a file or from a buffer that holds the file's beginning.
// ID3v2.3 and ID3v2.4 tags are read. Frames are kept in ID3v2.3 form whatever the tag's
// version (see ParseID3v2Frame), the form in which tags are written back.
#pragma once

#include <array>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/Types.h"

// Four bytes of 7 bits each, most significant first, to the value; and back (value < 2^28).
uint32 SyncsafeDecode(const uint8* bytes);
uint32 SyncsafeEncode(uint32 value);
// An unsigned big-endian integer of count (at most 8) bytes.
uint64 ReadBigEndian(const uint8* bytes, int32 count);
std::array<uint8, 4> BigEndianBytes(uint32 value);

enum : uint8 {
    kID3v2Unsynchronised = 0x80,
    kID3v2HasExtendedHeader = 0x40,
    kID3v2HasFooter = 0x10, // ID3v2.4: a copy of the header follows the tag
};

struct ID3v2Header {
    char signature[3] = {'I', 'D', '3'};
    uint8 majorVersion = 3;
    uint8 revision = 0;
    uint8 flags = 0;
    // Bytes after the 10-byte header, padding included.
    int32 tagSize = 0;
    // 0 when there is none.
    int32 extendedHeaderSize = 0;

    // 1 for ID3v2.3, 2 for ID3v2.4, 0 for any other version.
    int32 VersionCode() const;
};

// ID3v2.3 frame flags: the first byte tells what to do with the frame when the tag or the file
// changes, the second how the data is stored. Compressed data starts with the 4-byte
// decompressed size, then comes the encryption method byte, then the group byte, each only
// when its flag is set.
enum : uint8 {
    kID3v2FrameTagAlterDiscard = 0x80,
    kID3v2FrameFileAlterDiscard = 0x40,
    kID3v2FrameReadOnly = 0x20,

    kID3v2FrameCompressed = 0x80,
    kID3v2FrameEncrypted = 0x40,
    kID3v2FrameGrouped = 0x20,
};

struct ID3v2Frame {
    char id[4] = {};
    // The ID3v2.3 flags (status, format).
    uint8 flags[2] = {};
    std::vector<uint8> data;

    int32 Size() const { return int32(data.size()); }
    bool HasID(const char* frameId) const;
    // The data after the group byte; empty for a compressed or encrypted frame, whose data
    // is kept but never read.
    std::span<const uint8> Content() const;
};

// The frames of a tag in file order. Frames stay where they are while others are appended.
class ID3v2FrameList {
public:
    ID3v2Frame& Append(ID3v2Frame frame);
    int32 Count() const { return int32(fFrames.size()); }

    auto begin() { return fFrames.begin(); }
    auto end() { return fFrames.end(); }
    auto begin() const { return fFrames.begin(); }
    auto end() const { return fFrames.end(); }

private:
    std::list<ID3v2Frame> fFrames;
};

struct ID3v2Tag {
    ID3v2Header header;
    ID3v2FrameList frames;

    // The first frame with the four-character id, or null.
    ID3v2Frame* FindFrame(const char* id);
    const ID3v2Frame* FindFrame(const char* id) const;
    // The user's comment: the first COMM frame whose short description is empty, in any
    // language; null when there is none.
    ID3v2Frame* FindComment();
};

// The 10-byte header at the start of a file or buffer: none when it cannot be read, is
// shorter or does not begin with "ID3". Any version is returned; VersionCode tells them apart.
std::optional<ID3v2Header> ReadID3v2Header(const char* path);
std::optional<ID3v2Header> ParseID3v2Header(const uint8* buffer, int64 length);
bool HasID3v2Signature(const uint8* buffer, int64 length);

// The tag at the start of a file, or none for no ID3v2.3 or ID3v2.4 tag. Only the bytes the
// file holds are read: the frames of a tag whose size runs past the end are those that fit.
std::unique_ptr<ID3v2Tag> LoadID3v2Tag(const char* path);
// The same from a file open for reading, from its start; its position is left after the tag.
std::unique_ptr<ID3v2Tag> LoadID3v2TagFromHandle(int handle);
// The same from a buffer that holds the file's beginning; none when it does not hold the
// whole tag.
std::unique_ptr<ID3v2Tag> LoadID3v2TagFromBuffer(const uint8* buffer, int64 length);

// The frame at offset in a tag's frame area (unsynchronisation of the whole tag already
// undone), in ID3v2.3 form: an ID3v2.4 frame (versionCode 2) has its own unsynchronisation
// undone (also under tagUnsynchronised), its data length indicator dropped (a compressed
// frame keeps its decompressed size in the ID3v2.3 place), its flags moved to the ID3v2.3
// bits and its texts in encodings ID3v2.3 lacks rewritten.
// On success offset moves past the frame. None with offset moved: a frame that cannot be
// put in ID3v2.3 form, left out. None with offset kept: the end of the frames (padding, a
// bad id, or a frame that runs past the area).
std::optional<ID3v2Frame> ParseID3v2Frame(const uint8* area, int64 areaSize, int64& offset, int32 versionCode,
    bool tagUnsynchronised = false);

// The frames the audio metadata extractor and the writer name; null for no tag or no frame.
const ID3v2Frame* ID3v2TitleFrame(const ID3v2Tag* tag);       // TIT2
const ID3v2Frame* ID3v2ArtistFrame(const ID3v2Tag* tag);      // TPE1
const ID3v2Frame* ID3v2AlbumFrame(const ID3v2Tag* tag);       // TALB
const ID3v2Frame* ID3v2AlbumArtistFrame(const ID3v2Tag* tag); // TPE2
const ID3v2Frame* ID3v2GenreFrame(const ID3v2Tag* tag);       // TCON
const ID3v2Frame* ID3v2TrackFrame(const ID3v2Tag* tag);       // TRCK
const ID3v2Frame* ID3v2YearFrame(const ID3v2Tag* tag);        // TYER
const ID3v2Frame* ID3v2CommentFrame(const ID3v2Tag* tag);     // COMM, see FindComment
const ID3v2Frame* ID3v2DiscNumberFrame(const ID3v2Tag* tag);  // TPOS
const ID3v2Frame* ID3v2ComposerFrame(const ID3v2Tag* tag);    // TCOM
const ID3v2Frame* ID3v2PictureFrame(const ID3v2Tag* tag);     // APIC
