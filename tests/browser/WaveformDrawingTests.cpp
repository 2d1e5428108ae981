// The waveform drawers on bitmaps: min/max columns and polylines of sample data, the peak
// and RMS bands of an envelope, channel bands, the alpha of mirrored bars, and records that
// draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "browser/CurvePlot.h"
#include "browser/WaveformDrawing.h"
#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"

namespace {

constexpr uint32 kWave = 0xFF2CEA4F;
constexpr uint32 kEnvelope = 0xFF30C1FF;
constexpr uint32 kRMS = 0xFFA8E6FF;

class WaveformDrawingTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIColorManager* colors = UIColorManager::Get();
        colors->DefineToken(kWaveformsColor, kWave, "Waveforms");
        colors->DefineToken(kWaveformEnvelopeColor, kEnvelope, "Waveform Envelope");
        colors->DefineToken(kWaveformRMSColor, kRMS, "Waveform RMS Envelope");
        colors->SetColor(kWaveformsColor, kWave);
        colors->SetColor(kWaveformEnvelopeColor, kEnvelope);
        colors->SetColor(kWaveformRMSColor, kRMS);
    }
};

uint8 alphaOf(uint32 pixel)
{
    return uint8(pixel >> 24);
}

// Rows of the column with any alpha.
std::vector<int32> inkRows(const PBitmap& bitmap, int32 x)
{
    std::vector<int32> rows;
    for (int32 y = 0; y < bitmap.Height(); y++) {
        if (alphaOf(bitmap.GetPixel(x, y)) != 0)
            rows.push_back(y);
    }
    return rows;
}

TEST_F(WaveformDrawingTests, SampleDataDrawsColumnsOrAPolylineByPointCount)
{
    // 10 x 40: the plot lies in the 8 x 38 inside a 1-pixel border, bottom at 39.
    PBitmap many(PRect(0, 0, 10, 40), 4);
    std::vector<int16> alternating(512);
    for (size_t i = 0; i < alternating.size(); i++)
        alternating[i] = i % 2 == 0 ? 16384 : -16384;
    DrawSampleWaveform(many, 512, 1, alternating.data(), 0, kWaveformsColor);
    // Columns at x 1..7 (o = 1 .. 7 for a width of 8): from 39 - 38 x 0.75 = 10.5 to 29.5,
    // full rows 11..28, the half-covered rows 10 and 29 at alpha 127.
    for (int32 x = 1; x <= 7; x++) {
        SCOPED_TRACE(x);
        EXPECT_EQ(many.GetPixel(x, 10), (kWave & 0xFFFFFF) | 0x7F000000u);
        for (int32 y = 11; y <= 28; y++)
            ASSERT_EQ(many.GetPixel(x, y), kWave) << y;
        EXPECT_EQ(many.GetPixel(x, 29), (kWave & 0xFFFFFF) | 0x7F000000u);
        EXPECT_EQ(alphaOf(many.GetPixel(x, 9)), 0);
        EXPECT_EQ(alphaOf(many.GetPixel(x, 30)), 0);
    }
    for (int32 x : {0, 8, 9})
        EXPECT_TRUE(inkRows(many, x).empty()) << x;

    // Four points at 0: a line of width 2 along y = 39 - 19 = 20 from x 1 to 7.
    PBitmap few(PRect(0, 0, 10, 40), 4);
    const std::vector<int16> flat(4, 0);
    DrawSampleWaveform(few, 4, 1, flat.data(), 0, kWaveformsColor);
    for (int32 x = 2; x <= 6; x++) {
        const std::vector<int32> rows = inkRows(few, x);
        ASSERT_FALSE(rows.empty()) << x;
        EXPECT_GE(rows.front(), 18) << x;
        EXPECT_LE(rows.back(), 21) << x;
        EXPECT_GE(rows.size(), 2u) << x;
    }
    for (int32 x : {0, 8, 9})
        EXPECT_TRUE(inkRows(few, x).empty()) << x;
}

