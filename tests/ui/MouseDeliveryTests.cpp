// Presses and releases reach their element without the window lock, on the thread that
// handles the mouse: another thread that removes the element (or a part of the tree that
// holds it) meanwhile must leave it alive until the handler returns, and delete it once.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/support/TestWindow.h"

namespace {

// What the row's handlers saw, kept outside the row: the row may be gone when it is read.
struct RowRecord {
    std::atomic<int32> deletions{0};
    std::atomic<int32> downs{0};
    std::atomic<int32> ups{0};
    // The deletions counted when the handler went on after its pause (-1: no pause).
    std::atomic<int32> deletionsSeenAfterPause{-1};
};

class PausingRow : public UIElement {
public:
    explicit PausingRow(RowRecord& record)
        : UIElement(PRect(0, 0, 1, 1), "row", UI_REQUIRES_MOUSE_DOWN_EVENTS, 0, 64000, 0,
              64000, 1, 0),
          fRecord(record)
    {
    }
    ~PausingRow() override { fRecord.deletions++; }
    void MouseDown(PPoint, uint32, int32, uint32) override
    {
        pauseIf(pauseInPress);
        fRecord.downs++;
        handled++;
    }
    void MouseUp(PPoint) override
    {
        if (whileReleasing) {
            // The handler may delete this row: nothing of it is touched afterwards.
            RowRecord& record = fRecord;
            whileReleasing(this);
            record.ups++;
            return;
        }
        pauseIf(pauseInRelease);
        fRecord.ups++;
        handled++;
    }

    std::function<void()> pauseInPress;
    std::function<void()> pauseInRelease;
    std::function<void(PausingRow*)> whileReleasing;
    int32 handled = 0;

private:
    void pauseIf(const std::function<void()>& pause)
    {
        if (!pause)
            return;
        pause();
        fRecord.deletionsSeenAfterPause.store(fRecord.deletions.load());
    }

    RowRecord& fRecord;
};

UIElement* plainElement(PRect frame, const char* name)
{
    return new UIElement(frame, name, 0, 0, 64000, 0, 64000, 1, 0);
}

// A window whose list holds one row at (120, 120)-(140, 140); the list is a child of the
// root element or the element of a layer.
struct Fixture {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    RowRecord record;
    UIElement* root = plainElement(PRect(0, 0, 400, 300), "root");
    UIElement* list = plainElement(PRect(100, 100, 200, 200), "list");
    PausingRow* row = new PausingRow(record);
    layer_id layer = 0;

