// The list's layout: data-rectangle heights, row positions and indents, scrolling rows
// into view, the visible-row queries, smooth scrolling, the text row's colours and indent,
// the visible-rows index giving the same hits and pixels as the walk over all rows, and rows
// that grow outside a placement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "draw/ColorBlend.h"
#include "draw/RichText.h"
#include "core/PMessage.h"
#include "draw/UIColorManager.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/ListTestSupport.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowGuards.h"

namespace {

TEST(ListLayoutTests, DataRectangleHeights)
{
    ListWindow w(0);
    w.list->SetSpacing(-1, -1, 2);
    w.addRows({20, 30, 20});
    EXPECT_EQ(w.list->DataRect().Height(), 74);
    EXPECT_EQ(w.list->ItemAt(1)->Frame(), PRect(0, 22, 200, 52));
    w.list->SetFilterFunction([](UIListItem* row) { return row->FilterText().Equals("b"); });
    EXPECT_EQ(w.list->DataRect().Height(), 42);
    EXPECT_TRUE(w.list->ItemAt(1)->IsHidden());
    w.list->SetFilterText("zz");
    EXPECT_EQ(w.list->DataRect().Height(), -2);
}

TEST(ListLayoutTests, WrappedElementsAreIndentedRowsAreNot)
{
    ListWindow w(0, PRect(10, 5, 210, 205));
    w.list->SetSpacing(12, 8, 2);
    UIListItem* parent = w.list->AddItem(new BoxRow("p"));
    auto* inner = new UIElement(PRect(0, 0, 40, 16), "inner", 0, 1, 64000, 16, 16, 0, 0);
    UIListItem* wrapped = w.list->AddElementItem(inner, -1, parent);
    UIListItem* child = w.list->AddItem(new BoxRow("c"), -1, wrapped);
    EXPECT_EQ(wrapped->Element(), inner);
    EXPECT_EQ(inner->Frame().left, 10 + 12 + 1 * 8);
    EXPECT_EQ(inner->Frame().top, 5 + 22);
    EXPECT_EQ(child->Frame().left, 10);
    EXPECT_EQ(child->Depth(), 2);
}

TEST(ListLayoutTests, ScrollToItemModes)
{
    struct Case {
        int32 mode;
        float dataY;
    };
    // Rows of 20 with spacing 2 in a list 100 high: row 10 starts at 220 in the data.
    const Case cases[] = {{1, 220}, {0, 170}, {2, 140}, {7, 220}};
    for (const Case& c : cases) {
        ListWindow w(0);
        w.list->SetSpacing(-1, -1, 2);
        w.addRows(std::vector<float>(20, 20));
        w.list->ScrollToItem(w.list->ItemAt(10), c.mode);
        EXPECT_EQ(w.list->DataPosition().y, c.dataY) << "mode " << c.mode;
        EXPECT_EQ(w.list->ItemAt(10)->Frame().top, 220 - c.dataY);
    }
    // The end clamps.
    ListWindow w(0);
    w.list->SetSpacing(-1, -1, 2);
    w.addRows(std::vector<float>(20, 20));
    w.list->ScrollToItem(w.list->ItemAt(19), 1);
    EXPECT_EQ(w.list->DataPosition().y, 438 - 100);
    EXPECT_EQ(w.list->LastVisibleIndex(), 19);
    // Removing rows shrinks the data: the position is clamped and the rows placed again.
    while (w.list->CountItems() > 6)
        w.list->RemoveItem(w.list->ItemAt(0), false);
    EXPECT_EQ(w.list->DataPosition().y, 30);
    EXPECT_EQ(w.list->ItemAt(0)->Frame().top, -30);
}

TEST(ListLayoutTests, PositionQueries)
{
    ListWindow w(0);
    w.list->SetSpacing(-1, -1, 2);
    w.addRows(std::vector<float>(10, 20));
    w.list->SetDataPosition(PPoint(0, 30), true);
    EXPECT_EQ(w.list->FirstVisibleIndex(), 2);  // top 14
    EXPECT_EQ(w.list->LastVisibleIndex(), 5);   // row 6 starts at 102
    EXPECT_FALSE(w.list->IsItemVisible(1));
    EXPECT_TRUE(w.list->IsItemVisible(2));
    EXPECT_TRUE(w.list->IsItemVisible(5));  // 80 to 100
    EXPECT_FALSE(w.list->IsItemVisible(6)); // its bottom lies below
    EXPECT_FALSE(w.list->IsItemVisible(60));
    EXPECT_EQ(w.list->IndexAtY(13), 1);     // in the gap below row 1
    EXPECT_EQ(w.list->IndexAtPoint(PPoint(5, 15), UIList::AnyParent()), 2);
    EXPECT_EQ(w.list->IndexAtPoint(PPoint(5, 13), UIList::AnyParent()), -1);
    EXPECT_EQ(w.list->IndexAtPoint(PPoint(5, 13), nullptr), 1);
    EXPECT_EQ(w.list->IndexAtPoint(PPoint(500, 13), nullptr), -1);
    float fraction = 0;
    EXPECT_EQ(w.list->CenterRow(&fraction), 3);
    EXPECT_FLOAT_EQ(fraction, (50 - 36) / 20.0f);
}

TEST(ListLayoutTests, SmoothScrollRoundsAndStopsAtTheEnds)
{
    ListWindow w(LIST_SMOOTH_WHEEL);
    w.list->SetSpacing(-1, -1, 2);
    w.addRows(std::vector<float>(10, 20)); // data height 218, list 100
    w.list->MouseWheel(PPoint(5, 5), -1, 0);
    ASSERT_TRUE(w.list->Animator().IsRunning());
    float last = 0;
    for (int32 i = 0; i < 200 && w.list->Animator().IsRunning(); i++) {
        w.window->Clock().Advance(16667);
        w.window->Tick();
        const float y = w.list->DataPosition().y;
        EXPECT_EQ(y, std::floor(y));
        EXPECT_GE(y, last);
        last = y;
    }
    EXPECT_LE(last, 118);
    for (int32 k = 0; k < 20; k++) {
        w.list->MouseWheel(PPoint(5, 5), -1, 0);
        for (int32 i = 0; i < 30 && w.list->Animator().IsRunning(); i++) {
            w.window->Clock().Advance(16667);
            w.window->Tick();
        }
    }
    EXPECT_EQ(w.list->DataPosition().y, 118);
    for (int32 k = 0; k < 20; k++) {
        w.list->MouseWheel(PPoint(5, 5), 1, 0);
        for (int32 i = 0; i < 30 && w.list->Animator().IsRunning(); i++) {
            w.window->Clock().Advance(16667);
            w.window->Tick();
        }
    }
    EXPECT_EQ(w.list->DataPosition().y, 0);
    EXPECT_FALSE(w.list->Animator().IsRunning());
}

// The text row draws the list's colours over the whole strip, shades odd rows one eighth
// towards grey, and indents its text by depth.
TEST(ListLayoutTests, TextRowColoursAndIndent)
{
    ListWindow w(LIST_ODD_ROWS, PRect(0, 0, 300, 200));
    w.list->SetSpacing(20, 20, 0);
    UIListItem* top = w.list->AddTextItem(RichText::Escape("[top]").String());
    UIListItem* mid = w.list->AddTextItem("mid", -1, top);
    auto* deep = static_cast<UITextListItem*>(w.list->AddTextItem("ll", -1, mid));
    UIListItem* odd = w.list->AddTextItem("odd");
    mid->Select();
    w.window->DrawPass();
    PBitmap* surface = w.window->Surface();
    UIColorManager* colors = UIColorManager::Get();
    const uint32 background = colors->GetColor(0xF60000);
    const uint32 selection = colors->GetColor(0xF70000);
    auto at = [&](float x, float y) { return surface->PixelAt(PPoint(x, y)) | 0xFF000000; };
    EXPECT_EQ(at(1, top->Frame().top + 1), background | 0xFF000000);
    EXPECT_EQ(at(298, mid->Frame().top + 1), selection | 0xFF000000);
    EXPECT_EQ(at(298, odd->Frame().top + 1), BlendColors(background, 0x20808080) | 0xFF000000);
    EXPECT_TRUE(odd->IsOdd());
    EXPECT_TRUE(mid->IsOdd()); // but selected, so not shaded
    EXPECT_FALSE(deep->IsOdd());
    // The text of the depth-2 row starts 60 pixels in: nothing but background before it.
    bool inked = false;
    bool inkedBefore = false;
    const uint32 plain = background | 0xFF000000;
    for (float y = deep->Frame().top; y < deep->Frame().bottom; y++) {
        for (float x = 0; x < 60; x++)
            inkedBefore |= at(x, y) != plain;
        for (float x = 60; x < 80; x++)
            inked |= at(x, y) != plain;
    }
    EXPECT_FALSE(inkedBefore);
    EXPECT_TRUE(inked);
    EXPECT_STREQ(static_cast<UITextListItem*>(top)->Text(), "[[]top]");
}

// A text row is found by the brackets it shows, and a row a drag would drop into is framed
// by the green stipple under its text.
TEST(ListLayoutTests, TextRowFilterAndDropTarget)
{
    ListWindow w(LIST_DROP_INTO_PARENTS, PRect(0, 0, 300, 200));
    UIListItem* draft = w.list->AddTextItem(RichText::Escape("[draft] tom").String());
    UIListItem* kit = w.list->AddTextItem("Kit");
    w.list->AddTextItem("Kick", -1, kit);
    w.list->SetFilterText("[DRAFT] t");
    EXPECT_TRUE(draft->IsShown());
    EXPECT_FALSE(kit->IsShown());
    w.list->SetFilterText("");

    w.window->DrawPass();
    PBitmap* surface = w.window->Surface();
    const PRect row = kit->Frame();
    const uint32 before = surface->PixelAt(PPoint(row.right - 3, row.top + 2));
    PMessage dragged('UIli');
    w.window->LockWindow();
    w.list->MouseMoved(PPoint(row.left + 5, row.top + 2), UI_INSIDE, &dragged);
    w.window->UnlockWindow();
    ASSERT_EQ(w.list->DropTargetIndex(), w.list->IndexOf(kit));
    w.window->DrawPass();
    bool stippled = false;
    for (float x = row.right - 20; x < row.right - 1; x++)
        stippled |= surface->PixelAt(PPoint(x, row.top + 2)) != before;
    EXPECT_TRUE(stippled);
}

// A list that always walks every child, the reference for the visible-rows index.
class WalkingList : public UIList {
public:
    WalkingList() : UIList(0, &RecordHook) {}
    bool ForChildrenIn(PRect, const std::function<bool(UIElement*)>&) override { return false; }
};

TEST(ListLayoutTests, VisibleRowsIndexMatchesTheWalk)
{
    ListWindow fast(0, PRect(0, 0, 300, 200));
    ListWindow slow(0, PRect(0, 0, 300, 200), new WalkingList());
    for (ListWindow* w : {&fast, &slow}) {
        w->list->SetSpacing(16, 16, 1);
        UIListItem* parent = nullptr;
        for (int32 i = 0; i < 300; i++) {
            const PString name = PString::Format("row %d", i);
            UIListItem* row = w->list->AddTextItem(name.String(), -1, i % 7 == 3 ? parent : nullptr);
            if (i % 7 == 0)
                parent = row;
            if (i % 5 == 0)
                row->Select();
        }
        w->list->SetItemExpanded(w->list->ItemAt(14), false);
        w->list->MoveItem(w->list->ItemAt(40), 2, true);
        w->list->SetDataPosition(PPoint(0, 517), true);
    }
    for (int32 step = 0; step < 3; step++) {
        for (float y = -2; y < 204; y += 1.5f) {
            for (float x : {0.0f, 5.0f, 150.0f, 299.0f}) {
                UIElement* a = fast.window->FindElement(PPoint(x, y), false, true);
                UIElement* b = slow.window->FindElement(PPoint(x, y), false, true);
                const int32 ia = a == fast.list ? -2 : fast.list->IndexOf(static_cast<UIListItem*>(a));
                const int32 ib = b == slow.list ? -2 : slow.list->IndexOf(static_cast<UIListItem*>(b));
                ASSERT_EQ(ia, ib) << x << ", " << y << " step " << step;
            }
        }
        fast.window->Invalidate(PRect(0, 0, 400, 300), 1);
        slow.window->Invalidate(PRect(0, 0, 400, 300), 1);
        fast.window->DrawPass();
        slow.window->DrawPass();
        PBitmap* pa = fast.window->Surface();
        PBitmap* pb = slow.window->Surface();
        ASSERT_EQ(pa->ByteSize(), pb->ByteSize());
        EXPECT_EQ(memcmp(pa->pixels, pb->pixels, size_t(pa->ByteSize())), 0) << "step " << step;
        for (ListWindow* w : {&fast, &slow}) {
            w->list->SetDataPosition(PPoint(0, w->list->DataPosition().y + 333), true);
            w->list->SetFilterText(step == 0 ? "1" : "");
        }
    }
}

// A scroll places only the rows in view; every position query still answers what a full
// placement at the same data position answers.
TEST(ListLayoutTests, ScrollingPlacesRowsInViewAndQueriesStayExact)
{
    ListWindow w(0, PRect(0, 0, 300, 200));
    w.list->SetSpacing(16, 16, 1);
    for (int32 i = 0; i < 400; i++)
        w.list->AddItem(new BoxRow("r", float(12 + i % 9)));
    auto answers = [&]() {
        std::vector<float> out;
        for (float y = -30; y < 230; y += 7) {
            out.push_back(float(w.list->IndexAtY(y)));
            out.push_back(float(w.list->IndexAtPoint(PPoint(40, y), UIList::AnyParent())));
        }
        float fraction = 0;
        out.push_back(float(w.list->CenterRow(&fraction)));
        out.push_back(fraction);
        out.push_back(float(w.list->FirstVisibleIndex()));
        out.push_back(float(w.list->LastVisibleIndex()));
        const PRect bounds = w.list->ShownItemsBounds();
        out.insert(out.end(), {bounds.left, bounds.top, bounds.right, bounds.bottom});
        for (int32 i = 0; i < w.list->CountItems(); i++)
            out.push_back(w.list->IsItemVisible(i) ? 1 : 0);
        return out;
    };
    for (float y : {0.0f, 1234.0f, 1240.0f, 300.0f, 5000.0f, 2999.5f, 7.0f}) {
        w.list->SetDataPosition(PPoint(0, y), true);
        const std::vector<float> scrolled = answers();
        std::vector<PRect> inView;
        for (int32 i = w.list->FirstVisibleIndex(); i <= w.list->LastVisibleIndex(); i++)
            inView.push_back(w.list->ItemAt(i)->Frame());
        w.list->Relayout(true);
        EXPECT_EQ(scrolled, answers()) << "at " << y;
        for (int32 i = w.list->FirstVisibleIndex(), k = 0; i <= w.list->LastVisibleIndex(); i++, k++)
            EXPECT_EQ(inView[size_t(k)], w.list->ItemAt(i)->Frame()) << "row " << i << " at " << y;
    }
}

} // namespace

