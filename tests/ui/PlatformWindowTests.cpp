// The SDL platform window inside the application on SDL's dummy video driver: made from a
// worker thread, a key and its text joined into one '_KYD' (and keys without text kept
// apart), a file drop delivered to the element under the pointer, and the questions'
// answers.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>
#include "core/PThread.h"
#include "core/Semaphore.h"
#include "core/SystemTime.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/RecordingMessageBoxes.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/KeyCodes.h"
#include "ui/PApplication.h"
#include "ui/platform/MenuProvider.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/UIWindowSDL.h"

namespace {

struct Collected {
    Semaphore arrived;
    std::mutex mutex;
    std::vector<PMessage> messages;
};

// Waits up to two seconds for one release: a message that never comes fails the test
// instead of hanging it.
bool arrives(Semaphore& semaphore)
{
    for (int i = 0; i < 400; ++i) {
        if (semaphore.TryAcquire())
            return true;
        Snooze(5000);
    }
    return false;
}

bool collect(void* data, PMessage* message)
{
    Collected* collected = static_cast<Collected*>(data);
    {
        std::lock_guard<std::mutex> lock(collected->mutex);
        collected->messages.push_back(*message);
    }
    collected->arrived.Release(1);
    return true;
}

// Runs the scenario on the "APP" thread (not the main thread) while the test's thread runs
// the main loop, then quits the application.
class PlatformWindow : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    void RunOnApplicationThread(std::function<void()> scenario)
    {
        ::RunOnApplicationThread((settingsFolder / "Settings").c_str(), std::move(scenario));
    }

    RecordingMessageBoxes boxes;
    testing_support::TempFolder settingsFolder;
};

// Both events enter SDL's queue in one step and keep their time stamps (SDL_PushEvent
// would stamp them anew), so the gap between a key and its text is the one given.
void pushKey(uint32 windowId, SDL_Keycode key, const char* text, uint32 gap)
{
    SDL_Event events[2] = {};
    events[0].type = SDL_KEYDOWN;
    events[0].key.windowID = windowId;
    events[0].key.timestamp = SDL_GetTicks();
    events[0].key.keysym.sym = key;
    events[0].key.state = SDL_PRESSED;
    events[1].type = SDL_TEXTINPUT;
    events[1].text.windowID = windowId;
    events[1].text.timestamp = events[0].key.timestamp + gap;
    strncpy(events[1].text.text, text, sizeof(events[1].text.text) - 1);
    ASSERT_EQ(SDL_PeepEvents(events, 2, SDL_ADDEVENT, 0, 0), 2) << SDL_GetError();
}

// Two keys that type nothing, pressed within the same millisecond.
void pushTwoKeys(uint32 windowId, SDL_Keycode first, SDL_Keycode second)
{
    SDL_Event events[2] = {};
    for (SDL_Event& event : events) {
        event.type = SDL_KEYDOWN;
        event.key.windowID = windowId;
        event.key.timestamp = SDL_GetTicks();
        event.key.state = SDL_PRESSED;
    }
    events[0].key.keysym.sym = first;
    events[1].key.keysym.sym = second;
    ASSERT_EQ(SDL_PeepEvents(events, 2, SDL_ADDEVENT, 0, 0), 2) << SDL_GetError();
}

// Closes the window when the scenario ends, also after a failed assertion, and waits
// until the main thread has destroyed it: the application quits only after that.
class ClosesAtEnd {
public:
    explicit ClosesAtEnd(UIWindowSDL* window) : fWindow(window) {}
    ~ClosesAtEnd()
    {
        SDLWindowPort* port = fWindow;
        fWindow->PostWhat('_QRQ');
        while (IsValidWindow(port))
            Snooze(5000);
    }

private:
    UIWindowSDL* fWindow;
};

