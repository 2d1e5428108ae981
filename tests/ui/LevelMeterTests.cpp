// UILevelMeter in the test window: levels and peaks to lit segments and the peak segment,
// the bar rows, the decay of each redraw, the letter column and scale strip, sizing; and
// the free dB bar painter and attenuation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw/ColorBlend.h"
#include "draw/UIColorManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UILevelMeter.h"

namespace {

constexpr uint32 kBackground = 0xff000000;
constexpr uint32 kBar = 0xff00b200;
constexpr uint32 kPeak = 0x8032ff00;
constexpr uint32 kUnderneath = 0xff808080;

// A meter whose bar area is (14, 0) to (214, 40): 49 segments of bars 18 rows high.
const PRect kMeterFrame(0, 0, 214, 54);
constexpr float kAreaLeft = 14;
constexpr int32 kSegments = 49;
constexpr int32 kBarHeight = 18;

struct MeterWindow {
    // Before the meter, which takes its font when it is made.
    FontManager* fonts = LoadTestFonts();
    TestWindow* window = new TestWindow(PRect(0, 0, 300, 100));
    UIColorBox* root = new UIColorBox(kUnderneath, 0);
    UILevelMeter* meter = new UILevelMeter(0, 0);

    MeterWindow()
    {
        window->SetRootElement(root, false, true, false);
        root->SetFrame(PRect(0, 0, 300, 100));
        root->AddChildQuietly(meter);
        meter->SetFrame(kMeterFrame);
        window->PlatformShow();
    }
    ~MeterWindow() { delete window; }

    void redraw()
    {
        meter->Invalidate();
        window->DrawPass();
    }
    uint32 pixel(float x, float y) { return window->Surface()->PixelAt(PPoint(x, y)); }
    // The colour of segment k of the bar whose rows start at top.
    uint32 segment(int32 k, float top) { return pixel(kAreaLeft + float(4 * k), top); }
    int32 litSegments(float top)
    {
        int32 lit = 0;
        while (lit < kSegments && segment(lit, top) == kBar)
            lit++;
        return lit;
    }
    int32 peakSegment(float top)
    {
        for (int32 k = 0; k < kSegments; k++)
            if (segment(k, top) == kPeak)
                return k;
        return -1;
    }
};

constexpr float kLeftTop = 0;
constexpr float kRightTop = kBarHeight + 2;

} // namespace

TEST(LevelMeterTests, AmplitudesLightSegmentsAndPlaceThePeak)
{
    struct Case {
        float left;
        float right;
        int32 leftLit;
        int32 leftPeak;
        int32 rightLit;
        int32 rightPeak;
    };
    // trunc((1 - 0.666 log10(1 / a)) x 49), at least 1; the peak stops one short of the end,
    // where it covers the last of the 49 lit segments.
    const std::vector<Case> cases = {
        {0, 0, 1, 1, 1, 1},
        {1.0f, 1.5f, kSegments - 1, kSegments - 1, kSegments - 1, kSegments - 1},
        {0.1f, 0.5f, 16, 16, 39, 39},
        {0.03f, 0.00005f, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " / " << c.right);
        MeterWindow fixture;
        fixture.meter->AddPeaks(c.left, c.right);
        fixture.redraw();
        EXPECT_EQ(fixture.litSegments(kLeftTop), c.leftLit);
        EXPECT_EQ(fixture.litSegments(kRightTop), c.rightLit);
        // The peak segment is painted over a lit one when they meet, so it is looked for
        // by colour.
        EXPECT_EQ(fixture.peakSegment(kLeftTop), c.leftPeak);
        EXPECT_EQ(fixture.peakSegment(kRightTop), c.rightPeak);
    }
}

TEST(LevelMeterTests, BarsAreThreePixelSegmentsInTheirRows)
{
    MeterWindow fixture;
    fixture.meter->AddPeaks(0.1f, 0.1f); // 16 segments, the peak on segment 16
    fixture.redraw();
    // Segments are 3 pixels wide with a background column between them.
    EXPECT_EQ(fixture.pixel(kAreaLeft + 2, 5), kBar);
    EXPECT_EQ(fixture.pixel(kAreaLeft + 3, 5), kBackground);
    EXPECT_EQ(fixture.pixel(kAreaLeft + 64 + 2, 5), kPeak);
    EXPECT_EQ(fixture.pixel(kAreaLeft + 68, 5), kBackground);
    // The left bar fills rows 0 to g, the divider row g + 1 shows the background, the right
    // bar rows g + 2 to 2g + 1; the scale strip starts at 2g + 2.
    EXPECT_EQ(fixture.pixel(kAreaLeft, kBarHeight), kBar);
    EXPECT_EQ(fixture.pixel(kAreaLeft, kBarHeight + 1), kBackground);
    EXPECT_EQ(fixture.pixel(kAreaLeft, kBarHeight + 2), kBar);
    EXPECT_EQ(fixture.pixel(kAreaLeft, 2 * kBarHeight + 1), kBar);
    const uint32 window = UIColorManager::Get()->GetColor(0xf00000);
    EXPECT_EQ(fixture.pixel(kAreaLeft, 2 * kBarHeight + 2), window);
    // The cleared bar ends one pixel after the last segment; the rest of the area is left
    // as it was.
    EXPECT_EQ(fixture.pixel(kAreaLeft + 4 * kSegments, 5), kBackground);
    EXPECT_EQ(fixture.pixel(kAreaLeft + 4 * kSegments + 1, 5), kUnderneath);
    // The letter column and the strip take the window background, under their texts.
    EXPECT_EQ(fixture.pixel(12, 0), window);
    EXPECT_EQ(fixture.pixel(213, 53), window);
}

