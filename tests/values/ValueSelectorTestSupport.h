// A test window for value controls: it answers pop-up menus from a chooser, counts the
// mouse polls of the modal loops (so tests read the waits a loop asked for from how often
// it looked at the mouse), and holds a 400 x 300 root with the test fonts loaded.
#pragma once

#include <atomic>

#include "tests/ui/MenuTestSupport.h"

class PollingWindow : public ChoosingWindow {
public:
    std::atomic<int32> polls{0};

    void GetMouse(PPoint* position, int32* buttons) override
    {
        polls++;
        TestWindow::GetMouse(position, buttons);
    }
};

struct ValueWindowFixture {
    PollingWindow* window = new PollingWindow();
    UIElement* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 400, 400, 300, 300, 1, 0);

    ValueWindowFixture()
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
    }
    ~ValueWindowFixture() { delete window; }
    ValueWindowFixture(const ValueWindowFixture&) = delete;
    ValueWindowFixture& operator=(const ValueWindowFixture&) = delete;

    // Adds the element at (10, top) in that size, lays it out and draws the window once.
    template <class Element> Element* place(Element* element, float top, float width, float height = 24)
    {
        root->AddChild(element);
        element->MoveTo(PPoint(10, top), false);
        element->ResizeTo(width, height, false);
        element->LayoutAtSize(width, height);
        window->DrawPass();
        return element;
    }
};
