// UISliderBase: construction, the range and formats, sizing and the typed-value entry.
#include "ui/values/UISliderBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "ui/values/SliderValueText.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kWindowBackground = 0xF00000;
constexpr uint32 kSliderTextNormal = 0xE60000;
constexpr uint32 kSliderMinMaxText = 0xE70000;
constexpr float kDefaultWidth = 260;
constexpr float kSmallestWidth = 40;
constexpr float kEntryWidth = 64;
// Single line, centred, the whole text selected when the field opens.
constexpr int32 kEntryOptions = 0x603;

PString labelText(const char* text, uint32 options)
{
    // A null label would not do as a string, so it becomes the empty one.
    PString label(text != nullptr ? text : "");
    return (options & SLIDER_KEEP_LABEL_CASE) != 0 ? label : label.ToUpper();
}

// One reference to a font for a text that takes its own.
struct HeldFont {
    PFont* font;
    ~HeldFont()
    {
        // The font may be null, as it is for a small font that the options do not ask for.
        if (font != nullptr)
            font->Release();
    }
};

} // namespace

UISliderBase::UISliderBase(float width, const char* name, const char* format, float minimum,
    float maximum, const char* minLabel, const char* maxLabel, uint32 options, bool mediumFont)
    : UIColorBox(kWindowBackground, 0)
{
    SetFlags(UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW);
    fWeight = -2;
    fMinimum = minimum;
    fMaximum = maximum;
    fOptions = options;
    fMinLabel = labelText(minLabel, options);
    fMaxLabel = labelText(maxLabel, options);
    // The name goes into the display format only. The typed-value entry works with the bare
    // fValueFormat, so its field shows a number without the name.
    fDisplayFormat = DisplayFormatFor(name, format);
    fValueFormat.SetTo(format != nullptr ? format : "");

    FontManager* fonts = FontManager::Get();
    // The holders live to the end of the constructor and release their fonts only after the texts
    // have taken references of their own.
    const HeldFont text{mediumFont ? fonts->MediumFont() : fonts->DefaultFont()};
    const HeldFont small{(options & SLIDER_SMALL_VALUE_TEXT) != 0
            ? fonts->GetFont("system", 0, 6, 0)
            : nullptr};
    fValueText = std::make_unique<RichText>("a", small.font != nullptr ? small.font : text.font,
        kSliderTextNormal);
    fRightText = std::make_unique<RichText>("a", text.font, kSliderTextNormal);
    const HeldFont labels{
        fonts->GetFont(nullptr, P_FONT_MEDIUM, std::floor(float(fonts->BaseSize()) * 0.8f), 0)};
    fLabelText = std::make_unique<RichText>("a", labels.font, kSliderMinMaxText);
    // A negative width is replaced first, so a frame that is still narrow also meets the test
    // below. A width under 40 is not raised to 40 but becomes 260.
    if (width < 0)
        width = Frame().Width();
    fWidth = width < kSmallestWidth ? kDefaultWidth : width;
}

UISliderBase::~UISliderBase() = default;

PString UISliderBase::DisplayFormatFor(const char* name, const char* format)
{
    PString result;
    if (name != nullptr && name[0] != 0) {
        // Doubling keeps a '%' in the name from being taken for a conversion: the name "100% wet"
        // with "%d" gives "100%% wet: %d".
        result = PString(name).ReplaceAll(PString("%"), PString("%%"));
        const char last = name[std::strlen(name) - 1];
        result.Append(last == ':' ? " " : (last == ' ' ? "" : ": "));
    }
    result.Append(format != nullptr ? format : "");
    return result;
}

PString UISliderBase::TwoValueFormat(const PString& format, const char* directiveChars)
{
    // Copies the text around the first conversion unchanged: "Pan: %.1f dB" becomes "Pan:
    // %.1f-%.1f dB". A format without a conversion comes back as it is.
    const char* text = format.String();
    for (int32 i = 0; text[i] != 0; ++i) {
        if (text[i] != '%')
            continue;
        // A doubled '%' prints a percent sign and takes no value, so both characters are skipped:
        // in "5%% %d" only the "%d" is written twice.
        if (text[i + 1] == '%') {
            ++i;
            continue;
        }
        int32 end = i + 1;
        // The test for the end of the text has to come first: strchr also finds the terminating
        // zero, so without it the loop would run past the string.
        while (text[end] != 0 && std::strchr(directiveChars, text[end]) != nullptr)
            ++end;
        const PString directive(text + i, end - i);
        PString result(text, i);
        result.AppendString(directive);
        result.Append("-");
        result.AppendString(directive);
        result.Append(text + end);
        return result;
    }
    return format;
}

