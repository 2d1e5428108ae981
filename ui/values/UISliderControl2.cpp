// UISliderControl2: construction, sizing, values set by code and drawing.
#include "ui/values/UISliderControl2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "draw/UIColorManager.h"
#include "ui/values/SliderValueText.h"
#include "ui/widgets/OptionalWindowLock.h"

namespace {

// The characters of a conversion in the range form of the display format.
constexpr const char* kRangeDirectiveChars = ".01238BFRdflsu";
constexpr uint32 kSliderMinMaxText = 0xE70000;
// "Slider selected range" with its hue turned: the last band of the shaded two-ends style.
constexpr uint32 kLastBandColor = 0xE50BDE;
// drawDottedLabels compares the limit labels with this exact string; any other label is left to
// drawLabels alone.
constexpr const char* kTwoDots = "['2DOT']";
constexpr const char* kOneDot = "['1dot']";
// How far from its end the one dot sits, as a share of the bar's length.
constexpr float kDotOffset = 0.106f;
constexpr float kLabelInset = 4;
constexpr float kLeastLabelRoom = 24;

} // namespace

UISliderControl2::UISliderControl2(const char* name, const char* format, float minimum,
    float maximum, const char* minLabel, const char* maxLabel, uint32 options)
    : UISliderBase(-1, name, format, minimum, maximum, minLabel, maxLabel, options, true)
{
    // Borrows the font of fLabelText, so it can only be made once the base constructor has run.
    fDotText = std::make_unique<RichText>(kOneDot, fLabelText->Font(), kSliderMinMaxText);
    ResetPreferredSize();
}

UISliderControl2::~UISliderControl2() = default;

// Upright, the axes swap: the configured width becomes the preferred height, and the bar's
// thickness fixes the width through equal minimum and maximum. With fWidth 200 and fBarHeight 20
// the slider prefers 20 by 200.
void UISliderControl2::ResetPreferredSize()
{
    if (!vertical()) {
        UISliderBase::ResetPreferredSize();
        return;
    }
    // Comes before fBarHeight is read below.
    measureBar();
    fPreferredHeight = fWidth;
    fPreferredWidth = fMinWidth = fMaxWidth = fBarHeight;
    ApplyLimits();
}

// The bar is a strip of thickness fBarHeight along the frame's left edge when upright, or along
// its top edge when lying.
PRect UISliderControl2::barRect() const
{
    const PRect frame = Frame();
    return vertical() ? frame.WithRight(frame.left + fBarHeight)
                      : frame.WithBottom(frame.top + fBarHeight);
}

float UISliderControl2::barLength() const
{
    return vertical() ? Frame().Height() : Frame().Width();
}

void UISliderControl2::notify(uint8 event)
{
    if (fChangeHandler)
        fChangeHandler(this, event);
}

// Reports SLIDER_PRESSED, after the locked block has ended, so the handler can call back into the
// slider without this method's lock held. Mode 3 moves the knob without a report.
void UISliderControl2::SetValue(float value, int32 mode)
{
    {
        const OptionalWindowLock lock(Window());
        fValue = clampToRange(value);
        if ((mode & 1) != 0)
            fPosition = positionOf(fValue);
    }
    if (mode != 3)
        notify(SLIDER_PRESSED);
    Invalidate();
}

void UISliderControl2::SetValue2(float value, int32 mode)
{
    {
        const OptionalWindowLock lock(Window());
        // Set before the comparison, so even a value equal to fValue2 switches the slider to two
        // values.
        fOptions |= SLIDER_TWO_VALUES;
        value = clampToRange(value);
        if (value == fValue2)
            return;
        fValue2 = value;
        // Both handles go through positionOf here, whereas UISliderControl::SetValue2 measures its
        // second one back from the maximum.
        if ((mode & 1) != 0)
            fPosition2 = positionOf(value);
    }
    if (mode != 3)
        notify(SLIDER_PRESSED);
    Invalidate();
}

// Switches to two values and redraws without calling the handler.
void UISliderControl2::SetValues(float low, float high)
{
    {
        const OptionalWindowLock lock(Window());
        fOptions |= SLIDER_TWO_VALUES;
        storeRangeValues(low, high);
    }
    Invalidate();
}

