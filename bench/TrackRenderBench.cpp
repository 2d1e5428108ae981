// Rendering a song's tracks and handing out their MIDI events beside midicsv converting the
// same notes. The song holds 16 tracks of 50,000 notes each (800,000 in all), one channel a
// track; the notes go to csvmidi as text first, and the song is the import of that file, so
// both sides hold exactly the same notes. Timed on our side: every track fully invalidated,
// rendered and its events over the whole song written into a fresh event list. Rounds
// alternate which side runs first; the counters give the median ratio.
// Run: build/release/bench/track_render_bench (midicsv from scripts/install-deps). Goal: a
// ratio of at most 1.0.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/BesideTool.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kTracks = 16;
constexpr int kNotesPerTrack = 50000;
constexpr int kDivision = 480;
constexpr int kRounds = 9;
constexpr int64 kEvents = int64(kTracks) * kNotesPerTrack * 2;

// An eighth-note line a track, each note a little shorter than its step, pitches and
// velocities varying per track.
std::string notesAsCsv()
{
    std::string csv = "0, 0, Header, 1, " + std::to_string(kTracks + 1) + ", " + std::to_string(kDivision) + "\n";
    csv += "1, 0, Start_track\n1, 0, Tempo, 500000\n1, 0, End_track\n";
    char line[96];
    for (int track = 0; track < kTracks; ++track) {
        const int number = track + 2;
        csv += std::to_string(number) + ", 0, Start_track\n";
        long tick = 0;
        for (int i = 0; i < kNotesPerTrack; ++i) {
            tick = long(i) * (kDivision / 2);
            const int note = 36 + track * 3 + (i * 7) % 24;
            const int velocity = 30 + (i * 13 + track * 5) % 97;
            std::snprintf(line, sizeof line, "%d, %ld, Note_on_c, %d, %d, %d\n", number, tick, track, note, velocity);
            csv += line;
            std::snprintf(line, sizeof line, "%d, %ld, Note_off_c, %d, %d, 0\n", number, tick + 200, track, note);
            csv += line;
        }
        csv += std::to_string(number) + ", " + std::to_string(tick + 200) + ", End_track\n";
    }
    return csv + "0, 0, End_of_file\n";
}

struct Fixture {
    Fixture()
    {
        testing_support::WriteFile(folder / "notes.csv", notesAsCsv());
        int status = -1;
        testing_support::RunCommand({"csvmidi", folder / "notes.csv", midiPath}, &status);
        MIDIFileImport import(midiPath.c_str());
        if (status == 0 && import.IsValid())
            song.reset(import.CreateSong(false));
        if (!song || song->CountTracks() != kTracks) {
            std::fprintf(stderr, "csvmidi or the import failed on the benchmark's notes\n");
            std::abort();
        }
        sync();
    }

    bool RenderAll()
    {
        events = 0;
        for (int32 i = 0; i < song->CountTracks(); ++i) {
            Track* track = song->GetTrack(i);
            track->InvalidateAll(false);
            track->Refresh();
            TFMIDIEventList list;
            track->RenderMIDIEvents(0, INT32_MAX, &list, false);
            events += list.CountEvents();
        }
        return events == kEvents;
    }

    testing_support::TempFolder folder;
    std::string midiPath = folder / "notes.mid";
    std::unique_ptr<Song> song;
    int64 events = 0;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_RenderTracksBesideMidicsv(benchmark::State& state)
{
    Fixture& shared = fixture();
    RunBeside(state, [&] { return shared.RenderAll(); }, [&] { return RunBesideTool({"midicsv", shared.midiPath}); });
    state.counters["notes"] = double(kTracks) * kNotesPerTrack;
    state.counters["events"] = double(shared.events);
}
BENCHMARK(BM_RenderTracksBesideMidicsv)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
