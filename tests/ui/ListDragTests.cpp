// The list's drag remainder: the drag hover that toggles a row after the delay (on the
// test window's manual clock) and its dotted frame, the copy and link images of a drag and
// the drop effects the modifiers choose, and drops that name rows deleted meanwhile or
// rows of a drag this process did not start.
#include <gtest/gtest.h>

#include <mutex>

#include "core/PMessage.h"
#include "tests/ui/ListTestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/window/UIDragSession.h"

namespace {

constexpr int64 kTimerRound = 256000; // the window's timer service sleeps this long

// A collapsed folder row "p" with a child, a plain row "q" and a collapsed folder "r", each
// 20 high with spacing 2, in a list with the drag hover.
struct HoverRows : ListWindow {
    UIListItem* p;
    UIListItem* q;
    UIListItem* r;
    PMessage dragged{'UIli'};

    HoverRows() : ListWindow(0, PRect(0, 0, 200, 200))
    {
        list->SetSpacing(-1, -1, 2);
        p = list->AddItem(new BoxRow("p"));
        list->AddItem(new BoxRow("c"), -1, p);
        q = list->AddItem(new BoxRow("q"));
        r = list->AddItem(new BoxRow("r"));
        r->SetExpandable(true);
        list->SetItemExpanded(p, false);
        list->SetItemExpanded(r, false);
        list->SetDragHoverDelay(1000000);
        window->UseManualClockForTimers();
    }
    void over(UIListItem* row, UITransitMode transit = UI_INSIDE)
    {
        const PRect frame = row->Frame();
        list->MouseMoved(PPoint(50, frame.top + 5), transit, &dragged);
    }
    void wait(int32 rounds)
    {
        for (int32 i = 0; i < rounds; i++)
            ASSERT_TRUE(window->Clock().AdvanceAndSettle(kTimerRound));
    }
};

TEST(ListDragTests, HoverTogglesTheRowAfterTheDelay)
{
    HoverRows w;
    EXPECT_NE(w.list->Flags() & UI_REQUIRES_MOUSE_MOVED_EVENTS, 0u);
    w.over(w.p, UI_ENTERED);
    EXPECT_EQ(w.list->HoveredItem(), w.p);
    w.wait(3);
    EXPECT_FALSE(w.p->IsExpanded()) << "toggled before the delay";
    w.wait(1);
    EXPECT_TRUE(w.p->IsExpanded());
    // Once only, however long the drag rests there.
    w.wait(8);
    EXPECT_TRUE(w.p->IsExpanded());
    // A row the tree can expand without children yet toggles too.
    w.over(w.r);
    w.wait(4);
    EXPECT_TRUE(w.r->IsExpanded());
}

TEST(ListDragTests, HoverWaitEndsWhenTheDragMovesOnLeavesOrDrops)
{
    struct Case {
        const char* name;
        std::function<void(HoverRows&)> interrupt;
    };
    const Case cases[] = {
        {"another row", [](HoverRows& w) { w.over(w.q); }},
        {"left the list", [](HoverRows& w) { w.over(w.p, UI_EXITED); }},
        {"left the window", [](HoverRows& w) {
             w.list->MouseMoved(PPoint(-1, -1), UI_EXITED, nullptr);
         }},
        {"dropped", [](HoverRows& w) { w.list->MessageDropped(PPoint(50, 5), &w.dragged); }},
        {"row deleted", [](HoverRows& w) { w.list->RemoveItem(w.p, true); }},
        {"list detached", [](HoverRows& w) { w.window->RootElement()->DetachChild(w.list, false); }},
    };
    for (const Case& c : cases) {
        HoverRows w;
        w.over(w.p, UI_ENTERED);
        w.wait(3);
        const bool deletes = std::string(c.name) == "row deleted";
        const bool detaches = std::string(c.name) == "list detached";
        c.interrupt(w);
        w.wait(2);
        if (!deletes) {
            EXPECT_FALSE(w.p->IsExpanded()) << c.name;
        }
        EXPECT_EQ(w.list->CountItems(), deletes ? 2 : 4) << c.name;
        if (detaches)
            delete w.list;
    }
}

TEST(ListDragTests, HoveredRowIsFramedWithDots)
{
    LoadTestFonts();
    ListWindow w(0, PRect(0, 0, 200, 100));
    w.list->AddTextItem("first");
    UIListItem* second = w.list->AddTextItem("second");
    w.list->SetDragHoverDelay(1000000);
    w.window->DrawPass();
    const PRect frame = second->Frame();
    const PBitmap& surface = *w.window->Surface();
    const int32 left = int32(frame.left), top = int32(frame.top);
    const uint32 plain = surface.GetPixel(left + ((left + top) & 1), top);
    PMessage dragged('UIli');
    w.list->MouseMoved(PPoint(50, frame.top + 3), UI_ENTERED, &dragged);
    w.window->DrawPass();
    // Dots on every second pixel of the frame, in the drop green.
    const uint32 dot = surface.GetPixel(left + ((left + top) & 1), top);
    EXPECT_NE(dot, plain);
    EXPECT_GT((dot >> 8) & 0xff, (dot >> 16) & 0xff);
    EXPECT_EQ(surface.GetPixel(left + ((left + top) & 1) + 1, top), plain);
    w.list->MouseMoved(PPoint(50, frame.top + 3), UI_EXITED, &dragged);
    w.window->DrawPass();
    EXPECT_EQ(surface.GetPixel(left + ((left + top) & 1), top), plain);
}

// A test window that records the images a drag gets and the effects its cursor shows.
class CursorWindow : public TestWindow {
public:
    std::unique_ptr<UIDragPlatform> CreateDragPlatform(const PMessage& message,
        PBitmap* mainImage, PPoint hotSpot, PBitmap* copyImage, PBitmap* linkImage) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        for (PBitmap* image : {mainImage, copyImage, linkImage})
            fImages.push_back(image != nullptr ? image->GetPixel(0, 0) : 0);
        return std::make_unique<Recorder>(
            TestWindow::CreateDragPlatform(message, mainImage, hotSpot, copyImage, linkImage),
            this);
    }
    std::vector<uint32> images()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fImages;
    }
    std::vector<int32> effects()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fEffects;
    }