TEST_F(WaveformDrawingTests, StereoEnvelopeDrawsTwoBandsWithTheRMSInsideThePeak)
{
    // Two bands of 40 rows; in each the plot is 38 high, centre row = band top + 1 + 19.
    PBitmap bitmap(PRect(0, 0, 12, 80), 4);
    const int32 points = 10;
    std::vector<int16> values;
    for (int32 p = 0; p < points; p++) {
        values.insert(values.end(), {32767, 16384}); // left: peak full, RMS half
        values.insert(values.end(), {16384, 8192});  // right: peak half, RMS a quarter
    }
    DrawPeakRmsWaveform(bitmap, points, 2, values.data(), 0, kWaveformEnvelopeColor, kWaveformRMSColor);
    struct Band {
        int32 centre;
        int32 peakRows; // full rows on each side of the centre
        int32 rmsRows;
    };
    for (const Band& band : {Band{20, 19, 9}, Band{60, 9, 4}}) {
        SCOPED_TRACE(band.centre);
        const int32 x = 5;
        EXPECT_EQ(bitmap.GetPixel(x, band.centre), kRMS);
        EXPECT_EQ(bitmap.GetPixel(x, band.centre - band.rmsRows), kRMS);
        EXPECT_EQ(bitmap.GetPixel(x, band.centre + band.rmsRows - 1), kRMS);
        EXPECT_EQ(bitmap.GetPixel(x, band.centre - band.rmsRows - 2), kEnvelope);
        EXPECT_EQ(bitmap.GetPixel(x, band.centre + band.rmsRows + 1), kEnvelope);
        EXPECT_EQ(bitmap.GetPixel(x, band.centre - band.peakRows), kEnvelope);
        EXPECT_EQ(alphaOf(bitmap.GetPixel(x, band.centre - band.peakRows - 2)), 0);
    }
    // The bands do not reach into each other: the border rows between them stay clear.
    EXPECT_EQ(alphaOf(bitmap.GetPixel(5, 39)), 0);
    EXPECT_EQ(alphaOf(bitmap.GetPixel(5, 40)), 0);
}

TEST_F(WaveformDrawingTests, UnsupportedChannelCountsDrawOnlyTheBackground)
{
    for (int32 channels : {0, 3, 5}) {
        PBitmap bitmap(PRect(0, 0, 20, 30), 4);
        const std::vector<int16> values(size_t(8 * std::max(channels, 1) * 2), 20000);
        DrawSampleWaveform(bitmap, 8, channels, values.data(), 0xFF102030, kWaveformsColor);
        DrawPeakRmsWaveform(bitmap, 8, channels, values.data(), 0xFF102030, kWaveformEnvelopeColor,
            kWaveformRMSColor);
        for (int32 y = 0; y < 30; y++) {
            for (int32 x = 0; x < 20; x++)
                ASSERT_EQ(bitmap.GetPixel(x, y), 0xFF102030u) << channels << " " << x << "," << y;
        }
    }
}

TEST_F(WaveformDrawingTests, MirroredBarEndsCarryTheFractionAsAlpha)
{
    // 10 x 40: 8 columns of one point each (a step of 1), half height 19, centre row 20.
    struct Case {
        int16 value;
        uint8 centreAlpha; // of rows 19 and 20
    };
    const Case cases[] = {
        {0, 0},     // a = 0: nothing but the two centre pixels, at alpha 0
        {862, 127}, // a = 19 x 862 / 32767 = 0.4998
        {-5000, 0}, // a negative amplitude counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PBitmap bitmap(PRect(0, 0, 10, 40), 4);
        const std::vector<int16> values(8, c.value);
        DrawEnvelopeWaveform(bitmap, 8, 1, values.data(), 0, kWaveformEnvelopeColor);
        for (int32 x = 1; x <= 8; x++) {
            EXPECT_EQ(bitmap.GetPixel(x, 19), (kEnvelope & 0xFFFFFF) | uint32(c.centreAlpha) << 24) << x;
            EXPECT_EQ(bitmap.GetPixel(x, 20), (kEnvelope & 0xFFFFFF) | uint32(c.centreAlpha) << 24) << x;
            EXPECT_EQ(inkRows(bitmap, x).size(), c.centreAlpha != 0 ? 2u : 0u) << x;
        }
    }
}

TEST_F(WaveformDrawingTests, PlotsNeverReadPastTheirValues)
{
    // An x range wider than the values, and fewer pairs than columns with interpolation up
    // to the last value: AddressSanitizer watches the reads.
    PBitmap bitmap(PRect(0, 0, 50, 20), 4);
    CurvePlot plot;
    const std::vector<float> values = {0.5f, -0.5f, 0.25f};
    plot.SetValues(values.data(), 3, 0, 400, -1, 1, false);
    plot.Draw(bitmap, bitmap.Bounds(), 0, kWave, 2, kWave);
    plot.SetPeakRmsPairs(values.data(), 3, -32768, 32768, true);
    plot.Draw(bitmap, bitmap.Bounds(), 0, kEnvelope, 2, kRMS);
    plot.SetPoints({{0, 0}, {50, 1}}, 0, 100, 0, 1, false);
    plot.Draw(bitmap, bitmap.Bounds(), 0, kWave, 1, kWave);
    EXPECT_FALSE(inkRows(bitmap, 10).empty());
}

} // namespace
