// Sample-rate conversion through libsoxr beside the previous resampler (libresample at its
// high quality, run here as the reference): the same signal within -60 dB at the rates a
// preview meets, whole signals and streams alike (the first and last 50 ms left out, where
// each filter rings differently at the signal's abrupt ends); streams fed in uneven blocks
// give what one call gives.
#include "audio/files/AudioResample.h"

#include <gtest/gtest.h>

#include <libresample.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Tones across the band both filters pass (below 0.4 of the lower of the two rates), as
// music has them.
std::vector<float> tones(int64 frames, double rate, double lowerRate, double phase = 0)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    // The last three follow the lower rate: at 8000 they are 560, 1520 and 3040 Hz, under the 3200
    // Hz limit, so neither filter is judged on content it has to cut away. Six tones of 0.15 each
    // keep the sum within 0.9.
    const double frequencies[] = {110, 440, 1234.5, 0.07 * lowerRate, 0.19 * lowerRate, 0.38 * lowerRate};
    for (int64 i = 0; i < frames; ++i) {
        double value = 0;
        for (double frequency : frequencies)
            value += 0.15 * std::sin(2 * M_PI * frequency * double(i) / rate + phase);
        samples[size_t(i)] = float(value);
    }
    return samples;
}

// The previous resampler: libresample's high-quality filter fed 64 samples at a time.
std::vector<float> libresampled(const std::vector<float>& input, double ratio)
{
    // The 64 extra samples leave room beyond the exact ratio: 88200 samples going from 44100 to
    // 48000 need about 96000 and get about 96064.
    std::vector<float> output(static_cast<size_t>(64 + double(input.size()) * ratio));
    void* handle = resample_open(1, ratio, ratio);
    int64 position = 0;
    int64 produced = 0;
    int result = 0;
    do {
        // Zero once the input is used up; the loop then goes on with empty blocks to draw out the
        // filter's tail.
        const int count = int(std::min<int64>(64, int64(input.size()) - position));
        const int room = int(std::min<int64>(64, int64(output.size()) - produced));
        // Without this exit, calls with no room left could go on returning nothing while input
        // remains, and the loop would not end.
        if (room <= 0)
            break;
        int used = 0;
        // The last-block flag goes up with the block that reaches the end of the input and stays
        // up for the empty ones after it. The cast is needed because the library takes a non-const
        // pointer.
        result = resample_process(handle, ratio, const_cast<float*>(input.data() + position), count,
            position + count >= int64(input.size()) ? 1 : 0, &used, output.data() + produced, room);
        // The filter may take less than it was offered, so the position moves by what was used and
        // the rest is offered again.
        position += used;
        if (result < 0)
            break;
        produced += result;
    } while (result != 0 || position < int64(input.size()));
    resample_close(handle);
    output.resize(size_t(produced));
    return output;
}

// The difference's energy against the reference's, in dB, over the frames both have from
// the edge on to as far before their end.
double differenceDecibels(const float* ours, const std::vector<float>& reference, int64 frames, int64 stride = 1,
    int64 edge = 0)
{
    double signal = 0;
    double error = 0;
    for (int64 i = edge; i < frames - edge; ++i) {
        const double expected = reference[size_t(i)];
        const double difference = double(ours[i * stride]) - expected;
        signal += expected * expected;
        error += difference * difference;
    }
    // An error a thousandth of the signal's amplitude has a millionth of its energy and gives -60
    // dB; equal signals give minus infinity and pass a less-than check. If the edges leave no
    // frames, 0 / 0 gives NaN, which fails the check, so a signal too short to compare cannot pass
    // unnoticed.
    return 10 * std::log10(error / signal);
}

struct RateCase {
    float source;
    float target;
};

const RateCase kRates[] = {{44100, 48000}, {48000, 44100}, {22050, 48000}, {96000, 44100}, {8000, 48000}};

} // namespace

