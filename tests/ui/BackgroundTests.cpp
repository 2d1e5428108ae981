// The rounded and callout backgrounds drawn into small bitmaps, the arrow's placement and
// the decibel conversion the level meters use.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Decibels.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/widgets/UIRoundedBackground.h"

namespace {

// Each caller gets its own 40 x 30 bitmap, larger than the 30 x 20 frames drawn into it, so a
// pixel such as (35, 10) shows whether anything was painted outside the frame. The default fill is
// opaque black; a test passes another colour where untouched pixels must be told from painted or
// cleared ones.
std::unique_ptr<PBitmap> canvas(uint32 fill = 0xff000000)
{
    auto bitmap = std::make_unique<PBitmap>(PRect(0, 0, 40, 30), 4);
    PBitmap::FillRect(*bitmap, bitmap->Bounds(), 0, fill);
    return bitmap;
}

uint32 alphaAt(const PBitmap& bitmap, float x, float y)
{
    return bitmap.PixelAt(PPoint(x, y)) >> 24;
}

// The blend of an opaque colour may round a channel by one step.
bool isRed(uint32 pixel)
{
    // Alpha must be exactly 0xff and green and blue exactly 0, so only red has leeway: 0xfffe0000
    // passes, 0xffff0100 does not.
    return (pixel >> 24) == 0xff && ((pixel >> 16) & 0xff) >= 0xfe && (pixel & 0xffff) == 0;
}

TEST(BackgroundTests, RoundedCornersCutOnlyWithARadius)
{
    struct Case {
        int32 radius;
        uint32 cornerAlpha;
    };
    for (const Case c : {Case{0, 0xff}, Case{6, 0}}) {
        SCOPED_TRACE(c.radius);
        auto bitmap = canvas(0xff123456);
        UIRoundedBackground background(0xff2040a0, 0);
        background.SetFrame(PRect(0, 0, 30, 20));
        background.fRadius = c.radius;
        background.Draw(*bitmap, bitmap->Bounds());
        // Right and bottom of a PRect are exclusive: a frame of 30 x 20 at the origin has its last
        // pixel at (29, 19).
        for (const PPoint corner : {PPoint(0, 0), PPoint(29, 0), PPoint(0, 19), PPoint(29, 19)})
            EXPECT_EQ(alphaAt(*bitmap, corner.x, corner.y), c.cornerAlpha);
        EXPECT_EQ(bitmap->PixelAt(PPoint(15, 10)), 0xff2040a0u);
        EXPECT_EQ(bitmap->PixelAt(PPoint(35, 10)), 0xff123456u); // outside the frame
    }
}

TEST(BackgroundTests, CopyModeWritesAlphaAndCornersTurnOpaque)
{
    // The bitmap starts fully transparent, so the alpha of 0x80 read back later can only come from
    // the fill. The second constructor argument is 0 here and 1 in the blended test below; with 0
    // the colour lands in the bitmap unchanged, alpha included.
    auto bitmap = canvas(0);
    UIRoundedBackground background(0x80ff0000, 0);
    background.SetFrame(PRect(0, 0, 30, 20));
    background.Draw(*bitmap, bitmap->Bounds());
    EXPECT_EQ(bitmap->PixelAt(PPoint(15, 10)), 0x80ff0000u);
    // The rounding writes coverage, so the translucent fill is opaque inside the quarter
    // discs, see-through outside them and partly covered along the rim.
    EXPECT_EQ(alphaAt(*bitmap, 5, 5), 0xffu);
    EXPECT_EQ(alphaAt(*bitmap, 0, 0), 0u);
    const uint32 rim = alphaAt(*bitmap, 1, 2);
    EXPECT_GT(rim, 0u);
    EXPECT_LT(rim, 0xffu);
    EXPECT_EQ(alphaAt(*bitmap, 15, 0), 0x80u); // straight edges keep the fill's alpha
}

TEST(BackgroundTests, BlendedTransparentFillDrawsNothing)
{
    auto bitmap = canvas(0xff123456);
    // A corner pixel is the one to check, because the corner rounding writes alpha: if it still
    // ran for this fully transparent colour, (0, 0) would lose its opaque alpha even though the
    // fill adds nothing.
    UIRoundedBackground background(0, 1);
    background.SetFrame(PRect(0, 0, 30, 20));
    background.Draw(*bitmap, bitmap->Bounds());
    EXPECT_EQ(bitmap->PixelAt(PPoint(0, 0)), 0xff123456u);
}

TEST(BackgroundTests, PlainBorderHasItsWidth)
{
    for (const float width : {1.0f, 3.0f}) {
        SCOPED_TRACE(width);
        auto bitmap = canvas();
        UIRoundedBackground background(0xff00ff00, 0);
        background.SetFrame(PRect(0, 0, 30, 20));
        background.fBorderKind = 1;
        background.fBorderWidth = width;
        background.fBorderColor = 0xffff0000;
        background.Draw(*bitmap, bitmap->Bounds());
        // A border of width w covers rows 0 to w - 1. With 3, row 2 is red and row 3 is fill; on
        // the right it covers columns 27 to 29, so 30 - 3 = 27 is red and 26 is fill.
        EXPECT_TRUE(isRed(bitmap->PixelAt(PPoint(15, width - 1))));
        EXPECT_EQ(bitmap->PixelAt(PPoint(15, width)), 0xff00ff00u);
        EXPECT_TRUE(isRed(bitmap->PixelAt(PPoint(30 - width, 10))));
        EXPECT_EQ(bitmap->PixelAt(PPoint(29 - width, 10)), 0xff00ff00u);
        // The ring follows the corner: the pixel on the 45-degree rim is reddish, the
        // corner's centre keeps the fill.
        EXPECT_GT((bitmap->PixelAt(PPoint(1, 2)) >> 16) & 0xff, 0u);
        EXPECT_EQ(bitmap->PixelAt(PPoint(6, 6)), 0xff00ff00u);
    }
}

TEST(BackgroundTests, BevelIsLightTopLeftAndDarkBottomRight)
{
    auto bitmap = canvas();
    UIRoundedBackground background(0xff808080, 0);
    background.SetFrame(PRect(0, 0, 30, 20));
    background.fBorderKind = 2;
    background.Draw(*bitmap, bitmap->Bounds());
    // Only the blue channel is read, and it is compared with the 0x80 of the grey fill: lit sides
    // must lie above it, shaded sides below.
    const uint32 top = bitmap->PixelAt(PPoint(15, 0)) & 0xff;
    const uint32 bottom = bitmap->PixelAt(PPoint(15, 19)) & 0xff;
    const uint32 left = bitmap->PixelAt(PPoint(0, 10)) & 0xff;
    const uint32 right = bitmap->PixelAt(PPoint(29, 10)) & 0xff;
    EXPECT_GT(top, 0x80u);
    EXPECT_GT(left, 0x80u);
    EXPECT_LT(bottom, 0x80u);
    EXPECT_LT(right, 0x80u);
}

TEST(BackgroundTests, CutOutIsClippedAndTransparent)
{
    auto bitmap = canvas();
    // The clip ends five columns before the bitmap does. The cut-out reaches far past both, so
    // columns 35 to 39 show that the clip is what stops it.
    bitmap->clip = PRect(0, 0, 35, 30);
    UIRoundedBackground background(0xff00ff00, 0);
    background.SetFrame(PRect(0, 0, 30, 20));
    background.fCutOut = PRect(10, 5, 500, 500);
    background.Draw(*bitmap, bitmap->Bounds());
    EXPECT_EQ(bitmap->PixelAt(PPoint(5, 10)), 0xff00ff00u);
    // The cut-out writes 0x00ffffff, which is transparent but with white colour channels, so the
    // whole pixel is compared and not just its alpha. The next pixel, (34, 25), lies below the
    // frame and is cleared as well: the cut-out is not limited to the frame.
    EXPECT_EQ(bitmap->PixelAt(PPoint(12, 10)), 0x00ffffffu);
    EXPECT_EQ(bitmap->PixelAt(PPoint(34, 25)), 0x00ffffffu);
    EXPECT_EQ(bitmap->PixelAt(PPoint(36, 25)), 0xff000000u); // beyond the clip
}

TEST(BackgroundTests, PressCallsTheHandlerAndClickMessageTakesPresses)
{
    UIRoundedBackground background(0xff00ff00, 0);
    // The press at (3, 4) cannot produce (-1, -1), so the later comparison also proves that the
    // handler ran.
    PPoint seen(-1, -1);
    background.fMouseDownHandler = [&](PPoint point, uint32) { seen = point; };
    // Setting a handler does not by itself ask for mouse events; the flag follows the click
    // message and goes away again when that is set to 0. The handler still runs below because
    // MouseDown is called directly.
    EXPECT_EQ(background.Flags() & UI_REQUIRES_MOUSE_DOWN_EVENTS, 0u);
    background.SetClickMessage('clik');
    EXPECT_NE(background.Flags() & UI_REQUIRES_MOUSE_DOWN_EVENTS, 0u);
    background.MouseDown(PPoint(3, 4), 1, 1, 0); // no window: nothing to post to
    EXPECT_EQ(seen, PPoint(3, 4));
    background.SetClickMessage(0);
    EXPECT_EQ(background.Flags() & UI_REQUIRES_MOUSE_DOWN_EVENTS, 0u);
}

TEST(BackgroundTests, ArrowTipAlongEachSide)
{
    // The tip lies at 18 + floor((n - 36) * position) along a side of length n, where 18 is the
    // radius plus the arrow. On the 100 long top, position 1 gives 18 + 64 = 82; on the 60 high
    // left side it gives 18 + 24 = 42. Sides count 0 left, 1 top, 2 right, 3 bottom. Tips are
    // relative to the frame's top left, which is why the frame's offset of 10 does not appear in
    // them.
    struct Case {
        int32 side;
        float position;
        PPoint tip;
    };
    // Frame 100 x 60, radius 6, arrow 12: the free part of a side is n - 36 long.
    const Case cases[] = {
        {1, 0, PPoint(18, 0)}, {1, 1, PPoint(82, 0)}, {1, 0.5f, PPoint(50, 0)},
        {3, 0.5f, PPoint(50, 60)}, {0, 0, PPoint(0, 18)}, {0, 1, PPoint(0, 42)},
        {2, 0.5f, PPoint(100, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.position);
        UICalloutBackground callout(0xff00ff00, 0);
        callout.SetFrame(PRect(10, 10, 110, 70));
        callout.SetArrow(c.side, c.position, 12);
        EXPECT_EQ(callout.ArrowTip(), c.tip);
    }
}

TEST(BackgroundTests, ShiftArrowKeepsThePositionInRange)
{
    // A shift in pixels becomes a share of the free length: 16 of 64 adds 0.25 to 0.5, so the tip
    // moves to 18 + 48 = 66. Shifts of 500 either way stop at 0 and 1. Widths 36 and 30 leave no
    // free length to take a share of, and the tip is expected at 18.
    struct Case {
        float width;
        float dx;
        float position;
    };
    // Starting at position 0.5 on a 100-wide frame (tip at x 50).
    const Case cases[] = {{100, 16, 0.75f}, {100, -500, 0}, {100, 500, 1}, {36, 1, 0},
        {30, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.dx);
        UICalloutBackground callout(0xff00ff00, 0);
        callout.SetFrame(PRect(0, 0, c.width, 60));
        callout.SetArrow(1, 0.5f, 12);
        callout.ShiftArrow(c.dx);
        callout.ShiftArrowVertically(100); // not a side arrow: ignored
        const float room = c.width - 36;
        EXPECT_EQ(callout.ArrowTip().x, 18 + (room > 0 ? std::floor(room * c.position) : 0));
    }
}

TEST(BackgroundTests, CalloutArrowPointsOutOfTheBody)
{
    auto bitmap = std::make_unique<PBitmap>(PRect(0, 0, 60, 50), 4);
    PBitmap::FillRect(*bitmap, bitmap->Bounds(), 0, 0xff123456);
    UICalloutBackground callout(0xff00ff00, 0);
    callout.SetFrame(PRect(0, 0, 60, 50));
    // The arrow takes the top 10 rows of the frame, so the body starts at row 10 and has its
    // rounded corner at (0, 10).
    callout.SetArrow(1, 0.5f, 10);
    callout.Draw(*bitmap, bitmap->Bounds());
    const PPoint tip = callout.ArrowTip(); // (30, 0)
    EXPECT_EQ(tip, PPoint(30, 0));
    // The strip above the body is cleared except for the triangle, widest at its base.
    EXPECT_EQ(bitmap->PixelAt(PPoint(5, 5)), 0u);
    EXPECT_EQ(bitmap->PixelAt(PPoint(30, 0)), 0xff00ff00u);
    EXPECT_EQ(bitmap->PixelAt(PPoint(31, 0)), 0u); // the tip line is 2 pixels wide
    // Columns 22 and 19 bracket the triangle's left edge in its last row; the exact slope is left
    // open.
    EXPECT_EQ(bitmap->PixelAt(PPoint(22, 9)), 0xff00ff00u);
    EXPECT_EQ(bitmap->PixelAt(PPoint(19, 9)), 0u);
    EXPECT_EQ(bitmap->PixelAt(PPoint(30, 30)), 0xff00ff00u);
    EXPECT_EQ(alphaAt(*bitmap, 0, 10), 0u); // the body's corner is cut
}

TEST(BackgroundTests, CalloutWithoutArrowClearsNoStrip)
{
    // A canvas that is neither black nor transparent makes a wrongly cleared strip visible.
    auto bitmap = canvas(0xff123456);
    UICalloutBackground callout(0xff00ff00, 0);
    callout.SetFrame(PRect(0, 0, 30, 20));
    callout.fBorderKind = 1;
    callout.fBorderColor = 0xffff0000;
    callout.Draw(*bitmap, bitmap->Bounds());
    EXPECT_EQ(bitmap->PixelAt(PPoint(15, 10)), 0xff00ff00u);
    // A one-line notch of fill over the top border at the tip (x 6).
    EXPECT_TRUE(isRed(bitmap->PixelAt(PPoint(20, 0))));
    EXPECT_EQ(bitmap->PixelAt(PPoint(35, 10)), 0xff123456u);
}

TEST(BackgroundTests, ColorRampStepsEveryChannel)
{
    // Both ends are reproduced exactly. The middle entry is half of each channel, rounded down:
    // 0xff gives 0x7f, 0x80 gives 0x40, 0x40 gives 0x20 and 0x20 gives 0x10.
    uint32 ramp[3];
    FillColorRamp(ramp, 3, 0x00000000, 0xff804020);
    EXPECT_EQ(ramp[0], 0u);
    EXPECT_EQ(ramp[1], 0x7f402010u);
    EXPECT_EQ(ramp[2], 0xff804020u);
}

TEST(BackgroundTests, AmplitudeToDecibels)
{
    // The second argument is the lowest result. An amplitude of 1e-9 would be -180 dB and is
    // raised to -60. Zero, negative and NaN inputs have no finite logarithm and must return that
    // floor too, so a meter gets a usable number for them.
    EXPECT_EQ(AmplitudeToDb(0, -100), -100);
    EXPECT_EQ(AmplitudeToDb(1, -100), 0);
    EXPECT_NEAR(AmplitudeToDb(0.5f, -100), -6.0206f, 1e-4f);
    EXPECT_EQ(AmplitudeToDb(1e-9f, -60), -60);
    EXPECT_EQ(AmplitudeToDb(-1, -60), -60);
    EXPECT_EQ(AmplitudeToDb(std::nanf(""), -60), -60);
}

} // namespace