const PString& UISliderBase::rangeFormat(const char* directiveChars)
{
    // The characters passed in the first call decide the result; later calls get the kept text
    // whatever they pass.
    if (!fRangeFormatBuilt) {
        fRangeFormat = TwoValueFormat(fDisplayFormat, directiveChars);
        fRangeFormatBuilt = true;
    }
    return fRangeFormat;
}

const PString& UISliderBase::rightRangeFormat()
{
    if (!fRightRangeFormatBuilt) {
        fRightRangeFormat = TwoValueFormat(fRightFormat, ".0123dflu");
        fRightRangeFormatBuilt = true;
    }
    return fRightRangeFormat;
}

void UISliderBase::measureBar()
{
    // With a fixed height, the bar height and text tops set by SetBarHeight have to survive each
    // new layout.
    if (fBarHeightFixed)
        return;
    fBarHeight = FontManager::Get()->LineHeight(&fValueTextTop, nullptr);
    fLabelTextTop = std::floor((fBarHeight - float(fLabelText->Height())) / 2);
}

void UISliderBase::ResetPreferredSize()
{
    // Has to run first, because it settles the fBarHeight used below.
    measureBar();
    fPreferredWidth = fWidth;
    // Equal minimum, maximum and preferred heights keep a layout from stretching the bar.
    fPreferredHeight = fMinHeight = fMaxHeight = fBarHeight;
    ApplyLimits();
}

void UISliderBase::SetRange(float minimum, float maximum)
{
    fMinimum = minimum;
    fMaximum = maximum;
}

void UISliderBase::SetRangeLabels(const char* minLabel, const char* maxLabel)
{
    fMinLabel = labelText(minLabel, fOptions);
    fMaxLabel = labelText(maxLabel, fOptions);
}

void UISliderBase::SetFormats(const char* left, const char* right)
{
    // Changes what is drawn, not fValueFormat: the typed-value entry goes on writing and reading
    // numbers in the constructor's format.
    fDisplayFormat.SetTo(left != nullptr ? left : "");
    fRightFormat.SetTo(right != nullptr ? right : "");
}

void UISliderBase::SetBarHeight(float height)
{
    fBarHeight = height;
    // From here on measureBar returns at once, so both text tops have to be worked out here. A
    // text 13 high in a bar of 20 starts at 3, the floor of 3.5.
    fBarHeightFixed = true;
    fValueTextTop = std::floor((height - float(fValueText->Height())) / 2);
    fLabelTextTop = std::floor((height - float(fLabelText->Height())) / 2);
}

void UISliderBase::SetBarColors(uint32 selected, uint32 background)
{
    fSelectedColor = selected;
    fBackgroundColor = background;
}

void UISliderBase::SetStyle(uint8 style, int32 param1, int32 param2)
{
    fStyle = style;
    fStyleParam1 = param1;
    fStyleParam2 = param2;
}

float UISliderBase::roundedForDisplay(float value) const
{
    // Rounds halves up, where printf would usually round them to even: 2.5 becomes 3 and -2.5
    // becomes -2. The stored value keeps its fraction.
    return roundsDisplay() ? std::floor(value + 0.5f) : value;
}

float UISliderBase::DisplayValue() const
{
    return roundedForDisplay(fValue);
}

float UISliderBase::clampToRange(float value) const
{
    // The range may run backwards, while std::clamp needs its bounds in order.
    const float low = std::min(fMinimum, fMaximum);
    const float high = std::max(fMinimum, fMaximum);
    // Tested before the clamping, which would let NaN through into the value and its position.
    if (std::isnan(value))
        return low;
    return std::clamp(value, low, high);
}

float UISliderBase::positionOf(float value) const
{
    // Avoids a division by zero; an empty range shows as full.
    if (span() == 0)
        return 1;
    // Works for a reversed range too: from 100 down to 0, the value 25 gives -75 / -100, so 0.75.
    return (value - fMinimum) / span();
}

