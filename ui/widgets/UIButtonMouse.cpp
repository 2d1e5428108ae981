// UIButton's mouse state machine: presses, releases, entering and leaving, firing through
// handler, click function or posted message, the radio-group update and the drag-hover
// timer.
#include <atomic>
#include <memory>

#include "core/PMutex.h"
#include "core/PTimer.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kShift = 1;
constexpr uint32 kCtrl = 2;
// Lets the radio search in uncheckRadioGroup go two group levels down.
constexpr uint32 kElementFlagDeepRadio = 0x800000;
constexpr uint32 kDragHoverTimerId = 'over';

// Clears every radio button below the container except the one pressed; groups are
// searched depth levels further down.
void uncheckRadioButtons(UIElement* container, int32 depth, UIButton* except)
{
    if (container == nullptr)
        return;
    for (int32 i = 0; i < container->CountChildren(); i++) {
        UIElement* child = container->ChildAt(i);
        // The qualified call reads the element's flags, while button->Flags() below reads the
        // button's own; the two words must not be mixed up.
        if ((child->UIElement::Flags() & (UI_RADIO_BUTTON | UI_RADIO_BUTTON_IN_PARENT)) != 0) {
            auto* button = dynamic_cast<UIButton*>(child);
            // Passes over the pressed button and elements that carry a radio flag without being a
            // UIButton.
            if (button == nullptr || button == except)
                continue;
            button->SetValue(0);
            if ((button->Flags() & BUTTON_RESET_TEXT_COLOR) != 0)
                button->SetTextColors(UIButton::kDefaultColor, 0);
        } else if (child->GroupType() != 0 && depth > 0) {
            // Depth 0 covers the container's direct children, depth 1 also the children of groups
            // directly in it. Elements with a group type of 0 are not entered.
            uncheckRadioButtons(child, depth - 1, except);
        }
    }
}

// The press state changes under the window lock: presses come on the mouse job thread,
// values set by the looper under the lock.
PMutex* lockOf(UIWindowBase* window)
{
    return window != nullptr ? window->WindowLock() : nullptr;
}

} // namespace

// Works out where the group lives, then clears it under the window lock. UI_RADIO_BUTTON is
// required: a button with just UI_RADIO_BUTTON_IN_PARENT clears nobody, though others can clear
// it.
void UIButton::uncheckRadioGroup()
{
    const uint32 flags = UIElement::Flags();
    if ((flags & UI_RADIO_BUTTON) == 0)
        return;
    const bool deep = (flags & kElementFlagDeepRadio) != 0;
    UIElement* container;
    int32 depth;
    if ((flags & UI_RADIO_BUTTON_IN_PARENT) == 0) {
        container = Parent();
        // Siblings alone by default, one group level down with the first-child flag, two with the
        // deep flag.
        depth = deep ? 2 : ((flags & UI_RADIO_BUTTON_CHECK_FIRST_CHILD) != 0 ? 1 : 0);
    } else {
        // The search starts at the grandparent, so buttons that each sit in a wrapper group of
        // their own still form one radio group; that needs a depth of at least 1.
        container = Parent() != nullptr ? Parent()->Parent() : nullptr;
        depth = deep ? 2 : 1;
    }
    UIWindowBase* window = Window();
    // If the lock is refused the group stays untouched. A button without a window clears its group
    // without locking.
    if (window != nullptr && !window->LockWindow())
        return;
    uncheckRadioButtons(container, depth, this);
    if (window != nullptr)
        window->UnlockWindow();
}

void UIButton::UncheckRadioSiblings()
{
    uncheckRadioGroup();
}

// Fills in the button's context as the sender unless the message has a callback. With
// onlyWithoutSender a context already in the message is kept too.
void UIButton::postMessage(bool onlyWithoutSender)
{
    UIWindowBase* window = Window();
    if (window == nullptr || fMessage == nullptr)
        return;
    if (fMessage->GetCallback() == nullptr
        && (!onlyWithoutSender || fMessage->GetContext() == nullptr))
        fMessage->SetContext(GetContext());
    window->PostMessageFrom(*fMessage, fMessage->GetContext());
}

