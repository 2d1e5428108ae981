// WAV files from byte fixtures: formats and descriptions, frames, sampler loops, writing,
// files opened for reading and writing, and the format record conversions.
#include "audio/files/WAVFile.h"

#include <vector>

#include <gtest/gtest.h>

#include "ChunkBytes.h"
#include "tests/support/TempFolder.h"
#include "audio/files/WAVFormat.h"
#include "core/ByteOrder.h"

namespace {

// Shared by the tests that need files on disk. Each test gets its own instance, so the folder and
// the counter start afresh every time.
class WAVFileTest : public testing::Test {
protected:
    // Numbers the files with fCount, so several cases in one test get separate paths and an
    // earlier file is not overwritten while something still uses it.
    std::string write(const Bytes& bytes)
    {
        const std::string path = fFolder / ("file" + std::to_string(fCount++) + ".wav");
        WriteFileBytes(path, bytes);
        return path;
    }

    testing_support::TempFolder fFolder;
    int fCount = 0;
};

// An extensible format chunk whose sub-format GUID starts with the given tag.
Bytes extensible(uint16 channels, uint32 rate, uint16 bits, uint16 subFormat)
{
    // The 14 bytes that follow the two-byte tag and complete the 16-byte sub-format GUID.
    const Bytes guidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // The extension size 22 leaves out its own two bytes: 2 for the valid bits, 4 for the channel
    // mask and 16 for the GUID.
    return WavFormat(0xFFFE, channels, rate, bits, Join({LE16(22), LE16(bits), LE32(3), LE16(subFormat), guidTail}));
}

TEST_F(WAVFileTest, OpeningStatusAndDescription)
{
    // 24 bytes hold whole frames in every accepted case, whose frames take 6, 4, 12, 8 and 4
    // bytes.
    const Bytes data = Chunk("data", Filled(24, 0), false);
    struct Case {
        const char* name;
        Bytes format;
        int32 status;
        const char* description;
    };
    // Tag 7 is unsupported in a plain format chunk, yet as an extensible sub-format it opens and
    // is described as PCM. Six channels come out as ">4-channel", while four are still given as a
    // number.
    const Case cases[] = {
        {"24-bit stereo", WavFormat(1, 2, 96000, 24), kAudioFileOK, "WAV stereo 24-bit PCM @ 96000 Hz"},
        {"float", WavFormat(3, 1, 48000, 32), kAudioFileOK, "WAV mono 32-bit float @ 48000 Hz"},
        {"extensible PCM", extensible(6, 48000, 16, 1), kAudioFileOK, "WAV >4-channel 16-bit PCM @ 48000 Hz"},
        {"extensible float", extensible(2, 44100, 32, 3), kAudioFileOK, "WAV stereo 32-bit float @ 44100 Hz"},
        {"extensible of another sub-format", extensible(4, 8000, 8, 7), kAudioFileOK, "WAV 4-channel 8-bit PCM @ 8000 Hz"},
        {"8-bit u-law", WavFormat(7, 1, 8000, 8), kAudioFileUnsupported, "WAV [open error]"},
        {"ADPCM", WavFormat(2, 1, 8000, 4), kAudioFileUnsupported, "WAV [open error]"},
        {"rate 0", WavFormat(1, 1, 0, 16), kAudioFileUnsupported, "WAV [open error]"},
    };
    for (const Case& c : cases) {
        const std::string path = write(Wav({Chunk("fmt ", c.format, false), data}));
        WAVFile file(path.c_str(), 0);
        EXPECT_EQ(file.Status(), c.status) << c.name;
        char text[64];
        // A false result still fills the buffer, so the text is compared for failing cases too.
        EXPECT_EQ(WAVFile::DescribeWAVFile(path.c_str(), text, sizeof text), c.status == kAudioFileOK) << c.name;
        EXPECT_STREQ(text, c.description) << c.name;
    }
    char text[64];
    // A null path gets a text of its own, different from that of a file that cannot be opened.
    EXPECT_FALSE(WAVFile::DescribeWAVFile(nullptr, text, sizeof text));
    EXPECT_STREQ(text, "WAV [prg error]");
    WAVFile missing((fFolder / "missing.wav").c_str(), 0);
    EXPECT_EQ(missing.Status(), kAudioFileCannotOpen);
    // A header without any chunk is enough for IsWAVFile; the four letters "RIFF" alone are not.
    EXPECT_TRUE(WAVFile::IsWAVFile(write(Wav({})).c_str()));
    EXPECT_FALSE(WAVFile::IsWAVFile(write(Text("RIFF")).c_str()));
}

TEST_F(WAVFileTest, FramesFromTheDataChunk)
{
    WAVFile file(write(Wav({Chunk("fmt ", WavFormat(1, 2, 44100, 16), false), Chunk("data", Filled(400, 9), false)})).c_str(), 0);
    ASSERT_EQ(file.Status(), kAudioFileOK);
    EXPECT_EQ(file.FrameCount(), 100);
    EXPECT_EQ(file.BytesPerFrame(), 4);
    // The sound starts at 44 (12 bytes of RIFF header, 8 + 16 of format chunk, 8 of data chunk
    // header), and ten frames of 4 bytes follow.
    EXPECT_EQ(file.FrameByteOffset(10), 44 + 40);
    std::vector<uint8> buffer(400);
    int32 count = 100;
    // From frame 60 only 40 of the 100 requested frames remain. The short read still succeeds, and
    // count reports what was delivered.
    file.SetReadPosition(60);
    ASSERT_EQ(file.ReadFrames(buffer.data(), &count), 0);
    EXPECT_EQ(count, 40);
    // The last byte of the 40 frames, 40 * 4 - 1. The buffer starts zeroed, so a 9 here must come
    // from the file.
    EXPECT_EQ(buffer[159], 9);
    count = 100;
    // At the end of the data a read fails and sets count to 0, whereas a null buffer fails and
    // leaves count as it was.
    EXPECT_EQ(file.ReadFrames(buffer.data(), &count), -1);
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_EQ(file.ReadFrames(nullptr, &count), -1);
    EXPECT_EQ(count, 5);
}

TEST_F(WAVFileTest, SamplerLoops)
{
    const auto sampler = [](uint32 loops, uint32 start, uint32 end) {
        // The loop count lies at offset 28, and the first loop's start and end at 44 and 48, in a
        // chunk of 60 bytes.
        return Chunk("smpl", Join({Filled(28, 0), LE32(loops), Filled(12, 0), LE32(start), LE32(end), Filled(8, 0)}), false);
    };
    const Bytes fmt = Chunk("fmt ", WavFormat(1, 1, 8000, 8), false);
    struct Case {
        const char* name;
        Bytes bytes;
        bool result;
        uint32 start, end;
    };
    // A reversed loop returns false but still hands out its two positions. The short chunk is
    // filled with ones so that its loop count is not zero: its length alone has to rule it out.
    const Case cases[] = {
        {"one loop", Wav({fmt, sampler(1, 100, 900)}), true, 100, 900},
        {"no loops", Wav({fmt, sampler(0, 100, 900)}), false, 0, 0},
        {"start after end", Wav({fmt, sampler(1, 900, 100)}), false, 900, 100},
        {"short chunk", Wav({fmt, Chunk("smpl", Filled(40, 1), false)}), false, 0, 0},
        {"no chunk", Wav({fmt}), false, 0, 0},
    };
    for (const Case& c : cases) {
        uint32 start = 0, end = 0;
        EXPECT_EQ(WAVFile::ReadSamplerLoop(write(c.bytes).c_str(), &start, &end), c.result) << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
    }
}

TEST_F(WAVFileTest, WritingANewFile)
{
    const std::string path = fFolder / "new.wav";
    // An odd number of one-byte frames, so the data chunk needs a pad byte.
    std::vector<uint8> samples(441);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8(i);
    {
        // The inner scope closes the file before its bytes are read back.
        WAVFile file(path.c_str(), 1);
        AudioFormat format;
        format.code = kAudioFormatPCM;
        format.channels = 1;
        format.bits = 8;
        format.sampleRate = 22050;
        ASSERT_EQ(file.SetFormat(format), 0);
        ASSERT_EQ(file.WriteFrames(samples.data(), 400), 0);
        ASSERT_EQ(file.WriteFrames(samples.data() + 400, 41), 0);
        ASSERT_EQ(file.SetTextChunk('INAM', "Odd"), 0);
    }
    const Bytes bytes = ReadFileBytes(path);
    // 44 bytes of headers, 441 samples and their pad byte, 12 for the list header with its type,
    // and 12 for the INAM chunk: 8 of header and "Odd" with its terminator.
    ASSERT_EQ(bytes.size(), 44u + 442 + 12 + 12);
    // The data size leaves out the pad byte; the RIFF size below counts it.
    EXPECT_EQ(ReadLittleEndian32(&bytes[40]), 441u);
    EXPECT_EQ(ReadLittleEndian32(&bytes[4]), bytes.size() - 8);
    WAVFile file(path.c_str(), 0);
    ASSERT_EQ(file.Status(), kAudioFileOK);
    EXPECT_EQ(file.FrameCount(), 441);
    std::vector<uint8> back(500);
    int32 count = 500;
    ASSERT_EQ(file.ReadFrames(back.data(), &count), 0);
    ASSERT_EQ(count, 441);
    back.resize(441);
    EXPECT_EQ(back, samples);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.FindChunkData('INAM')), "Odd");
}

