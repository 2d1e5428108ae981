// UIWindowBase's mouse routing: presses and releases in arrival order with the
// double-click rule, hover transits, the wheel and the global mouse receivers.
#include <cmath>
#include <memory>

#include "ui/window/UIWindowBase.h"
#include "ui/window/WindowEvents.h"

// Presses and releases become records that HandleMouseButton delivers at once on the calling
// thread. A press goes to the global receivers, then to the element found under the point, which
// is kept in fMouseDownElement; the release goes to that kept element, wherever the pointer is by
// then. MouseMoved keeps fHoverElement and turns its changes into entered, inside and exited
// calls. Both fields are plain pointers, so code that removes elements has to have them cleared
// here.
void UIWindowBase::QueueMouseButton(int32 x, int32 y, int32 modifiers, int32 clicks,
    int32 buttonMask)
{
    // Masks above 2 are passed on as 2: 4 arrives as 2, while 1 stays 1.
    queueMouseRecord(UIMouseButtonRecord{x, y, clicks, std::min(buttonMask, 2), modifiers});
}

void UIWindowBase::QueueMouseRelease(int32 x, int32 y)
{
    // The click count of -1 is what sends the record down the release branch of HandleMouseButton,
    // which takes anything below 1.
    queueMouseRecord(UIMouseButtonRecord{x, y, -1, 0, 0});
}

void UIWindowBase::queueMouseRecord(const UIMouseButtonRecord& record)
{
    HandleMouseButton(record);
}

// The element is pinned under the window lock, so that a thread that removes it while its
// handler runs leaves it to this delivery to delete; taking the lock again to unpin orders
// every later deletion after the handler. False when the handler destroyed the window.
bool UIWindowBase::endDelivery(UIWindowBase* window, UIElement* element)
{
    // After the window's destruction only the element may still be touched, so this test comes
    // before any use of the window.
    if (gWindowBeingDestroyed.load() == window) {
        UIElement::UnpinDelivery(element);
        return false;
    }
    const bool locked = window->LockWindow();
    // A handler may have taken the pressed element out of the window. The pointer is dropped
    // before the unpin, which may delete the element.
    if (locked && window->fMouseDownElement == element && !window->IsInRootTree(element)
        && !window->IsInAnyLayer(element))
        window->fMouseDownElement = nullptr;
    UIElement::UnpinDelivery(element);
    if (locked)
        window->UnlockWindow();
    return true;
}

// Runs on the mouse job thread while motion runs on the main thread: the mouse-down
// element and the receiver lists are read and changed under the window lock, the element
// calls are made without it.
void UIWindowBase::HandleMouseButton(const UIMouseButtonRecord& record)
{
    const DeliveringWindow delivering(this);
    const PPoint point{float(record.x), float(record.y)};
    // Handlers may register or unregister elements, so the loops walk a copy taken under the lock.
    // If the lock can't be had, the copy is empty and nobody is called.
    auto receivers = [this](const TList<UIElement*>& list) {
        TList<UIElement*> copy;
        if (LockWindow()) {
            copy = list;
            UnlockWindow();
        }
        return copy;
    };
    if (record.clicks < 1) {
        for (UIElement* element : receivers(fGlobalMouseUp)) {
            if (element->IsEnabled())
                element->GlobalMouseUp();
        }
        UIElement* pressed = nullptr;
        if (LockWindow()) {
            pressed = fMouseDownElement;
            if (pressed != nullptr && !IsInRootTree(pressed) && !IsInAnyLayer(pressed))
                pressed = nullptr;
            // Forgotten before the handler runs and even when the element has left the window, so
            // one press gets at most one mouse-up.
            fMouseDownElement = nullptr;
            if (pressed != nullptr)
                UIElement::PinForDelivery(pressed);
            UnlockWindow();
        }
        if (pressed != nullptr) {
            // Reset before the call, so that endDelivery finds this window here only if its
            // destruction was noted after this point.
            gWindowBeingDestroyed.store(nullptr);
            pressed->DispatchMouseUp(point);
            endDelivery(this, pressed);
        }
        return;
    }
    int32 modifiers = record.modifiers | int32(ModifierKeysNow() & 4);
    int32 clicks = record.clicks;
    // A press more than 5 away from the previous one on either axis starts a new click series.
    // After a press at (100, 100), a second click at (105, 100) keeps its count of 2, while one at
    // (106, 100) is delivered as 1.
    if (std::fabs(point.x - fLastPressPoint.x) > 5 || std::fabs(point.y - fLastPressPoint.y) > 5)
        clicks = 1;
    fLastPressPoint = point;
    // Recorded before any receiver or element is called, so a handler that asks LastWindowPress
    // gets this press.
    RecordWindowPress(this, point, modifiers);
    HelpFollowsPress();
    for (UIElement* element : receivers(fGlobalMouseDown)) {
        if (element->IsEnabled())
            element->GlobalMouseDown();
    }
    FinishFlyingTextControl(1);
    // The lock outlives a window that a MouseDown deletes.
    const std::shared_ptr<PMutex> buttonLock = fMouseButtonLock;
    // Declared after buttonLock and so destroyed before it: the mutex is released while the shared
    // pointer still keeps it alive.
    PMutexLocker buttonLocker(*buttonLock);
    fInMouseDown.store(true);
    UIElement* element = FindElement(point, false, true);
    // Another thread may have removed the element since the search let the lock go.
    if (element != nullptr && LockWindow()) {
        // A disabled element gets no press and isn't remembered, so the matching release reaches
        // no element either.
        if (element->IsEnabled() && (IsInRootTree(element) || IsInAnyLayer(element))) {
            fMouseDownElement = element;
            UIElement::PinForDelivery(element);
        } else {
            element = nullptr;
        }
        UnlockWindow();
    } else {
        element = nullptr;
    }
    if (element != nullptr) {
        gWindowBeingDestroyed.store(nullptr);
        element->DispatchMouseDown(point, uint32(record.button), clicks, uint32(modifiers));
        // The window is gone here, and fInMouseDown with it, so no member may be touched on this
        // path.
        if (!endDelivery(this, element))
            return;
    }
    fInMouseDown.store(false);
}

