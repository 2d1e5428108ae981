// The value selector's gestures: the arrow hold with its quickening repeat, the range drag
// of the secondary button, the plain style's vertical drag and value menu, typing into the
// window's flying text field, hover, and the wheel with its shared throttle.
#include <cmath>

#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "ui/platform/MouseCursor.h"
#include "ui/values/PlainValueText.h"
#include "ui/values/UIValueSelector.h"
#include "ui/values/ValueRules.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int64 kWheelHighlightTime = 50000;
constexpr int64 kWheelThrottleMilliseconds = 30;

// Only these four precisions count; with any other format dragVertically works in whole units.
bool hasPercentForm(const PString& format)
{
    return format.Contains("%.3p") || format.Contains("%.2p") || format.Contains("%.1p")
        || format.Contains("%.0p");
}

// The text cut to at most max bytes, on a UTF-8 character boundary.
PString cutToBytes(const PString& text, int32 max)
{
    if (text.Length() <= max)
        return text;
    int32 length = max;
    // A byte of the form 10xxxxxx continues a character, so the cut moves back to that character's
    // first byte. With a limit of 127 and a three-byte character starting at offset 126, the
    // result has 126 bytes.
    while (length > 0 && (uint8(text.String()[length]) & 0xC0) == 0x80)
        length--;
    PString cut;
    cut.SetChars(text.String(), length);
    return cut;
}

} // namespace

// The handler may remove the selector, so code that goes on afterwards has to ask the window,
// through HasElement, before it touches a member.
template <class T> void UIValueSelector<T>::notifyChange()
{
    if (fChangeHandler)
        fChangeHandler(this);
}

template <class T> void UIValueSelector<T>::notifyFinished()
{
    if (finishedHandler)
        finishedHandler(this);
}

template <class T> PRect UIValueSelector<T>::activeRect() const
{
    float x = 0, y = 0, width = 0, height = 0;
    GetMenuAnchor(&x, &y, &width, &height);
    const PRect frame = Frame();
    // The anchor is relative to the frame: a frame at left 100 with x 20 and width 60 gives 120 to
    // 180.
    return PRect(frame.left + x, frame.top + y, frame.left + x + width, frame.top + y + height);
}

template <class T>
void UIValueSelector<T>::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    if ((fFlags & VALUE_PLAIN_STYLE) != 0) {
        // A plain field whose minimum lies above its maximum ignores every press.
        if (fMinimum > fMaximum)
            return;
        // Only a single press of the primary button drags. A double click or another button opens
        // the menu, or the editor when no menu builder is set.
        if (buttons == 1 && clicks == 1)
            dragVertically(point, modifiers);
        else if (menuBuilder)
            openValueMenu();
        else
            openEditor();
        return;
    }
    const PRect active = activeRect();
    if (!active.Contains(point))
        return;
    window->SuppressHelp(true);
    if (buttons == 1) {
        const float height = active.Height();
        const float edge = std::min(active.right, Frame().right);
        // The arrows take the rightmost strip, 4 pixels narrower than the field is high: with a
        // height of 20 and an edge at 200, a press beyond x 184 holds an arrow. Further left it
        // opens the editor, at once or on a double click, depending on the flag.
        if (point.x > edge - (height - 4))
            holdArrow(point, active);
        else if (clicks == 2 || (fFlags & VALUE_DOUBLE_CLICK_EDITING) == 0)
            openEditor();
    } else if ((fFlags & VALUE_NO_SECONDARY_DRAG) == 0) {
        dragRange();
    }
}

// One step at the press, the next after 200 ms, then 10 ms less each time down to 50 ms.
template <class T> void UIValueSelector<T>::holdArrow(PPoint point, PRect active)
{
    UIWindowBase* window = Window();
    const T start = Value();
    // The upper half raises and the lower half lowers. The direction is fixed at the press and
    // does not follow the pointer afterwards.
    const bool lower = point.y >= active.top + std::floor(active.Height() / 2);
    SetSpinHighlight(lower ? 2 : 1);
    int32 counter = 40;
    bool gone = false;
    window->TrackMouse([&](PPoint) {
        // Once the selector has gone, the callback must not touch it; it only returns a delay
        // until tracking ends.
        if (gone)
            return int32(50000);
        {
            // The lock covers the change of value alone and is released before the handler runs.
            UIWindowLocker locker(window, false);
            if (lower)
                Decrement();
            else
                Increment();
        }
        if ((fFlags & VALUE_LIVE_NOTIFICATION) != 0) {
            notifyChange();
            gone = !window->HasElement(this);
        }
        if (!gone)
            Invalidate();
        // The delay is in microseconds: the first call returns 20 * 10000, or 200 ms, then 190 ms
        // and so on, until the counter stays at 5, or 50 ms.
        counter = counter == 40 ? 20 : std::max(counter - 1, 5);
        return counter * 10000;
    });
    if (gone)
        return;
    SetSpinHighlight(0);
    // A hold that leaves the value where it began, such as an up arrow at the maximum, gives no
    // closing notification.
    if (Value() != start) {
        notifyChange();
        notifyFinished();
    }
    if (window->HasElement(this))
        Invalidate();
}

