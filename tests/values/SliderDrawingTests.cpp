// The sliders' bars drawn on the test window: each style's pixels at chosen columns (the
// fill's end, the knob, the shaded bands, the level colours, the two ends, the rainbows),
// the halved alpha of a disabled bar, and the second slider's own drawing (upright, the
// range alone filled, three shaded bands, the upper hues, the dot marks).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "draw/ColorOKLab.h"
#include "tests/values/SliderTestSupport.h"
#include "ui/values/UISliderControl.h"
#include "ui/values/UISliderControl2.h"

namespace {

constexpr float kLeft = 10;
constexpr float kTop = 40;
constexpr float kWidth = 200;
constexpr float kHeight = 20;
constexpr uint32 kBackground = 0xFF202020;
constexpr uint32 kSelected = 0xFF0000FF;
constexpr uint32 kEdge = 0xFF808080;
constexpr uint32 kKnob = 0xFF000000;
constexpr uint32 kKnobSide = 0xFF666666;

// Opaque bar colours, so that every pixel can be named.
struct Colors : TokenColors {
    Colors() : TokenColors({{0xE40000, kBackground}, {0xE50000, kSelected}, {0x880000, kEdge}}) {}
};

struct Fixture : ValueWindow {
    Colors colors;
    const float middle = kTop + kHeight / 2;

    // A bar without texts.
    UISliderControl* slider(uint8 style, float value, int32 param1 = 0, int32 param2 = 0,
        uint32 options = 0)
    {
        auto* made = new UISliderControl(kWidth, "", "%.0f", 0, 100, nullptr, nullptr, nullptr,
            options | SLIDER_HIDE_VALUE_TEXT);
        made->SetBarHeight(kHeight);
        made->SetStyle(style, param1, param2);
        made->SetValue(value, 1);
        return add(made, PRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight));
    }
    uint32 at(float offset, float y = -1) { return pixel(kLeft + offset, y < 0 ? middle : y); }
};