// Tries the handler, then the click function, then the message; the message is also posted when
// the click function answers false. A false result means the button may no longer exist, so the
// caller must not touch a member afterwards.
bool UIButton::fireAtPress(uint32 buttons, uint32 modifiers)
{
    UIWindowBase* window = Window();
    bool handled = false;
    // Cleared first, so a value left from earlier is not taken for a closing during this call.
    // Afterwards it is compared before HasElement is called, because a destroyed window must not
    // be used.
    if (window != nullptr)
        gWindowBeingDestroyed.store(nullptr);
    if (fHandler) {
        fHandler(this);
        handled = true;
    } else if (fClickFunction != nullptr) {
        handled = fClickFunction(this, fMouseDownPoint, int32(buttons), fLastClicks,
            int32(modifiers));
    }
    // A handler may close the page (or the window) that holds the button.
    if (window != nullptr
        && (gWindowBeingDestroyed.load() == window || !window->HasElement(this)))
        return false;
    if (handled || fMessage == nullptr)
        return true;
    // The message is reused from press to press, so the old fields go before the new ones are
    // added. With press-and-release reporting, fireAtRelease later replaces "state" and
    // "mousedown" and leaves the press's buttons and modifiers in place.
    fMessage->RemoveName("state");
    fMessage->RemoveName("buttons");
    fMessage->RemoveName("modifiers");
    fMessage->RemoveName("mousedown");
    fMessage->AddInt32("state", fValue);
    fMessage->AddInt32("buttons", int32(buttons));
    fMessage->AddInt32("modifiers", int32(modifiers));
    fMessage->AddBool("mousedown", true);
    postMessage(false);
    return true;
}

// Records the press, clears the radio group, changes the value, fires if due and last offers a
// drag. The group is cleared before firing, so handlers see the others already off.
void UIButton::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    if ((fButtonFlags & BUTTON_INERT) != 0)
        return;
    fLastButtons = int32(buttons);
    fLastModifiers = int32(modifiers);
    fLastClicks = clicks;
    fMouseDownPoint = point;

    // Decided before the value changes: with BUTTON_ON_SKIPS_RADIO, pressing a button that is
    // already on leaves its group alone.
    const bool skipRadio = ((fButtonFlags & BUTTON_MODIFIER_SKIPS_RADIO) != 0
                               && (modifiers & (kShift | kCtrl)) != 0)
        || ((fButtonFlags & BUTTON_ON_SKIPS_RADIO) != 0 && fValue != 0);
    if (!skipRadio)
        uncheckRadioGroup();

    // Such presses leave the value alone but still fire, here or at the release. The right-click
    // test wants buttons to be exactly 2, so a combination of buttons does not count.
    const bool ctrlFiresOnly = (modifiers & kCtrl) != 0
        && (fButtonFlags & BUTTON_CTRL_CLICK_FIRES_ONLY) != 0;
    const bool rightFiresOnly = buttons == 2
        && (fButtonFlags & BUTTON_RIGHT_CLICK_FIRES_ONLY) != 0;
    bool fireNow = true;
    if ((fButtonFlags & BUTTON_TOGGLE) != 0
        || (buttons == 2 && (fButtonFlags & BUTTON_RIGHT_CLICK_TOGGLES) != 0)) {
        PMutexLocker locker(lockOf(Window()));
        // A stay-on button that is already on is not switched off by another press, but it still
        // fires.
        const bool stayOn = (fButtonFlags & BUTTON_STAY_ON) != 0 && fValue > 0;
        if (!stayOn && !ctrlFiresOnly && !rightFiresOnly) {
            fPressed = false;
            // The value steps up and wraps: 0, 1, 0 for two states and 0, 1, 2, 0 with
            // BUTTON_THREE_STATES. BUTTON_KEEP_VALUE omits the step, leaving the change to the
            // owner.
            int32 value = fValue;
            if ((fButtonFlags & BUTTON_KEEP_VALUE) == 0)
                value++;
            const int32 top = (fButtonFlags & BUTTON_THREE_STATES) != 0 ? 2 : 1;
            if (value > top)
                value = 0;
            setValueField(value);
            Invalidate();
        }
    } else {
        // A stay-on button that is on fires right at a double click, or at any press with
        // BUTTON_ON_FIRES_AT_PRESS. Its value stays, and BUTTON_FIRE_ON_RELEASE does not delay it.
        const bool onFires = (fButtonFlags & BUTTON_STAY_ON) != 0 && fValue > 0
            && (clicks == 2 || (fButtonFlags & BUTTON_ON_FIRES_AT_PRESS) != 0);
        if (!onFires) {
            if (!ctrlFiresOnly && !rightFiresOnly) {
                PMutexLocker locker(lockOf(Window()));
                fPressed = true;
                if ((fButtonFlags & BUTTON_KEEP_VALUE) == 0) {
                    setValueField(1);
                    Invalidate();
                }
            }
            // The press is held back when BUTTON_FIRE_ON_RELEASE is set alone. Together with
            // BUTTON_REPORT_PRESS_AND_RELEASE both ends of the click fire.
            const uint64 releaseFlags = fButtonFlags
                & (BUTTON_FIRE_ON_RELEASE | BUTTON_REPORT_PRESS_AND_RELEASE);
            fireNow = releaseFlags != BUTTON_FIRE_ON_RELEASE;
        }
    }
    // False means the button may be gone, so nothing below may run.
    if (fireNow && !fireAtPress(buttons, modifiers))
        return;

    // Fetched again, since the handler just run may have changed where the button belongs.
    UIWindowBase* window = Window();
    if ((fButtonFlags & BUTTON_DRAG_SOURCE) != 0 && fDragStartHandler && window != nullptr
        && window->WaitForDragStart())
        fDragStartHandler(this, fMouseDownPoint);
}

