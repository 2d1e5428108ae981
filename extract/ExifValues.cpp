// The EXIF record as the image extractor's named values, with readable texts for the
// enumerations.
#include "extract/ExifMetadata.h"

#include <cmath>
#include <cstdio>

#include "extract/MetadataValueList.h"
#include "files/MetadataValue.h"

namespace {

// Turns one EXIF record into named values on a MetadataValueList. AppendValues walks the record in
// a fixed order and only appends, going through small helpers that leave out empty texts and zero
// dimensions; appendGeolocation comes last and tests its groups against kUnset. Enumerated fields
// go in twice, as the raw number and as a text from the Exif...Text functions, which depend on
// nothing but the number passed in. No state is kept between calls, and the record itself is not
// changed.
constexpr double kMillimetre = 0.001;

// An exact comparison with the marker, so test a field as stored, before any scaling or rounding.
bool isSet(double value)
{
    return value != ExifMetadata::kUnset;
}

// "%s - %s" of the two texts; only the other one when one of them is empty.
std::string joined(const std::string& a, const std::string& b)
{
    // With one text empty, a + b is just the other one, so no stray " - " appears; with both empty
    // the result is empty too.
    if (a.empty() || b.empty())
        return a + b;
    return a + " - " + b;
}

void addTextIfAny(MetadataValueList& values, const char* name, const std::string& text)
{
    if (!text.empty())
        values.AddText(name, text);
}

// The text goes under name and the number under numberName: metering mode 3 gives "MeteringMode#"
// = 3 and "MeteringMode" = "Spot". The number keeps codes apart that share a text such as
// "Unknown".
void addNumberAndText(MetadataValueList& values, const char* name, const char* numberName, int64 number,
                      const std::string& text)
{
    values.AddInteger(numberName, number);
    values.AddText(name, text);
}

void addDimensions(MetadataValueList& values, const char* prefix, uint32 width, uint32 height)
{
    // Only a pair of zeros counts as absent; if just one side is known, all three values are still
    // added, with 0 for the other.
    if (width == 0 && height == 0)
        return;
    const std::string name(prefix);
    values.AddInteger((name + " Width").c_str(), width, kMetadataPixels);
    values.AddInteger((name + " Height").c_str(), height, kMetadataPixels);
    // Packs both sides into one integer, width in the upper 32 bits and height in the lower: 4000
    // x 3000 gives 17179869187000. The width must be widened to 64 bits before the shift, since
    // shifting a 32-bit value by 32 is undefined.
    values.AddInteger((name + " Resolution").c_str(), int64(uint64(width) << 32 | height), kMetadataResolution);
}

void appendGeolocation(MetadataValueList& values, const ExifMetadata::Geolocation& g)
{
    // A latitude without a longitude is no position, so the two are added together or not at all.
    if (isSet(g.latitude) && isSet(g.longitude)) {
        values.AddDouble("Latitude", g.latitude);
        values.AddDouble("Longitude", g.longitude);
    }
    // The reference only says how to read the altitude, so it is left out along with it.
    if (isSet(g.altitude)) {
        values.AddDouble("Altitude", g.altitude, kMetadataLength);
        addNumberAndText(values, "AltitudeRef", "AltitudeRef#", g.altitudeReference,
                         ExifAltitudeReferenceText(g.altitudeReference));
    }
    if (isSet(g.roll) && isSet(g.pitch) && isSet(g.yaw)) {
        values.AddDouble("Flight roll in degrees", g.roll);
        values.AddDouble("Flight pitch in degrees", g.pitch);
        values.AddDouble("Flight yaw in degrees", g.yaw);
    }
    // All three components are needed, because the total below is the length of the speed vector:
    // 3, 4 and 0 give 5. A marker left in one of them would spoil that sum.
    if (isSet(g.speedX) && isSet(g.speedY) && isSet(g.speedZ)) {
        values.AddDouble("Speed X", g.speedX, kMetadataSpeed);
        values.AddDouble("Speed Y", g.speedY, kMetadataSpeed);
        values.AddDouble("Speed Z", g.speedZ, kMetadataSpeed);
        values.AddDouble("Speed Calc'ed", std::sqrt(g.speedX * g.speedX + g.speedY * g.speedY + g.speedZ * g.speedZ),
                         kMetadataSpeed);
    }
    // These two numbers are passed on without an isSet test, unlike the groups above.
    values.AddDouble("GPS DOP", g.dilutionOfPrecision);
    values.AddInteger("GPS Differential", g.differential);
    addTextIfAny(values, "GPS Map Datum", g.mapDatum);
    addTextIfAny(values, "GPS Time Stamp", g.timeStamp);
    addTextIfAny(values, "GPS Date Stamp", g.dateStamp);
}

} // namespace

