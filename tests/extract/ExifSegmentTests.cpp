// The EXIF reader on segments and JPEG headers written byte by byte: byte orders, the checks
// of the TIFF header and the directories, values inside and outside the segment, the APEX
// conversions, GPS coordinates, the DJI maker note, and the scan of a JPEG header.
#include "extract/ExifMetadata.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/extract/ExifBytes.h"

using namespace exif_bytes;

namespace {

// Uses EXPECT, so a wrong result is reported and the record still goes back to the caller, whose
// own checks then run as well.
ExifMetadata parsed(const std::vector<uint8>& segment, int32 expected)
{
    ExifMetadata record;
    EXPECT_EQ(record.ParseExifSegment(segment.data(), segment.size()), expected);
    return record;
}

// Both texts are longer than the four bytes an entry holds, so they are stored after the directory
// and reached by an offset, which the reader has to take in the right byte order.
SegmentBuilder makeAndModel(bool littleEndian)
{
    SegmentBuilder builder(littleEndian);
    builder.first = {Ascii(271, "Canon"), Ascii(272, "EOS 5D Mark IV")};
    return builder;
}

TEST(ExifSegment, MakeAndModelInEitherByteOrder)
{
    for (const bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian);
        const ExifMetadata record = parsed(makeAndModel(littleEndian).Segment(), ExifMetadata::kParsed);
        EXPECT_EQ(record.make, "Canon");
        EXPECT_EQ(record.model, "EOS 5D Mark IV");
        // Absent numbers read as 0, but an absent latitude is kUnset, because 0 is a real latitude
        // on the equator.
        EXPECT_EQ(record.exposureTime, 0);
        EXPECT_EQ(record.isoSpeed, 0);
        EXPECT_EQ(record.imageWidth, 0u);
        EXPECT_EQ(record.geolocation.latitude, ExifMetadata::kUnset);
    }
}

TEST(ExifSegment, HeaderChecks)
{
    // The places changed below, in this little-endian segment: bytes 0 to 5 are "Exif" and two
    // zeros, 6 and 7 the byte order, 8 and 9 the number 42, 10 to 13 the offset of the first
    // directory counted from byte 6, and 14 and 15 its entry count.
    const std::vector<uint8> good = makeAndModel(true).Segment();
    struct Case {
        const char* name;
        std::vector<uint8> segment;
        int32 result;
    };
    std::vector<Case> cases;
    // Each case breaks one byte of a fresh copy, so the result can only come from that byte.
    auto changed = [&](size_t at, uint8 value) {
        std::vector<uint8> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    cases.push_back({"byte order IM", changed(7, 'M'), ExifMetadata::kUnknownByteOrder});
    cases.push_back({"byte order xx", changed(6, 'x'), ExifMetadata::kUnknownByteOrder});
    cases.push_back({"43 for 42", changed(8, 43), ExifMetadata::kCorrupt});
    cases.push_back({"XMP", {}, ExifMetadata::kNoExif});
    // The zero byte is added as a character, since a zero within the literal would end the string
    // there.
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta/>";
    cases.back().segment.assign(xmp.begin(), xmp.end());
    cases.push_back({"Exif without the zero bytes", changed(4, 'x'), ExifMetadata::kNoExif});
    // 13 bytes keep the whole "Exif" prefix but only 7 of the 8 bytes of the TIFF header.
    cases.push_back({"too short", std::vector<uint8>(good.begin(), good.begin() + 13), ExifMetadata::kCorrupt});
    // The offset becomes 240, while the TIFF part is only 59 bytes long.
    cases.push_back({"first directory past the end", changed(10, 0xF0), ExifMetadata::kCorrupt});
    // An offset near 2^32 that a 32-bit sum would wrap back into the segment.
    std::vector<uint8> wrapping = good;
    // The offset becomes 0xFFFFFFFA. Adding the 6 bytes of the prefix in 32 bits would give 0,
    // which looks like a place inside the segment.
    wrapping[10] = 0xFA;
    wrapping[11] = wrapping[12] = wrapping[13] = 0xFF;
    cases.push_back({"first directory offset wraps", wrapping, ExifMetadata::kCorrupt});
    // 64 entries of 12 bytes would need 768 bytes in a segment of 65.
    cases.push_back({"entry count past the end", changed(14, 0x40), ExifMetadata::kCorrupt});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parsed(c.segment, c.result);
    }
}

