// Acquiring a folder's cache and listing the folder through it, for a folder of 10,000
// files whose stored cache tags every file, beside
// `find DIR -maxdepth 1 -printf '%s %T@ %m\n'`. Each round reads the central record from
// disk, merges it into a fresh listing (every file up to date, so no job is queued) and
// releases the folder cache. Fixtures are made, stored and synced before any timing.
// Run: build/release/bench/content_cache_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/BesideTool.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"

namespace {

constexpr int kFileCount = 10000;
constexpr int kRounds = 21;

struct Fixture {
    std::string root;
    std::string folder;
    std::string cacheFolder;
    std::unique_ptr<ContentCache> cache;

    Fixture()
    {
        char pattern[] = "/tmp/plimo-bench-XXXXXX";
        root = mkdtemp(pattern);
        folder = root + "/samples";
        cacheFolder = root + "/FolderCache";
        mkdir(folder.c_str(), 0755);
        mkdir(cacheFolder.c_str(), 0755);
        SetDataRoot(root.c_str());
        const std::string block(2000, 'x');
        for (int i = 0; i < kFileCount; ++i) {
            const std::string path = folder + "/Sample " + std::to_string(i) + (i % 3 ? ".wav" : ".mid");
            const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            (void)!write(fd, block.data(), size_t(i % 2000));
            close(fd);
        }
        cache = std::make_unique<ContentCache>(cacheFolder.c_str(), true);
        FolderCache* folderCache = cache->AcquireFolderCache(folder.c_str());
        TArray<FileInfo> listing;
        cache->ListTabEntries(nullptr, folderCache, listing, false, true);
        for (FileInfo& entry : listing) {
            entry.file_cache->SetStringTag("Comment", 0, "take");
            entry.file_cache->SetIntegerTag("Rating", 0x322, 3);
        }
        cache->ReleaseFolderCache(folderCache);
        sync();
    }
    ~Fixture()
    {
        cache.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

void BM_AcquireAndListBesideFind(benchmark::State& state)
{
    Fixture& made = fixture();
    auto listing = [&] {
        FolderCache* folderCache = made.cache->AcquireFolderCache(made.folder.c_str());
        TArray<FileInfo> entries;
        FolderSizeReader reader;
        made.cache->ListTabEntries(&reader, folderCache, entries, true, true);
        const bool ok = entries.Count() == kFileCount && folderCache->CountFiles() == kFileCount
            && !reader.HasReader();
        benchmark::DoNotOptimize(entries.Items());
        made.cache->ReleaseFolderCache(folderCache);
        return ok;
    };
    auto find = [&] { return RunBesideTool({"find", made.folder, "-maxdepth", "1", "-printf", "%s %T@ %m\n"}); };
    RunBeside(state, listing, find);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFileCount);
}

} // namespace

BENCHMARK(BM_AcquireAndListBesideFind)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
