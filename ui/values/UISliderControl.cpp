// UISliderControl: construction, values set by code, the three report channels and drawing.
#include "ui/values/UISliderControl.h"

#include <algorithm>
#include <cmath>

#include "draw/UIColorManager.h"
#include "ui/values/SliderValueText.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/window/UIWindowBase.h"

namespace {

// The characters of a conversion in the range form of the display format.
constexpr const char* kRangeDirectiveChars = ".0123dflsu";
// "Slider selected range" with its hue turned: the right end of the two-ends style.
constexpr uint32 kSecondEndColor = 0xE50BE6;

} // namespace

UISliderControl::UISliderControl(float width, const char* name, const char* format,
    float minimum, float maximum, const char* minLabel, const char* maxLabel,
    const PMessage* message, uint32 options)
    : UISliderBase(width, name, format, minimum, maximum, minLabel, maxLabel, options,
          false)
{
    // The body runs after the base has stored the format, limits and options, so init can size the
    // slider from them.
    init(message);
}

UISliderControl::UISliderControl(const char* name, const char* format, float minimum,
    float maximum, const char* minLabel, const char* maxLabel, uint32 options)
    : UISliderBase(-1, name, format, minimum, maximum, minLabel,
          maxLabel, options, false)
{
    init(nullptr);
}

// Shared tail of both constructors. Without a message fMessage stays null, and the code that posts
// tests for that first.
void UISliderControl::init(const PMessage* message)
{
    if (message != nullptr) {
        // The slider owns its copy, so rewriting fields before a post leaves the caller's message
        // untouched. The added pointer is a plain address: a receiver must not use it once the
        // slider is gone.
        fMessage = std::make_unique<PMessage>(*message);
        fMessage->AddPointer("slidercontrol", this);
    }
    ResetPreferredSize();
}

UISliderControl::~UISliderControl() = default;

void UISliderControl::GetCallback(Callback* callback) const
{
    if (callback != nullptr)
        *callback = fCallback;
}

// Mode 0 posts but leaves the knob, 1 moves it and posts, 2 posts like 0, and 3 moves it silently.
// The handler and the callback are not called for values set by code.
void UISliderControl::SetValue(float value, int32 mode)
{
    {
        const OptionalWindowLock lock(Window());
        fValue = clampToRange(value);
        if ((mode & 1) != 0)
            fPosition = positionOf(fValue);
    }
    if (mode != 3 && fMessage != nullptr && Window() != nullptr) {
        const OptionalWindowLock lock(Window());
        // A single value is posted as rounded for display, while in the two-value modes the exact
        // value goes out. A second value in the message keeps whatever it held before.
        fMessage->ReplaceFloat("value", twoValues() ? fValue : roundedForDisplay(fValue));
        fMessage->ReplaceInt32("event", SLIDER_RELEASED);
        Window()->PostMessageFrom(*fMessage, GetContext());
    }
    Invalidate();
}

void UISliderControl::SetValue2(float value, int32 mode)
{
    {
        const OptionalWindowLock lock(Window());
        value = clampToRange(value);
        // Unlike SetValue, an unchanged value ends here: nothing is posted and nothing is redrawn.
        // The comparison comes after clamping, so an out-of-range value counts as unchanged when
        // fValue2 already sits at that limit.
        if (value == fValue2)
            return;
        fValue2 = value;
        // The amount counts back from the maximum: with limits 0 and 100, a value of 25 puts the
        // handle at (100 - 25) / 100 = 0.75. An empty range would divide by zero, so the handle
        // goes to the right end instead.
        if ((mode & 1) != 0)
            fPosition2 = span() == 0 ? 1 : (fMaximum - value) / span();
    }
    if (mode != 3 && fMessage != nullptr && Window() != nullptr) {
        const OptionalWindowLock lock(Window());
        fMessage->ReplaceFloat("value2", fValue2);
        fMessage->ReplaceInt32("event", SLIDER_RELEASED);
        Window()->PostMessageFrom(*fMessage, GetContext());
    }
    Invalidate();
}

// Stores both ends under one lock and redraws, but reports through none of the channels.
void UISliderControl::SetValues(float low, float high)
{
    {
        const OptionalWindowLock lock(Window());
        storeRangeValues(low, high);
    }
    Invalidate();
}

void UISliderControl::SetPosition(float position)
{
    {
        const OptionalWindowLock lock(Window());
        // The position is used as given, so it has to lie in 0 to 1 for the value to stay between
        // the limits. With limits 10 and 30, 0.25 gives 10 + 20 * 0.25 = 15. Nothing is reported.
        fPosition = position;
        fValue = fMinimum + span() * position;
    }
    Invalidate();
}

void UISliderControl::post(int32 event)
{
    UIWindowBase* window = Window();
    if (fMessage == nullptr || window == nullptr)
        return;
    const OptionalWindowLock lock(window);
    // Range mode is tested first, so it wins when both flags are set. The upper end travels as
    // "valuemax", the complement amount as "value2".
    if (fRangeMode) {
        fMessage->ReplaceFloat("value", fValue);
        fMessage->ReplaceFloat("valuemax", fValue2);
    } else if (fComplementMode) {
        fMessage->ReplaceFloat("value", fValue);
        fMessage->ReplaceFloat("value2", fValue2);
    } else {
        fMessage->ReplaceFloat("value", roundedForDisplay(fValue));
    }
    fMessage->ReplaceInt32("event", event);
    window->PostMessageFrom(*fMessage, GetContext());
}

