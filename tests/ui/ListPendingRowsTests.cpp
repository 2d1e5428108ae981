// A list's pending rows: the room the layout keeps for them, what leaves them pending
// (drawing, placing, selection queries, rows asked for among the made ones) and what makes
// them (counting, a row past the made ones, changes of the rows, a scroll past the made
// rows, the window's looper after the first drawing), the maker running once and the rows
// coming in order.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "tests/support/WaitUntil.h"
#include "tests/ui/ListTestSupport.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr float kRow = 20;
constexpr int32 kMade = 10;
constexpr int32 kPending = 90;

// Rows named "a" to "j" made, 90 more to come, named by their place.
struct PendingList {
    ListWindow w;
    int32 makes = 0;

    // The made rows reach past the bottom of a list 100 pixels high, not of one 300 high.
    explicit PendingList(float height = 100) : w(0, PRect(0, 0, 200, height))
    {
        w.list->SetSpacing(-1, -1, 0);
        w.addRows(std::vector<float>(kMade, kRow));
        w.list->SetPendingRows(kPending, kRow, [this](UIList* list) {
            ++makes;
            for (int32 i = kMade; i < kMade + kPending; ++i)
                list->AddItem(new BoxRow(std::to_string(i).c_str(), kRow));
        });
    }
    bool pending() const { return w.list->CountPendingRows() == kPending && w.list->CountMadeItems() == kMade; }
};

TEST(ListPendingRowsTests, LayoutKeepsRoomAndDrawingAndQueriesLeaveThemPending)
{
    PendingList p;
    UIList* list = p.w.list;
    list->Relayout(true);
    EXPECT_EQ(list->DataRect().Height(), (kMade + kPending) * kRow);
    EXPECT_EQ(list->ItemAt(kMade - 1)->Frame(), PRect(0, 180, 200, 200));
    p.w.window->DrawPass();
    list->SelectItemAt(3, true);
    EXPECT_EQ(list->CountSelectedItems(), 1);
    EXPECT_EQ(list->IndexOfNthSelected(0), 3);
    EXPECT_EQ(list->IndexAtPoint(PPoint(10, 50), UIList::AnyParent()), 2);
    EXPECT_EQ(list->FirstVisibleIndex(), 0);
    list->SetDataPosition(PPoint(0, 60), true);
    EXPECT_EQ(list->ItemAt(3)->Frame().top, 0);
    EXPECT_TRUE(p.pending());
    EXPECT_EQ(p.makes, 0);
}

// Each of these asks for rows the list has not made, or changes the rows.
TEST(ListPendingRowsTests, AskingForUnmadeRowsOrChangingTheRowsMakesThemOnce)
{
    struct Case {
        const char* what;
        std::function<void(UIList*)> ask;
        int32 added = 0; // rows the step adds itself
    };
    const Case cases[] = {
        {"count", [](UIList* list) { EXPECT_EQ(list->CountItems(), kMade + kPending); }},
        {"a row past the made ones", [](UIList* list) { EXPECT_NE(list->ItemAt(kMade), nullptr); }},
        {"select all", [](UIList* list) { list->SelectAll(); }},
        {"add a row", [](UIList* list) { list->AddItem(new BoxRow("last", kRow)); }, 1},
        {"a point below the made rows",
            [](UIList* list) { EXPECT_EQ(list->IndexAtPoint(PPoint(10, 250), UIList::AnyParent()), 12); }},
        {"scroll past the made rows", [](UIList* list) { list->SetDataPosition(PPoint(0, 500), true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PendingList p(300);
        p.w.list->Relayout(true);
        c.ask(p.w.list);
        EXPECT_EQ(p.makes, 1);
        EXPECT_EQ(p.w.list->CountPendingRows(), 0);
        EXPECT_EQ(p.w.list->CountMadeItems(), kMade + kPending + c.added);
        EXPECT_EQ(p.w.list->ItemAt(kMade)->FilterText(), "10");
        EXPECT_EQ(p.w.list->ItemAt(kMade + kPending - 1)->FilterText(), "99");
        // Made once: asking again makes nothing.
        EXPECT_EQ(p.w.list->CountItems(), p.w.list->CountMadeItems());
        EXPECT_EQ(p.makes, 1);
    }
}

// Drawn once, the list has its looper make them; dropped rows make nothing.
TEST(ListPendingRowsTests, TheLooperMakesThemAfterTheFirstDrawing)
{
    std::atomic<int32> makes{0};
    const RunningListWindow running = StartListWindow([&makes](UIList* list) {
        for (int32 i = 0; i < kMade; ++i)
            list->AddItem(new BoxRow(std::to_string(i).c_str(), kRow));
        list->SetPendingRows(kPending, kRow, [&makes](UIList* into) {
            ++makes;
            for (int32 i = kMade; i < kMade + kPending; ++i)
                into->AddItem(new BoxRow(std::to_string(i).c_str(), kRow));
        });
    });
    TestWindow* window = running.window;
    UIList* list = running.list;
    {
        UIWindowLocker locker(window, false);
        EXPECT_EQ(list->CountPendingRows(), kPending);
        list->Invalidate();
    }
    window->DrawPass();
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return list->CountPendingRows() == 0;
    }));
    {
        UIWindowLocker locker(window, false);
        EXPECT_EQ(list->CountMadeItems(), kMade + kPending);
        EXPECT_EQ(list->ItemAt(kMade + kPending - 1)->FilterText(), "99");
        EXPECT_EQ(list->DataRect().Height(), (kMade + kPending) * kRow);
    }
    EXPECT_EQ(makes.load(), 1);
    window->Quit();

    PendingList dropped;
    dropped.w.list->DropPendingRows();
    dropped.w.list->Relayout(true);
    EXPECT_EQ(dropped.w.list->CountItems(), kMade);
    EXPECT_EQ(dropped.w.list->DataRect().Height(), kMade * kRow);
    EXPECT_EQ(dropped.makes, 0);
}

} // namespace
