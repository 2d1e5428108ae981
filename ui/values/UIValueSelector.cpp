// The value selector's value, texts, size and drawing; the five value types it is made for.
#include "ui/values/UIValueSelector.h"

#include <type_traits>

#include "core/DataItem.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/values/ValueRules.h"

namespace {

// The longer string by Length() wins, not the wider one in pixels, and a tie keeps the first
// argument.
PString widerOf(const PString& preferred, const PString& other)
{
    return other.Length() > preferred.Length() ? other : preferred;
}

// T picks the accessor at compile time; the last branch is the one long long takes.
template <class T> T readDataItem(const DataItem& item)
{
    if constexpr (std::is_same_v<T, int>)
        return item.Int32Value();
    else if constexpr (std::is_same_v<T, unsigned int>)
        return item.UInt32Value();
    else if constexpr (std::is_same_v<T, float>)
        return item.FloatValue();
    else if constexpr (std::is_same_v<T, double>)
        return item.DoubleValue();
    else
        return item.Int64Value();
}

// Pairs with readDataItem branch for branch, so Value reads back in the same type what SetValue
// wrote.
template <class T> void writeDataItem(DataItem& item, T value)
{
    if constexpr (std::is_same_v<T, int>)
        item.SetInt32(value);
    else if constexpr (std::is_same_v<T, unsigned int>)
        item.SetUInt32(value);
    else if constexpr (std::is_same_v<T, float>)
        item.SetFloat(value);
    else if constexpr (std::is_same_v<T, double>)
        item.SetDouble(value);
    else
        item.SetInt64(value);
}

} // namespace

template <class T>
UIValueSelector<T>::UIValueSelector(uint32 flags)
    : UIButton("100000", static_cast<const PMessage*>(nullptr)), fFlags(flags), fFormat("%d")
{
    SetKind(BUTTON_KIND_VALUE_FIELD);
    UIButton::SetFlags(BUTTON_FULL_WIDTH_FACE);
    uint32 elementFlags = (UIElement::Flags() & ~uint32(UI_ADJUST_MINIMUM_WIDTH)) | UI_ADJUST_MINIMUM_HEIGHT;
    // fPlainText exists only in the plain style, so a method must test this flag before it uses
    // the pointer. The style also needs mouse-moved events, because its text colour follows the
    // hover.
    if ((fFlags & VALUE_PLAIN_STYLE) != 0) {
        fPlainText = std::make_unique<RichText>("", plainFont(), 0xFF000000);
        elementFlags |= UI_REQUIRES_MOUSE_MOVED_EVENTS;
    }
    UIElement::SetFlags(elementFlags);
}

template <class T> UIValueSelector<T>::~UIValueSelector()
{
    // The entry's callback holds a pointer to this selector, so an entry still open is closed
    // before the members go.
    fEntry.CloseOwn(Window());
}

template <class T> PFont* UIValueSelector<T>::plainFont() const
{
    FontManager* fonts = FontManager::Get();
    return (fFlags & VALUE_DEFAULT_FONT) != 0 ? fonts->DefaultFont() : fonts->SmallFont();
}

template <class T>
void UIValueSelector<T>::SetRange(T minimum, T maximum, T step, T increment, const char* format,
    const char* unit)
{
    fMinimum = minimum;
    fMaximum = maximum;
    fStep = step;
    fIncrement = increment;
    fFormat.SetTo(format != nullptr ? format : "");
    fUnit.SetTo(unit != nullptr ? unit : "");
    SetSizeLimits(1, 64000, -1, -1, kKeepWeight, -1);
    // WidestText also rounds the own value to the new step: 9 with a step of 4 becomes 8. The
    // bound item and variable are not written here. Escaping keeps markup characters in a format
    // or unit literal.
    SetLabel(RichText::Escape(WidestText().String()), true);
}

template <class T> void UIValueSelector<T>::RoundToStep(T step)
{
    fValue = value_rules::RoundedToStep(fValue, step);
}

template <class T> void UIValueSelector<T>::SetValue(T value)
{
    // Rounding comes before clamping so that the result cannot leave the range. With 0 to 10 and a
    // step of 4, 11 rounds to 12 and is clamped to 10; in the other order 10 would round up to 12.
    // A bound is therefore stored even when it is no multiple of the step.
    fValue = value_rules::Clamped(value_rules::RoundedToStep(value, fStep), fMinimum, fMaximum);
    if (boundDataItem != nullptr)
        writeDataItem(*boundDataItem, fValue);
    if (boundVariable != nullptr)
        *boundVariable = fValue;
    SetText(RichText::Escape(ValueText(fValue).String()).String(), true);
}

template <class T> T UIValueSelector<T>::Value() const
{
    return boundDataItem != nullptr ? readDataItem<T>(*boundDataItem) : fValue;
}

template <class T> void UIValueSelector<T>::Increment()
{
    // The value is first brought onto the grid of the increment, then moved: 23 with an increment
    // of 10 becomes 20, then 30. SetValue holds the result at the maximum.
    RoundToStep(fIncrement);
    SetValue(value_rules::Added(fValue, fIncrement, false));
}