// The handler and the callback both hear the event when both are set; the message is left to post.
void UISliderControl::notify(uint8 event, float value)
{
    if (fChangeHandler)
        fChangeHandler(this, event);
    if (fCallback != nullptr)
        fCallback(this, event, value, -1);
}

// Here the channels exclude each other, unlike in notify: a slider with a handler calls neither
// its callback nor post on release.
void UISliderControl::notifyRelease(uint8 event, float value)
{
    if (fChangeHandler)
        fChangeHandler(this, event);
    else if (fCallback != nullptr)
        fCallback(this, event, value, -1);
    else
        post(SLIDER_RELEASED);
}

void UISliderControl::Draw(PBitmap& bitmap, PRect)
{
    const PRect frame = Frame();
    const PRect bar(frame.left, frame.top, frame.right, frame.top + fBarHeight);
    const float width = frame.Width();
    const BarColors colors = barColors();
    // Offsets are whole pixels, rounding up from a fraction of about 0.6: at width 200, position
    // 0.2525 gives 50.5 and becomes 50, while 0.254 gives 50.8 and becomes 51. With one value h
    // equals t.
    const float t = std::floor(width * fPosition + 0.4f);
    const float h = twoValues() ? std::floor(width * fPosition2 + 0.4f) : t;

    drawBarBackground(bitmap, bar, colors);
    switch (fStyle) {
    case SLIDER_STYLE_FILL:
        drawFillTo(bitmap, bar, t, colors);
        if (fRangeMode)
            drawFillBetween(bitmap, bar, t, h, colors);
        drawEdge(bitmap, bar, colors);
        break;
    case SLIDER_STYLE_SHADED:
        // In complement mode h belongs to a separate amount, so t is passed for both split points
        // and no selected band lies between them.
        drawShadedBands(bitmap, bar, t, fRangeMode ? h : t, colors.background, colors.selected,
            colors.background);
        break;
    case SLIDER_STYLE_TWO_ENDS: {
        drawFillTo(bitmap, bar, t, colors);
        BarColors second = colors;
        second.selected = UIColorManager::Get()->GetColor(kSecondEndColor);
        // Halves the alpha of the disabled colour: shifting by 25 drops its lowest bit, and
        // shifting back by 24 leaves 0xFF as 0x7F.
        if (!IsEnabled())
            second.selected = (second.selected & 0xFFFFFF) | ((second.selected >> 25) << 24);
        const PRect saved = bitmap.clip;
        // The panel starts one radius left of h, so its rounded left corners fall outside the clip
        // and the fill begins with a straight edge. With the bar at 0, h 60 and radius 4, it
        // starts at 56 but shows from 60.
        bitmap.clip = saved.Intersection(bar.WithLeft(bar.left + h));
        drawPanel(bitmap, bar.WithLeft(std::max(bar.left + h - colors.radius, bar.left)), 0, 0,
            second.selected, colors.radius);
        // The clip must be restored before the edge is drawn, or the edge would appear only right
        // of h.
        bitmap.clip = saved;
        drawEdge(bitmap, bar, colors);
        break;
    }
    default:
        drawCommonStyle(bitmap, bar, t, colors);
        break;
    }
    if (fStyle != SLIDER_STYLE_FILL && (fOptions & SLIDER_NO_KNOB) == 0)
        drawKnob(bitmap, bar, t, h, fRangeMode);

    prepareTexts(fLabelColor, fStyle == SLIDER_STYLE_HSV_HUE || fStyle == SLIDER_STYLE_HCL_HUE);
    float leftRoom, rightRoom;
    // Must precede the value texts, which are placed using the room the labels report here.
    drawLabels(bitmap, bar, &leftRoom, &rightRoom);
    if (!IsEnabled()) {
        drawDisabledValueText(bitmap, bar, leftRoom, disabledValueText().String());
        return;
    }
    char text[512];
    // When both ends meet, a single value is written instead of a range such as 20 to 20.
    if (fRangeMode && fValue != fValue2)
        FormatSliderRange(text, sizeof text, rangeFormat(kRangeDirectiveChars).String(), fValue,
            fValue2);
    else
        FormatSliderValue(text, sizeof text, fDisplayFormat.String(), fValue);
    if ((fOptions & SLIDER_HIDE_VALUE_TEXT) == 0) {
        setText(*fValueText, text);
        const float top = (fOptions & SLIDER_SMALL_VALUE_TEXT) != 0 ? bar.top - 1
                                                                    : bar.top + fValueTextTop;
        fValueText->Draw(&bitmap, PPoint(bar.left + 4 + leftRoom, top), 1);
    }
    if (fRightFormat.IsEmpty())
        return;
    // The right text shows distances from the maximum, swapped so that the smaller comes first:
    // with maximum 100 and ends 20 and 70 it gets 30 and 80.
    if (fRangeMode && fValue2 != fValue)
        FormatSliderRange(text, sizeof text, rightRangeFormat().String(), fMaximum - fValue2,
            fMaximum - fValue);
    else
        FormatSliderValue(text, sizeof text, fRightFormat.String(),
            rightTextValue(fValue2, fComplementMode && !fRangeMode));
    // The text has to be set before its width is read, since the right-aligned start depends on
    // it.
    setText(*fRightText, text);
    fRightText->Draw(&bitmap,
        PPoint(bar.right - 4 - float(fRightText->Width()) - rightRoom, bar.top + fValueTextTop), 1);
}
