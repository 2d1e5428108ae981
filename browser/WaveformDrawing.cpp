// The three waveform drawers: the bands of the channels, each channel's values copied into
// a CurvePlot and drawn with a line width of 2.
#include "browser/WaveformDrawing.h"

#include <vector>

#include "browser/CurvePlot.h"
#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"

namespace {

// The 16-bit values run from -32768 to 32767, so a y range of plus and minus this number holds
// each of them and keeps zero in the middle of the band.
constexpr float kSampleRange = 32768;
constexpr int32 kLineWidth = 2;

enum class Form { kSamples, kEnvelope, kPeakRms };

uint32 resolved(uint32 color)
{
    return UIColorManager::Get()->GetColor(color);
}

void drawWaveform(Form form, PBitmap& bitmap, int32 points, int32 channels, const int16* values,
    uint32 background, uint32 color, uint32 secondColor)
{
    background = resolved(background);
    color = resolved(color);
    secondColor = resolved(secondColor);
    const PRect bounds = bitmap.Bounds();
    PBitmap::FillRect(bitmap, bounds, 0, background);
    // The bitmap is already filled here, so an unsupported channel count can return with just the
    // background. The shifts round down: a height of 101 with 4 channels gives bands of 25 rows,
    // and the last row stays background.
    int32 bandHeight;
    switch (channels) {
    case 1:
        bandHeight = bitmap.Height();
        break;
    case 2:
        bandHeight = bitmap.Height() >> 1;
        break;
    case 4:
        bandHeight = bitmap.Height() >> 2;
        break;
    default:
        return;
    }
    // This test must precede the vector, since a negative count converted to size_t would ask for
    // an enormous allocation.
    if (points <= 0 || values == nullptr)
        return;
    const int32 perPoint = form == Form::kPeakRms ? 2 : 1;
    std::vector<float> channelValues(size_t(points) * size_t(perPoint));
    CurvePlot plot;
    for (int32 channel = 0; channel < channels; channel++) {
        for (int32 point = 0; point < points; point++) {
            for (int32 k = 0; k < perPoint; k++) {
                // Picks one channel out of the interleaved values. With 2 channels of pairs, point
                // 3, channel 1, k 1 reads index (3 * 2 + 1) * 2 + 1 = 15 and stores it at 3 * 2 +
                // 1 = 7.
                const size_t source = (size_t(point) * size_t(channels) + size_t(channel)) * size_t(perPoint) + size_t(k);
                channelValues[size_t(point) * size_t(perPoint) + size_t(k)] = values[source];
            }
        }
        switch (form) {
        case Form::kSamples:
            plot.SetValues(channelValues.data(), points, 0, float(points), -kSampleRange, kSampleRange, false);
            break;
        case Form::kEnvelope:
            plot.SetValues(channelValues.data(), points, 0, float(points), -kSampleRange, kSampleRange, false);
            plot.mode = 1;
            break;
        case Form::kPeakRms:
            // The count passed here is of single values, two for each point, unlike the point
            // count that SetValues gets.
            plot.SetPeakRmsPairs(channelValues.data(), points * 2, -kSampleRange, kSampleRange, true);
            break;
        }
        // Bands stack downwards in channel order: at a height of 100 with 4 channels, channel 2
        // covers 50 to 75 below the top.
        const float top = bounds.top + float(channel * bandHeight);
        plot.Draw(bitmap, PRect(bounds.left, top, bounds.right, top + float(bandHeight)), background, color, kLineWidth,
            secondColor);
    }
}

} // namespace

void DrawSampleWaveform(PBitmap& bitmap, int32 points, int32 channels, const int16* values, uint32 background,
    uint32 color)
{
    drawWaveform(Form::kSamples, bitmap, points, channels, values, background, color, color);
}

void DrawEnvelopeWaveform(PBitmap& bitmap, int32 points, int32 channels, const int16* values, uint32 background,
    uint32 color)
{
    drawWaveform(Form::kEnvelope, bitmap, points, channels, values, background, color, color);
}

void DrawPeakRmsWaveform(PBitmap& bitmap, int32 points, int32 channels, const int16* values, uint32 background,
    uint32 envelopeColor, uint32 rmsColor)
{
    drawWaveform(Form::kPeakRms, bitmap, points, channels, values, background, envelopeColor, rmsColor);
}
