// Process start to the first frame plimo presents, on a private Xvfb server: a first start
// (a new home each time: the drives window and its welcome bubble) and a later start (the
// windows restored from "last_state"), beside doublecmd (package doublecmd-gtk) timed to
// its first mapped window. The root window is painted white first: a new window without a
// background of its own shows it until the program presents its first frame, so the first
// pixel in the middle of the window that is not white is the first frame. Each repetition
// times plimo's later start and doublecmd back to back; the median ratio is the figure.
#include <benchmark/benchmark.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace testing_support;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr const char* kDoubleCommander = "/usr/bin/doublecmd";

bool centrePainted(Display* display, Window window, const XWindowAttributes& attributes)
{
    XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1,
        1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const bool painted = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0xFFFFFF;
    XDestroyImage(image);
    return painted;
}

// A viewable top-level window, 0 when none is mapped yet.
Window anyShownWindow(Display* display)
{
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
            && attributes.width > 1)
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

struct Session {
    XvfbServer server;
    Display* display = nullptr;

    Session()
    {
        display = server.Name().empty() ? nullptr : XOpenDisplay(server.Name().c_str());
        if (display == nullptr)
            return;
        IgnoreXErrors();
        Window root = DefaultRootWindow(display);
        XSetWindowBackground(display, root, WhitePixel(display, DefaultScreen(display)));
        XClearWindow(display, root);
        XFlush(display);
    }
    ~Session()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    std::vector<std::string> environment(const TempFolder& home) const
    {
        return {"DISPLAY=" + server.Name(), "HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + home.Path(),
            "XDG_CONFIG_HOME=" + home / "config", "PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy"};
    }

    // Seconds from the start until the program shows what it waits for, or a negative value
    // after 20 s; the program is closed (or ended) afterwards.
    double time(const std::vector<std::string>& argv, const TempFolder& home, bool plimo)
    {
        const Clock::time_point start = Clock::now();
        ChildProcess program(argv, environment(home));
        double seconds = -1;
        Window window = 0;
        XWindowAttributes attributes{};
        while (program.Pid() > 0 && Clock::now() - start < std::chrono::seconds(20)) {
            if (plimo) {
                if (window == 0)
                    window = FindShownWindow(display, kTitle, &attributes);
                if (window != 0 && centrePainted(display, window, attributes))
                    seconds = std::chrono::duration<double>(Clock::now() - start).count();
            } else if ((window = anyShownWindow(display)) != 0) {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
            }
            if (seconds >= 0)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (plimo && window != 0) {
            AskToClose(display, window);
            program.Wait(10000);
        } else {
            kill(program.Pid(), SIGTERM);
            program.Wait(5000);
        }
        // The next program finds the screen empty.
        for (int i = 0; i < 400 && anyShownWindow(display) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return seconds;
    }
};

std::unique_ptr<TempFolder> newHome()
{
    auto home = std::make_unique<TempFolder>();
    chmod(home->Path().c_str(), 0700);
    return home;
}

void BM_FirstStartToFirstFrame(benchmark::State& state)
{
    Session session;
    if (session.display == nullptr) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TempFolder> home = newHome();
        state.ResumeTiming();
        const double seconds = session.time({PLIMO_PROGRAM}, *home, true);
        if (seconds < 0) {
            state.SkipWithError("no frame within 20 seconds");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A later start restores the window the first one left; doublecmd runs once untimed too,
// so both find their settings made.
void BM_LaterStartBesideDoubleCommander(benchmark::State& state)
{
    Session session;
    if (session.display == nullptr) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    const bool peer = access(kDoubleCommander, X_OK) == 0;
    std::unique_ptr<TempFolder> home = newHome();
    std::unique_ptr<TempFolder> peerHome = newHome();
    session.time({PLIMO_PROGRAM}, *home, true);
    if (peer)
        session.time({kDoubleCommander}, *peerHome, false);
    std::vector<double> ours, theirs, ratios;
    for (auto _ : state) {
        const double plimo = session.time({PLIMO_PROGRAM}, *home, true);
        const double doublecmd = peer ? session.time({kDoubleCommander}, *peerHome, false) : 0;
        if (plimo < 0 || doublecmd < 0) {
            state.SkipWithError("no window within 20 seconds");
            return;
        }
        state.SetIterationTime(plimo);
        ours.push_back(plimo);
        if (peer) {
            theirs.push_back(doublecmd);
            ratios.push_back(plimo / doublecmd);
        }
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["ours_ms"] = 1000 * median(ours);
    if (!peer) {
        state.SetLabel("doublecmd skipped: /usr/bin/doublecmd absent (package doublecmd-gtk)");
        return;
    }
    state.counters["doublecmd_ms"] = 1000 * median(theirs);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_LaterStartBesideDoubleCommander)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->ReportAggregatesOnly(false);

} // namespace

BENCHMARK_MAIN();
