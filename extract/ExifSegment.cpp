// Reading one EXIF APP1 segment: the TIFF header, the first image file directory, the EXIF
// and GPS sub-directories it points to, and a DJI maker note. Positions and sizes are summed
// in 64 bits, so no offset in the file can wrap past a bounds check.
#include "extract/ExifMetadata.h"

#include <cmath>
#include <numbers>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "extract/ExifEntryReader.h"

namespace {

// Directory positions are segment offsets: the TIFF offset plus the 6 bytes of "Exif\0\0".
constexpr uint64 kTiffStart = ExifEntryReader::kTiffHeaderOffset;
// Two bytes of tag, two of format, four of count and four holding the value or its offset.
constexpr uint64 kEntrySize = 12;

// The first directory and the EXIF sub-directory share this enum because readFirstDirectoryEntry
// passes tags it does not handle on to readExifEntry.
enum : uint16 {
    kTagBitsPerSample = 258,
    kTagImageDescription = 270,
    kTagMake = 271,
    kTagModel = 272,
    kTagOrientation = 274,
    kTagXResolution = 282,
    kTagYResolution = 283,
    kTagResolutionUnit = 296,
    kTagSoftware = 305,
    kTagDateTime = 306,
    kTagRelatedImageWidth = 0x1001,
    kTagRelatedImageHeight = 0x1002,
    kTagCopyright = 0x8298,
    kTagExposureTime = 0x829A,
    kTagFNumber = 0x829D,
    kTagExifDirectory = 0x8769,
    kTagExposureProgram = 0x8822,
    kTagGPSDirectory = 0x8825,
    kTagISOSpeed = 0x8827,
    kTagDateTimeOriginal = 0x9003,
    kTagDateTimeDigitized = 0x9004,
    kTagShutterSpeedValue = 0x9201,
    kTagApertureValue = 0x9202,
    kTagBrightnessValue = 0x9203,
    kTagExposureBiasValue = 0x9204,
    kTagSubjectDistance = 0x9206,
    kTagMeteringMode = 0x9207,
    kTagLightSource = 0x9208,
    kTagFlash = 0x9209,
    kTagFocalLength = 0x920A,
    kTagSubjectArea = 0x9214,
    kTagMakerNote = 0x927C,
    kTagSubSecondTimeOriginal = 0x9291,
    kTagImageWidth = 0xA002,
    kTagImageHeight = 0xA003,
    kTagFocalPlaneXResolution = 0xA20E,
    kTagFocalPlaneYResolution = 0xA20F,
    kTagFocalPlaneResolutionUnit = 0xA210,
    kTagExposureIndex = 0xA215,
    kTagDigitalZoomRatio = 0xA404,
    kTagFocalLengthIn35mm = 0xA405,
    kTagSerialNumber = 0xA431,
    kTagLensSpecification = 0xA432,
    kTagLensMake = 0xA433,
    kTagLensModel = 0xA434,
};

// GPS tags have a number space of their own, which the DJI note's entries overlap: 3 is the
// longitude reference here and the X speed there. Each set must therefore be matched in its own
// reader.
enum : uint16 {
    kGPSLatitudeReference = 1,
    kGPSLatitude = 2,
    kGPSLongitudeReference = 3,
    kGPSLongitude = 4,
    kGPSAltitudeReference = 5,
    kGPSAltitude = 6,
    kGPSTimeStamp = 7,
    kGPSDilutionOfPrecision = 11,
    kGPSMapDatum = 18,
    kGPSDateStamp = 29,
    kGPSDifferential = 30,
};

// The DJI maker note's FLOAT entries.
enum : uint16 {
    kDJIMake = 1,
    kDJISpeedX = 3,
    kDJISpeedY = 4,
    kDJISpeedZ = 5,
    kDJIPitch = 9,
    kDJIYaw = 10,
    kDJIRoll = 11,
};

// Parses one segment into a record it does not own. The one reader is moved from entry to entry,
// and the read functions work on whichever entry is current, so a SeekEntry must come before each
// of them. The sub-directory positions are gathered while the first directory is read and followed
// afterwards.
class SegmentParser {
public:
    SegmentParser(ExifMetadata& record, const uint8* bytes, uint64 length, bool littleEndian)
        : fRecord(record), fReader(bytes, length, littleEndian), fLength(length)
    {
    }

