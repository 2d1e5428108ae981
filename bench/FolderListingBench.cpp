// Listing a folder of 100,000 entries with full information beside
// `find DIR -maxdepth 1 -printf '%s %T@ %m\n'`, and sizing a tree of 100,000 files beside
// `du -s`. The fixtures are made in a temporary folder first and removed at the end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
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

void BM_ReadFolderFullInformation(benchmark::State& state)
{
    const PString folder(fixture().flat);
    const bool typeNames = state.range(0) != 0;
    for (auto _ : state) {
        TArray<FileInfo> entries;
        entries.Reserve(kEntryCount);
        if (ReadFolderNative(folder, entries, nullptr, typeNames) != 0 || entries.Count() != kEntryCount) {
            state.SkipWithError("listing failed");
            break;
        }
        benchmark::DoNotOptimize(entries.Items());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntryCount);
}

void BM_FindMaxDepth1(benchmark::State& state)
{
    for (auto _ : state) {
        if (!runTool({"find", fixture().flat, "-maxdepth", "1", "-printf", "%s %T@ %m\n"})) {
            state.SkipWithError("find failed");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntryCount);
}

void BM_ComputeFolderSize(benchmark::State& state)
{
    const PString folder(fixture().tree);
    for (auto _ : state) {
        uint64 size = 0, onDisk = 0, files = 0, folders = 0;
        if (ComputeFolderSize(folder, size, onDisk, files, folders, nullptr) != P_OK
            || files != uint64(kTreeFolders) * kFilesPerFolder) {
            state.SkipWithError("sizing failed");
            break;
        }
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTreeFolders * kFilesPerFolder);
}

void BM_DuSummary(benchmark::State& state)
{
    for (auto _ : state) {
        if (!runTool({"du", "-s", fixture().tree})) {
            state.SkipWithError("du failed");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTreeFolders * kFilesPerFolder);
}

} // namespace

BENCHMARK(BM_ReadFolderFullInformation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindMaxDepth1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ComputeFolderSize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DuSummary)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
