// The plimo program on a private Xvfb server, driven from outside as a user drives it.
#include "tests/app/ProgramX11Session.h"

#include <X11/Xutil.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/SettingsFile.h"
#include "tests/support/X11Windows.h"

namespace {

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr int kPollMilliseconds = 100;
// A picture that stays the same over this many polls in a row holds still.
constexpr int kStillPolls = 6;

using Clock = std::chrono::steady_clock;

void sleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool timedOut(Clock::time_point start, int timeoutMilliseconds)
{
    return Clock::now() - start > std::chrono::milliseconds(timeoutMilliseconds);
}

} // namespace

int WindowPicture::CountDifferent(const WindowPicture& other, int left, int top, int right, int bottom) const
{
    if (other.width != width || other.height != height)
        return (right - left) * (bottom - top);
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, height); y++) {
        for (int x = std::max(left, 0); x < std::min(right, width); x++)
            count += At(x, y) != other.At(x, y) ? 1 : 0;
    }
    return count;
}

int WindowPicture::CountColour(uint32_t colour, int left, int top, int right, int bottom) const
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, height); y++) {
        for (int x = std::max(left, 0); x < std::min(right, width); x++)
            count += At(x, y) == colour ? 1 : 0;
    }
    return count;
}

ProgramX11Session::ProgramX11Session(const std::string& screen) : fServer(screen)
{
    chmod(fHome.Path().c_str(), 0700);
    std::filesystem::create_directories(DataFolder() + "/Settings");
    if (fServer.Name().empty())
        return;
    fDisplay = XOpenDisplay(fServer.Name().c_str());
    testing_support::IgnoreXErrors();
}

ProgramX11Session::~ProgramX11Session()
{
    fProgram.reset();
    if (fDisplay != nullptr)
        XCloseDisplay(fDisplay);
}

