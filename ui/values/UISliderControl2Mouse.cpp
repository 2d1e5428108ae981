// UISliderControl2 input: a press and drag along the bar (upright from the bottom), snapped
// to the step, with Shift moving 1/1000 of the range per pixel from where it was; the two
// handles; the typed value; the wheel.
#include <algorithm>
#include <cmath>

#include "ui/platform/InputState.h"
#include "ui/values/UISliderControl2.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Turns presses, drags and wheel turns into positions from 0 to 1 and hands them to the slider's
// own setters. MouseDown begins tracking, turns away a press off the bar, and passes the rest to
// trackSingle or trackTwoValues, which end the tracking once their drag is over. Positions and
// values change inside a window lock scope, and the reports go out after that scope has closed.
// The values at the press are kept so that the end of a drag can tell whether anything changed.
constexpr uint32 kRightButton = 2;
constexpr float kShiftFactor = 0.001f;
constexpr float kRightFineFactor = 0.02f;
constexpr float kWheelStep = 1.0f / 300;
constexpr float kFineWheelStep = 0.00025f;

// NaN needs its own test because std::clamp would hand it back unchanged. A bar of zero length can
// give 0 / 0, which ends up as position 0 here.
float clamp01(float value)
{
    return std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void UISliderControl2::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    // The read-only test comes first, so a read-only slider never begins tracking.
    if ((fOptions & SLIDER_READ_ONLY) != 0 || !beginTracking())
        return;
    if (!barRect().Contains(point)) {
        endTracking();
        return;
    }
    // Two handles are tracked only on a horizontal bar; an upright slider takes the single path
    // even with two values.
    if (twoValues() && !vertical()) {
        trackTwoValues(point, buttons);
        return;
    }
    trackSingle(point, buttons, clicks, modifiers);
}

void UISliderControl2::trackSingle(PPoint point, uint32 buttons, int32 clicks,
    uint32 modifiers)
{
    UIWindowBase* window = Window();
    if (clicks > 1) {
        openTypedEntry(fValue, [this, window](float value) {
            // The typed value is stored as given, without setSnappedPosition, and the position is
            // derived from it. The window is unlocked before the report.
            fValue = value;
            fPosition = positionOf(value);
            Invalidate();
            window->UnlockWindow();
            notify(SLIDER_RELEASED);
        });
        return;
    }
    const PRect frame = Frame();
    const float length = barLength();
    auto positionAt = [&](PPoint at) {
        // With frame.top 10, length 200 and a pointer at y 60, an upright bar gives (10 + 200 -
        // 60) / 200 = 0.75.
        return vertical() ? (frame.top + length - at.y) / length : (at.x - frame.left) / length;
    };
    const bool fine = (modifiers & kModifierShift) != 0;
    const float positionAtPress = fPosition;
    const float valueAtPress = fValue;
    // A Shift press leaves the value alone and sends no SLIDER_PRESSED; the value first changes
    // when the pointer moves.
    if (!fine) {
        float position = positionAt(point);
        // The right button jumps to the middle, or to the far end with Control; Control alone
        // jumps to the start. This holds for the press, as the drag computes its positions from
        // the pointer.
        if ((buttons & kRightButton) != 0)
            position = (modifiers & kModifierControl) != 0 ? 1 : 0.5f;
        else if ((modifiers & kModifierControl) != 0)
            position = 0;
        {
            const OptionalWindowLock lock(window);
            setSnappedPosition(clamp01(position));
        }
        notify(SLIDER_PRESSED);
        Invalidate();
    }
    if (window != nullptr) {
        window->TrackMouseMoves(
            [&](PPoint at) {
                // The distance counts from the press, not from the last move, so small moves add
                // up even when each result is snapped. From 0.4, a move of 50 pixels with Shift
                // gives 0.45.
                const float moved = vertical() ? point.y - at.y : at.x - point.x;
                const float position =
                    fine ? positionAtPress + moved * kShiftFactor : positionAt(at);
                {
                    const OptionalWindowLock lock(window);
                    setSnappedPosition(clamp01(position));
                }
                notify(SLIDER_MOVED);
                Invalidate();
            },
            true);
    }
    endTracking();
    // A drag that comes back to the value at the press sends no release, unless the option asks
    // for it.
    if (fValue != valueAtPress || (fOptions & SLIDER_NOTIFY_UNCHANGED) != 0)
        notify(SLIDER_RELEASED);
}

void UISliderControl2::trackTwoValues(PPoint point, uint32 buttons)
{
    UIWindowBase* window = Window();
    const PRect frame = Frame();
    // One pixel at each end is left out. In a frame 202 wide the length is 200, and a pointer 51
    // pixels from the left gives 50 / 200 = 0.25.
    const float length = frame.Width() - 2;
    const float offset = point.x - frame.left - 1;
    // The handle is chosen once, at the press, and the reports of the whole drag name it, even
    // after the handles cross.
    const bool second = takesSecondHandle(offset, length);
    const uint8 handle = second ? SLIDER_SECOND_HANDLE : 0;
    const float valueAtPress = fValue;
    const float value2AtPress = fValue2;
    {
        const OptionalWindowLock lock(window);
        placeRangeHandle(second, clamp01(offset / length));
    }
    notify(SLIDER_PRESSED | handle);
    Invalidate();

    const bool fine = (buttons & kRightButton) != 0;
    trackAlongX(window, point.x, [&](PPoint at) {
        // Here the right button, not Shift, slows the drag: 100 pixels of pointer travel count as
        // 2, measured from the press.
        const float x = fine ? point.x + (at.x - point.x) * kRightFineFactor : at.x;
        bool crossed = false;
        {
            const OptionalWindowLock lock(window);
            crossed = dragRangeHandle(second, clamp01((x - frame.left - 1) / length));
        }
        notify(SLIDER_MOVED | handle);
        // After a crossing the other handle is reported too, following the dragged one.
        if (crossed)
            notify(SLIDER_MOVED | (second ? 0 : SLIDER_SECOND_HANDLE));
        Invalidate();
    });
    endTracking();
    if (fValue != valueAtPress || fValue2 != value2AtPress
        || (fOptions & SLIDER_NOTIFY_UNCHANGED) != 0)
        notify(SLIDER_RELEASED | handle);
}

void UISliderControl2::MouseWheel(PPoint, float delta, uint32 modifiers)
{
    if ((fOptions & SLIDER_READ_ONLY) != 0)
        return;
    {
        const OptionalWindowLock lock(Window());
        float position;
        // A stepped slider moves one step per event whatever the size of delta, and a delta of 0
        // counts as upward. Without a step the move is proportional to delta.
        if (fStep > 0)
            position = positionOf(fValue + (delta >= 0 ? fStep : -fStep));
        else
            position = fPosition
                + ((modifiers & kModifierShift) != 0 ? delta * kFineWheelStep : delta * kWheelStep);
        // Only the end that the turn heads for is limited, which is enough as long as the position
        // starts between 0 and 1.
        setSnappedPosition(delta >= 0 ? std::min(position, 1.0f) : std::max(position, 0.0f));
    }
    notify(SLIDER_MOVED);
    Invalidate();
}
