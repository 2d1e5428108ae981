// The audio file front end over both formats, and headerless sample files.
#include "audio/files/AudioFile.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "ChunkBytes.h"
#include "tests/support/TempFolder.h"
#include "audio/files/RawSampleFile.h"
#include "core/ByteOrder.h"

namespace {

TEST(AudioFile, InvalidType)
{
    // Type 5 is neither WAV nor AIFF. The constructor does not throw; it records the error, and
    // the calls below must cope with having no file of either format behind them.
    AudioFile file(nullptr, 5, 0);
    EXPECT_EQ(file.Status(), kAudioFileInvalidType);
    int32 count = 4;
    uint8 buffer[16];
    EXPECT_EQ(file.ReadFrames(buffer, &count), kAudioFileInvalidType);
    EXPECT_EQ(file.WriteFrames(buffer, 1), kAudioFileInvalidType);
    EXPECT_EQ(file.SetFormat(AudioFormat()), kAudioFileInvalidType);
    EXPECT_EQ(file.SetReadPosition(0), kAudioFileInvalidType);
    EXPECT_EQ(file.GetFormat(), nullptr);
    // Setting a text chunk returns 0 even here, so that result does not prove that the text was
    // stored; the lookup that follows finds nothing.
    EXPECT_EQ(file.SetTextChunk('INAM', "x"), 0);
    EXPECT_EQ(file.FindChunkData('INAM'), nullptr);
    EXPECT_EQ(file.Open("x", 5, 0), kAudioFileInvalidType);
}

TEST(AudioFile, AIFFFormCodes)
{
    testing_support::TempFolder folder;
    struct Case {
        uint32 code;
        int32 result;
        uint32 formType;
    };
    // PCM selects the plain AIFF form and the uncompressed AIFC code selects AIFC. Float is
    // refused, so the second loop uses just the first two rows.
    const Case cases[] = {
        {kAudioFormatPCM, 0, FourCC("AIFF")},
        {kAudioFormatPCMUncompressedAIFC, 0, FourCC("AIFC")},
        {kAudioFormatFloat, kAudioFileUnsupported, FourCC("AIFF")},
    };
    for (const Case& c : cases) {
        AudioFile file(nullptr, kAudioFileTypeAIFF, 1);
        // The type given to Open must match the constructor's. The refused call must also leave
        // the object usable, as the next line opens it properly.
        EXPECT_EQ(file.Open((folder / "x.aif").c_str(), kAudioFileTypeWAV, 1), kAudioFileInvalidType);
        ASSERT_EQ(file.Open((folder / "x.aif").c_str(), kAudioFileTypeAIFF, 1), 0);
        AudioFormat format;
        format.code = c.code;
        format.channels = 1;
        format.bits = 16;
        format.sampleRate = 8000;
        EXPECT_EQ(file.SetFormat(format), c.result) << c.code;
    }
    // The files given a format read back with their form type.
    for (const Case& c : {cases[0], cases[1]}) {
        const std::string path = folder / "y.aif";
        {
            // The inner scope closes the file before it is read back, so the header is complete on
            // disk.
            AudioFile file(path.c_str(), kAudioFileTypeAIFF, 1);
            AudioFormat format;
            format.code = c.code;
            format.channels = 1;
            format.bits = 16;
            format.sampleRate = 8000;
            file.SetFormat(format);
        }
        const auto bytes = ReadFileBytes(path);
        ASSERT_GE(bytes.size(), 12u);
        // An AIFF file starts with a four-byte id and a four-byte size, so the form type is at
        // bytes 8 to 11. Hence the check for 12 bytes first.
        EXPECT_EQ(ReadU32Raw(bytes.data() + 8), c.formType) << c.code;
        AudioFile back(path.c_str(), kAudioFileTypeAIFF, 0);
        EXPECT_EQ(back.Status(), kAudioFileOK);
        ASSERT_NE(back.GetFormat(), nullptr);
        EXPECT_EQ(back.GetFormat()->sampleRate, 8000);
    }
}

TEST(RawSampleFile, FramesAndPositions)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "raw.bin";
    // Ten bytes in frames of 4 make two whole frames; the last two bytes are not counted.
    WriteFileBytes(path, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    RawSampleFile file(path.c_str(), 0);
    ASSERT_EQ(file.Status(), 0);
    EXPECT_EQ(file.SetFrameSize(4), 0);
    EXPECT_EQ(file.Size(), 10);
    EXPECT_EQ(file.FrameCount(), 2);
    uint8 buffer[20];
    // The count goes in as the frames wanted and comes back as the frames read, 5 becoming 2. At
    // the end of the data the call returns -1 and sets it to 0.
    int32 count = 5;
    ASSERT_EQ(file.ReadFrames(buffer, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(buffer[7], 7);
    count = 1;
    EXPECT_EQ(file.ReadFrames(buffer, &count), -1);
    EXPECT_EQ(count, 0);
    // Position 2, just past the last frame, is allowed; 3 and -1 are not.
    EXPECT_EQ(file.SetPosition(3), -1);
    EXPECT_EQ(file.SetPosition(2), 0);
    EXPECT_EQ(file.SetPosition(-1), -1);
    int32 frameSize = 0;
    // ByteOffset only multiplies, 3 * 4 = 12, and does not check the result against the file's 10
    // bytes.
    EXPECT_EQ(file.ByteOffset(3, &frameSize), 12);
    EXPECT_EQ(frameSize, 4);
    EXPECT_EQ(file.WriteFrames(buffer, 1), -1);
    EXPECT_STREQ(file.Path(), path.c_str());

    // Mode 1 creates the file for writing. Reading from it is then refused, just as the file
    // opened with mode 0 refuses writing.
    RawSampleFile created((folder / "new.bin").c_str(), 1);
    created.SetFrameSize(2);
    EXPECT_EQ(created.WriteFrames(buffer, 3), 0);
    EXPECT_EQ(created.Size(), 6);
    EXPECT_EQ(created.FrameCount(), 3);
    count = 1;
    EXPECT_EQ(created.ReadFrames(buffer, &count), -1);
    EXPECT_EQ(created.Delete(), 0);
    EXPECT_EQ(created.Status(), -1);
    EXPECT_FALSE(std::filesystem::exists((folder / "new.bin")));

    RawSampleFile never((folder / "missing.bin").c_str(), 0);
    EXPECT_EQ(never.Status(), -1);
    // Deleting a file that could not be opened still returns 0. The count below finds raw.bin
    // alone, so the failed open left no empty file behind.
    EXPECT_EQ(never.Delete(), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    RawSampleFile unopened(nullptr, 0);
    // A null path means that nothing was tried yet, so the status is 0 and not the -1 of a failed
    // open.
    EXPECT_EQ(unopened.Status(), 0);
}

} // namespace