TEST_F(PlatformWindow, MadeFromAWorkerThreadAndJoinsAKeyWithItsText)
{
    uint32 mainThread = CurrentThreadId();
    RunOnApplicationThread([&] {
        ASSERT_NE(CurrentThreadId(), mainThread);
        Collected keys;
        auto* window = new UIWindowSDL(PRect(0, 0, 320, 200), "keys", "Keys", 0, 0, nullptr,
            PApplication::Current());
        ClosesAtEnd closer(window);
        // The constructor returned only after the main thread made the SDL window.
        uint32 windowId = window->SDLWindowID();
        ASSERT_NE(windowId, 0u);
        ASSERT_NE(window->Window(), nullptr);
        window->AddHandler('_KYD', collect, &keys);
        window->Run();

        pushKey(windowId, SDLK_a, "\xc3\xa4", 3); // the layout types 'ä' for this key
        ASSERT_TRUE(arrives(keys.arrived));
        pushKey(windowId, SDLK_b, "b", 500); // text far later: two messages
        ASSERT_TRUE(arrives(keys.arrived));
        ASSERT_TRUE(arrives(keys.arrived));
        pushTwoKeys(windowId, SDLK_LEFT, SDLK_RIGHT); // neither may swallow the other
        ASSERT_TRUE(arrives(keys.arrived));
        ASSERT_TRUE(arrives(keys.arrived));
        Snooze(50000);
        std::lock_guard<std::mutex> lock(keys.mutex);
        ASSERT_EQ(keys.messages.size(), 5u);
        EXPECT_EQ(keys.messages[0].GetInt32("key"), int32('A'));
        EXPECT_EQ(keys.messages[0].GetInt32("mappedchar"), 0xE4);
        EXPECT_EQ(keys.messages[1].GetInt32("key"), int32('B'));
        EXPECT_EQ(keys.messages[1].GetInt32("mappedchar"), 0);
        EXPECT_EQ(keys.messages[2].GetInt32("key"), 0);
        EXPECT_EQ(keys.messages[2].GetInt32("mappedchar"), int32('b'));
        EXPECT_EQ(keys.messages[3].GetInt32("key"), kKeyLeft);
        EXPECT_EQ(keys.messages[4].GetInt32("key"), kKeyRight);
        EXPECT_EQ(keys.messages[4].GetInt32("mappedchar"), 0);
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PlatformWindow, DroppedFilesReachTheElementUnderThePointer)
{
    RunOnApplicationThread([&] {
        Collected dropped;
        std::vector<std::string> files;
        Semaphore took;
        auto* window = new UIWindowSDL(PRect(0, 0, 320, 200), "drops", "Drops", 0, 0, nullptr,
            PApplication::Current());
        ClosesAtEnd closer(window);
        window->AddHandler('_DRP', collect, &dropped);
        auto* target = new UIElement(PRect(0, 0, 320, 200), "target", 0, 0, 8192, 0, 8192, 1, 1);
        target->SetAcceptedDropKind(0, '_DRP');
        target->SetDropHandler([&](UIElement*, PMessage* message) {
            const char* file = nullptr;
            for (int32 i = 0; message->FindString("file", &file, i) == P_OK; ++i)
                files.emplace_back(file);
            EXPECT_EQ(message->GetInt32("drop_effect"), 1);
            took.Release(1);
        });
        if (window->LockWindow()) {
            window->RootElement()->AddChild(target);
            window->UnlockWindow();
        }
        window->Run();
        const uint32 windowId = window->SDLWindowID();
        auto pushDrop = [windowId] {
            SDL_Event event{};
            event.drop.windowID = windowId;
            event.type = SDL_DROPBEGIN;
            SDL_PushEvent(&event);
            for (const char* path : {"/home/me/kick.wav", "/home/me/My Loops"}) {
                event.type = SDL_DROPFILE;
                event.drop.file = SDL_strdup(path);
                SDL_PushEvent(&event);
            }
            event.type = SDL_DROPCOMPLETE;
            event.drop.file = nullptr;
            SDL_PushEvent(&event);
        };
        pushDrop();
        ASSERT_TRUE(arrives(took));
        EXPECT_EQ(files, (std::vector<std::string>{"/home/me/kick.wav", "/home/me/My Loops"}));
        // Taken by the element: nothing reaches the window's looper.
        EXPECT_FALSE(dropped.arrived.TryAcquire());

        // The main thread does not wait for a window that another thread holds: the drop
        // reaches the element once the lock is free.
        files.clear();
        window->LockWindow();
        pushDrop();
        Snooze(100000);
        EXPECT_TRUE(files.empty());
        window->UnlockWindow();
        ASSERT_TRUE(arrives(took));
        EXPECT_EQ(files, (std::vector<std::string>{"/home/me/kick.wav", "/home/me/My Loops"}));
        EXPECT_FALSE(dropped.arrived.TryAcquire());
    });
}

void pushWindowEvent(uint32 windowId, SDL_WindowEventID which)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = which;
    ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError();
}

TEST_F(PlatformWindow, KeyboardHookStateWidensTheFocusAndIsTold)
{
    RunOnApplicationThread([&] {
        std::mutex mutex;
        std::vector<bool> calls;
        bool allOnMainThread = true;
        Semaphore told;
        auto* window = new UIWindowSDL(PRect(0, 0, 320, 200), "hook", "Hook", 0, 0, nullptr,
            PApplication::Current());
        ClosesAtEnd closer(window);
        window->SetKeyboardHookFunction([&](UIWindowBase*, bool on) {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(on);
            allOnMainThread = allOnMainThread && CurrentThreadId() == MainThreadId();
            told.Release(1);
        });
        window->Run();
        EXPECT_FALSE(window->HasKeyboardFocus());
        window->SetKeyboardHook(true, true);
        ASSERT_TRUE(arrives(told));
        EXPECT_TRUE(window->HasKeyboardFocus());
        window->SetKeyboardHook(true, true); // unchanged: not told again
        pushWindowEvent(window->SDLWindowID(), SDL_WINDOWEVENT_FOCUS_GAINED);
        ASSERT_TRUE(arrives(told));
        pushWindowEvent(window->SDLWindowID(), SDL_WINDOWEVENT_FOCUS_LOST);
        ASSERT_TRUE(arrives(told));
        // Losing the focus also ends the hook state.
        EXPECT_FALSE(window->HasKeyboardFocus());
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(calls, (std::vector<bool>{true, true, false}));
        EXPECT_TRUE(allOnMainThread);
    });
}

// A menu that the user answers a little later, from another thread.
class LateMenus : public MenuProvider {
public:
    ~LateMenus() override
    {
        if (fChooser.joinable())
            fChooser.join();
    }
    void OpenPopUp(PopUpMenuRequest& request) override
    {
        onMainThread = CurrentThreadId() == MainThreadId();
        point = request.Point();
        menu = request.Menu();
        fChooser = std::thread([&request, this] {
            Snooze(30000);
            request.Finish(choice);
        });
    }
    void OpenContextMenu(UIWindowBase* window, PPoint screenPoint,
        const std::vector<std::string>& files) override
    {
        contextWindow = window;
        contextPoint = screenPoint;
        paths = files;
        contextOnMainThread = CurrentThreadId() == MainThreadId();
        contextOpened.Release(1);
    }

    UIMenuItem* choice = nullptr;
    std::atomic<bool> onMainThread{false};
    PPoint point;
    UIPopUp* menu = nullptr;
    UIWindowBase* contextWindow = nullptr;
    PPoint contextPoint;
    std::vector<std::string> paths;
    bool contextOnMainThread = false;
    Semaphore contextOpened;

private:
    std::thread fChooser;
};

// The window's questions answer the place of the pressed button, which is what their
// callers compare with 0 (OK, Yes); the box itself answers the button's code. A box that
// could not show answers -1, which confirms nothing.
TEST_F(PlatformWindow, QuestionsAnswerThePlaceOfThePressedButton)
{
    RunOnApplicationThread([&] {
        auto* window = new UIWindowSDL(PRect(0, 0, 320, 200), "questions", "Questions", 0, 0, nullptr,
            PApplication::Current());
        ClosesAtEnd closer(window);
        window->Run();
        using Ask = int32 (UIWindowSDL::*)(const char*, const char*);
        struct Case {
            const char* what;
            Ask ask;
            int32 pressed;
            int32 answer;
            MessageBoxIcon icon;
        };
        const Ask okCancel = &UIWindowSDL::AskOkCancel;
        const Ask yesNo = &UIWindowSDL::AskYesNo;
        const Ask yesNoCancel = &UIWindowSDL::AskYesNoCancel;
        for (const Case& c : {
                 Case{"OK", okCancel, kBoxOk, 0, MessageBoxIcon::Information},
                 Case{"Cancel", okCancel, kBoxCancel, 1, MessageBoxIcon::Information},
                 Case{"Yes", yesNo, kBoxYes, 0, MessageBoxIcon::Warning},
                 Case{"No", yesNo, kBoxNo, 1, MessageBoxIcon::Warning},
                 Case{"Yes of three", yesNoCancel, kBoxYes, 0, MessageBoxIcon::Information},
                 Case{"No of three", yesNoCancel, kBoxNo, 1, MessageBoxIcon::Information},
                 Case{"Cancel of three", yesNoCancel, kBoxCancel, 2, MessageBoxIcon::Information},
                 Case{"no button", yesNo, -1, -1, MessageBoxIcon::Warning},
             }) {
            boxes.SetAnswer(c.pressed);
            EXPECT_EQ((window->*c.ask)("Title", c.what), c.answer) << c.what;
            ASSERT_FALSE(boxes.Boxes().empty());
            EXPECT_EQ(boxes.Boxes().back().text, c.what);
            EXPECT_EQ(boxes.Boxes().back().icon, c.icon) << c.what;
        }
    });
}

TEST_F(PlatformWindow, PopUpMenuCallerWaitsForTheChoiceMadeOnTheMainThread)
{
    LateMenus menus;
    int items[2] = {};
    menus.choice = reinterpret_cast<UIMenuItem*>(&items[0]);
    UIPopUp* menu = reinterpret_cast<UIPopUp*>(&items[1]);
    RunOnApplicationThread([&] {
        auto* window = new UIWindowSDL(PRect(30, 40, 350, 240), "menus", "Menus", 0, 0,
            nullptr, PApplication::Current());
        ClosesAtEnd closer(window);
        window->Run();
        // Without a provider nothing opens and nothing is chosen.
        EXPECT_EQ(window->TrackPopupMenu(PPoint(10.7f, 20.2f), menu), nullptr);
        SetMenuProvider(&menus);
        EXPECT_EQ(window->TrackPopupMenu(PPoint(10.7f, 20.2f), menu), menus.choice);
        EXPECT_TRUE(menus.onMainThread);
        EXPECT_EQ(menus.point, PPoint(10, 20));
        EXPECT_EQ(menus.menu, menu);

        // The main thread cannot wait for a menu it would have to run itself.
        Semaphore ran;
        UIMenuItem* fromMainThread = menus.choice;
        menus.menu = nullptr;
        window->RunOnMainThread([&] {
            fromMainThread = window->TrackPopupMenu(PPoint(1, 1), menu);
            ran.Release(1);
        });
        ASSERT_TRUE(arrives(ran));
        EXPECT_EQ(fromMainThread, nullptr);
        EXPECT_EQ(menus.menu, nullptr);

        window->ShowShellContextMenu(PPoint(5, 7), {"#trash"});
        ASSERT_TRUE(arrives(menus.contextOpened));
        EXPECT_EQ(menus.contextWindow, window);
        EXPECT_EQ(menus.contextPoint, PPoint(35, 47));
        EXPECT_EQ(menus.paths, (std::vector<std::string>{"#trash"}));
        EXPECT_TRUE(menus.contextOnMainThread);
    });
    SetMenuProvider(nullptr);
}

} // namespace
