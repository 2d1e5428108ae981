// UIColorControl: construction, the literal and token colours, the swatch's drawing and
// the press that opens the selector, and what a selector's change does.
#include "ui/values/UIColorControl.h"

#include <cmath>

#include "core/PMessage.h"
#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/DrawPanelFrame.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Flags of both pop-ups: the label follows the marked item.
constexpr uint32 kPopUpFlags = UIMenuField::MENUFIELD_RADIO | UIMenuField::MENUFIELD_SHOW_MARKED;
// Both borders are a quarter opaque, so the frame keeps a tint of the fill: white lightens a dark
// swatch, black darkens a light one, and a luminance of exactly 140 still takes the white.
constexpr uint32 kLightBorder = 0x40FFFFFF;
constexpr uint32 kDarkBorder = 0x40000000;
constexpr uint8 kBrightLuminance = 140;

// The starting menu has a single item, which BuildTokenMenu replaces when the pop-up opens in
// token mode. Its message has the same fields as those tokenMessage builds, and tokenChosen
// recognises the item by the name "Custom".
UIPopUp* menuWithCustom()
{
    auto* menu = new UIPopUp();
    PMessage message('colr');
    message.AddInt32("token", 0);
    message.AddString("name", "Custom");
    menu->AddItem(new UIMenuItem("Custom:", &message));
    return menu;
}

} // namespace

UIColorControl::UIColorControl(UIColorManager* colors, float swatchWidth, float swatchHeight,
    bool allowTransparency, bool withPopUps, bool horizontal, const char* caption,
    float popUpWidth)
    : UIElement(0, nullptr, 0, 0),
      fColors(colors),
      fAllowTransparency(allowTransparency),
      fHorizontal(horizontal),
      fSwatchWidth(swatchWidth),
      fSwatchHeight(swatchHeight),
      fWithPopUps(withPopUps)
{
    SetFlags(UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW);
    // A width of 0 means a disc, which needs a square as wide as it is high, so the layout
    // reserves the height in both directions.
    const float width = swatchWidth != 0 ? swatchWidth : swatchHeight;
    // Without pop-ups the constructor ends here and both pop-up pointers stay null, so code that
    // can run in this form has to test fWithPopUps before using them.
    if (!withPopUps) {
        SetSizeLimits(width, width, swatchHeight, swatchHeight, -2, -1);
        fPreferredWidth = width;
        fPreferredHeight = swatchHeight;
        return;
    }
    SetGroupType(horizontal ? 1 : 2);

    auto tokenChoice = [this](UIMenuField*, UIMenuItem* item) { tokenChosen(item); };
    fTokenPopUp = caption != nullptr
        ? new UIMenuField(RichText::Escape(caption).String(), nullptr, popUpWidth,
              menuWithCustom(), kPopUpFlags, tokenChoice)
        : new UIMenuField(kPopUpFlags, tokenChoice);
    if (caption == nullptr)
        fTokenPopUp->SetMenu(menuWithCustom());
    fTokenPopUp->SetUserData(this);
    fTokenPopUp->SetHelpText(
        "Set color, or use another color with an optional transformation.\n"
        "Please avoid circular dependency.");

    // A placeholder until SetColorToken installs the handler that refills this menu at each
    // opening.
    auto* transformations = new UIPopUp();
    transformations->AddItem(new UIMenuItem("No Change", uint32('none')));
    transformations->AddSeparator();
    fTransformationPopUp = new UIMenuField(nullptr, "+", -1, transformations, kPopUpFlags,
        [this](UIMenuField*, UIMenuItem* item) { TransformationChosen(item); });
    fTransformationPopUp->SetUserData(this);
    fTransformationPopUp->SetHelpText(
        "It is possible to apply one tranformation on the source color.");

    // The spacer draws nothing itself; it holds the room in which Draw paints the swatch. It has
    // to come after both pop-ups, because SwatchRect finds the swatch by adding up their sizes.
    auto* spacer = new UIElement(PRect(0, 0, width, swatchHeight), nullptr, 0, width, width,
        swatchHeight, swatchHeight, -2, 0);
    AddChild(fTokenPopUp);
    AddChild(fTransformationPopUp);
    AddChild(spacer);
}

