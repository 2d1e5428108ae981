// UILightWeightSlider inside a host element on the test window: positions in linear and
// decibel mode, the value and name texts, presses, drags (fine with Shift), resets by double
// click and by the other buttons, the wheel's steps, whole numbers on wide and -4..4 ranges,
// the inactive state, and the drawn bar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/values/LightWeightSliderHost.h"
#include "tests/values/SliderTestSupport.h"
#include "ui/platform/InputState.h"

namespace {

constexpr uint32 kBackground = 0xFF202020;
constexpr uint32 kBar = 0xFF0000A0;
constexpr uint32 kFill = 0xFFC00000;
constexpr uint32 kText = 0xFFFFE000;

// Blending rounds each channel by at most a step or two.
bool nearColor(uint32 a, uint32 b)
{
    for (int32 shift = 0; shift < 32; shift += 8) {
        if (std::abs(int32((a >> shift) & 0xFF) - int32((b >> shift) & 0xFF)) > 2)
            return false;
    }
    return true;
}

struct Report {
    int32 kind;
    float value;
    bool operator==(const Report& other) const { return kind == other.kind && value == other.value; }
};

std::ostream& operator<<(std::ostream& out, const Report& report)
{
    return out << "(" << report.kind << ", " << report.value << ")";
}

// One slider of 200 x 16 at (14, 14) in a host at (10, 10).
struct Fixture : ValueWindow {
    LightWeightSliderHost* host = nullptr;
    std::vector<Report> reports;
    float bound = -1;

    Fixture(float minimum, float maximum, float value)
    {
        host = add(new LightWeightSliderHost(1, 16, kBackground), PRect(10, 10, 218, 34));
        UILightWeightSlider& s = slider();
        s.minimum = minimum;
        s.maximum = maximum;
        s.value = value;
        s.backgroundColor = kBar;
        s.fillColor = kFill;
        s.textColor = kText;
        s.name = "Level";
        s.changeHandler = [this](UILightWeightSlider*, int32 kind, float v) { reports.push_back({kind, v}); };
    }
    UILightWeightSlider& slider() { return host->slider(0); }
    PRect rect() { return host->sliderRect(0); }
    float xAt(float fraction) { return rect().left + fraction * rect().Width(); }
    PPoint at(float fraction) { return PPoint(xAt(fraction), rect().top + 8); }