// The click function gets 0 for buttons and clicks, which tells a release from a press. Unlike in
// fireAtPress, its answer is ignored and the message is not posted after it.
void UIButton::fireAtRelease(PPoint point)
{
    if (fHandler) {
        fHandler(this);
    } else if (fClickFunction != nullptr) {
        fClickFunction(this, point, 0, 0, 0);
    } else if (fMessage != nullptr) {
        fMessage->ReplaceInt32("state", fValue);
        fMessage->ReplaceBool("mousedown", false);
        postMessage((fButtonFlags & BUTTON_FIRE_ON_RELEASE) != 0);
    }
}

// The firing comes after the lock is given back: handlers may wait for the mouse.
void UIButton::MouseUp(PPoint point)
{
    const bool report = (fButtonFlags & BUTTON_REPORT_PRESS_AND_RELEASE) != 0;
    {
        PMutexLocker locker(lockOf(Window()));
        fPressed = false;
        // Stands before the early return below, so a momentary button goes off even if it is also
        // a toggle.
        if ((fButtonFlags & BUTTON_MOMENTARY) != 0) {
            setValueField(0);
            Invalidate();
        }
        // Without press-and-release reporting these kinds are done here, and apart from the
        // momentary reset they keep the value the press left.
        if (!report && (fButtonFlags & (BUTTON_TOGGLE | BUTTON_STAY_ON | BUTTON_INERT)) != 0)
            return;
        if ((fButtonFlags & (BUTTON_TOGGLE | BUTTON_VALUE_FOLLOWS_HOVER)) == 0)
            setValueField(0);
        Invalidate();
    }
    // The release is reported wherever the mouse is, so whoever got the press also hears of its
    // end.
    if (report) {
        fireAtRelease(point);
        return;
    }
    if ((fButtonFlags & BUTTON_FIRE_ON_RELEASE) == 0)
        return;
    // A right press on such a button already toggled and fired in MouseDown; firing again would
    // count one click twice.
    const bool rightToggled = fLastButtons != 1
        && (fButtonFlags & BUTTON_RIGHT_CLICK_TOGGLES) != 0;
    // Letting go outside the button cancels the click.
    if (!rightToggled && HitTest(point))
        fireAtRelease(point);
}

