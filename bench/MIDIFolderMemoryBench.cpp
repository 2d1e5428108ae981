// The memory of the plimo program on a private Xvfb server while a user scrolls a folder of
// 5,000 MIDI files in the "MIDI preview" columns (a Content column whose cells show each file's
// notes): copies of the files of openttd-openmsx and planetblupi-music-midi and generated
// files of chord tracks. Its resident memory and the heap in use (mallinfo2, read through gdb
// where gdb can attach) at five moments: the window shown on the folder, its first page of
// previews drawn, after Page Down to the end (each page drawn before the next key), after
// Page Up back to the top, and a while after leaving the folder for its parent. Counters in
// MB, and the bytes kept per previewed row (what the two passes added, by the rows they
// showed). Run: build/release/bench/midi_folder_memory_bench.
#include <benchmark/benchmark.h>

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/MidiFileBytes.h"
#include "bench/OpenMSXFiles.h"
#include "tests/app/ProgramX11Session.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/editor/MIDIPreviewPreset.h"
#include "tests/support/TempFolder.h"

namespace {

using editor_tests::LastStateFile;
using editor_tests::SavedWindow;
using editor_tests::StateRecord;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr const char* kPlanetBlupiFolder = "/usr/share/planetblupi/music";
constexpr int kFileCount = 5000;
constexpr int kWidth = 1240;
constexpr int kHeight = 900;
// Rows of the preset are 69 pixels high under a header: a page shows about twelve.
constexpr int kRowsPerPage = 12;

// The folder's files: the packages' files and generated ones of 200 to 5,000 notes, in turn.
void fillFolder(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> sources;
    for (const char* packaged : {kOpenMSXFolder, kPlanetBlupiFolder}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(packaged, error))
            if (entry.path().extension() == ".mid")
                sources.push_back(entry.path());
    }
    std::vector<std::vector<uint8_t>> generated;
    for (int notes : {200, 800, 2000, 5000})
        generated.push_back(MakeChordTracksMidiFile(notes, 4));
    const size_t kinds = sources.size() + generated.size();
    for (int i = 0; i < kFileCount; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "/%05d", i);
        const size_t kind = size_t(i) % kinds;
        if (kind < sources.size()) {
            std::filesystem::copy_file(sources[kind], folder + name + "-" + sources[kind].filename().string());
        } else {
            const std::vector<uint8_t>& bytes = generated[kind - sources.size()];
            std::ofstream(folder + name + "-chords.mid", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    // As the files of a folder the user opens: written a while ago, not this second.
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::last_write_time(entry.path(), written);
    sync();
}

int64 residentBytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return -1;
}

// The heap in use (small blocks and mapped ones) as glibc's mallinfo2 counts it, asked through
// gdb; -1 where gdb is missing or cannot attach.
int64 heapInUse(pid_t pid)
{
    const std::string command = "gdb -q -batch -p " + std::to_string(pid)
        + " -ex 'p mallinfo2().uordblks + mallinfo2().hblkhd' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char line[512];
    int64 bytes = -1;
    while (fgets(line, sizeof line, pipe) != nullptr) {
        long long value = 0;
        if (std::sscanf(line, "$1 = %lld", &value) == 1)
            bytes = value;
    }
    pclose(pipe);
    return bytes;
}

// Past this the run stops, so that a program that keeps every preview cannot take the
// machine's memory.
constexpr int64 kResidentLimit = int64(4) << 30;

// Waits until the window's picture holds still across two seconds (every shown row's values
// and previews delivered); false when it kept changing for two minutes or the program grew
// past the limit.
bool settle(ProgramX11Session& program, pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline && residentBytes(pid) <= kResidentLimit) {
        const WindowPicture still = program.WaitForStill(program.ProgramWindow(), 10000);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if (program.Grab().pixels == still.pixels)
            return true;
    }
    return false;
}

// Pages stepped with the key, each drawn before the next; false when the program grew past
// the limit.
bool stepPages(ProgramX11Session& program, pid_t pid, const char* key, int pages)
{
    for (int page = 0; page < pages; page++) {
        const WindowPicture before = program.Grab();
        program.Key(key);
        program.WaitForChange(before, 5000);
        if (residentBytes(pid) > kResidentLimit)
            return false;
    }
    return true;
}

void BM_MIDIFolderMemoryWhileScrolling(benchmark::State& state)
{
    for (auto _ : state) {
        ProgramX11Session program("1280x1024x24");
        if (!program.Started()) {
            state.SkipWithError("Xvfb could not be started");
            return;
        }
        const std::string music = program.Home() / "Music";
        const std::string folder = music + "/midi";
        fillFolder(folder);
        std::filesystem::create_directories(music + "/other");
        WriteMIDIPreviewPreset(program.DataFolder() + "/ColumnsPresets");
        testing_support::WriteFile(program.DataFolder() + "/Settings/last_state",
            LastStateFile({StateRecord(SavedWindow{20, 20, kWidth, kHeight, false, {folder}, false})}));
        program.SetEnvironment({"SDL_AUDIODRIVER=dummy"});
        if (!program.Launch({}) || !program.WaitForShown(kTitle, 1, 60000)) {
            state.SkipWithError("the program's window did not come");
            return;
        }
        const pid_t pid = program.ProgramPid();
        program.DriveWindow(program.ProgramWindows().front());
        struct Moment {
            const char* name;
            int64 resident;
            int64 heap;
        };
        std::vector<Moment> moments;
        const auto measure = [&](const char* name) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            moments.push_back({name, residentBytes(pid), heapInUse(pid)});
        };
        const auto report = [&] {
            for (const Moment& moment : moments) {
                std::fprintf(stderr, "%-12s resident %8.1f MB  heap in use %8.1f MB\n", moment.name,
                    double(moment.resident) / 1e6, double(moment.heap) / 1e6);
                state.counters[std::string("rss_mb_") + moment.name] = double(moment.resident) / 1e6;
                state.counters[std::string("heap_mb_") + moment.name] = double(moment.heap) / 1e6;
            }
        };
        measure("open");
        if (!settle(program, pid)) {
            measure("stopped");
            report();
            state.SkipWithError("the first page did not settle below 4 GiB");
            return;
        }
        measure("first_page");
        const int pages = kFileCount / kRowsPerPage + 2;
        program.Click(kWidth / 2, 100);
        const struct {
            const char* key;
            const char* moment;
        } passes[] = {{"Next", "one_pass"}, {"Prior", "two_passes"}};
        for (const auto& pass : passes) {
            if (moments.back().resident > kResidentLimit || !stepPages(program, pid, pass.key, pages)) {
                measure("stopped");
                report();
                state.SkipWithError("the program grew past 4 GiB");
                return;
            }
            measure(pass.moment);
        }
        program.Key("ctrl+Up");
        program.WaitForStill(program.ProgramWindow(), 30000);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        measure("left");
        report();
        state.counters["kept_bytes_per_row"] =
            double(moments[3].resident - moments[1].resident) / double(2 * kFileCount);
        program.Quit();
    }
}

} // namespace

BENCHMARK(BM_MIDIFolderMemoryWhileScrolling)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
