// ID3v1 tags: the 128 bytes at the end of an MP3 file ("TAG", then title, artist, album,
// year, comment and genre number; ID3v1.1 puts the track number in the comment's last byte).
#pragma once

#include <optional>
#include <string>

#include "core/Types.h"

class MetadataValueList;

struct ID3v1Tag {
    // UTF-8, trailing blanks and zeros removed. The fields are Latin-1 by the format; a field
    // that already is valid UTF-8 is taken as it is.
    std::string title;
    std::string artist;
    std::string album;
    std::string year;
    std::string comment;
    int32 track = 0;    // 0: none (ID3v1.0, or ID3v1.1 without a track)
    int32 genre = 255;  // 255: none
};

// The tag in the 128 bytes, or nothing when they do not begin with "TAG".
std::optional<ID3v1Tag> ParseID3v1Tag(const uint8* bytes, size_t count);
// The tag at the end of the file, or nothing.
std::optional<ID3v1Tag> LoadID3v1Tag(const char* path);

// Appends "Title", "Artist", "Album", "Year", "Comment", "Track" and "Genre" from the tag,
// each only when it is set and the list holds no value of that name yet (an ID3v2 tag's
// frames come first). The genre number is named by the ID3 genre list.
void AddID3v1TagValues(const ID3v1Tag& tag, MetadataValueList& values);
