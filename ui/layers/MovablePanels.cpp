// UIWindowBase's movable panels: the titled panel body with its close button, and the
// movable, resizable panel built on it.
#include <cmath>

#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "ui/layers/LayerBuilding.h"
#include "ui/layers/PanelButtons.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIRoundedBackground.h"
#include "ui/window/UIWindowBase.h"

namespace {

// PrepareBackgroundWithTitle stacks an optional header row and the content in a rounded background
// and returns it sized but not yet in a layer. OpenStandardMovableLayer puts such a background
// into a movable, resizable layer and gives back its id. The close button works out its target
// when pressed, from the window it then sits in, so the panel can be built before any layer
// exists.
constexpr uint32 kNormalText = 0xf30000;
constexpr uint32 kButtonHover = 0xa30000;

UIButton* closeButton(int32 size, bool quitsWindow)
{
    auto* button = new UIButton("X", [quitsWindow](UIButton* pressed) {
        // The window is looked up at the press, since the button has none while the panel is being
        // built. When it is to quit the window, a message is posted to it; in the other cases just
        // the panel around the button closes.
        UIWindowBase* window = pressed->Window();
        if (quitsWindow && window != nullptr)
            window->PostMessage(PMessage('_QRQ'));
        else
            ClosePanelOf(pressed);
    });
    button->SetIconButton('clea', 'clea', true, "Close", size, 1.2f, 0, 0xffff4040);
    button->SetRoundHighlight(kButtonHover, size / 2, false);
    float minW, maxW, minH, maxH, weight;
    // The limits are read and written back unchanged, because SetSizeLimits takes them together
    // with the last value, the one being set here.
    button->GetSizeLimits(&minW, &maxW, &minH, &maxH, &weight, nullptr);
    button->SetSizeLimits(minW, maxW, minH, maxH, weight, 0.5f);
    return button;
}

} // namespace

UIRoundedBackground* UIWindowBase::PrepareBackgroundWithTitle(bool closeQuitsWindow,
    UIElement* content, const char* title, bool withCloseButton, bool sizeGrip,
    bool dragsWindow, uint32 color1, uint32 color2, int32 cornerRadius, uint32 borderColor,
    int32 borderWidth)
{
    // A color2 of 0 selects the constructor with a single colour.
    auto* background = color2 != 0 ? new UIRoundedBackground(color1, color2, true)
                                    : new UIRoundedBackground(color1, 0);
    background->fRadius = cornerRadius;
    background->SetSpacing(0);
    background->SetMargins(1, 0, 1, 0);
    background->fBorderColor = borderColor;
    background->fBorderKind = 1;
    background->fBorderWidth = float(borderWidth);
    background->SetGroupType(2);
    background->fSizeGrip = sizeGrip;
    if (dragsWindow) {
        background->fWindowHandle = true;
        // The new flag is added to the flags already set, so those stay in force.
        background->SetFlags(background->Flags() | UI_REQUIRES_MOUSE_DOWN_EVENTS);
    }
    if (withCloseButton || title != nullptr) {
        // This reference must last until the label has been made with the font; it is given back
        // at the end of the block.
        FontReference font(FontManager::Get()->SmallBoldFont());
        auto* header = new UIElement(1, nullptr, 0, 0);
        if (withCloseButton) {
            // The button follows the title font: a height of 18 gives floor(14.4) = 14 pixels.
            // Without a font the size is 0.
            const int32 size = font != nullptr
                ? int32(std::floor(0.8f * float(font->GetHeight(nullptr, nullptr, nullptr))))
                : 0;
            header->AddChildQuietly(closeButton(size, closeQuitsWindow));
        }
        if (title != nullptr)
            header->AddChildQuietly(new UILabel(title, font.get(), kNormalText, true));
        // The button and the title must both be in the header before its size is fixed, as the
        // preferred size comes from them.
        header->FixSizeToPreferred();
        background->AddChildQuietly(header);
    }
    if (content != nullptr)
        background->AddChildQuietly(content);
    SizeToPreferred(background, true);
    return background;
}

layer_id UIWindowBase::OpenStandardMovableLayer(PPoint at, UIElement* content,
    const char* title, bool withCloseButton, bool sizeGrip, uint32 color1, uint32 color2,
    int32 cornerRadius, uint32 borderColor, int32 borderWidth)
{
    // An absent second colour is replaced by the first, so the panel is filled with color1
    // throughout.
    UIRoundedBackground* panel = PrepareBackgroundWithTitle(false, content, title,
        withCloseButton, sizeGrip, false, color1, color2 != 0 ? color2 : color1, cornerRadius,
        borderColor, borderWidth);
    panel->MoveTo(at, false);
    // Asking for a close button also lets a click outside close the panel.
    const layer_id id = AddLayer(panel, at, 1.0f,
        LAYER_MOVABLE | LAYER_RESIZABLE | LAYER_RAISE_ON_CLICK
            | (withCloseButton ? LAYER_CLOSE_ON_OUTSIDE_CLICK : 0),
        0, false, LayerOption(), 0);
    // No layer has taken the panel over, so it has to be deleted here.
    if (id == 0) {
        delete panel;
        return 0;
    }
    Update();
    return id;
}
