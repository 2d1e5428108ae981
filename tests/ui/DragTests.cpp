// Drags inside the program with the scripted mouse: the effect rule, hover with the
// dragged message, drops on elements of the same and of another window, the posted
// fallback, layers that block, and cancelling.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "core/Semaphore.h"
#include "core/SystemTime.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/window/UIDragSession.h"

namespace {

TEST(DragTests, EffectRule)
{
    struct Case {
        bool moreEffects;
        int32 modifiers;
        int32 effect;
    };
    const Case cases[] = {
        {false, 0, DROP_COPY},
        {false, 2, DROP_COPY},
        {false, 3, DROP_COPY},
        {true, 0, DROP_MOVE},
        {true, 1, DROP_MOVE}, // Shift alone
        {true, 4, DROP_MOVE}, // Alt alone
        {true, 2, DROP_COPY},
        {true, 6, DROP_COPY},
        {true, 3, DROP_LINK},
        {true, 7, DROP_LINK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DropEffectFor(c.moreEffects, c.modifiers), c.effect)
            << "more effects " << c.moreEffects << ", modifiers " << c.modifiers;
    }
}

// Starts a drag of its message when pressed and dragged further than the drag slop.
class DragSource : public UIElement {
public:
    DragSource(PRect frame, bool withCopyImage)
        : UIElement(frame, "source", UI_REQUIRES_MOUSE_DOWN_EVENTS, 0, 64000, 0, 64000, 1, 0),
          fCopyImage(withCopyImage)
    {
    }
    void MouseDown(PPoint, uint32, int32, uint32) override
    {
        if (!Window()->WaitForDragStart())
            return;
        PMessage message('UIli');
        message.AddInt32("old_index", 3);
        PBitmap image(PRect(0, 0, 8, 8), 4);
        effect = Window()->StartFileDrag(&message, &image, PPoint(1, 1),
            fCopyImage ? &image : nullptr, nullptr);
    }
    void MouseUp(PPoint) override { ups++; }
    std::atomic<int32> effect{-1};
    std::atomic<int32> ups{0};

private:
    bool fCopyImage;
};

// Takes dropped messages of one kind and records what it sees while a drag hovers.
class DropElement : public UIElement {
public:
    DropElement(PRect frame, uint32 kind)
        : UIElement(frame, "drop", UI_REQUIRES_MOUSE_MOVED_EVENTS, 0, 64000, 0, 64000, 1, 0)
    {
        SetAcceptedDropKind(0, kind);
    }
    void MouseMoved(PPoint, UITransitMode transit, PMessage* dragged) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        transits.push_back(transit);
        draggedKinds.push_back(dragged != nullptr ? dragged->what : 0);
    }
    void MessageDropped(PPoint point, PMessage* message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        drops.push_back(*message);
        dropPoints.push_back(point);
    }
    std::mutex mutex;
    std::vector<int32> transits;
    std::vector<uint32> draggedKinds;
    std::vector<PMessage> drops;
    std::vector<PPoint> dropPoints;
};

// Two windows side by side on the screen: A at (0, 0), B at (500, 0). A holds the drag
// source and a target; B holds a target.
struct TwoWindows {
    TestWindow* a = new TestWindow(PRect(0, 0, 400, 300), "a");
    TestWindow* b = new TestWindow(PRect(500, 0, 900, 300), "b");
    DragSource* source;
    DropElement* targetA = new DropElement(PRect(200, 0, 300, 100), 'UIli');
    DropElement* targetB = new DropElement(PRect(0, 0, 100, 100), 'UIli');

    explicit TwoWindows(bool withCopyImage)
        : source(new DragSource(PRect(0, 0, 100, 100), withCopyImage))
    {
        setUp(a, {source, targetA});
        setUp(b, {targetB});
    }
    ~TwoWindows()
    {
        delete a;
        delete b;
    }
    static void setUp(TestWindow* window, std::vector<UIElement*> children)
    {
        auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0);
        window->SetRootElement(root, false, true, false);
        for (UIElement* child : children) {
            const PRect frame = child->Frame();
            root->AddChildQuietly(child);
            child->SetFrame(frame);
        }
        window->PlatformShow();
    }

    // Presses on the source at (50, 50) on a thread of its own (the window's job thread
    // waits in the drag), then feeds the session the scripted steps (positions in A's
    // coordinates) from this thread, which plays the main thread.
    void drag(std::vector<std::pair<PPoint, int32>> steps)
    {
        std::vector<std::pair<PPoint, int32>> script = {{PPoint(50, 50), 1}, {PPoint(60, 60), 1}};
        script.insert(script.end(), steps.begin(), steps.end());
        a->ScriptMouse(script);
        std::thread press([this] { a->QueueMouseButton(50, 50, 0, 1, 1); });
        for (size_t i = 0; i < steps.size(); i++) {
            UIDragSession* session = waitForSession();
            ASSERT_NE(session, nullptr);
            session->Poll();
        }
        press.join();
        EXPECT_EQ(UIDragSession::Current(), nullptr);
    }
    static UIDragSession* waitForSession()
    {
        for (int i = 0; i < 2000; i++) {
            UIDragSession* session = UIDragSession::Current();
            if (session != nullptr && session->Tracking())
                return session;
            Snooze(1000);
        }
        return nullptr;
    }
};

