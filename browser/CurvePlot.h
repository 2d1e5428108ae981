// CurvePlot: one plotted curve of a waveform preview: plain values (a polyline, or min/max
// columns when there are more values than pixels), amplitudes mirrored around the centre
// line (optionally as peak and RMS layers), or a list of points.
#pragma once

#include <utility>
#include <vector>

#include "core/PRect.h"
#include "core/Types.h"

class PBitmap;

// A plain value: owned by whoever draws with it, on one thread.
class CurvePlot {
public:
    std::vector<float> values;
    // Used only when values is empty.
    std::vector<std::pair<float, float>> points;
    // 0: plain values; otherwise amplitudes drawn mirrored around the centre line.
    uint8 mode = 0;
    // With mode set: values come in (peak, RMS) pairs drawn as two layers.
    uint8 layered = 0;
    float xStart = 0;
    float xEnd = 100;
    float yMinimum = -1;
    float yMaximum = 1;
    // A value is a pixel distance up from the bottom instead of being scaled.
    uint8 rawY = 0;

    CurvePlot();

    void Clear();
    void SetValues(const float* source, int32 count, float start, float end, float minimum, float maximum, bool raw);
    // (peak, RMS) pairs: x end = half the value count; mirrored, layered as asked.
    void SetPeakRmsPairs(const float* source, int32 count, float minimum, float maximum, bool layers);
    void SetPoints(const std::vector<std::pair<float, float>>& list, float start, float end, float minimum,
        float maximum, bool raw);

    // Fills the rectangle with the background (stored), then draws inside it, shrunk by a
    // pixel on every side. Colours are ARGB values; the second colour is the RMS layer's.
    void Draw(PBitmap& bitmap, PRect rect, uint32 background, uint32 color, int32 lineWidth,
        uint32 secondColor) const;

private:
    struct Area {
        float left, top, bottom, width, height;
    };
    void setPlainRanges(float start, float end, float minimum, float maximum, bool raw);
    void drawColumns(PBitmap& bitmap, const Area& area, uint32 color) const;
    void drawPolyline(PBitmap& bitmap, const Area& area, uint32 color, int32 lineWidth) const;
    void drawMirrored(PBitmap& bitmap, const Area& area, uint32 color, uint32 secondColor) const;
    void drawPoints(PBitmap& bitmap, const Area& area, uint32 color, int32 lineWidth) const;
    float yOf(const Area& area, float value) const;
};
