// Helpers of the list tests: a list in a test window, rows of a fixed height, and a
// recorder of the item hook's calls and the published event bits.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIList.h"

// A row of a fixed height that draws nothing; its filter text is its name.
class BoxRow : public UIListItem {
public:
    BoxRow(const char* name, float height = 20) : UIListItem(nullptr, nullptr), fHeight(height)
    {
        SetFilterText(name);
    }
    void ResetPreferredSize() override { SetPreferredSize(50, fHeight); }

private:
    float fHeight;
};

// What the list told: (event, index) pairs of the hook and (bit, value) pairs published.
struct ListEvents {
    std::vector<std::pair<int32, int32>> hook;
    std::vector<std::pair<uint32, int32>> bits;
    void clear()
    {
        hook.clear();
        bits.clear();
    }
};

ListEvents& CurrentListEvents();
void RecordHook(UIList* list, int32 event, int32 index);

// A list of the given options in a 400 x 300 test window; the list fills frame.
struct ListWindow {
    TestWindow* window;
    UIList* list;
    explicit ListWindow(uint32 options, PRect frame = PRect(0, 0, 200, 100),
        UIList* made = nullptr);
    ~ListWindow();
    ListWindow(const ListWindow&) = delete;
    ListWindow& operator=(const ListWindow&) = delete;
    // Adds named rows of the given heights at top level.
    void addRows(std::vector<float> heights);
    // The names of the rows in list order, one letter each.
    std::string order() const;
    // A press (and release) of the left button at the point, on this thread.
    void click(PPoint point, uint32 modifiers = 0, int32 clicks = 1, int32 button = 1);
};

// A list without row spacing, 200 x 100 at the top left of a new 400 x 300 test window whose
// root holds only it, in a running window (its looper and timers work). addRows adds the
// rows before the window runs; afterwards the list is reached under the window's lock.
struct RunningListWindow {
    TestWindow* window;
    UIList* list;
};
RunningListWindow StartListWindow(const std::function<void(UIList*)>& addRows);

// Presses the left button at from on a thread of its own, moves 10 pixels down so that the
// drag starts, then feeds the drag session one scripted step (position, buttons) per poll,
// as the main thread would; check runs after each step.
void DragWithin(TestWindow* window, PPoint from, std::vector<std::pair<PPoint, int32>> steps,
    const std::function<void(size_t step)>& check);
