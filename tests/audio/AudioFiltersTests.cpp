// The float buffer's filters: the second-order sections against sox's on stereo noise, whole
// and in blocks, and the edge cases of every filter.
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "audio/files/AudioBufferFloat.h"
#include "audio/files/AudioFilters.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

// Copies the interleaved samples out, so they can be compared after the buffer changes. The
// product is taken in 64 bits so that long buffers do not overflow it.
std::vector<float> samplesOf(const AudioBufferFloat& buffer)
{
    return std::vector<float>(buffer.data, buffer.data + int64(buffer.frames) * buffer.channels);
}

// The seed is fixed, so two calls with the same length give identical noise, which the cutoff case
// below relies on. The range of 0.5 leaves headroom for a filter's overshoot.
AudioBufferFloat stereoNoise(int32 frames)
{
    AudioBufferFloat noise(frames, 2, 48000);
    std::mt19937 random(29);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    for (int64 i = 0; i < int64(frames) * 2; ++i)
        noise.data[i] = uniform(random);
    return noise;
}

// sox writes raw 32-bit floats to its standard output, which arrives here as a string of bytes.
// The cutoff and Q are fixed in the command, so the buffer's filters must be called with 1000 Hz
// to be comparable.
std::vector<float> filteredBySox(const std::string& input, const char* effect)
{
    int status = 0;
    const std::string raw =
        testing_support::RunCommand({"sox", "-V1", input, "-t", "f32", "-", effect, "1000", "0.7071068q"}, &status);
    EXPECT_EQ(status, 0);
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    return samples;
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    // Vectors of different length give infinity, so a filter that loses or adds samples fails the
    // comparison even if the shared part agrees.
    float largest = a.size() == b.size() ? 0.0f : INFINITY;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

TEST(AudioFilters, SectionsMatchSoxWholeAndInBlocks)
{
    testing_support::TempFolder folder;
    const AudioBufferFloat noise = stereoNoise(48000);
    const std::string input = folder / "noise.wav";
    ASSERT_EQ(noise.WriteFloatWAV(input.c_str()), 0);
    // Pointers to member functions let one loop run both filters; the default arguments do not
    // apply through them, so the bool is passed explicitly.
    const struct {
        const char* effect;
        AudioBufferFloat& (AudioBufferFloat::*filter)(float, bool);
    } cases[] = {{"lowpass", &AudioBufferFloat::LowPass}, {"highpass", &AudioBufferFloat::HighPass}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        const std::vector<float> expected = filteredBySox(input, c.effect);
        AudioBufferFloat whole(noise);
        (whole.*c.filter)(1000, false);
        // The two programs need not round alike, so the limit is a small difference and not
        // equality.
        EXPECT_LT(largestDifference(samplesOf(whole), expected), 1e-4f);

        // Blocks of an odd size through one buffer: each channel continues from its own state.
        std::vector<float> blocks;
        // One buffer serves all blocks because the filter's state lives in it; a new buffer for
        // each block would start from silence and leave a jump at every border.
        AudioBufferFloat block(777, 2, 48000);
        for (int32 at = 0; at < noise.frames; at += 777) {
            const int32 count = std::min(777, noise.frames - at);
            // 48000 frames are 61 blocks of 777 and a last one of 603. The frame count must be
            // lowered before filtering, or old samples behind the short block would run through
            // the filter and change its state.
            block.frames = count;
            block.CopyIn(noise.data + int64(at) * 2, int64(count) * 2);
            (block.*c.filter)(1000, false);
            blocks.insert(blocks.end(), block.data, block.data + int64(count) * 2);
        }
        EXPECT_LT(largestDifference(blocks, expected), 1e-4f);
    }
}

// Builds a buffer from interleaved samples; the frame count is their number divided by the
// channels. The vector ends with this call, so the buffer must hold its own copy.
AudioBufferFloat made(std::vector<float> samples, int32 channels, int32 rate = 48000)
{
    return AudioBufferFloat(int32(samples.size()) / channels, channels, rate, samples.data());
}

TEST(AudioFilters, EdgeCases)
{
    // Each case is a name and a function, so a failure is reported with the sentence it breaks,
    // and a new edge case needs just one more entry.
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"a second LowPass with another cutoff keeps the first and its state",
            [] {
                // Both buffers hold the same noise because of the fixed seed, and the reference is
                // copied before anything is filtered.
                AudioBufferFloat first(stereoNoise(2000)), second(stereoNoise(2000));
                AudioBufferFloat reference(first);
                first.LowPass(1000);
                first.CopyIn(second.data, 4000);
                // The 5000 has no effect: the section made by the first call stays. The reference
                // asks for 1000 both times, and the two must agree exactly, so the state has to
                // carry on as well.
                first.LowPass(5000);
                reference.LowPass(1000);
                reference.CopyIn(second.data, 4000);
                reference.LowPass(1000);
                EXPECT_TRUE(first.Equals(reference));
            }},
        {"at DC the low-pass passes 0.5 and the high-pass settles at 0",
            [] {
                for (bool steep : {false, true}) {
                    AudioBufferFloat low(48000, 1, 48000), high(48000, 1, 48000);
                    std::fill(low.data, low.data + 48000, 0.5f);
                    std::fill(high.data, high.data + 48000, 0.5f);
                    low.LowPass(1000, steep);
                    high.HighPass(1000, steep);
                    // One second at 48000 Hz is long enough for the start to die away, so the last
                    // sample shows the settled level.
                    EXPECT_NEAR(low.data[47999], 0.5f, 1e-6);
                    EXPECT_NEAR(high.data[47999], 0.0f, 1e-6);
                    AudioBufferFloat onePole(48000, 2, 48000);
                    std::fill(onePole.data, onePole.data + 96000, 0.5f);
                    onePole.LowPassOnePole(1000);
                    // The last two samples are one from each channel, so both channels are
                    // checked.
                    EXPECT_NEAR(onePole.data[95999], 0.5f, 1e-5);
                    EXPECT_NEAR(onePole.data[95998], 0.5f, 1e-5);
                    // This runs on the low-pass output, which has settled near 0.5, so the
                    // high-pass has a constant level to remove.
                    onePole.HighPassOnePole(10);
                    EXPECT_LT(std::fabs(onePole.data[95999]), 0.01f);
                }
            }},
        {"the one-pole coefficient at 10 Hz and 44.1 kHz",
            [] {
                // 2 * pi * 10 / 44100 by itself is about 0.001425. The tolerance of 1e-6 tells
                // that apart from 0.001423, so the simple approximation would fail.
                EXPECT_NEAR(OnePoleLowPass(44100, 10).a, 0.001423f, 1e-6);
            }},
        {"the band filters pass around the sum of their frequencies and stop DC",
            [] {
                // The formulas centre the band on f1 + f2 (2,500 Hz here), not between them.
                auto lateLevel = [](float frequency, int variant) {
                    // Variants 0 and 1 are BandPass without and with its flag, and 2 is
                    // BandFilter. The peak is taken over the second half only, after the filter
                    // has settled.
                    AudioBufferFloat tone(48000, 1, 48000);
                    tone.FillSine(frequency, 0.5f);
                    if (variant == 2)
                        tone.BandFilter(500, 2000);
                    else
                        tone.BandPass(500, 2000, variant == 1);
                    float late = 0;
                    for (int32 i = 24000; i < 48000; ++i)
                        late = std::max(late, std::fabs(tone.data[i]));
                    return late;
                };
                EXPECT_NEAR(lateLevel(2500, 2), 0.5f, 0.005f);
                for (int variant = 0; variant < 3; ++variant) {
                    // For variants 0 and 2 the tone at 2500 Hz must come out more than ten times
                    // as strong as the one at 300 Hz. For variant 1 the factor is 10 * 0.1 = 1, so
                    // it just has to be stronger.
                    EXPECT_GT(lateLevel(2500, variant), 10 * lateLevel(300, variant) * (variant == 1 ? 0.1f : 1.0f))
                        << variant;
                    AudioBufferFloat dc(48000, 1, 48000);
                    std::fill(dc.data, dc.data + 48000, 0.5f);
                    if (variant == 2)
                        dc.BandFilter(500, 2000);
                    else
                        dc.BandPass(500, 2000, variant == 1);
                    EXPECT_NEAR(dc.data[47999], 0.0f, 1e-3) << variant;
                }
            }},
        {"a windowed sinc of order 4 sums to 1 and is symmetric",
            [] {
                // Order 4 means five coefficients, with h[2] in the middle. A sum of 1 keeps a
                // constant level unchanged.
                const std::vector<double> h = DesignWindowedSincLowPass(4, 1000, 48000);
                ASSERT_EQ(h.size(), 5u);
                EXPECT_NEAR(std::accumulate(h.begin(), h.end(), 0.0), 1.0, 1e-12);
                EXPECT_DOUBLE_EQ(h[0], h[4]);
                EXPECT_DOUBLE_EQ(h[1], h[3]);
                EXPECT_GT(h[2], h[1]);
            }},
        {"the FIR leaves stereo alone and turns a mono impulse into its coefficients, across blocks",
            [] {
                // Two stereo frames: the filter returns without changing them.
                AudioBufferFloat stereo = made({1, 0, 0, 0}, 2);
                stereo.LowPassFIR(1000, 4);
                EXPECT_EQ(samplesOf(stereo), (std::vector<float>{1, 0, 0, 0}));
                AudioBufferFloat mono = made({1, 0, 0}, 1);
                // The block has three frames but the response five values, so h[3] and h[4] appear
                // only in the second block. Clear must therefore empty the samples and keep the
                // filter's history.
                mono.LowPassFIR(1000, 4);
                std::vector<float> response = samplesOf(mono);
                mono.Clear();
                mono.LowPassFIR(1000, 4);
                const std::vector<float> next = samplesOf(mono);
                response.insert(response.end(), next.begin(), next.end());
                const std::vector<double> h = DesignWindowedSincLowPass(4, 1000, 48000);
                for (int i = 0; i < 5; ++i)
                    EXPECT_FLOAT_EQ(response[i], float(h[i])) << i;
                EXPECT_EQ(response[5], 0.0f);
            }},
        {"the moving average divides by its length from the start; below 1 it does nothing",
            [] {
                AudioBufferFloat a = made({1, 1, 1, 1}, 1);
                a.MovingAverage(4);
                // The sum is divided by 4 although fewer samples have arrived, so the output
                // climbs 1/4, 2/4, 3/4, 1.
                EXPECT_EQ(samplesOf(a), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
                for (int32 n : {0, -3}) {
                    AudioBufferFloat b = made({1, 2}, 1);
                    b.MovingAverage(n);
                    EXPECT_EQ(samplesOf(b), (std::vector<float>{1, 2}));
                }
            }},
        {"Smooth7 spreads an impulse over its kernel and clears the history",
            [] {
                AudioBufferFloat a = made({1, 0, 0, 0, 0, 0, 0, 0}, 1);
                // A value left in the history must not reach the output. The kernel's seven
                // weights add up to 1, and the impulse comes out from index 0 on, with nothing
                // left at index 7.
                a.history[3] = 5;
                a.Smooth7();
                const std::vector<float> expected = {0.05f, 0.15f, 0.2f, 0.2f, 0.2f, 0.15f, 0.05f, 0};
                EXPECT_EQ(samplesOf(a), expected);
                EXPECT_EQ(a.history[3], 0.0f);
            }},
        {"Decimate2 of 10 frames computes 3 and leaves 2 silent",
            [] {
                AudioBufferFloat a = made({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1);
                a.Decimate2();
                EXPECT_EQ(a.sampleRate, 24000);
                ASSERT_EQ(a.frames, 5);
                // Halving gives 5 frames, but the filter needs input beyond the block for the last
                // two, which are set to 0 and not left with old samples.
                for (int i = 0; i < 3; ++i)
                    EXPECT_FLOAT_EQ(a.data[i], 1.0f);
                EXPECT_EQ(a.data[3], 0.0f);
                EXPECT_EQ(a.data[4], 0.0f);
                // 24 samples are 12 stereo frames, so 3 remain. data[0] is the first frame's left
                // channel, data[3] the second frame's right one, and data[4] begins the silent
                // third.
                AudioBufferFloat b = made(std::vector<float>(24, 1.0f), 2);
                b.Decimate4();
                ASSERT_EQ(b.frames, 3);
                EXPECT_FLOAT_EQ(b.data[0], 1.0f);
                EXPECT_FLOAT_EQ(b.data[3], 1.0f);
                EXPECT_EQ(b.data[4], 0.0f);
            }},
        {"streaming decimation continues through the history",
            [] {
                AudioBufferFloat stereo(128, 2, 48000);
                std::fill(stereo.data, stereo.data + 256, 1.0f);
                stereo.StreamDecimate2Mono();
                EXPECT_EQ(stereo.channels, 1);
                EXPECT_EQ(stereo.frames, 64);
                // The history is zero at first, so only part of the filter's weights meets a
                // sample of 1. By the last output the whole filter does, and the level is 1.
                EXPECT_FLOAT_EQ(stereo.data[0], 0.1f) << "the first block starts from silence";
                EXPECT_FLOAT_EQ(stereo.data[63], 1.0f);
                EXPECT_EQ(stereo.history[0], 1.0f);

                // A block continued through the history equals the same samples in one block.
                std::vector<float> ramp(96);
                // A ramp gives every position its own value, so a sample taken from the wrong
                // place shows up.
                std::iota(ramp.begin(), ramp.end(), 0.0f);
                AudioBufferFloat whole = made(ramp, 1);
                whole.StreamDecimate4();
                AudioBufferFloat first = made(std::vector<float>(ramp.begin(), ramp.begin() + 64), 1);
                first.StreamDecimate4();
                AudioBufferFloat second = made(std::vector<float>(ramp.begin() + 64, ramp.end()), 1);
                // The second buffer is a new object, so it needs the first one's history before it
                // is filtered. 96 samples make 24 outputs; the first 64 make 16, so the second
                // block must equal outputs 16 to 23.
                std::copy(std::begin(first.history), std::end(first.history), second.history);
                second.StreamDecimate4();
                EXPECT_EQ(std::vector<float>(whole.data + 16, whole.data + 24), samplesOf(second));

                // Blocks under 64 samples keep the older history in front.
                AudioBufferFloat small = made({7, 8}, 1);
                // The history holds 100 to 163. Two new samples shift it by two places, so 163
                // moves from index 63 to 61, and 7 and 8 follow it.
                std::iota(std::begin(small.history), std::end(small.history), 100.0f);
                small.StreamDecimate2();
                EXPECT_EQ(small.history[61], 163.0f);
                EXPECT_EQ(small.history[62], 7.0f);
                EXPECT_EQ(small.history[63], 8.0f);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

} // namespace
