// The mouse of a real SDL window reaching its elements, with SDL events pushed on the
// dummy video driver: motion and hover transits, presses on the mouse job thread with
// click counts, buttons and modifiers, releases, the wheel kinds, a made-up press, motion
// that waits while another thread holds the window lock, a press that closes its own
// window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "core/Semaphore.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/MouseRecorder.h"
#include "tests/ui/RecordingMessageBoxes.h"
#include "ui/platform/InputState.h"
#include "ui/window/UIDragSession.h"

namespace {

using testing_support::TempFolder;

void pushEvent(SDL_Event event)
{
    ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError();
}

void pushMotion(uint32 windowId, int32 x, int32 y, uint32 state = 0)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = state;
    pushEvent(event);
}

void pushButton(uint32 windowId, bool down, int32 x, int32 y, uint8 button, uint8 clicks = 1)
{
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    pushEvent(event);
}

void pushWheel(uint32 windowId, int32 x, int32 y, int32 wheelX, int32 wheelY, float preciseX,
    float preciseY, bool flipped)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.x = wheelX;
    event.wheel.y = wheelY;
    event.wheel.preciseX = preciseX;
    event.wheel.preciseY = preciseY;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    pushEvent(event);
}

class SDLMouse : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    void Run(std::function<void()> scenario)
    {
        RunOnApplicationThread((folder / "Settings").c_str(), std::move(scenario));
        EXPECT_TRUE(boxes.Boxes().empty());
    }

    RecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(SDLMouse, MotionEntersMovesInsideAndLeavesElementsOnTheMainThread)
{
    Run([] {
        TwoBoxes scene(PRect(0, 0, 400, 200), "Mouse");
        const uint32 id = scene.window->SDLWindowID();
        MouseEvent event;
        pushMotion(id, 50, 50);
        ASSERT_TRUE(scene.left->Next(&event));
        EXPECT_EQ(event.kind, "moved");
        EXPECT_EQ(event.transit, UI_ENTERED);
        EXPECT_EQ(event.point, PPoint(50, 50));
        EXPECT_TRUE(event.onMainThread);
        pushMotion(id, 60, 52, SDL_BUTTON_RMASK);
        ASSERT_TRUE(scene.left->Next(&event));
        EXPECT_EQ(event.transit, UI_INSIDE);
        EXPECT_EQ(event.point, PPoint(60, 52));
        pushMotion(id, 250, 52);
        ASSERT_TRUE(scene.left->Next(&event));
        EXPECT_EQ(event.transit, UI_EXITED);
        ASSERT_TRUE(scene.right->Next(&event));
        EXPECT_EQ(event.transit, UI_ENTERED);
        EXPECT_EQ(event.point, PPoint(250, 52));
    });
}

// Shift, Ctrl or Alt going down or up posts no key message; the element under the pointer
// is told again that the pointer is inside, so it can show what the keys change.
TEST_F(SDLMouse, ModifierKeysRefreshTheHoverAndPostNoKey)
{
    Run([] {
        TwoBoxes scene(PRect(0, 0, 400, 200), "Mouse");
        const uint32 id = scene.window->SDLWindowID();
        static std::atomic<int32> keys{0};
        keys.store(0);
        scene.window->AddHandler('_KYD', [](void*, PMessage*) {
            keys.fetch_add(1);
            return true;
        }, nullptr);
        MouseEvent event;
        pushMotion(id, 50, 50);
        ASSERT_TRUE(scene.left->Next(&event));
        EXPECT_EQ(event.transit, UI_ENTERED);
        for (SDL_Keycode key : {SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT}) {
            for (uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event press = {};
                press.type = type;
                press.key.windowID = id;
                press.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                press.key.keysym.sym = key;
                pushEvent(press);
                ASSERT_TRUE(scene.left->Next(&event));
                EXPECT_EQ(event.kind, "moved");
                EXPECT_EQ(event.transit, UI_INSIDE);
                EXPECT_EQ(event.point, PPoint(50, 50));
            }
        }
        Snooze(50000); // a key message would have come by now
        EXPECT_EQ(keys.load(), 0);
    });
}

