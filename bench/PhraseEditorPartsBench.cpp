// The phrase editor's overlapping-note parts over a 50,000-note, 16-track MIDI file (pairs
// of tracks doubling each other's voice, as arrangements do), beside midicsv converting the
// same file. The file is written with mido; the song is built from it with the MIDI reader,
// one plain phrase of absolute notes per channel on a track of its own (rounds alternate
// which side runs first; the counters give the median ratio).
// Run: build/release/bench/phrase_editor_parts_bench (midicsv, python3-mido from
// scripts/install-deps).
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "music/song/midi/MidiFileRead.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"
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

struct Reading {
    const std::string* bytes = nullptr;
    size_t position = 0;
    int32 division = 480;
    // Per channel and note, the start tick of the sounding note (-1 none).
    std::vector<std::vector<int32>> sounding = std::vector<std::vector<int32>>(16, std::vector<int32>(128, -1));
    std::vector<PhraseNoteList> notes = std::vector<PhraseNoteList>(16);
};

Reading* readingOf(MfReader* reader)
{
    return static_cast<Reading*>(reader->Mf_user);
}

int32 songTicks(const Reading& reading, int64 fileTicks)
{
    return int32(fileTicks * 256 / reading.division);
}

int noteOff(MfReader* reader, int channel, int note, int)
{
    Reading* reading = readingOf(reader);
    int32& start = reading->sounding[size_t(channel)][size_t(note)];
    if (start >= 0) {
        const int32 from = songTicks(*reading, start);
        phrase_editor_testing::AddNote(reading->notes[size_t(channel)], from,
            songTicks(*reading, reader->Mf_tick) - from, int16(note));
        start = -1;
    }
    return 0;
}

struct PartsFixture {
    testing_support::TempFolder folder;
    std::string path = folder / "doubled.mid";
    Song song;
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
        const std::string bytes = testing_support::ReadFile(path);
        Reading reading;
        reading.bytes = &bytes;
        MfReader reader;
        reader.Mf_user = &reading;
        reader.Mf_getc = [](MfReader* r) {
            Reading* s = readingOf(r);
            return s->position < s->bytes->size() ? int(uint8_t((*s->bytes)[s->position++])) : -1;
        };
        reader.Mf_inputsize = [](MfReader* r) { return int64(readingOf(r)->bytes->size()); };
        reader.Mf_onheader = [](MfReader* r, int, int, int division) {
            readingOf(r)->division = division > 0 ? division : 480;
            return 0;
        };
        reader.Mf_onnoteon = [](MfReader* r, int channel, int note, int velocity) {
            if (velocity == 0)
                return noteOff(r, channel, note, 0);
            noteOff(r, channel, note, 0);
            readingOf(r)->sounding[size_t(channel)][size_t(note)] = int32(r->Mf_tick);
            return 0;
        };
        reader.Mf_onnoteoff = noteOff;
        mfread(&reader);
        for (int32 channel = 0; channel < 16; ++channel) {
            PhraseNoteList& list = reading.notes[size_t(channel)];
            if (list.CountEvents() == 0)
                continue;
            list.SortEvents();
            Track* track = song.AddTrack(nullptr, false);
            int32 end = 0;
            for (const PhraseNoteEvent& event : list.events)
                end = std::max(end, event.start + event.length);
            PhraseInstance* phrase = phrase_editor_testing::PlacePhrase(*track, 0, end);
            phrase->workingNotes = list;
            notes += list.CountEvents();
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
        state.SkipWithError("the MIDI file could not be written (python3-mido) or read");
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