template <class T> void UIValueSelector<T>::Decrement()
{
    RoundToStep(fIncrement);
    // For integers Added saturates, so an unsigned value smaller than the increment ends at 0
    // instead of wrapping, before SetValue clamps it.
    SetValue(value_rules::Added(fValue, fIncrement, true));
}

template <class T> PString UIValueSelector<T>::ValueText(T value) const
{
    PString text;
    // The custom text is a prefix; the formatted number and the unit still follow it. An empty
    // function must not be called, hence the second test.
    if ((fFlags & VALUE_CUSTOM_TEXTS) != 0 && textFunction)
        text = textFunction(value);
    text.AppendString(value_rules::Formatted(fFormat, value));
    if (!fUnit.IsEmpty()) {
        text.Append(" ");
        text.AppendString(fUnit);
        // The number decides, not its text: with the unit "day", 1 and -1 stay "day", while 0, 2
        // and 1.5 give "days".
        if ((fFlags & VALUE_PLURAL_UNIT) != 0 && value != T(1) && value != T(-1))
            text.Append("s");
    }
    return text;
}

template <class T> PString UIValueSelector<T>::WidestText()
{
    RoundToStep(fStep);
    if ((fFlags & VALUE_CUSTOM_TEXTS) != 0 && textFunction) {
        // A bounded walk: at most this many values and the maximum, stopping where the
        // next value would not grow (an overflow, or a float too large for the increment).
        constexpr int32 kMaxWalk = 4096;
        // A zero or negative increment would never move the walk forward, so it is replaced by 1.
        const T stride = fIncrement > T(0) ? fIncrement : T(1);
        PString widest;
        bool any = false;
        T value = fMinimum;
        for (int32 visited = 0; visited < kMaxWalk && value <= fMaximum; visited++) {
            const PString text = textFunction(value);
            if (!any || text.Length() > widest.Length())
                widest = text;
            any = true;
            const T next = value_rules::Added(value, stride, false);
            if (!(next > value))
                break;
            value = next;
        }
        // The walk can step over the maximum: 0 to 10 by 4 visits 0, 4 and 8, so 10 is measured
        // separately. With the minimum above the maximum nothing is measured and the text is
        // empty.
        if (fMinimum <= fMaximum) {
            const PString last = textFunction(fMaximum);
            if (!any || last.Length() > widest.Length())
                widest = last;
        }
        return widest;
    }
    return widerOf(ValueText(fMaximum), ValueText(fMinimum));
}

template <class T> void UIValueSelector<T>::ResetPreferredSize()
{
    if ((fFlags & VALUE_PLAIN_STYLE) == 0) {
        UIButton::ResetPreferredSize();
        return;
    }
    // Measuring the widest text rather than the current one keeps the field's size steady while
    // the value changes.
    RichText widest(RichText::Escape(WidestText().String()), plainFont(), 0xFF000000);
    int32 width = 0, height = 0;
    widest.Size(&width, &height);
    float h = float(height);
    const bool defaultFontOnly = (fFlags & VALUE_DEFAULT_FONT) != 0 && (fFlags & VALUE_LINE_HEIGHT) == 0;
    if (!defaultFontOnly) {
        float baseline = 0;
        const float line = FontManager::Get()->LineHeight(&baseline, LabelLayout()->Font());
        // Text lower than a line takes the line height; taller text gets the baseline added. With
        // a line of 16 and a baseline of 3, a height of 12 gives 16 and one of 18 gives 21.
        h = h < line ? line : h + baseline;
    }
    SetMeasuredSize(float(width), h);
    ApplyLimits();
}

template <class T> void UIValueSelector<T>::Draw(PBitmap& bitmap, PRect update)
{
    if ((fFlags & VALUE_PLAIN_STYLE) == 0) {
        UIButton::Draw(bitmap, update);
        return;
    }
    UIColorManager* colors = UIColorManager::Get();
    const uint32 token = fHovered ? fHoverColor : fTextColor;
    uint32 color = colors != nullptr ? colors->GetColor(token) : 0xFF000000;
    // A disabled field keeps its colour but has the top byte, the alpha, set to half: 0xFF336699
    // becomes 0x80336699.
    if (!IsEnabled())
        color = (color & 0x00FFFFFF) | 0x80000000;
    fPlainText->SetText(Label());
    fPlainText->SetColor(color);
    PPoint at = Frame().LeftTop();
    if ((fFlags & VALUE_DEFAULT_FONT) != 0 && (fFlags & VALUE_LINE_HEIGHT) != 0) {
        float baseline = 0;
        FontManager::Get()->LineHeight(&baseline, LabelLayout()->Font());
        at.y += baseline;
    }
    fPlainText->Draw(&bitmap, at, 1);
}

// These lines emit the members defined in this file; the gestures are emitted by the same list in
// UIValueSelectorMouse.cpp. A new value type needs an entry in both lists and an extern line in
// the header.
template class UIValueSelector<int>;
template class UIValueSelector<unsigned int>;
template class UIValueSelector<float>;
template class UIValueSelector<double>;
template class UIValueSelector<long long>;
