// Dragging files out of a window to another program on a private Xvfb server: a small
// XDND target of the test's own (its own connection and window) takes the drop and reads
// the offered file list. xdotool moves and presses the pointer as a user would.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "core/SystemTime.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XdndTarget.h"
#include "tests/support/XvfbServer.h"
#include "tests/ui/RecordingMessageBoxes.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/PApplication.h"
#include "ui/platform/InputState.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/platform/WindowList.h"
#include "ui/window/UIDragSession.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::XdndTarget;
using testing_support::XvfbServer;

// Takes dropped messages of one kind and records the hover transits of a drag.
class DropElement : public UIElement {
public:
    explicit DropElement(uint32 kind)
        : UIElement(PRect(0, 0, 320, 200), "drop", UI_REQUIRES_MOUSE_MOVED_EVENTS, 0, 64000, 0,
              64000, 1, 0)
    {
        SetAcceptedDropKind(0, kind);
    }
    void MouseMoved(PPoint, UITransitMode transit, PMessage* dragged) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (dragged != nullptr)
            draggedTransits.push_back(transit);
    }
    void MessageDropped(PPoint, PMessage* message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        drops.push_back(*message);
    }
    std::mutex mutex;
    std::vector<int32> draggedTransits;
    std::vector<PMessage> drops;
};

