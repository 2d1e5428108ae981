// UIButton's prepared looks: icon buttons, inert icons, the round-highlight scheme and
// flat toolbar buttons.
#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UIButton.h"

namespace {

constexpr uint32 kSVGButtonColor = 0xA00000;
constexpr uint32 kSVGButtonSelectedColor = 0xA10000;
constexpr uint32 kGlobalSelectionActive = 0xF10000;
constexpr uint32 kLightRed = 0xFFFF6060;

// Answers 0 while no font manager exists, so sizes derived from it shrink to the caller's own
// offset.
float defaultLineHeight()
{
    FontManager* fonts = FontManager::Exists();
    return fonts != nullptr ? fonts->LineHeight(nullptr, nullptr) : 0;
}

// Sizes below 8 are offsets from the default line height, larger ones are pixels. With a line
// height of 17, size 0 gives 17 and -2 gives 15; at scale 1.5 the 17 becomes 25.5 and rounds to
// 26.
int32 iconSize(int32 size, float scale)
{
    if (size < 8)
        size = int32(defaultLineHeight() + float(size));
    if (scale != 1.0f)
        size = int32(float(size) * scale + 0.5f);
    return size;
}

} // namespace

// Assigns the whole flag word and kind, so button flags set earlier are lost; add further flags
// after this call. A colour of 0 picks the default.
void UIButton::SetIconButton(int32 iconCode, int32 onIconCode, bool momentary,
    const char* helpText, int32 size, float scale, uint32 colour, uint32 onColour)
{
    fButtonFlags = momentary ? BUTTON_FIRE_ON_RELEASE : BUTTON_TOGGLE;
    fKind = BUTTON_KIND_ICON_NO_FACE;
    size = iconSize(size, scale);
    const uint32 colourUsed = colour != 0 ? colour
                                          : UIColorManager::Get()->GetColor(kSVGButtonColor);
    // Without a normal icon the earlier bitmaps stay as they were, yet the button still takes the
    // new size below.
    if (PBitmap* normal = GetIcon(uint32(iconCode), colourUsed, size, 0)) {
        PBitmap* disabled = nullptr;
        uint32 onColourUsed = onColour != 0 ? onColour : kSVGButtonSelectedColor;
        // These two codes are special: the first gets a disabled picture, the second turns light
        // red when on, even if the caller gave an onColour.
        if (iconCode == 'flsh')
            // A quarter darker.
            disabled = GetIcon('flsh', BlendColors(colourUsed, 0x40000000), size, 0);
        else if (iconCode == 'clea')
            onColourUsed = kLightRed;
        fNormalBitmap = normal;
        fOnBitmap = GetIcon(uint32(onIconCode), onColourUsed, size, 0);
        fDisabledBitmap = disabled;
    }
    SetFixedWidth(float(size));
    SetFixedHeight(float(size));
    SetSizeLimits(-1, -1, -1, -1, kKeepWeight, 0.5f);
    if (helpText != nullptr)
        SetHelpText(helpText);
}

// BUTTON_INERT makes MouseDown return at once, and BUTTON_TOGGLE keeps MouseMoved from changing
// the value as the mouse passes.
void UIButton::SetStaticIcon(int32 iconCode, int32 size, float scale, uint32 colour)
{
    fButtonFlags = BUTTON_TOGGLE | BUTTON_INERT;
    fKind = BUTTON_KIND_ICON_NO_FACE;
    size = iconSize(size, scale);
    const uint32 colourUsed = colour != 0 ? colour
                                          : UIColorManager::Get()->GetColor(kSVGButtonColor);
    if (PBitmap* icon = GetIcon(uint32(iconCode), colourUsed, size, 0)) {
        // The other two pictures are cleared, so none from an earlier SetIconButton can show.
        fNormalBitmap = icon;
        fOnBitmap = nullptr;
        fDisabledBitmap = nullptr;
    }
    SetFixedWidth(float(size));
    SetFixedHeight(float(size));
    SetSizeLimits(-1, -1, -1, -1, kKeepWeight, 0.5f);
}

void UIButton::SetRoundHighlight(uint32 colour, int32 radius, bool keepOnFace)
{
    fKind &= ~0x80;
    // A colour of 2 means keep the present hover colour.
    if (colour != 2)
        fHoverColor = colour;
    fFaceColor = 0;
    fDisabledFaceColor = 0;
    if (!keepOnFace)
        fOnFaceColor = 0;
    // A negative radius asks for half the default line height, rounded down: 17 gives 8.
    if (radius < 0)
        radius = int32(std::floor(defaultLineHeight() * 0.5f));
    fButtonFlags |= BUTTON_ROUND_HIGHLIGHT;
    SetEdge(0, 0, radius);
    SetSelectedEdge(0, 0, radius);
    fShading = fOnShading = 0;
}

void UIButton::SetFlatStyle(const char* helpText)
{
    fFaceColor = fOnFaceColor = fDisabledFaceColor = 0;
    fKind &= ~0x80;
    fHoverColor = kGlobalSelectionActive;
    FontManager* fonts = FontManager::Exists();
    const float textHeight = fonts != nullptr ? fonts->TextHeight(nullptr) : 0;
    // A quarter of the padded text height: 16 gives 18 >> 2 = 4. Without a font manager the result
    // is 0.
    int32 radius = int32(textHeight + 2) >> 2;
    if (radius < 0)
        radius = int32(std::floor(defaultLineHeight() * 0.5f));
    fButtonFlags |= BUTTON_ROUND_HIGHLIGHT;
    SetEdge(0, 0, radius);
    SetSelectedEdge(0, 0, radius);
    fShading = fOnShading = 0;
    ClearLayoutRules();
    SetSizeLimits(32, 64000, 10, textHeight + 2, 0, 0);
    fKind = BUTTON_KIND_FLAT;
    // The element's flags are a separate word from the button flags in fButtonFlags, hence the
    // qualified calls; the others are kept.
    UIElement::SetFlags(UIElement::Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
    SetHelpText(helpText);
}
