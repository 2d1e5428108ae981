// The sample routines beside audio phrases: PCM to float, one channel resampled, the
// nearest-sample converters, and the file-kind tests by name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "audio/files/AudioResample.h"
#include "audio/files/PhraseSamples.h"

// Runs small hand-made buffers and generated signals through the conversion and resampling
// functions and checks counts and samples. Destinations are often filled beforehand with a marker
// such as 9 or -1, so a write past the expected end, or one that should not happen, shows up.
// Where no exact samples are written down, one route is compared with another: one channel of a
// stereo buffer with the same channel split off first, in place with out of place.
TEST(PhraseSamples, PcmToFloat)
{
    const struct {
        const char* name;
        // Code and bits per sample: code 1 is signed, 2 unsigned and 3 floating point.
        PcmSampleFormat format;
        // Low byte first: 0x00, 0x80 is 0x8000, which is -32768 signed and gives -1, but 32768
        // unsigned, the middle of the range, and gives 0.
        std::vector<uint8> bytes;
        std::vector<float> samples;
    } cases[] = {
        {"16-bit signed", {1, 16}, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x40},
            {-1.0f, 32767.0f / 32768.0f, 0.0f, 0.5f}},
        {"16-bit unsigned", {2, 16}, {0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF}, {-1.0f, 0.0f, 32767.0f / 32768.0f}},
        {"24-bit signed", {1, 24}, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x40},
            {-1.0f, 8388607.0f / 8388608.0f, -1.0f / 8388608.0f, 0.5f}},
        {"24-bit unsigned", {2, 24}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, {-1.0f, 0.0f}},
        {"32-bit signed", {1, 32}, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0xC0}, {-1.0f, -0.5f}},
        {"32-bit unsigned", {2, 32}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, {-1.0f, 0.0f}},
        {"float", {3, 32}, {0x00, 0x00, 0x40, 0x3F, 0x00, 0x00, 0x80, 0xBF}, {0.75f, -1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One sample more than the conversion may write; the last must still be 9 afterwards.
        std::vector<float> out(c.samples.size() + 1, 9.0f);
        // The length counts samples, not bytes: the first case passes 4 for its 8 bytes.
        ConvertPcmToFloatMono(c.bytes.data(), c.format, int64(c.samples.size()), out.data());
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_FLOAT_EQ(out[i], c.samples[i]) << i;
        EXPECT_EQ(out.back(), 9.0f);
    }
}

