// Single pixels, sub-pixel points and anti-aliased lines of widths 1 to 5 after Xiaolin
// Wu. Every pixel goes through a 1 x 1 FillRect, so clipping and fill modes come free.
#include "draw/PBitmap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "draw/PixelKernels.h"

namespace {

// Replaces the colour's own alpha rather than scaling it. The mask keeps 8 bits, so callers must
// stay within 0 to 255.
uint32 withAlpha(uint32 color, int32 alpha)
{
    return (color & 0x00FFFFFF) | (uint32(alpha & 0xFF) << 24);
}

// Truncates, so two halves give 127 each and a pair of partial rows may add up to slightly less
// than 255.
int32 coverageAlpha(float coverage)
{
    return int32(coverage * 255);
}

// The rows a column paints around its minor position S: a partial row at S + first, then
// `opaque` rows of alpha 255, then a partial row.
struct ColumnRun {
    int32 first;
    int32 opaque;
};

// The two partial rows together count for about one row, which brings the total to the width.
// Width 3 paints part of S - 1, all of S and S + 1, and part of S + 2. Widths outside 1 to 5 take
// the nearest entry.
ColumnRun bodyRun(int32 width)
{
    static const ColumnRun runs[] = {{0, 0}, {-1, 1}, {-1, 2}, {-2, 3}, {-2, 4}};
    return runs[std::clamp(width, 1, 5) - 1];
}

// The end columns of a width 5 line use the run of width 4, one opaque row shorter than its body.
ColumnRun endRun(int32 width)
{
    return bodyRun(std::min(width, 4));
}

// Unlike bodyRun, a dot grows only toward smaller rows: width 3 fills S - 1 and S between partial
// rows at S - 2 and S + 1.
ColumnRun dotRun(int32 width)
{
    static const ColumnRun runs[] = {{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}, {-4, 4}};
    return runs[std::clamp(width, 1, 5) - 1];
}

class WuPainter {
public:
    WuPainter(PBitmap& bitmap, bool steep, uint32 color, int32 mode)
        : fBitmap(bitmap), fSteep(steep), fColor(color), fMode(mode)
    {
    }

    // Steep lines were walked with x and y exchanged, so the axes are put back here, just before
    // painting.
    void Paint(float major, float minor, int32 alpha) const
    {
        PRect pixel = fSteep ? PRect(minor, major, minor + 1, major + 1)
                             : PRect(major, minor, major + 1, minor + 1);
        PBitmap::FillRect(fBitmap, pixel, fMode, withAlpha(fColor, alpha));
    }

    // The row moves along with each opaque pixel, so the last partial row lands directly below
    // them; with no opaque rows the two partial ones are neighbours.
    void Column(float major, float s, ColumnRun run, int32 firstAlpha, int32 lastAlpha) const
    {
        float row = s + float(run.first);
        Paint(major, row, firstAlpha);
        for (int32 i = 0; i < run.opaque; ++i)
            Paint(major, row += 1, 255);
        Paint(major, row + 1, lastAlpha);
    }

private:
    PBitmap& fBitmap; // not owned
    bool fSteep;
    uint32 fColor;
    int32 fMode;
};

// Steps 3 to 6 of the Wu walk shared by both line painters.
void drawWuLine(PBitmap& bitmap, float x0, float y0, float x1, float y1, uint32 color,
                int32 width, int32 mode)
{
    // Walking along the longer axis keeps the slope within -1 to 1, so one column per step leaves
    // no gaps.
    bool steep = std::fabs(x1 - x0) < std::fabs(y1 - y0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    // The body loop only runs toward larger x, so the ends are put in ascending order.
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    float dx = x1 - x0;
    // After the exchange above, dx can be 0 only when both ends are the same point, and the
    // quotient would be 0 / 0.
    float gradient = dx == 0 ? 0 : (y1 - y0) / dx;
    WuPainter painter(bitmap, steep, color, mode);
    ColumnRun ends = endRun(width);
    bool thin = width < 2;

    // The gap is the share of the end column that the line really covers. It dims both pixels of a
    // thin line but only the first partial row of a wider one.
    auto paintEnd = [&](float xe, float ye, float gap) {
        float s = std::floor(ye);
        float f = ye - s;
        painter.Column(xe, s, ends, coverageAlpha((1 - f) * gap),
                       coverageAlpha(thin ? f * gap : f));
    };
    float xe = std::floor(x0 + 0.5f);
    // The end moves to its nearest whole column and its y follows the slope. An x0 of 2.75 goes to
    // column 3 with a gap of 0.75; with y0 = 1 and slope 0.5, ye is 1.125.
    float ye = y0 + gradient * (xe - x0);
    paintEnd(xe, ye, 1 - ((x0 + 0.5f) - xe));
    float xe2 = std::floor(x1 + 0.5f);
    float ye2 = y1 + gradient * (xe2 - x1);
    paintEnd(xe2, ye2, (x1 + 0.5f) - xe2);

    ColumnRun body = bodyRun(width);
    float minor = ye + gradient;
    // Runs strictly between the two end columns, since painting those again would blend them
    // twice.
    for (float x = xe + 1; x < xe2; x += 1, minor += gradient) {
        float s = std::floor(minor);
        float f = minor - s;
        painter.Column(x, s, body, coverageAlpha(1 - f), coverageAlpha(f));
    }
}

// Touching the clip rectangle counts as inside.
bool missesClip(const PRect& clip, float x0, float y0, float x1, float y1)
{
    // Compares only the bounding box of the two ends, so a diagonal may pass this test and still
    // have no visible pixel; FillRect then clips each one.
    return std::max(x0, x1) < clip.left || std::min(x0, x1) > clip.right ||
           std::max(y0, y1) < clip.top || std::min(y0, y1) > clip.bottom;
}

bool anyNaN(float x0, float y0, float x1, float y1)
{
    // Comparisons with NaN are false, so missesClip cannot be relied on to reject such a line.
    return std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1);
}

} // namespace

