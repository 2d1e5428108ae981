// ExifMetadata: the EXIF values of a JPEG file (TIFF image file directories inside an APP1
// segment), read from one segment or by scanning a JPEG's header up to its image data, and
// turned into the image extractor's named values. One record per extraction: it is not
// locked, and nothing in it is shared between records.
#pragma once

#include <cfloat>
#include <string>
#include <vector>

#include "core/Types.h"

class ExifSource;
class MetadataValueList;
class PFile;

class ExifMetadata {
public:
    // Marks a number the file did not give (the largest finite double).
    static constexpr double kUnset = DBL_MAX;

    // Results of ParseExifSegment and ParseFrom.
    enum : int32 {
        kParsed = 0,
        kNotJPEG = 1,
        kUnknownByteOrder = 2,
        kNoExif = 3,
        kCorrupt = 4,
    };
    enum : uint32 { kHasExif = 1 };

    struct Coordinate {
        double degrees = kUnset;
        double minutes = 0;
        double seconds = 0;
        char direction = 0; // 'N', 'S', 'E', 'W' as stored
    };

    struct Lens {
        double fNumberAtShortest = 0;
        double fNumberAtLongest = 0;
        double shortestFocalLength = 0; // millimetres
        double longestFocalLength = 0;
    };

    struct Geolocation {
        double latitude = kUnset;  // signed decimal degrees
        double longitude = kUnset;
        double altitude = kUnset;  // metres, negative below sea level
        uint8 altitudeReference = 0;
        // From a DJI maker note.
        double roll = kUnset;
        double pitch = kUnset;
        double yaw = kUnset;
        double speedX = kUnset;
        double speedY = kUnset;
        double speedZ = kUnset;
        double dilutionOfPrecision = 0;
        uint16 differential = 0;
        std::string mapDatum;
        std::string timeStamp; // "%g %g %g": hours, minutes, seconds
        std::string dateStamp;
        Coordinate latitudeParts;
        Coordinate longitudeParts;
    };

    uint32 flags = 0; // kHasExif once a segment was read
    uint32 imageWidth = 0;
    uint32 imageHeight = 0;
    uint32 relatedImageWidth = 0;
    uint32 relatedImageHeight = 0;
    std::string imageDescription;
    std::string make;
    std::string model;
    std::string serialNumber;
    uint16 orientation = 0;
    double xResolution = 0;
    double yResolution = 0;
    uint16 resolutionUnit = 0;
    uint16 bitsPerSample = 0;
    std::string software;
    std::string dateTime;
    std::string dateTimeOriginal;
    std::string dateTimeDigitized;
    std::string subSecondTimeOriginal;
    std::string copyright;
    double exposureTime = 0; // seconds
    double fNumber = 0;
    uint16 exposureProgram = 0;
    uint16 isoSpeed = 0;
    double shutterSpeedValue = 0; // seconds (converted from the APEX value)
    double apertureValue = 0;     // f-number (converted from the APEX value)
    double brightnessValue = 0;
    double exposureBiasValue = 0;
    double subjectDistance = 0; // metres
    double focalLength = 0;     // millimetres
    uint16 flash = 0;
    uint16 meteringMode = 0;
    uint16 lightSource = 0;
    uint16 projectionType = 0; // no tag fills it
    std::vector<uint16> subjectArea;
    Lens lens;
    double digitalZoomRatio = 0;
    double focalLengthIn35mm = 0;
    double focalPlaneXResolution = 0;
    double focalPlaneYResolution = 0;
    uint16 focalPlaneResolutionUnit = 0;
    std::string lensMake;
    std::string lensModel;
    Geolocation geolocation;

    ExifMetadata() = default;
    // Each parses at once with ParseFrom; ParseResult() tells how it went.
    explicit ExifMetadata(ExifSource& source);
    // Reads the open file from its current position.
    explicit ExifMetadata(PFile& file);
    ExifMetadata(const uint8* bytes, size_t length);

    // Every field back to the values of a fresh record.
    void Clear();

    // One APP1 segment's bytes (from "Exif" on): kParsed, kUnknownByteOrder, kNoExif or
    // kCorrupt. The fields read before a failure stay filled.
    int32 ParseExifSegment(const uint8* bytes, size_t length);

    // Clears the record, then reads the markers of a JPEG stream up to its image data and
    // parses every EXIF APP1 segment: kParsed when EXIF data was read, kNotJPEG when the
    // stream does not start a JPEG or a segment's length or bytes could not be read, kNoExif
    // when the header held none, or the code of a segment that failed before any was read.
    int32 ParseFrom(ExifSource& source);
    int32 ParseFrom(PFile& file);
    int32 ParseFrom(const uint8* bytes, size_t length);

    int32 ParseResult() const { return fParseResult; }
    bool HasExif() const { return (flags & kHasExif) != 0; }

    // The image extractor's values of this record, appended in their fixed order.
    void AppendValues(MetadataValueList& values) const;

private:
    int32 fParseResult = kNoExif;
};

// The texts the image extractor shows beside the numbers.
const char* ExifOrientationText(uint16 orientation);
std::string ExifFlashText(uint16 flash);
const char* ExifMeteringModeText(uint16 mode);
const char* ExifLightSourceText(uint16 source);
const char* ExifProjectionTypeText(uint16 projection);
const char* ExifFocalPlaneUnitText(uint16 unit);
const char* ExifAltitudeReferenceText(uint8 reference);