TEST_F(SDLMouse, PressesAndReleasesRunOnTheMouseJobThreadInOrder)
{
    Run([] {
        TwoBoxes scene(PRect(0, 0, 400, 200), "Mouse");
        const uint32 id = scene.window->SDLWindowID();
        const uint32 applicationThread = CurrentThreadId();
        struct Press {
            int32 x;
            uint8 button;
            uint8 clicks;
            RecordingBox* box;
            int32 buttons; // as the element gets it
            int32 clicksSeen;
        };
        const Press presses[] = {
            {50, SDL_BUTTON_LEFT, 1, scene.left, 1, 1},
            {50, SDL_BUTTON_LEFT, 2, scene.left, 1, 2},    // a double click in place
            {56, SDL_BUTTON_LEFT, 2, scene.left, 1, 1},    // 6 pixels away: a new click
            {250, SDL_BUTTON_RIGHT, 1, scene.right, 2, 1},
            {250, SDL_BUTTON_MIDDLE, 1, scene.right, 2, 1}, // the middle button arrives as 2
        };
        uint32 jobThread = 0;
        for (const Press& press : presses) {
            SCOPED_TRACE(testing::Message() << "press at " << press.x << " button "
                                            << int(press.button) << " clicks "
                                            << int(press.clicks));
            press.box->Skip();
            pushButton(id, true, press.x, 60, press.button, press.clicks);
            pushButton(id, false, press.x, 61, press.button);
            MouseEvent down, up;
            ASSERT_TRUE(press.box->Next(&down));
            ASSERT_TRUE(press.box->Next(&up));
            EXPECT_EQ(down.kind, "down");
            EXPECT_EQ(down.point, PPoint(float(press.x), 60));
            EXPECT_EQ(down.buttons, press.buttons);
            EXPECT_EQ(down.clicks, press.clicksSeen);
            EXPECT_EQ(up.kind, "up");
            EXPECT_EQ(up.point, PPoint(float(press.x), 61));
            EXPECT_FALSE(down.onMainThread);
            EXPECT_NE(down.thread, applicationThread);
            EXPECT_EQ(up.thread, down.thread);
            // One job thread handles every press.
            EXPECT_EQ(down.thread, jobThread == 0 ? down.thread : jobThread);
            jobThread = down.thread;
        }

        // The modifier keys held at the press come with it.
        SDL_SetModState(KMOD_LSHIFT);
        SDL_Event shift = {};
        shift.type = SDL_KEYDOWN;
        shift.key.windowID = id;
        shift.key.state = SDL_PRESSED;
        shift.key.keysym.sym = SDLK_LSHIFT;
        shift.key.keysym.mod = KMOD_LSHIFT;
        scene.left->Skip();
        pushEvent(shift);
        pushButton(id, true, 100, 100, SDL_BUTTON_LEFT);
        pushButton(id, false, 100, 100, SDL_BUTTON_LEFT);
        MouseEvent event;
        ASSERT_TRUE(scene.left->Next(&event));
        EXPECT_EQ(event.kind, "down");
        EXPECT_EQ(event.modifiers & kModifierShift, kModifierShift);
        SDL_SetModState(KMOD_NONE);
        shift.type = SDL_KEYUP;
        shift.key.state = SDL_RELEASED;
        shift.key.keysym.mod = KMOD_NONE;
        pushEvent(shift);
    });
}

