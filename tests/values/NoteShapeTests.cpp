// The note shapes painted into small bitmaps, read back pixel by pixel: the rectangle with
// its corners, the row widths of the three shaped bars, the darkened sides, and the diamond.
#include "ui/values/NoteShapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "draw/PBitmap.h"

namespace {

// Compares single pixels of a Canvas that starts out all kPaper with what a shape should have
// painted. Any other colour counts as paint, so kFill, kBorder and the darkened kFill must differ
// from kPaper. The first test pins down DarkenedNoteEdge, which later tests call to build their
// expected colours.
constexpr uint32 kFill = 0xFF80C0FF;
constexpr uint32 kBorder = 0xFF102030;
constexpr uint32 kPaper = 0xFF00FF00;

using ShapeFunction = void (*)(PBitmap&, float, float, float, float, uint32, uint32);

// Each case paints on a Canvas of its own, so no paint carries over. Pixels run from 0 to 47
// across and 0 to 31 down.
struct Canvas {
    PBitmap bitmap{PRect(0, 0, 48, 32), 4};
    explicit Canvas(uint32 paper = kPaper) { PBitmap::FillRect(bitmap, bitmap.Bounds(), 0, paper); }
    uint32 at(int32 x, int32 y) const { return bitmap.GetPixel(x, y); }
    // The painted pixels of a row: they must form one run that starts at x0.
    int32 rowWidth(int32 y, int32 x0) const
    {
        int32 width = 0;
        // The bound is tested first, so a run that touches the right edge ends without a read past
        // the row.
        while (x0 + width < bitmap.Width() && at(x0 + width, y) != kPaper)
            width++;
        // Nothing may be painted behind the run or, in the next loop, before it. An empty row
        // gives 0, and the two loops together then cover the whole row.
        for (int32 x = x0 + width; x < bitmap.Width(); x++)
            EXPECT_EQ(at(x, y), kPaper) << "row " << y << " has a gap before x " << x;
        for (int32 x = 0; x < x0; x++)
            EXPECT_EQ(at(x, y), kPaper) << "row " << y << " starts before x " << x0;
        return width;
    }
};

TEST(NoteShapes, DarkeningScalesEachColourChannelAndKeepsAlpha)
{
    // Each pair is a channel before and after. All of them fit 11/16 rounded down: 255 * 11 / 16 =
    // 175.3 gives 175, and 1 gives 0. The alpha of 0x7F has to come through unscaled.
    const std::vector<std::pair<uint32, uint32>> channels = {
        {255, 175}, {192, 132}, {128, 88}, {64, 44}, {1, 0}, {0, 0}};
    for (const auto& [in, out] : channels) {
        const uint32 color = 0x7F000000 | in << 16 | in << 8 | in;
        EXPECT_EQ(DarkenedNoteEdge(color), 0x7F000000 | out << 16 | out << 8 | out) << in;
    }
    // Channels are scaled apart.
    EXPECT_EQ(DarkenedNoteEdge(0xFFFF8001), 0xFFAF5800u);
}

TEST(NoteShapes, RectangleCoversItsPixelsAndLeavesTheCorners)
{
    struct Case {
        uint32 border;
        uint32 top, right, bottom, left;
    };
    const uint32 dark = DarkenedNoteEdge(kFill);
    // A border of 0 asks for the shaded look: the fill colour at the top and right, the darkened
    // fill at the bottom and left. Passing the fill itself as the border gives the same, while
    // kBorder goes round all four sides.
    const std::vector<Case> cases = {
        {0, kFill, kFill, dark, dark},
        {kFill, kFill, kFill, dark, dark},
        {kBorder, kBorder, kBorder, kBorder, kBorder},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        // The right edge is a painted column but the bottom edge is not a painted row: the note
        // covers x 10 to 30 and y 20 to 25. The four corner pixels match no branch below and stay
        // kPaper.
        DrawNoteRect(canvas.bitmap, 10, 20, 30, 26, kFill, c.border);
        for (int32 y = 0; y < canvas.bitmap.Height(); y++) {
            for (int32 x = 0; x < canvas.bitmap.Width(); x++) {
                uint32 expected = kPaper;
                if (y == 20 && x >= 11 && x <= 29)
                    expected = c.top;
                else if (y == 25 && x >= 11 && x <= 29)
                    expected = c.bottom;
                else if (y >= 21 && y <= 24 && x == 10)
                    expected = c.left;
                else if (y >= 21 && y <= 24 && x == 30)
                    expected = c.right;
                else if (y >= 21 && y <= 24 && x >= 11 && x <= 29)
                    expected = kFill;
                ASSERT_EQ(canvas.at(x, y), expected) << std::hex << "border " << c.border
                                                     << std::dec << " at " << x << "," << y;
            }
        }
    }
}

TEST(NoteShapes, RowWidthsOfTheShapedBars)
{
    struct Case {
        const char* name;
        ShapeFunction shape;
        float width, height;
        std::vector<int32> rows;
    };
    // At height 8 the arrow loses a pixel with each row away from the middle (19, 18, 17, 16), the
    // blunt form stops after two, and the widening one is cut only at the top. At width 3 the
    // arrow's outer rows would come to 16 - 17 = -1; the narrow bar is cut like the blunt one
    // instead and keeps at least 1.
    const std::vector<Case> cases = {
        {"arrow 20x5", DrawNoteShapeArrow, 20, 5, {18, 19, 20, 19, 18}},
        {"arrow 20x8", DrawNoteShapeArrow, 20, 8, {16, 17, 18, 19, 19, 18, 17, 16}},
        {"blunt 20x8", DrawNoteShapeBluntArrow, 20, 8, {18, 19, 20, 20, 20, 20, 19, 18}},
        {"widening 20x8", DrawNoteShapeWidening, 20, 8, {18, 19, 20, 20, 20, 20, 20, 20}},
        {"arrow 3x8", DrawNoteShapeArrow, 3, 8, {1, 2, 3, 3, 3, 3, 2, 1}},
        {"blunt 3x8", DrawNoteShapeBluntArrow, 3, 8, {1, 2, 3, 3, 3, 3, 2, 1}},
        {"arrow 20x2", DrawNoteShapeArrow, 20, 2, {19, 19}},
        {"widening 20x2", DrawNoteShapeWidening, 20, 2, {19, 19}},
        {"blunt 20x3", DrawNoteShapeBluntArrow, 20, 3, {19, 20, 19}},
        {"rectangle 20x2", DrawNoteRect, 20, 2, {-1, -1}},
    };
    const int32 left = 5, top = 4;
    for (const Case& c : cases) {
        Canvas canvas;
        c.shape(canvas.bitmap, float(left), float(top), left + c.width, top + c.height, kFill, 0);
        for (size_t row = 0; row < c.rows.size(); row++) {
            const int32 y = top + int32(row);
            // A width of -1 marks a row of the rectangle, which starts one pixel further right
            // than the shaped bars.
            if (c.rows[row] < 0) {
                // The flat rectangle: top and bottom rows from left + 1 to right - 1.
                EXPECT_EQ(canvas.at(left, y), kPaper) << c.name;
                // With a height of 2 there is no row left for the side columns, so both rows run
                // from x 6 to 24, which is 19 pixels.
                EXPECT_EQ(canvas.rowWidth(y, left + 1), int32(c.width) - 1) << c.name;
                continue;
            }
            EXPECT_EQ(canvas.rowWidth(y, left), c.rows[row]) << c.name << " row " << row;
        }
        EXPECT_EQ(canvas.rowWidth(top - 1, left), 0) << c.name;
        EXPECT_EQ(canvas.rowWidth(top + int32(c.rows.size()), left), 0) << c.name;
    }
}

// Every outline pixel of a shaped bar: top row and right ends light, bottom row and left
// column dark, the inside filled.
TEST(NoteShapes, ShapedBarOutlineColours)
{
    const uint32 dark = DarkenedNoteEdge(kFill);
    for (const uint32 border : {uint32(0), kBorder}) {
        const uint32 light = border == 0 ? kFill : border;
        const uint32 shade = border == 0 ? dark : border;
        Canvas canvas;
        DrawNoteShapeArrow(canvas.bitmap, 5, 4, 25, 9, kFill, border);
        const std::vector<int32> widths = {18, 19, 20, 19, 18};
        for (int32 row = 0; row < 5; row++) {
            const int32 y = 4 + row;
            // The left column is checked apart from the loop because it is shaded even in the top
            // row, where the other pixels are light.
            EXPECT_EQ(canvas.at(5, y), shade) << "left column, row " << row;
            const int32 last = 5 + widths[row] - 1;
            for (int32 x = 6; x <= last; x++) {
                uint32 expected = kFill;
                if (row == 0 || x == last)
                    expected = light;
                // This comes after the light case so that it wins: the right end of the bottom row
                // is shaded.
                if (row == 4)
                    expected = shade;
                ASSERT_EQ(canvas.at(x, y), expected) << std::hex << border << std::dec
                                                     << " at " << x << "," << y;
            }
        }
    }
}

TEST(NoteShapes, ShapesStayInsideTheClip)
{
    const std::vector<ShapeFunction> shapes = {DrawNoteRect, DrawNoteShapeArrow,
        DrawNoteShapeBluntArrow, DrawNoteShapeWidening, DrawNoteDiamond};
    for (ShapeFunction shape : shapes) {
        Canvas canvas;
        // The clip's right and bottom are exclusive: columns and rows 10 to 19 may be painted, 20
        // may not.
        canvas.bitmap.clip = PRect(10, 10, 20, 20);
        // Notes reaching past every side of the clip and of the bitmap.
        shape(canvas.bitmap, -30, 5, 70, 25, kFill, kBorder);
        shape(canvas.bitmap, 15, -8, 60, 40, kFill, kBorder);
        for (int32 y = 0; y < canvas.bitmap.Height(); y++) {
            for (int32 x = 0; x < canvas.bitmap.Width(); x++) {
                if (x < 10 || x >= 20 || y < 10 || y >= 20) {
                    ASSERT_EQ(canvas.at(x, y), kPaper) << x << "," << y;
                }
            }
        }
    }
}

TEST(NoteShapes, DiamondRowsAndColours)
{
    struct Case {
        float bottom;
        std::vector<int32> halfWidths;
    };
    // The height is counted from the top. Heights of 0 and 3 come out as five rows, the same as 5,
    // and an even height repeats its widest row: 6 gives 2, 2 in the middle.
    const std::vector<Case> cases = {
        {3, {0, 1, 2, 1, 0}},
        {0, {0, 1, 2, 1, 0}},
        {5, {0, 1, 2, 1, 0}},
        {6, {0, 1, 2, 2, 1, 0}},
        {7, {0, 1, 2, 3, 2, 1, 0}},
        {8, {0, 1, 2, 3, 3, 2, 1, 0}},
    };
    const int32 centre = 20, top = 2;
    for (const Case& c : cases) {
        for (const uint32 border : {kBorder, uint32(0)}) {
            Canvas canvas;
            // The right edge is not used: a right left of the centre changes nothing.
            DrawNoteDiamond(canvas.bitmap, float(centre), float(top), 3, top + c.bottom, kFill, border);
            for (size_t row = 0; row < c.halfWidths.size(); row++) {
                const int32 y = top + int32(row);
                const int32 half = c.halfWidths[row];
                EXPECT_EQ(canvas.at(centre - half - 1, y), kPaper);
                // A border of 0 is painted as the colour 0 here, not replaced by shades of the
                // fill as in the bars. In the first and last rows half is 0, so both border checks
                // read the same tip pixel and the fill loop does not run.
                EXPECT_EQ(canvas.at(centre - half, y), border) << "row " << row;
                EXPECT_EQ(canvas.at(centre + half, y), border) << "row " << row;
                EXPECT_EQ(canvas.at(centre + half + 1, y), kPaper);
                for (int32 x = centre - half + 1; x < centre + half; x++)
                    EXPECT_EQ(canvas.at(x, y), kFill) << "row " << row << " x " << x;
            }
            EXPECT_EQ(canvas.rowWidth(top + int32(c.halfWidths.size()), 0), 0);
            EXPECT_EQ(canvas.rowWidth(top - 1, 0), 0);
        }
    }
}

} // namespace