TEST(ExifSegment, TextsInsideTheEntryAndOutsideTheSegment)
{
    SegmentBuilder builder;
    // "ab" and "Z 6" with their zeros take 3 and 4 bytes and so lie inside their entries; the make
    // needs 21 and lies outside. Its trailing spaces are dropped on reading.
    builder.first = {AsciiBytes(270, std::string("ab") + '\0'), Ascii(271, "Nikon Corporation   "),
        Ascii(272, "Z 6")};
    std::vector<uint8> segment = builder.Segment();
    ExifMetadata record = parsed(segment, ExifMetadata::kParsed);
    EXPECT_EQ(record.imageDescription, "ab");
    EXPECT_EQ(record.make, "Nikon Corporation");
    EXPECT_EQ(record.model, "Z 6");

    // The make's text moved to an offset past the end, and then to one that wraps.
    for (const uint32 offset : {uint32(segment.size()), 0xFFFFFFF0u}) {
        std::vector<uint8> moved = segment;
        // Prefix, TIFF header, entry count and the first entry come before the make's entry, which
        // puts it at byte 28. The 8 added below skip its tag, format and count to reach the offset
        // at byte 36, which is written lowest byte first.
        const size_t makeEntry = 6 + 8 + 2 + 12;
        for (int i = 0; i < 4; ++i)
            moved[makeEntry + 8 + size_t(i)] = uint8(offset >> (8 * i));
        record = parsed(moved, ExifMetadata::kParsed);
        // With 0xFFFFFFF0 the end of the 21-byte text wraps to 5 in 32 bits. A text that cannot be
        // reached stays empty, and the entries after it are still read.
        EXPECT_EQ(record.make, "");
        EXPECT_EQ(record.model, "Z 6");
    }
}

// A picture with the values that need work after reading: exposure values in APEX units, an ISO of
// 0 beside an exposure index, and coordinates in degrees, minutes and seconds whose sign is kept
// in a separate reference. An altitude reference of 1 means below sea level.
SegmentBuilder photo(bool littleEndian, const char* latitudeReference, uint8 altitudeReference)
{
    SegmentBuilder builder(littleEndian);
    builder.first = {Ascii(271, "Canon"), Ascii(272, "EOS R5"), Short(274, {6}), Rational(282, {300, 1}),
        Rational(283, {300, 1}), Short(296, {2})};
    // The width is a long and the height a short, so the reader has to accept either format for
    // the image size.
    builder.exif = {Rational(0x829A, {1, 125}), Rational(0x829D, {56, 10}), Short(0x8827, {0}),
        Rational(0x9201, {7, 1}, true), Rational(0x9202, {4, 1}), Short(0x9209, {0x19}), Short(0x9207, {5}),
        Short(0x9208, {10}), Rational(0x920A, {50, 1}), Short(0x9214, {10, 20, 30, 40}), Long(0xA002, 6000),
        Short(0xA003, {4000}), Rational(0xA215, {200, 1}),
        Rational(0xA432, {24, 1, 70, 1, 28, 10, 4, 1}), Short(0xA405, {35}), Ascii(0xA434, "RF24-70mm F2.8")};
    builder.gps = {AsciiBytes(1, std::string(latitudeReference) + '\0'), Rational(2, {48, 1, 51, 1, 296, 10}),
        AsciiBytes(3, std::string("E") + '\0'), Rational(4, {2, 1, 17, 1, 40, 1}), Byte(5, altitudeReference),
        Rational(6, {35, 1}), Rational(7, {14, 1, 30, 1, 5, 1}), Ascii(29, "2026:12:17")};
    return builder;
}

