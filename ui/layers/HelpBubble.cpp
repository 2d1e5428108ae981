// HelpBubble: building, placing, fading in and closing the help layer.
#include "ui/layers/HelpBubble.h"

#include <algorithm>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/layers/LayerBuilding.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIRoundedBackground.h"
#include "ui/window/UIWindowBase.h"

namespace {

// The constructor builds a detached background around a label or the given element, measures it,
// shifts it to fit the window and hands it over as a layer at opacity 0. From then on fLayer ties
// the object to that layer: the constructor starts the fade-in on it, and Close drops it at once
// or fades it out. When the window gives no layer, the background is deleted and fLayer stays 0.
constexpr uint32 kHelpBackground = 0xfd0000;
constexpr uint32 kHelpText = 0xfe0000;
constexpr int64 kFadeTime = 300000;

} // namespace

HelpBubble::HelpBubble(UIWindowBase* window, PPoint at, const char* text, UIElement* element)
    : fWindow(window)
{
    UIColorManager* colors = UIColorManager::Get();
    const uint32 token = colors->GetColor(kHelpBackground);
    // The fill is made opaque because the token's alpha becomes the layer's final opacity below:
    // an alpha byte of 0xcc gives 204 / 255 = 0.8.
    const uint32 fill = token | 0xff000000;
    fBackground = new UIRoundedBackground(BlendColors(fill, 0x20ffffff), fill, true);
    fBackground->fRadius = 6;
    fBackground->fBorderColor = 0x80ffffff;
    fBackground->fBorderKind = 2;
    fBackground->SetGroupType(2);
    if (text != nullptr) {
        fBackground->AddChild(new UILabel(text, nullptr, colors->GetColor(kHelpText), true));
        const float margin = UIScale(0.8f);
        fBackground->SetMargins(margin, margin, margin, margin);
        delete element; // the text is shown instead
    } else if (element != nullptr) {
        fBackground->AddChild(element);
    }
    const PPoint size = SizeToPreferred(fBackground);
    const float width = size.x, height = size.y;
    const PRect bounds = window->Bounds();
    fTopLeft = PPoint(std::max(at.x, 0.0f), std::max(at.y, 0.0f));
    // With a right edge of 800, a width of 200 and at.x 700 the left becomes 600; a bubble wider
    // than the window starts at 0.
    if (fTopLeft.x + width > bounds.right)
        fTopLeft.x = std::max(bounds.right - width, 0.0f);
    if (fTopLeft.y + height > bounds.bottom)
        fTopLeft.y = std::max(bounds.bottom - height, 0.0f);
    fLayer = window->AddLayer(fBackground, fTopLeft, 0,
        LAYER_CLICK_THROUGH | LAYER_PASS_OUTSIDE_CLICK | LAYER_UPPER_BAND, 0, false,
        window->LayerOption(), 0);
    if (fLayer == 0) {
        delete fBackground;
        fBackground = nullptr;
        return;
    }
    window->AnimateLayer(fLayer, kFadeTime, true, 0, float(token >> 24) / 255.0f, false,
        false, PRect(), PRect(), false, false, true);
}

void HelpBubble::Close(bool atOnce)
{
    if (atOnce) {
        fWindow->CloseLayer(fLayer, true, true);
        return;
    }
    float opacity = 0;
    // The fade-out starts from the opacity reached so far, so closing in the middle of the fade-in
    // makes no jump.
    if (fWindow->GetLayerInfo(fLayer, nullptr, &opacity, nullptr, nullptr) == nullptr)
        return;
    fWindow->AnimateLayer(fLayer, kFadeTime, true, opacity, 0, false, false, PRect(),
        PRect(), true, true, true);
}