void ExifMetadata::AppendValues(MetadataValueList& values) const
{
    addDimensions(values, "Image", imageWidth, imageHeight);
    addDimensions(values, "Related Image", relatedImageWidth, relatedImageHeight);
    addTextIfAny(values, "Description", imageDescription);
    // Tested here because joined gives an empty text when both parts are empty, and AddText is
    // called directly.
    if (!make.empty() || !model.empty())
        values.AddText("Camera Model", joined(make, model));
    addTextIfAny(values, "Serial Number", serialNumber);
    // 0 stands for no orientation and adds nothing; other codes are added even if their text is
    // "Undefined".
    if (orientation != 0)
        addNumberAndText(values, "Orientation", "Orientation#", orientation, ExifOrientationText(orientation));
    // One nonzero field is enough to add all three values, so a zero may appear beside it. The
    // text shows them together: 72 by 72 with unit 2 reads "72.0000x72.0000 (2)". snprintf cuts
    // the text to the buffer if the numbers are extremely long.
    if (xResolution != 0 || yResolution != 0 || resolutionUnit != 0) {
        values.AddDouble("XResolution", xResolution);
        values.AddDouble("YResolution", yResolution);
        char text[160];
        std::snprintf(text, sizeof text, "%.4fx%.4f (%d)", xResolution, yResolution, int(resolutionUnit));
        values.AddText("XYResolution", text);
    }
    if (bitsPerSample != 0)
        values.AddInteger("Bits Per Sample", bitsPerSample);
    addTextIfAny(values, "Software", software);
    addTextIfAny(values, "Date Time", dateTime);
    addTextIfAny(values, "Date Time Original", dateTimeOriginal);
    addTextIfAny(values, "Date Time Digitized", dateTimeDigitized);
    addTextIfAny(values, "Sub-second Time Original", subSecondTimeOriginal);
    addTextIfAny(values, "Copyright", copyright);
    // From here to the focal plane unit the fields are handed over untested, so a zero reaches the
    // list's Add methods as a zero.
    values.AddDouble("Exposure Time", exposureTime);
    values.AddDouble("F Number", fNumber);
    values.AddInteger("Exposure Program", exposureProgram);
    values.AddInteger("ISO Speed", isoSpeed);
    values.AddDouble("Shutter Speed Value", shutterSpeedValue);
    values.AddDouble("Aperture Value", apertureValue);
    values.AddDouble("Brightness Value", brightnessValue);
    values.AddDouble("Exposure Bias Value", exposureBiasValue);
    values.AddDouble("Subject Distance", subjectDistance, kMetadataLength);
    // The record holds focal lengths in millimetres, while the value is given in metres: 50
    // becomes 0.05. The two lens focal lengths below are scaled the same way; the subject distance
    // above is passed on unscaled.
    values.AddDouble("Focal Length", focalLength * kMillimetre, kMetadataLength);
    addNumberAndText(values, "Flash", "Flash#", flash, ExifFlashText(flash));
    addNumberAndText(values, "MeteringMode", "MeteringMode#", meteringMode, ExifMeteringModeText(meteringMode));
    addNumberAndText(values, "LightSource", "LightSource#", lightSource, ExifLightSourceText(lightSource));
    addNumberAndText(values, "ProjectionType", "ProjectionType#", projectionType,
                     ExifProjectionTypeText(projectionType));
    values.AddDouble("Min Aperture", lens.fNumberAtShortest);
    values.AddDouble("Max Aperture", lens.fNumberAtLongest);
    values.AddDouble("Min Focal Length", lens.shortestFocalLength * kMillimetre, kMetadataLength);
    values.AddDouble("Max Focal Length", lens.longestFocalLength * kMillimetre, kMetadataLength);
    values.AddDouble("Digital Zoom Ratio", digitalZoomRatio);
    values.AddDouble("Focal Length In 35mm", focalLengthIn35mm);
    values.AddDouble("Focal Plane X Resolution", focalPlaneXResolution);
    values.AddDouble("Focal Plane Y Resolution", focalPlaneYResolution);
    values.AddText("Focal Plane Resolution Unit", ExifFocalPlaneUnitText(focalPlaneResolutionUnit));
    if (!lensMake.empty() || !lensModel.empty())
        values.AddText("Lens Model", joined(lensMake, lensModel));
    appendGeolocation(values, geolocation);
}

