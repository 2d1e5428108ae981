// The SVG extractors on drawings written by the tests: thumbnail sizes at two heights, the
// checkerboard behind transparent parts, very wide drawings, read-only and unreadable
// files, and the values the text search finds.
#include "extract/SVGExtractors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "extract/ExtractorModules.h"
#include "extract/MetadataValueList.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/extract/ThumbnailBlock.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

constexpr uint32 kWhite = 0xFFFFFF;
constexpr uint32 kGrey = 0xBFBFBF;

// Sets the thumbnail height for one scope. The option is shared by the whole process, so a test
// that left it changed would alter the sizes later tests see. The destructor sets 128, the default
// that the Records test checks, not the value found before; nested objects would therefore not
// restore the outer height.
class HeightOption {
public:
    explicit HeightOption(int64 height) { ChangeExtractorOption(SVGExtractorOptions()[0], height); }
    ~HeightOption() { ChangeExtractorOption(SVGExtractorOptions()[0], int64(128)); }
};

Thumbnail thumbnailOf(const std::string& path)
{
    return Thumbnail::Extract(ExtractSVGContent, path);
}

ExtractedValues metadataOf(const std::string& path)
{
    return ExtractMetadata(path, ExtractSVGMetadata);
}

std::string svg(const std::string& attributes, const std::string& body)
{
    // The namespace is what makes the root element an SVG one for the renderer. Attributes and
    // body go in unescaped, so callers pass finished markup.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + ">" + body + "</svg>\n";
}

