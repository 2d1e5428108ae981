// What text, comment and picture frames hold. Each parser gives none for no frame, for a
// frame shorter than its fixed fields, and for compressed or encrypted frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "extract/ID3v2Tag.h"

struct ID3v2TextContent {
    // The frame's first byte: 0 Latin-1, 1 UTF-16 with byte-order mark, 2 UTF-16BE, 3 UTF-8.
    uint8 encoding = 0;
    // Everything after the encoding byte.
    std::vector<uint8> bytes;

    int32 Size() const { return int32(bytes.size()); }
    // The first text, as UTF-8.
    std::string Text() const;
};

struct ID3v2CommentContent {
    // Three characters and a terminator.
    char language[4] = {};
    // The short description and its terminator, then the comment.
    ID3v2TextContent text;

    std::string Description() const;
    // The text after the description's terminator; empty when there is no terminator.
    std::string Comment() const;
};

struct ID3v2PictureContent {
    uint8 encoding = 0;
    // At most 29 characters.
    std::string mimeType;
    // 3 is the front cover.
    uint8 pictureType = 0;
    // Where the description starts in the frame's content.
    int32 descriptionPosition = 0;
    std::vector<uint8> picture;

    int32 PictureSize() const { return int32(picture.size()); }
};

std::optional<ID3v2TextContent> ParseID3v2TextFrame(const ID3v2Frame* frame);
std::optional<ID3v2CommentContent> ParseID3v2CommentFrame(const ID3v2Frame* frame);
std::optional<ID3v2PictureContent> ParseID3v2PictureFrame(const ID3v2Frame* frame);

// 1 for a frame id beginning with 'T' (texts), 2 with 'C' (comments), 3 with 'A' (pictures),
// else 0.
int32 ID3v2FrameKind(const char* frameId);

// The Latin-1 text at position (counted from 1, the byte after the encoding byte) up to its
// zero byte, cut to 29 characters; position moves to the zero byte (or the end).
std::string ReadID3v2MimeType(const uint8* bytes, int64 count, int64& position);