TEST(ExifSegment, ExposureLensAndLocation)
{
    for (const bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian);
        const ExifMetadata record = parsed(photo(littleEndian, "N", 1).Segment(), ExifMetadata::kParsed);
        EXPECT_EQ(record.orientation, 6);
        EXPECT_DOUBLE_EQ(record.xResolution, 300);
        EXPECT_DOUBLE_EQ(record.exposureTime, 1.0 / 125);
        EXPECT_DOUBLE_EQ(record.fNumber, 5.6);
        EXPECT_EQ(record.isoSpeed, 200); // ISO 0, exposure index 200
        // APEX 7 stands for 2^-7 seconds, which is 1/128.
        EXPECT_DOUBLE_EQ(record.shutterSpeedValue, 0.0078125);
        // APEX 4 stands for 2^(4/2), so f/4.
        EXPECT_DOUBLE_EQ(record.apertureValue, 4.0);
        EXPECT_EQ(record.flash, 0x19);
        EXPECT_EQ(record.subjectArea, (std::vector<uint16>{10, 20, 30, 40}));
        EXPECT_EQ(record.imageWidth, 6000u);
        EXPECT_EQ(record.imageHeight, 4000u);
        EXPECT_DOUBLE_EQ(record.lens.shortestFocalLength, 24);
        EXPECT_DOUBLE_EQ(record.lens.longestFocalLength, 70);
        EXPECT_DOUBLE_EQ(record.lens.fNumberAtShortest, 2.8);
        EXPECT_DOUBLE_EQ(record.lens.fNumberAtLongest, 4);
        EXPECT_DOUBLE_EQ(record.focalLengthIn35mm, 35);
        EXPECT_EQ(record.lensModel, "RF24-70mm F2.8");
        // 48 + 51/60 + 29.6/3600, left positive by N.
        EXPECT_NEAR(record.geolocation.latitude, 48.858222, 1e-6);
        EXPECT_NEAR(record.geolocation.longitude, 2.294444, 1e-6);
        EXPECT_DOUBLE_EQ(record.geolocation.altitude, -35);
        EXPECT_EQ(record.geolocation.timeStamp, "14 30 5");
        EXPECT_EQ(record.geolocation.dateStamp, "2026:12:17");
    }
    // The same numbers with the other two references: S turns the latitude negative, and 0 leaves
    // the altitude above sea level.
    const ExifMetadata south = parsed(photo(true, "S", 0).Segment(), ExifMetadata::kParsed);
    EXPECT_NEAR(south.geolocation.latitude, -48.858222, 1e-6);
    EXPECT_DOUBLE_EQ(south.geolocation.altitude, 35);
}

// The other side of the ISO 0 case above: an ISO that is given wins over the exposure index.
TEST(ExifSegment, ExposureIndexOnlyWithoutISO)
{
    SegmentBuilder builder;
    builder.exif = {Short(0x8827, {400}), Rational(0xA215, {200, 1})};
    EXPECT_EQ(parsed(builder.Segment(), ExifMetadata::kParsed).isoSpeed, 400);
}

// The make with its zero and each float fill exactly the four bytes of an entry, so the note needs
// no offsets and can be placed anywhere in the segment.
std::vector<uint8> djiNote(const SegmentBuilder& builder, const char* noteMake)
{
    return builder.InlineDirectory({AsciiBytes(1, std::string(noteMake) + '\0'), Float(3, 1.5f), Float(4, -2.0f),
        Float(5, 0.25f), Float(9, -3.5f), Float(10, 120.0f), Float(11, 1.25f)});
}

// The note is read only when the camera's make and the make inside the note both say DJI, in
// capitals or not. One of the two is not enough, as the last two cases show.
TEST(ExifSegment, MakerNoteReadOnlyForDJI)
{
    struct Case {
        const char* make;
        const char* noteMake;
        bool read;
    };
    for (const Case& c : {Case{"DJI", "DJI", true}, Case{"dji", "Dji", true}, Case{"Canon", "DJI", false},
             Case{"DJI", "XYZ", false}}) {
        SCOPED_TRACE(std::string(c.make) + "/" + c.noteMake);
        SegmentBuilder builder;
        builder.first = {Ascii(271, c.make)};
        // The note is built in the same byte order as the segment that holds it.
        builder.exif = {Undefined(0x927C, djiNote(builder, c.noteMake)), Rational(0x9206, {25, 10})};
        const ExifMetadata record = parsed(builder.Segment(), ExifMetadata::kParsed);
        const ExifMetadata::Geolocation& g = record.geolocation;
        // The entry after the note is read as usual.
        EXPECT_DOUBLE_EQ(record.subjectDistance, 2.5);
        if (c.read) {
            EXPECT_DOUBLE_EQ(g.speedX, 1.5);
            EXPECT_DOUBLE_EQ(g.speedY, -2.0);
            EXPECT_DOUBLE_EQ(g.speedZ, 0.25);
            EXPECT_DOUBLE_EQ(g.pitch, -3.5);
            EXPECT_DOUBLE_EQ(g.yaw, 120.0);
            EXPECT_DOUBLE_EQ(g.roll, 1.25);
        } else {
            EXPECT_EQ(g.speedX, ExifMetadata::kUnset);
            EXPECT_EQ(g.roll, ExifMetadata::kUnset);
        }
    }
}

