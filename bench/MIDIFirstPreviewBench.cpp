// The first MIDI preview of a process beside midicsv, both sides from exec to exit: ours is
// midi_first_preview (the start-up a preview needs, the folder's cache record read, the
// file's Content view made from its stored block and drawn once, then the process ends with
// the view standing, as the preview benchmark leaves its last view untimed), midicsv's
// `midicsv FILE`.
// Files of chord tracks of 1,000 to 1,000,000 notes (the argument), made before timing: the
// row's content job stores the record the preview reads (untimed), the folder's record is
// written as folder.dat holds it, and everything is synced. Rounds alternate which side runs
// first, after one untimed round of each. Counters: both sides' median wall times, the
// median ratio (ours / midicsv's; goal 1.0 or less) and the same of processor times, and
// start_ms: the median time of the same program started without work right after each of
// ours (exec, the loading of its shared libraries and its end), the part of ours that no
// preview work changes. The fixture is deleted after each size. Pin the run to cores
// (taskset) to compare sizes.
// Run: build/release/bench/midi_first_preview_bench (midicsv from scripts/install-deps).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/MidiFileBytes.h"
#include "core/PBuffer.h"
#include "extract/ExtractorModules.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kTracks = 8;
constexpr const char* kFileName = "chords.mid";

// The MIDI file, and the record of its folder after the row's content job.
struct PreviewFixture {
    explicit PreviewFixture(int notes)
    {
        mkdir(folder.c_str(), 0755);
        const std::vector<uint8_t> bytes = MakeChordTracksMidiFile(notes, kTracks);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // As the file lies in a folder the user opens: written a while ago, not this second.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
        SetDataRoot(root.Path().c_str());
        made = storeContentRecord();
        sync();
    }

    bool storeContentRecord()
    {
        ContentCache cache((root / "cache").c_str(), true,
            {GetAudioExtractorInfo(), GetImageExtractorInfo(), GetMIDIExtractorInfo(), GetSVGExtractorInfo(),
                GetTextExtractorInfo(), GetVideoExtractorInfo()});
        FolderCache* folderCache = cache.AcquireFolderCache(folder.c_str());
        TArray<FileInfo> entries;
        cache.ListTabEntries(nullptr, folderCache, entries, false, true);
        bool stored = false;
        for (FileInfo& entry : entries) {
            if (entry.file_cache == nullptr || !entry.file_cache->Name().Equals(kFileName))
                continue;
            cache.ExtractTags(entry.file_cache, path.c_str(), false, true, nullptr);
            PBuffer record;
            folderCache->Write(record);
            stored = entry.file_cache->FindTag("Content") != nullptr && record.WriteToFile(recordPath.c_str()) == P_OK;
        }
        cache.ReleaseFolderCache(folderCache);
        return stored;
    }

    testing_support::TempFolder root;
    std::string folder = root / "songs";
    std::string path = folder + "/" + kFileName;
    std::string recordPath = root / "folder.dat";
    bool made = false;
};

void BM_FirstMIDIPreviewBesideMidicsv(benchmark::State& state)
{
    const PreviewFixture fixture(int(state.range(0)));
    if (!fixture.made) {
        state.SkipWithError("the content job stored no record");
        return;
    }
    std::vector<double> startTimes;
    const auto ours = [&] {
        const BesideCost preview = RunBesideTool({MIDI_FIRST_PREVIEW_PROGRAM, fixture.recordPath, kFileName});
        const BesideCost start = RunBesideTool({MIDI_FIRST_PREVIEW_PROGRAM});
        if (start.wall >= 0)
            startTimes.push_back(start.wall);
        return preview;
    };
    RunBesideCosts(state, ours, [&] { return RunBesideTool({"midicsv", fixture.path}); });
    if (!startTimes.empty()) {
        std::sort(startTimes.begin(), startTimes.end());
        state.counters["start_ms"] = startTimes[startTimes.size() / 2] * 1000.0;
    }
}
BENCHMARK(BM_FirstMIDIPreviewBesideMidicsv)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(11)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
