// Sliders and colour controls in a real SDL window on a private Xvfb server: sliders of
// each style, a range slider, a slider pair and a column of colour controls editing theme
// tokens. xdotool drags a slider (its value text follows), clicks a swatch (the selector
// opens beside it, its arrow at the swatch) and drags the selector's hue slider (the
// swatch and the sliders drawn with that token change at once). Screenshots are written
// for a person to look at (value-controls.png and color-selector.png beside the
// test program).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/SystemTime.h"
#include "draw/ColorHSV.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "tests/values/XdotoolDrag.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/values/UIColorControl.h"
#include "ui/values/UISliderControl.h"
#include "ui/values/UISliderPair.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/window/UILayer.h"

// SDL's X11 driver and the D-Bus library it starts keep a few allocations past SDL_Quit;
// the address sanitizer's leak check leaves them out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libdbus-1\nleak:libasan.so\n";
}

namespace {

constexpr const char* kTitle = "Value controls";
constexpr uint32 kSelectedRange = 0xE50000;
constexpr float kSliderWidth = 300;

// The page background, drawn with the window background token as the settings pages are.
class Page : public UIElement {
public:
    Page() : UIElement(2, "page", 1, 0)
    {
        SetFlags(Flags() | UI_WILL_DRAW);
        SetSpacing(6);
        SetMargins(12, 12, 12, 12);
    }
    void Draw(PBitmap& bitmap, PRect) override
    {
        PBitmap::FillRect(bitmap, Frame().Intersection(bitmap.ClipRect()), 0,
            UIColorManager::Get()->GetColor(0xF00000));
    }
};

struct Controls {
    UISliderControl* gain = nullptr;
    std::vector<UIColorControl*> swatches;
};

UIElement* buildPage(Controls& controls)
{
    auto* page = new Page();
    auto* left = new UIElement(2, "sliders", 0, 0);
    left->SetSpacing(6);
    controls.gain = new UISliderControl(kSliderWidth, "Soundfont gain", "%.0f %%", 0, 200,
        "0%", "200%", nullptr, 0);
    controls.gain->SetValue(100, 3);
    left->AddChild(controls.gain);
    struct Styled {
        const char* name;
        uint8 style;
        int32 param1;
        int32 param2;
        float value;
    };
    const Styled styled[] = {
        {"Hue", SLIDER_STYLE_HSV_HUE, 128, 206, 40},
        {"Brightness", SLIDER_STYLE_BLACK_TO_WHITE, 0, 0, 70},
        {"Shaded", SLIDER_STYLE_SHADED, 0, 0, 55},
        {"Level", SLIDER_STYLE_LEVEL, 0, int32(0xFF303030), 35},
        {"Two ends", SLIDER_STYLE_TWO_ENDS, 0, 0, 30},
        {"HCL hue", SLIDER_STYLE_HCL_HUE, 0, 0, 60},
    };
    for (const Styled& s : styled) {
        auto* slider = new UISliderControl(kSliderWidth, s.name, "%.0f", 0, 100, nullptr,
            nullptr, nullptr, 0);
        slider->SetStyle(s.style, s.param1, s.param2);
        if (s.style == SLIDER_STYLE_TWO_ENDS) {
            slider->SetComplementMode(true);
            slider->SetFormats("Left: %.0f", "Right: %.0f");
            slider->SetValue2(25, 3);
        }
        slider->SetValue(s.value, 3);
        left->AddChild(slider);
    }
    auto* range = new UISliderControl(kSliderWidth, "Range", "%.1f", 0, 10, "LO", "HI", nullptr, 0);
    range->SetRangeMode(true);
    range->SetValues(2.5f, 7);
    left->AddChild(range);
    auto* pair = new UISliderPair(kSliderWidth, "Attack: %.0f", "Release: %.0f", 0, 100, nullptr);
    pair->SetValue(30);
    pair->SetValue2(20);
    left->AddChild(pair);

    auto* right = new UIElement(2, "colors", 0, 0);
    right->SetSpacing(4);
    for (uint32 token : {kSelectedRange, 0xE40000u, 0xF30000u, 0xF00000u}) {
        auto* swatch = new UIColorControl(UIColorManager::Get(), 0, 18, false, true, true,
            "Color", 150);
        swatch->SetColorToken(token);
        controls.swatches.push_back(swatch);
        right->AddChild(swatch);
    }
    auto* row = new UIElement(1, "row", 1, 0);
    row->SetSpacing(20);
    // The swatches first: their selector opens to their right.
    row->AddChild(right);
    row->AddChild(left);
    page->AddChild(row);
    return page;
}

std::string number(float value)
{
    return std::to_string(int32(std::lround(value)));
}

template <class Read> auto locked(UIWindowSDL* window, Read read)
{
    window->LockWindow();
    auto value = read();
    window->UnlockWindow();
    return value;
}

void useValueControls(const X11Application& app)
{
    FontManager::Get()->LoadBuiltinFont();
    auto* window = new UIWindowSDL(PRect(20, 20, 820, 420), "values", kTitle, 0, 0, nullptr,
        PApplication::Current());
    Controls controls;
    UIElement* page = buildPage(controls);
    window->LockWindow();
    window->SetRootElement(page, false, true, false);
    window->UnlockWindow();
    window->Show();
    ASSERT_TRUE(app.WaitForWindow(kTitle));
    Snooze(500000);

    // A drag along the gain slider: the value and its text follow the pointer.
    const PRect gain = locked(window, [&] { return controls.gain->Frame(); });
    const PPoint from(gain.left + 40, gain.top + gain.Height() / 2);
    const PPoint to(gain.left + 1 + 0.75f * gain.Width(), from.y);
    ASSERT_EQ(app.Command(XdotoolDragCommand(window, from, to)), 0);
    EXPECT_TRUE(WaitUntil([&] { return !controls.gain->IsTracking(); }));
    EXPECT_NEAR(locked(window, [&] { return controls.gain->Value(); }), 150, 1);
    EXPECT_TRUE(WaitUntil([&] {
        return locked(window, [&] {
            return std::string(controls.gain->ShownValueText())
                == "Soundfont gain: " + number(controls.gain->Value()) + " %";
        });
    })) << locked(window, [&] { return std::string(controls.gain->ShownValueText()); });
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot(kTitle, "value-controls"));