TEST(ExifSegment, MakerNoteCountPastItsBytes)
{
    SegmentBuilder builder;
    builder.first = {Ascii(271, "DJI")};
    std::vector<uint8> note = djiNote(builder, "DJI");
    // In little-endian order these two bytes make 255, which would need 3060 bytes of entries
    // where the note has 90. The whole note is then left unread, its sound entries too, while the
    // segment itself still counts as parsed.
    note[0] = 0xFF; // 255 entries in a note of seven
    note[1] = 0x00;
    builder.exif = {Undefined(0x927C, note)};
    EXPECT_EQ(parsed(builder.Segment(), ExifMetadata::kParsed).geolocation.speedX, ExifMetadata::kUnset);
}

// A count of four billion values in an entry of four is read as nothing, at once: no room is
// made for values the segment cannot hold.
TEST(ExifSegment, SubjectAreaCountPastItsBytes)
{
    SegmentBuilder builder;
    Entry area = Short(0x9214, {10, 20, 30, 40});
    // Only the count is changed: the builder writes it as it stands but still stores just the 8
    // bytes of the four numbers.
    area.count = 0xFFFFFFFF;
    builder.exif = {area, Short(0xA003, {4000})};
    const ExifMetadata record = parsed(builder.Segment(), ExifMetadata::kParsed);
    EXPECT_TRUE(record.subjectArea.empty());
    // The entry after the bad one is still read.
    EXPECT_EQ(record.imageHeight, 4000u);
}

TEST(ExifScan, JpegHeaders)
{
    const std::vector<uint8> segment = photo(true, "N", 0).Segment();
    const std::string xmpText = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x/>";
    const std::vector<uint8> xmp(xmpText.begin(), xmpText.end());
    const std::vector<uint8> jfif = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    std::vector<uint8> cut = Jpeg({{0xE0, jfif}, {0xE1, segment}});
    // Start of image, the JFIF marker with its length and payload, the APP1 marker with its
    // length, and then only 10 bytes of a payload that is announced as longer.
    cut.resize(2 + 4 + jfif.size() + 4 + 10);
    std::vector<uint8> brokenExif = segment;
    // Byte 8 is the low byte of the 42 in the TIFF header, so the segment is still recognised as
    // EXIF but fails as corrupt.
    brokenExif[8] = 43;
    struct Case {
        const char* name;
        std::vector<uint8> bytes;
        int32 result;
        bool hasMake;
    };
    // XMP also comes in an APP1 segment, so the scan has to go on past it to find the EXIF. Once
    // one EXIF segment has been parsed, a broken one after it changes neither the result nor the
    // values.
    const Case cases[] = {
        {"JFIF, XMP, then EXIF", Jpeg({{0xE0, jfif}, {0xE1, xmp}, {0xE1, segment}}), ExifMetadata::kParsed, true},
        {"no APP1", Jpeg({{0xE0, jfif}, {0xDB, std::vector<uint8>(65, 1)}}), ExifMetadata::kNoExif, false},
        {"XMP only", Jpeg({{0xE1, xmp}}), ExifMetadata::kNoExif, false},
        {"not a JPEG", {0x89, 'P', 'N', 'G'}, ExifMetadata::kNotJPEG, false},
        {"empty", {}, ExifMetadata::kNotJPEG, false},
        {"segment cut short", cut, ExifMetadata::kNotJPEG, false},
        {"broken EXIF", Jpeg({{0xE1, brokenExif}}), ExifMetadata::kCorrupt, false},
        {"EXIF, then a broken one", Jpeg({{0xE1, segment}, {0xE1, brokenExif}}), ExifMetadata::kParsed, true},
        {"fill bytes before a marker", {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xD9}, ExifMetadata::kNoExif, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor does the whole scan. For the empty case it gets a size of 0 and a
        // pointer that may be null.
        const ExifMetadata record(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(record.ParseResult(), c.result);
        EXPECT_EQ(record.HasExif(), c.result == ExifMetadata::kParsed);
        EXPECT_EQ(record.make, c.hasMake ? "Canon" : "");
    }
}

} // namespace