private:
    class Recorder : public UIDragPlatform {
    public:
        Recorder(std::unique_ptr<UIDragPlatform> inner, CursorWindow* window)
            : fInner(std::move(inner)), fWindow(window)
        {
        }
        UIWindowBase* WindowAt(PPoint screen) override { return fInner->WindowAt(screen); }
        bool IsLive(UIWindowBase* window) override { return fInner->IsLive(window); }
        void ShowCursor(int32 effect) override
        {
            std::lock_guard<std::mutex> lock(fWindow->fMutex);
            fWindow->fEffects.push_back(effect);
        }

    private:
        std::unique_ptr<UIDragPlatform> fInner;
        CursorWindow* fWindow; // not owned
    };

    std::mutex fMutex;
    std::vector<uint32> fImages;
    std::vector<int32> fEffects;
};

PBitmap* filledImage(uint32 color)
{
    auto* image = new PBitmap(PRect(0, 0, 4, 4), 4);
    image->clip = image->Bounds();
    PBitmap::FillRect(*image, image->Bounds(), 0, color);
    return image;
}

constexpr uint32 kDraggable = LIST_DRAGGABLE | LIST_DROPS | LIST_REORDER;

// A list of four rows 20 high in a window that records its drags.
struct CursorList {
    CursorWindow* window = new CursorWindow;
    UIList* list = new UIList(kDraggable);

    CursorList()
    {
        window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0,
            64000, 1, 0), false, true, false);
        window->RootElement()->AddChildQuietly(list);
        list->SetFrame(PRect(0, 0, 200, 200));
        window->PlatformShow();
        for (const char* name : {"a", "b", "c", "d"})
            list->AddItem(new BoxRow(name));
    }
    ~CursorList() { delete window; }
    CursorList(const CursorList&) = delete;
    CursorList& operator=(const CursorList&) = delete;
};

