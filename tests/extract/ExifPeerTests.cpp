// The image metadata of JPEGs that convert makes and exiftool tags at test time, value by value
// beside what `exiftool -n` reads from the same files; and eight threads extracting
// different JPEGs at once.
#include "extract/ImageExtractors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <thread>

#include "files/MetadataValue.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

// A failed ASSERT leaves only this function, so the caller goes on with its next step and the test
// is still marked as failed. The status starts at -1 so that one never filled in cannot pass for
// success.
void run(const std::vector<std::string>& command)
{
    int status = -1;
    const std::string output = RunCommand(command, &status);
    ASSERT_EQ(status, 0) << command[0] << ": " << output;
}

// A small JPEG tagged by exiftool with the given assignments ("-Make=Canon").
std::string taggedJpeg(const TempFolder& temp, const std::string& name, const std::vector<std::string>& tags)
{
    const std::string path = temp / name;
    run({"convert", "-size", "64x48", "gradient:white-black", path});
    // Without -overwrite_original exiftool would keep a backup copy of the untagged JPEG beside
    // the new one. The assignments go before the path, in the order given, which matters where a
    // tag is assigned twice.
    std::vector<std::string> command = {"exiftool", "-q", "-overwrite_original"};
    command.insert(command.end(), tags.begin(), tags.end());
    command.push_back(path);
    run(command);
    return path;
}

// exiftool's numeric reading, by "Group:Tag" (family 1 groups: IFD0, ExifIFD, GPS, Composite).
std::map<std::string, std::string> exiftoolValues(const std::string& path)
{
    int status = -1;
    // -n asks for numbers instead of words, -s for tag names instead of descriptions, -a for
    // repeated tags as well, and -G1 puts the family 1 group in brackets before each tag.
    std::istringstream output(RunCommand({"exiftool", "-n", "-s", "-a", "-G1", path}, &status));
    EXPECT_EQ(status, 0);
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(output, line)) {
        // A line such as "[IFD0]  Orientation   : 6" becomes the key "IFD0:Orientation" with the
        // value "6". The separator is searched for with its spaces, so the colons within a date
        // like 2026:12:17 stay in the value.
        const size_t close = line.find(']');
        const size_t colon = line.find(" : ");
        // The test for an empty line has to come before line[0] is looked at. Lines without a
        // group or a separator are passed over.
        if (line.empty() || line[0] != '[' || close == std::string::npos || colon == std::string::npos)
            continue;
        // The tag is padded with spaces on both sides to line up the columns; the two erases cut
        // it down to the bare name.
        std::string tag = line.substr(close + 1, colon - close - 1);
        tag.erase(0, tag.find_first_not_of(' '));
        tag.erase(tag.find_last_not_of(' ') + 1);
        // When a group and tag come twice, the later line replaces the earlier one.
        values[line.substr(1, close - 1) + ":" + tag] = line.substr(colon + 3);
    }
    return values;
}

// Holds the result of one extraction and owns the texts in it, which the destructor frees. It is
// filled through a reference and not copied, because two copies would free the same texts.
struct Extracted {
    int32 status = -1;
    std::map<std::string, MetadataValue> values;
    // The names in the order the extractor gave them, which the map loses by sorting.
    std::vector<std::string> names;
    ~Extracted()
    {
        // The type carries more than the kind, so it is masked first. Only values of the text kind
        // hold a pointer to free.
        for (auto& [name, value] : values)
            if ((value.type & kMetadataKindMask) == MetadataValue::kText)
                std::free(value.value.text);
    }
};

// Copies the extractor's array into the map and then frees the array alone; the texts its values
// point to now belong to the Extracted and live as long as it does. On a status other than 0 the
// array is neither read nor freed, and the map stays empty.
void extract(const std::string& path, Extracted& extracted)
{
    MetadataValue* values = nullptr;
    int32 count = 0;
    extracted.status = ExtractImageMetadata(path.c_str(), &values, &count);
    for (int32 i = 0; extracted.status == 0 && i < count; ++i) {
        extracted.names.push_back(values[i].name);
        extracted.values.emplace(values[i].name, values[i]);
    }
    if (extracted.status == 0)
        std::free(values);
}