// SDL on a private Xvfb server; the scenario runs on the "APP" looper while the test's
// thread runs the main loop.
class DragUnderX11 : public testing::Test {
protected:
    void SetUp() override
    {
        if (server.Name().empty())
            GTEST_SKIP() << "Xvfb could not be started";
        display = std::make_unique<ScopedEnv>("DISPLAY", server.Name());
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override
    {
        if (display != nullptr)
            SDL_Quit();
    }

    void RunScenario(std::function<void()> scenario)
    {
        ::RunOnApplicationThread((settingsFolder / "Settings").c_str(), std::move(scenario));
    }

    UIWindowSDL* OpenWindow(PRect frame, UIElement* content = nullptr)
    {
        auto* window = new UIWindowSDL(frame, "window", "Window", 0, 0, nullptr,
            PApplication::Current());
        if (content != nullptr && window->LockWindow()) {
            window->RootElement()->AddChild(content);
            content->SetFrame(PRect(0, 0, frame.Width(), frame.Height()));
            window->UnlockWindow();
        }
        window->Run();
        return window;
    }

    static void Close(UIWindowSDL* window)
    {
        SDLWindowPort* port = window;
        window->PostWhat('_QRQ');
        WaitUntil([port] { return !IsValidWindow(port); });
    }

    // Presses at (100, 100); once the drag holds the pointer, the hand moves it through
    // the points (y 120) and lets go.
    std::thread PressAndMove(std::vector<std::string> xs)
    {
        EXPECT_EQ(server.Run({"xdotool", "mousemove", "--sync", "100", "100"}), 0);
        EXPECT_EQ(server.Run({"xdotool", "mousedown", "1"}), 0);
        EXPECT_TRUE(WaitUntil([] { return (MouseButtons() & 1) != 0; }));
        return std::thread([this, xs] {
            ASSERT_TRUE(WaitUntil([] {
                UIDragSession* session = UIDragSession::Current();
                return session != nullptr && session->Tracking();
            }));
            for (const std::string& x : xs) {
                EXPECT_EQ(server.Run({"xdotool", "mousemove", x, "120"}), 0);
                Snooze(50000);
            }
            EXPECT_EQ(server.Run({"xdotool", "mouseup", "1"}), 0);
        });
    }

    // Drags the files (copy only) out of a window at the left edge to x = 620, y = 120,
    // where the tests put an XDND target; the drag's effect.
    int32 DragOutToTheRight(PMessage& files)
    {
        int32 effect = -1;
        RunScenario([&] {
            UIWindowSDL* window = OpenWindow(PRect(0, 0, 320, 200));
            std::thread hand = PressAndMove({"200", "400", "600", "620"});
            PBitmap image(PRect(0, 0, 32, 32), 4);
            effect = window->StartFileDrag(&files, &image, PPoint(4, 4), nullptr, nullptr);
            hand.join();
            Close(window);
        });
        return effect;
    }

    XvfbServer server;
    std::unique_ptr<ScopedEnv> display;
    ScopedEnv driver{"SDL_VIDEODRIVER", "x11"};
    RecordingMessageBoxes boxes;
    testing_support::TempFolder settingsFolder;
};

TEST_F(DragUnderX11, FileDraggedOutOfAWindowReachesAnXdndTargetAsAFileUri)
{
    XdndTarget target(server.Name(), 500, 0, 300, 300);
    ASSERT_TRUE(target.Ready());
    PMessage files('_DRP');
    files.AddString("file", "/home/me/My Loops/kick #1.wav");
    files.AddString("file", "/home/me/snare.wav");
    const int32 effect = DragOutToTheRight(files);
    const XdndTarget::Seen seen = target.WaitForDrop();
    EXPECT_TRUE(seen.dropped);
    EXPECT_EQ(seen.uriList,
        "file:///home/me/My%20Loops/kick%20%231.wav\r\nfile:///home/me/snare.wav\r\n");
    EXPECT_EQ(seen.enters, 1);
    EXPECT_GE(seen.positions, 1);
    EXPECT_EQ(seen.leaves, 0);
    // Without a copy image the drag only copies.
    EXPECT_EQ(seen.askedAction, "XdndActionCopy");
    EXPECT_EQ(effect, DROP_COPY);
}

// A list longer than the server takes in one request goes to the other program in pieces
// (the INCR transfer), whole and in order.
TEST_F(DragUnderX11, LongFileListReachesAnXdndTargetInPieces)
{
    XdndTarget target(server.Name(), 500, 0, 300, 300);
    ASSERT_TRUE(target.Ready());
    PMessage files('_DRP');
    std::string expected;
    const std::string folder = "/home/me/Samples/" + std::string(160, 'x');
    for (int i = 0; i < 3000; i++) {
        const std::string path = folder + "/loop-" + std::to_string(i) + ".wav";
        files.AddString("file", path.c_str());
        expected += "file://" + path + "\r\n";
    }
    ASSERT_GT(expected.size(), 400000u);
    const int32 effect = DragOutToTheRight(files);
    const XdndTarget::Seen seen = target.WaitForDrop();
    EXPECT_TRUE(seen.dropped);
    EXPECT_GE(seen.pieces, 2);
    EXPECT_EQ(seen.uriList.size(), expected.size());
    EXPECT_TRUE(seen.uriList == expected);
    EXPECT_EQ(effect, DROP_COPY);
}

// A drag that starts with more effects and ends on another window of the program copies;
// the other window shows the hover and gets the drop in its own coordinates.
TEST_F(DragUnderX11, DragIntoAnotherWindowOfTheProgram)
{
    auto* target = new DropElement('UIli');
    int32 effect = -1;
    RunScenario([&] {
        UIWindowSDL* source = OpenWindow(PRect(0, 0, 320, 200));
        UIWindowSDL* other = OpenWindow(PRect(400, 0, 720, 200), target);
        std::thread hand = PressAndMove({"200", "440", "460"});
        PMessage rows('UIli');
        rows.AddInt32("old_index", 2);
        PBitmap image(PRect(0, 0, 32, 32), 4);
        effect = source->StartFileDrag(&rows, &image, PPoint(4, 4), &image, nullptr);
        hand.join();
        // The target goes with its window: it is looked at (under its lock) before.
        [target] {
            std::lock_guard<std::mutex> lock(target->mutex);
            ASSERT_EQ(target->drops.size(), 1u);
            EXPECT_EQ(target->drops[0].GetInt32("drop_effect"), DROP_COPY);
            EXPECT_EQ(target->drops[0].GetInt32("old_index"), 2);
            EXPECT_EQ(target->drops[0].GetPoint("drop_point"), PPoint(60, 120));
            ASSERT_FALSE(target->draggedTransits.empty());
            EXPECT_EQ(target->draggedTransits[0], UI_ENTERED);
        }();
        Close(other);
        Close(source);
    });
    EXPECT_EQ(effect, DROP_COPY);
}

} // namespace
