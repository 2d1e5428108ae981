// The curve plotter of the waveform previews. Pixel columns and bar ends store the colour
// with a computed alpha (copy mode), so that a waveform rendered once onto a transparent
// bitmap blends correctly over any row background later.
#include "browser/CurvePlot.h"

#include <algorithm>
#include <cmath>

#include "draw/PBitmap.h"

namespace {

// Turns a list of values or points into pixels in three stages: a setter stores the data and its
// ranges, Draw fills the background and narrows the bitmap's clip, and one of four routines plots
// inside it. The choice depends on whether values is empty, on the mode and on how the x range
// compares with the pixel width. Plain curves and points share yOf for their vertical scale,
// whereas mirrored bars scale against the full 16-bit amplitude and ignore the stored ranges.
// Fractional heights become the alpha of the end pixels.
constexpr float kFullAmplitude = 32767;
constexpr int32 kCopy = 0;
constexpr int32 kBlend = 1;

// Replaces the alpha the colour came with instead of scaling it: a fraction of 0.5 gives 127
// whatever the top byte was.
uint32 withAlpha(uint32 color, float fraction)
{
    const auto alpha = uint32(std::clamp(255.0f * fraction, 0.0f, 255.0f));
    return (color & 0x00FFFFFF) | (alpha << 24);
}

void fillRows(PBitmap& bitmap, float x, float top, float bottom, int32 mode, uint32 color)
{
    if (bottom > top)
        PBitmap::FillRect(bitmap, PRect(x, top, x + 1, bottom), mode, color);
}

// A mirrored bar of an amplitude around the centre row: 2S full pixels, and the pixel at
// each end in the colour at the fraction's alpha.
void drawBar(PBitmap& bitmap, float x, float centre, float halfHeight, float value, uint32 color, int32 endMode)
{
    // With a half height of 20, a value of 20000 gives 12.207: 12 full rows on either side of the
    // centre and an end pixel at alpha 52 (255 * 0.207). Negative values are drawn as 0.
    const float a = halfHeight * std::max(value, 0.0f) / kFullAmplitude;
    const float whole = std::floor(a);
    fillRows(bitmap, x, centre - whole, centre + whole, kCopy, color);
    const uint32 edge = withAlpha(color, a - whole);
    fillRows(bitmap, x, centre - whole - 1, centre - whole, endMode, edge);
    fillRows(bitmap, x, centre + whole, centre + whole + 1, endMode, edge);
}

// The value of a pixel column that covers step values from position: the largest of them
// (from 0, so negative values never win) when it covers more than one, the value itself at
// a step of 1, and the interpolation between neighbours below that (the last value past
// the end).
float columnValue(const float* values, int32 stride, int32 count, float position, float step)
{
    auto at = [&](int32 index) { return values[size_t(index) * size_t(stride)]; };
    const auto first = int32(std::floor(position));
    if (first >= count)
        return 0;
    if (step > 1) {
        // Neighbouring columns meet without a gap or an overlap. Ten values on 4 pixels have a
        // step of 2.5, and the columns cover the indices 0-1, 2-4, 5-6 and 7-9.
        const int32 end = std::min(count, int32(std::floor(position + step)));
        float largest = 0;
        for (int32 i = first; i < end; i++)
            largest = std::max(largest, at(i));
        return largest;
    }
    if (step == 1)
        return at(first);
    const float next = first + 1 < count ? at(first + 1) : at(count - 1);
    // At a step of 0.5, position 2.5 gives the mean of values 2 and 3. After the last value, next
    // equals that value, so the curve stays level.
    return at(first) + (next - at(first)) * (position - float(first));
}

} // namespace

CurvePlot::CurvePlot()
{
    values.reserve(128);
    points.reserve(128);
}

void CurvePlot::Clear()
{
    values.clear();
    points.clear();
}

void CurvePlot::SetValues(const float* source, int32 count, float start, float end, float minimum, float maximum,
    bool raw)
{
    values.assign(source, source + std::max(count, 0));
    // Draw falls back to the points when values is empty, so points left from an earlier SetPoints
    // would show up after a call with a count of 0.
    points.clear();
    setPlainRanges(start, end, minimum, maximum, raw);
}

void CurvePlot::SetPeakRmsPairs(const float* source, int32 count, float minimum, float maximum, bool layers)
{
    values.assign(source, source + std::max(count, 0));
    points.clear();
    mode = 1;
    layered = layers ? 1 : 0;
    xStart = 0;
    xEnd = float(values.size() / 2);
    yMinimum = minimum;
    yMaximum = maximum;
    rawY = 0;
}

void CurvePlot::SetPoints(const std::vector<std::pair<float, float>>& list, float start, float end, float minimum,
    float maximum, bool raw)
{
    values.clear();
    points = list;
    setPlainRanges(start, end, minimum, maximum, raw);
}

// Resets mode and layered as well, so that a plot used for peak and RMS pairs before is not drawn
// mirrored with its new data.
void CurvePlot::setPlainRanges(float start, float end, float minimum, float maximum, bool raw)
{
    mode = 0;
    layered = 0;
    xStart = start;
    xEnd = end;
    yMinimum = minimum;
    yMaximum = maximum;
    rawY = raw ? 1 : 0;
}