// Takes no lock itself; SetPosition holds it around the call. Steps are counted from the minimum,
// not from zero: with limits 10 and 20, step 2.5 and position 0.6, floor(6 / 2.5 + 0.5) is 2,
// which gives position 0.5 and value 15.
void UISliderControl2::setSnappedPosition(float position)
{
    const float range = span();
    fPosition = position;
    fValue = fMinimum + range * position;
    // Without a positive step the continuous position and value stored above stand.
    if (fStep <= 0)
        return;
    // An empty range would make the division below fail, so the knob goes to the far end and the
    // value to the minimum.
    if (range == 0) {
        fPosition = 1;
        fValue = fMinimum;
        return;
    }
    const float steps = std::floor(range * position / fStep + 0.5f);
    fPosition = steps * fStep / range;
    fValue = steps * fStep + fMinimum;
}

void UISliderControl2::SetPosition(float position)
{
    {
        const OptionalWindowLock lock(Window());
        setSnappedPosition(position);
    }
    Invalidate();
}

void UISliderControl2::valueText(char* buffer, size_t size, float value)
{
    // The function's answer decides: on false, anything it wrote to the buffer is replaced by the
    // formatted text.
    if (fValueTextFunction && fValueTextFunction(buffer, size, value))
        return;
    FormatSliderValue(buffer, size, fDisplayFormat.String(), value);
}

void UISliderControl2::Draw(PBitmap& bitmap, PRect)
{
    const PRect bar = barRect();
    const float length = barLength();
    const BarColors colors = barColors();
    const bool two = twoValues();
    const float t = std::floor(length * fPosition + 0.4f);
    float h = two ? std::floor(length * fPosition2 + 0.4f) : t;

    drawBarBackground(bitmap, bar, colors);
    // An upright bar is filled in the fill style alone; with other styles it shows just its
    // background and texts, and it has no knob.
    if (vertical()) {
        if (fStyle == SLIDER_STYLE_FILL) {
            const PRect saved = bitmap.clip;
            // Upright values grow from the bottom. With the bar from 0 to 200, t 50 and radius 4,
            // the panel starts at 146 but the clip shows it from 150, which hides its rounded top
            // corners.
            bitmap.clip = saved.Intersection(bar.WithTop(bar.bottom - t));
            drawPanel(bitmap, bar.WithTop(std::max(bar.bottom - t - colors.radius, bar.top)), 0,
                0, colors.selected, colors.radius);
            bitmap.clip = saved;
            drawEdge(bitmap, bar, colors);
        }
    } else {
        switch (fStyle) {
        case SLIDER_STYLE_FILL:
            // With two values only the stretch between the handles is filled; with one, the fill
            // starts at the bar's left end.
            if (two)
                drawFillBetween(bitmap, bar, t, h, colors);
            else
                drawFillTo(bitmap, bar, t, colors);
            drawEdge(bitmap, bar, colors);
            break;
        case SLIDER_STYLE_SHADED:
            drawShadedBands(bitmap, bar, t, h, colors.background, colors.selected,
                colors.background);
            break;
        case SLIDER_STYLE_TWO_ENDS:
            drawShadedBands(bitmap, bar, t, h, colors.selected, colors.background,
                UIColorManager::Get()->GetColor(kLastBandColor));
            break;
        case SLIDER_STYLE_HCL_HUE_UPPER:
            drawHCLHues(bitmap, bar, 220, 140);
            break;
        default:
            drawCommonStyle(bitmap, bar, t, colors);
            break;
        }
        if (fStyle != SLIDER_STYLE_FILL && (fOptions & SLIDER_NO_KNOB) == 0)
            drawKnob(bitmap, bar, t, h, two);
    }

    prepareTexts(kSliderMinMaxText, fStyle == SLIDER_STYLE_HSV_HUE
            || fStyle == SLIDER_STYLE_HCL_HUE || fStyle == SLIDER_STYLE_HCL_HUE_UPPER);
    // Follows prepareTexts, so the dot picks up the colour the labels have for this drawing.
    fDotText->SetColor(fLabelText->Color());
    float leftRoom, rightRoom;
    drawDottedLabels(bitmap, bar, &leftRoom, &rightRoom);
    if (!IsEnabled()) {
        char text[512];
        // A display format containing a colon skips the function altogether; so does a missing
        // function, and a false answer also falls back to the slider's own disabled text.
        if (!fDisplayFormat.HasChar(':') && fValueTextFunction
            && fValueTextFunction(text, sizeof text, fValue))
            drawDisabledValueText(bitmap, bar, leftRoom, text);
        else
            drawDisabledValueText(bitmap, bar, leftRoom, disabledValueText().String());
        return;
    }
    drawValueTexts(bitmap, bar, leftRoom, rightRoom);
}

