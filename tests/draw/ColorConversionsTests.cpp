// Colour arithmetic: mixing, alpha, luminance, HSV, HSL, sRGB and OKLCH.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "draw/ColorOKLab.h"

namespace {

// BlendColors takes the target first and keeps its alpha. The shift by 8 rounds down, so going up
// from 0 ends at 254, while going down from 255 the step is -65025 >> 8 = -255 and reaches 0.
TEST(ColorBlend, MixingAndAlpha)
{
    EXPECT_EQ(BlendColors(0xFF000000, 0xFFFFFFFF), 0xFFFEFEFEu);
    EXPECT_EQ(BlendColors(0x80123456, 0x00FFFFFF), 0x80123456u);
    EXPECT_EQ(BlendColors(0xFFFFFFFF, 0xFF000000), 0xFF000000u); // downward reaches
    // An alpha of -1 keeps the target's alpha; another value becomes the alpha of the result.
    EXPECT_EQ(BlendColorsSetAlpha(0x80000000, 0xFFFFFFFF, -1), 0x80FEFEFEu);
    EXPECT_EQ(BlendColorsSetAlpha(0x80000000, 0xFFFFFFFF, 0x12), 0x12FEFEFEu);
    // Alphas multiply on a scale where 255 is one, so 255 with 128 stays 128; a plain product
    // shifted by 8 would give 127.
    EXPECT_EQ(ApplyAlpha(0xFF102030, 0x80), 0x80102030u);
    EXPECT_EQ(ApplyAlpha(0x80102030, 0x80), 0x40102030u);
}

// Neither function looks at alpha. The distance is the sum of the channel differences, so black to
// white is 3 * 255 = 765 and the second pair is 16 + 16 + 0 = 32.
TEST(ColorBlend, LuminanceAndDistance)
{
    EXPECT_EQ(ColorLuminance(0xFFFF0000), 75);
    EXPECT_EQ(ColorLuminance(0xFF00FF00), 151);
    EXPECT_EQ(ColorLuminance(0x00FFFFFF), 255);
    EXPECT_EQ(ColorDistance(0xFF000000, 0x00FFFFFF), 765);
    EXPECT_EQ(ColorDistance(0xFF102030, 0xFF201030), 32);

    struct Case {
        uint8 r, g, b, target;
        uint8 er, eg, eb;
    };
    // Red is at its limit and cannot grow, so the other channels must be lifted to reach 200. The
    // grey is only scaled by half, and black stays black whatever the target.
    const Case cases[] = {
        {255, 0, 0, 200, 255, 160, 160}, // lifted by 20 seven times, then scaled
        {100, 100, 100, 50, 50, 50, 50},
        {0, 0, 0, 200, 0, 0, 0},
    };
    for (const Case& c : cases) {
        uint8 r = c.r, g = c.g, b = c.b;
        AdjustToLuminance(r, g, b, c.target);
        EXPECT_EQ(r, c.er);
        EXPECT_EQ(g, c.eg);
        EXPECT_EQ(b, c.eb);
    }
}

// Hue runs over one byte with 255 as the full circle, 42.5 for each of the six sectors, and
// fractions are dropped: yellow is 42. For (200, 100, 50) the hue is 50 / 150 * 42.5 = 14 and the
// saturation 150 / 200 * 255 = 191. Greys get hue 0 and saturation 0.
TEST(ColorHSV, RGBToHSV)
{
    struct Case {
        uint8 r, g, b, h, s, v;
    };
    const Case cases[] = {
        {255, 0, 0, 0, 255, 255},   {0, 255, 0, 85, 255, 255}, {0, 0, 255, 170, 255, 255},
        {255, 0, 1, 254, 255, 255}, {0, 0, 0, 0, 0, 0},        {128, 128, 128, 0, 0, 128},
        {255, 255, 0, 42, 255, 255}, {200, 100, 50, 14, 191, 200},
    };
    for (const Case& c : cases) {
        uint8 h, s, v;
        RGBToHSV(c.r, c.g, c.b, h, s, v);
        EXPECT_EQ(h, c.h) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(v, c.v);
    }
}

// A packed value holds alpha, hue, saturation and value from the top byte down. 0x80AA00C8 has
// saturation 0, so its hue 0xAA does not matter and the result is the grey 0xC8 with alpha 0x80.
TEST(ColorHSV, HSVToRGBAndPacked)
{
    uint8 r, g, b;
    HSVToRGB(255, 255, 255, r, g, b); // sector 6 is sector 0
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 0, 0}));
    HSVToRGB(85, 255, 255, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 255, 0}));
    HSVToRGB(170, 255, 128, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 128}));

    EXPECT_EQ(PackedHSVToColor(0x80AA00C8), 0x80C8C8C8u);
    EXPECT_EQ(PackedHSVToRGB(0x80AA00C8), 0x80C8C8C8u);
    EXPECT_EQ(ColorToPackedHSV(0x40FF0000), 0x4000FFFFu);
    EXPECT_EQ(RGBToPackedHSV(0x40FF0000), 0x4000FFFFu);
}