void paintMainImage(PBitmap* image, bool* ownsPixels)
{
    image->Allocate(image->Bounds(), 4);
    image->clip = image->Bounds();
    PBitmap::FillRect(*image, image->Bounds(), 0, 0xffff0000);
    *ownsPixels = true;
}

TEST(ListDragTests, CopyAndLinkImagesFollowTheModifiers)
{
    struct Case {
        const char* name;
        bool withImages;
        std::vector<uint32> images; // main, copy, link
        std::vector<int32> effects;
    };
    const Case cases[] = {
        // No key moves, Ctrl copies, Ctrl+Shift links; the release keeps Ctrl.
        {"with copy and link images", true, {0xffff0000, 0xff00ff00, 0xff0000ff},
            {DROP_MOVE, DROP_COPY, DROP_LINK, DROP_COPY}},
        // Without a copy image every drag copies, whatever the keys.
        {"plain builder", false, {0xffff0000, 0, 0}, {DROP_COPY}},
    };
    for (const Case& c : cases) {
        CursorList w;
        if (c.withImages) {
            w.list->SetDragBuilderWithImages([](UIList*, TList<UIListItem*>*, PMessage*,
                PBitmap* image, PBitmap** copyImage, PBitmap** linkImage, bool* ownsPixels,
                PPoint*, PPoint) {
                paintMainImage(image, ownsPixels);
                *copyImage = filledImage(0xff00ff00);
                *linkImage = filledImage(0xff0000ff);
                return true;
            });
        } else {
            w.list->SetDragBuilder([](UIList*, TList<UIListItem*>*, PMessage*, PBitmap* image,
                bool* ownsPixels, PPoint*, PPoint) {
                paintMainImage(image, ownsPixels);
                return true;
            });
        }
        const uint32 keys[] = {2, 3, 2};
        DragWithin(w.window, PPoint(50, 10),
            {{PPoint(50, 50), 1}, {PPoint(50, 60), 1}, {PPoint(50, 70), 1}, {PPoint(50, 70), 0}},
            [&](size_t step) {
                if (step < 3)
                    w.window->SetModifiers(keys[step]);
            });
        EXPECT_EQ(w.window->images(), c.images) << c.name;
        EXPECT_EQ(w.window->effects(), c.effects) << c.name;
        EXPECT_EQ(UIDragSession::Current(), nullptr);
    }
}

TEST(ListDragTests, BuilderRefusingTheDragStartsNone)
{
    CursorList w;
    int32 calls = 0;
    w.list->SetDragBuilderWithImages([&](UIList*, TList<UIListItem*>*, PMessage*, PBitmap*,
        PBitmap** copyImage, PBitmap**, bool*, PPoint*, PPoint) {
        calls++;
        *copyImage = filledImage(0xff00ff00); // freed with the refused drag
        return false;
    });
    w.window->ScriptMouse({{PPoint(50, 5), 1}, {PPoint(50, 30), 1}, {PPoint(50, 30), 1}, {PPoint(50, 30), 0}});
    w.window->HandleMouseButton(UIMouseButtonRecord{50, 5, 1, 1, 0});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w.window->images().empty());
    EXPECT_EQ(UIListItem::RowInMouseDown(), nullptr);
}

// Six rows a to f of 20 with spacing 2: row i spans 22 i to 22 i + 20.
struct DragRows : ListWindow {
    DragRows() : ListWindow(kDraggable | LIST_DRAG_SELECTION, PRect(0, 0, 200, 200))
    {
        list->SetSpacing(-1, -1, 2);
        addRows(std::vector<float>(6, 20));
    }
};

