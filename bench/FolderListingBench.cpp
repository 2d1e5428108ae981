// Listing a folder of 100,000 entries with full information beside
// `find DIR -maxdepth 1 -printf '%s %T@ %m\n'`, and sizing a tree of 100,000 files beside
// `du -s`. Each pair runs in one process, alternating (the order swaps every round), on
// fixtures made and synced to disk before any timing, after one untimed round of both. The
// counter "ratio" is the median of the rounds' wall-time ratios (ours / the tool's) and
// "cpu_ratio" that of their processor times (user and system); "ours_ms" and "tool_ms" are
// the medians of each side's wall time. The fixtures are removed at the end.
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
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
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

double secondsOf(const struct timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Processor time (user and system) of the calling thread so far.
double threadProcessorSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

// One side's cost in one round: wall time and processor time, negative when it failed.
struct Cost {
    double wall = -1;
    double processor = -1;
};

// Runs a tool with an argument vector, its output discarded.
Cost runTool(std::vector<std::string> arguments)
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
    struct rusage usage;
    Cost cost;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp) == 0
        && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (ok) {
        cost.wall = took.count();
        cost.processor = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    }
    return cost;
}

// Our side of a round, measured the same way.
Cost runOurs(const std::function<bool()>& work)
{
    const double processorBefore = threadProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Cost cost;
    if (ok) {
        cost.wall = took.count();
        cost.processor = threadProcessorSeconds() - processorBefore;
    }
    return cost;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Alternates ours and the tool round by round; the benchmark's own time is ours. Wall time is
// what the user waits for; processor time is the work done, steadier on a busy machine.
void runBeside(benchmark::State& state, const std::function<bool()>& ours, const std::function<Cost()>& tool)
{
    if (runOurs(ours).wall < 0 || tool().wall < 0) {
        state.SkipWithError("the untimed first round failed");
        return;
    }
    std::vector<double> oursTimes, toolTimes, ratios, processorRatios;
    bool oursFirst = true;
    for (auto _ : state) {
        Cost oursCost, toolCost;
        if (oursFirst) {
            oursCost = runOurs(ours);
            toolCost = tool();
        } else {
            toolCost = tool();
            oursCost = runOurs(ours);
        }
        oursFirst = !oursFirst;
        if (oursCost.wall < 0 || toolCost.wall < 0) {
            state.SkipWithError("a round failed");
            return;
        }
        state.SetIterationTime(oursCost.wall);
        oursTimes.push_back(oursCost.wall);
        toolTimes.push_back(toolCost.wall);
        ratios.push_back(oursCost.wall / toolCost.wall);
        processorRatios.push_back(oursCost.processor / toolCost.processor);
    }
    state.counters["ours_ms"] = median(oursTimes) * 1000.0;
    state.counters["tool_ms"] = median(toolTimes) * 1000.0;
    state.counters["ratio"] = median(ratios);
    state.counters["cpu_ratio"] = median(processorRatios);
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