    explicit Fixture(bool inLayer)
    {
        window->SetRootElement(root, false, true, false);
        if (inLayer)
            layer = window->AddLayer(list, PPoint(100, 100), 1, 0, 0, false);
        else
            root->AddChildQuietly(list);
        list->AddChildQuietly(row);
        list->SetFrame(PRect(100, 100, 200, 200));
        row->SetFrame(PRect(120, 120, 140, 140));
        window->PlatformShow();
    }
    ~Fixture() { delete window; }
};

// The other thread waits until the handler pauses, removes, then lets the handler go on.
struct Pause {
    std::latch paused{1};
    std::latch resume{1};
    std::function<void()> inHandler()
    {
        return [this] {
            paused.count_down();
            resume.wait();
        };
    }
};

struct RemovalCase {
    std::string name;
    bool inLayer;
    std::function<void(Fixture&)> remove;
};

const std::vector<RemovalCase>& removalCases()
{
    static const std::vector<RemovalCase> cases = {
        {"the row from its list", false, [](Fixture& f) { f.list->RemoveChild(f.row, false); }},
        {"every row of the list", false,
            [](Fixture& f) { f.list->RemoveAllChildren(false, true); }},
        {"the list from the root", false,
            [](Fixture& f) { f.root->RemoveChild(f.list, false); }},
        {"the list, detached first and deleted by its owner", false,
            [](Fixture& f) {
                f.root->DetachChild(f.list, false);
                delete f.list;
            }},
        {"the root element, replaced", false,
            [](Fixture& f) {
                f.window->SetRootElement(plainElement(PRect(0, 0, 400, 300), "new root"),
                    false, true, false);
            }},
        {"the layer that holds the list, closed", true,
            [](Fixture& f) { f.window->CloseLayer(f.layer, true, false); }},
    };
    return cases;
}

// Delivers on a thread of its own while this one removes during the handler's pause: the
// row stays until the handler went on, and then goes once.
void removeDuringPause(Fixture& f, Pause& pause, const RemovalCase& c,
    const std::function<void()>& deliver)
{
    std::thread mouse(deliver);
    pause.paused.wait();
    c.remove(f);
    EXPECT_EQ(f.record.deletions.load(), 0);
    pause.resume.count_down();
    mouse.join();
    EXPECT_EQ(f.record.deletionsSeenAfterPause.load(), 0);
    EXPECT_EQ(f.record.deletions.load(), 1);
    EXPECT_EQ(f.window->MouseDownElement(), nullptr);
}

TEST(MouseDeliveryTests, ARowRemovedWhileItsReleaseRunsIsDeletedOnceAfterward)
{
    for (const RemovalCase& c : removalCases()) {
        SCOPED_TRACE(c.name);
        Fixture f(c.inLayer);
        f.window->QueueMouseButton(125, 125, 0, 1, 1);
        ASSERT_EQ(f.window->MouseDownElement(), f.row);
        Pause pause;
        f.row->pauseInRelease = pause.inHandler();
        removeDuringPause(f, pause, c, [&] { f.window->QueueMouseRelease(125, 125); });
        EXPECT_EQ(f.record.ups.load(), 1);
    }
}

TEST(MouseDeliveryTests, ARowRemovedWhileItsPressRunsIsDeletedOnceAndGetsNoRelease)
{
    for (const RemovalCase& c : removalCases()) {
        SCOPED_TRACE(c.name);
        Fixture f(c.inLayer);
        Pause pause;
        f.row->pauseInPress = pause.inHandler();
        removeDuringPause(f, pause, c, [&] { f.window->QueueMouseButton(125, 125, 0, 1, 1); });
        f.window->QueueMouseRelease(125, 125);
        EXPECT_EQ(f.record.downs.load(), 1);
        EXPECT_EQ(f.record.ups.load(), 0);
    }
}

TEST(MouseDeliveryTests, ReleasesThatRemoveNothingOrRemoveTheirOwnRow)
{
    struct Case {
        std::string name;
        std::function<void(Fixture&, PausingRow*)> whileReleasing;
        int32 deletionsAfter;
    };
    const std::vector<Case> cases = {
        {"a live row gets its press and release", nullptr, 0},
        {"the handler removes its own row, which goes at once",
            [](Fixture& f, PausingRow* row) {
                f.list->RemoveChild(row, false);
                EXPECT_EQ(f.record.deletions.load(), 1);
            },
            1},
        // Motion takes the window lock on the main thread: a handler that waits for it
        // must not hold that lock.
        {"the handler waits for motion routed on another thread",
            [](Fixture& f, PausingRow*) {
                std::thread main([&] { f.window->MouseMoved(130, 130, 0, nullptr); });
                main.join();
            },
            0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(false);
        if (c.whileReleasing)
            f.row->whileReleasing = [&f, &c](PausingRow* row) { c.whileReleasing(f, row); };
        std::thread mouse([&] {
            f.window->QueueMouseButton(125, 125, 0, 1, 1);
            f.window->QueueMouseRelease(125, 125);
        });
        mouse.join();
        EXPECT_EQ(f.record.downs.load(), 1);
        EXPECT_EQ(f.record.ups.load(), 1);
        EXPECT_EQ(f.record.deletions.load(), c.deletionsAfter);
        EXPECT_EQ(f.window->MouseDownElement(), nullptr);
    }
}

} // namespace