void CurvePlot::Draw(PBitmap& bitmap, PRect rect, uint32 background, uint32 color, int32 lineWidth,
    uint32 secondColor) const
{
    PBitmap::FillRect(bitmap, rect, kCopy, background);
    const PRect inner = rect.InsetByCopy(1, 1);
    if (!inner.IsValid() || inner.Width() <= 0 || inner.Height() <= 0)
        return;
    const Area area{inner.left, inner.top, inner.bottom, inner.Width(), inner.Height()};
    // The clip belongs to the bitmap, which the caller goes on using. It is only ever narrowed
    // here, and it is put back even when nothing is left to draw.
    const PRect savedClip = bitmap.clip;
    bitmap.clip = savedClip.Intersection(inner);
    if (bitmap.clip.IsValid()) {
        // The order matters: points are drawn only without values, and the mirrored mode wins over
        // the width test. That test compares the pixel width with the x range, not with the number
        // of values.
        if (values.empty())
            drawPoints(bitmap, area, color, lineWidth);
        else if (mode != 0)
            drawMirrored(bitmap, area, color, secondColor);
        else if (area.width < xEnd - xStart)
            drawColumns(bitmap, area, color);
        else
            drawPolyline(bitmap, area, color, lineWidth);
    }
    bitmap.clip = savedClip;
}

// Larger values lie higher, at smaller y. With a bottom of 50, a height of 40 and a range of -1 to
// 1, the value 0 lands at 30 and 1 at 10. An empty range puts the curve at mid-height instead of
// dividing by zero.
float CurvePlot::yOf(const Area& area, float value) const
{
    if (rawY != 0)
        return area.bottom - value;
    const float range = yMaximum - yMinimum;
    if (range == 0)
        return area.bottom - area.height / 2;
    return area.bottom - area.height * (value - yMinimum) / range;
}

// More values than pixel columns: each column spans the values from the previous column's
// last one to its own, and shows their minimum to maximum (at least 2 pixels).
void CurvePlot::drawColumns(PBitmap& bitmap, const Area& area, uint32 color) const
{
    if (area.width <= 1)
        return;
    const float span = xEnd - xStart;
    const auto last = int32(values.size()) - 1;
    const auto columns = int32(std::ceil(area.width)) - 1;
    int32 from = 0;
    for (int32 o = 1; o <= columns; o++) {
        // A range of 100 on 50 pixels ends column 1 at index 2 and column 2 at index 4. The limit
        // to the last index keeps the search inside values when the x range is longer than the
        // data.
        const int32 end = std::min(last, int32(std::floor(span * float(o) / area.width + 0.5f)));
        from = std::min(from, end);
        const auto [low, high] = std::minmax_element(values.begin() + from, values.begin() + end + 1);
        const float top = yOf(area, *high);
        const float bottom = std::max(yOf(area, *low), top + 2);
        const float x = area.left + float(o) - 1;
        // A top of 10.3 fills from row 11 and gives row 10 an alpha of 178; a bottom of 14.25
        // gives row 14 an alpha of 63. The minimum height of 2 keeps fullTop from passing
        // fullBottom.
        const float fullTop = std::ceil(top);
        const float fullBottom = std::floor(bottom);
        fillRows(bitmap, x, fullTop, fullBottom, kCopy, color);
        fillRows(bitmap, x, fullTop - 1, fullTop, kCopy, withAlpha(color, fullTop - top));
        fillRows(bitmap, x, fullBottom, fullBottom + 1, kCopy, withAlpha(color, bottom - fullBottom));
        // The next column starts with this column's last value, so the two overlap vertically and
        // a steep curve shows no breaks.
        from = end;
    }
}

void CurvePlot::drawPolyline(PBitmap& bitmap, const Area& area, uint32 color, int32 lineWidth) const
{
    const float span = xEnd - xStart;
    if (span <= 0)
        return;
    // The index of a value is its x: with a range of 0 to 4 on 100 pixels, value 1 sits 25 pixels
    // from the left. A single value draws nothing, as a segment needs two.
    for (size_t i = 1; i < values.size(); i++) {
        const float x0 = area.left + area.width * (float(i - 1) - xStart) / span;
        const float x1 = area.left + area.width * (float(i) - xStart) / span;
        bitmap.DrawLine(x0, yOf(area, values[i - 1]), x1, yOf(area, values[i]), color, lineWidth, 1);
    }
}

void CurvePlot::drawMirrored(PBitmap& bitmap, const Area& area, uint32 color, uint32 secondColor) const
{
    // With layers the peaks are at even indices and the RMS values at odd ones; without them, each
    // value is an amplitude of its own.
    const int32 stride = layered != 0 ? 2 : 1;
    const auto count = int32(values.size()) / stride;
    const auto columns = int32(area.width);
    if (count == 0 || columns <= 0)
        return;
    const float halfHeight = std::floor(area.height / 2);
    const float centre = area.top + halfHeight;
    const float step = float(count) / area.width;
    for (int32 i = 0; i < columns; i++) {
        const float position = float(i) * step;
        const float x = area.left + float(i);
        drawBar(bitmap, x, centre, halfHeight, columnValue(values.data(), stride, count, position, step), color,
            kCopy);
        if (layered != 0) {
            const float rms = columnValue(values.data() + 1, stride, count, position, step);
            // The RMS bar goes on top of the peak bar, so its end pixels are blended. Stored like
            // the peak's, they would replace the opaque peak pixels with translucent ones.
            drawBar(bitmap, x, centre, halfHeight, rms, secondColor, kBlend);
        }
    }
}

void CurvePlot::drawPoints(PBitmap& bitmap, const Area& area, uint32 color, int32 lineWidth) const
{
    const float span = xEnd - xStart;
    // Only a zero span is refused: a range from 10 down to 0 is valid and puts x = 10 at the left
    // edge.
    if (span == 0)
        return;
    for (size_t i = 1; i < points.size(); i++) {
        const float x0 = area.left + area.width * (points[i - 1].first - xStart) / span;
        const float x1 = area.left + area.width * (points[i].first - xStart) / span;
        bitmap.DrawLine(x0, yOf(area, points[i - 1].second), x1, yOf(area, points[i].second), color, lineWidth, 0);
    }
}
