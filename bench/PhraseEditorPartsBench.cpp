// The phrase editor's overlapping-note parts over a 50,000-note, 16-track MIDI file (pairs
// of tracks doubling each other's voice, as arrangements do), beside midicsv converting the
// same file. The file is written with mido, imported, and made a song of one track and one
// plain phrase per channel, rendered before timing (rounds alternate which side runs first;
// the counters give the median ratio).
// Run: build/release/bench/phrase_editor_parts_bench (midicsv, python3-mido from
// scripts/install-deps).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unistd.h>

#include "bench/BesideTool.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int32 kTracks = 16;
constexpr int32 kNotesPerTrack = 3125;

// Track t plays channel t; tracks 2k and 2k + 1 sound the same line, the second 10 ticks
// late; each note overlaps the next one (of another pitch).
const char* const kWriteMidi = R"(
import sys
import mido
midi = mido.MidiFile(ticks_per_beat=480)
for t in range(16):
    track = mido.MidiTrack()
    midi.tracks.append(track)
    events = []
    for i in range(3125):
        start = i * 120 + (t % 2) * 10
        note = 36 + (i * 7 + (t // 2) * 5) % 48
        events.append((start, 1, note))
        events.append((start + 240, 0, note))
    events.sort()
    last = 0
    for tick, on, note in events:
        kind = 'note_on' if on else 'note_off'
        track.append(mido.Message(kind, channel=t, note=note, velocity=100 if on else 0, time=tick - last))
        last = tick
midi.save(sys.argv[1])
)";

struct PartsFixture {
    testing_support::TempFolder folder;
    std::string path = folder / "doubled.mid";
    std::unique_ptr<Song> song;
    PhraseEditorElement2 editor{nullptr, 0x5800038008ull, 1};
    int32 notes = 0;

    PartsFixture()
    {
        int status = -1;
        // Debian's python3, where python3-mido is installed.
        testing_support::RunCommand({"/usr/bin/python3", "-", path}, &status, kWriteMidi);
        sync();
        if (status != 0)
            return;
        MIDIFileImport import(path.c_str());
        if (!import.IsValid())
            return;
        song.reset(import.CreateSong(false));
        for (int32 i = 0; i < song->CountTracks(); ++i) {
            Track* track = song->GetTrack(i);
            track->RenderDirty();
            notes += track->GetPhrase(0)->workingNotes.CountEvents();
            editor.AddTrack(track);
        }
        editor.SetEventPartsMode(2);
    }
};

PartsFixture& fixture()
{
    static PartsFixture instance;
    return instance;
}

void BM_EventPartsBesideMidicsv(benchmark::State& state)
{
    PartsFixture& f = fixture();
    if (f.notes != kTracks * kNotesPerTrack) {
        state.SkipWithError("the MIDI file could not be written (python3-mido) or imported");
        return;
    }
    int64 grouped = 0;
    const auto update = [&] {
        f.editor.UpdateEventParts();
        grouped = 0;
        for (const Track* track : f.editor.tracks) {
            for (const PhraseNoteEvent& event : track->GetPhrase(0)->workingNotes.events)
                grouped += event.lanes[0] != 0 ? 1 : 0;
        }
        return grouped > 0;
    };
    RunBeside(state, update, [&] { return RunBesideTool({"midicsv", f.path}); },
        [&] { f.editor.InvalidateEventParts(); });
    state.counters["notes"] = double(f.notes);
    state.counters["grouped"] = double(grouped);
}
BENCHMARK(BM_EventPartsBesideMidicsv)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
