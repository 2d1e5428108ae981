// Process start to the first frame plimo presents, on a private Xvfb server (the median of
// the repetitions is the figure). The root window is painted white first: a new window
// without a background of its own shows it until the program presents its black root
// colour box, so the first black pixel in the middle of the window is the first frame.
#include <benchmark/benchmark.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>
#include <chrono>
#include <thread>
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace testing_support;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";

bool centreIsBlack(Display* display, Window window, const XWindowAttributes& attributes)
{
    XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1,
        1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const bool black = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0;
    XDestroyImage(image);
    return black;
}

// Seconds from the start until the first frame, or a negative value after 20 s; the
// program is closed afterwards.
double startToFirstFrame(Display* display, const XvfbServer& server, const TempFolder& home)
{
    const Clock::time_point start = Clock::now();
    ChildProcess program({PLIMO_PROGRAM},
        {"DISPLAY=" + server.Name(), "HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + home.Path(),
            "XDG_CONFIG_HOME=" + home / "config", "PATH=/usr/bin:/bin"});
    double seconds = -1;
    Window window = 0;
    XWindowAttributes attributes{};
    while (program.Pid() > 0 && Clock::now() - start < std::chrono::seconds(20)) {
        if (window == 0)
            window = FindShownWindow(display, kTitle, &attributes);
        if (window != 0 && centreIsBlack(display, window, attributes)) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (window != 0)
        AskToClose(display, window);
    program.Wait(10000);
    return seconds;
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    XvfbServer server;
    Display* display = server.Name().empty() ? nullptr : XOpenDisplay(server.Name().c_str());
    if (display == nullptr) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    IgnoreXErrors();
    Window root = DefaultRootWindow(display);
    XSetWindowBackground(display, root, WhitePixel(display, DefaultScreen(display)));
    XClearWindow(display, root);
    XFlush(display);
    TempFolder home;
    chmod(home.Path().c_str(), 0700);
    for (auto _ : state) {
        const double seconds = startToFirstFrame(display, server, home);
        if (seconds < 0) {
            state.SkipWithError("no frame within 20 seconds");
            break;
        }
        state.SetIterationTime(seconds);
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_StartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
