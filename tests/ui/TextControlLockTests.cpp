// UITextControl and its window's lock: the end of an edit and every key reach the field's
// handlers under the window lock, and a field deleted under that lock (its layer closing)
// while the event thread ends its edit neither deadlocks nor calls a handler of a deleted
// field.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/ui/LayerWindow.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kFramedLine = 0xC3;
constexpr auto kGenerousWait = std::chrono::seconds(60);

// True when a thread other than the caller can take the window lock at this moment.
bool lockableElsewhere(UIWindowBase* window)
{
    bool locked = false;
    std::thread([window, &locked] {
        locked = window->TryLockWindow();
        if (locked)
            window->UnlockWindow();
    }).join();
    return locked;
}

struct EditedFieldWindow : LayerWindow {
    // A field in a layer of its own, its editor open.
    std::pair<UITextControl*, layer_id> editedFieldInLayer()
    {
        auto* field = new UITextControl(200, kFramedLine);
        field->MoveTo(PPoint(0, 0), false);
        field->ResizeTo(200, 20, false);
        window->LockWindow();
        const layer_id layer = window->AddLayer(field, PPoint(10, 10), 1, 0, 0, false);
        window->UnlockWindow();
        field->MouseDown(field->TextBox().LeftTop() + PPoint(5, 5), 1, 1, 0);
        return {field, layer};
    }
};

struct HandlerCase {
    const char* name;
    int32 key; // 0: the letter "a" is typed
    int32 changes;
    int32 tabs;
};

TEST(TextControlLocks, HandlersRunUnderTheWindowLock)
{
    const HandlerCase cases[] = {
        {"Return ends the edit", kKeyReturn, 1, 0},
        {"Escape ends the edit", kKeyEscape, 1, 0},
        {"a letter is typed", 0, 0, 0},
        {"Tab goes to the tab handler", kKeyTab, 0, 1},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditedFieldWindow f;
        UITextControl* field = f.editedFieldInLayer().first;
        ASSERT_TRUE(field->IsEditing());
        int32 changes = 0, typings = 0, tabs = 0, unlocked = 0;
        auto count = [&f, &unlocked](int32& calls) {
            return [&f, &unlocked, &calls](UITextControl*) {
                calls++;
                if (lockableElsewhere(f.window))
                    unlocked++;
            };
        };
        field->SetChangeHandler(count(changes));
        field->SetTypingHandler(count(typings));
        field->SetTabHandler(count(tabs));
        if (c.key == 0)
            f.window->TypeText("a");
        else
            f.window->PressKey(c.key);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(tabs, c.tabs);
        if (c.key == 0) {
            EXPECT_GT(typings, 0);
        }
        EXPECT_EQ(unlocked, 0);
        // And the lock is given back.
        EXPECT_TRUE(lockableElsewhere(f.window));
    }
}

// Both sides run on threads of their own, so that a deadlock fails the test instead of
// hanging it.
// Presses reach a field on the mouse thread while the main thread draws it: each opens the
// field's editor, and what the drawing reads of the field (its editing state, its text box)
// changes under the window lock.
TEST(TextControlLocks, PressesWhileTheFieldIsDrawnOpenItsEditor)
{
    EditedFieldWindow f;
    UITextControl* field = f.editedFieldInLayer().first;
    const PPoint inside = field->TextBox().LeftTop() + PPoint(5, 5);
    std::atomic<bool> pressing{true};
    std::thread drawing([&] {
        while (pressing.load()) {
            f.window->Update();
            f.window->DrawPass();
        }
    });
    for (int32 press = 0; press < 100; press++) {
        field->MouseDown(inside, 1, 1, 0);
        UIWindowLocker locker(f.window, false);
        EXPECT_TRUE(field->IsEditing()) << press;
        EXPECT_NE(f.window->FlyingTextControl(), nullptr) << press;
    }
    pressing.store(false);
    drawing.join();
}

struct Race {
    std::mutex mutex;
    std::condition_variable finished;
    int32 done = 0;

    void finish()
    {
        std::lock_guard<std::mutex> lock(mutex);
        done++;
        finished.notify_all();
    }
    bool waitForBoth()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return finished.wait_for(lock, kGenerousWait, [this] { return done == 2; });
    }
};

TEST(TextControlLocks, LayerClosedUnderTheWindowLockWhileReturnEndsTheEdit)
{
    constexpr int32 kRounds = 200;
    for (int32 round = 0; round < kRounds; round++) {
        SCOPED_TRACE(round);
        EditedFieldWindow f;
        const auto edited = f.editedFieldInLayer();
        UITextControl* field = edited.first;
        const layer_id layer = edited.second;
        std::atomic<int32> changes{0};
        std::atomic<bool> changedWhileUnlocked{false};
        field->SetChangeHandler([&](UITextControl* changed) {
            changes++;
            // The handler sees a live field: its text is the typed one.
            if (changed->Text() != "x")
                ADD_FAILURE() << "the handler saw the text " << changed->Text().String();
            if (lockableElsewhere(f.window))
                changedWhileUnlocked.store(true);
        });
        f.window->TypeText("x");
        Race race;
        std::latch start(2);
        std::thread events([&] {
            start.arrive_and_wait();
            f.window->PressKey(kKeyReturn);
            race.finish();
        });
        std::thread closer([&] {
            start.arrive_and_wait();
            f.window->LockWindow();
            f.window->CloseLayer(layer, true, false);
            f.window->UnlockWindow();
            race.finish();
        });
        if (!race.waitForBoth()) {
            events.detach();
            closer.detach();
            FAIL() << "the edit's end and the layer's close wait for each other";
        }
        events.join();
        closer.join();
        EXPECT_LE(changes.load(), 1);
        EXPECT_FALSE(changedWhileUnlocked.load());
        EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    }
}

} // namespace