// Saturation and brightness stop at 0 and 255, however large the step, while hue wraps round. The
// PackedHSV functions take a packed HSV value but return an RGB colour.
TEST(ColorHSV, Adjustments)
{
    EXPECT_EQ(DecreaseSaturation(0xFFFF0000, 300), 0xFFFFFFFFu);
    EXPECT_EQ(SetSaturation(0x80FF0000, 0), 0x80FFFFFFu);
    EXPECT_EQ(IncreaseSaturation(0xFFFF8080, 1000), 0xFFFF0000u);
    EXPECT_EQ(SetBrightness(0xFFFF0000, 128), 0xFF800000u);
    EXPECT_EQ(IncreaseBrightness(0xFF800000, 200), 0xFFFF0000u);
    EXPECT_EQ(RotateHue(0xFFFF0000, 85), 0xFF00FF00u);
    EXPECT_EQ(RotateHue(0xFF00FF00, -85), 0xFFFF0000u);
    // The angle 426 wraps at 256 to 170, which is blue; alpha 0x20 is kept.
    EXPECT_EQ(PackedHSVRotateHue(0x2000FFFF, 256 + 170), 0x200000FFu);
    EXPECT_EQ(PackedHSVLimitSaturation(0xFF00FF80, 0), 0xFF808080u);
    EXPECT_EQ(PackedHSVIncreaseSaturation(0xFF000080, 255), 0xFF800000u);
    EXPECT_EQ(PackedHSVDecreaseSaturation(0xFF00FF80, 255), 0xFF808080u);
    EXPECT_EQ(PackedHSVSetSaturation(0xFF00FF80, 0), 0xFF808080u);
}

// Outputs come in the order hue, lightness, saturation. Lightness is half the sum of the largest
// and smallest channel, rounded down: (255 + 128) / 2 = 191.
TEST(ColorHSL, RoundTrips)
{
    struct Case {
        uint8 r, g, b, h, l, s;
    };
    const Case cases[] = {
        {255, 0, 0, 0, 127, 255},
        {0, 0, 255, 170, 127, 255},
        {128, 128, 128, 0, 128, 0},
        {255, 128, 128, 0, 191, 253},
    };
    for (const Case& c : cases) {
        uint8 h, l, s;
        RGBToHSL(c.r, c.g, c.b, h, l, s);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(l, c.l);
        EXPECT_EQ(s, c.s);
        uint8 r, g, b;
        HSLToRGB(h, l, s, r, g, b);
        // Lightness and saturation have lost their fractions, so the way back may miss by up to 2.
        EXPECT_NEAR(r, c.r, 2);
        EXPECT_NEAR(g, c.g, 2);
        EXPECT_NEAR(b, c.b, 2);
    }
    EXPECT_EQ(HSLChannel(0, 1, 300), 255); // wraps to 45: the plateau
}

