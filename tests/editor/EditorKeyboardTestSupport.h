// What the keyboard and prompt tests do to an editor window: find an element in its
// layers, type into a text field, press a layer's button, and post key messages as the
// platform window posts them.
#pragma once

#include <initializer_list>
#include <string>

#include "tests/editor/EditorWindowFixture.h"
#include "ui/UIElement.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

class UIButton;
class UITextControl;

namespace editor_tests {

// The first element of the type in the window's layers, topmost layer first; null when
// none. Read under the window lock.
template <class T>
T* FindInLayers(UIWindowBase* window)
{
    UIWindowLocker locker(window, false);
    for (int32 i = window->CountLayers() - 1; i >= 0; i--) {
        UIElement* element = window->LayerAt(i)->element;
        if (element == nullptr)
            continue;
        if (UIElement* found = element->FindIf([](UIElement* e) { return dynamic_cast<T*>(e) != nullptr; }))
            return static_cast<T*>(found);
    }
    return nullptr;
}

// The button with the label in the window's layers, topmost first; null when none.
UIButton* FindButtonInLayers(UIWindowBase* window, const char* label);
// Presses and releases the mouse at a window point, as the platform window hands them on.
void Click(UIWindowBase* window, PPoint point);
// Clicks the button of that label in the layers.
void PressButton(UIWindowBase* window, const char* label);
// Opens the field's editor (its text selected), replaces the text by typing and ends it
// with Return.
void EnterText(UIWindowBase* window, UITextControl* field, const std::string& text);
// Posts '_KYD' as the platform window does: the key code, the modifier bits and the typed
// character (0: the key typed nothing).
void PostKey(UIWindowBase* window, int32 key, int32 modifiers = 0, int32 typed = 0);

// An editor window with the handlers the program's windows get (keys and the quit rule).
struct KeyWindowFixture : EditorWindowFixture {
    // Tabs on the folders, the first current, then the window opens.
    void openOn(std::initializer_list<std::string> folders);
    // Posts the key and waits until the window's looper has handled it.
    void key(int32 code, int32 modifiers = 0, int32 typed = 0);
};

} // namespace editor_tests
