// Sorting 100,000 file names with StrCaseCmp, and ignoring case and accents as the file
// list sorts names (each name folded once into its sort key, the keys compared byte by
// byte) beside `sort -f` (LC_ALL=C.UTF-8) on the same names (RunBeside alternates the sides
// and gives the median ratio). `--write-names=FILE` writes the names and exits, to time
// other tools by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/SampleFileNames.h"
#include "core/FoldedKeyOrder.h"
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

// The folded-key sort beside `sort -f` (LC_ALL=C.UTF-8) over the same names, written to a
// file and synced before timing, output discarded.
void BM_SortIgnoringCaseAndAccentsBesideSortF(benchmark::State& state)
{
    char path[] = "/tmp/plimo-names-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0 || close(descriptor) != 0 || !writeNames(path)) {
        state.SkipWithError("cannot write the names file");
        return;
    }
    sync();
    const std::vector<const char*> names = namePointers();
    auto ours = [&names] {
        const std::vector<uint32> order = FoldedKeyOrder(names, true);
        benchmark::DoNotOptimize(order.data());
        return order.size() == names.size();
    };
    RunBeside(state, ours, [&path] { return RunBesideTool({"sort", "-f", path}, "C.UTF-8"); });
    unlink(path);
    state.SetItemsProcessed(int64_t(state.iterations()) * kNameCount);
}

} // namespace

BENCHMARK(BM_SortStrCaseCmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIgnoringCaseAndAccentsBesideSortF)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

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