struct ModifierCase {
    bool copyImage;
    uint32 modifiers;
    int32 effect;
};

class SameWindowDrop : public testing::TestWithParam<ModifierCase> {};

TEST_P(SameWindowDrop, EffectFollowsTheKeysAtTheDrop)
{
    const ModifierCase& c = GetParam();
    TwoWindows w(c.copyImage);
    w.a->SetModifiers(c.modifiers);
    w.drag({{PPoint(210, 20), 1}, {PPoint(250, 40), 1}, {PPoint(250, 40), 0}});
    EXPECT_EQ(w.source->effect.load(), c.effect);
    // The release went to the drag, not to the pressed element.
    EXPECT_EQ(w.source->ups.load(), 0);
    std::lock_guard<std::mutex> lock(w.targetA->mutex);
    ASSERT_EQ(w.targetA->drops.size(), 1u);
    const PMessage& dropped = w.targetA->drops[0];
    EXPECT_EQ(dropped.what, uint32('UIli'));
    EXPECT_EQ(dropped.GetInt32("old_index"), 3);
    EXPECT_EQ(dropped.GetInt32("drop_effect"), c.effect);
    EXPECT_EQ(dropped.GetPoint("drop_point"), PPoint(250, 40));
    EXPECT_EQ(w.targetA->dropPoints[0], PPoint(250, 40));
    // Hover saw the dragged message: entered, then inside.
    ASSERT_GE(w.targetA->transits.size(), 2u);
    EXPECT_EQ(w.targetA->transits[0], UI_ENTERED);
    EXPECT_EQ(w.targetA->transits[1], UI_INSIDE);
    EXPECT_EQ(w.targetA->draggedKinds[0], uint32('UIli'));
    EXPECT_TRUE(w.targetB->drops.empty());
}

INSTANTIATE_TEST_SUITE_P(DragTests, SameWindowDrop,
    testing::Values(ModifierCase{true, 0, DROP_MOVE}, ModifierCase{true, 2, DROP_COPY},
        ModifierCase{true, 3, DROP_LINK}, ModifierCase{false, 0, DROP_COPY},
        ModifierCase{false, 3, DROP_COPY}));

TEST(DragTests, AnotherWindowOfTheProgramCopies)
{
    TwoWindows w(true);
    w.a->SetModifiers(3);
    // Over A's target, then across into B's target: B sees its own coordinates.
    w.drag({{PPoint(250, 40), 1}, {PPoint(520, 30), 1}, {PPoint(530, 30), 0}});
    EXPECT_EQ(w.source->effect.load(), DROP_COPY);
    {
        std::lock_guard<std::mutex> lock(w.targetA->mutex);
        EXPECT_TRUE(w.targetA->drops.empty());
        // Leaving A: the hovered target was told, without a message.
        ASSERT_FALSE(w.targetA->transits.empty());
        EXPECT_EQ(w.targetA->transits.back(), UI_EXITED);
        EXPECT_EQ(w.targetA->draggedKinds.back(), 0u);
    }
    std::lock_guard<std::mutex> lock(w.targetB->mutex);
    ASSERT_EQ(w.targetB->drops.size(), 1u);
    EXPECT_EQ(w.targetB->drops[0].GetInt32("drop_effect"), DROP_COPY);
    EXPECT_EQ(w.targetB->drops[0].GetPoint("drop_point"), PPoint(30, 30));
}

TEST(DragTests, DropWhereNoElementTakesItIsPostedToTheWindow)
{
    TwoWindows w(false);
    w.drag({{PPoint(800, 200), 1}, {PPoint(800, 200), 0}});
    EXPECT_EQ(w.source->effect.load(), DROP_COPY);
    EXPECT_TRUE(w.b->HasPendingMessage('UIli'));
    EXPECT_FALSE(w.a->HasPendingMessage('UIli'));
    std::lock_guard<std::mutex> lock(w.targetB->mutex);
    EXPECT_TRUE(w.targetB->drops.empty());
}

TEST(DragTests, ReleaseOutsideEveryWindowDropsNothing)
{
    TwoWindows w(true);
    w.drag({{PPoint(450, 100), 1}, {PPoint(450, 100), 0}});
    EXPECT_EQ(w.source->effect.load(), DROP_NONE);
    EXPECT_FALSE(w.a->HasPendingMessage('UIli'));
    EXPECT_FALSE(w.b->HasPendingMessage('UIli'));
}

