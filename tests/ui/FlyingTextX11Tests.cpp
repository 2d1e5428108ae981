// The flying text field in a real SDL window on a private Xvfb server: text typed with
// xdotool reaches the field through SDL's key and text events, a click places the caret,
// Enter delivers the text to the finish function, and a screenshot of the field is written for a person to look at
// (flying-text.xwd in the test's working folder).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/SystemTime.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"
#include "tests/ui/RecordingMessageBoxes.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/PApplication.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/platform/WindowList.h"

// SDL's X11 driver and the D-Bus library it starts keep a few allocations past SDL_Quit
// (two of them with stacks that end in the sanitizer's own library); the address
// sanitizer's leak check leaves them out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libdbus-1\nleak:libasan.so\n";
}

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::XvfbServer;

struct Outcome {
    std::mutex mutex;
    std::string text;
    bool accepted = false;
    bool onMainThread = false;
    std::atomic<bool> finished{false};
    std::atomic<int32> changes{0};
};

// Runs on the "APP" thread while the test's thread runs the main loop.
void typeIntoField(const XvfbServer& server, Outcome& outcome)
{
    auto* window = new UIWindowSDL(PRect(40, 40, 440, 200), "field", "Flying text", 0, 0, nullptr,
        PApplication::Current());
    window->Show();
    // Without a window manager the window gets the focus only when asked.
    EXPECT_EQ(server.Run({"xdotool", "search", "--sync", "--name", "^Flying text$", "windowfocus",
                  "--sync"}),
        0);
    EXPECT_TRUE(WaitUntil([&] { return window->HasKeyboardFocus(); }));
    window->RunFlyingTextControl(PRect(20, 20, 380, 44), "",
        [&outcome](PString text, bool accepted) {
            std::lock_guard<std::mutex> lock(outcome.mutex);
            outcome.text = text.String();
            outcome.accepted = accepted;
            outcome.onMainThread = IsMainThread();
            outcome.finished.store(true);
        },
        [&outcome](PString, char) { outcome.changes.fetch_add(1); }, false, nullptr, false, 1);
    EXPECT_EQ(server.Run({"xdotool", "type", "--delay", "30", "Hello, Plimo"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return window->FlyingText() == PString("Hello, Plimo"); }))
        << window->FlyingText().String();
    // A click at the field's left end puts the caret before the text.
    EXPECT_EQ(server.Run({"xdotool", "search", "--name", "^Flying text$", "mousemove", "--window",
                  "%1", "21", "32", "click", "1"}),
        0);
    EXPECT_EQ(server.Run({"xdotool", "type", "--delay", "30", "> "}), 0);
    EXPECT_TRUE(WaitUntil([&] { return window->FlyingText() == PString("> Hello, Plimo"); }))
        << window->FlyingText().String();
    Snooze(200000); // a frame or two for the screenshot
    EXPECT_EQ(server.Run({"xwd", "-root", "-silent", "-out", "flying-text.xwd"}), 0);
    EXPECT_EQ(server.Run({"xdotool", "key", "Return"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return outcome.finished.load(); }));
    SDLWindowPort* port = window;
    window->PostWhat('_QRQ');
    EXPECT_TRUE(WaitUntil([&] { return !IsValidWindow(port); }));
}

TEST(FlyingTextOnX11, TypedTextAndEnterReachTheFinishFunction)
{
    XvfbServer server;
    if (server.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    ScopedEnv display("DISPLAY", server.Name());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    // Neither the renderer nor the window surface loads an OpenGL driver.
    ScopedEnv renderer("SDL_RENDER_DRIVER", "software");
    ScopedEnv framebuffer("SDL_FRAMEBUFFER_ACCELERATION", "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    RecordingMessageBoxes boxes;
    Outcome outcome;
    TempFolder folder;
    {
        RunOnApplicationThread((folder / "Settings").c_str(), [&] { typeIntoField(server, outcome); });
    }
    SDL_Quit();
    std::lock_guard<std::mutex> lock(outcome.mutex);
    EXPECT_TRUE(outcome.finished.load());
    EXPECT_EQ(outcome.text, "> Hello, Plimo");
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(outcome.onMainThread);
    // Each character reports its key and then its character.
    EXPECT_GE(outcome.changes.load(), 2 * 14);
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
