// Icons in rich text: drawn through the icon provider in the run's colour, as high as the
// run font's ascent and descent, on the line's baseline; an unknown code draws nothing.
#include <gtest/gtest.h>

#include "RichTextTestSupport.h"
#include "draw/IconProvider.h"

namespace {

// Left and top start far too large and right and bottom at -1, so the first inked pixel sets all
// four. Right and bottom lie one past the ink: a single pixel at (5, 7) gives 5, 7, 6, 8. Without
// ink pixels stays 0 and the box means nothing.
struct InkBox {
    int32 left = 1 << 30;
    int32 top = 1 << 30;
    int32 right = -1;
    int32 bottom = -1;
    int32 pixels = 0;
};

// Ink is whatever differs from opaque white, so the bitmap must be filled with white first; on an
// empty canvas every pixel would count. toX is exclusive and may lie beyond the bitmap, but fromX
// must not be negative.
InkBox inkIn(const PBitmap& bitmap, int32 fromX, int32 toX)
{
    InkBox box;
    for (int32 y = 0; y < bitmap.Height(); ++y) {
        for (int32 x = fromX; x < toX && x < bitmap.Width(); ++x) {
            if (bitmap.GetPixel(x, y) == 0xFFFFFFFF)
                continue;
            ++box.pixels;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

TEST(RichTextIconTest, IconsDrawInTheirRunBoxInTheRunColour)
{
    FontHandle font = HeldFont("system", 0, 16);
    const struct {
        const char* text;
        uint32 colour;
    } cases[] = {
        {"['play'] Play", 0xFF000000},
        {"[C:2080D0]['gear'][/c] Settings", 0xFF2080D0},
        {"[*2]['fold'][/*] Folder", 0xFF000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RichText text(c.text, font.get(), 0xFF000000);
        text.Layout();
        // The icon is run 0 even behind "[C:2080D0]" or "[*2]", because these tags only change the
        // state and make no run of their own.
        const TextRun& icon = text.Runs()[0];
        ASSERT_EQ(icon.kind, RUN_ICON);
        // On white, a blend by full alpha reaches every colour exactly.
        auto canvas = Canvas(300, 80);
        PBitmap::FillRect(*canvas, canvas->Bounds(), 0, 0xFFFFFFFF);
        text.Draw(canvas.get(), PPoint(4, 3));
        // The range stops at the icon's right edge to keep the text behind it out of the box. It
        // starts at 0, not 4, so that ink left of the run is found and fails the next check.
        const InkBox ink = inkIn(*canvas, 0, 4 + icon.width);
        ASSERT_GT(ink.pixels, 0);
        EXPECT_GE(ink.left, 4);
        // The baseline is at 3 + lineAscent, and the icon's box begins its own ascent above that.
        EXPECT_GE(ink.top, 3 + icon.lineAscent - icon.ascent);
        EXPECT_LE(ink.bottom, 3 + icon.lineAscent - icon.ascent + icon.height);
        // Fully covered pixels carry the colour.
        bool coloured = false;
        // One exact match is enough, as the pixels at the icon's edges may be blended with the
        // white.
        for (int32 y = ink.top; y < ink.bottom && !coloured; ++y)
            for (int32 x = ink.left; x < ink.right && !coloured; ++x)
                coloured = canvas->GetPixel(x, y) == c.colour;
        EXPECT_TRUE(coloured);
        // The text follows the icon.
        EXPECT_EQ(text.Runs()[1].x, icon.width);
    }
}

// The number behind the colon scales the width of the icon's box, and the next run moves along: a
// width of 19 becomes 38, and "x" starts there.
TEST(RichTextIconTest, ScaledIconsWidenTheirRun)
{
    FontHandle font = HeldFont("system", 0, 16);
    RichText plain("['play']x", font.get(), 0xFF000000);
    RichText wide("['play':2]x", font.get(), 0xFF000000);
    plain.Layout();
    wide.Layout();
    EXPECT_EQ(wide.Runs()[0].width, 2 * plain.Runs()[0].width);
    EXPECT_EQ(wide.Runs()[1].x, 2 * plain.Runs()[1].x);
}

TEST(RichTextIconTest, AnUnknownCodeDrawsNothing)
{
    FontHandle font = HeldFont("system", 0, 16);
    // Makes sure the provider really has no icon for this code; otherwise the test would prove
    // nothing.
    ASSERT_EQ(GetIcon('zz?z', 0xFF000000, 19, 0), nullptr);
    RichText text("['zz?z']", font.get(), 0xFF000000);
    auto canvas = Canvas(60, 40);
    text.Draw(canvas.get(), PPoint(0, 0));
    EXPECT_EQ(CountInkedPixels(*canvas), 0);
    // The missing icon still takes up its space in the line.
    EXPECT_GT(text.Width(), 0);
}

} // namespace
