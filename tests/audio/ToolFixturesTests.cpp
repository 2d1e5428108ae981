// Files made by sox and ffmpeg at test time are opened and described, and files written here
// are read back by sox sample for sample.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "audio/files/AIFFFile.h"
#include "audio/files/AudioFile.h"
#include "audio/files/WAVFile.h"

namespace {

using testing_support::RunCommand;

// Checks the audio file classes against outside tools in both directions. The two sine builders
// only return argument lists; RunCommand runs them, and the first two tests assert the exit code
// before opening the result, so a missing tool is reported as such and not as a reader's failure.
// The first test compares status, length and description, the second the samples of two
// containers, and the last lets AudioFile write and sox decode.
std::vector<std::string> soxSine(const std::string& path, const char* rate, const char* channels, std::vector<std::string> encoding)
{
    std::vector<std::string> arguments = {"sox", "-r", rate, "-c", channels, "-n"};
    // sox applies format options to the file named after them, so the encoding has to stand
    // between the null input and the output path. The "s" in "1000s" counts samples; without it
    // the length would be in seconds.
    arguments.insert(arguments.end(), encoding.begin(), encoding.end());
    arguments.insert(arguments.end(), {path, "synth", "1000s", "sine", "440"});
    return arguments;
}

std::vector<std::string> ffmpegSine(const std::string& path, const char* codec, const char* channels)
{
    // 1000 frames at 48000 Hz.
    return {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-af",
        "atrim=end_sample=1000", "-ac", channels, "-c:a", codec, path};
}

TEST(ToolFixtures, OpenedAndDescribed)
{
    testing_support::TempFolder folder;
    struct Case {
        const char* file;
        // A plain function pointer: the lambdas in the table convert to it only as long as they
        // capture nothing.
        std::vector<std::string> (*make)(const std::string& path);
        int32 status;
        const char* description;
        int64 frames;
    };
    const Case cases[] = {
        {"s16.aiff", [](const std::string& p) { return soxSine(p, "44100", "2", {"-b", "16"}); }, kAudioFileOK,
            "AIFF stereo 16-bit PCM @ 44100 Hz", 1000},
        {"s24.aiff", [](const std::string& p) { return soxSine(p, "96000", "1", {"-b", "24"}); }, kAudioFileOK,
            "AIFF mono 24-bit PCM @ 96000 Hz", 1000},
        {"sowt.aiff", [](const std::string& p) { return ffmpegSine(p, "pcm_s16le", "2"); }, kAudioFileOK,
            "AIFF stereo 16-bit PCM @ 48000 Hz", 1000},
        {"fl32.aiff", [](const std::string& p) { return ffmpegSine(p, "pcm_f32be", "1"); }, kAudioFileUnsupported,
            "AIFF [open error]", 0},
        {"ima4.aiff", [](const std::string& p) { return ffmpegSine(p, "adpcm_ima_qt", "1"); }, kAudioFileUnsupported,
            "AIFF [open error]", 0},
        {"u8.wav", [](const std::string& p) { return soxSine(p, "8000", "1", {"-b", "8"}); }, kAudioFileOK,
            "WAV mono 8-bit PCM @ 8000 Hz", 1000},
        {"s16.wav", [](const std::string& p) { return soxSine(p, "44100", "2", {"-b", "16"}); }, kAudioFileOK,
            "WAV stereo 16-bit PCM @ 44100 Hz", 1000},
        {"s24.wav", [](const std::string& p) { return soxSine(p, "44100", "2", {"-b", "24"}); }, kAudioFileOK,
            "WAV stereo 24-bit PCM @ 44100 Hz", 1000},
        {"f32.wav", [](const std::string& p) { return soxSine(p, "44100", "1", {"-e", "floating-point", "-b", "32"}); },
            kAudioFileOK, "WAV mono 32-bit float @ 44100 Hz", 1000},
        {"f32ext.wav", [](const std::string& p) { return ffmpegSine(p, "pcm_f32le", "1"); }, kAudioFileOK,
            "WAV mono 32-bit float @ 48000 Hz", 1000},
        {"six.wav", [](const std::string& p) { return ffmpegSine(p, "pcm_s16le", "6"); }, kAudioFileOK,
            "WAV >4-channel 16-bit PCM @ 48000 Hz", 1000},
        {"s24ext.wav", [](const std::string& p) { return ffmpegSine(p, "pcm_s24le", "2"); }, kAudioFileOK,
            "WAV stereo 24-bit PCM @ 48000 Hz", 1000},
    };
    for (const Case& c : cases) {
        const std::string path = folder / (c.file);
        int exitCode = 0;
        RunCommand(c.make(path), &exitCode);
        ASSERT_EQ(exitCode, 0) << c.file << ": sox and ffmpeg are installed by scripts/install-deps";
        char text[64];
        const bool isWAV = std::strstr(c.file, ".wav") != nullptr;
        if (isWAV) {
            WAVFile file(path.c_str(), 0);
            EXPECT_EQ(file.Status(), c.status) << c.file;
            EXPECT_EQ(file.FrameCount(), c.frames) << c.file;
            WAVFile::DescribeWAVFile(path.c_str(), text, sizeof text);
        } else {
            AIFFFile file(path.c_str(), 0);
            EXPECT_EQ(file.Status(), c.status) << c.file;
            // No length is compared for an AIFF that is refused, so the 0 in those rows is a
            // filler.
            if (c.status == kAudioFileOK) {
                EXPECT_EQ(file.FrameCount(), c.frames) << c.file;
            }
            AIFFFile::DescribeAIFFFile(path.c_str(), text, sizeof text);
        }
        EXPECT_STREQ(text, c.description) << c.file;
    }
}

TEST(ToolFixtures, SowtSamplesMatchTheSameSoundAsWAV)
{
    testing_support::TempFolder folder;
    const std::string aiff = folder / "sowt.aiff";
    const std::string wav = folder / "same.wav";
    int exitCode = 0;
    RunCommand(ffmpegSine(aiff, "pcm_s16le", "2"), &exitCode);
    ASSERT_EQ(exitCode, 0);
    RunCommand(ffmpegSine(wav, "pcm_s16le", "2"), &exitCode);
    ASSERT_EQ(exitCode, 0);
    AIFFFile aiffFile(aiff.c_str(), 0);
    WAVFile wavFile(wav.c_str(), 0);
    std::vector<int16> fromAiff(2000), fromWav(2000);
    // Counts are in frames and passed by address, while the buffers hold samples: 1000 stereo
    // frames fill 2000 elements.
    int32 aiffCount = 1000, wavCount = 1000;
    ASSERT_EQ(aiffFile.ReadFrames16(fromAiff.data(), &aiffCount), 0);
    ASSERT_EQ(wavFile.ReadFrames(fromWav.data(), &wavCount), 0);
    EXPECT_EQ(aiffCount, 1000);
    // The AIFF here holds little-endian samples, unlike a plain AIFF; swapping their bytes on
    // reading would make the two vectors differ.
    EXPECT_EQ(fromAiff, fromWav);
}

// sox decodes the file to raw 16-bit little-endian samples.
std::vector<int16> decodedBySox(const std::string& path)
{
    const std::string raw = RunCommand({"sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-L", "-"});
    // Two bytes make one sample, and an odd last byte would be dropped. The bytes are copied
    // unswapped, so the result is right where the machine is little-endian like the -L output.
    std::vector<int16> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

TEST(ToolFixtures, WrittenFilesReadBackBySox)
{
    testing_support::TempFolder folder;
    std::vector<int16> samples(2000);
    // The subtraction wraps in size_t and the narrowing keeps the low 16 bits: i = 1 gives 7919 -
    // 32768 = -24849. As 7919 is odd, no value repeats within 65536 steps, so a lost, doubled or
    // shifted sample shows up.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16((i * 7919) % 65536 - 32768);
    AudioFormat format;
    format.channels = 2;
    format.bits = 16;
    format.sampleRate = 44100;
    struct Case {
        const char* file;
        int32 type;
        uint32 code;
    };
    const Case cases[] = {
        {"out.wav", kAudioFileTypeWAV, kAudioFormatPCM},
        {"out.aiff", kAudioFileTypeAIFF, kAudioFormatPCM},
        {"out.aifc", kAudioFileTypeAIFF, kAudioFormatPCMUncompressedAIFC},
    };
    for (const Case& c : cases) {
        const std::string path = folder / (c.file);
        {
            // The enclosing scope destroys the writer before sox opens the same path.
            AudioFile file(path.c_str(), c.type, 1);
            format.code = c.code;
            ASSERT_EQ(file.SetFormat(format), 0) << c.file;
            // The text chunk gives the file something besides samples that sox has to step over.
            ASSERT_EQ(file.SetTextChunk('INAM', "Round trip"), 0) << c.file;
            ASSERT_EQ(file.WriteFrames(samples.data(), 1000), 0) << c.file;
        }
        EXPECT_EQ(decodedBySox(path), samples) << c.file;
        // soxi -s prints samples per channel, hence 1000 and not 2000.
        const std::string info = RunCommand({"soxi", "-s", path});
        EXPECT_EQ(info, "1000\n") << c.file;
    }
}

} // namespace
