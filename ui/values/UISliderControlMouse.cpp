// UISliderControl input: a press on the bar and the drag that follows it (the right button
// moves at 1/50 of the pointer's speed), the two-value handles, the typed value after a
// double click, and the wheel.
#include <algorithm>
#include <cmath>

#include "ui/platform/InputState.h"
#include "ui/values/UISliderControl.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Carries presses, drags and wheel turns through setFraction or moveHandle, so that a position and
// its value change together under the window lock. The reports follow once the lock scope has
// closed: notify carries the value, and post goes with it in most cases. MouseDown chooses the
// one-value or the two-value path, and a double click can lead to openEntry, whose callback stores
// the typed value. Two values work either as a range or as amounts measured from opposite ends,
// and moveHandle is where the two modes part.
constexpr uint32 kRightButton = 2;
constexpr float kFineFactor = 0.02f;
constexpr float kWheelStep = 1.0f / 300;
constexpr float kFineWheelStep = 0.00025f;

// A frame of zero width can give 0 / 0; std::clamp would pass the NaN on, so it is turned into 0
// first.
float clamp01(float value)
{
    return std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
}

// With the right button, a sample lies 1/50 of the way from the press to the pointer.
float sampleX(PPoint at, PPoint press, bool fine)
{
    // With the press at 100 and the pointer at 200, the fine sample is 102.
    return fine ? press.x + (at.x - press.x) * kFineFactor : at.x;
}

} // namespace

// Keeps position and value in step and does no limiting, so callers must limit the position first.
// With a minimum of 20 and a span of 80, position 0.25 gives the value 40.
void UISliderControl::setFraction(float position)
{
    fPosition = position;
    fValue = fMinimum + span() * position;
}

void UISliderControl::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    if ((fOptions & SLIDER_READ_ONLY) != 0 || !beginTracking())
        return;
    const PRect frame = Frame();
    const PRect bar(frame.left, frame.top, frame.right, frame.top + fBarHeight);
    // Only the top fBarHeight pixels of the frame react. Tracking has already begun by now, so a
    // press below them must end it.
    if (!bar.Contains(point)) {
        endTracking();
        return;
    }
    if (twoValues())
        trackTwoValues(point, buttons, clicks);
    else
        trackSingle(point, buttons, modifiers, clicks);
}

void UISliderControl::trackSingle(PPoint point, uint32 buttons, uint32 modifiers, int32 clicks)
{
    if (clicks > 1) {
        openEntry(false);
        return;
    }
    UIWindowBase* window = Window();
    const PRect frame = Frame();
    const bool control = (modifiers & kModifierControl) != 0;
    const bool fine = (buttons & kRightButton) != 0;
    float position = (point.x - frame.left - 1) / frame.Width();
    // The right button jumps to the middle, or to the maximum with Control; Control alone goes to
    // the minimum. The drag does not build on this position but on the pointer's.
    if (fine)
        position = control ? 1 : 0.5f;
    else if (control)
        position = 0;
    {
        const OptionalWindowLock lock(window);
        // A press on the leftmost pixel gives a position just below 0, which the clamp brings back
        // to 0.
        setFraction(clamp01(position));
    }
    notify(SLIDER_PRESSED, fValue);
    post(SLIDER_PRESSED);
    Invalidate();

    trackAlongX(window, point.x, [&](PPoint at) {
        {
            const OptionalWindowLock lock(window);
            setFraction(clamp01((sampleX(at, point, fine) - frame.left - 1) / frame.Width()));
        }
        notify(SLIDER_MOVED, fValue);
        post(SLIDER_MOVED);
        Invalidate();
    });
    endTracking();
    notifyRelease(SLIDER_RELEASED, fValue);
}

// Moves one handle to a position already limited to 0 to 1. In complement mode the first amount
// grows from the left end and the second from the right, and a handle that runs into the other
// pushes it along.
void UISliderControl::moveHandle(bool second, float position)
{
    if (fRangeMode) {
        placeRangeHandle(second, position);
        return;
    }
    // Complement mode: the two amounts never add up to more than the range.
    const float range = span();
    if (!second) {
        setFraction(position);
        // On a range of 0 to 100 with a second amount of 50, dragging the first to 0.7 makes it
        // 70. That is more than 100 - 50, so the second shrinks to 30 and both handles stand at
        // 0.7.
        if (fValue > range - fValue2) {
            fPosition2 = position;
            fValue2 = range - fValue;
        }
    } else {
        fPosition2 = position;
        fValue2 = fMinimum + range * (1 - position);
        // The same push the other way: the second handle at 0.4 means 60, so a first amount of 50
        // is cut to 40 and its handle moves to 0.4.
        if (fValue2 > range - fValue) {
            fPosition = position;
            fValue = range - fValue2;
        }
    }
}

