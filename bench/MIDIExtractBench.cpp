// The MIDI extractors over the 31 files of openttd-openmsx, metadata and content of each as a
// folder's worker extracts them (built-in chord types and scales installed), beside midicsv
// converting each of the files; rounds alternate which side runs first. Counters: both sides'
// files per second and the median ratio of times (ours / midicsv's; goal 1.0 or less).
// Run: build/release/bench/midi_extract_bench (openttd-openmsx and midicsv from
// scripts/install-deps).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/BuiltinMusicLibraries.h"
#include "bench/OpenMSXFiles.h"
#include "extract/MIDIExtractors.h"
#include "files/MetadataValue.h"
#include "tests/support/TempFolder.h"

namespace {

// The files copied to a folder of the benchmark's own and synced to disk before any timing.
struct Fixture {
    Fixture()
    {
        files = CopyOpenMSXFiles(folder.Path());
        sync();
    }
    testing_support::TempFolder folder;
    std::vector<std::string> files;
    BuiltinMusicLibraries libraries;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

bool extractAll()
{
    for (const std::string& path : fixture().files) {
        MetadataValue* values = nullptr;
        int32 count = 0;
        if (ExtractMIDIMetadata(path.c_str(), &values, &count) != 0)
            return false;
        FreeMetadataValues(values, count);
        void* block = nullptr;
        uint32 size = 0;
        if (ExtractMIDIContent(path.c_str(), &block, &size, nullptr) != 0)
            return false;
        std::free(block);
    }
    return true;
}

BesideCost midicsvAll()
{
    return RunBesideToolOnEach({"midicsv"}, fixture().files);
}

void BM_MIDIExtractBesideMidicsv(benchmark::State& state)
{
    if (fixture().files.size() != 31) {
        state.SkipWithError("openttd-openmsx is installed by scripts/install-deps");
        return;
    }
    RunBeside(state, extractAll, midicsvAll);
    const double files = double(fixture().files.size());
    state.counters["ours_files_per_s"] = files / (state.counters["ours_ms"] / 1000.0);
    state.counters["midicsv_files_per_s"] = files / (state.counters["tool_ms"] / 1000.0);
}
BENCHMARK(BM_MIDIExtractBesideMidicsv)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
