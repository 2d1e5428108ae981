// UILabel: construction, measuring, wrapping, drawing with shadows, hover and clicks.
#include "ui/widgets/UILabel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/UIColorManager.h"
#include "ui/widgets/TextLine.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kLabelColor = 0xff0000;
constexpr uint32 kLabelFlags = UI_WILL_DRAW | UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE
    | UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT;
// A shadow style 1 label of this grey turns light over a dark background.
constexpr uint32 kAdaptiveGrey = 0xff787878;

} // namespace

UILabel::UILabel(const char* text, PFont* font, uint32 color, bool fullLineHeight)
    : UIElement(PRect(0, 0, 64, 10), nullptr, kLabelFlags, 1, 64000, 1, 64000, -2, 0),
      fFullLineHeight(fullLineHeight)
{
    initLabel(text, font, color, kLabelFlags);
}

UILabel::UILabel(const char* text, bool fullLineHeight)
    : UILabel(text, nullptr, kLabelColor, fullLineHeight)
{
}

UILabel::UILabel(const char* text, uint32 color, int32 shadowStyle, uint32 shadowColor,
    PFont* font, uint32 flags)
    : UIElement(PRect(0, 0, 64, 10), nullptr, flags | UI_WILL_DRAW, 1, 64000, 1, 64000, -2, 0),
      fShadowColor(shadowColor), fShadowStyle(shadowStyle)
{
    initLabel(text, font, color, flags | UI_WILL_DRAW);
}

UILabel::~UILabel() = default;

void UILabel::initLabel(const char* text, PFont* font, uint32 color, uint32 flags)
{
    fColor = color;
    fText = std::make_unique<RichText>(text, font, color);
    if ((flags & (UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE)) != 0)
        ResetPreferredSize();
}

bool UILabel::sizeFollowsText() const
{
    return (Flags() & (UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE)) != 0;
}

void UILabel::ResetPreferredSize()
{
    fText->InvalidateLayout();
    if (fWrapWidth > 0)
        fText->SetWrapWidth(fWrapWidth == 1 ? int32(Frame().Width()) : fWrapWidth);
    int32 width = 0;
    int32 height = 0;
    fText->Size(&width, &height);
    if (fFullLineHeight)
        height = FullLineTextHeight(fText->Font(), height);
    SetMeasuredSize(float(width), float(height));
    if (fFixedWidth != 0)
        fPreferredWidth = fFixedWidth;
    if (fFixedHeight != 0)
        fPreferredHeight = fFixedHeight;
    ApplyLimits();
}

void UILabel::CalculateLimits()
{
    if (GroupType() != kWrappingGroupKind) {
        ResetPreferredSize();
        ApplyLimits();
        return;
    }
    // Before its first layout the block has no width of its own yet: it is measured at a
    // paragraph's width, so that it does not start as one word per line.
    float wrapAt = Frame().Width();
    if (fPreferredWidth < 0)
        wrapAt = std::max(wrapAt, 600.0f);
    fText->SetWrapWidth(int32(wrapAt));
    int32 width = 0;
    int32 height = 0;
    fText->Size(&width, &height);
    if (fFullLineHeight)
        height = FullLineTextHeight(fText->Font(), height);
    fPreferredWidth = float(width);
    fPreferredHeight = fMinHeight = fMaxHeight = float(height);
    ApplyLimits();
}

bool UILabel::Layout(float width, float)
{
    if (GroupType() == kWrappingGroupKind) {
        fText->SetWrapWidth(int32(width));
        int32 w = 0;
        int32 h = 0;
        fText->Size(&w, &h);
    }
    return false;
}

void UILabel::SetText(const char* text, bool update)
{
    UIWindowBase* window = Window();
    const bool locked = window != nullptr && window->LockWindow();
    const char* current = fText->Text();
    const char* next = text != nullptr ? text : "";
    if (std::strcmp(current, next) != 0) {
        fText->SetText(next);
        if (update) {
            if (sizeFollowsText()) {
                ResetPreferredSize();
                float width = Frame().Width();
                float height = Frame().Height();
                if ((Flags() & UI_ALLOW_H_RESIZE) != 0)
                    width = fPreferredWidth;
                if ((Flags() & UI_ALLOW_V_RESIZE) != 0)
                    height = fPreferredHeight;
                if (window != nullptr
                    && (width != Frame().Width() || height != Frame().Height()))
                    window->SetNeedsLayout(this, 0, PPoint(0, 0));
            }
            Invalidate();
        }
    }
    if (locked)
        window->UnlockWindow();
}

void UILabel::SetFont(PFont* font)
{
    fText->SetFont(font);
    if (sizeFollowsText()) {
        ResetPreferredSize();
        const float width = (Flags() & UI_ALLOW_H_RESIZE) != 0 ? fPreferredWidth
                                                               : Frame().Width();
        const float height = (Flags() & UI_ALLOW_V_RESIZE) != 0 ? fPreferredHeight
                                                                : Frame().Height();
        ResizeTo(width, height, true);
        if (Window() != nullptr)
            Window()->SetNeedsLayout(nullptr, 0, PPoint(0, 0));
    }
    Invalidate();
}

UILabel* UILabel::SetColor(uint32 color)
{
    if (color == fColor)
        return this;
    SetColorNoRedraw(color);
    // An opaque text keeps an opaque shadow; from alpha 170 down the shadow vanishes, so a
    // fading label does not leave its shadow behind.
    const int32 alpha = int32(color >> 24);
    const int32 shadowAlpha = std::max(0, 3 * alpha - 510);
    fShadowColor = (fShadowColor & 0x00ffffff) | (uint32(shadowAlpha) << 24);
    Invalidate();
    return this;
}

