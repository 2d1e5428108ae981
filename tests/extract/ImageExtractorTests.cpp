// The image extractors on pictures ImageMagick's convert makes at test time: thumbnail sizes
// at two heights, transparency over the checkerboard, the colour order of the block, the
// format names, the five values of a JPEG without EXIF, and the files that give nothing.
#include "extract/ImageExtractors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include "extract/ExtractorModules.h"
#include "extract/ThumbnailDecode.h"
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

// The picture decoded whole by stb_image and scaled by stb_image_resize straight to the
// thumbnail (Mitchell where an axis shrinks): what a thumbnail looked like before decoding
// at a reduced size.
std::vector<uint8> fullDecodeThumbnail(const std::string& path, int32 width, int32 height)
{
    int w = 0, h = 0, components = 0;
    uint8* pixels = stbi_load(path.c_str(), &w, &h, &components, 3);
    EXPECT_NE(pixels, nullptr) << path;
    std::vector<uint8> scaled(size_t(width) * size_t(height) * 3);
    if (pixels != nullptr) {
        stbir_resize(pixels, w, h, 0, scaled.data(), width, height, 0, STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE, 0,
            STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, STBIR_FILTER_MITCHELL, STBIR_FILTER_MITCHELL, STBIR_COLORSPACE_LINEAR, nullptr);
        stbi_image_free(pixels);
    }
    return scaled;
}

double psnr(const std::vector<uint8>& a, const std::vector<uint8>& b)
{
    double squares = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        squares += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    const double mean = squares / double(std::max<size_t>(1, a.size()));
    return mean == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mean);
}

// Photographs (fractal plasma softened as a lens does, with a sharp-edged disc and text)
// decoded at a reduced DCT scale, or row by row (8- and 16-bit), and shrunk by boxes give
// the thumbnail that decoding whole and filtering gives, within 35 dB of peak signal to
// noise.
TEST(ImageExtractor, ReducedDecodingMatchesFullDecodingOfPhotographs)
{
    TempFolder temp;
    const struct {
        const char* name;
        int32 width, height;
        int64 option;
        const char* type;
        const char* depth = "16"; // of a PNG's samples; a JPEG's are 8-bit
    } cases[] = {
        {"landscape.jpg", 4000, 3000, 128, "TrueColor"}, // decoded at 1/8
        {"portrait.jpg", 2448, 3264, 128, "TrueColor"},  // 1/8 (306 x 408 for 96 x 128)
        {"medium.jpg", 1600, 1200, 256, "TrueColor"},    // 1/4
        {"odd.jpg", 1001, 667, 128, "TrueColor"},        // 1/4, a ragged edge
        {"grey.jpg", 3000, 2000, 128, "Grayscale"},
        {"photo.png", 3264, 2448, 128, "TrueColor"},     // rows shrunk in boxes of 9 as they come
        {"photo-8bit.png", 2000, 1500, 128, "TrueColor", "8"},
        {"grey.png", 1700, 1000, 128, "Grayscale"},
        {"interlaced.png", 1200, 900, 128, "TrueColor"}, // stb_image whole, then boxes of 3
        {"panorama.jpg", 6000, 1000, 128, "TrueColor"},  // to 4 x 128 wide
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp / c.name;
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        convert({"-size", size, "-seed", "11", "plasma:fractal", "-blur", "0x1.5", "-fill", "white", "-draw",
            "circle " + std::to_string(c.width / 3) + "," + std::to_string(c.height / 2) + " "
                + std::to_string(c.width / 3 + c.height / 5) + "," + std::to_string(c.height / 2),
            "-pointsize", std::to_string(c.height / 10), "-draw", "text 20," + std::to_string(c.height - 40) + " 'Take 7'",
            "-type", c.type, "-depth", std::string(c.name).ends_with(".png") ? c.depth : "8", "-quality", "92",
            "-interlace", std::string(c.name) == "interlaced.png" ? "PNG" : "None", path});
        HeightOption height(c.option);
        const Thumbnail thumbnail = thumbnailOf(path);
        ASSERT_EQ(thumbnail.status, 0);
        const std::vector<uint8> reference = fullDecodeThumbnail(path, thumbnail.width, thumbnail.height);
        EXPECT_GE(psnr(thumbnail.rgb, reference), 35.0) << thumbnail.width << " x " << thumbnail.height;
        thumbnail.WritePNG(std::string("image-reduced-") + c.name);
    }
}

TEST(ImageExtractor, JPEGScaleCoversTheThumbnail)
{
    const struct {
        int32 width, height, minWidth, minHeight, denominator;
    } cases[] = {
        {4000, 3000, 172, 128, 8}, // 500 x 375
        {1376, 1024, 172, 128, 8}, // exactly 172 x 128
        {1368, 1024, 172, 128, 4}, // 1/8 gives 171 x 128
        {1000, 750, 172, 128, 4},
        {400, 300, 172, 128, 2},
        {300, 200, 172, 128, 1},
        {6000, 1000, 512, 85, 8},
        {4000, 3000, 512, 384, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JPEGScaleDenominator(c.width, c.height, c.minWidth, c.minHeight), c.denominator)
            << c.width << " x " << c.height;
    }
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
    EXPECT_EQ(ExtractorEffectiveVersion(&records[1]), 0x00020000u);
}

} // namespace