// The secondary button sweeps the range: 200 pixels sideways or 2000 up or down.
template <class T> void UIValueSelector<T>::dragRange()
{
    UIWindowBase* window = Window();
    SetMouseCursor(1, window);
    PPoint start;
    int32 buttons = 0;
    window->GetMouse(&start, &buttons);
    // Each move is computed from the value at the press, not from the last one, so rounding to the
    // step does not add up along the drag.
    const double startValue = double(Value());
    // The subtraction is done in double because the span of a full integer range does not fit the
    // type itself.
    const double span = double(fMaximum) - double(fMinimum);
    bool gone = false;
    window->TrackMouseMoves(
        [&](PPoint position) {
            if (gone)
                return;
            const float dx = position.x - start.x;
            const float dy = position.y - start.y;
            // The axis with the larger movement decides, and a tie goes to the vertical. In a
            // range of 0 to 200, 50 pixels to the right give 0.25 and add 50; 500 pixels up do the
            // same.
            const double fraction = std::fabs(dx) > std::fabs(dy) ? dx * 0.005 : dy * -0.0005;
            {
                UIWindowLocker locker(window, false);
                SetValue(value_rules::FromDouble<T>(span * fraction + startValue));
            }
            if ((fFlags & VALUE_LIVE_NOTIFICATION) != 0) {
                notifyChange();
                gone = !window->HasElement(this);
            }
        },
        true);
    // The cursor is restored through the window before the early return, so this happens even when
    // a handler removed the selector.
    SetMouseCursor(0, window);
    if (gone)
        return;
    Invalidate();
    notifyChange();
    notifyFinished();
}

// Up raises the value: a unit per 4 pixels, per 20 with Shift (hundredths with a percent
// format).
template <class T> void UIValueSelector<T>::dragVertically(PPoint point, uint32 modifiers)
{
    UIWindowBase* window = Window();
    const double factor = hasPercentForm(fFormat) ? 100.0 : 1.0;
    // With a percent format the drag counts hundredths: 0.25 starts at 25, and one unit of the
    // drag changes the value by 0.01.
    double start = double(Value()) * factor;
    if constexpr (!std::is_floating_point_v<T>)
        start = std::trunc(start);
    bool gone = false;
    TrackVerticalTextDrag(window, point, start, (modifiers & 1) != 0, [&](double scaled) {
        double value = scaled / factor;
        if constexpr (!std::is_floating_point_v<T>)
            value = std::trunc(std::trunc(scaled) / factor);
        {
            UIWindowLocker locker(window, false);
            SetValue(value_rules::FromDouble<T>(value));
        }
        // Here the change handler runs at each callback, whether or not VALUE_LIVE_NOTIFICATION is
        // set. Returning false ends the drag once the selector has gone.
        notifyChange();
        gone = !window->HasElement(this);
        return !gone;
    });
    if (!gone)
        notifyFinished();
}

template <class T> void UIValueSelector<T>::openValueMenu()
{
    UIWindowBase* window = Window();
    UIPopUp menu;
    PPoint at;
    {
        // The menu builder runs under the window lock, unlike the change handler. The lock is
        // released before the menu opens and waits for a choice.
        UIWindowLocker locker(window, false);
        menuBuilder(&menu);
        at = Frame().LeftBottom();
    }
    UIMenuItem* chosen = menu.Go(at, window, this);
    window->SuppressHelp(false);
    // No choice, or an item that does not belong directly to this menu, leaves the value alone.
    if (chosen == nullptr || menu.IndexOf(chosen) < 0)
        return;
    {
        UIWindowLocker locker(window, false);
        // The selector may have been removed while the menu was open, so it is looked up again
        // under the lock that also covers SetValue.
        if (!window->HasElement(this))
            return;
        // FromWide saturates, so an item value of -1 gives 0 in an unsigned selector.
        SetValue(value_rules::FromWide<T>(chosen->Value().Int32Value()));
    }
    notifyChange();
}

template <class T> void UIValueSelector<T>::openEditor()
{
    UIWindowBase* window = Window();
    InvalidateRect(Frame().InsetByCopy(-1, -1));
    // The editor starts with the custom text or the bare formatted number; the unit is left out.
    const PString initial = cutToBytes((fFlags & VALUE_CUSTOM_TEXTS) != 0 && textFunction
            ? textFunction(fValue)
            : value_rules::Formatted(fFormat, fValue),
        kMaxEditorText);
    PRect editorRect = Frame().InsetByCopy(0, 2);
    FontManager* fonts = FontManager::Get();
    const float textHeight = fonts->TextHeight(fonts->DefaultFont()) + 4;
    if (editorRect.Height() < textHeight) {
        // A field too low for the font is enlarged about its middle: a height of 16 for text of 19
        // moves the top up by 1 and puts the bottom 19 below it.
        editorRect.top -= std::floor((textHeight - editorRect.Height()) / 2);
        editorRect.bottom = editorRect.top + textHeight;
    }
    fEntry.Open(window, editorRect, initial,
        [this](const FlyingTextEntry::Session& session, const PString& text, bool confirmed) {
            commitTypedText(session, text, confirmed);
        });
    InvalidateRect(Frame().InsetByCopy(-1, -1));
}