TEST(AudioResample, WholeSignalsMatchThePreviousResampler)
{
    for (const RateCase& c : kRates) {
        SCOPED_TRACE(std::to_string(int(c.source)) + " -> " + std::to_string(int(c.target)));
        const int64 frames = int64(c.source) * 2;
        const double lower = std::min(c.source, c.target);
        const std::vector<float> left = tones(frames, c.source, lower);
        // The other phase makes the channels differ, so swapped or mixed channels show up in the
        // comparisons below.
        const std::vector<float> right = tones(frames, c.source, lower, 1.0);
        const double ratio = double(c.target) / double(c.source);
        const std::vector<float> expectedLeft = libresampled(left, ratio);
        const std::vector<float> expectedRight = libresampled(right, ratio);
        // A twentieth of a second in output frames: 2400 at 48000, 2205 at 44100.
        const int64 edge = int64(c.target) / 20;

        int64 monoFrames = 0;
        const std::vector<float> mono = ResampleMono(left.data(), frames, c.source, c.target, &monoFrames);
        EXPECT_NEAR(double(monoFrames), double(frames) * ratio, 1.0);
        // differenceDecibels checks no bounds, so it gets the shorter length. The next check lets
        // the reference fall at most 64 frames short, or a badly cut one could still compare well.
        const int64 common = std::min<int64>(monoFrames, int64(expectedLeft.size()));
        EXPECT_NEAR(double(common), double(monoFrames), 64.0);
        EXPECT_LT(differenceDecibels(mono.data(), expectedLeft, common, 1, edge), -60.0);

        int64 planeFrames = 0;
        std::vector<float> outLeft, outRight;
        ResamplePlanes(left.data(), right.data(), frames, c.source, c.target, &planeFrames, &outLeft, &outRight);
        // The equal count also lets the plane comparisons reuse the common length worked out for
        // the mono signal.
        EXPECT_EQ(planeFrames, monoFrames);
        EXPECT_LT(differenceDecibels(outLeft.data(), expectedLeft, common, 1, edge), -60.0);
        EXPECT_LT(differenceDecibels(outRight.data(), expectedRight, common, 1, edge), -60.0);

        std::vector<float> interleaved(size_t(2 * frames));
        for (int64 i = 0; i < frames; ++i) {
            interleaved[size_t(2 * i)] = left[size_t(i)];
            interleaved[size_t(2 * i + 1)] = right[size_t(i)];
        }
        int64 stereoFrames = 0;
        const std::vector<float> stereo = ResampleInterleavedStereo(interleaved.data(), frames, c.source, c.target, &stereoFrames);
        EXPECT_EQ(stereoFrames, monoFrames);
        EXPECT_EQ(int64(stereo.size()), 2 * stereoFrames);
        EXPECT_LT(differenceDecibels(stereo.data(), expectedLeft, common, 2, edge), -60.0);
        // Starting one float in and stepping by two picks out the right channel.
        EXPECT_LT(differenceDecibels(stereo.data() + 1, expectedRight, common, 2, edge), -60.0);
    }
}

// 16-bit samples pulled in pieces go straight to floats at the new rate as if each were
// divided by 32768 first: full scale of both signs included, one and two channels.
TEST(AudioResample, SixteenBitSamplesResampleAsTheirFloats)
{
    for (const RateCase& c : {kRates[0], kRates[1]}) {
        for (int32 channels : {1, 2}) {
            SCOPED_TRACE(std::to_string(int(c.source)) + " -> " + std::to_string(int(c.target)) + ", channels "
                + std::to_string(channels));
            const int64 frames = int64(c.source) / 2;
            // With two channels the alternating samples of one run go left and right. That alters
            // the pitch of each channel, which does no harm here: the two conversion paths are
            // compared with each other, not with libresample.
            const std::vector<float> tone = tones(frames * channels, c.source, std::min(c.source, c.target));
            std::vector<int16> samples(tone.size());
            std::vector<float> floats(tone.size());
            for (size_t i = 0; i < tone.size(); ++i) {
                // Every 997th sample is at full scale, positive at even indexes and negative at
                // odd ones: 0 is +1, 997 is -1, 1994 is +1. With two channels the left thus gets
                // the positive peaks and the right the negative ones. The tones in between stay
                // within 0.6.
                const float value = i % 997 == 0 ? (i % 2 == 0 ? 1.0f : -1.0f) : tone[i] / 1.5f;
                // +1.0 scales to 32768, one more than 16 bits hold, and is clamped to 32767; -1.0
                // fits exactly as -32768.
                samples[i] = int16(std::clamp(std::lround(value * 32768.0f), -32768L, 32767L));
                // Taken from the rounded sample, not from the value before it, so that rounding to
                // 16 bits does not count as a difference.
                floats[i] = float(samples[i]) / 32768.0f;
            }
            int64 expectedFrames = 0;
            const std::vector<float> expected = channels == 1
                ? ResampleMono(floats.data(), frames, c.source, c.target, &expectedFrames)
                : ResampleInterleavedStereo(floats.data(), frames, c.source, c.target, &expectedFrames);
            const int64 capacity = ResampledCapacity(frames, c.source, c.target);
            std::vector<float> output(size_t(capacity * channels));
            // Handed over in uneven pieces, as a decoder might.
            int64 position = 0;
            const int64 written = ResampleInterleaved16(
                [&](int16* block, int64 count) {
                    // Pieces grow with the position, 1, 2, 4, 8 frames and so on while the request
                    // allows it, and start small again after each 5000. At the end the remainder
                    // is 0, which tells the resampler that the source is finished.
                    const int64 given = std::min({count, 1 + position % 5000, frames - position});
                    std::copy_n(samples.data() + position * channels, given * channels, block);
                    position += given;
                    return given;
                },
                channels, c.source, c.target, output.data(), capacity);
            EXPECT_EQ(position, frames);
            ASSERT_EQ(written, expectedFrames);
            float largest = 0;
            for (int64 i = 0; i < written * channels; ++i) {
                EXPECT_NEAR(output[size_t(i)], expected[size_t(i)], 1e-6f) << "sample " << i;
                largest = std::max(largest, std::fabs(output[size_t(i)]));
            }
            // The tones alone reach 0.6 at most, so this needs the full-scale samples to come
            // through; it also keeps two silent outputs from passing as equal.
            EXPECT_GT(largest, 0.9f);
        }
    }
    float output[64];
    // This source does not run dry, so a result of 0 below has to come from the refused arguments
    // and not from missing input.
    const auto silence = [](int16* block, int64 count) {
        std::fill_n(block, 2 * count, int16(0));
        return count;
    };
    EXPECT_EQ(ResampleInterleaved16(silence, 2, 44100, 44100, output, 32), 0) << "equal rates";
    EXPECT_EQ(ResampleInterleaved16(silence, 3, 44100, 48000, output, 32), 0) << "three channels";
}

