// The plimo program on a private Xvfb server, driven from outside as a user drives it.
#include "tests/app/ProgramX11Session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/SettingsFile.h"
#include "tests/support/PicturePath.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/WaitUntil.h"

namespace {

// ProgramWindows finds the program's windows by this title, so Start sees none when the program
// titles them otherwise.
constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
// Together with kStillPolls this sets the shortest still period: 6 polls of 100 ms, so a
// WaitForStill that does not time out takes at least 600 ms.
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

// The home and the server exist before the body runs, as members. When the server has no name or
// cannot be reached, fDisplay stays null and Started() answers false.
ProgramX11Session::ProgramX11Session(const std::string& screen) : fServer(screen)
{
    testing_support::PrepareProgramHome(fHome.Path());
    if (fServer.Name().empty())
        return;
    fDisplay = XOpenDisplay(fServer.Name().c_str());
    // Xlib's default error handler ends the process, and a program window may vanish between being
    // listed and being grabbed.
    testing_support::IgnoreXErrors();
}

ProgramX11Session::~ProgramX11Session()
{
    // The server's clients go first, then the test's own connection. The server and after it the
    // home folder follow as members, in reverse order of declaration.
    fProgram.reset();
    fWindowManager.reset();
    if (fDisplay != nullptr)
        XCloseDisplay(fDisplay);
}

std::vector<std::string> ProgramX11Session::Environment() const
{
    // The machine's own search path: the verb editor's programs menu lists its programs.
    const char* path = std::getenv("PATH");
    std::vector<std::string> environment =
        testing_support::ProgramEnvironment(fHome.Path(), fServer.Name(), path != nullptr ? path : "/usr/bin:/bin");
    for (const std::string& assignment : fEnvironment) {
        // The name keeps its '=', so "PATH=/x" looks for "PATH=" and does not match a variable
        // that merely begins with PATH. Each assignment must therefore contain a '='.
        const std::string name = assignment.substr(0, assignment.find('=') + 1);
        const auto same = std::find_if(environment.begin(), environment.end(),
            [&](const std::string& variable) { return variable.compare(0, name.size(), name) == 0; });
        if (same != environment.end())
            *same = assignment;
        else
            environment.push_back(assignment);
    }
    return environment;
}

bool ProgramX11Session::StartWindowManager()
{
    if (fDisplay == nullptr)
        return false;
    fWindowManager = std::make_unique<testing_support::WindowManager>(fServer.Name(), fHome / "wm");
    return fWindowManager->Running();
}

bool ProgramX11Session::Launch(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {PLIMO_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    fProgram = std::make_unique<testing_support::ChildProcess>(argv, Environment());
    // No window is driven until the test calls DriveWindow; until then Quit only waits and asks no
    // window to close.
    fWindow = 0;
    return fProgram->Pid() > 0;
}

// True means that xdotool accepted the request; the window may still have its old size, so wait
// for the picture before measuring it.
bool ProgramX11Session::ResizeWindow(int width, int height)
{
    return xdotool({"windowsize", windowId(), std::to_string(width), std::to_string(height)});
}

int ProgramX11Session::StartAgain(const std::vector<std::string>& arguments, int timeoutMilliseconds)
{
    std::vector<std::string> argv = {PLIMO_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // A local child, so fProgram and fWindow go on naming the first start. It gets the same home
    // and display as that one.
    testing_support::ChildProcess second(argv, Environment());
    return second.Wait(timeoutMilliseconds);
}

int ProgramX11Session::WaitForExit(int timeoutMilliseconds)
{
    if (!fProgram)
        return -1;
    const int status = fProgram->Wait(timeoutMilliseconds);
    // After a timeout the program still runs, so its window stays the driven one and a later Quit
    // can still ask it to close.
    if (status != -1)
        fWindow = 0;
    return status;
}

// Needs windows to be at least 1, because the last shown window is taken as the driven one.
bool ProgramX11Session::Start(const std::vector<std::string>& arguments, size_t windows, int width, int height)
{
    std::vector<std::string> argv = {PLIMO_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    fProgram = std::make_unique<testing_support::ChildProcess>(argv, Environment());
    fWindow = 0;
    std::vector<Window> shown;
    // An ended program also stops the wait, so an early exit does not cost the full minute.
    // Wait(0) only looks.
    WaitUntil([&] {
        shown = ProgramWindows();
        return shown.size() >= windows || fProgram->Wait(0) != -1;
    }, 60000);
    // More windows than asked for fail as well as fewer.
    if (shown.size() != windows)
        return false;
    // The windows are closed once they are drawn: the program has finished opening them.
    for (Window window : shown)
        WaitForStill(window);
    // ProgramWindows sorts by id, so the last entry is the window made last.
    fWindow = shown.back();
    for (size_t i = 0; i + 1 < shown.size(); i++)
        testing_support::AskToClose(fDisplay, shown[i]);
    WaitUntil([this] { return ProgramWindows().size() <= 1; }, 60000);
    const WindowPicture before = WaitForStill(fWindow);
    if (before.width != width || before.height != height) {
        if (!xdotool({"windowsize", windowId(), std::to_string(width), std::to_string(height)}))
            return false;
        const Clock::time_point resized = Clock::now();
        // The old size may hold still for a while before the resize takes effect, so one still
        // picture proves nothing and the size is checked again after each wait.
        while (!timedOut(resized, 30000)) {
            const WindowPicture now = WaitForStill(fWindow);
            if (now.width == width && now.height == height)
                break;
        }
    }
    const WindowPicture drawn = WaitForStill(fWindow);
    return ProgramWindows().size() == 1 && drawn.width == width && drawn.height == height;
}

// Unlike WaitForExit, this forgets the window even when the program outlasts the timeout, so a
// second Quit waits without asking again.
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

// Reads what is on disk: a change the program has not yet written does not show. An unreadable
// file gives an empty message.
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
    return fServer.Xdotool(arguments) == 0;
}

bool ProgramX11Session::MoveTo(int x, int y)
{
    return MoveTo(fWindow, x, y);
}

bool ProgramX11Session::MoveTo(Window window, int x, int y)
{
    return xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
}

bool ProgramX11Session::ClickHere(int button, int times)
{
    return xdotool({"click", "--repeat", std::to_string(times), "--delay", "30", std::to_string(button)});
}

bool ProgramX11Session::WheelWith(const std::string& modifier, int x, int y, int notches)
{
    if (!MoveTo(x, y) || !xdotool({"keydown", modifier}))
        return false;
    const bool turned = ClickHere(5, notches);
    // The key is released first in the condition, so a failed click cannot skip it and leave the
    // modifier held for later input.
    return xdotool({"keyup", modifier}) && turned;
}

bool ProgramX11Session::Drag(int fromX, int fromY, int toX, int toY)
{
    constexpr int kSteps = 8;
    if (!MoveTo(fromX, fromY) || !xdotool({"mousedown", "1"}))
        return false;
    bool moved = true;
    // Multiplying before dividing makes the last step land exactly on the target: from 10 to 30
    // the steps are 12, 15, 17, 20, 22, 25, 27, 30. The pause lets the program see separate
    // movements.
    for (int step = 1; step <= kSteps && moved; step++)
        moved = MoveTo(fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps)
            && xdotool({"sleep", "0.05"});
    // The button is let go even when a move failed.
    return xdotool({"mouseup", "1"}) && moved;
}

bool ProgramX11Session::Click(int x, int y, int button)
{
    // The move comes first and on its own, so the window has seen the pointer arrive
    // before the press.
    return MoveTo(x, y) && ClickHere(button);
}

bool ProgramX11Session::ClickWith(const std::string& modifier, int x, int y, int button)
{
    if (!MoveTo(x, y) || !xdotool({"keydown", modifier}))
        return false;
    const bool clicked = ClickHere(button);
    return xdotool({"keyup", modifier}) && clicked;
}

bool ProgramX11Session::Key(const std::string& key, int times)
{
    return xdotool({"key", "--clearmodifiers", "--repeat", std::to_string(times), "--repeat-delay", "2", key});
}

bool ProgramX11Session::Type(const std::string& text)
{
    return xdotool({"type", "--delay", "40", text});
}

WindowPicture ProgramX11Session::Grab(Window window) const
{
    return testing_support::GrabWindow(fDisplay, window);
}

WindowPicture ProgramX11Session::WaitForStill(Window window, int timeoutMilliseconds) const
{
    const Clock::time_point start = Clock::now();
    WindowPicture last = Grab(window);
    for (int same = 0; same < kStillPolls && !timedOut(start, timeoutMilliseconds);) {
        sleepMs(kPollMilliseconds);
        WindowPicture now = Grab(window);
        // Any difference or an empty picture restarts the count. On a timeout the last picture is
        // returned all the same, so callers check it themselves.
        same = now == last && !now.pixels.empty() ? same + 1 : 0;
        last = std::move(now);
    }
    return last;
}

WindowPicture ProgramX11Session::WaitForChange(const WindowPicture& before, int timeoutMilliseconds) const
{
    return WaitForChange(fWindow, before, timeoutMilliseconds);
}

// The timeout applies to the change and again to the stillness, so a call can take about twice as
// long. The result is the settled picture, not the first one that differed.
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
    std::vector<Window> found = testing_support::ShownWindows(fDisplay, title);
    // Window ids grow as windows are made; the stacking order changes as they are raised.
    std::sort(found.begin(), found.end());
    return found;
}

bool ProgramX11Session::WaitForPicture(Window window, const std::function<bool(const WindowPicture&)>& test,
    int timeoutMilliseconds) const
{
    const Clock::time_point start = Clock::now();
    // The picture is tested before the time is checked, so even a zero timeout gets one try. The
    // test never receives an empty picture.
    for (;;) {
        const WindowPicture picture = Grab(window);
        if (!picture.pixels.empty() && test(picture))
            return true;
        if (timedOut(start, timeoutMilliseconds))
            return false;
        sleepMs(kPollMilliseconds);
    }
}

bool ProgramX11Session::WaitForShown(const char* title, size_t count, int timeoutMilliseconds) const
{
    // The count must match exactly, so 0 waits until the windows are gone, as for a closing menu.
    return WaitUntil([&] { return ShownWindows(title).size() == count; }, timeoutMilliseconds);
}

bool ProgramX11Session::Screenshot(const std::string& name) const
{
    return fServer.SaveScreenshot(fWindow, testing_support::PicturePath(name + ".png"), fHome.Path());
}

bool ProgramX11Session::ScreenshotOfScreen(const std::string& name) const
{
    // Window 0 stands for the whole screen, so Screenshot takes the screen too while no window is
    // driven.
    return fServer.SaveScreenshot(0, testing_support::PicturePath(name + ".png"), fHome.Path());
}
