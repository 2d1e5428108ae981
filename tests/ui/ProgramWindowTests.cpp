// The plimo program on a private Xvfb server: its window opens with its title and X11
// class, shows what it drew (a screenshot is written for a person to look at), and closing
// it ends the program with status 0; on SDL's dummy driver its quit request ends it too.
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"

extern char** environ;

namespace {

using testing_support::TempFolder;
using testing_support::XvfbServer;

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Waits up to the timeout; the exit status, or -1 when the process did not end.
int waitFor(pid_t pid, std::chrono::milliseconds timeout)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// The program under test; killed when the test leaves early.
class Program {
public:
    explicit Program(const std::vector<std::string>& environment)
        : fPid(spawn({PLIMO_PROGRAM}, environment))
    {
    }
    ~Program()
    {
        if (fPid > 0) {
            kill(fPid, SIGKILL);
            waitFor(fPid, std::chrono::seconds(5));
        }
    }
    pid_t Pid() const { return fPid; }
    // The exit status, or -1 when it did not end in time.
    int Wait(std::chrono::milliseconds timeout)
    {
        int status = waitFor(fPid, timeout);
        if (status >= 0)
            fPid = -1;
        return status;
    }

private:
    pid_t fPid;
};

// A window listed by XQueryTree may be gone before it is asked for its name (SDL makes
// short-lived helper windows); Xlib's default handler would end the test for that.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

Window findWindowByName(Display* display, const char* title)
{
    Window root = DefaultRootWindow(display);
    Window parent;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (strcmp(name, title) == 0)
                found = children[i];
            XFree(name);
        }
    }
    XFree(children);
    return found;
}

void closeWindow(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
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
    Program program({"DISPLAY=" + server.Name(), "HOME=" + home.Path(),
        "XDG_RUNTIME_DIR=" + home.Path(), "XDG_CONFIG_HOME=" + home / "config",
        "PATH=/usr/bin:/bin", "LSAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(program.Pid(), 0);
    Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(ignoreXErrors);
    // SDL may replace its first X window when it sets up the renderer: the window is the
    // one that is shown.
    Window window = 0;
    XWindowAttributes attributes{};
    for (int i = 0; i < 500; ++i) {
        window = findWindowByName(display, "Plimo v1.2.3 (x64)");
        if (window != 0 && XGetWindowAttributes(display, window, &attributes) != 0
            && attributes.map_state == IsViewable)
            break;
        window = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(window, 0u) << "no window titled \"Plimo v1.2.3 (x64)\" is shown";
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 500);

    XClassHint hint{};
    ASSERT_NE(XGetClassHint(display, window, &hint), 0);
    EXPECT_STREQ(hint.res_class, "TuneForge");
    XFree(hint.res_name);
    XFree(hint.res_class);

    // Paint the window white behind the program's back: the exposure makes it draw its
    // (black) root colour box again.
    XSetWindowBackground(display, window, WhitePixel(display, DefaultScreen(display)));
    XClearArea(display, window, 0, 0, 0, 0, True);
    XFlush(display);
    XImage* image = nullptr;
    for (int i = 0; i < 150; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (image != nullptr)
            XDestroyImage(image);
        image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
            unsigned(attributes.height), AllPlanes, ZPixmap);
        if (image != nullptr && (XGetPixel(image, 5, 5) & 0xFFFFFF) == 0
            && (XGetPixel(image, image->width - 5, image->height - 5) & 0xFFFFFF) == 0)
            break;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 5, 5) & 0xFFFFFF, 0u) << "the window was not drawn again";
    EXPECT_EQ(XGetPixel(image, image->width - 5, image->height - 5) & 0xFFFFFF, 0u);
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

    closeWindow(display, window);
    XCloseDisplay(display);
    EXPECT_EQ(program.Wait(std::chrono::seconds(10)), 0);
}

// On SDL's dummy video driver no window can be closed from outside; SIGTERM is SDL's quit
// request, which closes the program's windows, and their quit ends the program cleanly:
// status 0 and the settings written on the way out.
TEST(ProgramWindow, QuitRequestEndsTheProgramOnTheDummyDriver)
{
    TempFolder home;
    chmod(home.Path().c_str(), 0700);
    Program program({"SDL_VIDEODRIVER=dummy", "HOME=" + home.Path(),
        "XDG_RUNTIME_DIR=" + home.Path(), "XDG_CONFIG_HOME=" + home / "config",
        "PATH=/usr/bin:/bin"});
    ASSERT_GT(program.Pid(), 0);
    // The instance socket is made after SDL started and before the window opens.
    const std::string socket = home / "plimo/mutex.Plimo";
    for (int i = 0; i < 500 && access(socket.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(access(socket.c_str(), F_OK), 0) << "the program did not start";
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.Wait(std::chrono::seconds(10)), 0);
    EXPECT_EQ(access((home / "config/Plimo/Settings").c_str(), F_OK), 0);
}

} // namespace