TEST(PhraseSamples, PcmToFloatStereoSplitsTheFrames)
{
    // Two frames of left then right: 0x8000 and 0x4000, then 0x7FFF and 0.
    const uint8 bytes[] = {0x00, 0x80, 0x00, 0x40, 0xFF, 0x7F, 0x00, 0x00};
    float left[2] = {};
    float right[2] = {};
    ConvertPcmToFloatStereo(bytes, {1, 16}, 2, left, right);
    EXPECT_FLOAT_EQ(left[0], -1.0f);
    EXPECT_FLOAT_EQ(right[0], 0.5f);
    EXPECT_FLOAT_EQ(left[1], 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(right[1], 0.0f);
}

TEST(PhraseSamples, OtherSampleFormatsLeaveTheDestinationUntouched)
{
    const uint8 bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Each pair fails on its width for a known code, such as 8-bit signed or 64-bit float, or on a
    // code outside 1 to 3.
    for (const PcmSampleFormat format : {PcmSampleFormat {1, 8}, PcmSampleFormat {2, 20}, PcmSampleFormat {3, 16},
             PcmSampleFormat {3, 64}, PcmSampleFormat {4, 16}, PcmSampleFormat {0, 16}}) {
        // Makes a distinct number for each format in a failure message: code 2 with 20 bits shows
        // as 220.
        SCOPED_TRACE(format.code * 100 + format.bitsPerSample);
        float out[2] = {9.0f, 9.0f};
        float right[2] = {9.0f, 9.0f};
        ConvertPcmToFloatMono(bytes, format, 2, out);
        // Starts at out[1] with a single frame, so both functions aim at that element and neither
        // may change it.
        ConvertPcmToFloatStereo(bytes, format, 1, out + 1, right);
        EXPECT_EQ(out[0], 9.0f);
        EXPECT_EQ(out[1], 9.0f);
        EXPECT_EQ(right[0], 9.0f);
    }
}

namespace {

// Interleaved sines at half amplitude. Channel 0 has 440 Hz and channel 1 has 660 Hz, so swapped
// channels cannot compare equal.
std::vector<float> sine(int64 frames, int32 channels, double rate)
{
    std::vector<float> samples(size_t(frames * channels));
    for (int64 i = 0; i < frames; ++i) {
        for (int32 c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] = float(0.5 * std::sin(2.0 * M_PI * (440.0 + 220.0 * c) * double(i) / rate));
    }
    return samples;
}

} // namespace

TEST(PhraseSamples, ResamplingLengthsAndCopies)
{
    const std::vector<float> mono = sine(44100, 1, 44100.0);
    int64 count = 0;
    const std::vector<float> raised = ResampleMono(mono.data(), 44100, 44100.0f, 48000.0f, &count);
    // One second at 44100 Hz should last one second at 48000 Hz; the count may be off by up to 64
    // frames.
    EXPECT_NEAR(double(count), 48000.0, 64.0);
    // The returned vector may be longer than the result; only the first count samples belong to
    // it.
    EXPECT_GE(int64(raised.size()), count);

    // Equal rates must give the input back sample for sample, hence the exact comparison.
    const std::vector<float> copy = ResampleMono(mono.data(), 44100, 48000.0f, 48000.0f, &count);
    EXPECT_EQ(count, 44100);
    EXPECT_EQ(std::vector<float>(copy.begin(), copy.begin() + count), mono);

    std::vector<float> left;
    std::vector<float> right;
    // Null sources go with a length of 0, and the count reported is then 1, not 0.
    ResamplePlanes(nullptr, nullptr, 0, 44100.0f, 48000.0f, &count, &left, &right);
    EXPECT_EQ(count, 1);
}

TEST(PhraseSamples, OneChannelOfInterleavedStereo)
{
    const int64 frames = 4410;
    const std::vector<float> stereo = sine(frames, 2, 44100.0);
    std::vector<float> planes[2] = {std::vector<float>(frames), std::vector<float>(frames)};
    DeinterleaveStereo(stereo.data(), frames, planes[0].data(), planes[1].data());
    for (int32 channel : {0, 1}) {
        SCOPED_TRACE(channel);
        // Checks the split itself first, because the planes serve as the reference for everything
        // below.
        for (int64 i = 0; i < frames; ++i)
            ASSERT_EQ(planes[channel][size_t(i)], stereo[size_t(2 * i + channel)]);
        int64 expectedCount = 0;
        const std::vector<float> expected
            = ResampleMono(planes[channel].data(), frames, 44100.0f, 22050.0f, &expectedCount);
        int64 count = 0;
        // Picking the channel out of the interleaved data must give exactly the samples that
        // splitting first and then resampling gives.
        const std::vector<float> one = ResampleOneChannel(stereo.data(), frames, channel, 44100.0f, 22050.0f, &count);
        EXPECT_EQ(count, expectedCount);
        EXPECT_EQ(std::vector<float>(one.begin(), one.begin() + count),
            std::vector<float>(expected.begin(), expected.begin() + count));
        const std::vector<float> same = ResampleOneChannel(stereo.data(), frames, channel, 44100.0f, 44100.0f, &count);
        EXPECT_EQ(count, frames);
        EXPECT_EQ(std::vector<float>(same.begin(), same.begin() + count), planes[channel]);
    }
    // Any channel but 0 is the right one.
    int64 count = 0;
    EXPECT_EQ(ResampleOneChannel(stereo.data(), frames, 5, 44100.0f, 44100.0f, &count), planes[1]);
}

namespace {

// Frame i holds 100 * i + 1 on the left and -100 * i - 2 on the right, so frame 3 is 301 and -302
// and a wrong frame or side is noticed. Up to 328 frames fit into 16 bits: the last, i = 327, is
// 32701 and -32702.
std::vector<int16> stereo16(int32 frames)
{
    std::vector<int16> samples(size_t(frames) * 2);
    for (int32 i = 0; i < frames; ++i) {
        samples[size_t(2 * i)] = int16(100 * i + 1);
        samples[size_t(2 * i + 1)] = int16(-100 * i - 2);
    }
    return samples;
}

} // namespace

TEST(PhraseSamples, NearestDoublingRepeatsEveryFrame)
{
    const std::vector<int16> source = stereo16(50);
    std::vector<float> floats(200 * 2, -1.0f);
    // The room is given in bytes. It would hold 200 frames, so the end of the source stops the run
    // at 50 * 2 = 100.
    const int64 written = NearestResampleStereo16(source.data(), 50, 22050.0f, floats.data(),
        int64(floats.size() * sizeof(float)), 44100.0f);
    ASSERT_EQ(written, 100);
    for (int32 i = 0; i < 100; ++i) {
        // The 16-bit values become floats unscaled, so 301 stays 301 and is not divided by 32768.
        ASSERT_EQ(floats[size_t(2 * i)], float(source[size_t(2 * (i / 2))])) << i;
        ASSERT_EQ(floats[size_t(2 * i + 1)], float(source[size_t(2 * (i / 2) + 1)])) << i;
    }
    // Index 200 is the first float after 100 stereo frames.
    EXPECT_EQ(floats[200], -1.0f);

    std::vector<int16> mono(50);
    for (int32 i = 0; i < 50; ++i)
        mono[size_t(i)] = int16(7 * i - 30000);
    ASSERT_EQ(NearestResampleMono16(mono.data(), 50, 22050.0f, floats.data(), int64(floats.size() * sizeof(float)),
                  44100.0f),
        100);
    for (int32 i = 0; i < 100; ++i) {
        // A mono sample goes to both sides of the stereo frame.
        ASSERT_EQ(floats[size_t(2 * i)], float(mono[size_t(i / 2)])) << i;
        ASSERT_EQ(floats[size_t(2 * i + 1)], float(mono[size_t(i / 2)])) << i;
    }
}

TEST(PhraseSamples, NearestStopsAtTheDestinationsRoom)
{
    const std::vector<int16> source = stereo16(50);
    std::vector<float> floats(30 * 2 + 1, -1.0f);
    // Room for 30 whole frames and part of another.
    EXPECT_EQ(NearestResampleStereo16(source.data(), 50, 22050.0f, floats.data(), 30 * 8 + 5, 44100.0f), 30);
    // The 245 bytes of room cover this float too, but not the frame it would begin, so it must
    // stay unwritten.
    EXPECT_EQ(floats[60], -1.0f);
    // Lowering the rate takes every other frame.
    std::vector<int16> halved(50, 0);
    EXPECT_EQ(NearestResampleStereo16To16(const_cast<int16*>(source.data()), 50, 44100.0f, halved.data(),
                  int64(halved.size() * sizeof(int16)), 22050.0f),
        25);
    // Output frame 1 is source frame 2, so its left sample is source[4]; the last one, output
    // frame 24, is source frame 48 with its right sample at 97.
    EXPECT_EQ(halved[2], source[4]);
    EXPECT_EQ(halved[49], source[97]);
}

// When the rate is raised in one buffer, writing from the front would destroy source frames before
// they are read: at double rate, output frame 1 repeats frame 0 but lies where source frame 1
// still waits.
TEST(PhraseSamples, NearestInPlaceEqualsOutOfPlace)
{
    const struct {
        float source;
        float target;
    } cases[] = {{22050.0f, 44100.0f}, {11025.0f, 44100.0f}, {44100.0f, 44100.0f}, {44100.0f, 22050.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target / c.source);
        const int32 frames = 64;
        std::vector<int16> original = stereo16(frames);
        // Room for four times the frames, which the largest ratio, 11025 to 44100, fills
        // completely.
        original.resize(size_t(frames) * 2 * 4, 0);
        std::vector<int16> outOfPlace(original.size(), 0);
        const int64 bytes = int64(original.size() * sizeof(int16));
        const int64 expected
            = NearestResampleStereo16To16(original.data(), frames, c.source, outOfPlace.data(), bytes, c.target);
        std::vector<int16> inPlace = original;
        const int64 written = NearestResampleStereo16To16(inPlace.data(), frames, c.source, inPlace.data(), bytes, c.target);
        ASSERT_EQ(written, expected);
        // Compares the written frames only; beyond them the shared buffer can still hold old
        // source samples, as when the rate is halved.
        EXPECT_EQ(std::vector<int16>(inPlace.begin(), inPlace.begin() + 2 * written),
            std::vector<int16>(outOfPlace.begin(), outOfPlace.begin() + 2 * written));
    }
}

TEST(PhraseSamples, NearestWritesNothingForUnusableRates)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // A comparison with NaN is false, so a plain test for rates at or below zero does not catch
    // it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<int16> source = stereo16(50);
    for (const auto& [sourceRate, targetRate] : std::vector<std::pair<float, float>> {{44100.0f, 0.0f},
             {0.0f, 44100.0f}, {-22050.0f, 44100.0f}, {44100.0f, -1.0f}, {infinity, 44100.0f}, {44100.0f, infinity},
             {nan, 44100.0f}, {44100.0f, nan}, {1e-30f, 1e30f}}) {
        SCOPED_TRACE(testing::Message() << sourceRate << " to " << targetRate);
        std::vector<float> floats(200, -1.0f);
        std::vector<int16> shorts(200, -1);
        const int64 floatBytes = int64(floats.size() * sizeof(float));
        const int64 shortBytes = int64(shorts.size() * sizeof(int16));
        // The last pair is extreme but finite and positive, so it must still produce output: the
        // 200 floats have room for 100 stereo frames.
        const bool usable = sourceRate == 1e-30f;
        const int64 none = 0;
        if (!usable) {
            EXPECT_EQ(NearestResampleStereo16(source.data(), 50, sourceRate, floats.data(), floatBytes, targetRate), none);
            EXPECT_EQ(NearestResampleMono16(source.data(), 50, sourceRate, floats.data(), floatBytes, targetRate), none);
            EXPECT_EQ(NearestResampleStereo16To16(const_cast<int16*>(source.data()), 50, sourceRate, shorts.data(),
                          shortBytes, targetRate),
                none);
            EXPECT_EQ(floats, std::vector<float>(200, -1.0f));
            EXPECT_EQ(shorts, std::vector<int16>(200, -1));
        } else {
            // A step below one 1024th of a frame still moves on, and the room ends it.
            EXPECT_EQ(NearestResampleStereo16(source.data(), 50, sourceRate, floats.data(), floatBytes, targetRate), 100);
        }
    }
}

TEST(PhraseSamples, FileKindsByName)
{
    // Case is ignored and only the last ending counts: song.mid.wav is audio, archive.wav.gz is
    // neither. A bare "mid" has no ending, and a dot in a folder's name does not count.
    const struct {
        const char* name;
        bool midi;
        bool audio;
    } cases[] = {
        {"Song.MID", true, false}, {"a.midi", true, false}, {"x.Smf", true, false}, {"Take.Wave", false, true},
        {"t.wav", false, true}, {"b.BWF", false, true}, {"c.aif", false, true}, {"d.AIFF", false, true},
        {"e.flac", false, true}, {"f.mp3", false, true}, {"g.ogg", false, true}, {"Notes.txt", false, false},
        {"mid", false, false}, {"wav", false, false}, {"archive.wav.gz", false, false}, {"folder.mid/file", false, false},
        {"", false, false}, {"trailing.", false, false}, {"song.mid.wav", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMidiFileName(PString(c.name)), c.midi);
        EXPECT_EQ(IsAudioFileName(PString(c.name)), c.audio);
    }
}
