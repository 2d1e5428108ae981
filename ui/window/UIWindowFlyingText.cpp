// UIWindowBase's side of the flying text field: opening one field at a time, ending it
// with or without delivering its text, the glue functions the field calls, and handing it
// the platform's input and a place to draw.
#include "core/SystemTime.h"
#include "ui/window/UIFlyingTextControl.h"
#include "ui/window/UIWindowBase.h"

// Runs the window's text field by an atomic state: 0 for none, 1 for open, 2 for ending. The
// control and its two callbacks sit behind fFlyingTextLock; they are copied or moved out under it
// and used after its release, so a callback may come back into the window. Opening first finishes
// a field that is still open, which delivers its text, and then waits a bounded number of rounds
// for one that is ending. The control reports back through static glue functions that receive the
// window as their argument.
void UIWindowBase::RunFlyingTextControl(PRect rect, const char* text,
    std::function<void(PString, bool)> onFinish, std::function<void(PString, char)> onChange,
    bool border, PFont* font, bool centred, int32 options)
{
    if (fFlyingTextState.load() == 1)
        FinishFlyingTextControl(1);
    for (int32 i = 0; i < 200 && fFlyingTextState.load() == 2; ++i)
        Snooze(10000);
    // A single-line field starts with its text selected.
    options |= ((options & FLYING_TEXT_SINGLE_LINE) != 0 ? FLYING_TEXT_SELECT_ON_SHOW : 0)
        | (border ? FLYING_TEXT_BORDER : 0) | (centred ? FLYING_TEXT_CENTRED : 0);
    std::shared_ptr<UIFlyingTextControl> control = std::make_shared<UIFlyingTextControl>(rect,
        text, options, &OnFlyingTextFinished, &OnFlyingTextChanged, this);
    control->SetFont(font);
    {
        PMutexLocker locker(fFlyingTextLock);
        fFlyingTextFinish = std::move(onFinish);
        fFlyingTextChange = std::move(onChange);
        fFlyingTextControl = control;
    }
    // Set after the control and callbacks are stored and before the field starts, because the
    // change glue drops reports in any state but 1.
    fFlyingTextState.store(1);
    control->GoNonBlocking(this, &OnFlyingTextEscape, this);
}

// The state moves from 1 to 2 once, so a field ended from two threads at a time delivers
// its text once.
void UIWindowBase::FinishFlyingTextControl(int32 result)
{
    int32 state = fFlyingTextState.load();
    if (state != 0)
        FinishPlatformTextEditing(result, nullptr);
    // The loser of the exchange gets the current value back in state: with 2 it does nothing more,
    // with 0 it goes on to the leftover check.
    if (state == 1 && fFlyingTextState.compare_exchange_strong(state, 2)) {
        std::shared_ptr<UIFlyingTextControl> control;
        std::function<void(PString, bool)> finish;
        {
            PMutexLocker locker(fFlyingTextLock);
            control = std::move(fFlyingTextControl);
            finish = fFlyingTextFinish;
        }
        PString text;
        if (control != nullptr) {
            text = control->Text();
            control->Close(false);
        }
        // Back to 0 before the callback runs, so that the callback can open the next field; with 2
        // still set, RunFlyingTextControl would sit through its whole wait.
        fFlyingTextState.store(0);
        if (finish)
            finish(text, result != 0);
        return;
    }
    // A control can be stored while the state is still 0, since opening sets the state last. It is
    // closed without a callback.
    if (state == 0) {
        std::shared_ptr<UIFlyingTextControl> leftover;
        {
            PMutexLocker locker(fFlyingTextLock);
            leftover = std::move(fFlyingTextControl);
        }
        if (leftover != nullptr)
            leftover->Close(false);
    }
}

// Ends the field without the finish callback. State 2 comes first, so a finish arriving during the
// abort finds nothing to deliver.
void UIWindowBase::CloseFlyingTextControl()
{
    fFlyingTextState.store(2);
    std::shared_ptr<UIFlyingTextControl> control;
    {
        PMutexLocker locker(fFlyingTextLock);
        control = std::move(fFlyingTextControl);
    }
    if (control != nullptr)
        control->Abort();
    fFlyingTextState.store(0);
}

