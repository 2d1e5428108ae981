// Writing the notes of a 20 MB MIDI file (the reader benchmark's) through WriteMIDIFile,
// beside csvmidi -x writing the same file from midicsv's CSV of it. The import and the CSV
// are made before timing; rounds alternate which side runs first.
// Run: build/release/bench/midi_write_bench (midicsv from scripts/install-deps).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/MidiFileBytes.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MidiFileWrite.h"
#include "tests/support/TempFolder.h"

namespace {

// One channel message ready to write: tick counts from the track's start in 96ths of a quarter
// note, and status holds the message kind with a zero channel nibble.
struct TimedEvent {
    int64 tick;
    uint8 status;
    uint8 channel;
    uint8 note;
    uint8 velocity;
};

struct WriteFixture {
    WriteFixture() : bytes(MakeLargeMidiFile()), source(folder / "large.mid"), csv(folder / "large.csv")
    {
        testing_support::WriteFile(source, std::string(bytes.begin(), bytes.end()));
        import = std::make_unique<MIDIFileImport>(source.c_str());
        testing_support::WriteFile(csv, testing_support::RunCommand({"midicsv", source}));
        // Each record's note-ons and note-offs in time order, note-offs first at a tick.
        for (const MIDIImportTrack* record : import->tracks) {
            std::vector<TimedEvent> events;
            for (const MIDIImportNote& note : record->notes) {
                // Integer division rounds down: with a division of 480, a note at tick 16 lasting
                // 128 starts at 3 and ends at 28 (144 * 96 / 480). Scaling the end rather than the
                // length keeps rounding errors from adding up.
                events.push_back({note.tick * 96 / import->division, 0x90, record->channel, note.note, note.velocity});
                events.push_back({(note.tick + note.length) * 96 / import->division, 0x80, record->channel, note.note, 0});
            }
            // 0x80 sorts below 0x90, which puts a note-off ahead of a note-on at the same tick.
            std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
                return a.tick != b.tick ? a.tick < b.tick : a.status < b.status;
            });
            tracks.push_back(std::move(events));
        }
        // Flushes the setup files now, so that their write-back does not fall into the timed
        // rounds.
        sync();
    }
    std::vector<uint8_t> bytes;
    // Declared before the two paths because their initialisers use it.
    testing_support::TempFolder folder;
    std::string source;
    std::string csv;
    std::unique_ptr<MIDIFileImport> import;
    std::vector<std::vector<TimedEvent>> tracks;
};

WriteFixture& fixture()
{
    static WriteFixture instance;
    return instance;
}

// Called back by WriteMIDIFile, with data pointing at the fixture's tracks. The events must be in
// time order, since each is written as its distance from the one before: ticks 3 and 28 give 3 and
// 25.
int writeTrack(MfWriter* writer, int index, void* data)
{
    const auto& tracks = *static_cast<const std::vector<std::vector<TimedEvent>>*>(data);
    int64 last = 0;
    for (const TimedEvent& event : tracks[size_t(index)]) {
        const char bytes[2] = {char(event.note), char(event.velocity)};
        mf_write_midi_event(writer, int(event.tick - last), event.status, event.channel, bytes, 2);
        last = event.tick;
    }
    return 0;
}

void BM_WriteMIDIFileBesideCsvmidi(benchmark::State& state)
{
    WriteFixture& f = fixture();
    const std::string ours = f.folder / "ours.mid";
    const std::string theirs = f.folder / "theirs.mid";
    RunBeside(
        state,
        [&] {
            return WriteMIDIFile(ours.c_str(), 0, int(f.tracks.size()), 120, writeTrack, &f.tracks, nullptr, "Conductor",
                       "", 4, 4, 0, nullptr)
                == 0;
        },
        [&] { return RunBesideTool({"csvmidi", "-x", f.csv, theirs}); });
    // One track's count stands for all, as MakeLargeMidiFile gives each the same 620,000 notes.
    state.counters["notes"] = double(f.import->tracks.Count() > 0 ? f.import->tracks.ItemAt(0)->notes.Count() : 0)
        * double(f.import->tracks.Count());
    // The size of the source file, not of either output.
    state.counters["megabytes"] = double(f.bytes.size()) / 1e6;
}
BENCHMARK(BM_WriteMIDIFileBesideCsvmidi)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