TEST_F(SDLMouse, WheelKindsAndDirections)
{
    Run([] {
        TwoBoxes scene(PRect(0, 0, 400, 200), "Mouse");
        const uint32 id = scene.window->SDLWindowID();
        struct Turn {
            int32 wheelX, wheelY;
            float preciseX, preciseY;
            bool flipped;
            const char* kind;
            float dx, dy;
        };
        // Whole clicks on one axis until a device turns both axes at once; from then on
        // every turn is a two-axis one with its precise amounts.
        const Turn turns[] = {
            {0, 1, 0, 1, false, "wheel", 0, 1},
            {0, 1, 0, 1, true, "wheel", 0, -1},
            {1, 0, 1, 0, false, "wheel", 0, -1}, // horizontal only: the horizontal amount
            {-1, 0, -1, 0, true, "wheel", 0, -1},
            {0, 0, 0.5f, 1.5f, false, "wheelxy", -0.5f, 1.5f},
            {0, 2, 0, 2, false, "wheelxy", 0, 2},
            {0, 2, 0, 2, true, "wheelxy", 0, -2},
        };
        for (const Turn& turn : turns) {
            SCOPED_TRACE(testing::Message() << turn.wheelX << "," << turn.wheelY << " precise "
                                            << turn.preciseX << "," << turn.preciseY
                                            << (turn.flipped ? " flipped" : ""));
            pushWheel(id, 300, 80, turn.wheelX, turn.wheelY, turn.preciseX, turn.preciseY,
                turn.flipped);
            MouseEvent event;
            ASSERT_TRUE(scene.right->Next(&event));
            EXPECT_EQ(event.kind, turn.kind);
            EXPECT_EQ(event.point, PPoint(300, 80));
            EXPECT_FLOAT_EQ(event.dx, turn.dx);
            EXPECT_FLOAT_EQ(event.dy, turn.dy);
            EXPECT_TRUE(event.onMainThread);
        }
        EXPECT_TRUE(scene.left->Events().empty());
    });
}

// A press made by the program reaches the element like a real one and leaves no button
// held in the mouse mirror, which the modal mouse loops poll.
TEST_F(SDLMouse, PostMouseDownPressesWithoutHoldingAButton)
{
    Run([] {
        TwoBoxes scene(PRect(0, 0, 400, 200), "Mouse");
        scene.window->PostMouseDown(PPoint(30, 40));
        MouseEvent event;
        ASSERT_TRUE(scene.left->Next(&event));
        EXPECT_EQ(event.kind, "down");
        EXPECT_EQ(event.point, PPoint(30, 40));
        EXPECT_EQ(event.buttons, 1);
        EXPECT_EQ(event.clicks, 1);
        EXPECT_EQ(MouseButtons(), 0);
    });
}

// The main thread never waits for a window lock: motion that comes while another thread
// holds it reaches the element once the lock is free, and a slow press handler on the
// job thread does not hold up motion.
TEST_F(SDLMouse, MotionWaitsForABusyWindowAndPressesDoNotHoldItUp)
{
    Run([] {
        TwoBoxes scene(PRect(0, 0, 400, 200), "Mouse");
        const uint32 id = scene.window->SDLWindowID();
        scene.window->LockWindow();
        pushMotion(id, 40, 40);
        pushMotion(id, 45, 41);
        Snooze(100000);
        EXPECT_TRUE(scene.left->Events().empty());
        scene.window->UnlockWindow();
        MouseEvent event;
        ASSERT_TRUE(scene.left->Next(&event));
        EXPECT_EQ(event.transit, UI_ENTERED);
        EXPECT_EQ(event.point, PPoint(45, 41)); // only the last waiting move counts

        // The handler waits until the test has seen the motion (or gives up with it).
        auto release = std::make_shared<Semaphore>();
        struct ReleaseAtEnd {
            std::shared_ptr<Semaphore> semaphore;
            ~ReleaseAtEnd() { semaphore->Release(1); }
        } releaseAtEnd{release};
        scene.left->onPress = [release] { release->Acquire(); };
        pushButton(id, true, 50, 50, SDL_BUTTON_LEFT);
        ASSERT_TRUE(scene.left->Next(&event));
        EXPECT_EQ(event.kind, "down");
        pushMotion(id, 250, 50);
        ASSERT_TRUE(scene.right->Next(&event));
        EXPECT_EQ(event.transit, UI_ENTERED);
    });
}