// Hands out shared ownership, so the control outlives a close on another thread while the caller
// still uses it.
std::shared_ptr<UIFlyingTextControl> UIWindowBase::FlyingTextControl()
{
    PMutexLocker locker(fFlyingTextLock);
    return fFlyingTextControl;
}

PString UIWindowBase::FlyingText()
{
    std::shared_ptr<UIFlyingTextControl> control = FlyingTextControl();
    if (fFlyingTextState.load() != 1 || control == nullptr)
        return PString();
    return control->Text();
}

PRect UIWindowBase::FlyingTextFrame()
{
    std::shared_ptr<UIFlyingTextControl> control = FlyingTextControl();
    if (fFlyingTextState.load() != 1 || control == nullptr)
        return PRect(0, 0, 0, 0);
    return control->Frame();
}

void UIWindowBase::OnFlyingTextChanged(UIFlyingTextControl* control, uint8 key, void* argument)
{
    auto* window = static_cast<UIWindowBase*>(argument);
    std::function<void(PString, char)> change;
    {
        PMutexLocker locker(window->fFlyingTextLock);
        change = window->fFlyingTextChange;
    }
    if (window->fFlyingTextState.load() == 1 && change)
        change(control->Text(), char(key));
}

void UIWindowBase::OnFlyingTextFinished(UIFlyingTextControl* control, void* argument)
{
    auto* window = static_cast<UIWindowBase*>(argument);
    // A late report from a replaced control must not end its successor.
    if (window->FlyingTextControl().get() == control)
        window->FinishFlyingTextControl(1);
}

bool UIWindowBase::OnFlyingTextEscape(void* argument, bool)
{
    // Result 0 still delivers the text, but with false as the callback's second argument.
    static_cast<UIWindowBase*>(argument)->FinishFlyingTextControl(0);
    return true;
}

bool UIWindowBase::FlyingTextKeyDown(int32 key, int32 modifiers)
{
    std::shared_ptr<UIFlyingTextControl> control = FlyingTextControl();
    if (control == nullptr || !control->IsShown())
        return false;
    // The lock and modifier keys (code 0) make no key press while the field is open.
    return key == 0 || control->KeyDown(key, modifiers);
}

bool UIWindowBase::FlyingTextInput(const char* text)
{
    std::shared_ptr<UIFlyingTextControl> control = FlyingTextControl();
    if (control == nullptr || !control->IsShown())
        return false;
    control->TextInput(text);
    return true;
}

bool UIWindowBase::FlyingTextMouseDown(PPoint point, int32 buttons, int32 clicks,
    int32 modifiers)
{
    std::shared_ptr<UIFlyingTextControl> control = FlyingTextControl();
    if (control == nullptr || !control->IsShown())
        return false;
    // A press outside delivers the text and answers false, so the caller can go on to treat it as
    // an ordinary press.
    if (!control->Frame().Contains(point)) {
        FinishFlyingTextControl(1);
        return false;
    }
    // Other buttons inside the frame are used up without reaching the control.
    if ((buttons & 1) != 0)
        control->MouseDown(point, clicks, modifiers);
    return true;
}

bool UIWindowBase::FlyingTextMouseMoved(PPoint point, int32 buttons)
{
    std::shared_ptr<UIFlyingTextControl> control = FlyingTextControl();
    return control != nullptr && (buttons & 1) != 0 && control->MouseDragged(point);
}

void UIWindowBase::FlyingTextFocusLost()
{
    if (std::shared_ptr<UIFlyingTextControl> control = FlyingTextControl())
        control->FocusLost();
}

void UIWindowBase::drawFlyingText(PRect updateRect, PBitmap* bitmap)
{
    if (std::shared_ptr<UIFlyingTextControl> control = FlyingTextControl())
        control->Draw(*bitmap, updateRect);
}
