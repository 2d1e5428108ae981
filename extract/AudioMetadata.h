// The audio metadata extractor's readers, one per decoder: each appends a file's values when
// it can read the file and returns false, with nothing appended, when it cannot.
#pragma once

#include "core/Types.h"

class MetadataValueList;
struct ID3v2Tag;

bool AddAIFFMetadata(const char* path, MetadataValueList& values);
bool AddOggMetadata(const char* path, MetadataValueList& values);
bool AddMP3Metadata(const char* path, MetadataValueList& values);

// An MPEG stream's values; 0 for what is not known. The bit rate in bits per second: a
// variable-rate stream's average, a constant-rate stream's frame rate.
struct MP3StreamValues {
    int64 frames = 0;
    int64 sampleRate = 0;
    int64 channels = 0;
    int64 bitRate = 0;
    int64 layer = 0;
};
// "Frames", "Sampling Rate" and "Channels" at the positions 0 to 2, "Format" appended, "Bit
// Rate" and "Layer" at 3 and 4, "Duration" appended; each but "Format" only when known. The
// positions hold for a list that starts empty; one past the end appends.
void AddMP3StreamValues(const MP3StreamValues& stream, MetadataValueList& values);
// The texts of the tag's title, album, album artist, artist, comment (with its language),
// composer, disc number, genre, track and year (TYER, else the ID3v2.4 recording time TDRC)
// frames, as UTF-8; track and year as their leading decimal integers.
void AddID3v2TagValues(const ID3v2Tag& tag, MetadataValueList& values);