void UISliderControl::trackTwoValues(PPoint point, uint32 buttons, int32 clicks)
{
    UIWindowBase* window = Window();
    const PRect frame = Frame();
    const float width = frame.Width();
    const float offset = point.x - frame.left - 1;
    const bool second = takesSecondHandle(offset, width);
    // In range mode a double click opens no entry and is tracked like a single press.
    if (clicks > 1 && fComplementMode && !fRangeMode) {
        openEntry(second);
        return;
    }
    const uint8 handle = second ? SLIDER_SECOND_HANDLE : 0;
    const float valueAtPress = fValue;
    const float value2AtPress = fValue2;
    // Reads the field at each call, so every report carries the value of that moment.
    auto handleValue = [this, second] { return second ? fValue2 : fValue; };
    {
        const OptionalWindowLock lock(window);
        moveHandle(second, clamp01(offset / width));
    }
    // fNotifyMask gates the reports of a two-value drag: 1 for the press, 2 for moves, 4 for the
    // release. A mask of 5 reports both ends of the drag but no moves.
    if ((fNotifyMask & 1) != 0) {
        notify(SLIDER_PRESSED | handle, handleValue());
        post(SLIDER_PRESSED);
    }
    Invalidate();

    const bool fine = (buttons & kRightButton) != 0;
    trackAlongX(window, point.x, [&](PPoint at) {
        const float position = clamp01((sampleX(at, point, fine) - frame.left - 1) / width);
        bool crossed = false;
        {
            const OptionalWindowLock lock(window);
            // Only range mode can set crossed. A handle pushed along in complement mode gets no
            // report of its own.
            if (fRangeMode)
                crossed = dragRangeHandle(second, position);
            else
                moveHandle(second, position);
        }
        if ((fNotifyMask & 2) != 0) {
            notify(SLIDER_MOVED | handle, handleValue());
            if (crossed)
                notify(SLIDER_MOVED | (second ? 0 : SLIDER_SECOND_HANDLE), second ? fValue : fValue2);
            post(SLIDER_MOVED);
        }
        Invalidate();
    });
    endTracking();
    // Both values are compared, because dragging one handle can change the other's value as well.
    const bool unchanged = fValue == valueAtPress && fValue2 == value2AtPress;
    if ((unchanged && (fOptions & SLIDER_NOTIFY_UNCHANGED) == 0) || (fNotifyMask & 4) == 0)
        return;
    // This case bypasses notifyRelease: the change handler runs first, then the callback with the
    // second amount and -1, then the post.
    if (second && fComplementMode && !fRangeMode) {
        if (fChangeHandler)
            fChangeHandler(this, SLIDER_RELEASED | SLIDER_SECOND_HANDLE);
        if (fCallback != nullptr)
            fCallback(this, SLIDER_RELEASED | SLIDER_SECOND_HANDLE, fValue2, -1);
        post(SLIDER_RELEASED);
        return;
    }
    notifyRelease(SLIDER_RELEASED | handle, handleValue());
}

void UISliderControl::openEntry(bool secondHandle)
{
    UIWindowBase* window = Window();
    openTypedEntry(secondHandle ? fValue2 : fValue, [this, window, secondHandle](float value) {
        // A typed value is reported as SLIDER_PRESSED, and no release follows it from here.
        uint8 event = SLIDER_PRESSED;
        if (!twoValues()) {
            fValue = value;
            fPosition = positionOf(value);
        } else if (!secondHandle) {
            fValue = value;
            fPosition = positionOf(value);
        } else {
            event |= SLIDER_SECOND_HANDLE;
            if (value != fValue2) {
                fValue2 = value;
                // The second position counts back from the maximum: on 0 to 100 a typed 30 puts
                // the handle at 0.7. An empty span gives 1 instead of a division by zero.
                fPosition2 = span() == 0 ? 1 : (fMaximum - value) / span();
            }
        }
        Invalidate();
        // The window is unlocked before the report, so this callback's lock is not held while
        // listeners run.
        window->UnlockWindow();
        notify(event, value);
        if (!twoValues())
            post(SLIDER_PRESSED);
        Invalidate();
    });
}

void UISliderControl::MouseWheel(PPoint, float delta, uint32 modifiers)
{
    if ((fOptions & SLIDER_READ_ONLY) != 0)
        return;
    const float step = (modifiers & kModifierShift) != 0 ? delta * kFineWheelStep
                                                         : delta * kWheelStep;
    {
        const OptionalWindowLock lock(Window());
        const float position = fPosition + step;
        // Turning up is limited at 1 and turning down at 0; a delta of 0 counts as up.
        setFraction(delta >= 0 ? std::min(position, 1.0f) : std::max(position, 0.0f));
    }
    Invalidate();
    // A wheel turn has no drag around it, so each turn reports at once: notify sends
    // SLIDER_PRESSED while post sends SLIDER_RELEASED. Listeners on the two routes see different
    // events.
    notify(SLIDER_PRESSED, fValue);
    post(SLIDER_RELEASED);
}