namespace {

// Rows out of view that grow (their content came) move the rows below them and the scroll
// range once the window's looper has run; a list deleted before it runs is left alone.
TEST(ListLayoutTests, RowsThatGrowOutOfViewMoveTheRowsBelowAndTheScrollRange)
{
    const RunningListWindow running = StartListWindow([](UIList* list) {
        for (int32 i = 0; i < 50; ++i)
            list->AddItem(new BoxRow(std::to_string(i).c_str(), 20));
    });
    TestWindow* window = running.window;
    UIList* list = running.list;
    const auto grow = [&](int32 index, float height) {
        UIElement* row = list->ItemAt(index);
        row->ResizeTo(row->Frame().Width(), height, true);
        list->RowHeightChanged();
    };
    {
        UIWindowLocker locker(window, false);
        list->Relayout(true);
        EXPECT_EQ(list->DataRect().Height(), 1000);
        grow(30, 69);
        grow(40, 69);
    }
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return list->DataRect().Height() == 1000 + 2 * 49;
    }));
    {
        UIWindowLocker locker(window, false);
        list->SetDataPosition(PPoint(0, 600), true);
        EXPECT_EQ(list->ItemAt(31)->Frame().top, 69) << "below the first grown row";
        EXPECT_EQ(list->IndexAtY(99), 32);
        // Soon after a placement, the next waits for the window's timer.
        grow(45, 30);
    }
    EXPECT_TRUE(WaitUntil([&] {
        UIWindowLocker locker(window, false);
        return list->DataRect().Height() == 1000 + 2 * 49 + 10;
    }));
    {
        UIWindowLocker locker(window, false);
        grow(0, 40);
        list->Parent()->RemoveChild(list, true);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(3 * UIList::kRowHeightPlacementInterval));
    std::promise<void> ran;
    window->PostLambda([&ran] { ran.set_value(); });
    EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(10) * SanitizerSlowdown()), std::future_status::ready);
    window->Quit();
}

