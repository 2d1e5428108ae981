// The list under the scripted mouse: clicks with Shift and Ctrl, context and double clicks,
// the expander, band selection, a drag of the selection within the list with its insert
// mark and drop, drops that name rows, and auto-scroll near the edges.
#include <gtest/gtest.h>

#include "tests/ui/ListTestSupport.h"

namespace {

// Six rows of 20 with spacing 2 in a list 200 high: row i spans 22 i to 22 i + 20.
struct SixRows : ListWindow {
    explicit SixRows(uint32 options) : ListWindow(options, PRect(0, 0, 200, 200))
    {
        list->SetSpacing(-1, -1, 2);
        addRows(std::vector<float>(6, 20));
        CurrentListEvents().clear();
    }
    std::string selected() const
    {
        std::string out;
        for (int32 i = 0; i < list->CountItems(); i++)
            out += list->ItemAt(i)->IsSelected() ? '1' : '0';
        return out;
    }
    static PPoint onRow(int32 index, float dy = 10) { return PPoint(50, 22 * float(index) + dy); }
};

TEST(ListMouseTests, ClicksWithShiftAndCtrl)
{
    struct Step {
        int32 row;
        uint32 modifiers;
        const char* selected;
    };
    const Step steps[] = {
        {1, 0, "010000"},
        {4, 1, "011110"}, // Shift: the range
        {2, 2, "010110"}, // Ctrl: toggles
        {0, 2, "110110"},
        {5, 0, "000001"},
        {3, 1, "000111"},
    };
    SixRows w(0);
    for (const Step& s : steps) {
        w.click(SixRows::onRow(s.row), s.modifiers);
        EXPECT_EQ(w.selected(), s.selected) << "row " << s.row << " modifiers " << s.modifiers;
    }
    // In a single-selection list Shift is a plain click.
    SixRows single(LIST_SINGLE_SELECTION);
    single.click(SixRows::onRow(1));
    single.click(SixRows::onRow(4), 1);
    EXPECT_EQ(single.selected(), "000010");
}

TEST(ListMouseTests, ClickReportsAfterTheRelease)
{
    SixRows w(0);
    w.click(SixRows::onRow(2));
    ASSERT_FALSE(CurrentListEvents().bits.empty());
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(2u, 2));
    EXPECT_EQ(CurrentListEvents().hook.back(), std::make_pair(2, 2));
    // A press on a selected row that is not dragged selects it alone.
    w.list->SelectRange(0, 4, false);
    w.click(SixRows::onRow(2));
    EXPECT_EQ(w.selected(), "001000");
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(16u, 2));
    EXPECT_EQ(UIListItem::RowInMouseDown(), nullptr);
}

TEST(ListMouseTests, ContextAndDoubleClicks)
{
    struct Case {
        uint32 options;
        int32 button;
        int32 clicks;
        uint32 bit;
        const char* selected;
    };
    const Case cases[] = {
        {0, 2, 1, 8, "000000"},
        {LIST_CONTEXT_SELECTS, 2, 1, 8, "001000"},
        {0, 1, 2, 1, "000000"},
        {0, 2, 2, 1, "000000"}, // without the option a double click of either button
        {LIST_RIGHT_DOUBLE_IS_CONTEXT, 2, 2, 8, "000000"},
    };
    for (const Case& c : cases) {
        SixRows w(c.options);
        w.list->ItemAt(2)->Deselect();
        w.window->SetMouse(PPoint(50, 54), 0);
        w.list->ItemAt(2)->MouseDown(PPoint(50, 54), uint32(c.button), c.clicks, 0);
        if (c.bit == 0) {
            EXPECT_TRUE(CurrentListEvents().bits.empty());
        } else {
            ASSERT_FALSE(CurrentListEvents().bits.empty());
            EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(c.bit, 2));
        }
        EXPECT_EQ(w.selected(), c.selected);
    }
}