void PBitmap::PlotPixel(float px, float py, int32 mode, uint32 color)
{
    uint32* pixel = Pixels(PixelAddress(px, py));
    if (!pixel)
        return;
    // Modes other than 0 and 1 leave the pixel untouched.
    if (mode == 0)
        *pixel = color;
    else if (mode == 1)
        BlendColorSpan(pixel, 1, color);
}

// Shares one point between two rows by its fraction. At py = 4.25 row 4 gets alpha 192 and row 5
// gets 63, always 255 together; the colour's own alpha is discarded.
void PBitmap::PlotPixelPairV(float px, float py, int32 mode, uint32 color)
{
    float f = std::floor(py);
    int32 b = int32((py - f) * 255);
    PlotPixel(px, f, mode, withAlpha(color, 255 - b));
    PlotPixel(px, f + 1, mode, withAlpha(color, b));
}

// The same split between two neighbouring columns, by the fraction of px.
void PBitmap::PlotPixelPairH(float px, float py, int32 mode, uint32 color)
{
    float f = std::floor(px);
    int32 b = int32((px - f) * 255);
    PlotPixel(f, py, mode, withAlpha(color, 255 - b));
    PlotPixel(f + 1, py, mode, withAlpha(color, b));
}

void PBitmap::DrawThinLine(float x0, float y0, float x1, float y1, uint32 color, int32 mode)
{
    // A coordinate that is not a number has no pixel to paint.
    if (anyNaN(x0, y0, x1, y1) || missesClip(clip, x0, y0, x1, y1))
        return;
    drawWuLine(*this, x0, y0, x1, y1, color, 1, mode);
}

void PBitmap::DrawLine(float x0, float y0, float x1, float y1, uint32 color, int32 lineWidth,
                       int32 mode)
{
    if (anyNaN(x0, y0, x1, y1))
        return;
    // Tested before the clip check and only for ends given left to right exactly one apart;
    // FillRect does the clipping.
    if (x1 - x0 == 1 && std::fabs(y1 - y0) <= 1 && lineWidth <= 5) {
        // A dot: one column spanning [x0, x1).
        float m = (y0 + y1) / 2;
        float i = std::floor(m);
        // Both partial rows share 255 by the fraction of the mean: y 3 to 4 gives m = 3.5, hence
        // 127 for the first row and 128 for the last.
        int32 a = int32((1 - (m - i)) * 255);
        ColumnRun run = dotRun(lineWidth);
        float row = i + float(run.first);
        auto paint = [&](float r, int32 alpha) {
            FillRect(*this, PRect(x0, r, x1, r + 1), mode, withAlpha(color, alpha));
        };
        paint(row, a);
        for (int32 k = 0; k < run.opaque; ++k)
            paint(row += 1, 255);
        paint(row + 1, 255 - a);
        return;
    }
    // A line without length paints nothing here, whereas DrawThinLine passes it on to the walk.
    if (missesClip(clip, x0, y0, x1, y1) || (x1 == x0 && y1 == y0))
        return;
    drawWuLine(*this, x0, y0, x1, y1, color, lineWidth, mode);
}
