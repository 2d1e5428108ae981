// Making and replacing text, comment and picture frames.
#include "extract/ID3v2Edit.h"

#include <cstring>

#include "extract/ID3v2Text.h"
#include "platform/FileIO.h"

namespace {

// Builds frame contents and puts them into a tag. The Set functions check their arguments, let
// frameToSet find or append the frame, and hand it to a Make function, which overwrites its id and
// data but not its flags. The byte layouts must match what the parsers of ID3v2Content.cpp expect.
// Since frameToSet may already change the tag, whatever can fail is done before it is called.
constexpr uint8 kFrontCover = 3;
// A tag's size is a 28-bit number; a picture must leave room for the rest of the tag.
constexpr int64 kPictureFileLimit = 0x0FFFFFFF - 0x100000;

uint8 encodingToWrite(const char* text, uint8 asked)
{
    // Asked for 0, a text in Cyrillic still gets 1, as Latin-1 cannot hold it; asked for 3, any
    // text gets 1. Callers use the result for the encoding byte and the text bytes alike, so the
    // two agree.
    return asked == 0 ? ID3v2EncodingFor(text) : 1;
}

void setFrameId(ID3v2Frame& frame, const char* frameId)
{
    std::memcpy(frame.id, frameId, 4);
}

// The frame to fill: the first with the id (for comments the user's, see FindComment), its
// data now plain (its status flags kept), or a new one with flags 0.
ID3v2Frame& frameToSet(ID3v2Tag& tag, const char* frameId)
{
    // The compare reads four bytes, so the id must have at least that many; SetID3v2TextFrame
    // checks this for ids from outside.
    ID3v2Frame* frame = std::memcmp(frameId, "COMM", 4) == 0 ? tag.FindComment() : tag.FindFrame(frameId);
    if (frame == nullptr) {
        ID3v2Frame made;
        setFrameId(made, frameId);
        frame = &tag.frames.Append(std::move(made));
    }
    // The second flag byte tells of compression, encryption and grouping. The new data has none of
    // the extra fields these announce, so an old flag left set would make readers take its first
    // bytes for such fields.
    frame->flags[1] = 0;
    return *frame;
}

} // namespace

void MakeID3v2TextFrame(const char* text, uint8 encoding, const char* frameId, ID3v2Frame& frame)
{
    const char* safeText = text != nullptr ? text : "";
    const uint8 used = encodingToWrite(safeText, encoding);
    setFrameId(frame, frameId);
    // Replaces the old content as a whole; the encoded text is then appended behind this one byte.
    frame.data.assign(1, used);
    const std::vector<uint8> bytes = EncodeID3v2Text(safeText, used);
    frame.data.insert(frame.data.end(), bytes.begin(), bytes.end());
}

void MakeID3v2CommentFrame(const char* text, uint8 encoding, ID3v2Frame& frame)
{
    const char* safeText = text != nullptr ? text : "";
    const uint8 used = encodingToWrite(safeText, encoding);
    setFrameId(frame, "COMM");
    frame.data = {used, 'e', 'n', 'g'};
    // An empty UTF-16 description still carries its byte-order mark: readers insist on it.
    const std::vector<uint8> description = EncodeID3v2Text("", used);
    frame.data.insert(frame.data.end(), description.begin(), description.end());
    // This terminator parts the description from the comment; without it the text would be read as
    // the description. In encoding 1 the text starts at byte 8: one encoding byte, three letters,
    // two of byte-order mark and two zeros.
    frame.data.insert(frame.data.end(), size_t(ID3v2TerminatorSize(used)), uint8(0));
    const std::vector<uint8> bytes = EncodeID3v2Text(safeText, used);
    frame.data.insert(frame.data.end(), bytes.begin(), bytes.end());
}

void MakeID3v2PictureFrame(const uint8* image, const char* mimeType, int64 size, ID3v2Frame& frame)
{
    const char* mime = mimeType != nullptr ? mimeType : "";
    setFrameId(frame, "APIC");
    frame.data.assign(1, uint8(0));
    // The length leaves out the string's own zero, so the next line adds it. With "image/png" the
    // image starts at byte 13: 1 + 9 + 1 for the type with its zero, then the picture type and the
    // empty description.
    frame.data.insert(frame.data.end(), mime, mime + std::strlen(mime));
    frame.data.push_back(0);
    frame.data.push_back(kFrontCover);
    frame.data.push_back(0);
    // A null image or a size of zero or less still makes a frame, one without image bytes.
    if (image != nullptr && size > 0)
        frame.data.insert(frame.data.end(), image, image + size);
}

bool SetID3v2TextFrame(const char* frameId, const char* text, uint8 encoding, ID3v2Tag* tag)
{
    // Exactly four characters are required because the id is compared and copied as four bytes
    // without a terminator.
    if (tag == nullptr || frameId == nullptr || std::strlen(frameId) != 4)
        return false;
    // Comes before the test for 'T', which would turn "COMM" away.
    if (std::memcmp(frameId, "COMM", 4) == 0) {
        MakeID3v2CommentFrame(text, encoding, frameToSet(*tag, frameId));
        return true;
    }
    // Refused before frameToSet runs, so an id such as "APIC" leaves no empty frame behind.
    if (frameId[0] != 'T')
        return false;
    MakeID3v2TextFrame(text, encoding, frameId, frameToSet(*tag, frameId));
    return true;
}

void SetID3v2Picture(const uint8* image, const char* mimeType, int64 size, ID3v2Tag* tag)
{
    if (tag != nullptr)
        MakeID3v2PictureFrame(image, mimeType, size, frameToSet(*tag, "APIC"));
}

bool SetID3v2PictureFromFile(const char* imagePath, ID3v2Tag* tag)
{
    if (tag == nullptr)
        return false;
    const int handle = platform::OpenFile(imagePath, platform::kOpenRead);
    if (handle < 0)
        return false;
    const int64 size = platform::FileSizeOf(handle);
    // A negative or too large size allocates nothing, and the same test below then skips the read.
    std::vector<uint8> image(size >= 0 && size <= kPictureFileLimit ? size_t(size) : 0);
    const bool read = size >= 0 && size <= kPictureFileLimit && platform::ReadFile(handle, image.data(), size) == size;
    // Closed before the result is looked at, so a failed read does not leave the handle open.
    platform::CloseFile(handle);
    if (!read)
        return false;
    // The tag is touched only here, once the whole file is in memory. The image bytes are copied
    // into the frame, so the local buffer may go.
    SetID3v2Picture(image.data(), PictureMimeType(imagePath), size, tag);
    return true;
}

const char* PictureMimeType(const char* fileName)
{
    // The last dot counts: "cover.old.png" gives "image/png". A null name or one without a dot
    // gives "image/jpeg".
    const char* dot = fileName != nullptr ? std::strrchr(fileName, '.') : nullptr;
    return dot != nullptr && std::strcmp(dot + 1, "png") == 0 ? "image/png" : "image/jpeg";
}
