// UILabel: static markup text in a font and a colour, with an optional background, shadow
// or outline, hover colour and click handlers. It measures itself from its text and, as a
// wrapping block, takes the height of its text wrapped to the width it is given.
#pragma once

#include <functional>
#include <memory>

#include "draw/RichText.h"
#include "ui/UIElement.h"

class PFont;

// Belongs to its window's threads like every element: drawing and MouseMoved on the main
// thread, MouseDown on the mouse job thread; SetText takes the window lock itself.
class UILabel : public UIElement {
public:
    static constexpr int32 kWrappingGroupKind = 8;
    static constexpr uint32 kDefaultHoverColor = 0xff9bc0ff;

    // Shadow styles.
    enum : int32 {
        SHADOW_NONE = 0,
        SHADOW_ADAPTIVE = 1,
        SHADOW_OUTLINE = 2,
        SHADOW_DROP = 3,
        SHADOW_WIDE_OUTLINE = 4,
    };

    // text is markup: outside text goes through RichText::Escape first. font null: the
    // default font. color: a colour token or a literal ARGB value.
    UILabel(const char* text, PFont* font, uint32 color, bool fullLineHeight);
    // In "Label color" and the default font.
    UILabel(const char* text, bool fullLineHeight);
    // shadowColor is always a literal ARGB value; flags are the caller's plus UI_WILL_DRAW.
    UILabel(const char* text, uint32 color, int32 shadowStyle, uint32 shadowColor, PFont* font,
        uint32 flags);
    ~UILabel() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void ResetPreferredSize() override;
    bool Layout(float width, float height) override;
    void CalculateLimits() override;

    void SetText(const char* text, bool update = true);
    const char* Text() const { return fText->Text(); }
    void SetFont(PFont* font);
    PFont* Font() const { return fText->Font(); }
    // Also derives the shadow's alpha from the colour's.
    UILabel* SetColor(uint32 color);
    void SetColorNoRedraw(uint32 color);
    uint32 Color() const { return fText->Color(); }
    void SetAlpha(int32 alpha);
    int32 Alpha() const { return fAlphaOverride ? fAlpha : 255; }
    void SetAlignment(int32 alignment);
    int32 Alignment() const { return fAlignment; }
    void SetBackgroundColor(uint32 color) { fBackgroundColor = color; }
    uint32 BackgroundColor() const { return fBackgroundColor; }
    uint32 ShadowColor() const { return fShadowColor; }
    int32 ShadowStyle() const { return fShadowStyle; }
    void SetHoverColor(uint32 color) { fHoverColor = color; }
    uint32 HoverColor() const { return fHoverColor; }
    bool IsHovered() const { return fHovered; }
    // Non-zero sizes replace the measured ones at the next measuring.
    void SetFixedSize(float width, float height);
    UILabel* SetTextOffset(float x, float y);
    // 0 no wrapping, 1 the frame's (or the layout's) width, more: that many pixels.
    void SetWrapWidth(int32 width);
    int32 WrapWidth() const { return fWrapWidth; }
    // A resizable block whose text wraps at the width the layout gives it.
    void SetWrapping();
    RichText* TextObject() { return fText.get(); }

    // Assigned by the owner. onClick hears single clicks and onDoubleClick the further
    // clicks of a multi-click (notLeftButton for the right or middle button); onLinkClick a
    // click on the hovered label that neither takes.
    std::function<void(UILabel*)> onLinkClick;
    std::function<void(UILabel*, bool notLeftButton)> onClick;
    std::function<void(UILabel*, bool notLeftButton)> onDoubleClick;

private:
    void initLabel(const char* text, PFont* font, uint32 color, uint32 flags);
    bool sizeFollowsText() const;
    void drawText(PBitmap& bitmap, PPoint origin, uint32 color);
    uint32 resolvedColor(uint32 value) const;

    std::unique_ptr<RichText> fText;
    uint32 fBackgroundColor = 0;
    int32 fWrapWidth = 0;
    bool fAlphaOverride = false;
    int32 fAlpha = 255;
    uint32 fColor = 0;
    uint32 fShadowColor = 0;
    int32 fShadowStyle = SHADOW_NONE;
    float fFixedWidth = 0;
    float fFixedHeight = 0;
    int32 fAlignment = 0;
    float fTextOffsetX = 0;
    float fTextOffsetY = 0;
    bool fFullLineHeight = false;
    bool fHovered = false;
    uint32 fHoverColor = kDefaultHoverColor;
};
