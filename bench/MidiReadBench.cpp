// Reading every event of a 20 MB MIDI file, and loading and classifying it as the MIDI
// extractors do, beside midicsv converting the same file; and the import of each of the 31
// files of openttd-openmsx (read, parsed with their tempo and controller changes, notes
// paired, tracks classified) beside midicsv converting each (rounds alternate which side runs
// first; the counters give the median ratio).
// Run: build/release/bench/midi_read_bench (midicsv and openttd-openmsx from
// scripts/install-deps).
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/MidiFileBytes.h"
#include "bench/OpenMSXFiles.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MidiFileRead.h"
#include "tests/support/TempFolder.h"

namespace {

struct Source {
    const std::string* bytes;
    size_t position;
    int64_t events;
};

Source* sourceOf(MfReader* reader)
{
    return static_cast<Source*>(reader->Mf_user);
}

struct MidiFixture {
    MidiFixture() : bytes(MakeLargeMidiFile()), path(folder / "large.mid")
    {
        testing_support::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        sync();
    }
    std::vector<uint8_t> bytes;
    testing_support::TempFolder folder;
    std::string path;
};

MidiFixture& fixture()
{
    static MidiFixture instance;
    return instance;
}

// Reads the file from disk and parses it, as the importer does; the count of events it met.
int64_t readAllEvents(const std::string& path)
{
    const std::string bytes = testing_support::ReadFile(path);
    Source source{&bytes, 0, 0};
    MfReader reader;
    reader.Mf_user = &source;
    reader.Mf_getc = [](MfReader* r) {
        Source* s = sourceOf(r);
        return s->position < s->bytes->size() ? int(uint8_t((*s->bytes)[s->position++])) : -1;
    };
    reader.Mf_inputsize = [](MfReader* r) { return int64(sourceOf(r)->bytes->size()); };
    reader.Mf_onnoteon = [](MfReader* r, int, int, int) { return int(++sourceOf(r)->events); };
    reader.Mf_oncontroller = [](MfReader* r, int, int, int) { return int(++sourceOf(r)->events); };
    reader.Mf_ontext = [](MfReader* r, int, int, const uint8*) { return int(++sourceOf(r)->events); };
    mfread(&reader);
    return source.events;
}

void BM_ReadAllEventsBesideMidicsv(benchmark::State& state)
{
    const std::string& path = fixture().path;
    RunBeside(state, [&path] { return readAllEvents(path) > 0; },
        [&path] { return RunBesideTool({"midicsv", path}); });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture().bytes.size()));
}
BENCHMARK(BM_ReadAllEventsBesideMidicsv)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// The import of the file from disk (reading, parsing, pairing notes, classifying its tracks)
// beside midicsv converting it to text.
void BM_MidiImportBesideMidicsv(benchmark::State& state)
{
    const std::string& path = fixture().path;
    int64 notes = 0;
    const auto import = [&] {
        MIDIFileImport loaded(path.c_str());
        loaded.ClassifyTracks();
        notes = 0;
        for (const MIDIImportTrack* track : loaded.tracks)
            notes += track->notes.Count();
        return loaded.IsValid();
    };
    RunBeside(state, import, [&] { return RunBesideTool({"midicsv", path}); });
    state.counters["notes"] = double(notes);
    state.counters["megabytes"] = double(fixture().bytes.size()) / 1e6;
}
BENCHMARK(BM_MidiImportBesideMidicsv)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// The package's files copied to a folder of the benchmark's own and synced before any timing.
struct OpenMSXFixture {
    OpenMSXFixture() : files(CopyOpenMSXFiles(folder.Path())) { sync(); }
    testing_support::TempFolder folder;
    std::vector<std::string> files;
};

OpenMSXFixture& openMSX()
{
    static OpenMSXFixture instance;
    return instance;
}

void BM_OpenMSXImportBesideMidicsv(benchmark::State& state)
{
    const std::vector<std::string>& files = openMSX().files;
    if (files.size() != 31) {
        state.SkipWithError("openttd-openmsx is installed by scripts/install-deps");
        return;
    }
    int64 notes = 0;
    const auto import = [&] {
        notes = 0;
        for (const std::string& path : files) {
            MIDIFileImport loaded(path.c_str());
            loaded.ClassifyTracks();
            if (!loaded.IsValid())
                return false;
            for (const MIDIImportTrack* track : loaded.tracks)
                notes += track->notes.Count();
        }
        return true;
    };
    RunBeside(state, import, [&] { return RunBesideToolOnEach({"midicsv"}, files); });
    state.counters["notes"] = double(notes);
}
BENCHMARK(BM_OpenMSXImportBesideMidicsv)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
