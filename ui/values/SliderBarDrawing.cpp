// UISliderBase drawing: the bar's panels, the styles both sliders share, the knob, the
// texts' colours and the limit labels. Colours are resolved on every draw, so a theme
// change shows at once.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"
#include "draw/ColorOKLab.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/values/SliderValueText.h"
#include "ui/values/UISliderBase.h"
#include "ui/widgets/DrawPanelFrame.h"

namespace {

// Supplies the pieces a slider is painted from: colours, bar panels, special bar styles, the knob
// and the texts. The offsets t and h count pixels from the left of the bar. The fills narrow the
// bitmap's clip only while they draw, but the text objects keep their text, colour and font
// between calls. For that reason prepareTexts has to run before the texts are drawn, or they
// appear with the colours and font of an earlier draw.
constexpr uint32 kSliderEdgeColor = 0x880000;
constexpr uint32 kSliderCornerRounding = 0x87FFFF;
constexpr uint32 kSliderTextNormal = 0xE60000;
constexpr uint32 kKnobColor = 0xFF000000;
constexpr uint32 kKnobSideColor = 0xFF666666;
constexpr uint32 kShadeTop = 0x22000000;
constexpr uint32 kShadeBottom = 0x44FFFFFF;
constexpr uint32 kDisabledTextAlpha = 0x60;
constexpr uint32 kLevelRed = 0xFFFF0000;
constexpr uint32 kLevelYellow = 0xFFFFE800;
constexpr uint32 kLevelGreen = 0xFF5BEF71;
constexpr float kLabelInset = 4;
constexpr float kLeastLabelRoom = 24;

// Theme colours are passed around as index values such as 0x880000; they become real colours only
// here.
uint32 resolve(uint32 value)
{
    return UIColorManager::Get()->GetColor(value);
}

// Shifting by 25 rather than 24 halves the alpha while moving it down: 0xFF becomes 0x7F. The
// colour channels stay as they are.
uint32 halfAlpha(uint32 color)
{
    return (color & 0xFFFFFF) | ((color >> 25) << 24);
}

uint32 withAlpha(uint32 color, uint32 alpha)
{
    return (color & 0xFFFFFF) | (alpha << 24);
}

// Red through yellow to green as the position goes from 0 to 1.
uint32 levelColor(float position)
{
    if (position < 0)
        return kLevelRed;
    // The position becomes the alpha of the second colour: 0.25 gives 127, about halfway from red
    // to yellow. Each half covers a range of 0.5, and 0.5 * 511 truncates to 255, so the alpha
    // cannot overflow its byte.
    if (position < 0.5f)
        return BlendColors(kLevelRed, uint32(int32(position * 511)) << 24 | 0xFFE800);
    if (position <= 1)
        return BlendColors(kLevelYellow, uint32(int32((position - 0.5f) * 511)) << 24 | 0x5BEF71);
    return kLevelGreen;
}

// Narrows the clip for the length of a scope and puts the old one back in the destructor, on early
// returns too. The new clip is an intersection, so it never reaches outside the one the caller had
// set. The bitmap must outlive the object.
class ClipNarrowing {
public:
    ClipNarrowing(PBitmap& bitmap, PRect area) : fBitmap(bitmap), fSaved(bitmap.clip)
    {
        fBitmap.clip = fSaved.Intersection(area);
    }
    ~ClipNarrowing() { fBitmap.clip = fSaved; }
    ClipNarrowing(const ClipNarrowing&) = delete;
    ClipNarrowing& operator=(const ClipNarrowing&) = delete;

private:
    PBitmap& fBitmap;
    PRect fSaved;
};

} // namespace

UISliderBase::BarColors UISliderBase::barColors() const
{
    // The last entry is a number, not a colour: the corner radius is kept in the colour table and
    // read from there as an integer. Disabling the slider therefore leaves it alone.
    BarColors colors{resolve(fSelectedColor), resolve(fBackgroundColor),
        resolve(kSliderEdgeColor), float(int32(resolve(kSliderCornerRounding)))};
    if (!IsEnabled()) {
        colors.selected = halfAlpha(colors.selected);
        colors.background = halfAlpha(colors.background);
        colors.edge = halfAlpha(colors.edge);
    }
    return colors;
}

