// The float buffer: loading files made by sox at other rates and channel counts, the sample
// operations' edge cases, the float WAV writer read back by sox, and the dump.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "audio/files/AudioBufferFloat.h"
#include "audio/files/WAVFile.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WritersAtOnce.h"

namespace {

using namespace audio_fixtures;

// Copies every interleaved sample by the buffer's frames, not its filledFrames. The product is
// taken in 64 bits so that a long buffer can't overflow it.
std::vector<float> samplesOf(const AudioBufferFloat& buffer)
{
    return std::vector<float>(buffer.data, buffer.data + int64(buffer.frames) * buffer.channels);
}

// A 16-bit WAV holding exactly the given interleaved samples.
void writeWAV16(const std::string& path, int16 channels, int32 rate, const std::vector<int16>& samples)
{
    // The file object ends with this helper, so the WAV is no longer held when the test loads it.
    WAVFile file(path.c_str(), 1);
    AudioFormat format;
    format.code = kAudioFormatPCM;
    format.channels = channels;
    format.bits = 16;
    format.sampleRate = rate;
    // A failed ASSERT leaves only this helper; the test that called it runs on and fails at its
    // own checks.
    ASSERT_EQ(file.SetFormat(format), 0);
    ASSERT_EQ(file.WriteFrames(samples.data(), int32(samples.size()) / channels), 0);
}

TEST(AudioBufferFloat, LoadsFilesAtTheirRateOrConverted)
{
    testing_support::TempFolder folder;
    const std::string extremes = folder / "extremes.wav";
    // Three stereo frames at the edges of the range. Division by 32768 makes -32768 exactly -1 but
    // 32767 only 0.99997, and one step is 1 / 32768. Floats hold all of these exactly, so the
    // comparison below needs no tolerance.
    writeWAV16(extremes, 2, 44100, {-32768, 32767, 0, 16384, 1, -1});
    const std::string six = folder / "six.wav";
    SoxTones(six, 48000, 6, 0.1, {"-b", "16"});

    AudioBufferFloat loaded(extremes.c_str());
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.decoderKind, kAudioDecoderWAV);
    EXPECT_EQ(samplesOf(loaded), (std::vector<float>{-1.0f, 0.999969482421875f, 0, 0.5f, 1.0f / 32768, -1.0f / 32768}));
    AudioBufferFloat sameRate(extremes.c_str(), 44100);
    EXPECT_TRUE(sameRate.Equals(loaded)) << "a target equal to the file's rate converts nothing";

    // A six-channel file is loaded as its first two channels. In sox's samples a frame is
    // therefore 6 values long, in the buffer 2.
    AudioBufferFloat reduced(six.c_str());
    const std::vector<int16> bySox = SoxSamples16(six);
    ASSERT_EQ(reduced.channels, 2);
    ASSERT_EQ(reduced.frames, 4800);
    // A step of 97 looks at about 50 of the 4800 frames, spread over the file.
    for (int32 frame = 0; frame < reduced.frames; frame += 97) {
        EXPECT_EQ(reduced.data[2 * frame], bySox[6 * frame] / 32768.0f);
        EXPECT_EQ(reduced.data[2 * frame + 1], bySox[6 * frame + 1] / 32768.0f);
    }

    // A part: the count is cut to the frames after the start.
    AudioBufferFloat part(six.c_str(), 0, 4000, 100000);
    EXPECT_EQ(part.frames, 800);
    EXPECT_EQ(part.filledFrames, 4800u);
    EXPECT_EQ(part.data[0], bySox[6 * 4000] / 32768.0f);
    AudioBufferFloat window(six.c_str(), 0, 100, 10);
    EXPECT_EQ(window.frames, 10);
    // The window starts at frame 100, so its last frame, 9, is frame 109 of the file; the 1 picks
    // the right channel.
    EXPECT_EQ(window.data[2 * 9 + 1], bySox[6 * 109 + 1] / 32768.0f);

