// Helpers of the list tests.
#include "tests/ui/ListTestSupport.h"

ListEvents& CurrentListEvents()
{
    static ListEvents events;
    return events;
}

void RecordHook(UIList*, int32 event, int32 index)
{
    CurrentListEvents().hook.emplace_back(event, index);
}

ListWindow::ListWindow(uint32 options, PRect frame, UIList* made)
    : window(new TestWindow(PRect(0, 0, 400, 300))),
      list(made != nullptr ? made : new UIList(options, &RecordHook))
{
    auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0);
    window->SetRootElement(root, false, true, false);
    root->AddChildQuietly(list);
    list->SetFrame(frame);
    window->PlatformShow();
    CurrentListEvents().clear();
    list->Subscribe(this, 0xFFFF, [](Publisher*, uint32 bits, void*, int32 value) {
        CurrentListEvents().bits.emplace_back(bits, value);
    });
}

ListWindow::~ListWindow()
{
    delete window;
}

void ListWindow::addRows(std::vector<float> heights)
{
    char name[2] = {'a', 0};
    for (float height : heights) {
        list->AddItem(new BoxRow(name, height));
        name[0]++;
    }
}

std::string ListWindow::order() const
{
    std::string names;
    for (int32 i = 0; i < list->CountItems(); i++)
        names += list->ItemAt(i)->FilterText().String();
    return names;
}

void ListWindow::click(PPoint point, uint32 modifiers, int32 clicks, int32 button)
{
    window->SetMouse(point, 0);
    window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), clicks,
        button, int32(modifiers)});
    window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), -1, 0, 0});
}
