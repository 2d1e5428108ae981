// The image extractors on pictures ImageMagick's convert makes at test time: thumbnail sizes
// at two heights, transparency over the checkerboard, the colour order of the block, the
// format names, the five values of a JPEG without EXIF, and the files that give nothing.
#include "extract/ImageExtractors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "extract/ExtractorModules.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/extract/ThumbnailBlock.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

constexpr uint32 kWhite = 0xFFFFFF;
constexpr uint32 kGrey = 0xBFBFBF;

// Sets the thumbnail height for one test and restores the default.
class HeightOption {
public:
    explicit HeightOption(int64 height) { ChangeExtractorOption(ImageExtractorOptions()[0], height); }
    ~HeightOption() { ChangeExtractorOption(ImageExtractorOptions()[0], int64(128)); }
};

void convert(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"convert"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int status = -1;
    RunCommand(command, &status);
    ASSERT_EQ(status, 0) << "convert failed: " << arguments.back();
}

Thumbnail thumbnailOf(const std::string& path, const std::atomic<uint8>* cancel = nullptr)
{
    return Thumbnail::Extract(ExtractImageContent, path, cancel);
}

ExtractedValues metadataOf(const std::string& path)
{
    return ExtractMetadata(path, ExtractImageMetadata);
}

TEST(ImageExtractor, ThumbnailSizes)
{
    TempFolder temp;
    struct Case {
        const char* name;
        int32 width, height;
        int64 option;
        int32 thumbnailWidth, thumbnailHeight;
    };
    const Case cases[] = {
        {"photo.jpg", 4000, 3000, 128, 172, 128}, // 128 x 4000 / 3000 = 170, up to a multiple of 4
        {"panorama.png", 2000, 100, 128, 512, 25},
        {"small.png", 100, 100, 128, 100, 100},
        {"wide.png", 600, 100, 128, 512, 85},
        // Scaled to the height it would be 640 wide: four times the height is the limit.
        {"wide-and-tall.png", 1000, 200, 128, 512, 102},
        {"tall.png", 100, 4000, 128, 4, 128},
        {"square.png", 300, 300, 64, 64, 64},
        {"photo-64.jpg", 4000, 3000, 64, 88, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp / c.name;
        convert({"-size", std::to_string(c.width) + "x" + std::to_string(c.height), "gradient:orange-navy", path});
        HeightOption height(c.option);
        const Thumbnail thumbnail = thumbnailOf(path);
        ASSERT_EQ(thumbnail.status, 0);
        EXPECT_EQ(thumbnail.tag, uint32(kContentTagRGB));
        EXPECT_EQ(thumbnail.width, c.thumbnailWidth);
        EXPECT_EQ(thumbnail.height, c.thumbnailHeight);
        EXPECT_EQ(thumbnail.size, uint32(c.thumbnailWidth * c.thumbnailHeight * 3 + 8));
        thumbnail.WritePNG(std::string("image-") + c.name);
    }
}

TEST(ImageExtractor, ColourOrderAndTransparency)
{
    TempFolder temp;
    const std::string halves = temp / "halves.png";
    convert({"-size", "32x16", "xc:red", "-fill", "blue", "-draw", "rectangle 16,0 31,15", halves});
    // Transparent on the left, opaque green on the right.
    const std::string alpha = temp / "alpha.png";
    convert({"-size", "32x16", "xc:none", "-fill", "lime", "-draw", "rectangle 16,0 31,15", alpha});
    // Grey with alpha loads as three channels: no checkerboard behind it.
    const std::string greyAlpha = temp / "grey-alpha.png";
    convert({"-size", "32x16", "xc:graya(50%,0.2)", "-define", "png:color-type=4", greyAlpha});
    struct Case {
        const char* name;
        std::string path;
        struct Probe {
            int32 x, y;
            uint32 rgb;
        };
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"halves", halves, {{0, 0, 0xFF0000}, {15, 15, 0xFF0000}, {16, 0, 0x0000FF}, {31, 15, 0x0000FF}}},
        {"alpha", alpha, {{0, 0, kWhite}, {8, 0, kGrey}, {0, 8, kGrey}, {8, 8, kWhite}, {20, 4, 0x00FF00}}},
        {"grey-alpha", greyAlpha, {{0, 0, 0x808080}, {8, 0, 0x808080}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Thumbnail thumbnail = thumbnailOf(c.path);
        ASSERT_EQ(thumbnail.status, 0);
        ASSERT_EQ(thumbnail.width, 32);
        ASSERT_EQ(thumbnail.height, 16);
        for (const auto& probe : c.probes)
            EXPECT_EQ(thumbnail.Pixel(probe.x, probe.y), probe.rgb) << probe.x << "," << probe.y;
        thumbnail.WritePNG(std::string("image-") + c.name);
    }
    const ExtractedValues greyValues = metadataOf(greyAlpha);
    EXPECT_EQ(greyValues.Value("Channels"), "2");
}

// A 2 x 2 Softimage PIC: the header, one uncompressed RGB channel packet, the pixels.
std::string picFile()
{
    std::string bytes(104, '\0');
    bytes.replace(0, 4, "\x53\x80\xF6\x34", 4);
    bytes.replace(88, 4, "PICT");
    bytes[92] = 0, bytes[93] = 2; // width
    bytes[94] = 0, bytes[95] = 2; // height
    bytes += std::string("\x00\x08\x00\xE0", 4);
    bytes += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
    return bytes;
}

TEST(ImageExtractor, FormatsAndValues)
{
    TempFolder temp;
    struct Case {
        const char* name;
        const char* format;
        const char* channels;
    };
    const Case cases[] = {
        {"a.jpg", "JPEG", "3"}, {"a.png", "PNG", "3"}, {"a.gif", "GIF", "3"}, {"a.bmp", "BMP", "3"},
        {"a.psd", "PSD", "3"}, {"a.pnm", "PNM", "3"}, {"a.hdr", "HDR", "3"}, {"a.tga", "TGA", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp / c.name;
        convert({"-size", "48x20", "gradient:red-blue", "-type", "TrueColor", path});
        const ExtractedValues values = metadataOf(path);
        ASSERT_EQ(values.status, 0);
        EXPECT_EQ(values.Value("Format"), c.format);
        EXPECT_EQ(values.Value("Width"), "48");
        EXPECT_EQ(values.Value("Height"), "20");
        EXPECT_EQ(values.Value("Resolution"), std::to_string((int64(48) << 32) | 20));
        EXPECT_EQ(thumbnailOf(path).status, 0);
    }
    const std::string pic = temp / "a.pic";
    testing_support::WriteFile(pic, picFile());
    EXPECT_EQ(metadataOf(pic).Value("Format"), "PIC");
    const Thumbnail picThumbnail = thumbnailOf(pic);
    ASSERT_EQ(picThumbnail.status, 0);
    EXPECT_EQ(picThumbnail.Pixel(1, 0), 0x00FF00u);
    EXPECT_EQ(picThumbnail.Pixel(1, 1), 0xFFFFFFu);

    // A JPEG without EXIF: exactly the five values, typed.
    const ExtractedValues jpeg = metadataOf(temp / "a.jpg");
    EXPECT_EQ(jpeg.Names(), (std::vector<std::string>{"Width", "Height", "Channels", "Resolution", "Format"}));
    EXPECT_EQ(jpeg.types, (std::vector<int16>{kMetadataPixels, kMetadataPixels, kMetadataInteger,
                              kMetadataResolution, kMetadataText}));
}

// A PNG whose header claims 17000 x 17000 pixels (289 megapixels), without image data.
std::string hugePNGHeader()
{
    std::string bytes("\x89PNG\r\n\x1A\n", 8);
    bytes += std::string("\x00\x00\x00\x0DIHDR", 8);
    bytes += std::string("\x00\x00\x42\x68\x00\x00\x42\x68\x08\x02\x00\x00\x00", 13);
    bytes += std::string("\x00\x00\x00\x00", 4);
    return bytes;
}

TEST(ImageExtractor, FilesThatGiveNothing)
{
    TempFolder temp;
    const std::string fifo = temp / "pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = temp / "folder.png";
    std::filesystem::create_directory(folder);
    const std::string noise = temp / "noise.png";
    testing_support::WriteFile(noise, "This is not a picture at all, only some text.\n");
    const std::string empty = temp / "empty.jpg";
    testing_support::WriteFile(empty, "");
    const std::string truncated = temp / "truncated.jpg";
    convert({"-size", "64x64", "xc:red", temp / "whole.jpg"});
    testing_support::WriteFile(truncated, testing_support::ReadFile(temp / "whole.jpg").substr(0, 200));
    for (const std::string& path : {fifo, folder, noise, empty, truncated, temp / "missing.png"}) {
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(thumbnailOf(path).status, -1);
        if (path != truncated) {
            EXPECT_EQ(metadataOf(path).status, -1);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }

    // Too large to decode on a worker thread, still measured.
    const std::string huge = temp / "huge.png";
    testing_support::WriteFile(huge, hugePNGHeader());
    EXPECT_EQ(thumbnailOf(huge).status, -1);
    const ExtractedValues hugeValues = metadataOf(huge);
    EXPECT_EQ(hugeValues.Value("Width"), "17000");

    // Cancelled before the block is made.
    const std::atomic<uint8> cancel{1};
    EXPECT_EQ(thumbnailOf(temp / "whole.jpg", &cancel).status, -1);
}

TEST(ImageExtractor, Records)
{
    const PlimoExtractorInfo* records = GetImageExtractorInfo();
    const char* masks = "*.jpg;*.jpeg;*.png;*.tga;*.bmp;*.psd;*.gif;*.hdr;*.pic;*.pnm";
    EXPECT_STREQ(records[0].name, "Image Extractor");
    EXPECT_STREQ(records[0].description, "Extracts thumbnail image");
    EXPECT_STREQ(records[0].fileMasks, masks);
    EXPECT_EQ(records[0].kind, kContentExtractor);
    EXPECT_EQ(records[0].function.content, ExtractImageContent);
    EXPECT_STREQ(records[0].options[0].descriptor, "VALUEEDIT;Thumbnail vertical resolution;64;512;1;10;%d;lines");
    EXPECT_STREQ(records[0].options[0].help, "Select the vertical resolution of the cached thumbnail image.");
    EXPECT_EQ(records[0].options[1].descriptor, nullptr);
    EXPECT_STREQ(records[1].name, "Image Metadata Extractor");
    EXPECT_STREQ(records[1].infoTemplate, "Resolution: {Resolution}|Color Channels: {Channels}");
    EXPECT_STREQ(records[1].fileMasks, masks);
    EXPECT_EQ(records[1].kind, kMetadataExtractor);
    EXPECT_EQ(records[1].options, nullptr);
    EXPECT_EQ(records[2].name, nullptr);
    EXPECT_TRUE(ExtractorAppliesTo(&records[1], "HOLIDAY.JPEG"));
    EXPECT_FALSE(ExtractorAppliesTo(&records[1], "notes.txt"));

    // A new height makes the thumbnails stale but not the values.
    const uint32 before = ExtractorEffectiveVersion(&records[0]);
    {
        HeightOption height(256);
        EXPECT_EQ(ExtractorEffectiveVersion(&records[0]), before + 1);
    }
    EXPECT_EQ(ExtractorEffectiveVersion(&records[1]), 0x00010000u);
}

} // namespace