void UISliderBase::invalidateNow()
{
    Invalidate();
}

void UISliderBase::openTypedEntry(float value, std::function<void(float)> commit)
{
    UIWindowBase* window = Window();
    if (window == nullptr) {
        // The tracking flag has to be cleared on this path as well, or beginTracking would refuse
        // every later press.
        endTracking();
        return;
    }
    const PRect frame = Frame();
    // Redraws one pixel more than the frame on each side.
    InvalidateRect(frame.InsetByCopy(-1, -1));
    char text[256];
    FormatSliderValue(text, sizeof text, fValueFormat.String(), value);
    const PRect inner = frame.InsetByCopy(2, 2);
    const float height = frame.Height() - 4;
    // Centres the field: in a frame 200 wide the inner width is 196, so the field starts 66 past
    // the inner edge, 68 from the frame's left.
    const float left = inner.left + std::floor((inner.Width() - kEntryWidth) / 2);
    const float top = inner.top + std::floor((inner.Height() - height) / 2);
    // The field ends on the main thread, maybe long after this press: the slider may have
    // left the window by then, and is looked at only when the window still holds it.
    window->RunFlyingTextControl(PRect(left, top, left + kEntryWidth, top + height), text,
        [this, window, format = fValueFormat, commit = std::move(commit)](PString typed,
            bool accepted) {
            // The lock is asked for last, so a cancelled or empty entry returns without taking it,
            // and a failed lock leaves nothing to undo.
            if (!accepted || typed.IsEmpty() || !window->LockWindow())
                return;
            // The pointer to the slider is only compared here, not followed, until the window
            // confirms it. This path gives the lock back itself; on the other one that is left to
            // commit.
            if (!window->HasElement(this)) {
                window->UnlockWindow();
                return;
            }
            commit(clampToRange(ParseSliderValue(typed.String(), format.String())));
        },
        nullptr, false, nullptr, true, kEntryOptions);
    // Runs while the field is still open, so the press counts as finished although no value has
    // been typed yet.
    endTracking();
}

void UISliderBase::storeRangeValues(float low, float high)
{
    // The upper end is settled first because it bounds the lower one: on 0 to 100, a low of 80
    // with a high of 30 stores 30 for both.
    high = clampToRange(high);
    low = std::min(clampToRange(low), high);
    if (low != fValue) {
        fValue = low;
        fPosition = positionOf(low);
    }
    if (high != fValue2) {
        fValue2 = high;
        fPosition2 = positionOf(high);
    }
}

// With both handles at 0.5 on a length of 200, the first counts as 99.8 and the second as 100. A
// press at 99 takes the first handle and one at 101 the second, so two handles on one spot can be
// pulled apart either way.
bool UISliderBase::takesSecondHandle(float offset, float length) const
{
    // The bias pulls the first handle a little left.
    return std::fabs((fPosition - 0.001f) * length - offset)
        > std::fabs(fPosition2 * length - offset);
}

void UISliderBase::placeRangeHandle(bool second, float position)
{
    // Value and position are set together and nothing is clamped, so the caller has to pass a
    // position within 0 to 1.
    if (second) {
        fPosition2 = position;
        fValue2 = fMinimum + span() * position;
    } else {
        fPosition = position;
        fValue = fMinimum + span() * position;
    }
}

bool UISliderBase::dragRangeHandle(bool second, float position)
{
    placeRangeHandle(second, position);
    // Handles that merely meet have not crossed, so the other one stays put.
    if (fPosition2 >= fPosition)
        return false;
    // The other handle is carried along: with handles at 0.3 and 0.6, dragging the first to 0.7
    // puts both at 0.7. Dragging it back to 0.5 leaves the second at 0.7.
    placeRangeHandle(!second, position);
    return true;
}

void UISliderBase::trackAlongX(UIWindowBase* window, float pressX,
    const std::function<void(PPoint)>& step)
{
    if (window == nullptr)
        return;
    float previousX = pressX;
    window->TrackMouseMoves(
        [&](PPoint at) {
            // Moves that change only y are dropped. The comparison is with the last x, so coming
            // back to the press's x after moving away is reported.
            if (at.x == previousX)
                return;
            previousX = at.x;
            step(at);
        },
        false);
}
