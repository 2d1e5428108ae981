// A settings page on a choosing test window that the running application knows, with
// searches for the page's rows and the moves of a user on its controls.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "app/EditorWindows.h"
#include "app/PlimoApp.h"
#include "core/PBuffer.h"
#include "tests/ui/MenuTestSupport.h"
#include "ui/KeyCodes.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/values/UIValueSelector.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIButtonGroup.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UITextControl.h"

// Hands the application the window a page test made, as the window of an editor, so that
// the application opens it as one of its windows.
class PageWindows : public EditorWindows {
public:
    UIWindowBase* next = nullptr;
    TabSet tabs;

    PlimoEditor* NewEditor() override { return nullptr; }
    void DeleteEditor(PlimoEditor*) override {}
    void LeaveWindow(PlimoEditor*) override {}
    void SetFrame(PlimoEditor*, int32, int32, int32, int32) override {}
    PRect SavedFrame(PlimoEditor*) override { return PRect(0, 50, 1000, 750); }
    void SaveState(PlimoEditor*, PBuffer&) override {}
    status_t RestoreState(PlimoEditor*, PBuffer&) override { return -1; }
    void OpenNewTab(PlimoEditor*, const char*) override {}
    TabSet& Tabs(PlimoEditor*) override { return tabs; }
    UIWindowBase* CreateWindow(PlimoEditor*, PApplication*) override { return next; }
    PRect NewTabButtonFrame(PlimoEditor*) override { return PRect(); }
    bool HasSettingsTab(PlimoEditor*) override { return false; }
    bool HasTab(PlimoEditor*, TabSet::TabInfo*) override { return false; }
    void RefreshTabList(PlimoEditor*, TabSet::TabInfo*, bool, bool) override {}
};

class SettingsPageFixture {
public:
    // page: owned by the window from now on; laid out on a root tall enough for every row.
    SettingsPageFixture(PlimoApp& app, UIElement* page) : page(page), fApp(app)
    {
        LoadTestFonts();
        root = new UIElement(PRect(0, 0, 1000, 4000), "root", 0, 1000, 1000, 4000, 4000, 1, 0);
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
        root->AddChild(page);
        page->MoveTo(PPoint(0, 0), false);
        page->LayoutAtSize(1000, 4000);
        window->DrawPass();
        static PageWindows windows;
        windows.next = window;
        PlimoApp::SetEditorWindows(&windows);
        app.Preferences().welcomeMessageDisplayed = 1;
        // Shown, the window runs its looper.
        fRunning = app.OpenWindow(nullptr);
        PlimoApp::SetEditorWindows(nullptr);
    }
    ~SettingsPageFixture()
    {
        fApp.RemoveWindow(window);
        if (fRunning)
            window->Quit();
        else
            delete window;
    }
    SettingsPageFixture(const SettingsPageFixture&) = delete;
    SettingsPageFixture& operator=(const SettingsPageFixture&) = delete;

    // Waits for what was posted to the window's looper.
    void settle()
    {
        std::promise<void> done;
        std::future<void> ran = done.get_future();
        window->PostLambda([&done] { done.set_value(); });
        ran.wait_for(std::chrono::seconds(10));
    }
    // Runs the function on the window's thread, as the window's own presses run, and waits.
    void onWindow(const std::function<void()>& function)
    {
        std::promise<void> done;
        std::future<void> ran = done.get_future();
        window->PostLambda([&done, &function] {
            function();
            done.set_value();
        });
        ran.wait_for(std::chrono::seconds(10));
    }
    void relayout()
    {
        page->LayoutAtSize(1000, 4000);
        window->DrawPass();
    }

    template <class T> std::vector<T*> all() const
    {
        std::vector<T*> found;
        page->FindIf([&found](UIElement* element) {
            if (auto* typed = dynamic_cast<T*>(element))
                found.push_back(typed);
            return false;
        });
        return found;
    }
    UILabelGroup* row(const char* label) const
    {
        for (UILabelGroup* group : all<UILabelGroup>()) {
            if (std::string(group->Label()) == label)
                return group;
        }
        return nullptr;
    }
    template <class T> T* control(const char* label) const
    {
        UILabelGroup* group = row(label);
        return group != nullptr ? dynamic_cast<T*>(group->ChildAt(0)) : nullptr;
    }
    UIList* list() const
    {
        std::vector<UIList*> lists = all<UIList>();
        return lists.empty() ? nullptr : lists.front();
    }
    UIButton* button(const char* label) const
    {
        for (UIButton* found : all<UIButton>()) {
            if (std::string(found->Label()) == label)
                return found;
        }
        return nullptr;
    }

    ChoosingWindow* window = new ChoosingWindow();
    UIElement* root = nullptr;
    UIElement* page;

private:
    PlimoApp& fApp;
    bool fRunning = false;
};

inline void Click(UIButton* button)
{
    button->MouseDown(button->Frame().LeftTop() + PPoint(2, 2), 1, 1, 0);
    button->MouseUp(button->Frame().LeftTop() + PPoint(2, 2));
}

// Picks the choice at index as a user would on whichever form the controller shows.
inline void Pick(ChoosingWindow* window, UIChoiceController* controller, int32 index)
{
    switch (controller->ShownKind()) {
    case UIChoiceController::KIND_BUTTONS:
        Click(static_cast<UIButton*>(controller->ButtonGroup()->ChildAt(index)));
        break;
    case UIChoiceController::KIND_CHECK_BOX:
        Click(controller->CheckBox());
        break;
    default:
        window->ChooseIndex(index);
        controller->PopUp()->MouseDown(controller->PopUp()->Frame().LeftTop() + PPoint(5, 5), 1, 1, 0);
        break;
    }
}

// Types a text into the field and ends the edit.
inline void TypeInto(UITextControl* field, const char* text)
{
    field->SetText(text);
    field->NotifyChanged();
}

// Picks the item at index of a pop-up button through its menu.
inline void ChooseFromMenu(ChoosingWindow* window, UIMenuField* field, int32 index)
{
    window->ChooseIndex(index);
    const PRect face = MenuFaceRect(*field);
    field->MouseDown(PPoint((face.left + face.right) / 2, (face.top + face.bottom) / 2), 1, 1, 0);
}

// Types the value into the selector's own editor, opened by a click on it, and confirms it.
template <class T> void TypeValue(ChoosingWindow* window, UIValueSelector<T>* selector, const char* text)
{
    const PRect frame = selector->Frame();
    selector->MouseDown(PPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2), 1, 1, 0);
    window->PressKey(kKeyBackspace);
    window->TypeText(text);
    window->PressKey(kKeyReturn);
}
