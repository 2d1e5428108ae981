// The colour selector layers of UIColorControl: a callout beside the swatch holding a
// slider per component (HSV bytes, or OKLCH hue, chroma, lightness), each move handed to
// the control at once.
#include <algorithm>
#include <functional>
#include <memory>

#include "draw/UIColorManager.h"
#include "ui/layers/LayerBuilding.h"
#include "ui/values/UIColorControl.h"
#include "ui/values/UISliderControl.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/window/UILayer.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kWindowBackground = 0xF00000;
constexpr uint32 kUnresolvedFill = 0xFF888888;
constexpr float kArrowSize = 12;
constexpr float kSliderWidth = 256;
// A modal band layer that closes on a click outside it and is raised by one inside.
constexpr int32 kSelectorLayerFlags =
    LAYER_MODAL | LAYER_CLOSE_ON_OUTSIDE_CLICK | LAYER_RAISE_ON_CLICK | LAYER_UPPER_BAND;

UICalloutBackground* selectorCallout()
{
    uint32 fill = UIColorManager::Get()->GetColor(kWindowBackground);
    if (fill == kWindowBackground)
        fill = kUnresolvedFill;
    UICalloutBackground* callout = MakeStandardPanelBackground(fill, 0, false);
    callout->SetArrow(0, 0, kArrowSize);
    callout->SetSpacing(4);
    callout->SetMargins(18, 6, 6, 6);
    return callout;
}

// One slider of the selector. The change reaches the control only while the window still
// holds it: a settings page may be replaced under an open selector.
void addSlider(UIElement* callout, UIWindowBase* window, UIColorControl* control,
    const char* name, float maximum, const char* maxLabel, float value, uint8 style,
    int32 param1, int32 param2, const char* help, std::function<void(float)> apply)
{
    auto* slider = new UISliderControl(kSliderWidth, name, "%.0f", 0, maximum, "0", maxLabel,
        nullptr, 0);
    slider->SetValue(value, 3);
    slider->SetStyle(style, param1, param2);
    slider->SetHelpText(help);
    slider->SetChangeHandler([window, control, apply = std::move(apply)](UISliderControl* from,
                                 uint8) {
        if (window->HasElement(control))
            apply(from->Value());
    });
    callout->AddChild(slider);
}

// Places the callout with its arrow's tip on the anchor, kept inside the window's height,
// and opens it as a layer.
void openCallout(UICalloutBackground* callout, UIWindowBase* window, PPoint anchor)
{
    if (window->LockWindow()) {
        callout->CalculateLimits();
        float width, height;
        callout->GetPreferredSize(&width, &height);
        anchor.y = std::max(anchor.y, 0.0f);
        const float windowHeight = window->Bounds().Height();
        if (anchor.y + height > windowHeight)
            anchor.y = windowHeight - height;
        callout->MoveTo(anchor, false);
        callout->ResizeTo(width, height, false);
        callout->Layout(width, height);
        window->UnlockWindow();
    }
    // The arrow stays at the top of its side, even when the callout moved up.
    const layer_id id = window->AddLayer(callout, anchor - callout->ArrowTip(), 1,
        kSelectorLayerFlags, 0, false, window->LayerOption(), 0);
    if (id == 0) {
        delete callout;
        return;
    }
    window->Update();
}

uint32 withByte(uint32 packed, int32 shift, float value)
{
    const uint32 byte = uint32(std::clamp(int32(value), 0, 255));
    return (packed & ~(0xFFu << shift)) | byte << shift;
}

} // namespace

void UIColorControl::OpenHSVColorSelectorLayer(uint32 packedHSV, UIWindowBase* window,
    PPoint anchor, bool showSaturationAndBrightness, bool showTransparency, HSVHandler handler)
{
    if (window == nullptr)
        return;
    fSelectorHSV = packedHSV;
    UICalloutBackground* callout = selectorCallout();
    // Each slider replaces its byte of the colour being edited and hands on the whole.
    auto component = [this, handler](int32 shift) {
        return [this, handler, shift](float value) {
            fSelectorHSV = withByte(fSelectorHSV, shift, value);
            handler(this, fSelectorHSV);
        };
    };
    auto byteAt = [packedHSV](int32 shift) { return float((packedHSV >> shift) & 0xFF); };
    addSlider(callout, window, this, "Hue", 255, "255", byteAt(16), SLIDER_STYLE_HSV_HUE, 128,
        206, "Set hue", component(16));
    if (showSaturationAndBrightness) {
        addSlider(callout, window, this, "Saturation", 255, "255", byteAt(8), SLIDER_STYLE_FILL,
            0, 0, "Set saturation", component(8));
        addSlider(callout, window, this, "Brightness", 255, "255", byteAt(0),
            SLIDER_STYLE_BLACK_TO_WHITE, 0, 0, "Set brightness", component(0));
    }
    if (showTransparency)
        addSlider(callout, window, this, "Transparency", 255, "255", byteAt(24),
            SLIDER_STYLE_FILL, 0, 0, "Set transparency", component(24));
    openCallout(callout, window, anchor);
}

void UIColorControl::OpenHCLColorSelectorLayer(ui_hcl_color color, UIWindowBase* window,
    PPoint anchor, bool showChromaAndLightness, bool showTransparency, HCLHandler handler)
{
    if (window == nullptr)
        return;
    fSelectorHCL = color;
    UICalloutBackground* callout = selectorCallout();
    auto component = [this, handler](float ui_hcl_color::*field, float scale) {
        return [this, handler, field, scale](float value) {
            fSelectorHCL.*field = value * scale;
            handler(this, fSelectorHCL);
        };
    };
    addSlider(callout, window, this, "Hue", 360, "360", color.hue, SLIDER_STYLE_HCL_HUE, 0, 0,
        "Set hue", component(&ui_hcl_color::hue, 1));
    if (showChromaAndLightness) {
        addSlider(callout, window, this, "Chroma", 100, "100", color.chroma * 100,
            SLIDER_STYLE_FILL, 0, 0, "Set chroma", component(&ui_hcl_color::chroma, 0.01f));
        addSlider(callout, window, this, "Lightness", 100, "100", color.lightness * 100,
            SLIDER_STYLE_BLACK_TO_WHITE, 0, 0, "Set luminosity",
            component(&ui_hcl_color::lightness, 0.01f));
    }
    if (showTransparency)
        addSlider(callout, window, this, "Transparency", 100, "100", color.alpha * 100,
            SLIDER_STYLE_FILL, 0, 0, "Set transparency", component(&ui_hcl_color::alpha, 0.01f));
    openCallout(callout, window, anchor);
}