TEST_F(WAVFileTest, ReadWriteOpenKeepsTheSoundData)
{
    const Bytes pcm = WavFormat(1, 1, 8000, 16);
    const Bytes sound = Chunk("data", {1, 2, 3, 4, 5, 6}, false);
    // The length 5 takes in the literal's terminating zero, so the stored text can be compared as
    // a C string at the end.
    const Bytes original = Wav({Chunk("fmt ", pcm, false), sound, Container("LIST", "INFO", Chunk("INAM", Text(std::string("Keep", 5)), false), false)});
    // Opened for writing and closed without a write, a file keeps every byte, whether it read
    // as a usable WAV or not (a rewritten header gave an odd format chunk its pad byte, and
    // made a format chunk one byte short whole); one that is not usable takes no frames.
    const struct {
        const char* name;
        Bytes file;
        int32 status;
    } untouched[] = {
        {"usable", original, kAudioFileOK},
        {"odd format chunk", Wav({Chunk("fmt ", Join({pcm, {0}}), false), sound}), kAudioFileOK},
        {"format chunk a byte short", Wav({Chunk("fmt ", Bytes(pcm.begin(), pcm.end() - 1), false), sound}), kAudioFileWrongFormat},
        {"unsupported format", Wav({Chunk("fmt ", WavFormat(7, 1, 8000, 8), false), sound}), kAudioFileUnsupported},
    };
    for (const auto& u : untouched) {
        const std::string path = write(u.file);
        {
            WAVFile file(path.c_str(), 2);
            EXPECT_EQ(file.Status(), u.status) << u.name;
        }
        EXPECT_EQ(ReadFileBytes(path), u.file) << u.name;
        if (u.status != kAudioFileOK) {
            WAVFile file(path.c_str(), 2);
            const uint8 frames[] = {9, 9};
            EXPECT_EQ(file.WriteFrames(frames, 1), -1) << u.name;
        }
        // The refused write must not have changed the file either.
        EXPECT_EQ(ReadFileBytes(path), u.file) << u.name;
    }
    const std::string path = write(original);
    {
        WAVFile file(path.c_str(), 2);
        const uint8 frames[] = {9, 9, 8, 8, 7, 7, 6, 6};
        // The file holds three frames. A write of four is refused whole, not cut to three, and
        // leaves the position at the start for the next write.
        EXPECT_EQ(file.WriteFrames(frames, 4), -1);
        ASSERT_EQ(file.WriteFrames(frames, 2), 0);
    }
    WAVFile file(path.c_str(), 0);
    EXPECT_EQ(file.FrameCount(), 3);
    uint8 back[6];
    int32 count = 3;
    ASSERT_EQ(file.ReadFrames(back, &count), 0);
    // Two frames replace the first four bytes; the third frame keeps its original 5, 6.
    EXPECT_EQ(Bytes(back, back + 6), (Bytes{9, 9, 8, 8, 5, 6}));
    EXPECT_STREQ(reinterpret_cast<const char*>(file.FindChunkData('INAM')), "Keep");
}

