// Keys, clicks and typing for the editor window's keyboard and prompt tests.
#include "tests/editor/EditorKeyboardTestSupport.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/PMessage.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UITextControl.h"

namespace editor_tests {

// The match is exact, and a label shown in several layers gives the button of the topmost one. The
// lock ends with the call, so the caller must lock again before it reads the button.
UIButton* FindButtonInLayers(UIWindowBase* window, const char* label)
{
    UIWindowLocker locker(window, false);
    for (int32 i = window->CountLayers() - 1; i >= 0; i--) {
        UIElement* element = window->LayerAt(i)->element;
        if (element == nullptr)
            continue;
        UIElement* found = element->FindIf([label](UIElement* e) {
            auto* button = dynamic_cast<UIButton*>(e);
            // A button may have no label; the null test comes first because a std::string can't be
            // built from null.
            return button != nullptr && button->Label() != nullptr && std::string(button->Label()) == label;
        });
        if (found != nullptr)
            return static_cast<UIButton*>(found);
    }
    return nullptr;
}

void Click(UIWindowBase* window, PPoint point)
{
    // Held for the press, released at once after: an element that follows the mouse
    // until the release sees it.
    if (auto* test = dynamic_cast<TestWindow*>(window))
        test->ScriptMouse({{point, 1}, {point, 0}});
    window->QueueMouseButton(int32(point.x), int32(point.y), 0, 1, 1);
    window->QueueMouseRelease(int32(point.x), int32(point.y));
}

// With no such button nothing is clicked and no failure is reported, so a test has to check the
// effect of the press.
void PressButton(UIWindowBase* window, const char* label)
{
    UIButton* button = FindButtonInLayers(window, label);
    if (button == nullptr)
        return;
    PRect frame;
    {
        // Locked only to read the frame; the click is queued after the lock is released.
        UIWindowLocker locker(window, false);
        frame = button->Frame();
    }
    // The centre, rounded down to a whole pixel: edges 10 and 21 give 15.5, so 15.
    Click(window, PPoint(std::floor((frame.left + frame.right) * 0.5f), std::floor((frame.top + frame.bottom) * 0.5f)));
}

// Does nothing unless the window is a TestWindow, which draws and types on request.
void EnterText(UIWindowBase* window, UITextControl* field, const std::string& text)
{
    auto* test = dynamic_cast<TestWindow*>(window);
    if (test == nullptr)
        return;
    // The field's box is placed by the layer's layout, which a draw pass does.
    test->DrawPass();
    PRect box;
    bool editing = false;
    {
        UIWindowLocker locker(window, false);
        box = field->TextBox();
        editing = field->IsEditing();
    }
    // Only a closed editor needs the click, 5 pixels inside the box's corner.
    if (!editing)
        Click(window, box.LeftTop() + PPoint(5, 5));
    // The editor opens with its text selected.
    test->PressKey(kKeyBackspace);
    test->TypeText(text.c_str());
    test->PressKey(kKeyReturn);
}

// The typed character travels only in "mappedchar", which is added even when 0. Returns without
// waiting for the key to be handled.
void PostKey(UIWindowBase* window, int32 key, int32 modifiers, int32 typed)
{
    PMessage message('_KYD');
    message.AddInt32("key", key);
    message.AddInt32("char", key);
    message.AddInt32("mappedchar", typed);
    message.AddInt32("modifiers", modifiers);
    window->PostMessage(message);
}

void KeyWindowFixture::openOn(std::initializer_list<std::string> folders)
{
    for (const std::string& folder : folders)
        editor->tabs.tabs.Add(new TabSet::TabInfo(folder.c_str()));
    // Installed before the window opens, so its first key already finds the handlers.
    PlimoEditor::InstallWindowHandlers(window);
    open();
}

void KeyWindowFixture::key(int32 code, int32 modifiers, int32 typed)
{
    PostKey(window, code, modifiers, typed);
    // The empty job queues behind the key, so once it has run the key was handled. A failure here
    // leaves only this helper, not the test.
    ASSERT_TRUE(onLooper([] {}, 20000));
}

} // namespace editor_tests