// A # after a tag name makes exiftool take the value as a number instead of its wording. Apart
// from that, values are given in exiftool's own units, so the shutter speed is in seconds and the
// aperture an f-number, and exiftool turns them into what EXIF stores.
const std::vector<std::string> kPhotoTags = {
    "-Make=Canon", "-Model=EOS R5", "-SerialNumber=032021001234", "-Software=Firmware 1.8.1",
    "-ImageDescription=Tower at dusk", "-Copyright=Jo Musician", "-Orientation#=6", "-XResolution=300",
    "-YResolution=300", "-ResolutionUnit#=2", "-ModifyDate=2026:12:17 14:31:00",
    "-DateTimeOriginal=2026:12:17 14:30:05", "-CreateDate=2026:12:17 14:30:06", "-SubSecTimeOriginal=42",
    "-ExposureTime=0.008", "-FNumber=5.6", "-ExposureProgram#=2", "-ISO=400", "-ShutterSpeedValue#=0.0078125",
    "-ApertureValue#=4", "-BrightnessValue=3.25", "-ExposureCompensation=-0.7", "-SubjectDistance=2.5",
    "-FocalLength=50", "-EXIF:Flash#=25", "-MeteringMode#=5", "-LightSource#=10", "-LensInfo=24 70 2.8 4",
    "-DigitalZoomRatio=1.5", "-FocalLengthIn35mmFormat=35", "-FocalPlaneXResolution=1600",
    "-FocalPlaneYResolution=1700", "-FocalPlaneResolutionUnit#=3", "-LensMake=Canon", "-LensModel=RF24-70mm F2.8",
    "-ExifImageWidth=6000", "-ExifImageHeight=4000", "-GPSLatitude=48 51 29.6", "-GPSLatitudeRef=N",
    "-GPSLongitude=2 17 40", "-GPSLongitudeRef=E", "-GPSAltitude=35", "-GPSAltitudeRef#=1", "-GPSDOP=1.5",
    "-GPSDifferential#=1", "-GPSMapDatum=WGS-84", "-GPSDateStamp=2026:12:17", "-GPSTimeStamp=14:30:05",
};