    // No such file was made, yet the message is about the format: the extension alone decides this
    // failure. The buffer is then left empty, with null data and 0 frames.
    AudioBufferFloat unsupported((folder / "take.xyz").c_str());
    EXPECT_EQ(unsupported.status, -1);
    EXPECT_STREQ(unsupported.message.String(), "Unsupported audio format");
    EXPECT_EQ(unsupported.data, nullptr);
    EXPECT_EQ(unsupported.frames, 0);
    EXPECT_EQ(unsupported.decoderKind, kAudioDecoderNone);
}

TEST(AudioBufferFloat, ConversionKeepsLengthAndPitch)
{
    testing_support::TempFolder folder;
    struct Case {
        int channels;
        int rate;
        int target;
    };
    for (const Case& c : {Case{1, 44100, 48000}, Case{2, 44100, 48000}, Case{1, 48000, 22050}}) {
        // Puts channels and rate into one number: 2 channels at 44100 show as 2044100.
        SCOPED_TRACE(c.channels * 1000000 + c.rate);
        const std::string source = folder / "tone.wav";
        // The tone lasts one second, so the source has as many frames as its rate, and the
        // converted buffer should have about as many as the target.
        Sox({"-n", "-r", std::to_string(c.rate), "-c", std::to_string(c.channels), "-b", "16", source, "synth", "1",
            "sine", "1000", "vol", "0.5"});
        AudioBufferFloat buffer(source.c_str(), c.target);
        EXPECT_EQ(buffer.sampleRate, c.target);
        EXPECT_EQ(buffer.sourceRate, c.rate);
        // filledFrames counts the source's frames before conversion, unlike frames, which counts
        // the result.
        EXPECT_EQ(buffer.filledFrames, uint32(c.rate));
        EXPECT_NEAR(buffer.frames, c.target, 64);
        const std::string written = folder / "converted.wav";
        ASSERT_EQ(buffer.WriteFloatWAV(written.c_str()), 0);
        // Checks the pitch apart from the length. Samples passed through unconverted from 44100 to
        // 48000 would sound at about 1088 Hz, far outside the 10 Hz allowed.
        EXPECT_NEAR(SoxRoughFrequency(written), 1000.0, 10.0);
    }
}

