// The MIDI import's harmony analysis (chords, pitch-class weights and scales, as the MIDI
// metadata extractor runs it) beside midicsv converting the same file: the preview
// benchmarks' 50,000-note file of eight tracks of three-note chords, and the 31 files of
// openttd-openmsx. Each round's import is loaded and classified untimed; only
// AnalyseHarmony is timed. Counters: the median times and the median ratio (ours / midicsv's).
// Run: build/release/bench/midi_harmony_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/BuiltinMusicLibraries.h"
#include "bench/MidiFileBytes.h"
#include "bench/OpenMSXFiles.h"
#include "music/song/midi/MIDIFileImport.h"
#include "tests/support/TempFolder.h"

namespace {

// The files written or copied to a folder of the benchmark's own and synced before any
// timing, with the chord types and scales the application installs at start.
struct Fixture {
    Fixture()
    {
        const std::vector<uint8_t> bytes = MakeChordTracksMidiFile(50000, 8);
        std::ofstream(large, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        openMSX = CopyOpenMSXFiles(folder.Path());
        sync();
        MIDIFileImport::chordsFromMarkers = false;
    }
    testing_support::TempFolder folder;
    std::string large = folder / "large.mid";
    std::vector<std::string> openMSX;
    BuiltinMusicLibraries libraries;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// The files' imports, loaded and classified, waiting for their analysis.
class Imports {
public:
    explicit Imports(std::vector<std::string> paths) : fPaths(std::move(paths)) {}

    void Load()
    {
        fImports.clear();
        for (const std::string& path : fPaths) {
            fImports.push_back(std::make_unique<MIDIFileImport>(path.c_str()));
            fImports.back()->ClassifyTracks();
        }
    }

    bool Analyse()
    {
        for (const auto& import : fImports) {
            if (!import->IsValid())
                return false;
            import->AnalyseHarmony(0, true);
        }
        return true;
    }

    BesideCost Midicsv() const { return RunBesideToolOnEach({"midicsv"}, fPaths); }

private:
    std::vector<std::string> fPaths;
    std::vector<std::unique_ptr<MIDIFileImport>> fImports;
};

void runBeside(benchmark::State& state, std::vector<std::string> paths)
{
    Imports imports(std::move(paths));
    RunBeside(
        state, [&] { return imports.Analyse(); }, [&] { return imports.Midicsv(); }, [&] { imports.Load(); });
}

void BM_AnalyseHarmonyOfChordTracksBesideMidicsv(benchmark::State& state)
{
    runBeside(state, {fixture().large});
}
BENCHMARK(BM_AnalyseHarmonyOfChordTracksBesideMidicsv)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AnalyseHarmonyOfOpenMSXBesideMidicsv(benchmark::State& state)
{
    if (fixture().openMSX.size() != 31) {
        state.SkipWithError("openttd-openmsx is installed by scripts/install-deps");
        return;
    }
    runBeside(state, fixture().openMSX);
}
BENCHMARK(BM_AnalyseHarmonyOfOpenMSXBesideMidicsv)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
