// Process start to the first frame plimo presents, on a private Xvfb server: a first start
// (a new home each time: the drives window and its welcome bubble) and a later start (the
// windows restored from "last_state"), beside doublecmd (package doublecmd-gtk) timed to
// its first mapped window. The root window is painted white first: a new window without a
// background of its own shows it until the program presents its first frame, so the first
// pixel in the middle of the window that is not white is the first frame. And the start of
// plimo on a restored window whose tab shows a folder of 100,000 files (made and synced
// before timing) to the first row of its list, beside `ls -l FOLDER | head -1` to the line
// head prints. And the engine's libraries loaded as the start loads them (the shipped libraries
// beside the program, an empty data folder) with TimGM6mb's soundfont roster entry made (or
// restored) and its list imported, beside a later start to the first frame: what the loader
// adds to the start.
// The sides alternate after one untimed round of each; the median ratio of the rounds is the
// figure.
#include <benchmark/benchmark.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/midi/SF2Roster.h"
#include "audio/midi/SoundfontSynth.h"
#include "bench/BenchFolders.h"
#include "extract/EngineDatabases.h"
#include "music/instruments/InstrumentDB.h"
#include "bench/PeerCompare.h"
#include "core/PMessage.h"
#include "tests/editor/LastStateFiles.h"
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
    // after 20 s; the program is closed (or ended) afterwards. plimo's window counts as shown
    // once shown() says so of it; another program's at its first mapped window.
    double time(const std::vector<std::string>& argv, const TempFolder& home, bool plimo,
        const std::function<bool(Display*, Window, const XWindowAttributes&)>& shown = centrePainted)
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
                if (window != 0 && shown(display, window, attributes))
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
            program.Wait(20000);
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

// Rounds of our side and a peer's, each timing itself (seconds, negative when it failed),
// after one untimed round of both; the side that goes first changes every round. Without a
// peer only ours runs. The counters: both sides' medians (the peer's under its name) and the
// median ratio of the rounds.
void alternateSides(benchmark::State& state, const std::function<double()>& ours, const std::function<double()>& peer,
    const std::string& peerName)
{
    if (ours() < 0 || (peer && peer() < 0)) {
        state.SkipWithError("the untimed first round failed (nothing shown within 20 seconds)");
        return;
    }
    std::vector<double> oursTimes, peerTimes, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double plimo = 0, other = 1;
        if (oursFirst || !peer) {
            plimo = ours();
            other = peer ? peer() : 1;
        } else {
            other = peer();
            plimo = ours();
        }
        oursFirst = !oursFirst;
        if (plimo < 0 || other < 0) {
            state.SkipWithError("a round failed (nothing shown within 20 seconds)");
            return;
        }
        state.SetIterationTime(plimo);
        oursTimes.push_back(plimo);
        peerTimes.push_back(other);
        ratios.push_back(plimo / other);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["ours_ms"] = 1000 * median(oursTimes);
    if (peer) {
        state.counters[peerName + "_ms"] = 1000 * median(peerTimes);
        state.counters["ratio"] = median(ratios);
    }
}

// A later start restores the window the first one left; doublecmd runs once untimed too,
// so both find their settings made.
void BM_LaterStartBesideDoubleCommander(benchmark::State& state)
{
    Session session;
    if (session.display == nullptr) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    std::unique_ptr<TempFolder> home = newHome();
    std::unique_ptr<TempFolder> peerHome = newHome();
    std::function<double()> doublecmd;
    if (access(kDoubleCommander, X_OK) == 0)
        doublecmd = [&] { return session.time({kDoubleCommander}, *peerHome, false); };
    else
        state.SetLabel("doublecmd skipped: /usr/bin/doublecmd absent (package doublecmd-gtk)");
    alternateSides(state, [&] { return session.time({PLIMO_PROGRAM}, *home, true); }, doublecmd, "doublecmd");
}
BENCHMARK(BM_LaterStartBesideDoubleCommander)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->ReportAggregatesOnly(false);

constexpr int32 kFolderEntries = 100000;

// Where the restored window (800 x 500, folder tree closed) draws the name of its list's
// first row: below the tab bar, the path bar and the column header.
constexpr int kFirstNameLeft = 40;
constexpr int kFirstNameTop = 78;
constexpr int kFirstNameWidth = 160;
constexpr int kFirstNameHeight = 20;