void UIWindowBase::MouseMoved(int32 x, int32 y, int32, PMessage* message)
{
    PMutexLocker locker(fWindowLock);
    // Motion is ignored while a tracking loop runs. The last position isn't updated then, so the
    // first different position afterwards is routed normally.
    if (fTrackingDepth.load() > 0 || (x == fLastMouseX && y == fLastMouseY))
        return;
    fLastMouseX = x;
    fLastMouseY = y;
    const PPoint point{float(x), float(y)};
    // An element that has left the window is dropped without an exited call.
    if (fHoverElement != nullptr && !IsInRootTree(fHoverElement)
        && !IsInAnyLayer(fHoverElement))
        fHoverElement = nullptr;
    HelpFollowsMotion(point);
    const PRect bounds = Bounds();
    // Leaving the window with an element pressed ends the press at once. The field is cleared
    // first, so the real release later finds nothing to deliver.
    if (!bounds.Contains(point) && fMouseDownElement != nullptr) {
        UIElement* pressed = fMouseDownElement;
        fMouseDownElement = nullptr;
        if (IsInRootTree(pressed) || IsInAnyLayer(pressed))
            pressed->DispatchMouseUp(point);
    }
    // The negative inset grows the bounds by 50 on each side. With bounds from 0 to 200 across, x
    // = 230 is still routed, but x = 260 only while an element is hovered, which then still gets
    // its exit.
    const PRect near = bounds.InsetByCopy(-50, -50);
    if (!near.Contains(point) && fHoverElement == nullptr)
        return;
    // Iterates over a copy, since a receiver may change the list from its handler.
    for (UIElement* element : TList<UIElement*>(fGlobalMouseMoved)) {
        if (element->IsEnabled())
            element->GlobalMouseMoved(point, message);
    }
    UIElement* element = FindElement(point, true, false);
    if (element != nullptr && element == fHoverElement) {
        if (element->IsEnabled())
            element->DispatchMouseMoved(point, UI_INSIDE, message);
    } else if (element != nullptr) {
        // The old element hears its exit before the new one hears its entry. Exits are sent to
        // disabled elements too.
        if (fHoverElement != nullptr)
            fHoverElement->DispatchMouseMoved(point, UI_EXITED, message);
        if (element->IsEnabled())
            element->DispatchMouseMoved(point, UI_ENTERED, message);
        // A disabled element also becomes the hover element, although it isn't told, so the
        // previous one gets its exit only once.
        fHoverElement = element;
    } else if (fHoverElement != nullptr) {
        UIElement* old = fHoverElement;
        fHoverElement = nullptr;
        old->DispatchMouseMoved(point, UI_EXITED, message);
    }
}