// Reads the number at the start of the text and ignores what follows it; a text with no number
// gives 0.
double number(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

TEST(ExifPeer, ValuesAsExiftoolReadsThem)
{
    TempFolder temp;
    for (const char* latitudeReference : {"N", "S"}) {
        SCOPED_TRACE(latitudeReference);
        std::vector<std::string> tags = kPhotoTags;
        // The list already sets the latitude reference to N. This later assignment is the one that
        // counts, so the second round differs from the first only in its hemisphere.
        tags.push_back(std::string("-GPSLatitudeRef=") + latitudeReference);
        const std::string path = taggedJpeg(temp, std::string("photo-") + latitudeReference + ".jpg", tags);
        // Not const, because the lookups below use operator[], which gives an empty string for a
        // tag exiftool did not print.
        std::map<std::string, std::string> peer = exiftoolValues(path);
        Extracted ours;
        extract(path, ours);
        ASSERT_EQ(ours.status, 0);

        // Numbers: our name, exiftool's "Group:Tag" (or a Composite), the factor to our unit.
        const struct {
            const char* name;
            const char* peerTag;
            // exiftool gives the focal length in millimetres and the extractor in metres, so 50
            // times 0.001 is compared with 0.05. The other rows have the same unit on both sides.
            double factor;
            int16 type;
        } numbers[] = {
            {"Image Width", "ExifIFD:ExifImageWidth", 1, kMetadataPixels},
            {"Image Height", "ExifIFD:ExifImageHeight", 1, kMetadataPixels},
            {"Orientation#", "IFD0:Orientation", 1, kMetadataInteger},
            {"XResolution", "IFD0:XResolution", 1, kMetadataDouble},
            {"YResolution", "IFD0:YResolution", 1, kMetadataDouble},
            {"Exposure Time", "ExifIFD:ExposureTime", 1, kMetadataDouble},
            {"F Number", "ExifIFD:FNumber", 1, kMetadataDouble},
            {"Exposure Program", "ExifIFD:ExposureProgram", 1, kMetadataInteger},
            {"ISO Speed", "ExifIFD:ISO", 1, kMetadataInteger},
            {"Shutter Speed Value", "ExifIFD:ShutterSpeedValue", 1, kMetadataDouble},
            {"Aperture Value", "ExifIFD:ApertureValue", 1, kMetadataDouble},
            {"Brightness Value", "ExifIFD:BrightnessValue", 1, kMetadataDouble},
            {"Exposure Bias Value", "ExifIFD:ExposureCompensation", 1, kMetadataDouble},
            {"Subject Distance", "ExifIFD:SubjectDistance", 1, kMetadataLength},
            {"Focal Length", "ExifIFD:FocalLength", 0.001, kMetadataLength},
            {"Flash#", "ExifIFD:Flash", 1, kMetadataInteger},
            {"MeteringMode#", "ExifIFD:MeteringMode", 1, kMetadataInteger},
            {"LightSource#", "ExifIFD:LightSource", 1, kMetadataInteger},
            {"Digital Zoom Ratio", "ExifIFD:DigitalZoomRatio", 1, kMetadataDouble},
            {"Focal Length In 35mm", "ExifIFD:FocalLengthIn35mmFormat", 1, kMetadataDouble},
            {"Focal Plane X Resolution", "ExifIFD:FocalPlaneXResolution", 1, kMetadataDouble},
            {"Focal Plane Y Resolution", "ExifIFD:FocalPlaneYResolution", 1, kMetadataDouble},
            {"Latitude", "Composite:GPSLatitude", 1, kMetadataDouble},
            {"Longitude", "Composite:GPSLongitude", 1, kMetadataDouble},
            {"Altitude", "Composite:GPSAltitude", 1, kMetadataLength},
            {"AltitudeRef#", "GPS:GPSAltitudeRef", 1, kMetadataInteger},
            {"GPS DOP", "GPS:GPSDOP", 1, kMetadataDouble},
            {"GPS Differential", "GPS:GPSDifferential", 1, kMetadataInteger},
        };
        for (const auto& n : numbers) {
            SCOPED_TRACE(n.name);
            // Without this check a tag missing from exiftool's output would read as 0 and could
            // match a value of ours that is 0 as well.
            ASSERT_TRUE(peer.count(n.peerTag)) << n.peerTag;
            // Stops the test here with the name in the trace, where at() would throw.
            ASSERT_TRUE(ours.values.count(n.name));
            const MetadataValue& value = ours.values.at(n.name);
            // The full type is compared, so a plain double where a length is expected fails even
            // when the number is right.
            EXPECT_EQ(value.type, n.type);
            const double expected = number(peer[n.peerTag]) * n.factor;
            // The kind tells which member holds the number: real for doubles and lengths kept as
            // doubles, integer for the rest.
            const double actual = (value.type & kMetadataKindMask) == MetadataValue::kDouble
                ? value.value.real : double(value.value.integer);
            EXPECT_NEAR(actual, expected, 1e-6) << peer[n.peerTag];
        }
        // The lens: shortest and longest focal length, then the f-numbers at each.
        std::istringstream lens(peer["ExifIFD:LensInfo"]);
        // LensInfo reads "24 70 2.8 4". The first two are millimetres, so 24 is compared as 0.024,
        // and the f-numbers are compared as they stand. A number that cannot be read leaves its
        // zero, which then fails against the real value.
        double lensNumbers[4] = {};
        lens >> lensNumbers[0] >> lensNumbers[1] >> lensNumbers[2] >> lensNumbers[3];
        EXPECT_NEAR(ours.values.at("Min Focal Length").value.real, lensNumbers[0] * 0.001, 1e-9);
        EXPECT_NEAR(ours.values.at("Max Focal Length").value.real, lensNumbers[1] * 0.001, 1e-9);
        EXPECT_NEAR(ours.values.at("Min Aperture").value.real, lensNumbers[2], 1e-9);
        EXPECT_NEAR(ours.values.at("Max Aperture").value.real, lensNumbers[3], 1e-9);

        // Texts that exiftool copies from the file are taken from its output. Where -n makes it
        // print a bare number, the wording is written out here: orientation 6 goes with "Upper
        // Right", metering mode 5 with "Pattern" and light source 10 with "Cloudy weather".
        const struct {
            const char* name;
            std::string expected;
        } texts[] = {
            {"Camera Model", peer["IFD0:Make"] + " - " + peer["IFD0:Model"]},
            {"Serial Number", peer["ExifIFD:SerialNumber"]},
            {"Description", peer["IFD0:ImageDescription"]},
            {"Software", peer["IFD0:Software"]},
            {"Copyright", peer["IFD0:Copyright"]},
            {"Date Time", peer["IFD0:ModifyDate"]},
            {"Date Time Original", peer["ExifIFD:DateTimeOriginal"]},
            {"Date Time Digitized", peer["ExifIFD:CreateDate"]},
            {"Sub-second Time Original", peer["ExifIFD:SubSecTimeOriginal"]},
            {"Lens Model", peer["ExifIFD:LensMake"] + " - " + peer["ExifIFD:LensModel"]},
            {"GPS Map Datum", peer["GPS:GPSMapDatum"]},
            {"GPS Date Stamp", peer["GPS:GPSDateStamp"]},
            // Hours, minutes and seconds as numbers; exiftool writes "14:30:05".
            {"GPS Time Stamp", "14 30 5"},
            {"Orientation", "Upper Right"},
            {"Flash", "No strobe return detection, Auto mode, Flash function present, No red-eye reduction mode"},
            {"MeteringMode", "Pattern"},
            {"LightSource", "Cloudy weather"},
            {"ProjectionType", "Unknown"},
            {"Focal Plane Resolution Unit", "Centimeter"},
            {"AltitudeRef", "Below Sea Level"},
            {"XYResolution", "300.0000x300.0000 (2)"},
        };
        for (const auto& t : texts) {
            SCOPED_TRACE(t.name);
            ASSERT_TRUE(ours.values.count(t.name));
            EXPECT_EQ(ours.values.at(t.name).type, kMetadataText);
            // The std::string makes this a comparison of the characters and not of pointers.
            EXPECT_EQ(std::string(ours.values.at(t.name).value.text), t.expected);
        }
        // 48 + 51/60 + 29.6/3600 is 48.858222, and S makes it negative. The number is written out
        // so that the sign is checked without relying on exiftool's Composite value.
        EXPECT_NEAR(ours.values.at("Latitude").value.real, latitudeReference[0] == 'S' ? -48.858222 : 48.858222, 1e-6);
        // The altitude is stored as 35 without a sign; reference 1, below sea level, makes it -35.
        EXPECT_DOUBLE_EQ(ours.values.at("Altitude").value.real, -35);
        // APEX 7 and 4: 1 / 2^7 seconds and f/2^2.
        EXPECT_NEAR(ours.values.at("Shutter Speed Value").value.real, 0.0078125, 1e-12);
        EXPECT_DOUBLE_EQ(ours.values.at("Aperture Value").value.real, 4.0);
        // The five values of every image come first; nothing of a DJI note without one.
        EXPECT_EQ(std::vector<std::string>(ours.names.begin(), ours.names.begin() + 5),
            (std::vector<std::string>{"Width", "Height", "Channels", "Resolution", "Format"}));
        EXPECT_FALSE(ours.values.count("Speed X"));
    }
}

// An ISO of 0 counts as none given, so the exposure index of 200 is reported as the ISO speed.
TEST(ExifPeer, ExposureIndexStandsInForISO)
{
    TempFolder temp;
    const std::string path =
        taggedJpeg(temp, "index.jpg", {"-Make=Sony", "-ISO=0", "-ExposureIndex=200", "-LensModel=Fixture 35mm F1.8"});
    Extracted ours;
    extract(path, ours);
    ASSERT_EQ(ours.status, 0);
    EXPECT_EQ(ours.values.at("ISO Speed").value.integer, 200);
    // No flash tag was written to this JPEG, and the text is there all the same.
    EXPECT_EQ(std::string(ours.values.at("Flash").value.text), "No Flash");
    // A make or a model alone is shown without the joining dash.
    EXPECT_EQ(std::string(ours.values.at("Camera Model").value.text), "Sony");
    EXPECT_EQ(std::string(ours.values.at("Lens Model").value.text), "Fixture 35mm F1.8");
}

// Each JPEG has its own make, model, ISO and latitude, so a value that leaked from another
// thread's extraction shows up as a mismatch. Thread 3, for example, must see "Maker 3 - Body 3",
// ISO 400 and latitude 13.
TEST(ExifPeer, EightThreadsEachGetTheirOwnValues)
{
    TempFolder temp;
    constexpr int kThreads = 8;
    std::vector<std::string> paths;
    for (int i = 0; i < kThreads; ++i) {
        // Longitude 5 with reference W is the same in each file and has to come out as -5.
        paths.push_back(taggedJpeg(temp, "camera" + std::to_string(i) + ".jpg",
            {"-Make=Maker " + std::to_string(i), "-Model=Body " + std::to_string(i), "-ISO=" + std::to_string(100 * (i + 1)),
                "-GPSLatitude=" + std::to_string(10 + i), "-GPSLatitudeRef=N", "-GPSLongitude=5", "-GPSLongitudeRef=W"}));
    }
    // The threads only count here; the one check is made after they have all been joined.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop changes it while the threads run. The
        // paths and the counter are captured by reference, and they outlive the threads because of
        // the joins below.
        threads.emplace_back([&, i] {
            const std::string model = "Maker " + std::to_string(i) + " - Body " + std::to_string(i);
            // Repeating the extraction gives the threads many chances to overlap.
            for (int round = 0; round < 40; ++round) {
                Extracted ours;
                extract(paths[size_t(i)], ours);
                // The status is tested first, so the values of a failed extraction are not looked
                // up. Coordinates in whole degrees are expected exactly, hence the plain
                // comparisons.
                if (ours.status != 0 || std::string(ours.values.at("Camera Model").value.text) != model
                    || ours.values.at("ISO Speed").value.integer != 100 * (i + 1)
                    || ours.values.at("Latitude").value.real != 10 + i
                    || ours.values.at("Longitude").value.real != -5)
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
