// Duration texts and SMPTE timecodes, drop-frame included, and the signed square root of
// value bars.
#include "files/DurationFormat.h"
#include "files/SignedSqrt.h"

#include <gtest/gtest.h>

namespace {

// Checks the duration, timecode and square root functions against tables of exact results.
// Durations and timecodes share their shape: a leading minus if negative, hours of two or more
// digits, and a last field of fraction or frames. Anything finer than that last field is cut, not
// rounded.
constexpr int64 kMinute = 60000;
constexpr int64 kHour = 60 * kMinute;

TEST(FormatDuration, HoursMinutesSecondsAndFraction)
{
    const struct {
        // The table includes INT64_MIN because its magnitude does not fit in int64, so a plain
        // negation would overflow.
        int64 ms;
        // False drops the third digit: 456 ms shows as 45 and 999 as 99.
        bool withMs;
        const char* text;
    } cases[] = {
        {kHour + 2 * kMinute + 3456, true, "01:02:03.456"},
        {kHour + 2 * kMinute + 3456, false, "01:02:03.45"},
        {75500, false, "00:01:15.50"},
        {0, true, "00:00:00.000"},
        {999, false, "00:00:00.99"},
        {100 * kHour, true, "100:00:00.000"},
        {1000 * kHour + 1, true, "1000:00:00.001"},
        {-1500, true, "-00:00:01.500"},
        {-(kHour + 5), false, "-01:00:00.00"},
        {INT64_MIN, false, "-2562047788015:12:55.80"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatDuration(c.ms, c.withMs).String(), c.text) << c.ms;
}

TEST(FormatTimecode, FramesAtEachRate)
{
    const struct {
        int64 ms;
        // 29 selects 29.97 with drop-frame numbering. 60067 ms is frame 1800, the first of minute
        // one; two numbers are skipped, so it is numbered 1802, or 00:01:00:02. A rate of 0 gives
        // an empty text.
        int32 rate;
        const char* text;
    } cases[] = {
        {1000, 24, "00:00:01:00"},
        {1000, 25, "00:00:01:00"},
        {40, 25, "00:00:00:01"},
        {999, 30, "00:00:00:29"},
        {kHour + 2 * kMinute + 3500, 24, "01:02:03:12"},
        {100 * kHour, 25, "100:00:00:00"},
        {-40, 25, "-00:00:00:01"},
        // 29.97 frames per second counted for real, then numbered drop-frame: frame
        // numbers 0 and 1 are skipped each minute but every tenth.
        {kMinute, 29, "00:00:59:28"},
        {kMinute + 67, 29, "00:01:00:02"},
        {10 * kMinute, 29, "00:10:00:00"},
        {11 * kMinute + 100, 29, "00:11:00:03"},
        {kHour, 29, "01:00:00:00"},
        // 29.97 is 30000/1001: the numbering drifts 0.017 frames per ten minutes.
        {100 * kHour, 29, "100:00:00:10"},
        {1000, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatTimecode(c.ms, c.rate).String(), c.text) << c.ms << " at " << c.rate;
}

TEST(SignedSqrt, KeepsTheSignAndTruncatesTowardZero)
{
    const struct {
        int64 value;
        int64 root;
    } cases[] = {{-16, -4}, {15, 3}, {16, 4}, {0, 0}, {-15, -3}, {int64(1) << 62, int64(1) << 31}};
    for (const auto& c : cases)
        EXPECT_EQ(SignedSqrt(c.value), c.root) << c.value;
    // Doubles keep the fraction of the root, which the integer form cuts.
    EXPECT_DOUBLE_EQ(SignedSqrt(-2.25), -1.5);
    EXPECT_DOUBLE_EQ(SignedSqrt(6.25), 2.5);
}

} // namespace
