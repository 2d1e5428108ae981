// PTimeCode: text, packed and word forms, frame counts and arithmetic.
#include "core/PTimeCode.h"

#include <gtest/gtest.h>

namespace {

constexpr int64 kSecond = 1000000;

TEST(PTimeCode, FromText)
{
    struct Case {
        const char* text;
        float rate;
        int64 microseconds;
    };
    const Case cases[] = {
        {"01:00:00:00", 25, 3600 * kSecond},
        {"00:40:00.50", 25, 2400500000},
        {"00:00:01:12", 25, 1480000},        // 12 frames at 25 fps
        {"00:00:00:01", 29.97f, 33366},      // single precision, truncated
        {"00:00:00:10", 0, 400000},          // no usable rate: 25
        {"02:03:04.05", 30, 7384050000},
        {"1:2:3:4", 100, 3723040000},
        {"", 25, 0},
        {"12", 25, 12 * 3600 * kSecond},
        {"00:01", 25, 60 * kSecond},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PTimeCode(c.text, c.rate).Microseconds(), c.microseconds) << c.text;
        PTimeCode set;
        set.SetTo(c.text, c.rate);
        EXPECT_EQ(set.Microseconds(), c.microseconds) << c.text;
    }
    EXPECT_EQ(PTimeCode(nullptr, 25).Microseconds(), 0);
}

TEST(PTimeCode, ToText)
{
    struct Case {
        int64 microseconds;
        uint32 kind;
        float rate;
        const char* text;
    };
    const Case cases[] = {
        {3723040000, PTimeCode::kHundredths, 0, "01:02:03.04"},
        {3723040000, PTimeCode::kFrames25, 0, "01:02:03:01"},
        {3723040000, PTimeCode::kFrames100, 0, "01:02:03:04"},
        {3723500000, PTimeCode::kFrames2997, 0, "01:02:03:15"},
        {3723500000, PTimeCode::kCustomRate, 48, "01:02:03:24"},
        {3723500000, 42, 0, "01:02:03:12"},                      // unknown kinds run at 25
        {-1, PTimeCode::kFrames25, 0, "--:--:--:--"},
        {-1, PTimeCode::kHundredths, 0, "--:--:--.--"},
        {100 * 3600 * kSecond, PTimeCode::kFrames25, 0, "--:--:--:--"},
        {100 * 3600 * kSecond - 1, PTimeCode::kHundredths, 0, "99:59:59.99"},
        {999999, PTimeCode::kFrames25, 0, "00:00:00:24"},        // never frame 25 of 25
        {0, PTimeCode::kFrames24, 0, "00:00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PTimeCode(c.microseconds).Format(c.kind, c.rate).String(), c.text) << c.microseconds;

    // The text form reads back to the same frame.
    const PTimeCode time(3723040000);
    EXPECT_EQ(PTimeCode(time.Format(PTimeCode::kHundredths, 0).String(), 25), time);
    EXPECT_EQ(PTimeCode(time.Format(PTimeCode::kFrames25, 0).String(), 25), time);
}

TEST(PTimeCode, Packed)
{
    EXPECT_EQ(PTimeCode(3723040000).Packed(PTimeCode::kHundredths, 0), 0x01020304u);
    EXPECT_EQ(PTimeCode(3723040000).Packed(PTimeCode::kFrames25, 0), 0x01020301u);
    EXPECT_EQ(PTimeCode(300 * 3600 * kSecond).Packed(PTimeCode::kFrames25, 0) >> 24, 255u);
    EXPECT_EQ(PTimeCode(-5).Packed(PTimeCode::kFrames25, 0), 0u);
}

TEST(PTimeCode, Words)
{
    struct Case {
        int64 seconds;
        const char* words;
    };
    const Case cases[] = {
        {61, "1 min 1 sec"}, {3725, "1 hour 2 mins 5 secs"}, {0, "0 sec"}, {2, "2 secs"},
        {7200, "2 hours 0 min 0 sec"}, {-1, "--:--:--"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PTimeCode(c.seconds * kSecond).FormatWords().String(), c.words) << c.seconds;
    EXPECT_STREQ(PTimeCode(1999999).FormatWords().String(), "1 sec"); // the fraction is dropped
}

TEST(PTimeCode, Frames)
{
    EXPECT_EQ(PTimeCode(int64(25), PTimeCode::kFrames25, 0).Microseconds(), kSecond);
    EXPECT_EQ(PTimeCode(int64(30), PTimeCode::kFrames2997, 0).Microseconds(), 1001001);
    EXPECT_EQ(PTimeCode(int64(3), PTimeCode::kCustomRate, 48).Microseconds(), 62500);
    EXPECT_EQ(PTimeCode(kSecond).Frames(PTimeCode::kFrames25, 0), 25);
    EXPECT_EQ(PTimeCode(kSecond).Frames(PTimeCode::kHundredths, 0), 100);
    EXPECT_EQ(PTimeCode(1001001).Frames(PTimeCode::kFrames2997, 0), 30);
    // Frames adds 0.05 before it truncates; FramesRounded rounds to the nearest.
    EXPECT_EQ(PTimeCode(30000).Frames(PTimeCode::kFrames25, 0), 0);
    EXPECT_EQ(PTimeCode(30000).FramesRounded(PTimeCode::kFrames25, 0), 1);
    EXPECT_EQ(PTimeCode(38500).Frames(PTimeCode::kFrames25, 0), 1); // 0.9625 + 0.05
}

TEST(PTimeCode, ComparesAndAdds)
{
    const PTimeCode a(5), b(7);
    EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b && !(a == b));
    EXPECT_TRUE(a <= PTimeCode(5) && a >= PTimeCode(5) && a == PTimeCode(5));
    EXPECT_EQ((a + b).Microseconds(), 12);
    EXPECT_EQ((a - b).Microseconds(), -2);
}

} // namespace
