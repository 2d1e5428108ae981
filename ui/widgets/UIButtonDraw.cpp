// UIButton's drawing: the colours of the pass, the face through DrawPanelFrame, check and
// radio icons, label, second and corner texts, bitmaps, arrows and the decorations, for
// the enabled off, enabled on and disabled states.
#include <algorithm>
#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/DrawPanelFrame.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Paints a button in one pass. Draw first settles colours, the face rectangle, text positions,
// shortening and the bitmap's place, then paints one of three states (enabled off, enabled on,
// disabled) and finally adds the decorations. The order matters, since later steps use the sizes
// and colours of earlier ones. drawTexts and Draw share the two text layouts and change their text
// and colour as they go, and Draw may swap fTextColor for the pass, so it must reach its last line
// to put that back.
constexpr uint32 kButtonBackground = 0xB00000;
constexpr uint32 kButtonHover = 0xB10000;
constexpr uint32 kButtonText = 0xB20000;
// Roundings and edge widths go through the same lookup as colours; the result is then read as a
// plain number.
constexpr uint32 kButtonCornerRounding = 0xB30000;
constexpr uint32 kButtonEdge = 0xB40000;
constexpr uint32 kButtonEdgeWidth = 0xB50000;
constexpr uint32 kSelectedButtonBackground = 0xC00000;
constexpr uint32 kSelectedButtonText = 0xC20000;
constexpr uint32 kSelectedButtonCornerRounding = 0xC30000;
constexpr uint32 kSelectedButtonEdge = 0xC40000;
constexpr uint32 kSelectedButtonEdgeWidth = 0xC50000;
constexpr uint32 kGlobalSelectionActive = 0xF10000;
constexpr uint32 kLabelColor = 0xFF0000;

uint32 resolve(uint32 value)
{
    return UIColorManager::Get()->GetColor(value);
}

uint32 withAlpha(uint32 colour, uint8 alpha)
{
    // Replaces the alpha whatever it was: 0xFF123456 with 0x80 gives 0x80123456.
    return (colour & 0x00FFFFFF) | (uint32(alpha) << 24);
}

// The colour's own alpha scaled by the opacity: a transparent face stays transparent.
uint32 withOpacity(uint32 colour, uint8 opacity)
{
    // Alpha 128 at opacity 128 gives 128 * 128 / 255 = 64, and alpha 0 stays 0 at any opacity.
    return withAlpha(colour, uint8((colour >> 24) * opacity / 255));
}

// Compares the whole code, so a box kind with an extra bit, such as 0x133, is no box here. Draw
// passes the masked kind7 where such bits should not count.
bool isBoxKind(int32 kind)
{
    return kind == BUTTON_KIND_CHECK_BOX || kind == BUTTON_KIND_RADIO
        || kind == BUTTON_KIND_LABELLED_CHECK_BOX;
}

// Narrows the bitmap's clip rectangle for one drawing and restores it; draws nothing when
// the two do not meet.
template <class Paint> void withClip(PBitmap& bitmap, PRect area, Paint paint)
{
    // The old clip has to come back, as the same bitmap is used for the drawing that follows.
    const PRect saved = bitmap.clip;
    const PRect narrowed = saved.Intersection(area);
    if (!narrowed.IsNonEmpty())
        return;
    bitmap.clip = narrowed;
    paint();
    bitmap.clip = saved;
}

void blitIcon(PBitmap& bitmap, const PBitmap* icon, float x, float y, int32 opacity)
{
    // Lets callers hand over a GetIcon result or a bitmap field without checking it.
    if (icon == nullptr)
        return;
    const PRect target(x, y, x + float(icon->Width()), y + float(icon->Height()));
    if (opacity < 255)
        PBitmap::BlitWithOpacity(bitmap, *icon, target, 1, opacity);
    else
        PBitmap::BlitAlpha(bitmap, *icon, target, 1);
}