bool ProgramX11Session::Start(const std::vector<std::string>& arguments, size_t windows, int width, int height)
{
    std::vector<std::string> argv = {PLIMO_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {"HOME=" + fHome.Path(), "XDG_RUNTIME_DIR=" + fHome.Path(),
        "XDG_CONFIG_HOME=" + fHome / "config", std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"),
        "LSAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy", "DISPLAY=" + fServer.Name()};
    fProgram = std::make_unique<testing_support::ChildProcess>(argv, environment);
    fWindow = 0;
    std::vector<Window> shown;
    const Clock::time_point start = Clock::now();
    while (shown.size() < windows && !timedOut(start, 60000) && fProgram->Wait(0) == -1) {
        sleepMs(20);
        shown = ProgramWindows();
    }
    if (shown.size() != windows)
        return false;
    // The windows are closed once they are drawn: the program has finished opening them.
    for (Window window : shown)
        WaitForStill(window);
    fWindow = shown.back();
    for (size_t i = 0; i + 1 < shown.size(); i++)
        testing_support::AskToClose(fDisplay, shown[i]);
    while (ProgramWindows().size() > 1 && !timedOut(start, 60000))
        sleepMs(20);
    const WindowPicture before = WaitForStill(fWindow);
    if (before.width != width || before.height != height) {
        if (!xdotool({"windowsize", windowId(), std::to_string(width), std::to_string(height)}))
            return false;
        const Clock::time_point resized = Clock::now();
        while (!timedOut(resized, 30000)) {
            const WindowPicture now = WaitForStill(fWindow);
            if (now.width == width && now.height == height)
                break;
        }
    }
    const WindowPicture drawn = WaitForStill(fWindow);
    return ProgramWindows().size() == 1 && drawn.width == width && drawn.height == height;
}

int ProgramX11Session::Quit(int timeoutMilliseconds)
{
    if (!fProgram)
        return -1;
    if (fWindow != 0)
        testing_support::AskToClose(fDisplay, fWindow);
    const int status = fProgram->Wait(timeoutMilliseconds);
    fWindow = 0;
    return status;
}

PMessage ProgramX11Session::StoredContext() const
{
    PMessage settings, context;
    if (ReadSettingsFile(SettingsFile().c_str(), settings) == P_OK)
        settings.FindMessage("app_context", &context);
    return context;
}

std::string ProgramX11Session::windowId() const
{
    return std::to_string(fWindow);
}

bool ProgramX11Session::xdotool(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return fServer.Run(command) == 0;
}

bool ProgramX11Session::MoveTo(int x, int y)
{
    return xdotool({"mousemove", "--window", windowId(), std::to_string(x), std::to_string(y)});
}

bool ProgramX11Session::Click(int x, int y, int button)
{
    // The move comes first and on its own, so the window has seen the pointer arrive
    // before the press.
    return MoveTo(x, y) && xdotool({"click", std::to_string(button)});
}

bool ProgramX11Session::Key(const std::string& key)
{
    return xdotool({"key", "--clearmodifiers", key});
}

bool ProgramX11Session::Type(const std::string& text)
{
    return xdotool({"type", "--delay", "40", text});
}

WindowPicture ProgramX11Session::Grab(Window window) const
{
    WindowPicture picture;
    XWindowAttributes attributes{};
    if (window == 0 || XGetWindowAttributes(fDisplay, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return picture;
    XImage* image = XGetImage(fDisplay, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
        AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++)
            picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    }
    XDestroyImage(image);
    return picture;
}

WindowPicture ProgramX11Session::WaitForStill(Window window, int timeoutMilliseconds) const
{
    const Clock::time_point start = Clock::now();
    WindowPicture last = Grab(window);
    for (int same = 0; same < kStillPolls && !timedOut(start, timeoutMilliseconds);) {
        sleepMs(kPollMilliseconds);
        WindowPicture now = Grab(window);
        same = now == last && !now.pixels.empty() ? same + 1 : 0;
        last = std::move(now);
    }
    return last;
}

WindowPicture ProgramX11Session::WaitForChange(const WindowPicture& before, int timeoutMilliseconds) const
{
    return WaitForChange(fWindow, before, timeoutMilliseconds);
}

WindowPicture ProgramX11Session::WaitForChange(Window window, const WindowPicture& before, int timeoutMilliseconds) const
{
    const Clock::time_point start = Clock::now();
    while (Grab(window) == before) {
        if (timedOut(start, timeoutMilliseconds))
            return WindowPicture();
        sleepMs(kPollMilliseconds);
    }
    return WaitForStill(window, timeoutMilliseconds);
}

std::vector<Window> ProgramX11Session::ProgramWindows() const
{
    return ShownWindows(kTitle);
}

std::vector<Window> ProgramX11Session::ShownWindows(const char* title) const
{
    std::vector<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(fDisplay, DefaultRootWindow(fDisplay), &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned int i = 0; i < count; i++) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(fDisplay, children[i], &name) != 0 && name != nullptr) {
            if (std::string(name) == title && XGetWindowAttributes(fDisplay, children[i], &attributes) != 0
                && attributes.map_state == IsViewable)
                found.push_back(children[i]);
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    // Window ids grow as windows are made; the stacking order changes as they are raised.
    std::sort(found.begin(), found.end());
    return found;
}

bool ProgramX11Session::WaitForShown(const char* title, size_t count, int timeoutMilliseconds) const
{
    const Clock::time_point start = Clock::now();
    while (ShownWindows(title).size() != count) {
        if (timedOut(start, timeoutMilliseconds))
            return false;
        sleepMs(20);
    }
    return true;
}

bool ProgramX11Session::saveScreenshot(const std::string& windowArgument, const std::string& value,
    const std::string& name) const
{
    const std::string dump = fHome / (name + ".xwd");
    std::vector<std::string> command = {"xwd", windowArgument};
    if (!value.empty())
        command.push_back(value);
    command.insert(command.end(), {"-silent", "-out", dump});
    return fServer.Run(command) == 0 && fServer.Run({"convert", dump, name + ".png"}) == 0;
}

bool ProgramX11Session::Screenshot(const std::string& name) const
{
    return saveScreenshot("-id", windowId(), name);
}

bool ProgramX11Session::ScreenshotOfScreen(const std::string& name) const
{
    return saveScreenshot("-root", "", name);
}