// Blending an opaque colour may round a channel down by one.
bool near(uint32 a, uint32 b, int32 tolerance)
{
    for (int32 shift : {0, 8, 16, 24}) {
        if (std::abs(int32((a >> shift) & 0xFF) - int32((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

uint32 hsv(int32 hue, int32 saturation, int32 value)
{
    uint8 red, green, blue;
    HSVToRGB(uint8(hue), uint8(saturation), uint8(value), red, green, blue);
    return 0xFF000000 | uint32(red) << 16 | uint32(green) << 8 | blue;
}

TEST(SliderDrawing, TheFillEndsAtTheValue)
{
    Fixture f;
    f.slider(SLIDER_STYLE_FILL, 50); // t = floor(200 x 0.5 + 0.4) = 100
    EXPECT_PRED3(near, f.at(99), kSelected, 1);
    EXPECT_PRED3(near, f.at(100), kBackground, 1);
    EXPECT_PRED3(near, f.at(150, kTop), kEdge, 1); // the edge along the top
    EXPECT_PRED3(near, f.at(150, kTop + kHeight - 1), kEdge, 1);
    // No knob in this style.
    EXPECT_PRED3(near, f.at(101), kBackground, 1);

    // Range mode fills up to the upper handle, the lower part included.
    Fixture g;
    UISliderControl* range = g.slider(SLIDER_STYLE_FILL, 0);
    range->SetRangeMode(true);
    range->SetValues(25, 75);
    g.draw();
    EXPECT_PRED3(near, g.at(20), kSelected, 1);
    EXPECT_PRED3(near, g.at(120), kSelected, 1);
    EXPECT_PRED3(near, g.at(151), kBackground, 1);
}

TEST(SliderDrawing, ShadedBandsAndTheKnob)
{
    Fixture f;
    f.slider(SLIDER_STYLE_SHADED, 50);
    const float t = 100;
    EXPECT_EQ(f.at(1 + t), kKnob);
    EXPECT_EQ(f.at(t), kKnobSide);
    EXPECT_EQ(f.at(2 + t), kKnobSide);
    EXPECT_PRED3(near, f.at(3 + t), kBackground, 1);
    EXPECT_PRED3(near, f.at(40), kBackground, 1); // single value: both bands in the background
    EXPECT_EQ(f.at(40, kTop + 1), BlendColors(kBackground, 0x22000000));
    EXPECT_EQ(f.at(40, kTop + 2), BlendColors(kBackground, 0x22000000));
    EXPECT_EQ(f.at(40, kTop + kHeight - 2), BlendColors(kBackground, 0x44FFFFFF));
    EXPECT_PRED3(near, f.at(40, kTop + kHeight - 3), kBackground, 1);

    // Two knobs and the selected band between them in range mode.
    Fixture g;
    UISliderControl* range = g.slider(SLIDER_STYLE_SHADED, 0);
    range->SetRangeMode(true);
    range->SetValues(25, 75);
    g.draw();
    EXPECT_EQ(g.at(1 + 50), kKnob);
    EXPECT_EQ(g.at(50), kKnobSide);
    EXPECT_EQ(g.at(1 + 150), kKnob);
    EXPECT_EQ(g.at(2 + 150), kKnobSide);
    EXPECT_PRED3(near, g.at(100), kSelected, 1);
    EXPECT_PRED3(near, g.at(20), kBackground, 1);

    // Option 0x1 leaves the knob out.
    Fixture h;
    h.slider(SLIDER_STYLE_SHADED, 50, 0, 0, SLIDER_NO_KNOB);
    EXPECT_PRED3(near, h.at(1 + t), kBackground, 1);
}

TEST(SliderDrawing, LevelColoursFollowThePosition)
{
    struct Case {
        float value;
        uint32 expected;
    };
    const Case cases[] = {
        {25, BlendColors(0xFFFF0000, uint32(int32(0.25f * 511)) << 24 | 0xFFE800)},
        {75, BlendColors(0xFFFFE800, uint32(int32(0.25f * 511)) << 24 | 0x5BEF71)},
        {100, BlendColors(0xFFFFE800, 0xFF5BEF71)},
    };
    for (const Case& c : cases) {
        Fixture f;
        UISliderControl* control = f.slider(SLIDER_STYLE_LEVEL, c.value, 0, int32(0xFF303030));
        EXPECT_EQ(f.at(5), c.expected) << c.value;
        EXPECT_EQ(uint32(control->StyleParam1()), c.expected) << c.value;
        if (c.value < 100) {
            EXPECT_EQ(f.at(197), 0xFF303030u) << c.value;
        }
    }
}

TEST(SliderDrawing, TwoColoursAndTwoEnds)
{
    Fixture f;
    f.slider(SLIDER_STYLE_TWO_COLORS, 30, int32(0xFFFF0000), int32(0xFF00FF00));
    EXPECT_EQ(f.at(20), 0xFFFF0000u);
    EXPECT_EQ(f.at(150), 0xFF00FF00u);

    // The pair's style: the left amount in the selected colour, the right amount in the
    // hue-turned one, the rest in the background.
    Fixture g;
    UISliderControl* ends = g.slider(SLIDER_STYLE_TWO_ENDS, 0);
    ends->SetComplementMode(true);
    ends->SetValue(30, 1);
    ends->SetValue2(40, 1); // the right amount starts at 0.6 of the bar
    g.draw();
    EXPECT_PRED3(near, g.at(20), kSelected, 1);
    EXPECT_PRED3(near, g.at(90), kBackground, 1);
    EXPECT_PRED3(near, g.at(180), UIColorManager::Get()->GetColor(0xE50BE6), 1);
    EXPECT_NE(g.at(180), kSelected);
}

TEST(SliderDrawing, Rainbows)
{
    Fixture f;
    f.slider(SLIDER_STYLE_HSV_HUE, 0, 128, 206, SLIDER_NO_KNOB);
    // The last column of the loop lies just right of the frame, outside the clip.
    for (int32 column : {0, 100, 198})
        EXPECT_EQ(f.at(float(1 + column)), hsv(int32(float(column) * 255 / kWidth), 128, 206))
            << column;

    Fixture g;
    g.slider(SLIDER_STYLE_HCL_HUE, 0, 0, 0, SLIDER_NO_KNOB);
    const ui_hcl_color reference = HSVToHCL(0, 80, 206);
    for (int32 column : {0, 50, 150}) {
        const uint32 expected = HCLToColor(float(column) * 360 / kWidth, reference.chroma,
            reference.lightness, reference.alpha);
        EXPECT_TRUE(near(g.at(float(1 + column)), expected, 1)) << column;
    }
    EXPECT_NE(g.at(1), g.at(101));

    Fixture h;
    h.slider(SLIDER_STYLE_BLACK_TO_WHITE, 0, 0, 0, SLIDER_NO_KNOB);
    EXPECT_TRUE(near(h.at(1), 0xFF000000, 3));
    EXPECT_TRUE(near(h.at(kWidth - 2), 0xFFFFFFFF, 3));
    EXPECT_TRUE(near(h.at(100), 0xFF808080, 3));
}

TEST(SliderDrawing, ADisabledBarHalvesItsAlpha)
{
    Fixture f;
    UISliderControl* control = f.slider(SLIDER_STYLE_FILL, 50);
    control->SetEnabled(false);
    f.draw();
    // Over the white window: the background, then the fill, each at half alpha.
    const uint32 background = BlendColors(0xFFFFFFFF, 0x7F000000 | (kBackground & 0xFFFFFF));
    EXPECT_TRUE(near(f.at(150), background, 2)) << std::hex << f.at(150);
    const uint32 fill = BlendColors(background, 0x7F000000 | (kSelected & 0xFFFFFF));
    EXPECT_TRUE(near(f.at(50), fill, 2)) << std::hex << f.at(50);
}

struct Fixture2 : Fixture {
    UISliderControl2* slider2(uint8 style, uint32 options, PRect frame)
    {
        auto* made = new UISliderControl2("", "%.0f", 0, 100, nullptr, nullptr,
            options | SLIDER_HIDE_VALUE_TEXT);
        made->SetBarHeight(kHeight);
        made->SetStyle(style, 0, 0);
        return add(made, frame);
    }
};

TEST(SliderDrawing, TheSecondSlider)
{
    // Upright: filled from the bottom.
    Fixture2 f;
    UISliderControl2* upright = f.slider2(SLIDER_STYLE_FILL, SLIDER_VERTICAL,
        PRect(kLeft, kTop, kLeft + kHeight, kTop + 200));
    upright->SetValue(25, 1); // 50 pixels from the bottom
    f.draw();
    EXPECT_PRED3(near, f.at(10, kTop + 200 - 49), kSelected, 1);
    EXPECT_PRED3(near, f.at(10, kTop + 200 - 51), kBackground, 1);
    upright->ResetPreferredSize();
    float width, height;
    upright->GetPreferredSize(&width, &height);
    EXPECT_EQ(width, kHeight);

    // Two values: only the range between the handles is filled.
    Fixture2 g;
    const PRect bar(kLeft, kTop, kLeft + kWidth, kTop + kHeight);
    UISliderControl2* range = g.slider2(SLIDER_STYLE_FILL, 0, bar);
    range->SetValues(25, 75);
    g.draw();
    EXPECT_PRED3(near, g.at(20), kBackground, 1);
    EXPECT_PRED3(near, g.at(100), kSelected, 1);
    EXPECT_PRED3(near, g.at(160), kBackground, 1);

    // Shaded with three colours: selected, background, and the hue-turned last band.
    Fixture2 h;
    UISliderControl2* shaded = h.slider2(SLIDER_STYLE_TWO_ENDS, SLIDER_NO_KNOB, bar);
    shaded->SetValues(25, 75);
    h.draw();
    EXPECT_PRED3(near, h.at(20), kSelected, 1);
    EXPECT_PRED3(near, h.at(100), kBackground, 1);
    EXPECT_PRED3(near, h.at(180), UIColorManager::Get()->GetColor(0xE50BDE), 1);

    // The upper hues start at 220 degrees.
    Fixture2 k;
    k.slider2(SLIDER_STYLE_HCL_HUE_UPPER, SLIDER_NO_KNOB, bar);
    const ui_hcl_color reference = HSVToHCL(0, 80, 206);
    EXPECT_TRUE(near(k.at(1), HCLToColor(220, reference.chroma, reference.lightness, 1), 1));
    EXPECT_TRUE(near(k.at(101), HCLToColor(290, reference.chroma, reference.lightness, 1), 1));
}

TEST(SliderDrawing, TwoDotLabelsGetADotBeside)
{
    const TokenColors colors({{0xE40000, 0xFF000000}, {0xE50000, 0xFF000000},
        {0x880000, 0xFF000000}, {0xE70000, 0xFFFF0000}});
    ValueWindow w;
    auto* dotted = w.add(new UISliderControl2("", "%.0f", 0, 100, "['2DOT']", "['2DOT']",
                             SLIDER_HIDE_VALUE_TEXT),
        PRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight));
    dotted->SetBarHeight(kHeight);
    dotted->Invalidate();
    w.draw();
    // Red ink at the left end, around 0.106 of the bar in, and mirrored at the right.
    auto redIn = [&w](float from, float to) {
        for (float x = from; x < to; ++x) {
            for (float y = kTop; y < kTop + kHeight; ++y) {
                if (((w.pixel(x, y) >> 16) & 0xFF) > 0x80)
                    return true;
            }
        }
        return false;
    };
    const float offset = std::floor(0.106f * kWidth);
    EXPECT_TRUE(redIn(kLeft + 4, kLeft + 16));
    EXPECT_TRUE(redIn(kLeft + 4 + offset, kLeft + 4 + offset + 12));
    EXPECT_FALSE(redIn(kLeft + 60, kLeft + kWidth - 60));
    EXPECT_TRUE(redIn(kLeft + kWidth - 4 - offset - 12, kLeft + kWidth - 4 - offset));
}

} // namespace
