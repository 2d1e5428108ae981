// The flying text field in a real SDL window on a private Xvfb server: text typed with
// xdotool reaches the field through SDL's key and text events, a click places the caret,
// Enter delivers the text to the finish function, and a screenshot of the field is written for a person to look at
// (flying-text.png beside the test program).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/SystemTime.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "ui/PApplication.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/UIWindowSDL.h"

// SDL's X11 driver and the D-Bus library it starts keep a few allocations past SDL_Quit
// (two of them with stacks that end in the sanitizer's own library); the address
// sanitizer's leak check leaves them out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libdbus-1\nleak:libasan.so\n";
}

namespace {

struct Outcome {
    std::mutex mutex;
    std::string text;
    bool accepted = false;
    bool onMainThread = false;
    std::atomic<bool> finished{false};
    std::atomic<int32> changes{0};
};

// Runs on the "APP" thread while the test's thread runs the main loop.
void typeIntoField(const X11Application& app, Outcome& outcome)
{
    auto* window = new UIWindowSDL(PRect(40, 40, 440, 200), "field", "Flying text", 0, 0, nullptr,
        PApplication::Current());
    window->Show();
    // Without a window manager the window gets the focus only when asked.
    EXPECT_EQ(app.Command({"xdotool", "search", "--sync", "--name", "^Flying text$", "windowfocus",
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
    EXPECT_EQ(app.Command({"xdotool", "type", "--delay", "30", "Hello, Plimo"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return window->FlyingText() == PString("Hello, Plimo"); }))
        << window->FlyingText().String();
    // A click at the field's left end puts the caret before the text.
    EXPECT_EQ(app.Command({"xdotool", "search", "--name", "^Flying text$", "mousemove", "--window",
                  "%1", "21", "32", "click", "1"}),
        0);
    EXPECT_EQ(app.Command({"xdotool", "type", "--delay", "30", "> "}), 0);
    EXPECT_TRUE(WaitUntil([&] { return window->FlyingText() == PString("> Hello, Plimo"); }))
        << window->FlyingText().String();
    Snooze(200000); // a frame or two for the screenshot
    EXPECT_TRUE(app.Screenshot("Flying text", "flying-text"));
    EXPECT_EQ(app.Command({"xdotool", "key", "Return"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return outcome.finished.load(); }));
    EXPECT_TRUE(CloseProgramWindow(window));
}

TEST(FlyingTextOnX11, TypedTextAndEnterReachTheFinishFunction)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    Outcome outcome;
    app.Run([&] { typeIntoField(app, outcome); });
    std::lock_guard<std::mutex> lock(outcome.mutex);
    EXPECT_TRUE(outcome.finished.load());
    EXPECT_EQ(outcome.text, "> Hello, Plimo");
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(outcome.onMainThread);
    // Each character reports its key and then its character.
    EXPECT_GE(outcome.changes.load(), 2 * 14);
    EXPECT_TRUE(app.Boxes().Boxes().empty());
}

} // namespace
