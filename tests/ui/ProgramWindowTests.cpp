// The plimo program on a private Xvfb server: its window opens with its title and X11
// class, shows what it drew (a screenshot is written for a person to look at), and closing
// it ends the program with status 0; on SDL's dummy driver its quit request ends it too.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

using testing_support::ChildProcess;
using testing_support::TempFolder;
using testing_support::XvfbServer;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";

std::vector<std::string> withSanitizerEnvironment(std::vector<std::string> environment)
{
    for (const std::string& variable : testing_support::ProgramSanitizerEnvironment())
        environment.push_back(variable);
    return environment;
}

bool isWhite(XImage* image, int x, int y)
{
    return (XGetPixel(image, x, y) & 0xFFFFFF) == 0xFFFFFF;
}

TEST(ProgramWindow, OpensWithItsTitleDrawsAndQuitsWhenClosed)
{
    XvfbServer server;
    if (server.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    TempFolder home;
    chmod(home.Path().c_str(), 0700);
    // The X11, D-Bus and GL libraries keep some allocations until the process ends; a
    // sanitizer build must not turn them into an exit status (the dummy-driver test below
    // keeps leak checking on).
    ChildProcess program({PLIMO_PROGRAM},
        withSanitizerEnvironment({"DISPLAY=" + server.Name(), "HOME=" + home.Path(),
            "XDG_RUNTIME_DIR=" + home.Path(), "XDG_CONFIG_HOME=" + home / "config",
            "PATH=/usr/bin:/bin", "LSAN_OPTIONS=detect_leaks=0"}));
    ASSERT_GT(program.Pid(), 0);
    Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    testing_support::IgnoreXErrors();
    // SDL may replace its first X window when it sets up the renderer: the window is the
    // one that is shown.
    Window window = 0;
    XWindowAttributes attributes{};
    WaitUntil([&] { return (window = testing_support::FindShownWindow(display, kTitle, &attributes)) != 0; },
        10000);
    ASSERT_NE(window, 0u) << "no window titled \"" << kTitle << "\" is shown";
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 500);

    XClassHint hint{};
    ASSERT_NE(XGetClassHint(display, window, &hint), 0);
    EXPECT_STREQ(hint.res_class, "Plimo");
    EXPECT_STREQ(hint.res_name, "Plimo");
    XFree(hint.res_name);
    XFree(hint.res_class);

    // Paint the window white behind the program's back: the exposure makes it draw its
    // window (its dark top bar and list) again.
    XSetWindowBackground(display, window, WhitePixel(display, DefaultScreen(display)));
    XClearArea(display, window, 0, 0, 0, 0, True);
    XFlush(display);
    XImage* image = nullptr;
    WaitUntil([&] {
        if (image != nullptr)
            XDestroyImage(image);
        image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
            unsigned(attributes.height), AllPlanes, ZPixmap);
        return image != nullptr && !isWhite(image, 5, 5)
            && !isWhite(image, image->width - 5, image->height - 5);
    }, 3000);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(isWhite(image, 5, 5)) << "the window was not drawn again";
    EXPECT_FALSE(isWhite(image, image->width - 5, image->height - 5));
    std::vector<uint8_t> rgb;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            rgb.push_back(uint8_t(pixel >> 16));
            rgb.push_back(uint8_t(pixel >> 8));
            rgb.push_back(uint8_t(pixel));
        }
    }
    std::string shot = std::string(getenv("PLIMO_SCREENSHOT") ? getenv("PLIMO_SCREENSHOT")
                                                              : (home / "window.png").c_str());
    EXPECT_NE(stbi_write_png(shot.c_str(), image->width, image->height, 3, rgb.data(),
                  image->width * 3), 0);
    XDestroyImage(image);

    testing_support::AskToClose(display, window);
    XCloseDisplay(display);
    EXPECT_EQ(program.Wait(10000), 0);
}

// On SDL's dummy video driver no window can be closed from outside; SIGTERM is SDL's quit
// request, which closes the program's windows, and their quit ends the program cleanly:
// status 0 and the settings written on the way out.
TEST(ProgramWindow, QuitRequestEndsTheProgramOnTheDummyDriver)
{
    TempFolder home;
    chmod(home.Path().c_str(), 0700);
    ChildProcess program({PLIMO_PROGRAM},
        withSanitizerEnvironment({"SDL_VIDEODRIVER=dummy", "HOME=" + home.Path(),
            "XDG_RUNTIME_DIR=" + home.Path(), "XDG_CONFIG_HOME=" + home / "config",
            "PATH=/usr/bin:/bin"}));
    ASSERT_GT(program.Pid(), 0);
    // The instance socket is made after SDL started and before the window opens.
    const std::string socket = home / "plimo/mutex.Plimo";
    WaitUntil([&] { return access(socket.c_str(), F_OK) == 0; });
    ASSERT_EQ(access(socket.c_str(), F_OK), 0) << "the program did not start";
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.Wait(10000), 0);
    EXPECT_EQ(access((home / "Documents/Plimo/Settings/settings").c_str(), F_OK), 0);
}

} // namespace