    // A click on the first swatch opens the selector beside it, the arrow at the swatch.
    UIColorControl* swatch = controls.swatches[0];
    const PRect swatchRect = locked(window, [&] { return swatch->SwatchRect(true); });
    const PPoint swatchOnScreen =
        window->ConvertToScreen(PPoint(swatchRect.left + 9, swatchRect.top + 9));
    ASSERT_EQ(app.Command({"xdotool", "mousemove", "--sync", number(swatchOnScreen.x),
                  number(swatchOnScreen.y), "click", "1"}),
        0);
    ASSERT_TRUE(WaitUntil([&] { return locked(window, [&] { return window->CountLayers(); }) == 1; }));
    auto* callout = locked(window, [&] {
        return dynamic_cast<UICalloutBackground*>(window->LayerAt(0)->element);
    });
    ASSERT_NE(callout, nullptr);
    const PPoint tip = locked(window, [&] { return callout->Frame().LeftTop() + callout->ArrowTip(); });
    EXPECT_EQ(tip, PPoint(swatchRect.right, swatchRect.top + std::floor(swatchRect.Height() / 2)));

    // Dragging its hue slider recolours the token: the swatch and the sliders' fill at once.
    auto* hue = locked(window, [&] { return dynamic_cast<UISliderControl*>(callout->ChildAt(0)); });
    ASSERT_NE(hue, nullptr);
    // The drags set the sliders and the token on the mouse thread, under the window's lock.
    const uint32 before = locked(window, [&] { return UIColorManager::Get()->GetColor(kSelectedRange); });
    const PRect hueFrame = locked(window, [&] { return hue->Frame(); });
    const float hueNow = locked(window, [&] { return hue->Value(); });
    const PPoint hueFrom(hueFrame.left + 1 + hueNow / 255 * hueFrame.Width(), hueFrame.top + 6);
    const float hueTarget = hueNow < 128 ? hueNow + 100 : hueNow - 100;
    const PPoint hueTo(hueFrame.left + 1 + hueTarget / 255 * hueFrame.Width(), hueFrame.top + 6);
    ASSERT_EQ(app.Command(XdotoolDragCommand(window, hueFrom, hueTo)), 0);
    EXPECT_TRUE(WaitUntil([&] { return !hue->IsTracking(); }));
    const uint32 after = locked(window, [&] { return UIColorManager::Get()->GetColor(kSelectedRange); });
    EXPECT_NE(after, before);
    EXPECT_NEAR(float((RGBToPackedHSV(after) >> 16) & 0xFF), hueTarget, 3);
    // The drawn pixels: the swatch's centre and the gain slider's fill.
    auto pixelAt = [&](PPoint point) {
        return locked(window, [&] {
            PBitmap* surface = window->Surface();
            return surface->GetPixel(int32(point.x), int32(point.y)) & 0xFFFFFF;
        });
    };
    // Right of the value text, left of the knob at 150 of 200.
    const PPoint fillPoint(gain.left + 0.7f * gain.Width(), gain.top + gain.Height() / 2);
    const PPoint swatchCentre(swatchRect.left + 9, swatchRect.top + 9);
    // The disc's gradient and the panels' blending move a channel a little.
    auto near = [](uint32 a, uint32 b, int32 tolerance) {
        for (int32 shift : {0, 8, 16}) {
            if (std::abs(int32((a >> shift) & 0xFF) - int32((b >> shift) & 0xFF)) > tolerance)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(WaitUntil([&] {
        return near(pixelAt(swatchCentre), after, 24) && near(pixelAt(fillPoint), after, 2);
    })) << std::hex << pixelAt(swatchCentre) << " " << pixelAt(fillPoint) << " " << after;
    Snooze(300000);
    EXPECT_TRUE(app.Screenshot(kTitle, "color-selector"));
    window->LockWindow();
    UIColorManager::Get()->SetColor(kSelectedRange, before);
    window->UnlockWindow();
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(ValueControlsOnX11, DragsAndTheColourSelectorChangeWhatIsDrawn)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    app.Run([&] { useValueControls(app); });
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