TEST(WAVFormat, Conversions)
{
    uint8 data[16];
    AudioFormat format;
    format.channels = 2;
    format.bits = 24;
    format.sampleRate = 48000;
    // Codes 1 and 2 share tag 1, so code 2 does not survive a round trip. Code 9 has no tag and
    // gives 0.
    const std::pair<uint32, uint16> tags[] = {{1, 1}, {2, 1}, {3, 3}, {4, 7}, {5, 6}, {6, 2}, {9, 0}};
    for (const auto& [code, tag] : tags) {
        format.code = code;
        EXPECT_EQ(WAVChunkFromFormat(format, data), 3);
        EXPECT_EQ(ReadLittleEndian16(data), tag) << code;
        // 48000 frames of 2 channels at 3 bytes each; the 6 bytes of one frame stand at offset 12.
        EXPECT_EQ(ReadLittleEndian32(data + 8), 288000u);
        EXPECT_EQ(ReadLittleEndian16(data + 12), 6);
    }
    const std::pair<uint16, uint32> codes[] = {{1, 1}, {0xFFFE, 1}, {0xFFFF, 1}, {2, 6}, {3, 3}, {6, 5}, {7, 4}, {0x55, 0}};
    for (const auto& [tag, code] : codes) {
        // Only the tag changes; the other fields remain from the last conversion above.
        WriteLittleEndian16(data, tag);
        EXPECT_EQ(FormatFromWAVChunk(data, 16).code, code) << tag;
    }
    const std::pair<int32, uint16> kinds[] = {{4, 7}, {5, 6}, {6, 2}, {7, 2}, {1, 0}};
    for (const auto& [kind, tag] : kinds) {
        EXPECT_EQ(WAVChunkFromCodedFormat({1, 16, 8000, kind}, data), 2);
        EXPECT_EQ(ReadLittleEndian16(data), tag) << kind;
    }

    // Code 2 has no WAV tag when a file's format is set, unlike the conversion above.
    testing_support::TempFolder folder;
    const std::string path = folder / "code2.wav";
    {
        WAVFile file(path.c_str(), 1);
        format.code = kAudioFormatPCMUncompressedAIFC;
        file.SetFormat(format);
    }
    // The tag follows 12 bytes of RIFF header and 8 of chunk header.
    EXPECT_EQ(ReadLittleEndian16(ReadFileBytes(path).data() + 20), 0);
}