// One-pixel rows from (left, y), each next row one pixel further in the direction, one
// pixel further right and two pixels narrower, while the width is above 0.
void fillTriangle(PBitmap& bitmap, float left, float y, float width, float step,
    uint32 colour)
{
    // Width 5 gives rows of 5, 3 and 1 pixels. A step of -1 stacks them upwards, so the tip points
    // up; a step of 1 makes it point down. A width of 0 or less draws nothing.
    for (; width > 0; width -= 2, left += 1, y += step)
        PBitmap::FillRect(bitmap, PRect(left, y, left + width, y + 1), 1, colour);
}

} // namespace

// Draws the label, then the second text, then the corner texts. The second point counts from the
// frame; the label point counts from the frame for box kinds and from the face for the others.
void UIButton::drawTexts(PBitmap& bitmap, PRect frame, PRect face, PPoint label,
    PPoint second, uint32 textColor, uint32 secondColor, bool narrowLabel, bool enabled)
{
    if ((fKind & 0x20) != 0) {
        fLabelLayout->SetColor(textColor);
        // The face of a box kind is only the box, with the label beside it, so the label is
        // neither placed from the face nor clipped to it.
        if (isBoxKind(fKind)) {
            fLabelLayout->Draw(&bitmap, PPoint(frame.left + label.x, frame.top + label.y));
        } else {
            const PPoint at(face.left + label.x, face.top + label.y);
            // Draw asks for this clipping only in the enabled off state.
            if (narrowLabel)
                withClip(bitmap, face, [&]() { fLabelLayout->Draw(&bitmap, at); });
            else
                fLabelLayout->Draw(&bitmap, at);
        }
    }
    if (fSecondLayout == nullptr)
        return;
    uint64 secondFlags = BUTTON_TWO_LINES | BUTTON_CAPTION | BUTTON_SIDE_TEXT;
    // A disabled button that is on shows no side text.
    if (!enabled && fValue != 0)
        secondFlags = BUTTON_TWO_LINES | BUTTON_CAPTION;
    if ((fButtonFlags & secondFlags) != 0) {
        fSecondLayout->SetColor(secondColor);
        withClip(bitmap, frame, [&]() {
            fSecondLayout->Draw(&bitmap, PPoint(frame.left + second.x, frame.top + second.y));
        });
    }
    if (!enabled || (fButtonFlags & BUTTON_CORNER_TEXTS) == 0)
        return;
    // The corner texts borrow the second layout and overwrite its text and colour, so the second
    // text must already be drawn by now.
    withClip(bitmap, frame, [&]() {
        for (int32 corner = 0; corner < 2; corner++) {
            if (fCornerTexts[corner].IsEmpty())
                continue;
            fSecondLayout->SetText(fCornerTexts[corner].String());
            fSecondLayout->SetColor(resolve(fCornerTextColors[corner]));
            int32 w = 0;
            int32 h = 0;
            // Measured after SetText, because the right-hand text is placed by its own width: with
            // the frame's right edge at 100 and a width of 30 it starts at 68.
            fSecondLayout->Size(&w, &h);
            const float x = corner == 0 ? frame.left + 2 : frame.right - float(w) - 2;
            fSecondLayout->Draw(&bitmap, PPoint(x, frame.bottom - float(h)));
        }
    });
}

