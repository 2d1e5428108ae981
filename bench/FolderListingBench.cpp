// Listing a folder of 100,000 entries with full information beside
// `find DIR -maxdepth 1 -printf '%s %T@ %m\n'`, and sizing a tree of 100,000 files beside
// `du -s`, on fixtures made and synced to disk before any timing (RunBeside gives the rounds
// and the counters). The fixtures are removed at the end.
// Run: build/release/bench/folder_listing_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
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
    auto find = [] { return RunBesideTool({"find", fixture().flat, "-maxdepth", "1", "-printf", "%s %T@ %m\n"}); };
    RunBeside(state, listing, find);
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
    auto du = [] { return RunBesideTool({"du", "-s", fixture().tree}); };
    RunBeside(state, sizing, du);
    state.SetItemsProcessed(int64_t(state.iterations()) * kTreeFolders * kFilesPerFolder);
}

} // namespace

// Argument 1 also asks each file's type name.
BENCHMARK(BM_ReadFolderBesideFind)->Arg(0)->Arg(1)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeFolderSizeBesideDu)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
