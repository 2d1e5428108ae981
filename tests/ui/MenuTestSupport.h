// A test window that answers pop-up menus from a function instead of opening them, and
// keeps how often one was asked for, where, and the labels it offered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIPopUp.h"

class ChoosingWindow : public TestWindow {
public:
    ChoosingWindow() : TestWindow(PRect(0, 0, 400, 300)) {}

    // Null: every menu is dismissed.
    std::function<UIMenuItem*(UIPopUp*)> chooser;
    int32 menus = 0;
    PPoint menuPoint;
    std::vector<std::string> shown;

    UIMenuItem* TrackPopupMenu(PPoint point, UIPopUp* menu) override
    {
        menus++;
        menuPoint = point;
        shown.clear();
        for (int32 i = 0; i < menu->CountItems(); i++)
            shown.push_back(menu->ItemAt(i)->Label());
        return chooser ? chooser(menu) : nullptr;
    }

    // Chooses the item at index of the top-level menu next time (-1: nothing).
    void ChooseIndex(int32 index)
    {
        chooser = [index](UIPopUp* menu) { return menu->ItemAt(index); };
    }
};

// A choosing window (deleted with the fixture) over a fixed 400 x 300 root, with the test
// fonts loaded.
struct MenuWindowFixture {
    ChoosingWindow* window = new ChoosingWindow();
    UIElement* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 400, 400, 300, 300, 1, 0);

    MenuWindowFixture()
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
    }
    ~MenuWindowFixture() { delete window; }
    MenuWindowFixture(const MenuWindowFixture&) = delete;
    MenuWindowFixture& operator=(const MenuWindowFixture&) = delete;

    // Adds the element at (10, top) in that size, lays it out and draws the window once.
    template <class Element> Element* place(Element* element, float top, float width)
    {
        root->AddChild(element);
        element->MoveTo(PPoint(10, top), false);
        element->ResizeTo(width, 24, false);
        element->LayoutAtSize(width, 24);
        window->DrawPass();
        return element;
    }
};