TEST(DragTests, CancelTellsTheHoveredElementAndDropsNothing)
{
    TwoWindows w(true);
    w.a->ScriptMouse({{PPoint(50, 50), 1}, {PPoint(60, 60), 1}, {PPoint(250, 40), 1}});
    std::thread press([&] { w.a->QueueMouseButton(50, 50, 0, 1, 1); });
    UIDragSession* session = TwoWindows::waitForSession();
    ASSERT_NE(session, nullptr);
    session->Poll();
    session->Cancel();
    press.join();
    EXPECT_EQ(w.source->effect.load(), DROP_NONE);
    std::lock_guard<std::mutex> lock(w.targetA->mutex);
    EXPECT_TRUE(w.targetA->drops.empty());
    ASSERT_EQ(w.targetA->transits.size(), 2u);
    EXPECT_EQ(w.targetA->transits[1], UI_EXITED);
}

TEST(DragTests, DeliveredDropsAndTheFallback)
{
    auto* window = new TestWindow(PRect(0, 0, 400, 300));
    auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0);
    window->SetRootElement(root, false, true, false);
    auto* files = new DropElement(PRect(0, 0, 100, 100), '_DRP');
    root->AddChildQuietly(files);
    files->SetFrame(PRect(0, 0, 100, 100));
    window->PlatformShow();

    PMessage message('_DRP');
    message.AddString("file", "/home/me/kick.wav");
    // Taken by the element that accepts '_DRP': nothing is posted.
    EXPECT_EQ(DeliverDrop(window, PPoint(10, 10), &message, DROP_COPY), DropDelivery::kTaken);
    EXPECT_FALSE(window->HasPendingMessage('_DRP'));
    {
        std::lock_guard<std::mutex> lock(files->mutex);
        ASSERT_EQ(files->drops.size(), 1u);
        EXPECT_EQ(files->drops[0].GetInt32("drop_effect"), DROP_COPY);
        EXPECT_EQ(files->drops[0].GetPoint("drop_point"), PPoint(10, 10));
        EXPECT_STREQ(files->drops[0].GetString("file"), "/home/me/kick.wav");
    }
    // Delivered again elsewhere: the point and effect are replaced, not added.
    EXPECT_EQ(DeliverDrop(window, PPoint(200, 200), &message, DROP_MOVE), DropDelivery::kTaken);
    EXPECT_TRUE(window->HasPendingMessage('_DRP'));
    EXPECT_EQ(message.CountName("drop_point"), 1);
    EXPECT_EQ(message.CountName("drop_effect"), 1);
    EXPECT_EQ(message.GetInt32("drop_effect"), DROP_MOVE);

    // A layer over the point that takes nothing blocks the drop: nothing is posted.
    delete window;
    window = new TestWindow(PRect(0, 0, 400, 300));
    window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000,
                               1, 0),
        false, true, false);
    window->PlatformShow();
    window->AddLayer(new UIElement(PRect(0, 0, 150, 150), "panel", 0, 150, 150, 150, 150, 0, 0),
        PPoint(0, 0), 1, 0, 0, false);
    EXPECT_EQ(DeliverDrop(window, PPoint(20, 20), &message, DROP_COPY), DropDelivery::kRefused);
    EXPECT_FALSE(window->HasPendingMessage('_DRP'));
    EXPECT_EQ(DeliverDrop(window, PPoint(300, 250), &message, DROP_COPY), DropDelivery::kTaken);
    EXPECT_TRUE(window->HasPendingMessage('_DRP'));
    delete window;
}

// The main thread never waits for a window lock: a drop on a window that another thread
// holds is not delivered there and then, and the session tries again until it is free.
TEST(DragTests, DropOnABusyWindowWaitsForItsLock)
{
    TwoWindows w(true);
    w.a->ScriptMouse({{PPoint(50, 50), 1}, {PPoint(60, 60), 1}, {PPoint(250, 40), 1},
        {PPoint(250, 40), 0}});
    std::thread press([&] { w.a->QueueMouseButton(50, 50, 0, 1, 1); });
    UIDragSession* session = TwoWindows::waitForSession();
    ASSERT_NE(session, nullptr);
    session->Poll(); // over A's target
    Semaphore locked, unlock;
    std::thread holder([&] {
        w.a->LockWindow();
        locked.Release(1);
        unlock.Acquire();
        w.a->UnlockWindow();
    });
    locked.Acquire();
    session->Poll(); // the release: the drop waits
    session->Poll();
    EXPECT_EQ(UIDragSession::Current(), session);
    {
        std::lock_guard<std::mutex> lock(w.targetA->mutex);
        EXPECT_TRUE(w.targetA->drops.empty());
    }
    unlock.Release(1);
    holder.join();
    session->Poll();
    press.join();
    EXPECT_EQ(w.source->effect.load(), DROP_MOVE);
    std::lock_guard<std::mutex> lock(w.targetA->mutex);
    ASSERT_EQ(w.targetA->drops.size(), 1u);
    EXPECT_EQ(w.targetA->drops[0].GetPoint("drop_point"), PPoint(250, 40));
}

} // namespace