void UISliderBase::drawPanel(PBitmap& bitmap, PRect rect, uint32 edgeWidth, uint32 edge,
    uint32 fill, float radius) const
{
    DrawPanelFrame(&bitmap, rect, edgeWidth, edge, int32(radius), fill, 0, false, false, 3);
}

void UISliderBase::drawBarBackground(PBitmap& bitmap, PRect bar, const BarColors& colors) const
{
    drawPanel(bitmap, bar, 0, 0, colors.background, colors.radius);
}

void UISliderBase::drawFillTo(PBitmap& bitmap, PRect bar, float offset,
    const BarColors& colors) const
{
    // The panel is drawn one radius longer than the fill, and the clip cuts that part off, so the
    // fill ends in a straight line. With a bar 100 wide, an offset of 40 and a radius of 6, the
    // panel runs to 46 and the clip ends at 40. Near the right end the panel stops at the bar, and
    // its round corners show.
    const ClipNarrowing clip(bitmap, bar.WithRight(bar.left + offset));
    drawPanel(bitmap, bar.WithRight(std::min(bar.left + offset + colors.radius, bar.right)), 0,
        0, colors.selected, colors.radius);
}

void UISliderBase::drawFillBetween(PBitmap& bitmap, PRect bar, float t, float h,
    const BarColors& colors) const
{
    // Ends that meet or cross still leave a visible mark two pixels wide: t = h = 30 paints 30 to
    // 32.
    if (t >= h)
        h = t + 2;
    const ClipNarrowing clip(bitmap, PRect(bar.left + t, bar.top, bar.left + h, bar.bottom));
    // The panel reaches one radius past both ends, but not past the bar, so its corners are
    // clipped away except at the ends of the bar itself.
    drawPanel(bitmap,
        PRect(std::max(bar.left + t - colors.radius, bar.left), bar.top,
            std::min(bar.left + h + colors.radius, bar.right), bar.bottom),
        0, 0, colors.selected, colors.radius);
}

void UISliderBase::drawEdge(PBitmap& bitmap, PRect bar, const BarColors& colors) const
{
    drawPanel(bitmap, bar, 1, colors.edge, 0, colors.radius);
}

// True means the style has painted the inside of the bar. False means that nothing was drawn and
// the caller has to paint the bar itself.
bool UISliderBase::drawCommonStyle(PBitmap& bitmap, PRect bar, float t, const BarColors&)
{
    const float L = bar.left, T = bar.top, R = bar.right, B = bar.bottom;
    const float W = bar.Width();
    switch (fStyle) {
    case SLIDER_STYLE_HSV_HUE: {
        float hue = 0;
        // The step depends on the width, so one sweep of the hue fits any bar: a width of 102
        // advances 2.5 per column, and the cast drops the fraction.
        for (float x = L + 1; x < L + 1 + W; x += 1, hue += 255 / W) {
            uint8 red, green, blue;
            HSVToRGB(uint8(int32(hue)), uint8(fStyleParam1), uint8(fStyleParam2), red, green,
                blue);
            PBitmap::FillRect(bitmap, PRect(x, T + 1, x + 1, B - 1), 0,
                0xFF000000 | uint32(red) << 16 | uint32(green) << 8 | blue);
        }
        return true;
    }
    case SLIDER_STYLE_BLACK_TO_WHITE:
        PBitmap::FillGradient(bitmap, PRect(L + 1, T + 1, R - 1, B - 1), PPoint(L + 1, T + 1),
            0xFF000000, PPoint(R - 1, T + 1), 0xFFFFFFFF);
        return true;
    case SLIDER_STYLE_TWO_COLORS:
        PBitmap::FillRect(bitmap, PRect(L + 1, T + 1, L + 1 + t, B - 1), 0, uint32(fStyleParam1));
        PBitmap::FillRect(bitmap, PRect(L + 1 + t, T + 1, R - 1, B - 1), 0, uint32(fStyleParam2));
        return true;
    case SLIDER_STYLE_LEVEL:
        // The computed colour is stored in fStyleParam1, replacing whatever was set there; this is
        // why the method cannot be const. The colour follows fPosition, while the filled width
        // follows t.
        fStyleParam1 = int32(levelColor(fPosition));
        PBitmap::FillRect(bitmap, PRect(L + 1, T + 1, L + 1 + t, B - 1), 0, uint32(fStyleParam1));
        PBitmap::FillRect(bitmap, PRect(L + 1 + t, T + 1, R - 1, B - 1), 0, uint32(fStyleParam2));
        return true;
    case SLIDER_STYLE_HCL_HUE:
        drawHCLHues(bitmap, bar, 0, 360);
        return true;
    default:
        return false;
    }
}

