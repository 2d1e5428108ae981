// Reading every event of a 20 MB MIDI file, and loading and classifying it as the MIDI
// extractors do, beside midicsv converting the same file (rounds alternate which side runs
// first; the counters give the median ratio).
// Run: build/release/bench/midi_read_bench (midicsv from scripts/install-deps).
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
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

// Four tracks of note pairs, controllers and a text every 64 notes: about 20 MB.
std::vector<uint8_t> makeMidiFile()
{
    const auto be32 = [](std::vector<uint8_t>& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(value >> shift));
    };
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 4, 0x01, 0xE0};
    for (int track = 0; track < 4; ++track) {
        std::vector<uint8_t> body;
        for (int i = 0; i < 620000; ++i) {
            const uint8_t note = uint8_t(36 + i % 48);
            body.insert(body.end(), {0x10, uint8_t(0x90 | track), note, 100, 0x81, 0x00, note, 0x00});
            if (i % 64 == 0)
                body.insert(body.end(), {0x00, uint8_t(0xB0 | track), 7, 90, 0x00, 0xFF, 0x01, 4, 'T', 'e', 'x', 't'});
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        be32(file, uint32_t(body.size()));
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

struct MidiFixture {
    MidiFixture() : bytes(makeMidiFile()), path(folder / "large.mid")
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

} // namespace

BENCHMARK_MAIN();
