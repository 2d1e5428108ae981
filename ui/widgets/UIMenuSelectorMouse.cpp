// The menu selector's mouse: step arrows with their repeat, typing a value, the entry
// menu and the plain menu, the wheel, and telling the owner about a change.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UIMenuSelector.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIFlyingTextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// The step arrows take the last pixels of the face (or of the frame).
constexpr float kArrowWidth = 20;
// Snooze counts in microseconds, so one poll is 10 ms and the 40 polls before the first repeat
// make 400 ms.
constexpr int64 kPollInterval = 10000;
// Waited between a menu choice and the callback: 100 ms. Arrows, typing and the wheel pass 0 to
// notify and skip it.
constexpr int64 kCallbackDelay = 100000;
constexpr int64 kWheelHighlightTime = 50000;
// Flying text options: single line, framed, selects all, Enter selects first.
constexpr int32 kTypingOptions = 0x603;

// What the editor delivered; shared with its end function, which may run after the
// selector stopped waiting.
struct TypedValue {
    // Set last by the end function. The atomic store publishes text and accepted, so a reader must
    // see done as true before it touches either of them.
    std::atomic<bool> done{false};
    PString text;
    bool accepted = false;
};

} // namespace

PRect UIMenuSelector::FaceRect() const
{
    return MenuFaceRect(*this);
}

// Tells the owner in a fixed order: the change handler, then the message, then the callback. A
// callback replaces the message, so the two never both go out for one change. The callers in this
// file end their locked blocks before calling it, and look the selector up in the window again
// before using it afterwards, because a handler may have removed it.
void UIMenuSelector::notify(int32 argument, int64 callbackDelay)
{
    if (fChangeHandler)
        fChangeHandler(this);
    if (Message() != nullptr && fCallback == nullptr) {
        if (UIWindowBase* window = Window()) {
            // Posts a copy, which leaves the selector's own message in place for the next change.
            PMessage message(*Message());
            window->PostMessageFrom(message, GetContext());
        }
    }
    if (fCallback != nullptr) {
        if (callbackDelay > 0)
            Snooze(callbackDelay);
        fCallback(this, argument);
    }
}

// Moves the menu up by the top of the shown item, so that this item comes to lie over the face.
// With face.top 100 and an item top of 40 the menu opens at y 60; with face.top 30 the result
// would be -10 and is held at 1. Without a shown item, or when the menu is itself a sub-menu, the
// offset stays 0.
PPoint UIMenuSelector::menuPoint(PRect face, UIMenuItem* shown) const
{
    float offset = 0;
    if (shown != nullptr && fMenu->Supermenu() == nullptr)
        offset = shown->ScreenFrame().top;
    return PPoint(face.left, std::max(face.top - offset, 1.0f));
}

// Sorts a press by priority: for the left button the arrows come first, then the double click,
// then the flag that ignores presses, then the entry menu, and typing is what remains. Stepping,
// typing and the menus all block here until the user has finished.
void UIMenuSelector::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32)
{
    const PRect face = FaceRect();
    UIWindowBase* window = Window();
    if (!FaceContains(face, point) || window == nullptr)
        return;
    window->SuppressHelp(true);
    if (buttons == 1) {
        const PRect frame = Frame();
        // Either right edge counts, as the face and the frame can end at different places. With
        // face.right at 120, a press at x 101 is on the arrows and one at x 100 is not, unless the
        // frame ends further left.
        if ((fSelectorFlags & SELECTOR_STEP_ARROWS) != 0
            && (point.x > face.right - kArrowWidth || point.x > frame.right - kArrowWidth)) {
            stepWithArrows(point, face);
        } else if (clicks == 2) {
            if ((fSelectorFlags & SELECTOR_DOUBLE_CLICK_TYPES) != 0)
                typeValue();
        } else if ((fSelectorFlags & SELECTOR_PRESS_DOES_NOTHING) != 0) {
            // The press only suppressed the help bubble.
        } else if ((fSelectorFlags & SELECTOR_PRESS_OPENS_ENTRIES) != 0
            && (CountEntries() > 0 || fKind == kIntegerEntries || fKind == kFloatEntries)) {
            openEntryMenu(face);
        } else {
            typeValue();
        }
    } else if ((fSelectorFlags & SELECTOR_ONLY_LEFT_BUTTON) == 0) {
        if (fKind == kIntegerEntries || fKind == kFloatEntries)
            openEntryMenu(face);
        else
            openPlainMenu(face);
    }
    // The selector may have been taken out of the window during the blocking calls above, so the
    // window is asked before help is switched on again.
    if (window->HasElement(this))
        window->SuppressHelp(false);
}