    int32 Parse(uint64 firstDirectory);

private:
    // The directory's entry count when its count, entries and next-directory offset lie in
    // the segment, else -1.
    int64 entryCount(uint64 position) const;
    void readFirstDirectoryEntry();
    void readExifEntry();
    void readGPSEntry();
    void readMakerNote();
    // Leaves the value as it was when the entry is neither a LONG nor a SHORT.
    void readFirstShortOrLong(uint32* value) const;
    void readCoordinate(ExifMetadata::Coordinate& coordinate) const;
    static double combine(const ExifMetadata::Coordinate& coordinate, char negative);

    // Shared by all segments of a file, so a later segment overwrites the fields it gives and
    // keeps the rest.
    ExifMetadata& fRecord;
    ExifEntryReader fReader;
    uint64 fLength;
    // 0 means that no pointer was found. A pointer that was read is at least 6, because the TIFF
    // header's position is added to it.
    uint64 fExifDirectory = 0;
    uint64 fGPSDirectory = 0;
    // This segment gave the altitude (a later segment without one leaves its sign alone).
    bool fAltitudeRead = false;
};

int64 SegmentParser::entryCount(uint64 position) const
{
    // The position is tested before the subtraction, which would wrap for a position past the end,
    // and Read16 itself checks no bounds.
    if (position > fLength || fLength - position < 2)
        return -1;
    // The count is at most 65535, so the sum below stays small. A directory at 14 with two entries
    // needs 14 + 24 + 6 = 44 bytes. The next directory's offset must be present, though it is not
    // followed.
    const uint64 count = fReader.Read16(position);
    // The count, the entries and the 4-byte offset of the next directory.
    if (fLength < position + kEntrySize * count + 6)
        return -1;
    return int64(count);
}

void SegmentParser::readFirstShortOrLong(uint32* value) const
{
    uint16 shortValue = 0;
    // The two formats need separate reads because a SHORT fills just half of the value field, and
    // which half of the 32-bit word that is depends on the byte order.
    if (!fReader.Fetch32(value) && fReader.Fetch16(&shortValue))
        *value = shortValue;
}

void SegmentParser::readFirstDirectoryEntry()
{
    ExifMetadata& r = fRecord;
    // The results of the fetches are ignored on purpose of the flow: an entry of the wrong format
    // leaves its field unchanged and reading goes on with the next entry.
    switch (fReader.Tag()) {
    case kTagBitsPerSample: fReader.Fetch16(&r.bitsPerSample); break;
    case kTagImageDescription: fReader.FetchText(&r.imageDescription); break;
    case kTagMake: fReader.FetchText(&r.make); break;
    case kTagModel: fReader.FetchText(&r.model); break;
    case kTagOrientation: fReader.Fetch16(&r.orientation); break;
    case kTagXResolution: fReader.FetchDouble(&r.xResolution); break;
    case kTagYResolution: fReader.FetchDouble(&r.yResolution); break;
    case kTagResolutionUnit: fReader.Fetch16(&r.resolutionUnit); break;
    case kTagSoftware: fReader.FetchText(&r.software); break;
    case kTagDateTime: fReader.FetchText(&r.dateTime); break;
    case kTagRelatedImageWidth: readFirstShortOrLong(&r.relatedImageWidth); break;
    case kTagRelatedImageHeight: readFirstShortOrLong(&r.relatedImageHeight); break;
    case kTagCopyright: fReader.FetchText(&r.copyright); break;
    // The value field counts from the TIFF header, while positions here count from the segment's
    // start. The sum is taken in 64 bits, so an offset near 2^32 stays large and fails the bounds
    // check in Parse.
    case kTagExifDirectory: fExifDirectory = kTiffStart + fReader.ValueField(); break;
    case kTagGPSDirectory: fGPSDirectory = kTiffStart + fReader.ValueField(); break;
    // Some EXIF tags may stand directly in the first directory; they are read as if they were in
    // the sub-directory.
    default: readExifEntry(); break;
    }
}

void SegmentParser::readExifEntry()
{
    ExifMetadata& r = fRecord;
    double value = 0;
    switch (fReader.Tag()) {
    case kTagExposureTime: fReader.FetchDouble(&r.exposureTime); break;
    case kTagFNumber: fReader.FetchDouble(&r.fNumber); break;
    case kTagBrightnessValue: fReader.FetchDouble(&r.brightnessValue); break;
    case kTagExposureBiasValue: fReader.FetchDouble(&r.exposureBiasValue); break;
    case kTagSubjectDistance: fReader.FetchDouble(&r.subjectDistance); break;
    case kTagFocalLength: fReader.FetchDouble(&r.focalLength); break;
    case kTagFocalPlaneXResolution: fReader.FetchDouble(&r.focalPlaneXResolution); break;
    case kTagFocalPlaneYResolution: fReader.FetchDouble(&r.focalPlaneYResolution); break;
    case kTagDigitalZoomRatio: fReader.FetchDouble(&r.digitalZoomRatio); break;
    case kTagExposureProgram: fReader.Fetch16(&r.exposureProgram); break;
    case kTagISOSpeed: fReader.Fetch16(&r.isoSpeed); break;
    case kTagMeteringMode: fReader.Fetch16(&r.meteringMode); break;
    case kTagLightSource: fReader.Fetch16(&r.lightSource); break;
    case kTagFlash: fReader.Fetch16(&r.flash); break;
    case kTagFocalPlaneResolutionUnit: fReader.Fetch16(&r.focalPlaneResolutionUnit); break;
    case kTagDateTimeOriginal: fReader.FetchText(&r.dateTimeOriginal); break;
    case kTagDateTimeDigitized: fReader.FetchText(&r.dateTimeDigitized); break;
    case kTagSubSecondTimeOriginal: fReader.FetchText(&r.subSecondTimeOriginal); break;
    case kTagSerialNumber: fReader.FetchText(&r.serialNumber); break;
    case kTagLensMake: fReader.FetchText(&r.lensMake); break;
    case kTagLensModel: fReader.FetchText(&r.lensModel); break;
    // A stored value of 7 gives 1 / 2^7 = 1/128 second. The local value is converted only after a
    // successful fetch, so a bad entry leaves the record's 0.
    case kTagShutterSpeedValue:
        // APEX: the exposure time is 2^-value seconds.
        if (fReader.FetchDouble(&value))
            r.shutterSpeedValue = 1.0 / std::exp(value * std::numbers::ln2);
        break;
    // A stored value of 4 gives 2^2 = f/4, and 5 gives about f/5.66.
    case kTagApertureValue:
        // APEX: the f-number is 2^(value / 2).
        if (fReader.FetchDouble(&value))
            r.apertureValue = std::exp(value * std::numbers::ln2 / 2);
        break;
    case kTagSubjectArea:
        // The count comes from the file and can be close to 2^32, which would ask for about 8 GB.
        // Requiring the bytes to lie in the segment first limits the vector to the segment's size.
        if (fReader.Format() == ExifEntryReader::kShort && fReader.Count() >= 2 && fReader.ValueInSegment()) {
            std::vector<uint16> area(fReader.Count());
            if (fReader.FetchShorts(area.data(), fReader.Count()))
                r.subjectArea = std::move(area);
        }
        break;
    case kTagImageWidth: readFirstShortOrLong(&r.imageWidth); break;
    case kTagImageHeight: readFirstShortOrLong(&r.imageHeight); break;
    // The exposure index stands in for a missing ISO speed. If the ISO tag comes later, its fetch
    // overwrites this value.
    case kTagExposureIndex:
        // The range is limited before the cast, because converting a double outside uint16 is
        // undefined: 70000 becomes 65535, a negative value 0, and 99.9 is cut to 99.
        if (r.isoSpeed == 0 && fReader.FetchDouble(&value))
            r.isoSpeed = value >= 65535 ? 65535 : value > 0 ? uint16(value) : 0;
        break;
    case kTagFocalLengthIn35mm: {
        uint16 shortValue = 0;
        // FetchDouble refuses a SHORT without touching the field, so the second format can be
        // tried after it.
        if (!fReader.FetchDouble(&r.focalLengthIn35mm) && fReader.Fetch16(&shortValue))
            r.focalLengthIn35mm = shortValue;
        break;
    }
    // The tag stores the two focal lengths before the two f-numbers, the reverse of the order in
    // Lens, so the indices must not follow the struct.
    case kTagLensSpecification:
        // Each number only after the one before it was read.
        if (fReader.FetchDouble(&r.lens.shortestFocalLength, 0) && fReader.FetchDouble(&r.lens.longestFocalLength, 1)
            && fReader.FetchDouble(&r.lens.fNumberAtShortest, 2))
            fReader.FetchDouble(&r.lens.fNumberAtLongest, 3);
        break;
    case kTagMakerNote: readMakerNote(); break;
    default: break;
    }
}

void SegmentParser::readMakerNote()
{
    // The camera's make must already be in the record. It comes from the first directory, which
    // Parse reads before the EXIF sub-directory that normally holds the note.
    if (strcasecmp(fRecord.make.c_str(), "DJI") != 0)
        return;
    // For this entry the count is the note's size in bytes and the value field its offset from the
    // TIFF header.
    const uint64 note = kTiffStart + fReader.ValueField();
    const uint64 noteSize = fReader.Count();
    // The note must lie wholly in the segment and have room for its 2-byte entry count, which is
    // read next without a further check.
    if (note > fLength || fLength - note < noteSize || noteSize < 2)
        return;
    // The loop below moves the shared reader into the note, so the current entry's position is
    // kept to return to it.
    const uint64 entry = fReader.EntryOffset();
    const uint64 count = fReader.Read16(note);
    std::string make;
    // The note must hold all the entries it announces: 7 entries need 7 x 12 + 2 = 86 bytes. Its
    // first entry has to name DJI as well, otherwise the tag numbers below could mean something
    // else.
    if (count >= 1 && noteSize >= kEntrySize * count + 2 && fReader.SeekEntry(note + 2)
        && fReader.Tag() == kDJIMake && fReader.FetchText(&make) && strcasecmp(make.c_str(), "DJI") == 0) {
        ExifMetadata::Geolocation& g = fRecord.geolocation;
        // Starts at 1 because entry 0 is the make checked above.
        for (uint64 i = 1; i < count && fReader.SeekEntry(note + 2 + kEntrySize * i); ++i) {
            float value = 0;
            // An entry that is not a FLOAT is passed over, and the remaining ones are still read.
            if (!fReader.FetchFloat(&value))
                continue;
            switch (fReader.Tag()) {
            case kDJISpeedX: g.speedX = value; break;
            case kDJISpeedY: g.speedY = value; break;
            case kDJISpeedZ: g.speedZ = value; break;
            case kDJIPitch: g.pitch = value; break;
            case kDJIYaw: g.yaw = value; break;
            case kDJIRoll: g.roll = value; break;
            default: break;
            }
        }
    }
    // Makes the maker note's own entry current again, so the caller finds the reader as it left
    // it.
    fReader.SeekEntry(entry);
}

void SegmentParser::readCoordinate(ExifMetadata::Coordinate& coordinate) const
{
    // A coordinate is exactly three rationals: degrees, minutes and seconds. Another count leaves
    // the former coordinate whole.
    if (fReader.Count() != 3)
        return;
    double parts[3];
    if (fReader.FetchDouble(&parts[0], 0) && fReader.FetchDouble(&parts[1], 1) && fReader.FetchDouble(&parts[2], 2)) {
        coordinate.degrees = parts[0];
        coordinate.minutes = parts[1];
        coordinate.seconds = parts[2];
    }
}

void SegmentParser::readGPSEntry()
{
    ExifMetadata::Geolocation& g = fRecord.geolocation;
    uint8 byte = 0;
    switch (fReader.Tag()) {
    case kGPSLatitudeReference:
        // The reference is text such as N and a zero byte; its first byte is the direction. The
        // sign is applied at the end of Parse, since the reference and the numbers are separate
        // entries.
        if (fReader.Fetch8(&byte))
            g.latitudeParts.direction = char(byte);
        break;
    case kGPSLongitudeReference:
        if (fReader.Fetch8(&byte))
            g.longitudeParts.direction = char(byte);
        break;
    case kGPSLatitude: readCoordinate(g.latitudeParts); break;
    case kGPSLongitude: readCoordinate(g.longitudeParts); break;
    case kGPSAltitudeReference: fReader.Fetch8(&g.altitudeReference); break;
    // Remembers that the altitude came from this segment, because Parse may change its sign
    // afterwards.
    case kGPSAltitude: fAltitudeRead = fReader.FetchDouble(&g.altitude); break;
    case kGPSTimeStamp: {
        double parts[3];
        // The text is built only when all three numbers were read: 10/1, 30/1 and 15/1 give "10 30
        // 15". Fractions of a second are kept to the six digits of %g.
        if (fReader.FetchDouble(&parts[0], 0) && fReader.FetchDouble(&parts[1], 1)
            && fReader.FetchDouble(&parts[2], 2)) {
            char text[96];
            std::snprintf(text, sizeof text, "%g %g %g", parts[0], parts[1], parts[2]);
            g.timeStamp = text;
        }
        break;
    }
    case kGPSDilutionOfPrecision: fReader.FetchDouble(&g.dilutionOfPrecision); break;
    case kGPSMapDatum: fReader.FetchText(&g.mapDatum); break;
    case kGPSDateStamp: fReader.FetchText(&g.dateStamp); break;
    case kGPSDifferential: fReader.Fetch16(&g.differential); break;
    default: break;
    }
}

double SegmentParser::combine(const ExifMetadata::Coordinate& coordinate, char negative)
{
    // 40 degrees, 26 minutes and 46.2 seconds give 40 + 0.43333 + 0.01283 = 40.44617, or -40.44617
    // when the direction equals the negative letter. A missing direction leaves the result
    // positive.
    const double degrees = coordinate.degrees + coordinate.minutes / 60 + coordinate.seconds / 3600;
    return coordinate.direction == negative ? -degrees : degrees;
}

int32 SegmentParser::Parse(uint64 firstDirectory)
{
    // A first directory that does not fit is an error at once, before a field of the record is
    // touched.
    const int64 firstCount = entryCount(firstDirectory);
    if (firstDirectory >= fLength || firstCount < 0)
        return ExifMetadata::kCorrupt;
    for (int64 i = 0; i < firstCount; ++i) {
        // entryCount has shown that all the entries lie in the segment, so this seek succeeds and
        // its result needs no test.
        fReader.SeekEntry(firstDirectory + 2 + kEntrySize * uint64(i));
        readFirstDirectoryEntry();
    }
    // A missing pointer, or one past the end or into the last 3 bytes, just skips the
    // sub-directory. One that points inside but whose entries do not fit makes the segment
    // corrupt, and the fields read so far stay filled.
    if (fExifDirectory != 0 && fExifDirectory <= fLength && fLength - fExifDirectory >= 4) {
        const int64 count = entryCount(fExifDirectory);
        if (count < 0)
            return ExifMetadata::kCorrupt;
        for (int64 i = 0; i < count; ++i) {
            fReader.SeekEntry(fExifDirectory + 2 + kEntrySize * uint64(i));
            readExifEntry();
        }
    }
    // Read after the EXIF directory, so a corrupt EXIF directory means the GPS values are not
    // reached.
    if (fGPSDirectory != 0 && fGPSDirectory <= fLength && fLength - fGPSDirectory >= 4) {
        const int64 count = entryCount(fGPSDirectory);
        if (count < 0)
            return ExifMetadata::kCorrupt;
        for (int64 i = 0; i < count; ++i) {
            fReader.SeekEntry(fGPSDirectory + 2 + kEntrySize * uint64(i));
            readGPSEntry();
        }
    }
    ExifMetadata::Geolocation& g = fRecord.geolocation;
    // Tells a coordinate that was read from a fresh one, whose degrees are kUnset. Without this
    // test, kUnset would be combined and passed off as a position.
    const auto given = [](const ExifMetadata::Coordinate& c) {
        return c.degrees != ExifMetadata::kUnset || c.minutes != 0 || c.seconds != 0;
    };
    if (given(g.latitudeParts))
        g.latitude = combine(g.latitudeParts, 'S');
    if (given(g.longitudeParts))
        g.longitude = combine(g.longitudeParts, 'W');
    // Reference 1 means below sea level, so 12 becomes -12. The sign waits until both entries were
    // seen, as they may come in either order. Without fAltitudeRead, a second segment lacking an
    // altitude would flip the first one's sign back.
    if (fAltitudeRead && g.altitudeReference == 1)
        g.altitude = -g.altitude;
    return ExifMetadata::kParsed;
}

} // namespace

