// UIElement's handler record and the delivery routines the window calls: a handler set on
// an element takes the place of the matching virtual operation.
#include "ui/UIElement.h"

UIElementHooks& UIElement::hooks()
{
    if (fHooks == nullptr)
        fHooks = new UIElementHooks();
    return *fHooks;
}

void UIElement::SetDropHandler(std::function<void(UIElement*, PMessage*)> handler)
{
    hooks().drop = std::move(handler);
}

void UIElement::SetMouseWheelHandler(std::function<void(UIElement*, float, uint32)> handler)
{
    hooks().mouseWheel = std::move(handler);
    fFlags |= UI_REQUIRES_MOUSE_DOWN_EVENTS;
}

void UIElement::SetMouseDownHandler(
    std::function<void(UIElement*, PPoint, uint32, int32, uint32)> handler)
{
    hooks().mouseDown = std::move(handler);
    fFlags |= UI_REQUIRES_MOUSE_DOWN_EVENTS;
}

void UIElement::SetMouseUpHandler(std::function<void(UIElement*, PPoint)> handler)
{
    hooks().mouseUp = std::move(handler);
    fFlags |= UI_REQUIRES_MOUSE_DOWN_EVENTS;
}

void UIElement::SetHelpHandler(std::function<void(UIElement*, PPoint)> handler)
{
    hooks().help = std::move(handler);
    fFlags |= UI_SHOW_HELP_TEXT;
}

void UIElement::SetAttachHandler(std::function<void(UIElement*)> handler)
{
    hooks().attached = std::move(handler);
}

void UIElement::SetDetachHandler(std::function<void(UIElement*)> handler)
{
    hooks().detached = std::move(handler);
}

void UIElement::SetFontSizeHandler(std::function<void(UIElement*)> handler)
{
    hooks().fontSize = std::move(handler);
}

void UIElement::DispatchMouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    if (fHooks != nullptr && fHooks->mouseDown)
        fHooks->mouseDown(this, point, buttons, clicks, modifiers);
    else if (fWindow != nullptr)
        MouseDown(point, buttons, clicks, modifiers);
}

void UIElement::DispatchMouseUp(PPoint point)
{
    if (fHooks != nullptr && fHooks->mouseUp)
        fHooks->mouseUp(this, point);
    else
        MouseUp(point);
}

void UIElement::DispatchMouseWheel(PPoint point, float delta, uint32 modifiers)
{
    if (fHooks != nullptr && fHooks->mouseWheel)
        fHooks->mouseWheel(this, delta, modifiers);
    else
        MouseWheel(point, delta, modifiers);
}

void UIElement::DispatchMouseMoved(PPoint point, UITransitMode transit, PMessage* dragged)
{
    MouseMoved(point, transit, dragged);
}

void UIElement::DispatchMouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers)
{
    MouseWheelXY(point, dx, dy, modifiers);
}

void UIElement::PropagateFontSizeChanged()
{
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->PropagateFontSizeChanged();
    FontSizeChanged();
}