// The bands share their boundaries at t and h, so t must not exceed h. The shading goes on after
// them, two rows at the top and one at the bottom, because the bands would cover it.
void UISliderBase::drawShadedBands(PBitmap& bitmap, PRect bar, float t, float h, uint32 first,
    uint32 middle, uint32 last) const
{
    const float L = bar.left, T = bar.top, R = bar.right, B = bar.bottom;
    PBitmap::FillRect(bitmap, PRect(L + 1, T + 1, L + 1 + t, B - 1), 0, first);
    PBitmap::FillRect(bitmap, PRect(L + 1 + t, T + 1, L + 1 + h, B - 1), 0, middle);
    PBitmap::FillRect(bitmap, PRect(L + 1 + h, T + 1, R - 1, B - 1), 0, last);
    PBitmap::FillRect(bitmap, PRect(L + 1, T + 1, R - 1, T + 3), 1, kShadeTop);
    PBitmap::FillRect(bitmap, PRect(L + 1, B - 2, R - 1, B - 1), 1, kShadeBottom);
}

void UISliderBase::drawHCLHues(PBitmap& bitmap, PRect bar, float start, float range) const
{
    // Chroma, lightness and alpha come from one fixed reference colour, so only the hue changes
    // along the bar.
    const ui_hcl_color reference = HSVToHCL(0, 80, 206);
    const float W = bar.Width();
    float hue = start;
    for (float x = bar.left + 1; x < bar.left + 1 + W; x += 1, hue += range / W) {
        // A sweep may run past a full turn: a start of 300 with a range of 120 continues from 360
        // as 0 up to 60.
        const uint32 color = HCLToColor(std::fmod(hue, 360.0f), reference.chroma,
            reference.lightness, reference.alpha);
        PBitmap::FillRect(bitmap, PRect(x, bar.top + 1, x + 1, bar.bottom - 1), 0, color);
    }
}

// A single knob is three columns wide: with the bar at 0 and t = 10 the sides are columns 10 and
// 12 and the middle is 11. With two handles and h = 30 the middles are 11 and 31, and only the
// outer sides, 10 and 32, are drawn. Without twoHandles h is ignored.
void UISliderBase::drawKnob(PBitmap& bitmap, PRect bar, float t, float h, bool twoHandles) const
{
    const float L = bar.left, T = bar.top, B = bar.bottom;
    PBitmap::FillRect(bitmap, PRect(L + 1 + t, T + 1, L + 2 + t, B - 1), 0, kKnobColor);
    PBitmap::FillRect(bitmap, PRect(L + t, T + 2, L + 1 + t, B - 2), 0, kKnobSideColor);
    const float right = twoHandles ? h : t;
    if (twoHandles)
        PBitmap::FillRect(bitmap, PRect(L + 1 + h, T + 1, L + 2 + h, B - 1), 0, kKnobColor);
    PBitmap::FillRect(bitmap, PRect(L + 2 + right, T + 2, L + 3 + right, B - 2), 0,
        kKnobSideColor);
}