TEST(ListMouseTests, ExpanderTogglesWithoutSelecting)
{
    ListWindow w(0, PRect(0, 0, 200, 200));
    w.list->SetSpacing(0, 10, 2);
    UIListItem* parent = w.list->AddItem(new BoxRow("p"));
    UIListItem* child = w.list->AddItem(new BoxRow("c"), -1, parent);
    w.list->AddItem(new BoxRow("g"), -1, child);
    PRect expander;
    parent->ExpanderRect(&expander);
    w.click(PPoint(expander.left + 1, expander.top + 1));
    EXPECT_FALSE(parent->IsExpanded());
    EXPECT_FALSE(parent->IsSelected());
    EXPECT_FALSE(child->IsShown());
    w.click(PPoint(expander.left + 1, expander.top + 1));
    EXPECT_TRUE(parent->IsExpanded());
    // Ctrl on the expander works on the children.
    w.click(PPoint(expander.left + 1, expander.top + 1), 2);
    EXPECT_TRUE(parent->IsExpanded());
    EXPECT_FALSE(child->IsExpanded());
}

TEST(ListMouseTests, EmptyAreaClick)
{
    SixRows w(LIST_DESELECT_ON_EMPTY_CLICK);
    w.list->SelectRange(1, 2, false);
    w.click(PPoint(50, 180));
    EXPECT_EQ(w.selected(), "000000");
    EXPECT_EQ(CurrentListEvents().bits.back(), std::make_pair(128u, 0));
    EXPECT_EQ(CurrentListEvents().hook.back(), std::make_pair(7, 0));
}

// Every position held for three reads of the mouse, so each reaches one band update.
std::vector<std::pair<PPoint, int32>> held(std::vector<PPoint> points)
{
    std::vector<std::pair<PPoint, int32>> script;
    for (PPoint p : points) {
        for (int32 i = 0; i < 3; i++)
            script.emplace_back(p, 1);
    }
    script.emplace_back(points.back(), 0);
    return script;
}

TEST(ListMouseTests, BandSelection)
{
    struct Case {
        std::vector<PPoint> path;
        uint32 modifiers;
        const char* selected;
    };
    const Case cases[] = {
        // Upwards from below the rows: from the pointer's row to the last.
        {{PPoint(50, 190), PPoint(50, 50)}, 0, "001111"},
        // Further up, then back down: the rows it left are deselected again.
        {{PPoint(50, 190), PPoint(50, 5), PPoint(50, 100)}, 0, "000011"},
        // Leaving every row deselects what the band had selected; Shift keeps the rest.
        {{PPoint(50, 190), PPoint(50, 50), PPoint(50, 150)}, 1, "100000"},
    };
    for (const Case& c : cases) {
        SixRows w(LIST_BAND_SELECTION);
        w.list->ItemAt(0)->Select();
        w.window->ScriptMouse(held(c.path));
        w.window->HandleMouseButton(UIMouseButtonRecord{50, 190, 1, 1, int32(c.modifiers)});
        EXPECT_EQ(w.selected(), c.selected);
        EXPECT_FALSE(w.list->BandActive());
    }
}

TEST(ListMouseTests, DragKeepsTheSelectionAndReorders)
{
    SixRows w(LIST_DRAGGABLE | LIST_DROPS | LIST_REORDER | LIST_DRAG_SELECTION);
    w.list->SelectRange(0, 1, false);
    TList<UIListItem*> reordered;
    int32 reorderTarget = -2;
    w.list->SetReorderHandler([&](TList<UIListItem*>* rows, int32 target) {
        reordered = *rows;
        reorderTarget = target;
    });
    DragWithin(w.window, SixRows::onRow(1), {{PPoint(50, 48), 1}, {PPoint(50, 80), 1}, {PPoint(50, 80), 0}},
        [&](size_t step) {
            if (step == 0) {
                // Over the upper half of row 2: before it.
                EXPECT_EQ(w.list->InsertMarkIndex(), 2);
                EXPECT_FALSE(w.list->InsertMarkAfter());
            } else if (step == 1) {
                // Over the lower half of row 3: after it.
                EXPECT_EQ(w.list->InsertMarkIndex(), 3);
                EXPECT_TRUE(w.list->InsertMarkAfter());
                EXPECT_EQ(w.selected(), "110000");
            }
        });
    EXPECT_EQ(w.order(), "cdabef");
    EXPECT_EQ(w.selected(), "001100");
    EXPECT_EQ(w.list->InsertMarkIndex(), -1);
    ASSERT_EQ(reordered.Count(), 2);
    EXPECT_EQ(reorderTarget, 4);
}