void UIMenuSelector::MouseUp(PPoint)
{
    // Without a highlight there is nothing to redraw.
    if (fSpinHighlight == 0)
        return;
    SetSpinHighlight(0);
    Invalidate();
}

// Steps at once, then again while the button is held: after 400 ms, 200 ms, then 10 ms
// less each time down to 50 ms.
void UIMenuSelector::stepWithArrows(PPoint point, PRect face)
{
    UIWindowBase* window = Window();
    // The starting values are kept to decide at the end whether the whole hold changed anything.
    // An integer or float selector compares its value, the entry kinds compare the current index.
    const int32 oldInt = fKind == kInteger ? fIntValue : CurrentEntryInt();
    const float oldFloat = fKind == kFloat ? fFloatValue : CurrentEntryFloat();
    const int32 oldCurrent = fCurrent;
    // The lower half decrements. For a face with top 10 and height 21 the border is 10 +
    // floor(10.5) = 20, so y 20 already counts as lower.
    const bool lower = point.y >= face.top + std::floor(face.Height() * 0.5f);
    auto step = [&] {
        {
            // The lock is taken for each step and not for the whole hold, so other threads can get
            // at the window between repeats.
            UIWindowLocker locker(window, false);
            SetSpinHighlight(lower ? 2 : 1);
            if (lower)
                Decrement();
            else
                Increment();
        }
        Invalidate(true);
    };
    step();
    int32 polls = 40;
    for (int32 steps = 1;; steps++) {
        bool held = true;
        for (int32 i = 0; i < polls && held; i++) {
            Snooze(kPollInterval);
            PPoint position;
            int32 pressed = 0;
            window->GetMouse(&position, &pressed);
            // Bit 0 is the left button. It is read after each poll, so a release ends the wait
            // within about 10 ms instead of after the full repeat delay.
            held = (pressed & 1) != 0;
        }
        if (!held)
            break;
        step();
        // The first repeat sets 20 polls, and each later one takes off a poll until 5 are left:
        // 200, 190, 180 ms and so on down to 50 ms.
        polls = steps == 1 ? 20 : std::max(polls - 1, 5);
    }
    bool changed = false;
    {
        UIWindowLocker locker(window, false);
        SetSpinHighlight(0);
        changed = fKind == kInteger ? fIntValue != oldInt
            : fKind == kFloat       ? fFloatValue != oldFloat
                                    : fCurrent != oldCurrent;
    }
    // One report covers the whole hold, however many steps it made, and a hold that ends on the
    // starting value reports nothing.
    if (changed)
        notify(0, 0);
    if (window->HasElement(this))
        Invalidate();
}

// The window's text editor over the face, holding the label; the mouse thread waits for
// the end of the editing as it would for a modal field.
void UIMenuSelector::typeValue()
{
    UIWindowBase* window = Window();
    Invalidate();
    const PRect frame = Frame();
    auto typed = std::make_shared<TypedValue>();
    window->RunFlyingTextControl(
        PRect(frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2),
        fPlainLabel.String(),
        [typed](PString text, bool accepted) {
            typed->text = text;
            typed->accepted = accepted;
            typed->done.store(true);
        },
        nullptr, false, nullptr, true, kTypingOptions);
    // Holding this reference keeps the editor's address from being reused, so the comparison in
    // the loop cannot take a later editor for this one.
    const std::shared_ptr<UIFlyingTextControl> editor = window->FlyingTextControl();
    // An editor closed without an end (the window closing, another field taking over)
    // ends the wait too.
    while (!typed->done.load() && editor != nullptr && window->FlyingTextControl() == editor)
        Snooze(kPollInterval);
    Invalidate();
    window->AfterTextEditing();
    // done is tested first, because the other two fields may still be written until it is set. A
    // cancelled or empty entry leaves the value as it was and reports nothing.
    if (!typed->done.load() || !typed->accepted || typed->text.IsEmpty())
        return;
    {
        UIWindowLocker locker(window, false);
        if (!window->HasElement(this))
            return;
        // Base 0 lets the prefix choose the number system: "12" gives 12, "0x10" gives 16 and
        // "010" gives 8. Reading stops at the first character that doesn't fit, and text without a
        // number gives 0.
        if (fKind == kInteger)
            SetIntValue(int32(std::strtol(typed->text.String(), nullptr, 0)));
        else if (fKind == kFloat)
            SetFloatValue(std::strtof(typed->text.String(), nullptr));
    }
    notify(0, 0);
    if (window->HasElement(this))
        Invalidate();
}