// Main thread. The selector is reached only through the session: it may be gone, or a
// handler may remove it.
template <class T>
void UIValueSelector<T>::commitTypedText(const FlyingTextEntry::Session& session,
    const PString& text, bool confirmed)
{
    // Cancelling or confirming an empty text keeps the value and only redraws the field.
    if (!confirmed || text.IsEmpty()) {
        session.IfPresent([this] { Invalidate(); });
        return;
    }
    Handler changed;
    Handler finished;
    const bool present = session.IfPresent([&] {
        const bool custom = (fFlags & VALUE_CUSTOM_TEXTS) != 0 && parseFunction;
        // Custom texts without a parse function fall back to the number format. Either result
        // passes through SetValue, so typed values are rounded and clamped like others.
        SetValue(custom ? parseFunction(text) : value_rules::Parsed<T>(fFormat, text.String()));
        // The handlers are copied while the selector is known to be present and called after the
        // session's callback has returned. A handler that removes the selector then does not
        // destroy the function being run.
        changed = fChangeHandler;
        finished = finishedHandler;
    });
    if (!present)
        return;
    if (changed)
        changed(this);
    if (!session.IsPresent())
        return;
    if (finished)
        finished(this);
    session.IfPresent([this] { Invalidate(); });
}

template <class T> void UIValueSelector<T>::DetachedFromWindow()
{
    // The entry is closed before the base class handles the detachment, while the selector can
    // still name its window.
    fEntry.CloseOwn(Window());
    UIButton::DetachedFromWindow();
}

template <class T> void UIValueSelector<T>::MouseUp(PPoint)
{
    if (fSpinHighlight > 0) {
        SetSpinHighlight(0);
        Invalidate();
    }
}

template <class T>
void UIValueSelector<T>::MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged)
{
    if ((fFlags & VALUE_PLAIN_STYLE) == 0) {
        UIButton::MouseMoved(point, transit, dragged);
        return;
    }
    // Draw picks the colour from fHovered, so a change of hover needs a redraw.
    if (FollowPlainTextHover(fHovered, Frame().Contains(point), transit, dragged, Window()))
        Invalidate();
}

template <class T> void UIValueSelector<T>::wheelStep(PPoint, float delta)
{
    // A delta of 0 counts as a step up in the plain style and as no step in the button style.
    if (delta > 0 || ((fFlags & VALUE_PLAIN_STYLE) != 0 && delta == 0))
        Increment();
    else if (delta < 0)
        Decrement();
}

template <class T> void UIValueSelector<T>::MouseWheel(PPoint point, float delta, uint32)
{
    UIWindowBase* window = Window();
    if ((fFlags & VALUE_PLAIN_STYLE) != 0) {
        if (!Frame().Contains(point) || fMinimum > fMaximum)
            return;
        wheelStep(point, delta);
        notifyChange();
        // The pause and the redraw here belong to the finished handler; without one the plain
        // style ends after the change notification.
        if (window != nullptr && window->HasElement(this) && finishedHandler) {
            Snooze(kWheelHighlightTime);
            notifyFinished();
            Invalidate();
        }
        return;
    }
    if (!activeRect().Contains(point))
        return;
    if (window != nullptr) {
        window->SuppressHelp(true);
        if (delta != 0) {
            // The triangle is marked before the value changes, with 1 for up and 2 for down as in
            // holdArrow.
            SetSpinHighlight(delta > 0 ? 1 : 2);
            window->Invalidate(Frame(), 1, this);
        }
    }
    wheelStep(point, delta);
    notifyChange();
    if (window == nullptr || !window->HasElement(this))
        return;
    // The highlighted triangle stays visible for a moment.
    Snooze(kWheelHighlightTime);
    UIWindowLocker locker(window, false);
    // The selector may have gone during the pause, so it is looked up a second time, now with the
    // lock held, before its highlight is cleared.
    if (!window->HasElement(this))
        return;
    SetSpinHighlight(0);
    notifyFinished();
    if (window->HasElement(this))
        Invalidate();
}

// One throttle per value type: events closer than 30 ms to the last accepted one are
// dropped, whichever selector of the type they reach.
template <class T>
void UIValueSelector<T>::MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers)
{
    // The negative start lets the first event through even if the clock still reads 0.
    static int64 lastAccepted = -1000;
    const int64 now = UIElement::WheelClockNow();
    if (now - lastAccepted < kWheelThrottleMilliseconds)
        return;
    // Dropped events do not move this mark: of events at 100, 120 and 135 ms the second is dropped
    // and the third passes, 35 ms after the first. Steady scrolling is thinned out, not blocked.
    lastAccepted = now;
    // Both axes are added into one delta, so a sideways wheel steps the value too.
    MouseWheel(point, dx + dy, modifiers);
}

template class UIValueSelector<int>;
template class UIValueSelector<unsigned int>;
template class UIValueSelector<float>;
template class UIValueSelector<double>;
template class UIValueSelector<long long>;
