// The executable scan of the machine's own program folders ($PATH, /opt, ~/.local/bin, as
// the application scans them at start) beside `find <same folders> -type f -perm -u+x`
// (RunBeside gives the rounds, an untimed first round warming the folder caches for both,
// and the median ratios).
// Run: build/release/bench/executable_scan_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/ExecutableScanner.h"
#include "bench/BesideTool.h"

namespace {

constexpr int kRounds = 21;

void BM_ExecutableScanBesideFind(benchmark::State& state)
{
    const std::vector<PString> folders = ExecutableScanner::ProgramFolders();
    size_t found = 0;
    auto scan = [&] {
        ExecutableScanner scanner(folders);
        if (!scanner.WaitUntilFinished(60000))
            return false;
        found = scanner.Paths().size();
        return found > 0;
    };
    std::vector<std::string> find = {"find"};
    for (const PString& folder : folders)
        find.push_back(folder.String());
    find.insert(find.end(), {"-type", "f", "-perm", "-u+x"});
    RunBeside(state, scan, [&find] { return RunBesideTool(find); });
    state.counters["programs"] = double(found);
}

} // namespace

BENCHMARK(BM_ExecutableScanBesideFind)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