TEST(LevelMeterTests, TextsStandInTheLetterColumnAndAlongTheScale)
{
    MeterWindow fixture;
    fixture.redraw();
    const uint32 window = UIColorManager::Get()->GetColor(0xf00000);
    const PBitmap& surface = *fixture.window->Surface();
    auto inkIn = [&](PRect area) {
        for (float y = area.top; y < area.bottom; y++)
            for (float x = area.left; x < area.right; x++)
                if (surface.PixelAt(PPoint(x, y)) != window)
                    return true;
        return false;
    };
    const float strip = 2 * kBarHeight + 2;
    EXPECT_TRUE(inkIn(PRect(0, 0, kAreaLeft, kBarHeight + 1)));                // "L"
    EXPECT_TRUE(inkIn(PRect(0, kBarHeight + 2, kAreaLeft, strip)));             // "R"
    EXPECT_TRUE(inkIn(PRect(0, 40, kAreaLeft, 54)));                            // "dB"
    EXPECT_TRUE(inkIn(PRect(kAreaLeft, 41, kAreaLeft + 10, 54)));               // "-inf"
    EXPECT_TRUE(inkIn(PRect(204, 41, 214, 54)));                                // "0"
    EXPECT_FALSE(inkIn(PRect(kAreaLeft, strip, 214, 41)));                      // above them
}

TEST(LevelMeterTests, EachRedrawDecaysLevelsFasterThanPeaks)
{
    MeterWindow fixture;
    fixture.meter->AddPeaks(0.5f, 1.0f);
    fixture.redraw();
    EXPECT_FLOAT_EQ(fixture.meter->LeftLevel(), 0.3f);
    EXPECT_FLOAT_EQ(fixture.meter->LeftPeak(), 0.45f);
    fixture.redraw();
    // Level 0.3 lights 31 segments, the held peak 0.45 stands on segment 37.
    EXPECT_EQ(fixture.litSegments(kLeftTop), 31);
    EXPECT_EQ(fixture.peakSegment(kLeftTop), 37);

    for (int32 i = 2; i < 10; i++)
        fixture.redraw();
    EXPECT_NEAR(fixture.meter->RightLevel(), std::pow(0.6, 10), 1e-6);
    EXPECT_NEAR(fixture.meter->RightPeak(), std::pow(0.9, 10), 1e-6);
    fixture.redraw(); // shows the amplitudes after ten redraws
    EXPECT_EQ(fixture.litSegments(kRightTop), 1);
    EXPECT_EQ(fixture.peakSegment(kRightTop), 34);
}

TEST(LevelMeterTests, LowerPeaksChangeNothingAndHiddenMetersDoNotDecay)
{
    MeterWindow fixture;
    fixture.meter->AddPeaks(0.8f, 0.4f);
    fixture.meter->AddPeaks(0.2f, 0.6f);
    EXPECT_FLOAT_EQ(fixture.meter->LeftLevel(), 0.8f);
    EXPECT_FLOAT_EQ(fixture.meter->LeftPeak(), 0.8f);
    EXPECT_FLOAT_EQ(fixture.meter->RightLevel(), 0.6f);
    EXPECT_FLOAT_EQ(fixture.meter->RightPeak(), 0.6f);

    PBitmap canvas(kMeterFrame, 4);
    fixture.meter->Hide();
    fixture.meter->Draw(canvas, kMeterFrame);
    EXPECT_FLOAT_EQ(fixture.meter->LeftLevel(), 0.8f);
    EXPECT_EQ(canvas.PixelAt(PPoint(kAreaLeft, 0)), 0u);

    UILevelMeter detached(0, 0);
    detached.AddPeaks(1, 1);
    detached.SetFrame(kMeterFrame);
    detached.Draw(canvas, kMeterFrame);
    EXPECT_FLOAT_EQ(detached.LeftLevel(), 1.0f);
    EXPECT_EQ(canvas.PixelAt(PPoint(kAreaLeft, 0)), 0u);
}

