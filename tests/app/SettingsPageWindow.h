// A settings page or editor on a 900 x 600 test window that answers pop-up menus from a
// function, with searches for its controls and a scripted mouse that clicks them.
#pragma once

#include <string>
#include <vector>

#include "tests/ui/MenuTestSupport.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UILayer.h"

template <class T> std::vector<T*> AllOf(UIElement* tree)
{
    std::vector<T*> found;
    tree->FindIf([&found](UIElement* element) {
        if (auto* typed = dynamic_cast<T*>(element))
            found.push_back(typed);
        return false;
    });
    return found;
}

inline UIButton* FindButton(UIElement* tree, const char* label)
{
    for (UIButton* button : AllOf<UIButton>(tree)) {
        if (std::string(button->Label()) == label)
            return button;
    }
    return nullptr;
}

// The first control of that type in the labelled row, or null.
template <class T> T* RowControl(UIElement* tree, const char* label)
{
    for (UILabelGroup* row : AllOf<UILabelGroup>(tree)) {
        if (std::string(row->Label()) != label)
            continue;
        const std::vector<T*> found = AllOf<T>(row);
        return found.empty() ? nullptr : found[0];
    }
    return nullptr;
}

struct SettingsPageWindow {
    ChoosingWindow* window = new ChoosingWindow();
    UIElement* root = nullptr;

    SettingsPageWindow()
    {
        LoadTestFonts();
        window->ResizeTo(900, 600, false);
        root = new UIElement(PRect(0, 0, 900, 600), "root", 0, 900, 900, 600, 600, 1, 0);
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
    }
    ~SettingsPageWindow() { delete window; }
    SettingsPageWindow(const SettingsPageWindow&) = delete;
    SettingsPageWindow& operator=(const SettingsPageWindow&) = delete;

    template <class T> T* place(T* element)
    {
        root->AddChild(element);
        element->MoveTo(PPoint(0, 0), false);
        element->LayoutAtSize(900, 600);
        window->DrawPass();
        return element;
    }

    // A press and release of the left button at the point, as the mouse job thread gets them.
    void click(PPoint point, uint32 modifiers = 0, int32 clicks = 1)
    {
        window->SetMouse(point, 0);
        window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), clicks, 1, int32(modifiers)});
        window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), -1, 0, 0});
        window->DrawPass();
    }
    void click(UIElement* element, uint32 modifiers = 0)
    {
        const PRect frame = element->Frame();
        click(PPoint(frame.left + std::min(frame.Width() / 2, 20.0f), (frame.top + frame.bottom) / 2), modifiers);
    }
    // The top layer's element (the root when no layer is open).
    UIElement* top() const
    {
        return window->CountLayers() > 0 ? window->LayerAt(window->CountLayers() - 1)->element : root;
    }
    void closeTop()
    {
        window->CloseTopTransientLayer();
        window->DrawPass();
    }
    // Types the text into the field at once, as a series of keystrokes ends.
    static void type(UITextControl* field, const char* text)
    {
        field->SetText(text);
        field->NotifyTyping();
    }
    // Picks the item at index of the pop-up's menu after it was built for opening.
    void choose(UIMenuField* popUp, int32 index)
    {
        window->ChooseIndex(index);
        click(popUp);
    }
};