UIColorControl::~UIColorControl() = default;

// The values are read at the next press, so a selector already open keeps its own. SetHueOnlyHCL
// sets the same fHueOnly flag, so the later of the two calls decides it for both modes.
void UIColorControl::SetHueOnly(bool hueOnly, int32 fixedSaturation, int32 fixedValue)
{
    fHueOnly = hueOnly;
    fFixedSaturation = fixedSaturation;
    fFixedValue = fixedValue;
}

void UIColorControl::SetHueOnlyHCL(bool hueOnly, float fixedChroma, float fixedLightness)
{
    fHueOnly = hueOnly;
    fFixedChroma = fixedChroma;
    fFixedLightness = fixedLightness;
}

// Ends token mode: from here on the selector changes this control's own colour and no longer the
// manager's entry. HCL mode has to be set beforehand, since fHCLColor, which CurrentColor then
// reads, is brought in line only in that mode.
void UIColorControl::SetColor(uint32 color, bool invalidate)
{
    {
        const OptionalWindowLock lock(Window());
        fColorValue = color;
        if (fHCLMode)
            fHCLColor = ColorToHCL(color);
        fTokenMode = false;
    }
    if (invalidate)
        Invalidate();
}

void UIColorControl::SetHCLColor(ui_hcl_color color, bool invalidate)
{
    {
        const OptionalWindowLock lock(Window());
        fHCLColor = color;
        fColorValue = HCLToColor(color);
        fTokenMode = false;
    }
    if (invalidate)
        Invalidate();
}

// In token mode without HCL the result is the token's id and not a colour, which is why Draw and
// MouseDown ask the manager first.
uint32 UIColorControl::CurrentColor() const
{
    return fHCLMode ? HCLToColor(fHCLColor) : fColorValue;
}

void UIColorControl::SetSwatchSize(float width, float height)
{
    fSwatchWidth = width;
    fSwatchHeight = height;
}

PRect UIColorControl::SwatchRect(bool forPress) const
{
    const PRect frame = Frame();
    float left = frame.left;
    float top = frame.top;
    // Two gaps are counted, one after each pop-up: with pop-ups 100 and 40 wide and a spacing of
    // 4, the swatch starts 148 to the right of the frame's edge.
    if (fWithPopUps && fHorizontal)
        left += fTokenPopUp->Frame().Width() + fTransformationPopUp->Frame().Width() + 2 * Spacing();
    if (fWithPopUps && !fHorizontal)
        top += fTokenPopUp->Frame().Height() + fTransformationPopUp->Frame().Height() + 2 * Spacing();
    // For a disc the drawing rectangle has no width, and Draw takes only its left, top and bottom.
    // A press needs an area to hit, so it gets the swatch height as width.
    const float width = fSwatchWidth == 0 && forPress ? fSwatchHeight : fSwatchWidth;
    const float height = fHorizontal ? frame.Height() : fSwatchHeight;
    return PRect(left, top, left + width, top + height);
}