// The first row's name is drawn: light text over the list's dark row. Before the first
// frame the window shows the root's white, which has no dark pixels.
bool firstRowShown(Display* display, Window window, const XWindowAttributes&)
{
    const WindowPicture name = GrabArea(display, window, kFirstNameLeft, kFirstNameTop, kFirstNameWidth,
        kFirstNameHeight);
    int light = 0, dark = 0;
    for (uint32_t pixel : name.pixels) {
        const uint32_t red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
        light += std::min({red, green, blue}) >= 0xB0;
        dark += std::max({red, green, blue}) < 0x60;
    }
    return !name.pixels.empty() && light >= 40 && dark * 2 >= int(name.pixels.size());
}

// plimo restores one window whose tab shows the folder, each round from the home the
// previous round left (a later start, as every start of a user's but the first), beside
// `ls -l FOLDER | head -1` to the end of head.
void BM_FirstRowOfAHundredThousandFilesBesideLsHead(benchmark::State& state)
{
    Session session;
    if (session.display == nullptr) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    const SampleFolder folder(kFolderEntries);
    std::unique_ptr<TempFolder> home = newHome();
    editor_tests::SavedWindow window;
    window.treeOpen = false;
    window.tabs = {folder.path};
    std::filesystem::create_directories(*home / "Documents/Plimo/Settings");
    WriteFile(*home / "Documents/Plimo/Settings/last_state",
        editor_tests::LastStateFile({editor_tests::StateRecord(window)}));
    // ls sorts the names as bytes, as in the C locale; head ends after the first line (ls has
    // read, measured and sorted the whole folder by then, and ends at its next write).
    setenv("LC_ALL", "C", 1);
    alternateSides(state, [&] { return session.time({PLIMO_PROGRAM}, *home, true, firstRowShown); },
        [&] { return SecondsOfPipe({"ls", "-l", folder.path}, {"head", "-1"}, "/dev/null", "/dev/null"); },
        "ls_head");
}
BENCHMARK(BM_FirstRowOfAHundredThousandFilesBesideLsHead)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

constexpr const char* kTimGM6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Seconds of the engine's libraries loading from the program's folder and an empty data folder,
// with TimGM6mb added to the soundfont roster and its list imported; negative when that failed.
// The synthesiser exists before (the start makes it with the audio engine), with the roster
// the settings restored; the libraries are freed after the timing. A soundfont the roster
// knows is not loaded again: newSoundfont takes it out after each round, so each round loads
// it as the first start that finds it does.
double engineLoaderSeconds(SoundfontSynth& synth, const TempFolder& data, bool newSoundfont)
{
    const std::string program = std::filesystem::path(PLIMO_PROGRAM).parent_path().string();
    const Clock::time_point start = Clock::now();
    LoadEngineDatabases(program.c_str(), data.Path().c_str(), nullptr);
    SF2Roster roster(synth, InstrumentDB::Engine());
    const int32 presets = roster.AddNewSoundfont(kTimGM6mb);
    const bool imported = InstrumentDB::Engine()->ImportPath(kTimGM6mb, false);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (newSoundfont)
        roster.RemoveSoundfont(kTimGM6mb);
    FreeEngineDatabases();
    const bool added = presets == (newSoundfont ? 136 : 0) && synth.RosterPaths().size() == (newSoundfont ? 0u : 1u);
    return added && imported ? seconds : -1;
}

// Argument 1: the first start that finds TimGM6mb (the roster loads it to list its presets);
// 0: a later start, the roster restored from the settings.
void BM_EngineLoaderBesideTheStartToTheFirstFrame(benchmark::State& state)
{
    Session session;
    if (session.display == nullptr) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    if (access(kTimGM6mb, R_OK) != 0) {
        state.SkipWithError("no TimGM6mb (package timgm6mb-soundfont)");
        return;
    }
    const bool newSoundfont = state.range(0) != 0;
    std::unique_ptr<TempFolder> home = newHome();
    const TempFolder data;
    PMessage restored('sett');
    if (!newSoundfont) {
        // The first start wrote the soundfont's list into the data folder.
        SoundfontSynth first(1.0f, false, false, nullptr, 48000);
        engineLoaderSeconds(first, data, true);
        restored.AddString("path", kTimGM6mb);
    }
    SoundfontSynth synth(1.0f, false, false, &restored, 48000);
    alternateSides(state, [&] { return engineLoaderSeconds(synth, data, newSoundfont); },
        [&] { return session.time({PLIMO_PROGRAM}, *home, true); }, "first_frame");
}
BENCHMARK(BM_EngineLoaderBesideTheStartToTheFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

} // namespace

BENCHMARK_MAIN();
