// The file-name index on a generated tree of 200,020 entries: a build beside
// `find TREE -printf '%s %T@\n'` and a search for "kick" beside `plocate -d DB kick` (its
// process start included) with a database updatedb.plocate made of the same tree. The tree
// is made and synced before any timing; RunBeside gives the rounds and the counters. The
// build benchmark also reports the index's resident memory per 100,000 entries.
// The build runs on the server's own thread: its cpu_ratio counts the whole process's
// processor time.
// Run: build/release/bench/file_search_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/BenchFolders.h"
#include "bench/BesideTool.h"
#include "browser/FileSearchServer.h"

namespace {

constexpr int kTopFolders = 20;
constexpr int kSubFolders = 20;
constexpr int kFilesPerFolder = 499;
constexpr int kEntries = kTopFolders + kTopFolders * kSubFolders * (1 + kFilesPerFolder);
constexpr int kRounds = 15;

const char* const kKinds[] = {"kick %d.wav", "snare %d.wav", "hat %d.aif", "pad %d.flac", "bass loop %d.wav",
    "vox %d.mp3", "fx riser %d.wav", "perc %d.wav", "808 %d.wav", "tom %d.wav"};

struct Fixture {
    std::string root;
    std::string tree;
    std::string database;

    Fixture()
    {
        char pattern[] = "/tmp/plimo-bench-XXXXXX";
        root = mkdtemp(pattern);
        tree = root + "/tree";
        database = root + "/plocate.db";
        mkdir(tree.c_str(), 0755);
        char name[64];
        for (int t = 0; t < kTopFolders; ++t) {
            const std::string top = tree + "/Library " + std::to_string(t);
            mkdir(top.c_str(), 0755);
            for (int s = 0; s < kSubFolders; ++s) {
                const std::string folder = top + "/Pack " + std::to_string(s);
                mkdir(folder.c_str(), 0755);
                const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
                for (int i = 0; i < kFilesPerFolder; ++i) {
                    std::snprintf(name, sizeof(name), kKinds[i % 10], i);
                    close(openat(fd, name, O_CREAT | O_WRONLY, 0644));
                }
                close(fd);
            }
        }
        RunBesideTool({"updatedb.plocate", "--database-root", tree, "--output", database, "--require-visibility",
            "no", "--prunepaths", "", "--prunefs", "", "--prunenames", ""});
        sync();
    }
    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

DriveLister treeAsDrive()
{
    return [](TArray<FileInfo>& drives, const char*) {
        FileInfo drive{};
        drive.SetNameAndRoot("tree", fixture().tree.c_str());
        drives.Add(drive);
    };
}

void BM_BuildBesideFind(benchmark::State& state)
{
    const double before = double(ResidentBytes());
    FileSearchServer server(nullptr, treeAsDrive());
    server.WaitForIndex();
    const double perHundredThousand = (double(ResidentBytes()) - before) / server.LastFileCount() * 100000.0;
    auto build = [&] {
        server.InitializeInNewThread();
        server.WaitForIndex();
        return server.LastFileCount() == kEntries;
    };
    auto find = [] { return RunBesideTool({"find", fixture().tree, "-printf", "%s %T@\n"}); };
    RunBeside(state, build, find, [] {}, OursProcessor::WholeProcess);
    state.counters["rss_mb_per_100k"] = perHundredThousand / (1024.0 * 1024.0);
    state.SetItemsProcessed(int64_t(state.iterations()) * kEntries);
}

void BM_SearchBesidePlocate(benchmark::State& state)
{
    FileSearchServer server(nullptr, treeAsDrive());
    server.WaitForIndex();
    const int expected = kTopFolders * kSubFolders * ((kFilesPerFolder + 9) / 10);
    auto search = [&] {
        FileSearchResults results;
        server.Search("kick", results);
        return results.Count() == expected;
    };
    auto plocate = [] { return RunBesideTool({"plocate", "-d", fixture().database, "kick"}); };
    RunBeside(state, search, plocate);
}

} // namespace

BENCHMARK(BM_BuildBesideFind)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBesidePlocate)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