void UISliderControl2::drawDottedLabels(PBitmap& bitmap, PRect bar, float* leftRoom,
    float* rightRoom)
{
    // Runs first because it sets both rooms; a two-dot label then overwrites the room on its side.
    drawLabels(bitmap, bar, leftRoom, rightRoom);
    const float top = bar.top + fLabelTextTop;
    const float dotWidth = float(fDotText->Width());
    // At a bar width of 200 this is floor(21.2) = 21, so the left dot starts 25 pixels from the
    // bar's left end and the right one ends 25 pixels before its right end.
    const float offset = std::floor(kDotOffset * bar.Width());
    if (fMinLabel.Equals(kTwoDots)) {
        fDotText->Draw(&bitmap, PPoint(bar.left + kLabelInset + offset, top), 1);
        *leftRoom = std::max(kLeastLabelRoom, dotWidth + 8);
    }
    if (fMaxLabel.Equals(kTwoDots)) {
        fDotText->Draw(&bitmap, PPoint(bar.right - kLabelInset - dotWidth - offset, top), 1);
        *rightRoom = std::max(kLeastLabelRoom, dotWidth + 8);
    }
}

void UISliderControl2::drawValueTexts(PBitmap& bitmap, PRect bar, float leftRoom,
    float rightRoom)
{
    const bool two = twoValues();
    char text[512];
    // The range text comes from the display format; the value text function is asked only when a
    // single number is shown.
    if (two && fValue != fValue2)
        FormatSliderRange(text, sizeof text, rangeFormat(kRangeDirectiveChars).String(), fValue,
            fValue2);
    else
        valueText(text, sizeof text, fValue);

    if (vertical()) {
        const PRect frame = Frame();
        // The font is fitted again only when the frame has changed. Measuring with "100" rather
        // than the current value keeps the text size steady while the value moves.
        if (fFittedFrame != frame) {
            // The largest font in which "100" fits the bar.
            setText(*fValueText, "100");
            // The font handed back is not kept, so its reference is released at once. The frame is
            // remembered even when no font came back, so the fit is not retried at the same size.
            if (PFont* font = FontManager::Get()->FitText(*fValueText, frame.Width(),
                    frame.Height()))
                font->Release();
            fFittedFrame = frame;
        }
        // Puts the real text back after the measuring above, before its size is used for centring.
        setText(*fValueText, text);
        const float x = frame.left + std::floor((frame.Width() - float(fValueText->Width())) / 2);
        const float y = frame.top + std::floor((frame.Height() - float(fValueText->Height())) / 2);
        fValueText->Draw(&bitmap, PPoint(x, y), 1);
        // Upright sliders stop here: they have no right text, and the option to hide the value
        // text does not apply to them.
        return;
    }
    if ((fOptions & SLIDER_HIDE_VALUE_TEXT) == 0) {
        setText(*fValueText, text);
        // Alone on the bar the text is centred, at least 4 pixels in; with a right text it moves
        // beside the left label. At bar width 200 and text width 41 the inset is floor(79.5) = 79.
        const float inset = fRightFormat.IsEmpty()
            ? std::max(4.0f, std::floor((bar.Width() - float(fValueText->Width())) / 2))
            : leftRoom;
        const float top = (fOptions & SLIDER_SMALL_VALUE_TEXT) != 0 ? bar.top - 1
                                                                    : bar.top + fValueTextTop;
        fValueText->Draw(&bitmap, PPoint(bar.left + 1 + inset, top), 1);
    }
    if (fRightFormat.IsEmpty())
        return;
    // Distances from the maximum, smaller first: with maximum 50 and values 10 and 35 the text
    // gets 15 and 40.
    if (two && fValue2 != fValue)
        FormatSliderRange(text, sizeof text, rightRangeFormat().String(), fMaximum - fValue2,
            fMaximum - fValue);
    else if (two)
        FormatSliderValue(text, sizeof text, fRightFormat.String(), fValue2);
    else
        FormatSliderValue(text, sizeof text, fRightFormat.String(), rightTextValue(0, false));
    setText(*fRightText, text);
    fRightText->Draw(&bitmap,
        PPoint(bar.right - 4 - float(fRightText->Width()) - rightRoom, bar.top + fValueTextTop), 1);
}
