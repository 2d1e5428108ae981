// PNG rows read as a thumbnail reads them: every filter type at every pixel size gives the
// samples stb_image decodes from the same file; damaged files stop with the state saying so
// (or, for what a thumbnail need not check, give their rows); the kinds libspng takes are
// handed on.
#include "extract/PNGRowReader.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

using testing_support::TempFolder;

namespace {

// Pictures are made by ImageMagick and saved by libvips, which writes the filter type asked
// for on every row.
void convert(const std::vector<std::string>& arguments)
{
    // An ASSERT in this void helper returns from the helper alone: after a failed command the test
    // runs on and stops at its own checks. The last argument is the output path, so the message
    // names the file that is missing.
    std::vector<std::string> command = {"convert"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int status = -1;
    testing_support::RunCommand(command, &status);
    ASSERT_EQ(status, 0) << "convert failed: " << arguments.back();
}

// Every row the reader hands out, one after another.
std::vector<uint8> allRows(PNGRowReader& reader)
{
    std::vector<uint8> samples;
    // The size of a row without its filter byte: a 16-bit RGB row of 37 pixels has 37 * 3 * 2 =
    // 222 bytes. For a file the reader refused, the product is not used, as the loop gets no row.
    const size_t rowBytes = size_t(reader.Width()) * size_t(reader.Channels()) * size_t(reader.SampleBytes());
    // A null row ends the loop both after the last row and at damage, so callers look at Status()
    // afterwards to tell the two apart. Rows read before the damage stay in the result.
    while (const uint8* row = reader.NextRow())
        samples.insert(samples.end(), row, row + rowBytes);
    return samples;
}

// stb_image's samples of the file in its own channels, 16-bit ones most significant byte
// first as the reader gives them.
std::vector<uint8> stbSamples(const std::string& path, int32 sampleBytes)
{
    int width = 0, height = 0, channels = 0;
    std::vector<uint8> samples;
    // The 0 passed as the wanted channel count keeps the file's own channels. A file stb_image
    // cannot read gives an empty vector, so callers must check the size before they compare.
    if (sampleBytes == 1) {
        uint8* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
        if (pixels != nullptr)
            samples.assign(pixels, pixels + size_t(width) * size_t(height) * size_t(channels));
        stbi_image_free(pixels);
        return samples;
    }
    uint16* pixels = stbi_load_16(path.c_str(), &width, &height, &channels, 0);
    // stb_image gives 16-bit samples as numbers in the machine's byte order. Splitting them by
    // shifts gives the file's order on any machine: 0x1234 becomes 0x12, 0x34.
    for (size_t i = 0; pixels != nullptr && i < size_t(width) * size_t(height) * size_t(channels); ++i) {
        samples.push_back(uint8(pixels[i] >> 8));
        samples.push_back(uint8(pixels[i]));
    }
    stbi_image_free(pixels);
    return samples;
}

void appendBigEndian32(std::string& bytes, uint32 value)
{
    // The shifts run 24, 16, 8, 0, so the value 5 is appended as 00 00 00 05, the order PNG uses
    // for its numbers.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char(value >> shift);
}

void appendChunk(std::string& bytes, const char* type, const std::string& data, bool rightCRC = true)
{
    // The length counts the data alone, while the CRC covers the type and the data. An empty chunk
    // therefore has length 0 but still a CRC over its four type letters.
    appendBigEndian32(bytes, uint32(data.size()));
    const std::string typed = type + data;
    bytes += typed;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    // Inverting the bits makes a CRC that differs from the right one in each bit, so it is wrong
    // whatever the data.
    appendBigEndian32(bytes, rightCRC ? uint32(crc) : ~uint32(crc));
}

std::string deflated(const std::string& raw)
{
    // compress() takes the room available in size and leaves the length written there. The buffer
    // must start at compressBound's worst case and be cut afterwards, or the data would end in
    // stray zeros.
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    out.resize(size);
    return out;
}

// A 5 x 3 8-bit grey PNG written here, for the damage one can do to it.
struct HandMadePNG {
    uint8 colorType = 0;
    uint8 bitDepth = 8;
    uint8 interlace = 0;
    // Rows of a filter byte (None) and five samples.
    std::string raw = std::string("\0\x01\x02\x03\x04\x05\0\x10\x20\x30\x40\x50\0\xA0\xB0\xC0\xD0\xE0", 18);
    // Far more than these few rows deflate to, so by default the data is one IDAT chunk.
    size_t dataChunkSize = 1 << 20;
    bool rightCRCs = true;
    bool chunkBetweenData = false;
    bool noData = false;
    // With npos, substr in Bytes() keeps the whole file; another value drops what lies from that
    // offset on.
    size_t cutAt = std::string::npos;

    std::string Bytes() const
    {
        std::string bytes("\x89PNG\r\n\x1A\n", 8);
        std::string header;
        appendBigEndian32(header, 5);
        appendBigEndian32(header, 3);
        // After the two sizes come depth, colour type, compression method 0, filter method 0 and
        // interlace: 4 + 4 + 5 = 13 bytes, the length PNG fixes for IHDR.
        header += {char(bitDepth), char(colorType), 0, 0, char(interlace)};
        appendChunk(bytes, "IHDR", header, rightCRCs);
        appendChunk(bytes, "tEXt", std::string("Comment\0made here", 17), rightCRCs);
        const std::string data = deflated(raw);
        for (size_t at = 0; !noData && at < data.size(); at += dataChunkSize) {
            appendChunk(bytes, "IDAT", data.substr(at, dataChunkSize), rightCRCs);
            // Sizes below 8 also put an empty IDAT after each piece. A reader that takes an empty
            // chunk for the end of the data would lose rows here.
            if (dataChunkSize < 8)
                appendChunk(bytes, "IDAT", "", rightCRCs);
            if (chunkBetweenData && at == 0)
                appendChunk(bytes, "tEXt", std::string("Late\0text", 9), rightCRCs);
        }
        appendChunk(bytes, "IEND", "", rightCRCs);
        return bytes.substr(0, cutAt);
    }
};

// The samples of HandMadePNG::raw without the filter byte that starts each row; filter type None
// leaves them unchanged.
const std::vector<uint8> kHandMadeSamples = {1, 2, 3, 4, 5, 0x10, 0x20, 0x30, 0x40, 0x50, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0};

} // namespace

TEST(PNGRowReader, EveryFilterAtEveryPixelSizeMatchesStbImage)
{
    TempFolder temp;
    const struct {
        const char* kind;
        int32 colorType, bitDepth, channels, width;
    } kinds[] = {
        // Odd widths, so that rows do not end on a multiple of eight bytes.
        {"grey", 0, 8, 1, 37}, {"grey16", 0, 16, 1, 37}, {"grey-alpha", 4, 8, 2, 37}, {"grey-alpha16", 4, 16, 2, 37},
        {"rgb", 2, 8, 3, 37}, {"rgb16", 2, 16, 3, 37}, {"rgba", 6, 8, 4, 37}, {"rgba16", 6, 16, 4, 37},
        // Rows so long that they are inflated a few at a time.
        {"rgb16-wide", 2, 16, 3, 6001},
    };
    for (const auto& kind : kinds) {
        const std::string source = temp / (std::string(kind.kind) + ".png");
        const bool grey = kind.colorType == 0 || kind.colorType == 4;
        // The table holds colour types 0, 2, 4 and 6, of which 4 and 6 carry alpha.
        const bool alpha = kind.colorType >= 4;
        // The negated grey copy of the plasma becomes its opacity, so alpha varies over the
        // picture as the colours do. The fixed seed gives the same plasma on each run, and the two
        // defines force the colour type and depth, which would otherwise be chosen from the
        // content.
        convert({"-size", std::to_string(kind.width) + "x9", "-seed", "5", "plasma:fractal", "(", "+clone",
            "-colorspace", "Gray", "-negate", ")", "-compose", "CopyOpacity", "-composite", "-alpha",
            alpha ? "on" : "off", "-colorspace", grey ? "Gray" : "sRGB", "-define",
            "png:color-type=" + std::to_string(kind.colorType), "-define",
            "png:bit-depth=" + std::to_string(kind.bitDepth), source});
        // One filter type on every row, then the type libpng picks per row.
        for (const char* filter : {"none", "sub", "up", "avg", "paeth", "all"}) {
            const std::string name = std::string(kind.kind) + "-" + filter + ".png";
            SCOPED_TRACE(name);
            const std::string path = temp / name;
            int status = -1;
            testing_support::RunCommand({"vips", "pngsave", source, path, "--filter", filter}, &status);
            ASSERT_EQ(status, 0);
            PNGRowReader reader(path.c_str());
            ASSERT_EQ(reader.Status(), PNGRowReader::kReady);
            ASSERT_EQ(reader.Channels(), kind.channels);
            ASSERT_EQ(reader.SampleBytes(), kind.bitDepth / 8);
            EXPECT_EQ(reader.Width(), kind.width);
            EXPECT_EQ(reader.Height(), 9);
            const std::vector<uint8> expected = stbSamples(path, kind.bitDepth / 8);
            // Without this check a file that stb_image fails on could match a reader that gives no
            // rows. For rgb16 the size is 37 * 9 * 3 * 16 / 8 = 1998 bytes.
            ASSERT_EQ(expected.size(), size_t(kind.width * 9 * kind.channels * kind.bitDepth / 8));
            EXPECT_EQ(allRows(reader), expected);
            // Running out of rows at the end of the picture must not count as damage.
            EXPECT_EQ(reader.Status(), PNGRowReader::kReady);
        }
    }
}

TEST(PNGRowReader, DamagedAndOtherFiles)
{
    TempFolder temp;
    HandMadePNG wrongCRCs;
    wrongCRCs.rightCRCs = false;
    HandMadePNG tinyChunks;
    tinyChunks.dataChunkSize = 3;
    HandMadePNG badFilter;
    // Rows take six bytes in raw, so their filter bytes stand at 0, 6 and 12, and this one is the
    // third row's. PNG defines types 0 to 4; the two rows before it still come out.
    badFilter.raw[12] = 5;
    HandMadePNG shortData;
    // Two whole rows and three bytes of the third are left. The table expects no row at all from
    // this file, not even the two whole ones.
    shortData.raw.resize(15);
    HandMadePNG interrupted;
    interrupted.dataChunkSize = 4;
    interrupted.chunkBetweenData = true;
    HandMadePNG noData;
    noData.noData = true;
    HandMadePNG cut;
    // Keeps the chunk's type and six bytes of its data, while its length field still promises the
    // rest. The header is whole, so the reader opens as ready and finds the damage at the first
    // row.
    cut.cutAt = HandMadePNG().Bytes().find("IDAT") + 4 + 6;
    HandMadePNG palette;
    palette.colorType = 3;
    HandMadePNG smallSamples;
    smallSamples.bitDepth = 4;
    HandMadePNG interlaced;
    interlaced.interlace = 1;
    HandMadePNG wrongDepth;
    // PNG has no 7-bit RGB, yet the reader is to hand the file on as unsupported, not to call it
    // damaged.
    wrongDepth.colorType = 2;
    wrongDepth.bitDepth = 7;
    const struct {
        const char* name;
        std::string bytes;
        // The state right after opening and the one after reading. They differ where the damage
        // lies in the data, which opening does not inflate far enough to notice.
        PNGRowReader::State opened, after;
        std::vector<uint8> rows;
    } cases[] = {
        {"whole", HandMadePNG().Bytes(), PNGRowReader::kReady, PNGRowReader::kReady, kHandMadeSamples},
        // The CRCs are not read: the rows come all the same.
        {"wrong CRCs", wrongCRCs.Bytes(), PNGRowReader::kReady, PNGRowReader::kReady, kHandMadeSamples},
        {"data in chunks of 3 and empty ones", tinyChunks.Bytes(), PNGRowReader::kReady, PNGRowReader::kReady,
            kHandMadeSamples},
        {"a filter type of 5", badFilter.Bytes(), PNGRowReader::kReady, PNGRowReader::kDamaged,
            {1, 2, 3, 4, 5, 0x10, 0x20, 0x30, 0x40, 0x50}},
        {"a row short", shortData.Bytes(), PNGRowReader::kReady, PNGRowReader::kDamaged, {}},
        {"data cut by another chunk", interrupted.Bytes(), PNGRowReader::kReady, PNGRowReader::kDamaged, {}},
        {"no data", noData.Bytes(), PNGRowReader::kDamaged, PNGRowReader::kDamaged, {}},
        {"file cut in the data", cut.Bytes(), PNGRowReader::kReady, PNGRowReader::kDamaged, {}},
        {"palette", palette.Bytes(), PNGRowReader::kUnsupported, PNGRowReader::kUnsupported, {}},
        {"4-bit samples", smallSamples.Bytes(), PNGRowReader::kUnsupported, PNGRowReader::kUnsupported, {}},
        {"interlaced", interlaced.Bytes(), PNGRowReader::kUnsupported, PNGRowReader::kUnsupported, {}},
        {"7-bit samples", wrongDepth.Bytes(), PNGRowReader::kUnsupported, PNGRowReader::kUnsupported, {}},
        {"not a PNG", "GIF89a and so on", PNGRowReader::kUnsupported, PNGRowReader::kUnsupported, {}},
        {"empty", "", PNGRowReader::kUnsupported, PNGRowReader::kUnsupported, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp / "picture.png";
        testing_support::WriteFile(path, c.bytes);
        PNGRowReader reader(path.c_str());
        EXPECT_EQ(reader.Status(), c.opened);
        // Read in refused states too: NextRow must then give null at once and leave the state as
        // it was.
        EXPECT_EQ(allRows(reader), c.rows);
        EXPECT_EQ(reader.Status(), c.after);
    }

    // Data that is not deflate at all.
    std::string garbled = HandMadePNG().Bytes();
    const size_t data = garbled.find("IDAT") + 4;
    // 78 9C is a valid zlib header; the FF after it announces a deflate block of the reserved type
    // 3, so inflating fails before any sample. Eight bytes replace eight, which keeps the chunk's
    // length right.
    garbled.replace(data, 8, "\x78\x9C\xFF\xFF\xFF\xFF\xFF\xFF", 8);
    const std::string path = temp / "garbled.png";
    testing_support::WriteFile(path, garbled);
    PNGRowReader reader(path.c_str());
    EXPECT_EQ(allRows(reader), std::vector<uint8>());
    EXPECT_EQ(reader.Status(), PNGRowReader::kDamaged);
}
