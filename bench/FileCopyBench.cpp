// Copying a tree of 10,000 small files and one large file with the operations engine,
// beside "cp -a" on the same trees. The trees live in a temporary folder under /tmp and
// are removed at the end; the large file's size depends on the free space there. RunBeside
// alternates the sides after one untimed round of each and gives the median ratio.
// Run: build/release/bench/file_copy_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/BesideTool.h"
#include "core/TList.h"
#include "files/DataRoot.h"
#include "files/FileOperationsHandler.h"
#include "platform/MountTable.h"
#include "platform/Trash.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

struct CopyTrees {
    CopyTrees()
    {
        small = folder / "small";
        large = folder / "large";
        mkdir(small.c_str(), 0755);
        mkdir(large.c_str(), 0755);
        std::string contents;
        for (int f = 0; f < kFolders; ++f) {
            const std::string sub = small + "/folder" + std::to_string(f);
            mkdir(sub.c_str(), 0755);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                contents.assign(size_t(200 + (f * kFilesPerFolder + i) % 4000), char('a' + i % 26));
                testing_support::WriteFile(sub + "/file" + std::to_string(i) + ".txt", contents);
            }
        }
        // A tenth of the free space (three copies exist at once at most), at most 1 GiB.
        uint64_t total = 0, free = 0;
        platform::QueryVolumeSpace(folder.Path().c_str(), total, free);
        largeSize = std::min<uint64_t>(1ull << 30, free / 10) & ~uint64_t(0xFFFFF);
        const int handle = open((large + "/big.wav").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string block(1 << 20, 'w');
        for (uint64_t written = 0; written < largeSize; written += block.size())
            (void)!write(handle, block.data(), block.size());
        close(handle);
        SetDataRoot(folder.Path().c_str());
        sync();
        std::fprintf(stderr, "trees in %s: %d small files, one file of %llu MiB\n", folder.Path().c_str(),
            kFolders * kFilesPerFolder, (unsigned long long)(largeSize >> 20));
    }
    testing_support::TempFolder folder;
    std::string small;
    std::string large;
    uint64_t largeSize = 0;
};

CopyTrees& trees()
{
    static CopyTrees instance;
    return instance;
}

// Each side copies into an empty target folder, made (and the previous copy removed) before
// its timing starts.
void emptyTarget(const std::string& target)
{
    platform::RemoveTree(target.c_str());
    mkdir(target.c_str(), 0755);
}

void copyBesideCp(benchmark::State& state, const std::string& source)
{
    const std::string target = trees().folder / "target";
    FileOperationsHandler handler;
    auto ours = [&] {
        TList<const char*> sources;
        sources.Add(source.c_str());
        return handler.Execute(COPY_FILES, sources, target.c_str(), FileOperationsHandler::RUN_REPLAY) == P_OK;
    };
    auto cp = [&] {
        emptyTarget(target);
        return RunBesideTool({"cp", "-a", source, target + "/"});
    };
    RunBeside(state, ours, cp, [&] { emptyTarget(target); });
    platform::RemoveTree(target.c_str());
}

void BM_SmallFilesBesideCpA(benchmark::State& state) { copyBesideCp(state, trees().small); }
void BM_LargeFileBesideCpA(benchmark::State& state) { copyBesideCp(state, trees().large + "/big.wav"); }

BENCHMARK(BM_SmallFilesBesideCpA)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeFileBesideCpA)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