void UIButton::Draw(PBitmap& bitmap, PRect)
{
    UIWindowBase* window = Window();
    const PRect frame = Frame();
    // The hover branch below may overwrite fTextColor for this pass. A return before the end of
    // the method would make that hover colour permanent.
    const uint32 savedTextColor = fTextColor;
    const bool on = fValue != 0;
    const int32 kind = fKind;
    // Drops the bits from 0x80 up, so that variants share a bitmap position: 0x94, the icon
    // without a face, becomes 0x14 like the icon with one.
    const int32 kind7 = kind & 0x7F;

    // 1. Colours of the pass.
    uint32 faceColour = resolve(fFaceColor == 1 ? kButtonBackground : fFaceColor);
    uint32 onFaceColour = resolve(fOnFaceColor == 1 ? kSelectedButtonBackground : fOnFaceColor);
    uint8 alpha = 255;
    if ((fButtonFlags & BUTTON_ROUND_HIGHLIGHT) != 0) {
        if (fHover) {
            bool outside = false;
            // fHover alone does not bring the hover colours: the pointer is asked for again and
            // must lie inside the frame. Without a window there is nothing to ask and fHover
            // decides.
            if (window != nullptr) {
                PPoint mouse;
                int32 buttons = 0;
                window->GetMouse(&mouse, &buttons);
                outside = !frame.Contains(mouse);
            }
            if (!outside) {
                faceColour = resolve(fHoverColor);
                // A selected face keeps its own colour and only gets translucent white blended in;
                // a fully zero one has nothing to lighten and takes the hover colour.
                onFaceColour = onFaceColour != 0 ? BlendColors(onFaceColour, 0x20FFFFFF)
                                                 : faceColour;
                // 1 keeps the normal text colour. For push-like kinds the hover text colour shows
                // only while the button is off, as the on state reads fOnTextColor.
                if (fHoverTextColor != 1)
                    fTextColor = resolve(fHoverTextColor);
            }
        }
        // Affects the face, edge and bitmap of the enabled off state; the on state is painted
        // without it.
        alpha = fHover ? fHoverAlpha : fIdleAlpha;
    } else if (fHover && (fButtonFlags & BUTTON_INERT) == 0) {
        const uint32 hover = resolve(kButtonHover);
        // A hover colour with alpha 0 leaves both faces as they are.
        if ((hover >> 24) != 0) {
            faceColour = BlendColors(faceColour, hover);
            onFaceColour = BlendColors(onFaceColour, hover);
        }
    }

    // 2. The face.
    const PRect face = faceRect(frame);
    const float faceWidth = face.Width();
    const float faceHeight = face.Height();

    // 3. Label and second-text positions.
    const auto centred = [](float available, float size) {
        // Rounds down to whole pixels. A text wider than its room goes negative, 50 - 61 giving
        // -6, and is brought back to 0 by the limit after the branches.
        return std::floor((available - size) / 2);
    };
    float x = 0;
    float y = 0;
    float x2 = 0;
    float y2 = 0;
    float secondWidth = 0;
    float secondHeight = 0;
    if (fSecondLayout != nullptr) {
        int32 w = 0;
        int32 h = 0;
        fSecondLayout->Size(&w, &h);
        secondWidth = float(w);
        secondHeight = float(h);
    }
    // The first matching layout wins: side text before two lines, two lines before the caption
    // column. In all of them a negative fLabelX or fLabelY means that the position is worked out
    // here.
    if ((fButtonFlags & BUTTON_SIDE_TEXT) != 0) {
        x = fLabelX >= 0 ? fLabelX : centred(frame.Width(), fLabelWidth);
        y = fLabelY >= 0 ? fLabelY : centred(frame.Height(), fLabelHeight);
        // Right-aligned with 4 pixels to spare: a face ending at 210, a frame starting at 10 and a
        // text 40 wide give 156 from the frame's left edge.
        x2 = face.right - frame.left - secondWidth - 4;
        y2 = y;
    } else if ((fButtonFlags & BUTTON_TWO_LINES) != 0) {
        const auto across = [&](float width) {
            if ((kind & 0x100) != 0)
                return 4.0f;
            if ((kind & 0x200) != 0)
                return face.right - frame.left - fLabelWidth - 2;
            return fLabelX >= 0 ? fLabelX : centred(frame.Width(), width);
        };
        x = across(fLabelWidth);
        x2 = across(secondWidth);
        // Centres both lines as one block with 2 pixels between them: height 40, label 14 and
        // second text 12 give y = 6 and y2 = 6 + 14 + 2 = 22.
        y = fLabelY >= 0 ? fLabelY
                         : std::floor((frame.Height() - (secondHeight + fLabelHeight + 2)) / 2);
        y2 = fLabelY >= 0 ? fLabelY : y + fLabelHeight + 2;
    } else if (kind == BUTTON_KIND_POPUP || kind == BUTTON_KIND_VALUE_FIELD
        || kind == BUTTON_KIND_LABELLED_CHECK_BOX) {
        x = fLabelX >= 0 ? fLabelX : (face.left - frame.left) + centred(faceWidth, fLabelWidth);
        y = fLabelY >= 0 ? fLabelY : (face.top - frame.top) + centred(faceHeight, fLabelHeight);
        x2 = 1;
        y2 = y;
    } else {
        if (!fCaption.IsEmpty()) {
            // A toggle with a caption shows it while on.
            fLabelLayout->SetText(on ? fCaption.String() : fLabel.String());
            int32 w = 0;
            int32 h = 0;
            fLabelLayout->Size(&w, &h);
            // Label and caption may differ in width, so the stored size must follow the text now
            // in the layout, or centring and shortening would work with the other text's size.
            fLabelWidth = float(w);
            fLabelHeight = float(h);
        }
        x = fLabelX >= 0 ? fLabelX : centred(frame.Width(), fLabelWidth);
        y = fLabelY >= 0 ? fLabelY : centred(frame.Height(), fLabelHeight);
        // The override and the vertical offset count only in this last branch; the other layouts
        // ignore them.
        if (fLabelXOverride >= 0)
            x = fLabelXOverride;
        y += fLabelYOffset;
    }
    x = std::max(x, 0.0f);
    // Lets the text start up to 2 pixels above its origin, while x may not go below 0.
    y = std::max(y, -2.0f);

    // 4. Shortening to the face's room.
    if ((kind & 0x20) != 0 && !isBoxKind(kind)) {
        // Space for the arrows is taken off first: 10 pixels for a pop-up, and the face height
        // less 4 for a value field, which is the strip its spin arrows are drawn in.
        float room = faceWidth - fLabelRightMargin;
        if (kind == BUTTON_KIND_POPUP)
            room -= 10;
        else if (kind == BUTTON_KIND_VALUE_FIELD)
            room -= faceHeight - 4;
        // A pop-up face 100 wide leaves 90; a label 80 wide at x = 20 would end at 100, so it is
        // cut to 90 - 20 = 70.
        if (x + fLabelWidth > room) {
            // The full text goes back in first, because the layout may still hold the shortened
            // one from an earlier pass. fLabelWidth is not measured again, so the next pass tests
            // the full label and notices when there is room again.
            fLabelLayout->SetText(fLabel.String());
            fLabelLayout->WrapToWidth(int32(room - x), fShortenMode != 0, false);
            fLabelShortened = true;
        } else if (fLabelShortened) {
            // Without this the layout would keep the shortened text after the button has grown.
            fLabelLayout->SetText(fLabel.String());
            fLabelShortened = false;
        }
    }

    // 5. Bitmap position.
    const PBitmap* shown = on ? fOnBitmap : fNormalBitmap;
    const float bitmapWidth = shown != nullptr ? float(shown->Width()) : 0;
    const float bitmapHeight = shown != nullptr ? float(shown->Height()) : 0;
    float bx = 0;
    float by = face.top + std::floor((faceHeight - bitmapHeight) / 2);
    // The 6 is the gap between icon and label.
    const float iconWidth = bitmapWidth + 6;
    // From here kind7 is compared in decimal: 20 is the icon kind with or without a face, 23 the
    // icon menu, 53 the icon before the label, 54 the icon after it, and 33 push, text, flat and
    // right-aligned push.
    if (isBoxKind(kind7)) {
        const float w = fOnBitmap != nullptr && on ? float(fOnBitmap->Width()) : 0;
        const float h = fOnBitmap != nullptr && on ? float(fOnBitmap->Height()) : 0;
        bx = fOnBitmap != nullptr ? face.left + std::floor((faceWidth - w) / 2) : 0;
        by = fOnBitmap != nullptr ? face.top + std::floor((faceHeight - h) / 2) : 0;
    } else if (kind7 == 20) {
        bx = face.left + std::floor((faceWidth - bitmapWidth) / 2);
    } else if (kind7 == 23) {
        bx = face.left + 4;
    } else if (kind7 == 53) {
        if ((kind & 0x100) != 0) {
            bx = face.left + 2;
            // A 16 pixel icon covers 2 to 18 and the label starts at 24.
            x = x2 = iconWidth + 2;
        } else if ((kind & 0x200) != 0) {
            x = face.right - frame.left - fLabelWidth - 2;
            bx = x - iconWidth;
        } else {
            // x so far centres the label alone; moving it by half the icon's width centres the
            // pair. With a 16 pixel icon iconWidth is 22, so a label at 50 moves to 61 and the
            // icon starts at 39, ending 6 pixels before it.
            x += std::floor(iconWidth / 2);
            bx = face.left + x - iconWidth;
        }
    } else if (kind7 == 54) {
        if ((kind & 0x100) != 0) {
            bx = face.left + 2;
            x = iconWidth + 2;
        } else if ((kind & 0x200) != 0) {
            bx = face.right - frame.left - iconWidth - 2;
            x = bx - 2 - fLabelWidth;
        } else {
            // The mirror image: a label 40 wide at 50 moves to 39 and ends at 79, and the icon
            // starts at 85.
            x -= std::floor(iconWidth / 2);
            bx = face.left + x + fLabelWidth + 6;
        }
    } else if (kind7 == 33) {
        if ((kind & 0x100) != 0)
            x = 4;
        else if ((kind & 0x200) != 0)
            x = face.right - frame.left - fLabelWidth - 2;
        by = 0;
    } else {
        by = 0;
    }

    // 6. Edge and text colours.
    int32 radius = int32(resolve(on ? kSelectedButtonCornerRounding : kButtonCornerRounding));
    FontManager* fonts = FontManager::Exists();
    // Only the theme's radius is doubled on scaled displays; one set by the caller replaces it
    // further down and is not. Without a font manager the scale counts as 1.
    if (fonts != nullptr && fonts->ScaleFactor() > 1)
        radius *= 2;
    if (kind == BUTTON_KIND_CHECK_BOX || kind == BUTTON_KIND_LABELLED_CHECK_BOX
        || kind == BUTTON_KIND_POPUP || kind == BUTTON_KIND_VALUE_FIELD)
        radius = std::min(radius, 1);
    else if (kind == BUTTON_KIND_RADIO)
        radius = int32(faceWidth) / 2 - 1;
    // 0 marks an edge colour as not set, but width and radius use -1, since 0 is a usable value
    // for them.
    const uint32 edgeColourValue = on ? fOnEdgeColor : fEdgeColor;
    const int32 edgeWidthValue = on ? fOnEdgeWidth : fEdgeWidth;
    const int32 radiusValue = on ? fOnCornerRadius : fCornerRadius;
    uint32 edge = resolve(edgeColourValue != 0 ? edgeColourValue
                                               : (on ? kSelectedButtonEdge : kButtonEdge));
    const uint32 edgeWidth = resolve(edgeWidthValue != -1
            ? uint32(edgeWidthValue)
            : (on ? kSelectedButtonEdgeWidth : kButtonEdgeWidth));
    // Comes last, so an explicit radius also overrides the limits for box, pop-up and value field
    // kinds.
    if (radiusValue != -1)
        radius = int32(resolve(uint32(radiusValue)));
    uint32 text;
    uint32 secondText;
    if (isBoxKind(kind)) {
        text = fTextColor == 1 ? resolve(kLabelColor) : fTextColor;
        secondText = text;
    } else if (kind == BUTTON_KIND_POPUP || kind == BUTTON_KIND_VALUE_FIELD) {
        text = resolve(fTextColor == 1 ? kButtonText : fTextColor);
        // The caption of these kinds stands beside the face, so it takes the label colour, while
        // the text on the face takes the button's.
        secondText = resolve(kLabelColor);
    } else {
        // Only these kinds look at fOnTextColor; box, pop-up and value field kinds use fTextColor
        // in both states.
        text = on ? resolve(fOnTextColor == 1 ? kSelectedButtonText : fOnTextColor)
                  : resolve(fTextColor == 1 ? kButtonText : fTextColor);
        secondText = (fButtonFlags & BUTTON_SIDE_TEXT) != 0 ? withAlpha(text, 0x80) : text;
    }
    const int32 shading = int32(resolve(uint32(on ? fOnShading : fShading)));
    // A button outside any row gets 3, the first of a row 2, the last 1 and a middle one 0.
    const uint8 sides = uint8(
        ((fButtonFlags & (BUTTON_GROUP_MIDDLE | BUTTON_GROUP_LAST)) != 0 ? 0 : 2)
        + ((fButtonFlags & (BUTTON_GROUP_FIRST | BUTTON_GROUP_MIDDLE)) != 0 ? 0 : 1));
    const bool copy = (kind & 0x400) != 0;
    const bool paintsFace = (kind & 0x80) == 0;
    const bool showsBitmap = (kind & 0x10) != 0;
    const bool hasArrow = (kind & 0x0F) == 7;
    const uint32 boxIconOff = kind == BUTTON_KIND_RADIO ? 'radO' : 'ch0O';
    const uint32 boxIconOn = kind == BUTTON_KIND_RADIO ? 'radi' : 'ch1F';
    const int32 boxIconSize = int32(faceHeight);
    const PPoint labelAt(x, y);
    const PPoint secondAt(x2, y2);
    const float arrowSize = UIScale(1.0f);

    if (IsEnabled()) {
        if (!on) {
            // 7. Enabled and off.
            if (isBoxKind(kind)) {
                blitIcon(bitmap, GetIcon(boxIconOff, text, boxIconSize, 0), face.left,
                    face.top, 255);
            } else {
                uint32 faceNow = faceColour;
                // The panel call is given no opacity, so the alpha is worked into face and edge
                // beforehand.
                if (alpha != 255) {
                    faceNow = withOpacity(faceNow, alpha);
                    edge = withOpacity(edge, alpha);
                }
                if (paintsFace)
                    DrawPanelFrame(&bitmap, face, edgeWidth, edge, radius, faceNow, shading,
                        false, copy, sides);
            }
            drawTexts(bitmap, frame, face, labelAt, secondAt, text, secondText, true, true);
            // Box kinds are left out because the unchecked box is the icon already drawn; when on,
            // a set fOnBitmap is painted over the box.
            if (showsBitmap && !isBoxKind(kind) && fNormalBitmap != nullptr)
                blitIcon(bitmap, fNormalBitmap, bx, by, alpha);
        } else {
            // 8. Enabled and on.
            if (isBoxKind(kind)) {
                // A checked box takes the selected face colour, whereas the empty one takes the
                // text colour.
                blitIcon(bitmap, GetIcon(boxIconOn, onFaceColour, boxIconSize, 0), face.left,
                    face.top, 255);
            } else if (paintsFace) {
                DrawPanelFrame(&bitmap, face, edgeWidth, edge, radius, onFaceColour, shading,
                    true, copy, sides);
            }
            drawTexts(bitmap, frame, face, labelAt, secondAt, text, secondText, false, true);
            if (showsBitmap && fOnBitmap != nullptr)
                blitIcon(bitmap, fOnBitmap, bx, by, 255);
        }
        // 9. The drop-down arrow.
        if (hasArrow) {
            const PBitmap* arrow = GetIcon('arrv', text, int32(arrowSize), 0);
            if (arrow != nullptr)
                blitIcon(bitmap, arrow, face.right - float(arrow->Width()),
                    face.top + std::floor((faceHeight - float(arrow->Height())) / 2), 255);
        }
    } else {
        // 10. Disabled.
        const auto tinted = [window](uint32 colour) {
            return window != nullptr ? window->TintColor(colour)
                                     : withAlpha(colour, 0x80);
        };
        // Tinting 0 leaves just the alpha of the tint, which then serves as the opacity for icons;
        // without a window it is 0x80, or 128.
        const int32 tintAlpha = int32(tinted(0) >> 24);
        // A disabled colour set by the caller is used as it is; only the default is derived by
        // tinting the face of the current state.
        const uint32 disabledFace = fDisabledFaceColor != 1
            ? resolve(fDisabledFaceColor)
            : tinted(on ? onFaceColour : faceColour);
        if (isBoxKind(kind)) {
            const uint32 iconColour = on ? disabledFace : withAlpha(tinted(text), 0);
            blitIcon(bitmap, GetIcon(on ? boxIconOn : boxIconOff, iconColour, boxIconSize, 0),
                face.left, face.top, tintAlpha);
        } else if (paintsFace) {
            DrawPanelFrame(&bitmap, face, edgeWidth, tinted(edge), radius, disabledFace,
                shading, on, copy, sides);
        }
        drawTexts(bitmap, frame, face, labelAt, secondAt, tinted(text), tinted(secondText),
            false, false);
        if (showsBitmap) {
            // A bitmap made for the disabled state is drawn at full opacity; otherwise the normal
            // or on bitmap is drawn at about half. The position was computed from the normal or on
            // bitmap, so a disabled one needs the same size to be centred.
            if (fDisabledBitmap != nullptr && !isBoxKind(kind))
                blitIcon(bitmap, fDisabledBitmap, bx, by, 255);
            else if (fDisabledBitmap == nullptr && !on && !isBoxKind(kind))
                blitIcon(bitmap, fNormalBitmap, bx, by, 0x80);
            else if (fDisabledBitmap == nullptr && on)
                blitIcon(bitmap, fOnBitmap, bx, by, 0x80);
        }
        if (hasArrow) {
            const PBitmap* arrow = GetIcon('arrv', tinted(text), int32(arrowSize), 0);
            if (arrow != nullptr)
                blitIcon(bitmap, arrow, face.right - float(arrow->Width()),
                    face.top + std::floor((faceHeight - float(arrow->Height())) / 2),
                    tintAlpha);
        }
    }

    // 11. Decorations.
    if (fUnderlineColor != 0)
        PBitmap::FillRect(bitmap, PRect(frame.left, frame.bottom - 1, frame.right, frame.bottom),
            1, resolve(fUnderlineColor));
    if (kind == BUTTON_KIND_VALUE_FIELD) {
        // With the face's right edge at 200 and a height of 24, x0 is 181 and x1 is 196, so each
        // arrow starts 15 wide and has 8 rows. From the face's top, the upper one fills rows 10 up
        // to 3 and the lower one rows 13 down to 20.
        const float x0 = face.right - (faceHeight - 4) + 1;
        const float x1 = face.right - 4;
        const float middle = face.top + std::floor(faceHeight / 2);
        const uint32 selected = resolve(kSelectedButtonBackground);
        // Contrast follows the face, hover blend included: a light one gets darkened arrows, a
        // dark one lightened arrows.
        const uint32 arrow = ColorLuminance(faceColour) >= 140
            ? BlendColors(faceColour, 0x60000000)
            : BlendColors(faceColour, 0x60FFFFFF);
        fillTriangle(bitmap, x0, middle - 2, x1 - x0, -1, fSpinHighlight == 1 ? selected : arrow);
        fillTriangle(bitmap, x0, middle + 1, x1 - x0, 1, fSpinHighlight == 2 ? selected : arrow);
    }
    if ((fButtonFlags & BUTTON_SUBMENU_ARROW) != 0) {
        const PBitmap* arrow = GetIcon('arr>', text, int32(arrowSize), 0);
        if (arrow != nullptr)
            blitIcon(bitmap, arrow, face.right - float(arrow->Width()),
                face.top + std::floor((faceHeight - float(arrow->Height())) / 2), 255);
    }
    if ((fButtonFlags & BUTTON_HOVER_CORNER_MARK) != 0 && fHover && IsEnabled()) {
        // The mark grows with the face: a height of 35 gives s = 3 and a width of 7, so rows of 7,
        // 5, 3 and 1 end at the face's bottom edge. Below a height of 10 a single pixel remains.
        const float s = std::floor(faceHeight * 0.1f);
        const float width = std::floor(2 * s) + 1;
        // Needs a value above 0; a negative value counts as on elsewhere in this method but keeps
        // the text colour here.
        const uint32 colour = (fButtonFlags & BUTTON_CORNER_MARK_SELECTED) != 0 && fValue > 0
            ? resolve(kGlobalSelectionActive)
            : text;
        fillTriangle(bitmap, face.right - std::floor(2 * s) - 1, face.bottom - s - 1, width, 1,
            colour);
    }
    // Draws a faint dividing line in the face's last column, one pixel short at top and bottom;
    // the last button of a row has no neighbour to be divided from.
    if (paintsFace && (fButtonFlags & (BUTTON_GROUP_FIRST | BUTTON_GROUP_MIDDLE)) != 0
        && (fButtonFlags & BUTTON_GROUP_LAST) == 0)
        PBitmap::FillRect(bitmap, PRect(face.right - 1, face.top + 1, face.right, face.bottom - 1),
            1, 0x30FFFFFF);

    // 12.
    fTextColor = savedTextColor;
}
