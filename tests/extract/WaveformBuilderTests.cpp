// The waveform builder on frame streams made in the test: which frames each point holds,
// the two forms, kept channels, clamping, request sizes, counts that are wrong, cancelling.
#include "extract/WaveformBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "tests/extract/WaveformBlock.h"

namespace {

// Hands out the interleaved samples at most chunk frames at a time.
AudioFrameSource vectorSource(const std::vector<int16>& samples, int32 channels, int64 chunk = kWaveformRequestFrames)
{
    // Counts samples, not frames. It is shared because an AudioFrameSource may be copied, and all
    // copies must go on from the same place.
    auto position = std::make_shared<size_t>(0);
    // The samples are captured by reference: the vector must outlive the source, so a temporary
    // can't be passed.
    return [&samples, channels, chunk, position](int16* frames, int64 count) -> int64 {
        const int64 left = int64(samples.size() - *position) / channels;
        // Once everything is handed out, left is 0 and so is the result, which tells the builder
        // that the stream has ended.
        const int64 n = std::min({count, chunk, left});
        std::copy_n(samples.begin() + int64(*position), n * channels, frames);
        *position += size_t(n * channels);
        return n;
    };
}

std::vector<int16> monoFrames(int64 count, const std::function<int16(int64)>& sample)
{
    std::vector<int16> samples(static_cast<size_t>(count));
    for (int64 i = 0; i < count; ++i)
        samples[size_t(i)] = sample(i);
    return samples;
}

// Builds a block that is expected to succeed. Take copies the content and frees the builder's
// memory, so tests have nothing to release. Calls that should be refused go to
// BuildWaveformContent directly.
WaveformBlock build(int32 points, int32 channels, uint64 reportedFrames, const AudioFrameSource& source,
    const std::atomic<uint8>* cancel = nullptr)
{
    void* data = nullptr;
    uint32 size = 0;
    EXPECT_EQ(BuildWaveformContent(&data, &size, points, channels, reportedFrames, cancel, source), 0);
    return WaveformBlock::Take(data, size);
}

// Each frame of a mono stream counted once, buckets in order and as even as can be. Frame i
// holds 2i in a 'PCMW' stream, so a mean tells the bucket: 2a for frame a alone, 2a + 1 for
// frames a and a + 1 (the cases have at most two frames per point). In a 'PCMM' stream frame
// i holds i, so a peak is the bucket's last frame.
TEST(WaveformBuilder, EveryFrameLandsInExactlyOnePointAndEveryPointIsFilled)
{
    const struct {
        int64 frames;
        int32 points;
    } cases[] = {{1000, 512}, {512, 512}, {8192, 4096}, {8193, 8000}, {20000, 512}, {32767, 100}, {513, 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, " + std::to_string(c.points) + " points");
        // Up to 8192 frames give means, more give peaks and RMS values.
        const bool envelope = c.frames > 8192;
        // Both forms stay within 16 bits: the largest doubled index is 2 x 8191 = 16382, and the
        // longest stream, 32767 frames, ends with 32766.
        const std::vector<int16> samples = monoFrames(c.frames, [&](int64 i) { return int16(envelope ? i : 2 * i); });
        const WaveformBlock block = build(c.points, 1, uint64(c.frames), vectorSource(samples, 1));
        ASSERT_EQ(block.tag, envelope ? kContentTagEnvelope : kContentTagWaveform);
        ASSERT_EQ(block.points, c.points);
        // An 8-byte header, then for each point one 16-bit mean or a peak and an RMS.
        ASSERT_EQ(block.size, 8u + uint32(c.points) * (envelope ? 4u : 2u));
        int64 nextFrame = 0;
        int64 smallest = c.frames;
        int64 largest = 0;
        for (int32 p = 0; p < c.points; ++p) {
            // A peak shows only where a bucket ends, so for envelopes the start is taken from the
            // bucket before. Means give both ends.
            int64 first = nextFrame;
            int64 last;
            if (envelope) {
                last = block.Peak(p, 0);
            } else {
                // A mean of 7 comes from frames 3 and 4, which hold 6 and 8: 7 / 2 = 3 is the
                // first, and the remainder 1 makes 4 the last.
                first = block.Mean(p, 0) / 2;
                last = first + block.Mean(p, 0) % 2;
            }
            ASSERT_EQ(first, nextFrame) << "point " << p;
            ASSERT_GE(last, first) << "point " << p;
            smallest = std::min(smallest, last - first + 1);
            largest = std::max(largest, last - first + 1);
            nextFrame = last + 1;
        }
        // The last bucket must end with the stream's last frame, or frames were left out at the
        // end.
        EXPECT_EQ(nextFrame, c.frames);
        // Bucket sizes may differ by one frame at most: 20000 frames in 512 points make buckets of
        // 39 or 40.
        EXPECT_LE(largest - smallest, 1);
    }
}

TEST(WaveformBuilder, FormsAndSizesFollowTheFrameCountThePointsAndTheChannels)
{
    const struct {
        uint64 frames;
        int32 channels;
        int32 points;
        uint32 tag;
        // Channels expected in the block, at most four however many the stream has.
        int32 kept;
    } cases[] = {
        {8192, 1, 512, kContentTagWaveform, 1},
        {8193, 1, 512, kContentTagEnvelope, 1},
        {8193, 2, 100, kContentTagEnvelope, 2},
        {9000, 3, 8000, kContentTagEnvelope, 3},
        {4000, 6, 512, kContentTagWaveform, 4},
        {0, 2, 512, kContentTagWaveform, 2},
    };
    for (const auto& c : cases) {
        // With 0 frames the vector is empty, and the block must still have its full number of
        // points.
        const std::vector<int16> samples(size_t(c.frames) * size_t(c.channels), 1000);
        const WaveformBlock block = build(c.points, c.channels, c.frames, vectorSource(samples, c.channels));
        EXPECT_EQ(block.tag, c.tag) << c.frames;
        EXPECT_EQ(block.channels, c.kept) << c.frames;
        EXPECT_EQ(block.points, c.points) << c.frames;
        // 8000 points of 3 channels with two values each take 8 + 24000 x 4 = 96008 bytes.
        EXPECT_EQ(block.size, 8u + uint32(c.points * c.kept) * (c.tag == kContentTagEnvelope ? 4u : 2u)) << c.frames;
    }
}

// Channel c holds (c + 1) x 1000 with alternating sign; channels 4 and 5 hold full scale.
TEST(WaveformBuilder, SixChannelsKeepTheFirstFourWithAStrideOfSix)
{
    // The shorter stream gives means, the longer one an envelope, so both forms are tested for the
    // stride.
    for (uint64 frames : {uint64(4000), uint64(100000)}) {
        std::vector<int16> samples;
        for (uint64 i = 0; i < frames; ++i) {
            // Full scale in the two dropped channels makes a wrong stride visible, since 32767 is
            // far above the 4000 of the loudest kept channel.
            for (int32 c = 0; c < 6; ++c)
                samples.push_back(int16(c >= 4 ? 32767 : (i % 2 == 0 ? 1 : -1) * (c + 1) * 1000));
        }
        const WaveformBlock block = build(512, 6, frames, vectorSource(samples, 6));
        ASSERT_EQ(block.channels, 4);
        for (int32 p = 0; p < 512; ++p) {
            for (int32 c = 0; c < 4; ++c) {
                if (block.Envelope()) {
                    // The sign alternates but the size doesn't, so peak and RMS of a bucket both
                    // equal that size.
                    ASSERT_EQ(block.Peak(p, c), (c + 1) * 1000) << p;
                    ASSERT_EQ(block.RMS(p, c), (c + 1) * 1000) << p;
                } else {
                    // Points of an odd number of frames do not cancel out.
                    ASSERT_LE(std::abs(block.Mean(p, c)), (c + 1) * 1000) << p;
                }
            }
        }
    }
}

TEST(WaveformBuilder, PeaksAndRMSValuesAreClampedTo16Bits)
{
    // The absolute value of -32768 is 32768, one more than 16 bits hold, so peak and RMS stop at
    // 32767. The mean keeps its sign and needs no limit.
    const struct {
        int16 sample;
        int16 peak;
        int16 rms;
        int16 mean;
    } cases[] = {{-32768, 32767, 32767, -32768}, {32767, 32767, 32767, 32767}, {-3, 3, 3, -3}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        // 20000 frames are enough for an envelope; the 200 frames below give means of two frames a
        // point.
        const std::vector<int16> longStream(20000, c.sample);
        const WaveformBlock envelope = build(100, 1, longStream.size(), vectorSource(longStream, 1));
        const std::vector<int16> shortStream(200, c.sample);
        const WaveformBlock means = build(100, 1, shortStream.size(), vectorSource(shortStream, 1));
        for (int32 p = 0; p < 100; ++p) {
            ASSERT_EQ(envelope.Peak(p, 0), c.peak) << c.sample;
            ASSERT_EQ(envelope.RMS(p, 0), c.rms) << c.sample;
            ASSERT_EQ(means.Mean(p, 0), c.mean) << c.sample;
        }
    }
}

// A stereo sine with a slow swell, so that every point differs.
// The envelope of every channel layout, through the vector lanes (one, two and four
// channels) or the plain loops (three, five, six), equals the plain sums of each bucket:
// full-scale samples of both signs, buckets that end inside a vector, a tail of frames.
TEST(WaveformBuilder, EnvelopesOfEveryLayoutEqualThePlainSums)
{
    for (int32 channels = 1; channels <= 6; ++channels) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        // 40013 isn't a multiple of 7, so the buckets have 5716 or 5717 frames and their borders
        // fall at uneven places.
        const int64 frames = 40013;
        const int32 points = 7;
        std::vector<int16> samples(size_t(frames * channels));
        uint32 seed = 12345;
        for (size_t i = 0; i < samples.size(); ++i) {
            // A fixed seed gives the same noise in each run. The unsigned product wraps around,
            // and the upper 16 bits become the sample, so both signs occur.
            seed = seed * 1664525u + 1013904223u;
            samples[i] = int16(seed >> 16);
        }
        // Puts one sample at each end of the range, in the first and in the last channel, in case
        // the noise doesn't reach them.
        samples[size_t(777 * channels)] = -32768;
        samples[size_t(20000 * channels + channels - 1)] = 32767;
        // At most 1000 frames a request, so the sums of a bucket must carry over from one request
        // to the next.
        const WaveformBlock block = build(points, channels, uint64(frames), vectorSource(samples, channels, 1000));
        const int32 kept = std::min(channels, kWaveformMaxChannels);
        for (int32 p = 0; p < points; ++p) {
            // A bucket starts at p x frames / points rounded up, and ends where the next one
            // starts. Point 0 holds frames 0 to 5716, and point 1 starts at (40013 + 6) / 7 =
            // 5717.
            const int64 first = (p * frames + points - 1) / points;
            const int64 end = ((p + 1) * frames + points - 1) / points;
            for (int32 c = 0; c < kept; ++c) {
                int32 peak = 0;
                uint64 squares = 0;
                for (int64 f = first; f < end; ++f) {
                    const int32 sample = samples[size_t(f * channels + c)];
                    peak = std::max(peak, std::abs(sample));
                    // One square is at most 2^30 and fits 32 bits, but the sum over thousands of
                    // frames needs 64.
                    squares += uint64(sample * sample);
                }
                // The root is rounded to float before its fraction is cut off. A root just below a
                // whole number can round up to it, so leaving out the float could give a result
                // one lower.
                const double rms = float(std::sqrt(double(squares) / double(end - first)));
                ASSERT_EQ(block.Peak(p, c), std::min(peak, 32767)) << p << " " << c;
                ASSERT_EQ(block.RMS(p, c), int16(rms)) << p << " " << c;
            }
        }
    }
}

TEST(WaveformBuilder, PointsDependOnTheFramesNotOnHowManyArrivePerRequest)
{
    // 8000 frames test the means, 200000 the envelope.
    for (uint64 frames : {uint64(8000), uint64(200000)}) {
        std::vector<int16> samples;
        for (uint64 i = 0; i < frames; ++i) {
            // The swell rises from 0.2 to 0.9, so the louder channel stays below 27000 and nothing
            // is clamped.
            const double swell = 0.2 + 0.7 * double(i) / double(frames);
            samples.push_back(int16(30000 * swell * std::sin(double(i) * 0.05)));
            samples.push_back(int16(20000 * swell * std::cos(double(i) * 0.031)));
        }
        const WaveformBlock whole = build(512, 2, frames, vectorSource(samples, 2));
        // Requests of 4093 and 7 frames don't line up with the buckets, and 1 splits every bucket
        // into single frames. The values must be equal to the last bit, not merely close.
        for (int64 chunk : {int64(32768), int64(4093), int64(7), int64(1)}) {
            const WaveformBlock pieces = build(512, 2, frames, vectorSource(samples, 2, chunk));
            EXPECT_EQ(pieces.values, whole.values) << frames << " frames in requests of " << chunk;
        }
    }
}

TEST(WaveformBuilder, WrongFrameCountsStillCountEveryFrameOnce)
{
    const struct {
        const char* what;
        int64 delivered;
        uint64 reported;
        // Points expected to hold frames. With 1000 frames reported a point covers 10, so 600
        // delivered frames fill 60 points; 10 frames can fill no more than 10.
        int32 filled;
    } cases[] = {
        {"fewer frames than points", 10, 10, 10},
        {"unknown count", 300, 0, 100},
        {"more frames than reported", 1500, 1000, 100},
        {"fewer frames than reported", 600, 1000, 60},
    };
    for (const auto& c : cases) {
        const std::vector<int16> samples(size_t(c.delivered), 100);
        const WaveformBlock block = build(100, 1, c.reported, vectorSource(samples, 1));
        ASSERT_EQ(block.tag, kContentTagWaveform) << c.what;
        int32 filled = 0;
        // Every sample is 100, so a filled point has a mean of exactly 100, and a frame counted as
        // silence would lower it. The limit is tested first to keep the index in range.
        while (filled < 100 && block.Mean(filled, 0) == 100)
            ++filled;
        EXPECT_EQ(filled, c.filled) << c.what;
        // Filled points must lie together at the front, and all points after them stay 0.
        for (int32 p = filled; p < 100; ++p)
            EXPECT_EQ(block.Mean(p, 0), 0) << c.what << " point " << p;
    }
}

TEST(WaveformBuilder, CancellingKeepsWhatWasReachedAndRefusedArgumentsHandOutNothing)
{
    const std::vector<int16> samples(200000, 5000);
    std::atomic<uint8> cancel{0};
    int64 requests = 0;
    // Always delivers the full count and so doesn't end the stream itself. It sets the flag during
    // the second request, and the builder must not ask for a third.
    const AudioFrameSource source = [&](int16* frames, int64 count) -> int64 {
        std::fill_n(frames, count, int16(5000));
        if (++requests == 2)
            cancel = 1;
        return count;
    };
    // A cancelled build still returns 0 and a whole block. A point covers 10000 frames here, so
    // the first one is complete while the last, from frame 990000 on, isn't reached and stays 0.
    const WaveformBlock block = build(100, 1, 1000000, source, &cancel);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(block.Peak(0, 0), 5000);
    EXPECT_EQ(block.Peak(99, 0), 0);

    // Zero or negative points, too many points and zero channels are refused with -1. Pointer and
    // size must then be null and 0, so that a caller has nothing to free.
    for (const auto& [points, channels] : {std::pair(0, 1), std::pair(65536, 1), std::pair(100, 0), std::pair(-1, 2)}) {
        void* data = nullptr;
        uint32 size = 0;
        EXPECT_EQ(BuildWaveformContent(&data, &size, points, channels, 100, nullptr, vectorSource(samples, 1)), -1);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
    }
}

} // namespace
