// The phrase editor's overlapping-note parts over a 50,000-note, 16-track MIDI file (pairs
// of tracks doubling each other's voice, as arrangements do), beside midicsv converting the
// same file. The file is written with mido, imported, and made a song of one track and one
// plain phrase per channel, rendered before timing (rounds alternate which side runs first;
// the counters give the median ratio). The second benchmark times the first drawing of the
// note view as the MIDI preview sets it up (its parts and its notes, into a file-list row of
// 600 x 60) over a 50,000-note, 8-track file of three-note chords whose neighbouring tracks
// share a note, beside midicsv converting that file.
// Run: build/release/bench/phrase_editor_parts_bench (midicsv, python3-mido from
// scripts/install-deps).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/MidiFileBytes.h"
#include "draw/PBitmap.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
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

// The file imported as a song of one track and one plain phrase per channel, rendered, its
// tracks shown by the editor; the number of notes, 0 when the file does not import.
int32 showFileInEditor(const std::string& path, std::unique_ptr<Song>& song, PhraseEditorElement2& editor)
{
    MIDIFileImport import(path.c_str());
    if (!import.IsValid())
        return 0;
    song.reset(import.CreateSong(false));
    int32 notes = 0;
    for (int32 i = 0; i < song->CountTracks(); ++i) {
        Track* track = song->GetTrack(i);
        track->RenderDirty();
        notes += track->GetPhrase(0)->workingNotes.CountEvents();
        editor.AddTrack(track);
    }
    return notes;
}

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
        notes = showFileInEditor(path, song, editor);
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

// The note view with the MIDI preview's settings over the song of the chord file.
struct PreviewFixture {
    testing_support::TempFolder folder;
    std::string path = folder / "chords.mid";
    std::unique_ptr<Song> song;
    PhraseEditorElement2 editor{nullptr, 0x5800038008ull, 1};
    PBitmap row{PRect(0, 0, 600, 60), 4};
    int32 notes = 0;

    PreviewFixture()
    {
        const std::vector<uint8_t> bytes = MakeChordTracksMidiFile(50000, 8);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        sync();
        notes = showFileInEditor(path, song, editor);
        if (song == nullptr)
            return;
        editor.SetFrame(PRect(0, 0, 600, 60));
        editor.SetNoteColorMode(11);
        editor.SetPhraseLabelMode(0);
        const SongFragment* root = song->GetRootFragment();
        editor.SetTimeRange(root->position, root->position + root->length);
        editor.SetZoom(16.0f);
        editor.SetNoteAreaHeight(100.0f);
        editor.SetMinimumRows(12);
        editor.SetMaxRowHeight(24);
        editor.SetNoteRangeMargin(2);
        editor.SetPositionGrid(-1);
        editor.SetSecondaryGrid(-1);
        editor.FitNoteRangeToPhrases();
        editor.SetEventPartsMode(2);
    }
};

void BM_PreviewFirstDrawingBesideMidicsv(benchmark::State& state)
{
    static PreviewFixture f;
    if (f.notes < 50000) {
        state.SkipWithError("the chord file could not be imported");
        return;
    }
    const auto draw = [&] {
        f.editor.Draw(&f.row);
        return !f.editor.eventPartsDirty[0];
    };
    RunBeside(state, draw, [&] { return RunBesideTool({"midicsv", f.path}); },
        [&] { f.editor.InvalidateEventParts(); });
    state.counters["notes"] = double(f.notes);
}
BENCHMARK(BM_PreviewFirstDrawingBesideMidicsv)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