    // Presses at the first point, moves through the others and lets go at the last.
    void press(std::vector<PPoint> points, int32 buttons = 1, uint32 modifiers = 0, int32 clicks = 1)
    {
        std::vector<std::pair<PPoint, int32>> script;
        for (const PPoint& point : points)
            script.emplace_back(point, buttons);
        script.emplace_back(points.back(), 0);
        window->ScriptMouse(script);
        window->SetModifiers(modifiers);
        slider().MouseDown(rect(), window, points.front(), buttons, clicks);
        window->SetModifiers(0);
    }
    void wheel(float delta) { slider().MouseWheel(rect(), window, at(0.5f), delta); }
    void redraw()
    {
        window->LockWindow();
        host->Invalidate();
        window->UnlockWindow();
        draw();
    }
};

TEST(LightWeightSlider, DecibelPositionsTextsAndReset)
{
    Fixture f(0, 1, 0.5f);
    UILightWeightSlider& s = f.slider();
    s.decibelMode = true;
    s.floorDb = -60;
    s.valueFormat = "%.2f";
    f.slider().boundValue = &f.bound;

    EXPECT_NEAR(s.ValueToPosition(0.5f), (20 * std::log10(0.5f) + 60) / 60, 1e-5);
    EXPECT_NEAR(s.ValueToPosition(0.5f), 0.8997f, 1e-4);
    EXPECT_EQ(std::string(s.ValueText().String()), "-6.0 dB");
    EXPECT_FLOAT_EQ(s.ValueToPosition(1), 1);
    EXPECT_NEAR(s.PositionToValue(0.8997f), 0.5f, 1e-3);
    EXPECT_EQ(s.PositionToValue(0), 0.0f);
    s.value = 1;
    EXPECT_EQ(std::string(s.ValueText().String()), "+0.0 dB");
    s.value = 0;
    EXPECT_EQ(std::string(s.ValueText().String()), "-\xE2\x88\x9E dB");
    EXPECT_EQ(s.ValueToPosition(0), 0.0f);
    s.value = 0.0001f; // -80 dB reads as the floor
    EXPECT_EQ(std::string(s.ValueText().String()), "-60.0 dB");

    // A double click goes back to 0 dB.
    s.value = 0.25f;
    f.press({f.at(0.3f)}, 1, 0, 2);
    EXPECT_EQ(s.value, 1.0f);
    EXPECT_EQ(f.bound, 1.0f);
    EXPECT_EQ(f.reports, (std::vector<Report>{{0, 1}}));

    // The wheel steps the amplitude by 0.05 within the range.
    f.reports.clear();
    s.value = 0.5f;
    f.wheel(1);
    EXPECT_FLOAT_EQ(s.value, 0.55f);
    s.value = 0.98f;
    f.wheel(1);
    EXPECT_EQ(s.value, 1.0f);
    s.value = 0.02f;
    f.wheel(-1);
    EXPECT_EQ(s.value, 0.0f);
    EXPECT_EQ(f.reports.size(), 3u);
    EXPECT_EQ(f.reports.back(), (Report{2, 0}));

    // Drawn at 0.5 the fill ends at about 90 % (the name alone, at the left).
    s.value = 0.5f;
    s.boundValue = nullptr;
    s.valueFormat = "";
    f.redraw();
    const float y = f.rect().top + 8;
    EXPECT_TRUE(nearColor(f.pixel(f.xAt(0.85f), y), kFill));
    EXPECT_TRUE(nearColor(f.pixel(f.xAt(0.89f), y), kFill));
    EXPECT_TRUE(nearColor(f.pixel(f.xAt(0.91f), y), kBar));
    EXPECT_TRUE(nearColor(f.pixel(f.xAt(0.95f), y), kBar));
}

TEST(LightWeightSlider, PressAndDragOnAWideRange)
{
    Fixture f(0, 100, 80);
    f.slider().boundValue = &f.bound;
    // 37.6 % of the width gives 37; the drag moves on in whole numbers and ends with kind 2.
    f.press({f.at(0.376f), f.at(0.5f), f.at(0.623f)});
    EXPECT_EQ(f.reports, (std::vector<Report>{{1, 37}, {0, 50}, {0, 62}, {2, 62}}));
    EXPECT_EQ(f.bound, 62.0f);
    // A press that ends where it began reports no end; positions past the ends clamp.
    f.reports.clear();
    f.press({f.at(0.9f)});
    EXPECT_EQ(f.reports, (std::vector<Report>{{1, 90}}));
    f.reports.clear();
    f.press({f.at(0.5f), PPoint(f.rect().left - 50, 0), PPoint(f.rect().right + 50, 0)});
    EXPECT_EQ(f.reports, (std::vector<Report>{{1, 50}, {0, 0}, {0, 100}, {2, 100}}));

    // Shift at the press: the drag starts from the knob and moves at a fiftieth of the
    // pointer's speed.
    Fixture fine(0, 1000, 500);
    fine.press({fine.at(0.1f), fine.at(0.75f)}, 1, kModifierShift);
    // The knob is at 0.5; 50 pixels right at 1/50 is one pixel: 0.505 of the range.
    EXPECT_EQ(fine.reports, (std::vector<Report>{{0, 505}, {2, 505}}));
}

TEST(LightWeightSlider, WholeNumbersOnMinus4To4)
{
    Fixture f(-4, 4, 0);
    f.press({f.at(0.3f), f.at(0.55f), f.at(0.81f), f.at(0.99f)});
    // 0.3 -> -1.6 -> -2; 0.55 -> 0.4 -> 0; 0.81 -> 2.48 -> 2; 0.99 -> 3.92 -> 3
    EXPECT_EQ(f.reports, (std::vector<Report>{{1, -2}, {0, 0}, {0, 2}, {0, 3}, {2, 3}}));
    // A narrow range that is not -4..4 keeps fractions.
    Fixture narrow(-4, 5, 0);
    narrow.press({narrow.at(0.3f)});
    ASSERT_EQ(narrow.reports.size(), 1u);
    EXPECT_NEAR(narrow.reports[0].value, -1.3f, 1e-5);
}

TEST(LightWeightSlider, WheelSteps)
{
    struct Case {
        float minimum, maximum, value, delta, expected;
    };
    const std::vector<Case> cases = {
        {0, 100, 37, 1, 38},
        {0, 100, 37, -1, 36},
        {0, 100, 100, 1, 100},
        {0, 100, 37.5f, 1, 38},   // wide ranges are floored
        {0, 10, 2.5f, 1, 3.5f},   // narrower ones are not
        {0, 1, 0.5f, 1, 0.51f},
        {0, 1, 0.005f, -1, 0},
        {0, 1, 0.5f, 0, 0.51f},   // a delta of 0 counts as up
        {-4, 4, 0, -1, -1},
        {100, 0, 50, 1, 50.01f},  // reversed limits: a fine step, clamped either way
        {100, 0, 100, 1, 100},
    };
    for (const Case& c : cases) {
        Fixture f(c.minimum, c.maximum, c.value);
        f.wheel(c.delta);
        EXPECT_FLOAT_EQ(f.slider().value, c.expected) << c.minimum << ".." << c.maximum << " at " << c.value;
        ASSERT_EQ(f.reports.size(), 1u);
        EXPECT_EQ(f.reports[0].kind, 2);
    }
}

TEST(LightWeightSlider, OtherButtonsAndControl)
{
    struct Case {
        int32 buttons;
        uint32 modifiers;
        float expected;
    };
    const std::vector<Case> cases = {
        {2, 0, 50},                  // right click: the middle
        {4, 0, 50},                  // middle button too
        {2, kModifierControl, 100},  // Ctrl-right: the right end
        {1, kModifierControl, 0},    // Ctrl-left: the left end
    };
    for (const Case& c : cases) {
        Fixture f(0, 100, 37);
        f.press({f.at(0.8f)}, c.buttons, c.modifiers);
        EXPECT_EQ(f.slider().value, c.expected) << c.buttons << " " << c.modifiers;
        EXPECT_EQ(f.reports, (std::vector<Report>{{0, c.expected}}));
    }
    // With an other-button handler the slider stays and the handler hears (1, 0).
    Fixture f(0, 100, 37);
    std::vector<Report> other;
    f.slider().otherButtonHandler = [&other](UILightWeightSlider*, int32 kind, float v) { other.push_back({kind, v}); };
    f.press({f.at(0.8f)}, 2, kModifierControl);
    EXPECT_EQ(f.slider().value, 37.0f);
    EXPECT_EQ(other, (std::vector<Report>{{1, 0}}));
    EXPECT_TRUE(f.reports.empty());
}

TEST(LightWeightSlider, InactiveOutsideTheRange)
{
    Fixture f(0, 1, 5);
    UILightWeightSlider& s = f.slider();
    s.valueFormat = "%.2f";
    f.redraw();
    const float y = f.rect().top + 8;
    // 5 is past the right end: filled all along.
    EXPECT_TRUE(nearColor(f.pixel(f.xAt(0.6f), y), kFill));

    s.inactiveOutsideRange = true;
    EXPECT_EQ(std::string(s.ValueText().String()), "(empty)");
    f.redraw();
    // Empty and dimmed: the bar colour at half alpha over the host's background.
    const uint32 dimmed = f.pixel(f.xAt(0.4f), y);
    EXPECT_EQ(f.pixel(f.xAt(0.6f), y), dimmed);
    EXPECT_TRUE(nearColor(dimmed, 0xFF101060)) << std::hex << dimmed;

    f.press({f.at(0.3f), f.at(0.6f)});
    f.press({f.at(0.3f)}, 2);
    f.press({f.at(0.3f)}, 1, 0, 2);
    f.wheel(-1);
    EXPECT_EQ(s.value, 5.0f);
    EXPECT_TRUE(f.reports.empty());

    // Back inside the range it answers again.
    s.value = 0.5f;
    f.wheel(1);
    EXPECT_FLOAT_EQ(s.value, 0.51f);
}

TEST(LightWeightSlider, NameTextsAndDrawing)
{
    Fixture f(0, 10, 2.5f);
    UILightWeightSlider& s = f.slider();
    // Without a value format the name is the format; conversions that take no number print
    // as text.
    s.name = "%s gain %n %.1f";
    EXPECT_EQ(std::string(s.NameText().String()), "%s gain %n 2.5");
    s.name = "%d steps";
    EXPECT_EQ(std::string(s.NameText().String()), "2 steps");
    f.redraw();
    // With a value format the name shows as it is.
    s.valueFormat = "%.1f";
    s.name = "Pan %d";
    EXPECT_EQ(std::string(s.NameText().String()), "Pan %d");
    EXPECT_EQ(std::string(s.ValueText().String()), "2.5");

    // The texts stay within the bar's rows, the name on the left and the value on the right.
    s.name = "Mg";
    s.value = 8;
    f.redraw();
    PBitmap* surface = f.window->Surface();
    const PRect r = f.rect();
    // Yellow text: none of it in the white around the host.
    const PRect ink = InkBounds(*surface, [](uint32 pixel) {
        return (pixel >> 16 & 0xFF) > 0xC0 && (pixel >> 8 & 0xFF) > 0xA0 && (pixel & 0xFF) < 0x40;
    });
    ASSERT_TRUE(ink.IsValid());
    EXPECT_GE(ink.top, r.top);
    EXPECT_LE(ink.bottom, r.bottom);
    EXPECT_GE(ink.left, r.left + 3);
    EXPECT_LE(ink.right, r.right - 3);
    EXPECT_GT(ink.Width(), r.Width() / 2);
}

} // namespace
