// The note shapes: rows and columns filled in copy mode, at most three fills per row.
#include "ui/values/NoteShapes.h"

#include <algorithm>
#include <cmath>

#include "draw/PBitmap.h"

namespace {

// Every shape comes down to fill and its one-row form span, whose right and bottom ends are
// exclusive. The rectangle and the bars first settle their two edge shades in edgeColors; the
// three bars then share drawShapedBar and differ only in how far each row reaches. Fills replace
// what lies under them, so where two overlap the later one decides the pixel.
constexpr int32 kCopyMode = 0;

void fill(PBitmap& bitmap, float left, float top, float right, float bottom, uint32 color)
{
    PBitmap::FillRect(bitmap, PRect(left, top, right, bottom), kCopyMode, color);
}

// The pixels x0 <= x < x1 of row y.
void span(PBitmap& bitmap, float x0, float x1, float y, uint32 color)
{
    fill(bitmap, x0, y, x1, y + 1, color);
}

struct EdgeColors {
    uint32 light; // top and right end
    uint32 dark;  // bottom and left edge
};

EdgeColors edgeColors(uint32 fillColor, uint32 border)
{
    const uint32 light = border != 0 ? border : fillColor;
    // With no border, a fill of 0xFF8040C0 gives itself as the light edge and 0xFF582C84 as the
    // dark one; a border that differs from the fill is used for both.
    return {light, light == fillColor ? DarkenedNoteEdge(light) : light};
}

enum class BarShape { Arrow, BluntArrow, Widening };

void drawShapedBar(PBitmap& bitmap, BarShape shape, float left, float top, float right,
    float bottom, uint32 fillColor, uint32 border)
{
    const EdgeColors edges = edgeColors(fillColor, border);
    const float width = right - left;
    const float height = bottom - top;
    const float centre = (top + bottom) / 2;
    // The reach is the length of the current row. An arrow 20 wide and 10 high starts at 20 - 5 =
    // 15, grows to 19 in rows 4 and 5, and is back at 15 in the bottom row.
    float reach = width - std::floor(height / 2);
    // The other two start a quarter of the height further out: 17 in the same example, growing to
    // 21. That is past the right end, so the cuts below leave a flat tip.
    if (shape != BarShape::Arrow)
        reach += std::floor(height / 4);
    // A note shorter than half its height would otherwise start with a zero or negative reach and
    // lose its first row.
    reach = std::max(reach, 1.0f);

    // Wider towards the centre line, narrower below it; the widening bar keeps its width
    // below the centre line (after the first middle row, which steps like the others).
    auto step = [&](float y, bool first) {
        if (y < centre)
            reach += 1;
        else if (y > centre && (first || shape != BarShape::Widening))
            reach -= 1;
    };

    span(bitmap, left, std::min(left + reach, right), top, edges.light);
    float y = top + 1;
    step(y, true);
    while (y < bottom - 1) {
        span(bitmap, left, left + 1, y, edges.light);
        // Once the reach passes the right end, the edge pixel stays in the last column, right - 1,
        // so the outline remains closed.
        const float endColumn = left + reach - 1 < right ? left + reach - 1 : right - 1;
        span(bitmap, left + 1, endColumn, y, fillColor);
        span(bitmap, endColumn, std::min(left + reach, right), y, edges.light);
        y += 1;
        step(y, false);
    }
    span(bitmap, left, std::min(left + reach, right), y, edges.dark);
    // Drawn last so that the whole left column, the top corner included, takes the dark shade over
    // the light pixels set by the rows.
    fill(bitmap, left, top, left + 1, bottom, edges.dark);
}

} // namespace

uint32 DarkenedNoteEdge(uint32 color)
{
    // The factor is below one, so a channel cannot spill into its neighbour: 0xFF becomes 44880 >>
    // 8 = 175.
    auto channel = [color](int32 shift) { return ((((color >> shift) & 0xFF) * 176) >> 8) << shift; };
    return (color & 0xFF000000) | channel(16) | channel(8) | channel(0);
}

void DrawNoteRect(PBitmap& bitmap, float left, float top, float right, float bottom,
    uint32 fillColor, uint32 border)
{
    const EdgeColors edges = edgeColors(fillColor, border);
    fill(bitmap, left, top + 1, right, bottom - 1, fillColor);
    span(bitmap, left + 1, right, top, edges.light);
    span(bitmap, left + 1, right, bottom - 1, edges.dark);
    // The body fill already covers this column, so the edge has to follow it. The right edge lies
    // one column outside the body.
    fill(bitmap, left, top + 1, left + 1, bottom - 1, edges.dark);
    fill(bitmap, right, top + 1, right + 1, bottom - 1, edges.light);
}

void DrawNoteShapeArrow(PBitmap& bitmap, float left, float top, float right, float bottom,
    uint32 fillColor, uint32 border)
{
    drawShapedBar(bitmap, BarShape::Arrow, left, top, right, bottom, fillColor, border);
}

void DrawNoteShapeBluntArrow(PBitmap& bitmap, float left, float top, float right,
    float bottom, uint32 fillColor, uint32 border)
{
    drawShapedBar(bitmap, BarShape::BluntArrow, left, top, right, bottom, fillColor, border);
}

void DrawNoteShapeWidening(PBitmap& bitmap, float left, float top, float right, float bottom,
    uint32 fillColor, uint32 border)
{
    drawShapedBar(bitmap, BarShape::Widening, left, top, right, bottom, fillColor, border);
}

void DrawNoteDiamond(PBitmap& bitmap, float left, float top, float, float bottom,
    uint32 fillColor, uint32 border)
{
    const float diamondBottom = std::max(top + 5, bottom);
    const int32 rows = int32(diamondBottom - top);
    for (int32 row = 0; row < rows; ++row) {
        const float y = top + float(row);
        // The half width grows from both ends to the middle: five rows give 0, 1, 2, 1, 0, and six
        // give 0, 1, 2, 2, 1, 0 with two equal middle rows.
        const float half = float(std::min(row, rows - 1 - row));
        span(bitmap, left - half, left - half + 1, y, border);
        // At half width 0 both border pixels would fall on the same column, so the tip is the
        // single pixel already drawn.
        if (half > 0) {
            span(bitmap, left - half + 1, left + half, y, fillColor);
            span(bitmap, left + half, left + half + 1, y, border);
        }
    }
}
