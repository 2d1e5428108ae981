// Parsers of text, comment and picture frames.
#include "extract/ID3v2Content.h"

#include <cstring>

#include "extract/ID3v2Text.h"

namespace {

// Splits the content of text, comment and picture frames into their fields. The parsers copy the
// bytes out of the frame, so their results outlive it. Texts stay in their stored encoding until
// Text, Description or Comment converts them to UTF-8, while a picture's MIME type is converted
// during parsing. Content too short for its fixed fields gives no result, so callers must test for
// one.
constexpr int64 kMimeTypeLimit = 29;

} // namespace

std::string ID3v2TextContent::Text() const
{
    return ID3v2TextToUTF8(encoding, bytes.data(), int64(bytes.size()));
}

std::string ID3v2CommentContent::Description() const
{
    // The bytes hold description, terminator and comment in a row; Text converts just the first of
    // these.
    return text.Text();
}

std::string ID3v2CommentContent::Comment() const
{
    // The end is the offset just past the terminator, whose width depends on the encoding, and
    // negative when there is none.
    const int64 end = ID3v2TextEnd(text.encoding, text.bytes.data(), int64(text.bytes.size()));
    if (end < 0)
        return {};
    return ID3v2TextToUTF8(text.encoding, text.bytes.data() + end, int64(text.bytes.size()) - end);
}

std::optional<ID3v2TextContent> ParseID3v2TextFrame(const ID3v2Frame* frame)
{
    if (frame == nullptr)
        return std::nullopt;
    const std::span<const uint8> content = frame->Content();
    if (content.empty())
        return std::nullopt;
    ID3v2TextContent text;
    text.encoding = content[0];
    text.bytes.assign(content.begin() + 1, content.end());
    return text;
}

std::optional<ID3v2CommentContent> ParseID3v2CommentFrame(const ID3v2Frame* frame)
{
    if (frame == nullptr)
        return std::nullopt;
    const std::span<const uint8> content = frame->Content();
    // One encoding byte and three language characters. Exactly four bytes pass and leave the text
    // empty.
    if (content.size() < 4)
        return std::nullopt;
    ID3v2CommentContent comment;
    // Fills three of the four characters; the last keeps its initial zero and ends the string.
    std::memcpy(comment.language, content.data() + 1, 3);
    comment.text.encoding = content[0];
    comment.text.bytes.assign(content.begin() + 4, content.end());
    return comment;
}

std::optional<ID3v2PictureContent> ParseID3v2PictureFrame(const ID3v2Frame* frame)
{
    if (frame == nullptr)
        return std::nullopt;
    const std::span<const uint8> content = frame->Content();
    const int64 size = int64(content.size());
    if (size < 1)
        return std::nullopt;
    ID3v2PictureContent picture;
    picture.encoding = content[0];
    int64 position = 1;
    // Moves position to the zero after the type. For "image/png" the type fills bytes 1 to 9, so
    // position becomes 10, the picture type is byte 11 and the description starts at 12.
    picture.mimeType = ReadID3v2MimeType(content.data(), size, position);
    // The MIME type's terminator, then the picture type byte.
    if (position + 1 >= size)
        return std::nullopt;
    picture.pictureType = content[size_t(position + 1)];
    position += 2;
    picture.descriptionPosition = int32(position);
    const int64 descriptionEnd = ID3v2TextEnd(picture.encoding, content.data() + position, size - position);
    // Without a terminator the start of the image cannot be told from the description, so the
    // frame is refused.
    if (descriptionEnd < 0)
        return std::nullopt;
    picture.picture.assign(content.begin() + std::ptrdiff_t(position + descriptionEnd), content.end());
    return picture;
}

int32 ID3v2FrameKind(const char* frameId)
{
    if (frameId == nullptr)
        return 0;
    // Just the first letter decides, so "CHAP" gives 2 as "COMM" does. An empty id falls to the
    // default.
    switch (frameId[0]) {
    case 'T':
        return 1;
    case 'C':
        return 2;
    case 'A':
        return 3;
    default:
        return 0;
    }
}

std::string ReadID3v2MimeType(const uint8* bytes, int64 count, int64& position)
{
    if (bytes == nullptr || position < 0 || position >= count)
        return {};
    const int64 start = position;
    while (position < count && bytes[position] != 0)
        ++position;
    // The limit shortens the returned text alone. After a type of 40 characters position still
    // stands on its zero, so the caller finds the fields that follow.
    return ID3v2TextToUTF8(0, bytes + start, std::min(position - start, kMimeTypeLimit));
}