void UISliderBase::prepareTexts(uint32 labelColor, bool blackTexts)
{
    if (blackTexts) {
        fValueText->SetColor(0xFF000000);
        fRightText->SetColor(0xFF000000);
        fLabelText->SetColor(0xFF000000);
    } else {
        fValueText->SetColor(kSliderTextNormal);
        fRightText->SetColor(kSliderTextNormal);
        fLabelText->SetColor(labelColor);
    }
    // This must follow the colour choice above, which would undo the dimming. The colour may be a
    // theme index, so it is resolved before its alpha is replaced. The value text is dimmed
    // separately, in drawDisabledValueText.
    if (!IsEnabled())
        fLabelText->SetColor(withAlpha(resolve(fLabelText->Color()), kDisabledTextAlpha));
    // A new font waits here until the next draw, goes to all three texts together and is then
    // cleared, so it is applied once.
    if (fPendingFont != nullptr) {
        fValueText->SetFont(fPendingFont);
        fRightText->SetFont(fPendingFont);
        fLabelText->SetFont(fPendingFont);
        fPendingFont = nullptr;
    }
}

void UISliderBase::setText(RichText& text, const char* value)
{
    // A text that is already set is left alone, so a label measured in drawLabels is not set a
    // second time when drawLabel draws it. The value must not be null.
    if (std::strcmp(text.Text(), value) != 0)
        text.SetText(value);
}

void UISliderBase::drawLabel(PBitmap& bitmap, const char* text, float x, float top)
{
    setText(*fLabelText, text);
    fLabelText->Draw(&bitmap, PPoint(x, top), 1);
}

// Both labels share fLabelText, so each is set, measured and drawn before the next one takes it
// over. The room reported is the width plus 8, but at least 24: a width of 10 gives 24 and a width
// of 40 gives 48. An empty label takes no room. Both pointers must be valid.
void UISliderBase::drawLabels(PBitmap& bitmap, PRect bar, float* leftRoom, float* rightRoom)
{
    *leftRoom = *rightRoom = 0;
    const float top = bar.top + fLabelTextTop;
    if (!fMinLabel.IsEmpty()) {
        setText(*fLabelText, fMinLabel.String());
        const float width = float(fLabelText->Width());
        drawLabel(bitmap, fMinLabel.String(), bar.left + kLabelInset, top);
        *leftRoom = std::max(kLeastLabelRoom, width + 8);
    }
    if (!fMaxLabel.IsEmpty()) {
        setText(*fLabelText, fMaxLabel.String());
        // The width is needed before drawing, since this label is placed by its right end.
        const float width = float(fLabelText->Width());
        drawLabel(bitmap, fMaxLabel.String(), bar.right - kLabelInset - width, top);
        *rightRoom = std::max(kLeastLabelRoom, width + 8);
    }
}

PString UISliderBase::disabledValueText() const
{
    // Only the name before the first colon is shown: "Wet%%: %.0f" becomes "Wet%". Without a colon
    // the value is formatted as usual.
    const int32 colon = fDisplayFormat.IndexOfChar(':');
    if (colon >= 0) {
        // The name as given: its '%' signs were doubled for the format.
        return PString(fDisplayFormat.String(), colon).ReplaceAll(PString("%%"), PString("%"));
    }
    char text[512];
    FormatSliderValue(text, sizeof text, fDisplayFormat.String(), fValue);
    return PString(text);
}

void UISliderBase::drawDisabledValueText(PBitmap& bitmap, PRect bar, float leftRoom,
    const char* text)
{
    setText(*fValueText, text);
    // The text object is used again for later draws, so its own colour is put back afterwards,
    // still unresolved and able to follow a theme change.
    const uint32 saved = fValueText->Color();
    fValueText->SetColor(withAlpha(resolve(saved), kDisabledTextAlpha));
    fValueText->Draw(&bitmap, PPoint(bar.left + kLabelInset + leftRoom, bar.top + fValueTextTop), 1);
    fValueText->SetColor(saved);
}

float UISliderBase::rightTextValue(float complementValue, bool complement) const
{
    // Without a complement the value is mirrored within the range: position 0.25 with minimum -50
    // and span 100 gives 0.75 * 100 - 50 = 25.
    float value = complement ? complementValue : (1 - fPosition) * span() + fMinimum;
    // Printed without decimals, a value such as -0.1 could show as "-0", so small negatives become
    // a plain zero.
    if (fRightFormat.Contains("%.0f") && value > -0.2f && value < 0)
        value = 0;
    return value;
}