void UIWindowBase::MouseWheel(int32 x, int32 y, int32 modifiers, float delta)
{
    const PPoint point{float(x), float(y)};
    HideHelp(0);
    UIElement* element = FindElement(point, false, false);
    if (element != nullptr && element->IsEnabled())
        element->DispatchMouseWheel(point, delta, uint32(modifiers) | (ModifierKeysNow() & 4));
}

void UIWindowBase::MouseWheelXY(int32 x, int32 y, int32 modifiers, float dx, float dy)
{
    const PPoint point{float(x), float(y)};
    HideHelp(0);
    UIElement* element = FindElement(point, false, false);
    if (element != nullptr && element->IsEnabled())
        element->DispatchMouseWheelXY(point, dx, dy,
            uint32(modifiers) | (ModifierKeysNow() & 4));
}

// Neither this method nor UnregisterElement takes the window lock, under which HandleMouseButton
// copies these lists, so the caller has to hold it.
void UIWindowBase::RegisterElement(UIElement* element, bool mouseDown, bool mouseMoved,
    bool mouseUp)
{
    if (element == nullptr)
        return;
    if (mouseDown)
        fGlobalMouseDown.Add(element);
    if (mouseUp)
        fGlobalMouseUp.Add(element);
    if (mouseMoved)
        fGlobalMouseMoved.Add(element);
}

void UIWindowBase::UnregisterElement(UIElement* element)
{
    for (TList<UIElement*>* list : {&fGlobalMouseMoved, &fGlobalMouseDown, &fGlobalMouseUp}) {
        // Walks backwards, so that a removal doesn't shift entries still to be visited. Receivers
        // inside the element go with it, as does every repeated entry.
        for (int32 i = list->Count() - 1; i >= 0; i--) {
            UIElement* registered = list->ItemAt(i);
            if (registered == element || element->IsAncestorOf(registered))
                list->RemoveItemAt(i);
        }
    }
}

// Only drops the pointers: nothing in the subtree gets a mouse-up or an exited call, unlike with
// ClearHoverElement.
void UIWindowBase::ClearMouseElementsIn(UIElement* subtree)
{
    if (subtree == nullptr)
        return;
    if (fMouseDownElement == subtree || subtree->IsAncestorOf(fMouseDownElement))
        fMouseDownElement = nullptr;
    if (fHoverElement == subtree || subtree->IsAncestorOf(fHoverElement))
        fHoverElement = nullptr;
    // A bubble never outlives what it describes: the element goes, or a part of its
    // content (a list's row) does.
    if (fHelpShownFor != nullptr
        && (fHelpShownFor == subtree || subtree->IsAncestorOf(fHelpShownFor) || fHelpShownFor->IsAncestorOf(subtree))) {
        HideHelp(0);
        fHelpShownFor = nullptr;
    }
}

void UIWindowBase::ClearHoverElement(UIElement* element)
{
    // A null element stands for whatever is hovered; any other has to be the hovered element or an
    // ancestor of it.
    if (element != nullptr && element != fHoverElement && !element->IsAncestorOf(fHoverElement))
        return;
    if (fHoverElement == nullptr)
        return;
    // The point (0, 0) is a filler and not the pointer's position.
    fHoverElement->DispatchMouseMoved(PPoint(0, 0), UI_EXITED, nullptr);
    if ((fHoverElement->Flags() & UI_SHOW_HELP_TEXT) != 0)
        HideHelp(0);
}

void UIWindowBase::ForgetMouseElements()
{
    if (!LockWindow())
        return;
    fMouseDownElement = nullptr;
    fHoverElement = nullptr;
    UnlockWindow();
}

void UIWindowBase::RefreshHover(PMessage* message)
{
    // MouseMoved ignores an unchanged position, so the stored x is made to differ: 120 becomes
    // 119, the call passes 120, and MouseMoved stores 120 again.
    fLastMouseX--;
    MouseMoved(fLastMouseX + 1, fLastMouseY, 0, message);
}

PRect UIWindowBase::RectToScreen(PRect rect)
{
    const PPoint topLeft = ConvertToScreen(rect.LeftTop());
    // Only the corner is converted and the rectangle moved by the difference, so its size stays. A
    // corner at (10, 20) that converts to (110, 220) shifts everything by (100, 200).
    return rect.OffsetByCopy(topLeft - rect.LeftTop());
}

PRect UIWindowBase::RectFromScreen(PRect rect)
{
    const PPoint topLeft = ConvertFromScreen(rect.LeftTop());
    return rect.OffsetByCopy(topLeft - rect.LeftTop());
}