void UIMenuSelector::openEntryMenu(PRect face)
{
    UIWindowBase* window = Window();
    PPoint point;
    {
        // The lock covers building and placing the menu and ends before Go, which blocks this
        // thread until the main thread has run the menu.
        UIWindowLocker locker(window, false);
        rebuildEntryMenu();
        point = menuPoint(face, fMenu->ItemAt(fCurrent));
    }
    UIMenuItem* chosen = fMenu->Go(point, window, this);
    window->SuppressHelp(false);
    if (chosen == nullptr)
        return;
    {
        UIWindowLocker locker(window, false);
        // The menu index serves as the entry index, since rebuildEntryMenu adds exactly one item
        // for each entry, separators included. An item that isn't directly in this menu gives -1
        // and is dropped.
        const int32 index = fMenu->IndexOf(chosen);
        if (!window->HasElement(this) || index < 0 || index >= CountEntries())
            return;
        fCurrent = index;
        labelFromEntry();
        if (fKind == kInteger)
            fIntValue = fEntries[size_t(index)].intValue;
        else if (fKind == kFloat)
            fFloatValue = fEntries[size_t(index)].floatValue;
    }
    notify(0, kCallbackDelay);
}

// A new menu from the entries when they changed, else only the mark moved.
void UIMenuSelector::rebuildEntryMenu()
{
    if (fMenuDirty) {
        fMenu = std::make_unique<UIPopUp>();
        for (int32 i = 0; i < CountEntries(); i++) {
            const Entry& entry = fEntries[size_t(i)];
            if (entry.name.Equals("-")) {
                fMenu->AddSeparator();
            } else if (entry.name.String()[0] == '-') {
                // The leading dash is only a marker and is left out of the label: "-Sizes" becomes
                // a disabled item "Sizes".
                fMenu->AddItem(new UIMenuItem(entry.name.String() + 1, uint32(0)))
                    ->SetEnabled(false);
            } else {
                fMenu->AddItem(new UIMenuItem(entryText(i).String(), uint32(0)))
                    ->SetMarked(i == fCurrent);
            }
        }
        fMenuDirty = false;
    } else {
        fMenu->UnmarkAll();
        UIMenuItem::SetMarked(fMenu->ItemAt(fCurrent), true);
    }
}

void UIMenuSelector::openPlainMenu(PRect face)
{
    UIWindowBase* window = Window();
    PPoint point;
    {
        UIWindowLocker locker(window, false);
        // The flag lets the caption go onto the item labels at the first opening only, not again
        // at each later one.
        if (!fLabelsPrepared) {
            for (int32 i = 0; i < fMenu->CountItems(); i++) {
                UIMenuItem* item = fMenu->ItemAt(i);
                if (!item->IsSeparator())
                    item->SetLabel(withCaption(fCaption, item->Label()).String());
            }
            fLabelsPrepared = true;
        }
        // FindMarked gives null when nothing is marked, and menuPoint then opens the menu at the
        // top of the face.
        point = menuPoint(face, fMenu->FindMarked());
    }
    UIMenuItem* chosen = fMenu->Go(point, window, this);
    window->SuppressHelp(false);
    if (chosen == nullptr)
        return;
    {
        UIWindowLocker locker(window, false);
        if (!window->HasElement(this))
            return;
        fMenu->UnmarkAll();
        chosen->SetMarked(true);
        // IndexOf looks at this menu's own items only, so an item chosen from a sub-menu gives -1,
        // which the callback receives too.
        fIndex = fMenu->IndexOf(chosen);
        // The item label carries the menu caption since the first opening, so that is taken off
        // before the value caption goes on.
        setLabelText(withCaption(fValueCaption, withoutCaption(chosen->Label()).String()));
    }
    if (fChangeHandler)
        fChangeHandler(this);
    // The message comes from the chosen item here, not from the selector as in notify, but a
    // callback takes its place in the same way.
    if (chosen->Message() != nullptr && fCallback == nullptr) {
        PMessage message(*chosen->Message());
        window->PostMessageFrom(message, GetContext());
    }
    if (fCallback != nullptr) {
        Snooze(kCallbackDelay);
        fCallback(this, fIndex);
    }
}

// One wheel event makes one step, whatever the size of delta; only its sign counts. The change is
// reported without comparing values, unlike the arrows.
void UIMenuSelector::MouseWheel(PPoint point, float delta, uint32)
{
    UIWindowBase* window = Window();
    if (window == nullptr || !FaceContains(FaceRect(), point))
        return;
    window->SuppressHelp(true);
    if (delta > 0) {
        SetSpinHighlight(1);
        Increment();
    } else if (delta < 0) {
        SetSpinHighlight(2);
        Decrement();
    }
    notify(0, 0);
    if (!window->HasElement(this))
        return;
    // Keeps the arrow lit for 50 ms so the step can be seen. This blocks the calling thread, after
    // the owner has been told.
    Snooze(kWheelHighlightTime);
    SetSpinHighlight(0);
    Invalidate();
    window->SuppressHelp(false);
}