// Tells the receiver when dragging in or out changes the value during a press. Handlers and click
// functions are not called for this.
void UIButton::reportValueChange()
{
    if ((fButtonFlags & BUTTON_REPORT_PRESS_AND_RELEASE) == 0 || fMessage == nullptr)
        return;
    fMessage->ReplaceInt32("state", fValue);
    UIWindowBase* window = Window();
    if (window != nullptr)
        window->PostMessageFrom(*fMessage, fMessage->GetContext());
}

// Keeps the hover state, runs the drag-hover timer and lets the value follow the mouse. A held
// plain button goes off when the mouse leaves and on again when it returns, since fPressed
// outlasts the exit.
void UIButton::MouseMoved(PPoint, UITransitMode transit, PMessage* dragged)
{
    UIWindowBase* window = Window();
    if (transit == UI_EXITED) {
        if (fDragHoverDelay > 0)
            removeDragHoverTimer();
        fHover = false;
        Invalidate();
    } else if (transit == UI_ENTERED) {
        PTimer* timer = nullptr;
        if (dragged != nullptr && fDragHoverDelay > 0 && fDragHoverHandler && window != nullptr
            && (timer = window->Timer()) != nullptr) {
            removeDragHoverTimer();
            // The timer's function shares this object instead of holding the button directly, so
            // it can find a null button there and do nothing.
            fDragHoverTarget = std::make_shared<DragHoverTarget>();
            fDragHoverTarget->button = this;
            fDragHoverTimer = timer->AddTimer(
                [target = fDragHoverTarget, window](int32) {
                    if (!window->LockWindow())
                        return false;
                    UIButton* button = target->button;
                    bool again = false;
                    if (button != nullptr && button->fDragHoverHandler) {
                        // Read before the handler runs, so the button is not touched after a
                        // handler that may have removed it.
                        again = button->fDragHoverPeriod > 0;
                        button->fDragHoverHandler(button);
                    }
                    window->UnlockWindow();
                    return again;
                },
                kDragHoverTimerId, fDragHoverDelay, fDragHoverPeriod, 0, false);
        }
        fHover = true;
        Invalidate();
    }
    if ((fButtonFlags & BUTTON_STAY_ON) != 0)
        return;
    // Comes before the toggle check, so momentary toggles go off here too.
    if (transit == UI_EXITED && (fButtonFlags & BUTTON_MOMENTARY) != 0) {
        setValueField(0);
        Invalidate();
    }
    if ((fButtonFlags & BUTTON_TOGGLE) != 0)
        return;
    if (transit == UI_EXITED) {
        if (fValue == 1) {
            setValueField(0);
            Invalidate();
            reportValueChange();
        }
    } else if (transit == UI_ENTERED) {
        if (window != nullptr) {
            PPoint mouse;
            int32 buttons = 0;
            // The button may have been let go elsewhere without a MouseUp here. A stale fPressed
            // would switch the button on at mere entry.
            window->GetMouse(&mouse, &buttons);
            if (buttons == 0)
                fPressed = false;
        }
        if (fValue == 0 && (fPressed || (fButtonFlags & BUTTON_VALUE_FOLLOWS_HOVER) != 0)) {
            setValueField(1);
            Invalidate();
            reportValueChange();
        }
    }
}

// Fires as a press would, but leaves value and radio group alone. The click function gets the
// frame's corner, one click and no modifiers; whatever it answers, no message follows.
void UIButton::Invoke(int32 buttons)
{
    fLastButtons = buttons;
    if (fHandler) {
        fHandler(this);
        return;
    }
    if (fClickFunction != nullptr) {
        fClickFunction(this, Frame().LeftTop(), buttons, 1, 0);
        return;
    }
    if (fMessage == nullptr || Window() == nullptr)
        return;
    fMessage->ReplaceInt32("state", fValue);
    fMessage->ReplaceInt32("buttons", buttons);
    fMessage->ReplaceInt32("modifiers", 0);
    fMessage->ReplaceBool("mousedown", true);
    postMessage(false);
}