TEST(ListDragTests, DropOfRowsDeletedMeanwhile)
{
    struct Case {
        const char* name;
        int32 deleted;       // the row removed while the drag runs
        const char* order;   // after the drop
        int32 reorderedRows; // in the re-order handler's list; -1 no call
    };
    const Case cases[] = {
        // a and b dragged from b; a goes: b alone lands after e.
        {"one of the rows", 0, "cdebf", 1},
        // The pressed row goes too: the drop names no row left, so nothing moves.
        {"every row", -1, "cdef", -1},
    };
    for (const Case& c : cases) {
        DragRows w;
        w.list->SelectRange(0, 1, false);
        int32 reordered = -1;
        w.list->SetReorderHandler([&](TList<UIListItem*>* rows, int32) { reordered = rows->Count(); });
        UIListItem* a = w.list->ItemAt(0);
        UIListItem* b = w.list->ItemAt(1);
        DragWithin(w.window, PPoint(50, 32), {{PPoint(50, 48), 1}, {PPoint(50, 80), 1}, {PPoint(50, 80), 0}},
            [&](size_t step) {
                if (step != 0)
                    return;
                w.list->RemoveItem(a, true);
                if (c.deleted < 0)
                    w.list->RemoveItem(b, true);
            });
        EXPECT_EQ(w.order(), c.order) << c.name;
        EXPECT_EQ(reordered, c.reorderedRows) << c.name;
        EXPECT_EQ(UIListItem::RowInMouseDown(), nullptr);
    }
}

TEST(ListDragTests, DropNamingRowsOfAnotherDragIsRefused)
{
    DragRows w;
    w.list->SelectRange(0, 0, false);
    DragWithin(w.window, PPoint(50, 10), {{PPoint(50, 70), 1}, {PPoint(50, 80), 0}},
        [&](size_t step) {
            if (step != 0)
                return;
            // While this list drags row a, a message naming rows c and d arrives: it is
            // no re-ordering, and names no row.
            PMessage forged('UIli');
            forged.AddPointer("itemptr", w.list->ItemAt(2));
            forged.AddPointer("itemptr", w.list->ItemAt(3));
            forged.AddPoint("drop_point", PPoint(50, 70));
            w.list->MessageDropped(PPoint(50, 70), &forged);
            EXPECT_EQ(w.order(), "abcdef");
        });
    // The drag itself re-orders: a lands after d.
    EXPECT_EQ(w.order(), "bcdaef");
}

// Row a with children x and y, then rows b and c, 20 high with spacing 2; x re-orders
// only among its siblings.
TEST(ListDragTests, UnderParentLimitsOnlyItsOwnDrag)
{
    ListWindow w(kDraggable, PRect(0, 0, 200, 200));
    w.list->SetSpacing(-1, -1, 2);
    UIListItem* a = w.list->AddItem(new BoxRow("a"));
    UIListItem* x = w.list->AddItem(new BoxRow("x"), -1, a);
    w.list->AddItem(new BoxRow("y"), -1, a);
    w.list->AddItem(new BoxRow("b"));
    w.list->AddItem(new BoxRow("c"));
    x->SetDragMode(2);
    // Not from this process's drag: the pointer over c's upper half marks before c.
    PMessage foreign('UIli');
    foreign.AddPointer("itemptr", x);
    foreign.AddPointer("under_parent", a);
    w.list->MouseMoved(PPoint(50, 95), UI_ENTERED, &foreign);
    EXPECT_EQ(w.list->InsertMarkIndex(), 4);
    EXPECT_FALSE(w.list->InsertMarkAfter());
    w.list->MouseMoved(PPoint(50, 95), UI_EXITED, nullptr);
    // x's own drag over c: the nearest sibling, y, takes the mark, and x lands after it.
    DragWithin(w.window, PPoint(50, 32), {{PPoint(50, 95), 1}, {PPoint(50, 95), 0}},
        [&](size_t step) {
            if (step != 0)
                return;
            EXPECT_EQ(w.list->InsertMarkIndex(), 2);
            EXPECT_TRUE(w.list->InsertMarkAfter());
        });
    EXPECT_EQ(w.order(), "ayxbc");
}

} // namespace
