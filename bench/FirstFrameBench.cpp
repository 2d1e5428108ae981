// Process start to the first frame plimo presents, on a private Xvfb server: a first start
// (a new home each time: the drives window and its welcome bubble) and a later start (the
// windows restored from "last_state"), beside doublecmd (package doublecmd-gtk) timed to
// its first mapped window. The root window is painted white first: a new window without a
// background of its own shows it until the program presents its first frame, so the first
// pixel in the middle of the window that is not white is the first frame. And the start of
// plimo on a restored window whose tab shows a folder of 100,000 files (made and synced
// before timing) to the first row of its list, beside `ls -l FOLDER | head -1` to the line
// head prints; and started with a folder of 10,000, 100,000 or 1,000,000 files named on its
// command line, from a home that has started once before, to the first row of the folder's
// window beside the same, and until it is idle after opening that folder (its processor time
// read every 100 ms) beside `du -s FOLDER`. And the engine's libraries loaded as the start loads them (the shipped libraries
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
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/midi/SF2Roster.h"
#include "audio/midi/SoundfontSynth.h"
#include "bench/BenchFolders.h"
#include "bench/BesideTool.h"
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
        clearScreen();
    }
    // The root painted white again: a window mapped before its first frame shows what the
    // screen held there, which must not be the last program's rows.
    void clearScreen()
    {
        Window root = DefaultRootWindow(display);
        XSetWindowBackground(display, root, WhitePixel(display, DefaultScreen(display)));
        XClearWindow(display, root);
        XSync(display, False);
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
    // after limit seconds; the program is closed (or ended) afterwards. plimo counts as
    // shown once shown() says so of one of its windows; another program at its first mapped
    // window.
    double time(const std::vector<std::string>& argv, const TempFolder& home, bool plimo,
        const std::function<bool(Display*, Window, const XWindowAttributes&)>& shown = centrePainted,
        int limit = 20)
    {
        clearScreen();
        const Clock::time_point start = Clock::now();
        ChildProcess program(argv, environment(home));
        double seconds = -1;
        while (program.Pid() > 0 && Clock::now() - start < std::chrono::seconds(limit)) {
            if (plimo) {
                for (Window window : ShownWindows(display, kTitle)) {
                    XWindowAttributes attributes{};
                    if (seconds < 0 && XGetWindowAttributes(display, window, &attributes)
                        && shown(display, window, attributes))
                        seconds = std::chrono::duration<double>(Clock::now() - start).count();
                }
            } else if (anyShownWindow(display) != 0) {
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
            }
            if (seconds >= 0)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        close(program, plimo);
        return seconds;
    }

    // plimo is asked to close every window (the last one ends it, writing its state); any
    // other program is ended. The next program finds the screen empty.
    void close(ChildProcess& program, bool plimo)
    {
        const std::vector<Window> windows = plimo ? ShownWindows(display, kTitle) : std::vector<Window>();
        if (!windows.empty()) {
            for (Window window : windows)
                AskToClose(display, window);
            program.Wait(60000);
        } else {
            kill(program.Pid(), SIGTERM);
            program.Wait(5000);
        }
        for (int i = 0; i < 400 && anyShownWindow(display) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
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

// The first row's name is drawn: light text over the list's dark grey row. Before its first
// frame a window shows what the screen held (the root's white) or black while it is being
// made, neither of which counts: the text is not pure white and the row not black.
bool firstRowShown(Display* display, Window window, const XWindowAttributes&)
{
    const WindowPicture name = GrabArea(display, window, kFirstNameLeft, kFirstNameTop, kFirstNameWidth,
        kFirstNameHeight);
    int light = 0, row = 0;
    for (uint32_t pixel : name.pixels) {
        const uint32_t red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
        const uint32_t least = std::min({red, green, blue}), most = std::max({red, green, blue});
        light += least >= 0xB0 && (pixel & 0xFFFFFF) != 0xFFFFFF;
        row += most >= 0x20 && most < 0x60;
    }
    return !name.pixels.empty() && light >= 40 && row * 2 >= int(name.pixels.size());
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

// A home that has started once before: its last window showed an empty folder (its list
// draws no row, so the first row drawn is the named folder's), tree closed. Before every
// start the saved windows are put back as that start left them and the folder caches are
// cleared, so that every round opens the folder as new.
struct StartedHome {
    std::unique_ptr<TempFolder> home = newHome();
    std::string empty = *home / "Empty";

    StartedHome()
    {
        std::filesystem::create_directories(empty);
        std::filesystem::create_directories(*home / "Documents/Plimo/Settings");
    }
    void reset() const
    {
        editor_tests::SavedWindow window;
        window.treeOpen = false;
        window.tabs = {empty};
        WriteFile(*home / "Documents/Plimo/Settings/last_state",
            editor_tests::LastStateFile({editor_tests::StateRecord(window)}));
        std::error_code ignored;
        std::filesystem::remove_all(*home / "Documents/Plimo/FolderCache", ignored);
    }
};

// plimo started with the folder on its command line (it opens a window on it over the
// restored one) to the first row drawn, beside `ls -l FOLDER | head -1` (C locale: ls sorts
// the names as bytes), at 10,000, 100,000 and 1,000,000 files.
void BM_FirstRowOfAFolderNamedOnTheCommandLineBesideLsHead(benchmark::State& state)
{
    Session session;
    if (session.display == nullptr) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    const SampleFolder folder(int32(state.range(0)));
    const StartedHome started;
    setenv("LC_ALL", "C", 1);
    alternateSides(state,
        [&] {
            started.reset();
            return session.time({PLIMO_PROGRAM, folder.path}, *started.home, true, firstRowShown, 60);
        },
        [&] { return SecondsOfPipe({"ls", "-l", folder.path}, {"head", "-1"}, "/dev/null", "/dev/null"); },
        "ls_head");
}
BENCHMARK(BM_FirstRowOfAFolderNamedOnTheCommandLineBesideLsHead)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

// The processor seconds (user and system, every thread) the process has used so far; negative
// once it has ended.
double processorSecondsOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    uint64_t user = 0, system = 0;
    // After the name: state, then fields 4 to 13, then utime (14) and stime (15).
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        else if (i == 15)
            system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// Seconds from the start of plimo on the folder until it is idle: its processor time is read
// every 100 ms, and it is idle from the end of the last one-second stretch in which it used
// more than 5 % of one core. Watched until three seconds have passed without such a stretch
// (at most a minute); negative when the program ended early.
double idleSeconds(Session& session, const std::vector<std::string>& argv, const TempFolder& home)
{
    constexpr double kStretch = 1.0, kBusyShare = 0.05, kQuiet = 3.0, kLimit = 60.0;
    const Clock::time_point start = Clock::now();
    ChildProcess program(argv, session.environment(home));
    std::deque<std::pair<double, double>> samples; // (seconds since the start, processor seconds)
    double idleFrom = 0;
    bool ran = program.Pid() > 0;
    while (ran) {
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        const double used = processorSecondsOf(program.Pid());
        if (used < 0) {
            ran = false;
            break;
        }
        samples.emplace_back(now, used);
        // The stretch that ends now: from the latest sample at least a second old.
        while (samples.size() > 1 && now - samples[1].first >= kStretch)
            samples.pop_front();
        if (now - samples.front().first >= kStretch - 1e-3
            && used - samples.front().second > kBusyShare * (now - samples.front().first))
            idleFrom = now;
        if ((now - idleFrom >= kQuiet && now >= kQuiet) || now >= kLimit)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    session.close(program, true);
    return ran ? idleFrom : -1;
}

// plimo started on the folder, from the started home and with no cache of the folder (the
// default columns, chosen for it as for any new folder), until it is idle, beside
// `du -s FOLDER`, at 10,000, 100,000 and 1,000,000 files.
void BM_IdleAfterOpeningAFolderBesideDu(benchmark::State& state)
{
    Session session;
    if (session.display == nullptr) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    const SampleFolder folder(int32(state.range(0)));
    const StartedHome started;
    alternateSides(state,
        [&] {
            started.reset();
            return idleSeconds(session, {PLIMO_PROGRAM, folder.path}, *started.home);
        },
        [&] { return RunBesideTool({"du", "-s", folder.path}).wall; }, "du");
}
BENCHMARK(BM_IdleAfterOpeningAFolderBesideDu)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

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
