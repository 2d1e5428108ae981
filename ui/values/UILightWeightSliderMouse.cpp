// UILightWeightSlider input: presses with their drag (Shift for a fiftieth of the pointer's
// speed, Ctrl for the left end), resets by double click and other buttons, and the wheel.
// The modifier keys are read from the window.
#include <algorithm>
#include <cmath>

#include "ui/platform/InputState.h"
#include "ui/values/UILightWeightSlider.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr int32 kLeftButton = 1;
constexpr float kFineFactor = 0.02f;
constexpr int32 kInvalidateNow = 3;

float clamp01(float position)
{
    // NaN needs its own test because std::clamp hands it back unchanged. In a rectangle of zero
    // width, a press exactly on the left edge divides 0 by 0 and gets 0.
    return std::isnan(position) ? 0 : std::clamp(position, 0.0f, 1.0f);
}

float positionIn(PRect rect, float x)
{
    return clamp01((x - rect.left) / rect.Width());
}

uint32 modifiersOf(UIWindowBase* window)
{
    return window != nullptr ? window->ModifierKeysNow() : 0;
}

} // namespace

float UILightWeightSlider::snappedValueAt(float position) const
{
    float result = PositionToValue(clamp01(position));
    // Ranges wider than 20 and the range -4 to 4 move in whole numbers. On 0 to 100, position
    // 0.505 gives 50; on -4 to 4, position 0.3 is -1.6 and gives -2.
    if (maximum - minimum > 20 || (maximum == 4 && minimum == -4))
        result = std::floor(result);
    return result;
}

void UILightWeightSlider::setValue(UIWindowBase* window, float newValue)
{
    // The lock covers both writes. Draw, which copies the bound float into value under the same
    // lock, would otherwise be able to bring back the old number between them.
    const OptionalWindowLock lock(window);
    value = newValue;
    if (boundValue != nullptr)
        *boundValue = newValue;
}

void UILightWeightSlider::notify(int32 kind)
{
    if (changeHandler)
        changeHandler(this, kind, value);
}

void UILightWeightSlider::invalidate(UIWindowBase* window) const
{
    // Uses the rectangle stored by the latest draw or event, which is why MouseDown and MouseWheel
    // store theirs first.
    if (window != nullptr)
        window->Invalidate(fLastRect, kInvalidateNow, nullptr);
}

bool UILightWeightSlider::MouseDown(PRect rect, UIWindowBase* window, PPoint point,
    int32 buttons, int32 clicks)
{
    fLastRect = rect;
    if (isInactive())
        return true;
    const uint32 modifiers = modifiersOf(window);
    const bool shift = (modifiers & kModifierShift) != 0;
    const bool control = (modifiers & kModifierControl) != 0;
    // Tested before the buttons, so a double click of any button resets to amplitude 1, which is 0
    // dB. It returns without starting a drag.
    if (decibelMode && clicks >= 2) {
        setValue(window, 1);
        notify(0);
        invalidate(window);
        return true;
    }
    // The comparison is for the left button alone; left held together with another button comes
    // here too.
    if (buttons != kLeftButton) {
        if (otherButtonHandler) {
            otherButtonHandler(this, 1, 0);
            return true;
        }
        // Ctrl jumps to the right end, otherwise to the middle, which in decibel mode is halfway
        // in decibels: -30 dB between -60 and 0. The result is not floored as a dragged value is.
        setValue(window, PositionToValue(control ? 1 : 0.5f));
        notify(0);
        invalidate(window);
        return true;
    }
    PPoint press = point;
    // Ctrl wins over Shift for where the value jumps, but the drag below still starts, so moving
    // the pointer leaves the left end again.
    if (control) {
        setValue(window, PositionToValue(0));
        notify(0);
        invalidate(window);
    } else if (shift) {
        // The drag goes on from the knob, wherever the press was.
        press.x = rect.left + std::floor(ValueToPosition(value) * rect.Width() + 0.5f);
    } else {
        setValue(window, snappedValueAt(positionIn(rect, point.x)));
        notify(1);
        invalidate(window);
    }
    track(rect, window, press, shift);
    return true;
}

void UILightWeightSlider::track(PRect rect, UIWindowBase* window, PPoint press, bool fine)
{
    if (window == nullptr)
        return;
    // Kept to decide about the closing report: a drag that ends on the value the press left sends
    // no kind 2, even if it moved in between.
    const float afterPress = value;
    PPoint anchor = press;
    window->TrackMouseMoves(
        [&](PPoint at) {
            const bool shift = (modifiersOf(window) & kModifierShift) != 0;
            PPoint used = at;
            if (shift) {
                // When Shift goes down during the drag, the anchor moves to the pointer, so the
                // knob does not jump. From an anchor at 100, a pointer at 150 counts as 101. A
                // drag begun with Shift has its anchor at the knob already.
                if (!fine) {
                    anchor.x = at.x;
                    fine = true;
                }
                used = PPoint(anchor.x + (at.x - anchor.x) * kFineFactor,
                    anchor.y + (at.y - anchor.y) * kFineFactor);
            } else {
                // Letting go of Shift puts the knob back under the pointer, and the next press of
                // Shift sets a new anchor.
                fine = false;
            }
            // The position may lie outside 0 to 1 when the pointer leaves the bar; snappedValueAt
            // brings it back to the nearer end.
            setValue(window, snappedValueAt((used.x - rect.left) / rect.Width()));
            notify(0);
            invalidate(window);
        },
        true);
    if (value != afterPress)
        notify(2);
}

bool UILightWeightSlider::MouseWheel(PRect rect, UIWindowBase* window, PPoint, float delta)
{
    fLastRect = rect;
    if (isInactive())
        return true;
    const float span = maximum - minimum;
    // In decibel mode the step is 0.05 of amplitude, not of decibels. Otherwise a span of 2 or
    // more moves by 1 and a smaller one by 0.01.
    const float step = decibelMode ? 0.05f : (span >= 2 ? 1.0f : 0.01f);
    float stepped = delta >= 0 ? value + step : value - step;
    // Brings a fractional value back to whole numbers on wide ranges: 7.5 turned up is 8.5 and
    // becomes 8, turned down it becomes 6.
    if (span > 20)
        stepped = std::floor(stepped);
    // std::clamp requires its lower bound first, so the limits are swapped when the owner gave
    // them in reverse.
    stepped = minimum < maximum ? std::clamp(stepped, minimum, maximum)
                                : std::clamp(stepped, maximum, minimum);
    setValue(window, stepped);
    invalidate(window);
    notify(2);
    return true;
}