// Input outside 0 to 1 is clamped and NAN counts as 0, in float and double alike. Below the
// curve's threshold the function is a straight line, so 0.04 is simply divided by 12.92.
TEST(ColorOKLab, TransferFunctions)
{
    EXPECT_EQ(SRGBToLinear(0.0f), 0.0f);
    EXPECT_EQ(SRGBToLinear(NAN), 0.0f);
    EXPECT_EQ(SRGBToLinear(2.0), 1.0);
    EXPECT_NEAR(SRGBToLinear(0.5), 0.21404, 1e-5);
    EXPECT_NEAR(SRGBToLinear(0.04f), 0.04f / 12.92f, 1e-7);
    EXPECT_NEAR(LinearToSRGB(0.21404f), 0.5f, 1e-4);
    EXPECT_EQ(LinearToSRGB(-1.0), 0.0);
    EXPECT_EQ(LinearToSRGB(1.5f), 1.0f);

    EXPECT_EQ(LinearToSRGBByte(0.5), 188);
    EXPECT_EQ(LinearToSRGBByte(0.0), 0);
    EXPECT_EQ(LinearToSRGBByte(1.0), 255);
    // The border between two bytes lies midway between their linear values, not midway on the sRGB
    // curve. Each border is tried a millionth of the gap to either side, which keeps rounding
    // errors from deciding the result.
    for (int i = 0; i < 255; ++i) {
        double low = SRGBToLinear(double(i) / 255);
        double high = SRGBToLinear(double(i + 1) / 255);
        double middle = (low + high) / 2;
        ASSERT_EQ(LinearToSRGBByte(low), i);
        ASSERT_EQ(LinearToSRGBByte(middle - (high - low) * 1e-6), i);
        ASSERT_EQ(LinearToSRGBByte(middle + (high - low) * 1e-6), i + 1);
    }
    double first = SRGBToLinear(1.0 / 255);
    EXPECT_EQ(LinearToSRGBByte(first / 2), 0); // exactly halfway: the lower byte
}

// HCLToColor takes hue in degrees, chroma, lightness and alpha. Lightness 1.2 is clamped to white,
// and alpha 0.5 is cut from 127.5 to 127 (0x7F).
TEST(ColorOKLab, HCL)
{
    EXPECT_EQ(HCLToColor(0, 0, 0, 1), 0xFF000000u);
    EXPECT_EQ(HCLToColor(0, 0, 1.2f, 1), 0xFFFFFFFFu);
    EXPECT_EQ(HCLToColor(ui_hcl_color{120, 0, 1.2f, 0.5f}), 0x7FFFFFFFu);

    ui_hcl_color white = ColorToHCL(0xFFFFFFFF);
    // White has almost no chroma, so its hue hangs on tiny rounding errors and may fall on either
    // side of the wrap at 360.
    EXPECT_TRUE(white.hue < 1 || white.hue > 359);
    EXPECT_NEAR(white.chroma, 0, 1e-3);
    EXPECT_NEAR(white.lightness, 1, 1e-3);
    EXPECT_EQ(white.alpha, 1);

    // Known OKLCH of sRGB red: L 0.628, C 0.258, h 29.2 degrees.
    ui_hcl_color red = ColorToHCL(0x80FF0000);
    EXPECT_NEAR(red.lightness, 0.628, 1e-3);
    EXPECT_NEAR(red.chroma, 0.2577, 1e-3);
    EXPECT_NEAR(red.hue, 29.23, 0.05);
    EXPECT_NEAR(red.alpha, 128.0f / 255, 1e-6);

    // Round trips land within one step of truncation.
    for (uint32 color : {0xFF102030u, 0xFFC08040u, 0xFF00FF00u, 0xFF7F7F7Fu}) {
        // Colour channels may be off by one because they are cut rather than rounded, but an alpha
        // of 1 must come back as exactly 255.
        uint32 back = HCLToColor(ColorToHCL(color));
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((back >> shift) & 0xFF), int((color >> shift) & 0xFF), 1)
                << std::hex << color;
        EXPECT_EQ(back >> 24, 0xFFu);
    }

    // Full saturation and value at hue 0 are pure red, so the hue must match that of the
    // half-transparent red above; HSV carries no alpha and the result is opaque.
    ui_hcl_color fromHSV = HSVToHCL(0, 255, 255);
    EXPECT_NEAR(fromHSV.hue, red.hue, 1e-4);
    EXPECT_EQ(fromHSV.alpha, 1);
}

} // namespace
