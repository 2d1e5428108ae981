// Every envelope kernel this processor runs against plain per-lane sums: runs of every
// length in whole lanes (the vector kernels' tails included), starts off any vector
// boundary, full-scale samples of both signs.
#include "extract/EnvelopeKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sample i belongs to lane i % kEnvelopeLanes, which is the layout the kernels have to reproduce.
// An empty run leaves each lane at INT16_MIN for the high, INT16_MAX for the low and 0 for the
// squares, so the count of 0 below holds the kernels to those values too.
EnvelopeLanes plainSums(const int16* samples, int64 count)
{
    EnvelopeLanes lanes{};
    std::fill(std::begin(lanes.high), std::end(lanes.high), INT16_MIN);
    std::fill(std::begin(lanes.low), std::end(lanes.low), INT16_MAX);
    for (int64 i = 0; i < count; ++i) {
        const int32 lane = int32(i % kEnvelopeLanes);
        lanes.high[lane] = std::max(lanes.high[lane], samples[i]);
        lanes.low[lane] = std::min(lanes.low[lane], samples[i]);
        // Two squares of -32768 already add up to 2^31, one more than an int32 holds, so the sum
        // is kept in 64 bits.
        lanes.squares[lane] += uint64(int64(samples[i]) * samples[i]);
    }
    return lanes;
}

void expectSameLanes(const EnvelopeLanes& got, const EnvelopeLanes& expected)
{
    for (int32 lane = 0; lane < kEnvelopeLanes; ++lane) {
        SCOPED_TRACE("lane " + std::to_string(lane));
        ASSERT_EQ(got.high[lane], expected.high[lane]);
        ASSERT_EQ(got.low[lane], expected.low[lane]);
        ASSERT_EQ(got.squares[lane], expected.squares[lane]);
    }
}

} // namespace

TEST(EnvelopeKernel, EveryAvailableKernelGivesThePlainSums)
{
    std::vector<int16> samples(70003);
    uint32 seed = 99991;
    // The fixed seed gives the same samples on each run, so a failure can be repeated.
    for (int16& sample : samples) {
        seed = seed * 1664525u + 1013904223u;
        sample = int16(seed >> 16);
    }
    // Whole runs of the extremes, whose squares fill the 32-bit lanes most.
    std::fill_n(samples.begin() + 1000, 400, int16(-32768));
    std::fill_n(samples.begin() + 3000, 400, int16(32767));

    const EnvelopeKernel kernels[] = {EnvelopeKernel::Plain, EnvelopeKernel::SSE2, EnvelopeKernel::AVX2};
    const char* const names[] = {"plain", "SSE2", "AVX2"};
    for (int32 k = 0; k < 3; ++k) {
        if (!EnvelopeKernelAvailable(kernels[k]))
            continue;
        SCOPED_TRACE(names[k]);
        for (int32 start : {0, 1, 3, 8}) {
            for (int64 count = 0; count <= 1024; count += kEnvelopeLanes) {
                SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(count));
                // Starts at 996 to 1004 put the run of -32768 from 1000 inside the short runs.
                // They end by 2028, so only the long run below reaches the 32767s at 3000.
                const int16* run = samples.data() + 996 + start;
                expectSameLanes(EnvelopeOfSamplesWith(kernels[k], run, count), plainSums(run, count));
            }
            // The 8 samples taken off leave room for the largest start.
            const int64 whole = int64(samples.size() - 8) / kEnvelopeLanes * kEnvelopeLanes;
            expectSameLanes(EnvelopeOfSamplesWith(kernels[k], samples.data() + start, whole),
                plainSums(samples.data() + start, whole));
        }
    }
    EXPECT_TRUE(EnvelopeKernelAvailable(EnvelopeKernel::Plain));
}