TEST(LevelMeterTests, PreferredSizeDefaultsAndAdjustedLimits)
{
    LoadTestFonts();
    struct Case {
        float width, height;
        uint32 flags;
        float preferredWidth, preferredHeight;
        float minWidth, maxWidth, minHeight, maxHeight;
    };
    const std::vector<Case> cases = {
        {0, 0, UI_WILL_DRAW, 200, 18, 1, 64000, 1, 64000},
        {-5, 40, UI_WILL_DRAW, 200, 40, 1, 64000, 1, 64000},
        {300, 24,
            UI_WILL_DRAW | UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT
                | UI_ADJUST_MAXIMUM_WIDTH | UI_ADJUST_MAXIMUM_HEIGHT,
            300, 24, 64, 1024, 10, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        UILevelMeter meter(c.width, c.height);
        meter.SetFlags(c.flags);
        meter.ResetPreferredSize();
        float width, height, minWidth, maxWidth, minHeight, maxHeight;
        meter.GetPreferredSize(&width, &height);
        meter.GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, nullptr, nullptr);
        EXPECT_EQ(width, c.preferredWidth);
        EXPECT_EQ(height, c.preferredHeight);
        EXPECT_EQ(minWidth, c.minWidth);
        EXPECT_EQ(maxWidth, c.maxWidth);
        EXPECT_EQ(minHeight, c.minHeight);
        EXPECT_EQ(maxHeight, c.maxHeight);
    }
}

TEST(LevelMeterTests, KeepsItsNinePointFont)
{
    LoadTestFonts();
    UILevelMeter meter(0, 0);
    ASSERT_NE(meter.Font(), nullptr);
    EXPECT_EQ(meter.Font()->Size(), 9.0f);
    PFont* before = meter.Font();
    meter.FontSizeChanged();
    EXPECT_EQ(meter.Font(), before);
}

TEST(LevelBarTests, AttenuationOfAmplitudes)
{
    struct Case {
        float amplitude;
        float db;
    };
    for (const Case c : {Case{1, 0}, Case{0.5f, 6.0206f}, Case{0.0001f, 80}, Case{0.00009f, 1000},
             Case{0, 1000}}) {
        SCOPED_TRACE(c.amplitude);
        EXPECT_NEAR(LevelToAttenuationDb(c.amplitude), c.db, 1e-3);
    }
}

TEST(LevelBarTests, ColumnsFollowTheDecibelScaleAndRamp)
{
    // -24 to 0 dB over 96 columns: a quarter dB per column; rows 0-3 level, 5-8 peak.
    PBitmap bitmap(PRect(0, 0, 100, 9), 4);
    const PRect bar(0, 0, 96, 9);
    DrawLevelBar(bitmap, bar, -24, 0, 0.5f, 1.0f, true);
    auto at = [&](float x, float y) { return bitmap.PixelAt(PPoint(x, y)); };
    // 0.5 is -6.02 dB: floor(96 x 17.98 / 24 + 0.5) = 72 lit columns.
    const uint32 last = at(71, 0); // -6.25 dB: near the end of the green to yellow ramp
    EXPECT_NEAR(double((last >> 16) & 0xff), 243, 2);
    EXPECT_EQ(last & 0xff00ffffu, 0xff00ff00u);
    EXPECT_EQ(at(72, 0), 0xff000000u);
    EXPECT_EQ(at(72, 3), 0xff000000u);
    EXPECT_EQ(at(0, 0), 0xff00ff00u);
    EXPECT_EQ(at(47, 3), 0xff00ff00u); // -12.25 dB
    // -9 dB is half way from green to yellow.
    const uint32 half = at(60, 0);
    EXPECT_NEAR(double((half >> 16) & 0xff), 127, 2);
    EXPECT_EQ(half & 0xff00ffffu, 0xff00ff00u);
    // Toward 0 dB the yellow turns red.
    const uint32 top = at(95, 5);
    EXPECT_EQ((top >> 16) & 0xff, 0xffu);
    EXPECT_LT((top >> 8) & 0xff, 0x20u);
    // The row between level and peak is black but for the clip mark; the peak reaches the
    // end.
    EXPECT_EQ(at(40, 4), 0xff000000u);
    EXPECT_EQ(at(94, 4), 0xffff0000u);
    EXPECT_EQ(at(93, 4), 0xff000000u);
    EXPECT_EQ(at(0, 8), 0xff00ff00u);
    EXPECT_EQ(at(96, 0), 0u); // outside the rectangle
}

TEST(LevelBarTests, SilenceLeavesTheBarBlack)
{
    PBitmap bitmap(PRect(0, 0, 50, 7), 4);
    DrawLevelBar(bitmap, bitmap.Bounds(), -60, 6, 0, 0, false);
    for (float x = 0; x < 50; x++)
        for (float y = 0; y < 7; y++)
            ASSERT_EQ(bitmap.PixelAt(PPoint(x, y)), 0xff000000u) << x << "," << y;
}