int32 ExifMetadata::ParseExifSegment(const uint8* bytes, size_t length)
{
    // The length is tested before memcmp, which reads 6 bytes. Data under another signature is not
    // an error, so ParseFrom can go on to later segments.
    if (bytes == nullptr || length < 6 || std::memcmp(bytes, "Exif\0\0", 6) != 0)
        return kNoExif;
    // At least 14 bytes are needed: 6 of signature and 8 of TIFF header. The unchecked reads up to
    // byte 13 below rely on this.
    if (length <= 13)
        return kCorrupt;
    bool littleEndian = false;
    // II marks little-endian numbers and MM big-endian ones; both letters must agree.
    if (bytes[6] == 'I' && bytes[7] == 'I')
        littleEndian = true;
    else if (bytes[6] != 'M' || bytes[7] != 'M')
        return kUnknownByteOrder;
    const ExifEntryReader header(bytes, length, littleEndian);
    // TIFF's fixed number 42 follows the byte order mark. Read in the wrong order it would be
    // 10752, so this also confirms the mark.
    if (header.Read16(8) != 42)
        return kCorrupt;
    SegmentParser parser(*this, bytes, length, littleEndian);
    // The last four header bytes give the first directory's offset. The usual 8, right after the
    // TIFF header, becomes segment position 14.
    return parser.Parse(kTiffStart + header.Read32(10));
}
