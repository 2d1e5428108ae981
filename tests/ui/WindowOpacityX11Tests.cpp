// A program window's opacity, set from the application thread, reaches its SDL window on
// a real X server (where SDL writes the window manager's opacity property).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>

#include "tests/ui/support/ApplicationScenario.h"
#include "tests/ui/support/X11Application.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"

namespace {

TEST(WindowOpacityOnX11, SetTransparencyReachesTheWindowAndIsClamped)
{
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    app.Run([&] {
        auto* window = new UIWindowSDL(PRect(20, 20, 220, 120), "faded", "Faded", 0, 0, nullptr,
            PApplication::Current());
        window->Show();
        ASSERT_TRUE(app.WaitForWindow("Faded"));
        std::atomic<float> seen{-1};
        // Main-thread functions run in order: this one sees what the setter did.
        const auto opacityBecomes = [&](float expected) {
            seen.store(-1);
            window->RunOnMainThread([&] {
                float opacity = -1;
                SDL_GetWindowOpacity(window->Window(), &opacity);
                seen.store(opacity);
            });
            return WaitUntil([&] { return seen.load() == expected; });
        };
        window->SetTransparency(0.5f);
        EXPECT_TRUE(opacityBecomes(0.5f)) << seen.load();
        window->SetTransparency(3.0f);
        EXPECT_TRUE(opacityBecomes(1.0f)) << seen.load();
        EXPECT_TRUE(CloseProgramWindow(window));
    });
}

} // namespace