// Names the corner for the four unmirrored orientations; the mirrored codes 2, 4, 5 and 7 fall to
// "Undefined" like unknown ones. The result is a string literal, so callers must not free it.
const char* ExifOrientationText(uint16 orientation)
{
    switch (orientation) {
    case 1: return "Upper Left";
    case 3: return "Lower Right";
    case 6: return "Upper Right";
    case 8: return "Lower Left";
    default: return "Undefined";
    }
}

// Builds the text from separate bit groups of the flash field, which is why it returns a string
// and not a literal. Code 25 (16 + 8 + 1) gives "No strobe return detection, Auto mode, Flash
// function present, No red-eye reduction mode". Bit 0 is not looked at, so 24 gives the same text.
std::string ExifFlashText(uint16 flash)
{
    // Zero has to leave early, or the groups below would describe it as a list of absent features.
    if (flash == 0)
        return "No Flash";
    std::string text;
    switch (flash & 6) {
    case 0: text = "No strobe return detection"; break;
    case 4: text = "Strobe return light not detected"; break;
    case 6: text = "Strobe return light detected"; break;
    default: break;
    }
    // Bits 3 and 4 form one two-bit mode, so they are compared together; with both clear the mode
    // is unknown and adds nothing.
    switch (flash & 24) {
    case 8: text += ", Compulsory flash firing"; break;
    case 16: text += ", Compulsory flash suppression"; break;
    case 24: text += ", Auto mode"; break;
    default: break;
    }
    text += (flash & 32) != 0 ? ", No flash function" : ", Flash function present";
    text += (flash & 64) != 0 ? ", Red-eye reduction supported" : ", No red-eye reduction mode";
    return text;
}

const char* ExifMeteringModeText(uint16 mode)
{
    switch (mode) {
    case 1: return "Average";
    case 2: return "Center weighted average";
    case 3: return "Spot";
    case 4: return "Multi-spot";
    case 5: return "Pattern";
    case 6: return "Partial";
    default: return "Unknown";
    }
}

// The codes have gaps, such as 5 to 8 and 16; these and any code not listed give "Unknown".
const char* ExifLightSourceText(uint16 source)
{
    switch (source) {
    case 1: return "Daylight";
    case 2: return "Fluorescent";
    case 3: return "Tungsten (incandescent light)";
    case 4: return "Flash";
    case 9: return "Fine weather";
    case 10: return "Cloudy weather";
    case 11: return "Shade";
    case 12: return "Daylight fluorescent (D 5700 - 7100K)";
    case 13: return "Day white fluorescent (N 4600 - 5400K)";
    case 14: return "Cool white fluorescent (W 3900 - 4500K)";
    case 15: return "White fluorescent (WW 3200 - 3700K)";
    case 17: return "Standard light A";
    case 18: return "Standard light B";
    case 19: return "Standard light C";
    case 20: return "D55";
    case 21: return "D65";
    case 22: return "D75";
    case 23: return "D50";
    case 24: return "ISO studio tungsten";
    default: return "Unknown";
    }
}

const char* ExifProjectionTypeText(uint16 projection)
{
    switch (projection) {
    case 1: return "Perspective projection";
    case 2: return "Equirectangular/spherical projection";
    default: return "Unknown";
    }
}

const char* ExifFocalPlaneUnitText(uint16 unit)
{
    switch (unit) {
    case 1: return "No absolute unit";
    case 2: return "Inch";
    case 3: return "Centimeter";
    default: return "Unspecified";
    }
}

const char* ExifAltitudeReferenceText(uint8 reference)
{
    switch (reference) {
    case 0: return "Above Sea Level";
    // 255 is what a signed byte of -1 becomes as uint8; it is read like 1.
    case 1: case 255: return "Below Sea Level";
    default: return "Unknown";
    }
}