TEST(SVGExtractor, ThumbnailSizes)
{
    TempFolder temp;
    // A red rectangle over the whole drawing.
    const auto redRect = [](int width, int height) {
        return "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"#FF0000\"/>";
    };
    struct Case {
        const char* name;
        std::string text;
        int64 option;
        int32 width, height;
    };
    // The height option sets the rows and the proportion sets the columns: 640 x 480 at 128 gives
    // 170.67, rounded to 171. Where the width would pass four times the option it is held there
    // and the height follows: 2000 x 100 becomes 512 wide and 25.6, so 26, high.
    const Case cases[] = {
        {"landscape", svg("width=\"200\" height=\"100\"", redRect(200, 100)), 128, 256, 128},
        {"square-64", svg("width=\"50\" height=\"50\"", redRect(50, 50)), 64, 64, 64},
        {"view-box", svg("width=\"100%\" viewBox=\"0 0 640 480\"", redRect(640, 480)), 128, 171, 128},
        // Twenty times as wide as high: scaled to four times the height.
        {"very-wide", svg("width=\"2000\" height=\"100\"", redRect(2000, 100)), 128, 512, 26},
        // One row, a fifth of it covered.
        {"very-wide-512", svg("width=\"100000\" height=\"10\"", redRect(100000, 10)), 512, 2048, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp / (std::string(c.name) + ".svg");
        WriteFile(path, c.text);
        // Must be in place before the extraction, which reads the option. Its end with each pass
        // restores the default, also when an ASSERT leaves the test early.
        HeightOption height(c.option);
        const Thumbnail thumbnail = thumbnailOf(path);
        ASSERT_EQ(thumbnail.status, 0);
        EXPECT_EQ(thumbnail.tag, uint32(kContentTagRGB));
        EXPECT_EQ(thumbnail.width, c.width);
        EXPECT_EQ(thumbnail.height, c.height);
        // Three bytes a pixel and 8 bytes besides, with no padding at the row ends: 171 x 128
        // gives 65664 + 8 = 65672, although a row of 513 bytes is not a multiple of four.
        EXPECT_EQ(thumbnail.size, uint32(c.width * c.height * 3 + 8));
        // In the one-row case the drawing covers just part of the row's height, so its red is
        // mixed with the checkerboard and is not tested.
        if (c.height > 1) {
            EXPECT_TRUE(thumbnail.PixelNear(c.width / 2, c.height / 2, 0xFF0000))
                << std::hex << thumbnail.Pixel(c.width / 2, c.height / 2);
        }
        thumbnail.WritePNG(std::string("svg-") + c.name);
    }
}

TEST(SVGExtractor, CheckerboardBehindTransparency)
{
    TempFolder temp;
    // Blue on the right half, nothing on the left.
    const std::string half = temp / "half.svg";
    WriteFile(half, svg("width=\"64\" height=\"32\"", "<rect x=\"32\" y=\"0\" width=\"32\" height=\"32\" fill=\"#0000FF\"/>"));
    const std::string transparent = temp / "transparent.svg";
    WriteFile(transparent, svg("width=\"64\" height=\"64\"", "<rect width=\"64\" height=\"64\" fill=\"none\"/>"));
    const std::string empty = temp / "empty.svg";
    WriteFile(empty, svg("width=\"64\" height=\"64\"", ""));
    HeightOption height(64);
    const Thumbnail halfThumbnail = thumbnailOf(half);
    ASSERT_EQ(halfThumbnail.status, 0);
    // Drawn at twice its size, 64 x 32 becomes 128 x 64, and the blue begins at column 64. Column
    // 100 lies well inside it, columns 0 and 8 in the empty half. The width is asserted first,
    // since the pixels read below depend on it.
    ASSERT_EQ(halfThumbnail.width, 128);
    EXPECT_EQ(halfThumbnail.Pixel(0, 0), kWhite);
    // The squares are 8 thumbnail pixels wide, whatever the drawing's scale: a step of 8 to the
    // right changes the colour, and a further 8 down changes it back.
    EXPECT_EQ(halfThumbnail.Pixel(8, 0), kGrey);
    EXPECT_EQ(halfThumbnail.Pixel(8, 8), kWhite);
    EXPECT_TRUE(halfThumbnail.PixelNear(100, 30, 0x0000FF)) << std::hex << halfThumbnail.Pixel(100, 30);
    halfThumbnail.WritePNG("svg-half");
    // Without shapes, or with only invisible ones, the thumbnail is the checkerboard alone.
    for (const std::string& path : {transparent, empty}) {
        SCOPED_TRACE(path);
        const Thumbnail thumbnail = thumbnailOf(path);
        ASSERT_EQ(thumbnail.status, 0);
        ASSERT_EQ(thumbnail.width, 64);
        // At option 64 this drawing keeps its size. The sum of the square's column and row decides
        // the colour: (8, 0) gives 1, grey, and (8, 8) gives 2, white.
        for (int32 y = 0; y < 64; ++y)
            for (int32 x = 0; x < 64; ++x)
                ASSERT_EQ(thumbnail.Pixel(x, y), (x / 8 + y / 8) % 2 == 0 ? kWhite : kGrey) << x << "," << y;
    }
}

TEST(SVGExtractor, Values)
{
    struct Case {
        const char* name;
        std::string text;
        const char* width;
        const char* height;
        const char* version;
    };
    // Sizes that cannot be worked out are expected as 0 and a missing or empty version as N/A.
    // 50mm is 50 / 25.4 * 96 = 188.98, so 189; 30pt is 30 * 96 / 72 = 40. An em counts as 12
    // pixels and an ex as 6. A width and height of 50% give the whole view box, 200 x 100, just as
    // 100% does.
    const Case cases[] = {
        {"attributes", svg("width=\"200\" height=\"100\" version=\"1.1\"", ""), "200", "100", "1.1"},
        // A percentage is of the view box; a missing side keeps the view box's proportion.
        {"percent and view box", svg("width=\"100%\" viewBox=\"0 0 640 480\"", ""), "640", "480", "N/A"},
        {"half of the view box", svg("width=\"50%\" height=\"50%\" viewBox=\"0 0 200 100\"", ""), "200", "100", "N/A"},
        {"width and view box", svg("width=\"50mm\" viewBox=\"0 0 100 40\"", ""), "189", "76", "N/A"},
        {"height and view box", svg("height=\"40\" viewBox=\"0,0,100,20\"", ""), "200", "40", "N/A"},
        // Units at 96 pixels per inch, rounded up as librsvg sizes its picture.
        {"millimetres", svg("width=\"50mm\" height=\"20mm\"", ""), "189", "76", "N/A"},
        {"inches and centimetres", svg("width=\"1in\" height=\"2cm\"", ""), "96", "76", "N/A"},
        {"points and picas", svg("width=\"30pt\" height=\"2pc\"", ""), "40", "32", "N/A"},
        {"em and ex", svg("width=\"10em\" height=\"4ex\"", ""), "120", "24", "N/A"},
        {"fractions and blanks", svg("width=\" 12.7px \" height=\"7.4\"", ""), "13", "8", "N/A"},
        // The version is the svg element's, not the XML declaration's.
        {"XML declaration first", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg("version=\"1.1\" width=\"5\" height=\"6\"", ""),
            "5", "6", "1.1"},
        {"sizes of inner elements", svg("viewBox=\"0 0 24 16\"", "<rect width=\"100\" height=\"200\"/>"), "24", "16", "N/A"},
        {"svg-like names before", "<svgfont width=\"9\"/>" + svg("width=\"7\" height=\"8\"", ""), "7", "8", "N/A"},
        {"view box only", svg("viewBox=\"0 0 24 16\"", ""), "24", "16", "N/A"},
        {"view box of one number", svg("viewBox=\"0\"", ""), "0", "0", "N/A"},
        {"unquoted width", "<svg width=300 height='40'>", "300", "40", "N/A"},
        {"width alone", svg("width=\"300\"", ""), "300", "0", "N/A"},
        {"empty version", svg("version=\"\" width=\"1\" height=\"1\"", ""), "1", "1", "N/A"},
        {"no svg at all", "plain text", "0", "0", "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetadataValueList list;
        // Works on the text itself, so the cases need no file and may be broken markup, such as an
        // svg element that is never closed.
        AddSVGMetadataValues(c.text.c_str(), list);
        const ExtractedValues values = LinesOf(list);
        // The same four values in the same order are expected even for text without an svg
        // element, so a reader of the list need not allow for missing ones.
        EXPECT_EQ(values.Names(), (std::vector<std::string>{"Width", "Height", "Version", "Format"}));
        EXPECT_EQ(values.types, (std::vector<int16>{kMetadataPixels, kMetadataPixels, kMetadataText, kMetadataText}));
        EXPECT_EQ(values.Value("Width"), c.width);
        EXPECT_EQ(values.Value("Height"), c.height);
        EXPECT_EQ(values.Value("Version"), c.version);
        EXPECT_EQ(values.Value("Format"), "SVG");
    }
}

TEST(SVGExtractor, ReadOnlyAndUnreadableFiles)
{
    TempFolder temp;
    const std::string readOnly = temp / "read-only.svg";
    WriteFile(readOnly, svg("width=\"20\" height=\"10\"", "<rect width=\"20\" height=\"10\" fill=\"#00FF00\"/>"));
    // With write permission gone, an extractor that opened the file for writing would fail here,
    // unless the tests run as root.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const Thumbnail thumbnail = thumbnailOf(readOnly);
    EXPECT_EQ(thumbnail.status, 0);
    // Twice as wide as high at the default of 128 lines, so this relies on earlier tests having
    // put the option back.
    EXPECT_EQ(thumbnail.width, 256);
    EXPECT_EQ(metadataOf(readOnly).Value("Width"), "20");

    const std::string fifo = temp / "pipe.svg";
    // Nothing ever writes to this pipe. A plain blocking open for reading would wait for a writer
    // and hang the test, so the extractors must turn it down without waiting.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = temp / "folder.svg";
    std::filesystem::create_directory(folder);
    const std::string empty = temp / "empty.svg";
    WriteFile(empty, "");
    const std::string zeroSize = temp / "zero.svg";
    WriteFile(zeroSize, svg("width=\"0\" height=\"0\"", ""));
    const std::string noise = temp / "noise.svg";
    WriteFile(noise, "\x01\x02 not a drawing");
    for (const std::string& path : {fifo, folder, empty, temp / "missing.svg"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(thumbnailOf(path).status, -1);
        EXPECT_EQ(metadataOf(path).status, -1);
    }
    // These can be read but not drawn: no thumbnail, yet the metadata extractor succeeds, since it
    // needs just the text and gives 0 for sizes it does not find.
    for (const std::string& path : {zeroSize, noise}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(thumbnailOf(path).status, -1);
        EXPECT_EQ(metadataOf(path).status, 0);
    }
}

TEST(SVGExtractor, Records)
{
    const PlimoExtractorInfo* records = GetSVGExtractorInfo();
    EXPECT_STREQ(records[0].name, "SVG Extractor");
    EXPECT_STREQ(records[0].description, "Extracts thumbnail image");
    EXPECT_STREQ(records[0].fileMasks, "*.svg");
    EXPECT_EQ(records[0].kind, kContentExtractor);
    EXPECT_EQ(records[0].function.content, ExtractSVGContent);
    EXPECT_STREQ(records[0].options[0].descriptor, "VALUEEDIT;Thumbnail vertical resolution;64;512;1;10;%d;lines");
    // Holds because each HeightOption sets 128 again when it ends, whatever order the tests run
    // in.
    EXPECT_EQ(records[0].options[0].value.integer, 128);
    EXPECT_STREQ(records[1].name, "SVG Metadata Extractor");
    EXPECT_STREQ(records[1].description, "Extracts {Width}, {Height}, {Version} from scalable vector graphics files");
    EXPECT_STREQ(records[1].infoTemplate, "Width: {Width}|Height: {Height}");
    EXPECT_EQ(records[1].kind, kMetadataExtractor);
    EXPECT_EQ(records[1].options, nullptr);
    // A record with a null name ends the array, so code that walks it needs no count.
    EXPECT_EQ(records[2].name, nullptr);
    // Each content record keeps its own height.
    EXPECT_NE(SVGExtractorOptions(), GetImageExtractorInfo()[0].options);
}

} // namespace
