// The EXIF record's life and the scan of a JPEG header for its EXIF segments.
#include "extract/ExifMetadata.h"

#include "core/ByteOrder.h"
#include "extract/ExifSource.h"

namespace {

enum : uint8 {
    kMarkerStart = 0xFF,
    kStartOfImage = 0xD8,
    kEndOfImage = 0xD9,
    kStartOfScan = 0xDA,
    kApp1 = 0xE1,
};

// Markers that stand alone, without a length: TEM, RST0 to RST7, SOI.
bool hasNoLength(uint8 marker)
{
    // The range covers 0xD0 to 0xD8. Reading a length after one of these would take the following
    // marker's bytes for a size and lose the scan's place.
    return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= kStartOfImage);
}

} // namespace

ExifMetadata::ExifMetadata(ExifSource& source)
{
    ParseFrom(source);
}

ExifMetadata::ExifMetadata(PFile& file)
{
    ParseFrom(file);
}

ExifMetadata::ExifMetadata(const uint8* bytes, size_t length)
{
    ParseFrom(bytes, length);
}

// Assigning a fresh record also resets the private parse result to kNoExif, and new fields are
// covered without a change here.
void ExifMetadata::Clear()
{
    *this = ExifMetadata();
}

int32 ExifMetadata::ParseFrom(PFile& file)
{
    ExifFileSource source(file);
    return ParseFrom(source);
}

int32 ExifMetadata::ParseFrom(const uint8* bytes, size_t length)
{
    ExifMemorySource source(bytes, length);
    return ParseFrom(source);
}

int32 ExifMetadata::ParseFrom(ExifSource& source)
{
    Clear();
    const uint8* start = source.IsValid() ? source.Next(2) : nullptr;
    if (start == nullptr || start[0] != kMarkerStart || start[1] != kStartOfImage)
        return fParseResult = kNotJPEG;
    // kNoExif when the scan runs to the image data or the end, kNotJPEG when a segment is cut.
    int32 ended = kNoExif;
    // Each round handles one marker and leaves the source at the next one. A byte other than 0xFF
    // where a marker should start ends the scan without changing the result code.
    for (;;) {
        const uint8* byte = source.Next(1);
        if (byte == nullptr || *byte != kMarkerStart)
            break;
        uint8 marker = kMarkerStart;
        // A marker may be preceded by several 0xFF fill bytes. If the data ends among them, marker
        // is still 0xFF and the test after the loop stops the scan.
        while (marker == kMarkerStart) {
            const uint8* next = source.Next(1);
            if (next == nullptr)
                break;
            marker = *next;
        }
        if (marker == kMarkerStart || marker == kEndOfImage || marker == kStartOfScan)
            break;
        if (hasNoLength(marker))
            continue;
        const uint8* lengthBytes = source.Next(2);
        // The length counts its own two bytes, so 16 means 14 bytes follow. Missing length bytes
        // become 0 and fail the same test as an impossible length, which also keeps length - 2
        // from going negative.
        const uint16 length = lengthBytes != nullptr ? ReadBigEndian16(lengthBytes) : 0;
        if (length < 2) {
            ended = kNotJPEG;
            break;
        }
        if (marker != kApp1) {
            if (!source.Skip(length - 2u)) {
                ended = kNotJPEG;
                break;
            }
            continue;
        }
        const uint8* segment = length > 2 ? source.Next(length - 2u) : nullptr;
        if (segment == nullptr) {
            ended = kNotJPEG;
            break;
        }
        // APP1 also carries other data, such as XMP; that gives kNoExif and the scan goes on to
        // the next marker.
        const int32 result = ParseExifSegment(segment, length - 2u);
        if (result == kParsed) {
            flags |= kHasExif;
        } else if (result != kNoExif) {
            ended = result;
            break;
        }
    }
    // Once one segment was parsed, a later failure no longer shows in the result.
    return fParseResult = HasExif() ? kParsed : ended;
}
