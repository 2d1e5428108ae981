// Helpers of the list tests.
#include "tests/ui/ListTestSupport.h"

#include <thread>

#include <gtest/gtest.h>

#include "tests/ui/support/ApplicationScenario.h"
#include "ui/window/UIDragSession.h"
#include "ui/window/UIWindowGuards.h"

// Builds the list windows that the tests drive and gathers what their lists report. A ListWindow
// takes its input directly on the calling thread, while StartListWindow hands back a window that
// is already running, so its list is touched under the window's lock. Hook calls and published
// bits share one recorder without a lock of its own.
ListEvents& CurrentListEvents()
{
    static ListEvents events;
    return events;
}

void RecordHook(UIList*, int32 event, int32 index)
{
    CurrentListEvents().hook.emplace_back(event, index);
}

RunningListWindow StartListWindow(const std::function<void(UIList*)>& addRows)
{
    auto* window = new TestWindow(PRect(0, 0, 400, 300));
    auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0);
    window->SetRootElement(root, false, true, false);
    auto* list = new UIList(0);
    root->AddChildQuietly(list);
    list->SetFrame(PRect(0, 0, 200, 100));
    list->SetSpacing(-1, -1, 0);
    addRows(list);
    window->PlatformShow();
    window->Run();
    // The running window laid its root out at its preferred size, which is none.
    UIWindowLocker locker(window, false);
    root->SetFrame(PRect(0, 0, 400, 300));
    list->SetFrame(PRect(0, 0, 200, 100));
    return {window, list};
}

// With a list passed as made, options is ignored and RecordHook is not installed, so only the
// published bits are recorded.
ListWindow::ListWindow(uint32 options, PRect frame, UIList* made)
    : window(new TestWindow(PRect(0, 0, 400, 300))),
      list(made != nullptr ? made : new UIList(options, &RecordHook))
{
    auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0);
    window->SetRootElement(root, false, true, false);
    root->AddChildQuietly(list);
    list->SetFrame(frame);
    window->PlatformShow();
    // The recorder outlives each window, so this drops what an earlier list left in it.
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
    // Each call starts again at 'a': six heights give "abcdef", and a second call repeats those
    // names.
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

void DragWithin(TestWindow* window, PPoint from, std::vector<std::pair<PPoint, int32>> steps,
    const std::function<void(size_t step)>& check)
{
    std::vector<std::pair<PPoint, int32>> script = {
        {from, 1}, {PPoint(from.x, from.y + 10), 1}, {PPoint(from.x, from.y + 10), 1}};
    script.insert(script.end(), steps.begin(), steps.end());
    window->ScriptMouse(script);
    // The press has its own thread because this one must poll the drag session while the press is
    // still being handled.
    std::thread press([&] {
        window->HandleMouseButton(UIMouseButtonRecord{int32(from.x), int32(from.y), 1, 1, 0});
    });
    for (size_t i = 0; i < steps.size(); i++) {
        const bool tracking = WaitUntil([] {
            UIDragSession* session = UIDragSession::Current();
            return session != nullptr && session->Tracking();
        });
        EXPECT_TRUE(tracking) << "no drag at step " << i;
        // Leaves the loop rather than the function, since destroying a thread that was not joined
        // would terminate the program.
        if (!tracking)
            break;
        // One poll takes one scripted step, so check sees the list as that step left it.
        UIDragSession::Current()->Poll();
        check(i);
    }
    press.join();
}