TEST(AudioStreamDescriptor, Comparisons)
{
    AudioStreamDescriptor a;
    a.kind = 2;
    a.w8 = 0x4001;
    a.w12 = 2;
    a.w16 = 256;
    // 256 * 2 * 2: the 0x4001 in w8 counts as two bytes here, while the plain 3 further down
    // counts as three.
    EXPECT_EQ(StreamBufferBytes(a), 1024);
    AudioStreamDescriptor b = a;
    EXPECT_TRUE(SameStream(a, b));
    b.w8 = 3;
    EXPECT_FALSE(SameStream(a, b));
    EXPECT_FALSE(SameStreamKind(a, b));
    EXPECT_TRUE(SameStreamShape(a, b));
    EXPECT_EQ(StreamBufferBytes(b), 3 * 512);
    // Kinds 2 and 4 can share a shape, but not be the same stream.
    b.kind = 4;
    EXPECT_TRUE(SameStreamShape(a, b));
    EXPECT_FALSE(SameStream(a, b));
    b.w8 = 8;
    EXPECT_EQ(StreamBufferBytes(b), 4 * 512);
    b.kind = 3;
    EXPECT_EQ(StreamBufferBytes(b), 0);
    EXPECT_FALSE(SameStreamShape(a, b));
    AudioStreamDescriptor c = b;
    // For kind 3 a differing w8 (8 against 1) does not matter, but a differing w20 does.
    c.w8 = 1;
    EXPECT_TRUE(SameStream(b, c));
    EXPECT_TRUE(SameStreamKind(b, c));
    c.w20 = 1;
    EXPECT_FALSE(SameStreamKind(b, c));
}

} // namespace
