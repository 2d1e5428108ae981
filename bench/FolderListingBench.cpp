// Listing a folder of 100,000 entries with full information beside
// `find DIR -maxdepth 1 -printf '%s %T@ %m\n'`, and sizing a tree of 100,000 files beside
// `du -s`. Each pair runs in one process, alternating (the order swaps every round), on
// fixtures made and synced to disk before any timing, after one untimed round of both. The
// counter "ratio" is the median of the rounds' ratios (ours / the tool's); "ours_ms" and
// "tool_ms" are the medians of each side. The fixtures are removed at the end.
// Run: build/release/bench/folder_listing_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/FolderReader.h"

namespace {

constexpr int kEntryCount = 100000;
constexpr int kTreeFolders = 200;
constexpr int kFilesPerFolder = 500;
constexpr int kRounds = 21;

struct Fixture {
    std::string root;
    std::string flat;  // 100,000 entries in one folder
    std::string tree;  // 200 folders of 500 files

    Fixture()
    {
        char pattern[] = "/tmp/plimo-bench-XXXXXX";
        root = mkdtemp(pattern);
        flat = root + "/flat";
        tree = root + "/tree";
        mkdir(flat.c_str(), 0755);
        mkdir(tree.c_str(), 0755);
        std::string block(3000, 'x');
        int flatFd = open(flat.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < kEntryCount; ++i)
            writeFile(flatFd, "Sample " + std::to_string(i) + (i % 3 ? ".wav" : ".mid"), block.substr(0, size_t(i % 3000)));
        close(flatFd);
        for (int d = 0; d < kTreeFolders; ++d) {
            std::string folder = tree + "/folder " + std::to_string(d);
            mkdir(folder.c_str(), 0755);
            int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            for (int i = 0; i < kFilesPerFolder; ++i)
                writeFile(fd, "take " + std::to_string(i) + ".wav", block.substr(0, size_t((i * 7) % 3000)));
            close(fd);
        }
        // Written back before timing, so that neither side pays for the other's dirty pages.
        sync();
    }
    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static void writeFile(int folderFd, const std::string& name, const std::string& contents)
    {
        int fd = openat(folderFd, name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            return;
        (void)!write(fd, contents.data(), contents.size());
        close(fd);
    }
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

// Runs a tool with an argument vector, its output discarded; false when it fails.
bool runTool(std::vector<std::string> arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::string locale = "LC_ALL=C";
    char* envp[] = {locale.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    bool ok = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp) == 0
        && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds one call took, or a negative value when it failed.
double timed(const std::function<bool()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return ok ? took.count() : -1.0;
}

// Alternates ours and the tool round by round; the benchmark's own time is ours.
void runBeside(benchmark::State& state, const std::function<bool()>& ours, const std::function<bool()>& tool)
{
    if (!ours() || !tool()) {
        state.SkipWithError("the untimed first round failed");
        return;
    }
    std::vector<double> oursTimes, toolTimes, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double oursTime, toolTime;
        if (oursFirst) {
            oursTime = timed(ours);
            toolTime = timed(tool);
        } else {
            toolTime = timed(tool);
            oursTime = timed(ours);
        }
        oursFirst = !oursFirst;
        if (oursTime < 0 || toolTime < 0) {
            state.SkipWithError("a round failed");
            return;
        }
        state.SetIterationTime(oursTime);
        oursTimes.push_back(oursTime);
        toolTimes.push_back(toolTime);
        ratios.push_back(oursTime / toolTime);
    }
    state.counters["ours_ms"] = median(oursTimes) * 1000.0;
    state.counters["tool_ms"] = median(toolTimes) * 1000.0;
    state.counters["ratio"] = median(ratios);
}

void BM_ReadFolderBesideFind(benchmark::State& state)
{
    const PString folder(fixture().flat);
    const bool typeNames = state.range(0) != 0;
    auto listing = [&] {
        TArray<FileInfo> entries;
        if (ReadFolderNative(folder, entries, nullptr, typeNames) != 0 || entries.Count() != kEntryCount)
            return false;
        benchmark::DoNotOptimize(entries.Items());
        return true;
    };
    auto find = [] { return runTool({"find", fixture().flat, "-maxdepth", "1", "-printf", "%s %T@ %m\n"}); };
    runBeside(state, listing, find);
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntryCount);
}

void BM_ComputeFolderSizeBesideDu(benchmark::State& state)
{
    const PString folder(fixture().tree);
    auto sizing = [&] {
        uint64 size = 0, onDisk = 0, files = 0, folders = 0;
        if (ComputeFolderSize(folder, size, onDisk, files, folders, nullptr) != P_OK
            || files != uint64(kTreeFolders) * kFilesPerFolder)
            return false;
        benchmark::DoNotOptimize(size);
        return true;
    };
    auto du = [] { return runTool({"du", "-s", fixture().tree}); };
    runBeside(state, sizing, du);
    state.SetItemsProcessed(int64_t(state.iterations()) * kTreeFolders * kFilesPerFolder);
}

} // namespace

// Argument 1 also asks each file's type name.
BENCHMARK(BM_ReadFolderBesideFind)->Arg(0)->Arg(1)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeFolderSizeBesideDu)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