TEST(ListLayoutTests, ChildrenGrowInLargeStepsAndADataUnitIsAPixel)
{
    ListWindow w(0);
    w.list->SetSpacing(-1, -1, 2);
    w.list->EnableLayout(false);
    w.addRows({20});
    EXPECT_GE(w.list->ChildGrowthStep(), 4096);
    // The step keeps growing by half once the first 4096 are used: filling stays linear.
    for (int32 i = 0; i < 4200; i++)
        w.list->AddItem(new BoxRow("r"));
    EXPECT_GT(w.list->ChildGrowthStep(), 4096);
    w.list->EnableLayout(true);
    PRect data;
    float scaleX = 0, scaleY = 0;
    w.list->DataRect(&data, &scaleX, &scaleY);
    EXPECT_EQ(scaleX, 1);
    EXPECT_EQ(scaleY, 1);
    EXPECT_EQ(data.Height(), 4201 * 22 - 2);
    w.list->SetDataPosition(PPoint(0, 45), true);
    EXPECT_EQ(w.list->ItemAt(2)->Frame().top, 44 - 45);
    EXPECT_EQ(w.list->IndexAtPoint(PPoint(5, 0), UIList::AnyParent()), 2);

    ListWindow taker(0);
    taker.list->TakeItemsFrom(w.list);
    EXPECT_EQ(taker.list->CountItems(), 4201);
    EXPECT_GE(taker.list->ChildGrowthStep(), 4096);
}