// A press handler that quits its own window: the window goes at once (the job thread
// does not wait for itself) and nothing touches it afterwards.
TEST_F(SDLMouse, PressThatClosesItsOwnWindow)
{
    Run([] {
        TwoBoxes scene(PRect(0, 0, 400, 200), "Mouse");
        UIWindowSDL* window = scene.window;
        SDLWindowPort* port = window;
        scene.left->onPress = [window] { window->Quit(); };
        const auto before = std::chrono::steady_clock::now();
        pushButton(window->SDLWindowID(), true, 50, 50, SDL_BUTTON_LEFT);
        EXPECT_TRUE(WaitUntil([&] { return !IsValidWindow(port); }));
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
    });
}

// A press that drags rows out of its window while the window closes: the drag ends as
// cancelled, the press returns, and only then does the window go (nothing is left using
// it).
TEST_F(SDLMouse, DragWhoseSourceWindowClosesEndsCleanly)
{
    Run([] {
        TwoBoxes other(PRect(500, 0, 900, 200), "Other");
        auto effect = std::make_shared<std::atomic<int32>>(-1);
        UIWindowSDL* source = nullptr;
        SDLWindowPort* port = nullptr;
        {
            TwoBoxes scene(PRect(0, 0, 400, 200), "Source");
            source = scene.window;
            port = source;
            scene.left->onPress = [source, effect] {
                PMessage rows('UIli');
                rows.AddInt32("old_index", 1);
                PBitmap image(PRect(0, 0, 8, 8), 4);
                effect->store(source->StartFileDrag(&rows, &image, PPoint(1, 1), &image, nullptr));
            };
            pushButton(source->SDLWindowID(), true, 50, 50, SDL_BUTTON_LEFT);
            ASSERT_TRUE(WaitUntil([] {
                UIDragSession* session = UIDragSession::Current();
                return session != nullptr && session->Tracking();
            }));
            const auto before = std::chrono::steady_clock::now();
            source->PostWhat('_QRQ');
            EXPECT_TRUE(WaitUntil([port] { return !IsValidWindow(port); }));
            EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
        }
        EXPECT_EQ(effect->load(), DROP_NONE);
        EXPECT_EQ(UIDragSession::Current(), nullptr);
        // The button goes up over the window that stays.
        pushButton(other.window->SDLWindowID(), false, 10, 10, SDL_BUTTON_LEFT);
        EXPECT_TRUE(WaitUntil([] { return MouseButtons() == 0; }));
    });
}

// A window that closes while a press holds the mouse in a modal loop: the loop ends as if
// the button were let go, so the press returns and the window goes at once.
TEST_F(SDLMouse, ModalMouseLoopEndsWhenItsWindowCloses)
{
    Run([] {
        TwoBoxes other(PRect(500, 0, 900, 200), "Other");
        auto ended = std::make_shared<std::atomic<bool>>(false);
        auto tracking = std::make_shared<std::atomic<bool>>(false);
        {
            TwoBoxes scene(PRect(0, 0, 400, 200), "Tracking");
            UIWindowSDL* window = scene.window;
            SDLWindowPort* port = window;
            scene.left->onPress = [window, ended, tracking] {
                window->TrackMouseMoves([tracking](PPoint) { tracking->store(true); }, false);
                ended->store(true);
            };
            pushButton(window->SDLWindowID(), true, 50, 50, SDL_BUTTON_LEFT);
            ASSERT_TRUE(WaitUntil([tracking] { return tracking->load(); }));
            const auto before = std::chrono::steady_clock::now();
            window->PostWhat('_QRQ');
            EXPECT_TRUE(WaitUntil([port] { return !IsValidWindow(port); }));
            EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
        }
        EXPECT_TRUE(ended->load());
        pushButton(other.window->SDLWindowID(), false, 10, 10, SDL_BUTTON_LEFT);
        EXPECT_TRUE(WaitUntil([] { return MouseButtons() == 0; }));
    });
}

} // namespace
