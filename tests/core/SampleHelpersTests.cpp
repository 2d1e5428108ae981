// Interleaving helpers and saturating mixing (vector and scalar paths).
#include "core/SampleHelpers.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Feeds small arrays to the mixing and interleaving calls and compares the samples they leave
// behind. The mixing call takes its length in samples, the stereo and four-channel calls in bytes,
// so 8 there means four samples.
TEST(SampleHelpers, MixAdd16Saturates)
{
    struct Case {
        int16 a, b, sum;
    };
    // Sums are held within -32767 to 32767, so -32768 + 0 gives -32767 although nothing was added.
    const Case cases[] = {{30000, 10000, 32767}, {-30000, -10000, -32767}, {-32768, 0, -32767},
        {-32768, -1, -32767}, {100, -50, 50}, {32767, 1, 32767}};
    // 17 samples per case: two vector blocks and a scalar tail see the same values.
    for (const Case& c : cases) {
        std::vector<int16> destination(17, c.a);
        const std::vector<int16> source(17, c.b);
        MixAdd16(destination.data(), source.data(), int64(destination.size()));
        for (int16 value : destination)
            EXPECT_EQ(value, c.sum) << c.a << " + " << c.b;
    }
    // Overlapping arrays take the scalar path and give the sequential result.
    std::vector<int16> shared = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Each step reads the sum the step before has just stored: 2 + 1 = 3, then 3 + 3 = 6, up to
    // 55.
    MixAdd16(shared.data() + 1, shared.data(), 9);
    EXPECT_EQ(shared, (std::vector<int16>{1, 3, 6, 10, 15, 21, 28, 36, 45, 55}));
    MixAdd16(nullptr, shared.data(), 4);
    MixAdd16(shared.data(), shared.data(), 0);
    EXPECT_EQ(shared[0], 1);
}

TEST(SampleHelpers, StereoAndFourChannels)
{
    const int16 stereo[] = {1, 2, 3, 4, 5};
    int16 left[2] = {}, right[2] = {};
    // 6 bytes hold one whole frame and half of the next; the half is dropped, so left[1] stays 0.
    SplitStereo16(stereo, 6, left, right);
    EXPECT_EQ(left[0], 1);
    EXPECT_EQ(right[0], 2);
    EXPECT_EQ(left[1], 0);
    SplitStereo16(stereo, 8, nullptr, right);
    EXPECT_EQ(right[1], 4);

    int16 joined[4] = {};
    const int16 l[] = {7, 9}, r[] = {8, 10};
    InterleaveStereo16(joined, 8, l, r);
    EXPECT_EQ(std::vector<int16>(joined, joined + 4), (std::vector<int16>{7, 8, 9, 10}));

    const int16 four[] = {1, 2, 3, 4, 5, 6, 7, 8, 99};
    int16 c0[2], c1[2], c2[2], c3[2];
    // 18 bytes are nine samples: two frames of four, with 99 left over and ignored.
    Deinterleave4x16(four, 18, c0, c1, c2, c3);
    EXPECT_EQ(c3[1], 8);
    int16 back[9] = {};
    Interleave4x16(back, 16, c0, c1, c2, c3);
    EXPECT_EQ(std::vector<int16>(back, back + 8), std::vector<int16>(four, four + 8));
    EXPECT_EQ(back[8], 0);
}

} // namespace
