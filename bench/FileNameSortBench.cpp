// Sorting 100,000 file names with StrCaseCmp and with the accent-folding comparison, beside
// `sort -f` (C locale) on the same names. `--write-names=FILE` writes the names and exits, to
// time other tools by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/SampleFileNames.h"
#include "core/AccentFolding.h"
#include "core/PString.h"

namespace {

constexpr int kNameCount = kSampleFileNameCount;

const std::vector<std::string>& fileNames()
{
    return SampleFileNames();
}

std::vector<const char*> namePointers()
{
    std::vector<const char*> pointers;
    for (const std::string& name : fileNames())
        pointers.push_back(name.c_str());
    return pointers;
}

bool writeNames(const char* path)
{
    FILE* file = std::fopen(path, "w");
    if (file == nullptr)
        return false;
    for (const std::string& name : fileNames())
        std::fprintf(file, "%s\n", name.c_str());
    return std::fclose(file) == 0;
}

template <typename Compare>
void sortNames(benchmark::State& state, Compare compare)
{
    const std::vector<const char*> names = namePointers();
    for (auto _ : state) {
        std::vector<const char*> sorted = names;
        std::sort(sorted.begin(), sorted.end(), [&](const char* a, const char* b) { return compare(a, b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNameCount);
}

void BM_SortStrCaseCmp(benchmark::State& state)
{
    sortNames(state, StrCaseCmp);
}

void BM_SortIgnoringCaseAndAccents(benchmark::State& state)
{
    sortNames(state, CompareIgnoreCaseAndAccents);
}

// The peer: `sort -f` over the same names, started with an argument vector, output discarded.
void BM_SortFoldCaseTool(benchmark::State& state)
{
    char path[] = "/tmp/plimo-names-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0 || close(descriptor) != 0 || !writeNames(path)) {
        state.SkipWithError("cannot write the names file");
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> environment{"LC_ALL=C"};
    std::vector<char*> envp{environment[0].data(), nullptr};
    char* argv[] = {const_cast<char*>("sort"), const_cast<char*>("-f"), path, nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "sort", &actions, nullptr, argv, envp.data()) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("sort -f failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    unlink(path);
    state.SetItemsProcessed(int64_t(state.iterations()) * kNameCount);
}

} // namespace

BENCHMARK(BM_SortStrCaseCmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIgnoringCaseAndAccents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFoldCaseTool)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-names=", 14) == 0)
            return writeNames(argv[i] + 14) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
