// Musical time: note values in ticks, fractional counts truncated toward zero, and results
// beyond 32 bits saturated instead of wrapping.
#include "music/notes/TickUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Converts counts of quarters, eighths and sixteenths into ticks, at 256, 128 and 64 ticks each,
// and compares all three results for every count. Fractional and whole counts are tested apart,
// each with ordinary values, negative ones and values whose product leaves the 32-bit range.
TEST(TickUnits, NoteValuesConvertToTicks)
{
    struct Case {
        const char* name;
        double count;
        int32 quarters;
        int32 eighths;
        int32 sixteenths;
    };
    // Truncation follows the multiplication: a third of 256 is 85.33 and gives 85, and its
    // negative gives -85 rather than -86. Not a number gives 0.
    const std::vector<Case> cases = {
        {"one", 1.0, 256, 128, 64},
        {"none", 0.0, 0, 0, 0},
        {"a half", 0.5, 128, 64, 32},
        {"dotted", 1.5, 384, 192, 96},
        {"a third truncates toward zero", 1.0 / 3.0, 85, 42, 21},
        {"negative truncates toward zero", -1.0 / 3.0, -85, -42, -21},
        {"just below one tick", 0.9 / 256.0, 0, 0, 0},
        {"too large saturates", 1e12, INT32_MAX, INT32_MAX, INT32_MAX},
        {"too small saturates", -1e12, INT32_MIN, INT32_MIN, INT32_MIN},
        {"not a number", std::nan(""), 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuartersToTicks(c.count), c.quarters) << c.name;
        EXPECT_EQ(EighthsToTicks(c.count), c.eighths) << c.name;
        EXPECT_EQ(SixteenthsToTicks(c.count), c.sixteenths) << c.name;
    }
}

TEST(TickUnits, WholeCountsMultiplyAndSaturate)
{
    struct Case {
        int32 count;
        int32 quarters;
        int32 eighths;
        int32 sixteenths;
    };
    // 8388607 is the largest count of quarters that fits: times 256 it is 2147483392, and one more
    // would reach 2^31. At the two extremes even the factor 64 overflows, so all three results
    // saturate.
    const std::vector<Case> cases = {
        {4, 1024, 512, 256},
        {-3, -768, -384, -192},
        {0, 0, 0, 0},
        {8388607, 2147483392, 1073741696, 536870848},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuartersToTicks(c.count), c.quarters) << c.count;
        EXPECT_EQ(EighthsToTicks(c.count), c.eighths) << c.count;
        EXPECT_EQ(SixteenthsToTicks(c.count), c.sixteenths) << c.count;
    }
}

} // namespace
