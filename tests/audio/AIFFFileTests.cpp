// AIFF and AIFF-C from byte fixtures: 80-bit rates, formats, sample conversion, writing,
// text chunks, and files opened for reading and writing.
#include "audio/files/AIFFFile.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ChunkBytes.h"
#include "tests/support/TempFolder.h"
#include "core/ByteOrder.h"

namespace {

class AIFFFileTest : public testing::Test {
protected:
    std::string write(const Bytes& bytes)
    {
        const std::string path = fFolder / ("file" + std::to_string(fCount++) + ".aif");
        WriteFileBytes(path, bytes);
        return path;
    }

    testing_support::TempFolder fFolder;
    int fCount = 0;
};

TEST(AIFFExtended, RatesBothWays)
{
    struct Case {
        double value;
        Bytes bytes;
    };
    const Case cases[] = {
        {44100, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}},
        {48000, {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}},
        {0, Bytes(10, 0)},
        {-1, {0xBF, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {0.5, {0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        uint8 bytes[10];
        AIFFFile::DoubleToExtended(c.value, bytes);
        EXPECT_EQ(Bytes(bytes, bytes + 10), c.bytes) << c.value;
        EXPECT_EQ(AIFFFile::ExtendedToDouble(c.bytes.data()), c.value);
    }
    const uint8 infinite[10] = {0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(AIFFFile::ExtendedToDouble(infinite), 1e300);
    uint8 bytes[10];
    AIFFFile::DoubleToExtended(INFINITY, bytes);
    EXPECT_EQ(ReadBigEndian16(bytes), 0x7FFF);
}

TEST_F(AIFFFileTest, OpeningStatusAndDescription)
{
    const Bytes sound = Chunk("SSND", Join({Filled(8, 0), Filled(8, 1)}), true);
    struct Case {
        const char* name;
        Bytes bytes;
        int32 status;
        const char* description;
    };
    const Case cases[] = {
        {"16-bit stereo", Aiff("AIFF", {Chunk("COMM", AiffCommon(2, 2, 16, Rate44100()), true), sound}), kAudioFileOK,
            "AIFF stereo 16-bit PCM @ 44100 Hz"},
        {"sowt", Aiff("AIFC", {Chunk("COMM", AiffCommon(1, 4, 16, Rate44100(), "sowt"), true), sound}), kAudioFileOK,
            "AIFF mono 16-bit PCM @ 44100 Hz"},
        {"fl32", Aiff("AIFC", {Chunk("COMM", AiffCommon(1, 2, 32, Rate44100(), "fl32"), true), sound}),
            kAudioFileUnsupported, "AIFF [open error]"},
        {"ima4", Aiff("AIFC", {Chunk("COMM", AiffCommon(1, 2, 16, Rate44100(), "ima4"), true), sound}),
            kAudioFileUnsupported, "AIFF [open error]"},
        {"COMM of 17 bytes", Aiff("AIFF", {Chunk("COMM", Filled(17, 1), true), sound}), kAudioFileWrongFormat,
            "AIFF [open error]"},
        {"AIFF-C COMM of 18 bytes", Aiff("AIFC", {Chunk("COMM", AiffCommon(1, 2, 16, Rate44100()), true), sound}),
            kAudioFileWrongFormat, "AIFF [open error]"},
        {"zero channels", Aiff("AIFF", {Chunk("COMM", AiffCommon(0, 2, 16, Rate44100()), true), sound}),
            kAudioFileUnsupported, "AIFF [open error]"},
        {"infinite rate", Aiff("AIFF", {Chunk("COMM", AiffCommon(1, 2, 16, {0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}), true), sound}),
            kAudioFileUnsupported, "AIFF [open error]"},
        {"rate of 2^100", Aiff("AIFF", {Chunk("COMM", AiffCommon(1, 2, 16, {0x40, 0x63, 0x80, 0, 0, 0, 0, 0, 0, 0}), true), sound}),
            kAudioFileUnsupported, "AIFF [open error]"},
        {"no COMM", Aiff("AIFF", {sound}), kAudioFileOK, "AIFF [open error]"},
        {"a WAV file", Container("RIFF", "WAVE", {}, false), kAudioFileWrongFormat, "AIFF [open error]"},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.bytes);
        AIFFFile file(path.c_str(), 0);
        EXPECT_EQ(file.Status(), c.status) << c.name;
        char text[64];
        EXPECT_EQ(AIFFFile::DescribeAIFFFile(path.c_str(), text, sizeof text), c.description[5] != '[') << c.name;
        EXPECT_STREQ(text, c.description) << c.name;
        // Opened for writing and closed, no file changes: one that did not open as a usable
        // AIFF kept its frame count and its COMM chunk's own size.
        {
            AIFFFile writable(path.c_str(), 2);
            EXPECT_EQ(writable.Status(), c.status) << c.name;
        }
        EXPECT_EQ(ReadFileBytes(path), c.bytes) << c.name;
    }
    char text[64];
    EXPECT_FALSE(AIFFFile::DescribeAIFFFile(nullptr, text, sizeof text));
    EXPECT_STREQ(text, "AIFF [prg error]");
    AIFFFile missing((fFolder / "missing.aif").c_str(), 0);
    EXPECT_EQ(missing.Status(), kAudioFileCannotOpen);
    EXPECT_TRUE(AIFFFile::IsAIFFFile(write(Aiff("AIFC", {})).c_str()));
    EXPECT_FALSE(AIFFFile::IsAIFFFile(write(Container("RIFF", "WAVE", {}, false)).c_str()));
}

TEST_F(AIFFFileTest, SixteenBitSamples)
{
    struct Case {
        const char* name;
        uint16 bits;
        const char* compression;
        Bytes samples;
        std::vector<int16> expected;
    };
    const Case cases[] = {
        {"8-bit", 8, nullptr, {0x80, 0x7F, 0x00, 0x01}, {-32768, 32512, 0, 256}},
        {"16-bit big-endian", 16, nullptr, {0x12, 0x34, 0xFF, 0xFE}, {0x1234, -2}},
        {"16-bit sowt is little-endian", 16, "sowt", {0x34, 0x12, 0xFE, 0xFF}, {0x1234, -2}},
        {"24-bit", 24, nullptr, {0x12, 0x34, 0x56, 0x80, 0x00, 0x01}, {0x1234, -32768}},
        {"24-bit sowt", 24, "sowt", {0x56, 0x34, 0x12, 0x01, 0x00, 0x80}, {0x1234, -32768}},
        {"32-bit", 32, nullptr, {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0x00, 0x00}, {0x1234, -1}},
    };
    for (const Case& c : cases) {
        const Bytes comm = AiffCommon(1, uint32(c.expected.size()), c.bits, Rate44100(), c.compression);
        AIFFFile file(write(Aiff(c.compression ? "AIFC" : "AIFF",
                          {Chunk("COMM", comm, true), Chunk("SSND", Join({Filled(8, 0), c.samples}), true)}))
                          .c_str(),
            0);
        ASSERT_EQ(file.Status(), kAudioFileOK) << c.name;
        std::vector<int16> samples(8, 99);
        int32 count = 8;
        ASSERT_EQ(file.ReadFrames16(samples.data(), &count), 0) << c.name;
        ASSERT_EQ(count, int32(c.expected.size())) << c.name;
        samples.resize(size_t(count));
        EXPECT_EQ(samples, c.expected) << c.name;
        count = 1;
        EXPECT_EQ(file.ReadFrames16(samples.data(), &count), -1) << c.name;
        EXPECT_EQ(count, 0) << c.name;
    }
}

TEST_F(AIFFFileTest, RawFramesAndPositions)
{
    AIFFFile file(write(Aiff("AIFF", {Chunk("COMM", AiffCommon(2, 3, 16, Rate44100()), true),
                             Chunk("SSND", Join({Filled(8, 0), Filled(12, 5)}), true)}))
                      .c_str(),
        0);
    ASSERT_EQ(file.Status(), kAudioFileOK);
    EXPECT_EQ(file.FrameCount(), 3);
    int32 bytesPerFrame = 0;
    EXPECT_EQ(file.FrameByteOffset(2, &bytesPerFrame), 62);
    EXPECT_EQ(bytesPerFrame, 4);
    EXPECT_EQ(file.FrameByteOffset(-1), -1);
    uint8 buffer[64];
    int32 count = 10;
    EXPECT_EQ(file.SetReadPosition(1), 0);
    EXPECT_EQ(file.ReadFrames(buffer, &count), 0);
    EXPECT_EQ(count, 2);
    count = 1;
    EXPECT_EQ(file.SetReadPosition(7), 0);
    EXPECT_EQ(file.ReadFrames(buffer, &count), -1);
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(file.ReadFrames(buffer, &count), -1);
    EXPECT_EQ(count, -1);
}

TEST_F(AIFFFileTest, WritingANewFile)
{
    const std::string path = fFolder / "new.aif";
    std::vector<int16> samples(2000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16(i * 31 - 20000);
    {
        AIFFFile file(path.c_str(), 1);
        ASSERT_EQ(file.Status(), kAudioFileOK);
        AudioFormat format;
        format.code = kAudioFormatPCM;
        format.channels = 2;
        format.bits = 16;
        format.sampleRate = 44100;
        ASSERT_EQ(file.SetFormat(format, false), 0);
        EXPECT_EQ(file.SetTextChunk('INAM', "Intro"), 0);
        EXPECT_EQ(file.SetTextChunk('ICOP', "Four"), 0);
        EXPECT_EQ(file.SetTextChunk('IXYZ', "no"), -1);
        ASSERT_EQ(file.WriteFrames16(samples.data(), 600), 0);
        ASSERT_EQ(file.WriteFrames16(samples.data() + 1200, 400), 0);
        EXPECT_EQ(file.WriteFrames16(samples.data(), 0), -1);
    }
    AIFFFile file(path.c_str(), 0);
    ASSERT_EQ(file.Status(), kAudioFileOK);
    EXPECT_EQ(file.Chunks().ChunkAt(1)->formType, FourCC("AIFF"));
    EXPECT_EQ(file.FrameCount(), 1000);
    EXPECT_EQ(file.Chunks().FindChunk(FourCC("SSND"))->size, 4008u);
    uint32 id = 0, size = 0;
    const uint8* name = file.TextChunkAt(0, &id, &size);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(id, uint32('NAME'));
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "Intro");
    file.TextChunkAt(1, &id, &size);
    EXPECT_EQ(id, uint32('(c) '));
    EXPECT_EQ(size, 6u);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.FindChunkData('ICOP')), "Four");
    std::vector<int16> back(2000);
    int32 count = 1000;
    ASSERT_EQ(file.ReadFrames16(back.data(), &count), 0);
    ASSERT_EQ(count, 1000);
    EXPECT_EQ(back, samples);

    AudioFormat floatFormat;
    floatFormat.code = kAudioFormatFloat;
    AIFFFile refused((fFolder / "float.aif").c_str(), 1);
    EXPECT_EQ(refused.SetFormat(floatFormat, false), kAudioFileUnsupported);
}

TEST_F(AIFFFileTest, ReadWriteOpenKeepsTheSoundData)
{
    const Bytes original = Aiff("AIFF", {Chunk("COMM", AiffCommon(1, 4, 16, Rate44100()), true),
                                            Chunk("SSND", Join({Filled(8, 0), {1, 2, 3, 4, 5, 6, 7, 8}}), true)});
    const std::string path = write(original);
    {
        AIFFFile file(path.c_str(), 2);
        ASSERT_EQ(file.Status(), kAudioFileOK);
    }
    EXPECT_EQ(ReadFileBytes(path), original);
    {
        AIFFFile file(path.c_str(), 2);
        const int16 first = 0x0A0B;
        ASSERT_EQ(file.WriteFrames16(&first, 1), 0);
        EXPECT_EQ(file.SetTextChunk('IART', "Me"), 0);
    }
    AIFFFile file(path.c_str(), 0);
    ASSERT_EQ(file.Status(), kAudioFileOK);
    EXPECT_EQ(file.FrameCount(), 4);
    std::vector<int16> samples(4);
    int32 count = 4;
    ASSERT_EQ(file.ReadFrames16(samples.data(), &count), 0);
    EXPECT_EQ(samples, (std::vector<int16>{0x0A0B, 0x0304, 0x0506, 0x0708}));
    EXPECT_STREQ(reinterpret_cast<const char*>(file.FindChunkData('IART')), "Me");
}

} // namespace