void UIColorControl::Draw(PBitmap& bitmap, PRect)
{
    // The token is looked up at each drawing, so a change made to it in the manager shows at the
    // next redraw without this control storing anything.
    const uint32 resolved = fTokenMode ? fColors->GetColor(fColorValue) : CurrentColor();
    // Drawn opaque even when the colour is not: 0x40FF0000 shows as full red.
    const uint32 color = resolved | 0xFF000000;
    const PRect swatch = SwatchRect(false);
    if (fSwatchWidth != 0) {
        PBitmap::FillRect(bitmap, swatch, 0, color);
        const uint32 border = BlendColors(color,
            ColorLuminance(color) <= kBrightLuminance ? kLightBorder : kDarkBorder);
        PBitmap::FrameRect(bitmap, swatch, 0, border);
        return;
    }
    // A disc: a panel as wide as high, rounded by half its height.
    const PRect disc(swatch.left, swatch.top, swatch.left + fSwatchHeight, swatch.bottom);
    // The radius is half the height less one, rounded down: 8 for a height of 17, 7 for a height
    // of 16.
    DrawPanelFrame(&bitmap, disc, 1, 0xFF000000, int32(std::floor((fSwatchHeight - 1) / 2)),
        color, 1, false, false, 3);
}

void UIColorControl::MouseDown(PPoint point, uint32, int32, uint32)
{
    const PRect swatch = SwatchRect(true);
    if (!swatch.Contains(point))
        return;
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    const uint32 resolved = fTokenMode ? fColors->GetColor(fColorValue) : CurrentColor();
    uint32 packed = RGBToPackedHSV(resolved);
    // The layer's arrow points at the middle of the swatch's right edge.
    const PPoint anchor(swatch.right, swatch.top + std::floor(swatch.Height() / 2));
    if (fHCLMode) {
        ui_hcl_color color = fHCLColor;
        // Only the local copy gets the fixed values; the stored colour stays as it is until the
        // selector reports a choice.
        if (fHueOnly) {
            color.chroma = fFixedChroma;
            color.lightness = fFixedLightness;
        }
        OpenHCLColorSelectorLayer(color, window, anchor, !fHueOnly, fAllowTransparency,
            [](UIColorControl* control, ui_hcl_color chosen) { control->hclChosen(chosen); });
        return;
    }
    // Keeps the two upper bytes, alpha and hue, and replaces saturation and value: 0xFF5A1020 with
    // both fixed at 128 becomes 0xFF5A8080.
    if (fHueOnly)
        packed = (packed & 0xFFFF0000) | uint32(fFixedSaturation & 0xFF) << 8 | (fFixedValue & 0xFF);
    OpenHSVColorSelectorLayer(packed, window, anchor, !fHueOnly, fAllowTransparency,
        [](UIColorControl* control, uint32 chosen) { control->hsvChosen(chosen); });
}

// Runs for each change the selector reports, so a drag of a slider comes through here many times.
void UIColorControl::hsvChosen(uint32 packedHSV)
{
    {
        const OptionalWindowLock lock(Window());
        if (!fAllowTransparency)
            packedHSV |= 0xFF000000;
        // Writing a colour to the token ends any link it had, so the pop-ups have to go back to
        // "Custom".
        if (fTokenMode) {
            fColors->SetColorAsHSV(fColorValue, packedHSV);
            showCustom();
        } else {
            fColorValue = PackedHSVToColor(packedHSV);
        }
    }
    // Called after the lock's scope has ended and before the redraw, so a colour that the handler
    // sets on this control is the one drawn.
    if (fChangeHandler)
        fChangeHandler(this);
    showChange();
}

void UIColorControl::hclChosen(ui_hcl_color color)
{
    {
        const OptionalWindowLock lock(Window());
        if (!fAllowTransparency)
            color.alpha = 1;
        if (fTokenMode) {
            fColors->SetColorHCL(fColorValue, color);
            showCustom();
        } else {
            // A literal colour is kept in both forms, so that CurrentColor gives the same colour
            // whether or not HCL mode is on.
            fHCLColor = color;
            fColorValue = HCLToColor(color);
        }
    }
    if (fChangeHandler)
        fChangeHandler(this);
    showChange();
}

void UIColorControl::showChange()
{
    // Outside a window there is nothing to redraw; the change is already stored and the next Draw
    // picks it up.
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    if (fTokenMode)
        window->Invalidate(window->Bounds());
    else
        Invalidate();
    window->Update();
}