TEST(ListMouseTests, DropsNameOnlyLiveRowsOfAnInProcessDrag)
{
    SixRows w(LIST_DROPS | LIST_FILE_DROPS);
    std::vector<int32> received;
    w.list->SetDropFunction([&](UIList*, PPoint, TList<UIListItem*>* rows, PMessage*) {
        received.push_back(rows->Count());
    });
    UIListItem* gone = new BoxRow("x");
    PMessage message('UIli');
    message.AddPointer("itemptr", w.list->ItemAt(0));
    message.AddPointer("itemptr", gone);
    message.AddPoint("drop_point", PPoint(50, 50));
    // Not from a drag of this process: the pointers are not read.
    w.list->MessageDropped(PPoint(50, 50), &message);
    EXPECT_TRUE(received.empty());
    delete gone;
    // A file drop without rows still reaches the drop function.
    PMessage files('_DRP');
    files.AddString("file", "/tmp/a");
    files.AddPoint("drop_point", PPoint(50, 50));
    w.list->MessageDropped(PPoint(50, 50), &files);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], 0);
    // Outside the list's frame nothing happens.
    files.ReplacePoint("drop_point", PPoint(350, 50));
    w.list->MessageDropped(PPoint(350, 50), &files);
    EXPECT_EQ(received.size(), 1u);

    TList<void*> pointers;
    pointers.Add(w.list->ItemAt(2));
    pointers.Add(&received);
    TList<UIListItem*> live = UIList::LiveRows(pointers);
    ASSERT_EQ(live.Count(), 1);
    EXPECT_EQ(live.ItemAt(0), w.list->ItemAt(2));
}

TEST(ListMouseTests, AutoScrollNearTheEdges)
{
    ListWindow w(LIST_AUTO_SCROLL | LIST_DROPS, PRect(0, 0, 200, 100));
    w.list->SetSpacing(-1, -1, 2);
    w.addRows(std::vector<float>(20, 20)); // 438 high
    PMessage dragged('UIli');
    auto run = [&](int32 ticks) {
        for (int32 i = 0; i < ticks && w.list->Animator().IsRunning(); i++) {
            w.window->Clock().Advance(16667);
            w.window->Tick();
        }
    };
    w.list->GlobalMouseMoved(PPoint(50, 98), &dragged);
    EXPECT_EQ(w.list->Animator().Mode(), 2);
    run(20);
    const float scrolled = w.list->DataPosition().y;
    EXPECT_GT(scrolled, 0);
    // Outside the edge bands the animation runs out.
    w.list->GlobalMouseMoved(PPoint(50, 50), &dragged);
    EXPECT_EQ(w.list->Animator().Mode(), 0);
    run(400);
    EXPECT_FALSE(w.list->Animator().IsRunning());
    // Without a drag nothing starts; near the bottom for long it stops at the end.
    w.list->GlobalMouseMoved(PPoint(50, 98), nullptr);
    EXPECT_FALSE(w.list->Animator().IsRunning());
    w.list->GlobalMouseMoved(PPoint(50, 98), &dragged);
    run(400);
    EXPECT_EQ(w.list->DataPosition().y, 338);
    w.list->GlobalMouseMoved(PPoint(50, 2), &dragged);
    EXPECT_EQ(w.list->Animator().Mode(), 1);
    run(1000);
    EXPECT_EQ(w.list->DataPosition().y, 0);
}

} // namespace