void UILabel::SetColorNoRedraw(uint32 color)
{
    fColor = color;
    fText->SetColor(color);
}

void UILabel::SetAlpha(int32 alpha)
{
    fAlpha = alpha;
    fAlphaOverride = true;
}

void UILabel::SetAlignment(int32 alignment)
{
    fAlignment = alignment;
    Invalidate();
}

void UILabel::SetFixedSize(float width, float height)
{
    fFixedWidth = width;
    fFixedHeight = height;
}

UILabel* UILabel::SetTextOffset(float x, float y)
{
    fTextOffsetX = x;
    fTextOffsetY = y;
    return this;
}

void UILabel::SetWrapWidth(int32 width)
{
    fWrapWidth = width;
    if (width == 1)
        SetGroupType(kWrappingGroupKind);
}

void UILabel::SetWrapping()
{
    SetFlags((Flags()
                 & ~uint32(UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT
                     | UI_ADJUST_MAXIMUM_WIDTH | UI_ADJUST_MAXIMUM_HEIGHT))
        | UI_FORWARD_MOUSE_WHEEL_TO_PARENT);
    fWrapWidth = 1;
    SetGroupType(kWrappingGroupKind);
    SetSizeLimits(10, 64000, 10, 64000, 0, 0.5f);
    ResetPreferredSize();
}

uint32 UILabel::resolvedColor(uint32 value) const
{
    UIColorManager* colors = UIColorManager::Get();
    return colors != nullptr ? colors->GetColor(value) : 0xff000000;
}

void UILabel::drawText(PBitmap& bitmap, PPoint origin, uint32 color)
{
    fText->SetColor(color);
    fText->Draw(&bitmap, origin, 1);
}

void UILabel::Draw(PBitmap& bitmap, PRect)
{
    const PRect frame = Frame();
    if (fBackgroundColor != 0)
        PBitmap::FillRect(bitmap, frame, 1, resolvedColor(fBackgroundColor));

    const PPoint position = DataPosition();
    PRect r = frame;
    r.OffsetBy(-std::floor(position.x + 0.499f), -std::floor(position.y + 0.499f));
    const float textWidth = float(fText->Width());
    PPoint origin = r.LeftTop();
    if (fAlignment == 2)
        origin.x = r.right - textWidth;
    else if (fAlignment == 1)
        origin.x = r.left + std::floor((r.Width() - textWidth + 1) * 0.5f);
    if (fFullLineHeight)
        origin.y += HalfLeading(fText->Font());
    origin.x += fTextOffsetX;
    origin.y += fTextOffsetY;

    uint32 color = resolvedColor(fHovered ? fHoverColor : fColor);
    if (fAlphaOverride)
        color = (color & 0x00ffffff) | (uint32(fAlpha & 0xff) << 24);
    const bool enabled = IsEnabled();
    UIWindowBase* window = Window();
    const uint32 tinted = window != nullptr ? window->TintColor(color)
                                            : (color & 0x00ffffff) | 0x80000000;

    static const PPoint kOutline[] = {PPoint(1, 0), PPoint(-1, 0), PPoint(0, -1), PPoint(0, 1)};
    static const PPoint kWideOutline[] = {PPoint(1, 0), PPoint(-1, 0), PPoint(0, -1),
        PPoint(0, 1), PPoint(2, 0), PPoint(-2, 0), PPoint(0, -2), PPoint(0, 2)};
    const PPoint* offsets = nullptr;
    int32 passes = 0;
    PPoint single;
    switch (fShadowStyle) {
    case SHADOW_ADAPTIVE: {
        const uint32 under = bitmap.PixelAt(origin);
        const int32 luminance = 76 * int32((under >> 16) & 0xff)
            + 152 * int32((under >> 8) & 0xff) + 28 * int32(under & 0xff);
        if (luminance < 40960) {
            // Over a dark background a shadow would not show; the grey turns light instead.
            uint32 plain = color;
            if (fColor == kAdaptiveGrey)
                plain = enabled ? 0xffbbbbbb : 0xff808080;
            drawText(bitmap, origin, plain);
            return;
        }
        single = PPoint(1, 1);
        offsets = &single;
        passes = 1;
        break;
    }
    case SHADOW_OUTLINE:
        offsets = kOutline;
        passes = 4;
        break;
    case SHADOW_DROP:
        single = PPoint(2, 2);
        offsets = &single;
        passes = 1;
        break;
    case SHADOW_WIDE_OUTLINE:
        offsets = kWideOutline;
        passes = 8;
        break;
    default:
        break;
    }
    for (int32 i = 0; i < passes; i++)
        drawText(bitmap, origin + offsets[i], fShadowColor);
    drawText(bitmap, origin, enabled ? color : tinted);
}

void UILabel::MouseDown(PPoint, uint32 buttons, int32 clicks, uint32)
{
    if (clicks == 1 && onClick)
        onClick(this, buttons != 1);
    else if (clicks > 1 && onDoubleClick)
        onDoubleClick(this, buttons != 1);
    else if (fHovered && onLinkClick)
        onLinkClick(this);
}

void UILabel::MouseMoved(PPoint, UITransitMode transit, PMessage*)
{
    if (FollowHover(fHovered, transit))
        Invalidate();
}