// Rows are reported as they first come into view; one its owner let go of is reported again
// when it comes back. ItemFrame tells where a row is while a scroll has left the rows out of
// view where they were placed.
TEST(ListLayoutTests, ShownRowsAreReportedOnceUntilAskedAgain)
{
    ListWindow w(0);
    w.list->SetSpacing(-1, -1, 2);
    std::vector<int32> reported;
    w.list->SetOptions(w.list->Options() | LIST_REPORT_SHOWN_ROWS);
    w.list->SetRowShownFunction([&reported](UIList*, int32 index) { reported.push_back(index); });
    w.addRows(std::vector<float>(20, 20));
    w.list->Relayout(true);
    // 100 pixels show rows 0 to 4 (row 4 starts at 88).
    EXPECT_EQ(reported, (std::vector<int32>{0, 1, 2, 3, 4}));

    reported.clear();
    w.list->SetDataPosition(PPoint(0, 220), true);
    EXPECT_EQ(reported, (std::vector<int32>{10, 11, 12, 13, 14}));
    EXPECT_EQ(w.list->ItemFrame(w.list->ItemAt(0)).top, -220);
    EXPECT_EQ(w.list->ItemFrame(w.list->ItemAt(19)).top, 19 * 22 - 220);

    reported.clear();
    w.list->ItemAt(1)->ReportWhenShownAgain();
    w.list->SetDataPosition(PPoint(0, 0), true);
    EXPECT_EQ(reported, (std::vector<int32>{1}));
    reported.clear();
    w.list->SetDataPosition(PPoint(0, 220), true);
    w.list->SetDataPosition(PPoint(0, 0), true);
    EXPECT_TRUE(reported.empty());
}

} // namespace