TEST(AudioResample, EqualRatesAndEmptySignalsCopy)
{
    const std::vector<float> samples = {0.5f, -0.25f, 0.125f};
    int64 frames = -1;
    EXPECT_EQ(ResampleMono(samples.data(), 3, 44100, 44100, &frames), samples);
    EXPECT_EQ(frames, 3);
    // A null source counts as empty even when ten frames are claimed. The vector still has at
    // least 64 entries, so its size does not tell the signal's length; the frame count does.
    EXPECT_TRUE(ResampleMono(nullptr, 10, 44100, 48000, &frames).size() >= 64u);
    EXPECT_EQ(frames, 0);
    std::vector<float> left, right;
    ResamplePlanes(samples.data(), samples.data(), 0, 44100, 48000, &frames, &left, &right);
    EXPECT_EQ(frames, 1) << "a silent frame when nothing was produced";
}

// A stream fed in blocks of changing sizes, with room for changing amounts, ends with the
// filter's tail and gives what one whole call gives.
TEST(AudioResample, StreamsInUnevenBlocksGiveTheWholeSignal)
{
    for (const RateCase& c : kRates) {
        SCOPED_TRACE(std::to_string(int(c.source)) + " -> " + std::to_string(int(c.target)));
        const int64 frames = int64(c.source);
        const std::vector<float> input = tones(frames, c.source, std::min(c.source, c.target));
        const double ratio = double(c.target) / double(c.source);
        int64 wholeFrames = 0;
        const std::vector<float> whole = ResampleMono(input.data(), frames, c.source, c.target, &wholeFrames);

        StreamResampler stream(ratio);
        ASSERT_TRUE(stream.IsValid());
        std::vector<float> streamed;
        std::vector<float> room(5000);
        int64 position = 0;
        // The step limit ends the test if the stream stalls. Block sizes run 1, 998, 1995 and so
        // on, wrapping at 4096: step 5 offers 890.
        for (int step = 0; step < 100000; ++step) {
            const int64 count = std::min<int64>(frames - position, 1 + (step * 997) % 4096);
            const int64 space = 1 + (step * 613) % int64(room.size());
            int64 used = 0;
            // After the last sample the count is 0 and the last-block flag is up, so further calls
            // only drain the tail.
            const int64 made = stream.Process(input.data() + position, count, position + count >= frames, &used,
                room.data(), space);
            ASSERT_GE(made, 0);
            ASSERT_LE(used, count);
            ASSERT_LE(made, space);
            position += used;
            streamed.insert(streamed.end(), room.begin(), room.begin() + made);
            // Output of 0 alone is no sign of the end, as the filter may first need more input;
            // all input must be used too.
            if (made == 0 && used == 0 && position == frames)
                break;
        }
        EXPECT_EQ(position, frames);
        ASSERT_EQ(int64(streamed.size()), wholeFrames);
        // Both sides come from the same converter, so the limit is far tighter than against
        // libresample, and no edges are left out because both start and end alike.
        EXPECT_LT(differenceDecibels(streamed.data(), std::vector<float>(whole.begin(), whole.begin() + wholeFrames),
                      wholeFrames),
            -100.0);
        const std::vector<float> previous = libresampled(input, ratio);
        EXPECT_LT(differenceDecibels(streamed.data(), previous, std::min<int64>(wholeFrames, int64(previous.size())), 1,
                      int64(c.target) / 20),
            -60.0);
    }
}
