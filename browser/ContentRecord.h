// The content records of the previews, as the extractors write them into a file's
// "Content" tag (a 32-bit length, then the record: a four-character kind and its data).
// They come back from the cache on disk, so every reader checks the length before it
// reads, and a record that does not hold what its header says reads as empty.
#pragma once

#include <memory>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"

class MIDIFileImport;
class PBitmap;

// Kinds, as the little-endian 32-bit value at the start of a record.
constexpr uint32 kContentSampleData = 'PCMW';
constexpr uint32 kContentPeakRms = 'PCMM';
constexpr uint32 kContentEnvelope = 'PCME';
constexpr uint32 kContentUTF8 = 'UTF8';
constexpr uint32 kContentASCII = 'ASCI';
constexpr uint32 kContentRGB = 'RGB ';
constexpr uint32 kContentARGB = 'ARGB';
constexpr uint32 kContentJPEG = 'JPG ';
constexpr uint32 kContentMIDI = 'MIDI';

// Pictures larger than this on either side are not decoded.
constexpr int32 kContentImageMaxSide = 4096;

// A view's own copy of a record: the cache may replace or free the tag's value while the
// view lives.
using ContentBytes = std::vector<uint8>;

// The record of a tag value (its 32-bit length, then the content), copied under the
// file-tag mutex; empty for null.
ContentBytes CopyContentTagValue(const uint8* tagValue);
// The record's kind; 0 when it is shorter than 4 bytes.
uint32 ContentKind(const ContentBytes& content);

// An audio record: points per channel, channels and the 16-bit values ('PCMM': two per
// point and channel). Empty (no values) when the record is too short for what its header
// says or has no points or channels.
struct WaveformContent {
    uint32 kind = 0;
    int32 points = 0;
    int32 channels = 0;
    std::vector<int16> values;
};
WaveformContent ReadWaveformContent(const ContentBytes& content);

// A text record's text, up to its zero byte or the record's end.
PString ReadTextContent(const ContentBytes& content);

// An image record's width and height (0 and 0 for a record too short for its header).
struct ImageSize {
    int32 width = 0;
    int32 height = 0;
};
ImageSize ReadImageSize(const ContentBytes& content);
// The picture as 32-bit ARGB pixels: 'RGB ' opaque, 'ARGB' with its alpha, 'JPG ' decoded.
// Null for a side of 0, pixels that do not fit in the record, a JPEG stream that does not
// decode, decodes to another size than the record states or is larger than 4096 on a side.
std::unique_ptr<PBitmap> DecodeImageContent(const ContentBytes& content);

// A MIDI record's 'MIDf' block read into the import: 0 when the record holds its 8-byte
// header and the n bytes it announces and the block reads back whole; -1 otherwise.
status_t ReadMIDIContent(const ContentBytes& content, MIDIFileImport& import);