// Written from several threads at once onto one path, every file goes into place whole: a
// writer's temporary stays locked while it is written, so that another writer clearing
// leftovers beside the file never takes it for one.
TEST(AudioBufferFloat, FloatWAVsWrittenAtOnceOntoOnePathAllGoIntoPlace)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "render.wav";
    // One buffer serves all threads. It is filled before they start and writing a file only reads
    // it, so it needs no lock.
    AudioBufferFloat buffer(256, 2, 48000);
    for (int32 i = 0; i < 512; ++i)
        buffer.data[i] = float(i % 64) / 64.0f;
    EXPECT_EQ(testing_support::FailuresOfWritersAtOnce(6, 60, [&](int) { return buffer.WriteFloatWAV(path.c_str()) == 0; }),
        0);
    // Whichever writer came last, the file has to hold all 256 frames.
    EXPECT_EQ(Soxi(path, "-s"), 256);
    // One entry in the folder means that the writers left none of their temporaries behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(AudioBufferFloat, FloatWAVReadsBackIdentical)
{
    testing_support::TempFolder folder;
    AudioBufferFloat buffer(1000, 2, 96000);
    // Even samples are left and odd ones right. Their different scales and signs would show
    // swapped channels.
    for (int32 i = 0; i < 2000; ++i)
        buffer.data[i] = std::sin(float(i) * 0.01f) * (i % 2 == 0 ? 0.9f : -0.123456f);
    const std::string path = folder / "float.wav";
    // Writing has to replace a file already at the path, even one that is no WAV.
    testing_support::WriteFile(path, "an older file that is replaced");
    ASSERT_EQ(buffer.WriteFloatWAV(path.c_str()), 0);
    EXPECT_EQ(Soxi(path, "-b"), 32);
    EXPECT_EQ(Soxi(path, "-r"), 96000);
    EXPECT_EQ(Soxi(path, "-s"), 1000);
    int status = 0;
    EXPECT_NE(testing_support::RunCommand({"soxi", "-e", path}, &status).find("Floating Point"), std::string::npos);
    // sox carries samples as 32-bit integers: equal within its resolution.
    const std::string raw = testing_support::RunCommand({"sox", "-V1", path, "-t", "f32", "-"}, &status);
    // 1000 frames of 2 channels at 4 bytes each; the size is asserted because the copy below
    // relies on it.
    ASSERT_EQ(raw.size(), 8000u);
    std::vector<float> bySox(2000);
    std::memcpy(bySox.data(), raw.data(), raw.size());
    for (int32 i = 0; i < 2000; ++i)
        ASSERT_NEAR(bySox[size_t(i)], buffer.data[i], 1e-7) << i;
    // The file's own bytes are the samples as stored.
    WAVFile file(path.c_str(), 0);
    ASSERT_EQ(file.GetFormat()->code, uint32(kAudioFormatFloat));
    std::vector<float> stored(2000);
    // In and out: the number of frames wanted goes in, the number read comes back.
    int32 count = 1000;
    ASSERT_EQ(file.ReadFrames(stored.data(), &count), 0);
    EXPECT_EQ(count, 1000);
    // Compares bits rather than values, which is stricter than ==: even a changed sign of zero
    // would fail.
    EXPECT_EQ(std::memcmp(stored.data(), buffer.data, stored.size() * sizeof(float)), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary left";
    // A null path and a folder that does not exist both give -1; the writer does not create
    // folders.
    EXPECT_EQ(buffer.WriteFloatWAV(nullptr), -1);
    EXPECT_EQ(buffer.WriteFloatWAV((folder / "missing/x.wav").c_str()), -1);
}

// The vector dies on return, so this constructor has to copy the samples, unlike the one that
// takes the pointer first and wraps it. The number of samples must be a multiple of the channels,
// or the rest is dropped.
AudioBufferFloat made(std::vector<float> samples, int32 channels, int32 rate = 48000)
{
    return AudioBufferFloat(int32(samples.size()) / channels, channels, rate, samples.data());
}

TEST(AudioBufferFloat, SampleOperationEdgeCases)
{
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"QuickEquals with n = 4 compares every sample",
            [] {
                // The differing sample is number 2 here and number 1 below, neither of them at an
                // end of the buffer.
                EXPECT_FALSE(made({0, 0, 1, 0}, 2).QuickEquals(made({0, 0, 0, 0}, 2)));
                EXPECT_FALSE(made({0, 1, 0, 0}, 2).QuickEquals(made({0, 0, 0, 0}, 2)));
            }},
        {"QuickEquals with n = 8 misses sample 5; Equals does not",
            [] {
                // Only sample 5 differs. QuickEquals may therefore confirm a likely match but
                // can't prove one; Equals can.
                AudioBufferFloat a = made({0, 1, 2, 3, 4, 5, 6, 7}, 2), b = made({0, 1, 2, 3, 4, 9, 6, 7}, 2);
                EXPECT_TRUE(a.QuickEquals(b));
                EXPECT_FALSE(a.Equals(b));
                // The same eight samples laid out as one channel do not count as equal.
                EXPECT_FALSE(a.Equals(made({0, 1, 2, 3, 4, 5, 6, 7}, 1)));
            }},
        {"fades over nothing change nothing",
            [] {
                AudioBufferFloat a = made({1, 1, 1, 1}, 1, 1000);
                a.FadeIn(0);
                // 0.0009 s at 1000 Hz is 0.9 of a frame, which is cut to 0 frames.
                a.FadeIn(0.0009f);
                EXPECT_EQ(samplesOf(a), (std::vector<float>{1, 1, 1, 1}));
            }},
        {"a fade-in silences frame 0; a fade-out over everything keeps it",
            [] {
                AudioBufferFloat a = made({1, 1, 1, 1}, 1, 1000);
                // One second would be 1000 frames, so the fade is cut to the 4 there are. Frame i
                // gets i / 4 and the last stays at 0.75, short of full level.
                a.FadeIn(1.0f);
                EXPECT_EQ(samplesOf(a), (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
                AudioBufferFloat b = made({1, 2, 1, 2, 1, 2, 1, 2}, 2, 1000);
                // Also cut to 4 frames, here with (4 - i) / 4: 1, 0.75, 0.5, 0.25. Both channels
                // of a frame share one gain, and the last frame does not reach silence.
                b.FadeOut(10.0f);
                EXPECT_EQ(samplesOf(b), (std::vector<float>{1, 2, 0.75f, 1.5f, 0.5f, 1, 0.25f, 0.5f}));
            }},
        {"NormalizeGain boosts, never lowers with only-boost, ignores silence",
            [] {
                AudioBufferFloat a = made({0.5f, -0.25f}, 1);
                // The gain is target over peak: 1.0 / 0.5 = 2. The peak ignores the sign.
                EXPECT_EQ(a.NormalizeGain(1.0f, true), 2.0f);
                EXPECT_EQ(samplesOf(a), (std::vector<float>{1.0f, -0.5f}));
                AudioBufferFloat b = made({2.0f, 1.0f}, 1);
                // The peak of 2 would need a gain of 0.5; with only-boost set the answer is 1 and
                // the samples stay as they are.
                EXPECT_EQ(b.NormalizeGain(1.0f, true), 1.0f);
                EXPECT_EQ(samplesOf(b), (std::vector<float>{2.0f, 1.0f}));
                float gain = 0;
                // The same buffer, still unchanged, now with lowering allowed.
                b.Normalize(1.0f, &gain, false);
                EXPECT_EQ(gain, 0.5f);
                // A peak of 0 has no usable quotient, so the gain is 1.
                AudioBufferFloat silence = made({0, 0}, 1);
                EXPECT_EQ(silence.NormalizeGain(1.0f, false), 1.0f);
            }},
        {"ApplyGain with clipping limits and turns NaN into -1",
            [] {
                AudioBufferFloat a = made({0.75f, -0.75f, 0.25f, std::nanf("")}, 1);
                // 0.75 * 2 = 1.5 is limited to 1. The list can be compared with == only because
                // the NaN is gone; a NaN equals nothing, not even itself.
                a.ApplyGain(2.0f, true);
                EXPECT_EQ(samplesOf(a), (std::vector<float>{1.0f, -1.0f, 0.5f, -1.0f}));
            }},
        {"MixToMono sums; KeepFirstChannel keeps channel 0",
            [] {
                AudioBufferFloat a = made({0.5f, 0.5f, 0.25f, -1.0f}, 2);
                // A plain sum without halving: 0.25 + -1.0 = -0.75. Two loud channels can
                // therefore add up to more than 1.
                a.MixToMono();
                EXPECT_EQ(a.channels, 1);
                EXPECT_EQ(samplesOf(a), (std::vector<float>{1.0f, -0.75f}));
                AudioBufferFloat b = made({1, 2, 3, 4, 5, 6}, 3);
                b.KeepFirstChannel();
                EXPECT_EQ(samplesOf(b), (std::vector<float>{1, 4}));
            }},
        {"CopyIn of 7 samples into a stereo buffer fills 3 frames",
            [] {
                AudioBufferFloat a(10, 2, 48000);
                const float samples[7] = {1, 2, 3, 4, 5, 6, 7};
                // filledFrames counts whole frames, 7 / 2 = 3, but the odd seventh sample is
                // copied too and lands as the left sample of frame 3.
                a.CopyIn(samples, 7);
                EXPECT_EQ(a.filledFrames, 3u);
                EXPECT_EQ(a.data[6], 7.0f);
                // A negative count acts as 0 and resets the fill.
                a.CopyIn(samples, -5);
                EXPECT_EQ(a.filledFrames, 0u);
            }},
        {"a crossfade rises from the other buffer's tail to this one",
            [] {
                AudioBufferFloat tail = made({9, 9, 1, 1, 1, 1}, 1);
                AudioBufferFloat head = made({0, 0, 0, 0, 5}, 1);
                // Takes the last 4 samples of the tail, so the 9s play no part. This buffer starts
                // with zeros, which leaves only the tail's falling weight, (4 - i) / 4. The sample
                // after the fade stays 5.
                head.CrossfadeFrom(tail, 4);
                EXPECT_EQ(samplesOf(head), (std::vector<float>{1, 0.75f, 0.5f, 0.25f, 5}));
            }},
        {"SplitStereo copies the first two channels; TruncateToSeconds shortens",
            [] {
                AudioBufferFloat a = made({1, 2, 3, 4, 5, 6}, 3, 2);
                // The size given here does not matter: SplitStereo makes both 2 frames long.
                AudioBufferFloat left(1, 1, 1), right(1, 1, 1);
                a.SplitStereo(left, right);
                EXPECT_EQ(samplesOf(left), (std::vector<float>{1, 4}));
                EXPECT_EQ(samplesOf(right), (std::vector<float>{2, 5}));
                // At 2 frames per second half a second is 1 frame. Asking for 10 seconds
                // afterwards does not lengthen the buffer again.
                a.TruncateToSeconds(0.5f);
                EXPECT_EQ(a.frames, 1);
                a.TruncateToSeconds(10);
                EXPECT_EQ(a.frames, 1);
            }},
        {"FillSine puts one value on every channel of a frame",
            [] {
                AudioBufferFloat a(48, 2, 48000);
                // At 48000 Hz one period of 1000 Hz is 48 frames. The top is at frame 12, sample
                // 24 in stereo, and the bottom at frame 36, sample 72.
                a.FillSine(1000, 0.5f);
                EXPECT_EQ(a.data[0], 0.0f);
                EXPECT_NEAR(a.data[24], 0.5f, 1e-6);
                EXPECT_EQ(a.data[25], a.data[24]);
                EXPECT_NEAR(a.data[72], -0.5f, 1e-5);
                EXPECT_NEAR(a.Peak(), 0.5f, 1e-6);
            }},
        {"a wrapped buffer does not own; a copy does",
            [] {
                float samples[4] = {1, 2, 3, 4};
                {
                    // Both buffers end with this inner block, before the array is read again. The
                    // wrapped one must not free the array, which lives on the stack, and the
                    // change made through the copy must not reach it.
                    AudioBufferFloat wrapped(samples, 2, 2, 44100);
                    AudioBufferFloat copy(wrapped);
                    copy.data[0] = 7;
                    EXPECT_FALSE(wrapped.ownsData);
                    EXPECT_TRUE(copy.ownsData);
                }
                EXPECT_EQ(samples[0], 1.0f);
            }},
        {"the dump lists frames",
            [] {
                AudioBufferFloat a = made({0.5f, -0.25f}, 2, 44100);
                const std::string text = a.Dump().String();
                // Searching backwards from position 0 can match only there, so this tests how the
                // text starts.
                EXPECT_EQ(text.rfind("AudioBufferFloat(", 0), 0u);
                EXPECT_NE(text.find("): frames=1  channels=2  samplerate=44100\n"), std::string::npos);
                EXPECT_EQ(text.substr(text.find('\n') + 1), "[0]: 0.50000  -0.25000  \n");
                const float values[4] = {1, 2, 3, 4};
                // A first index of -1 leaves out the row labels; any other, such as 5 below,
                // numbers the rows from there. Two spaces follow every value, the last one too.
                EXPECT_STREQ(DumpSampleRows(values, 2, 2, -1).String(), "1.00000  2.00000  \n3.00000  4.00000  \n");
                EXPECT_STREQ(DumpSampleRows(values, 1, 2, 5).String(), "[5]: 1.00000  \n[6]: 2.00000  \n");
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

} // namespace
