// Cleaning an imported phrase beside midicsv converting the same MIDI file. A one-track file of
// 800,000 notes (chords of four on every sixteenth, notes that outlast the next onset, a doubled
// note every bar) is read once with MfReader into one phrase note list, and every bar's events
// are shuffled, as an importer that appends channel by channel leaves them. Timed on our side:
// SortEvents, RemoveDuplicates, RemoveSameNoteOverlaps, a purge of every second event and the
// note groups, on a fresh copy each round. The peer converts the file to CSV. Rounds alternate
// which side runs first; the counters give the median ratio.
// Run: build/release/bench/note_list_cleanup_bench (midicsv from scripts/install-deps).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/MidiFileBytes.h"
#include "music/notes/NoteGroup.h"
#include "music/notes/PhraseNoteList.h"
#include "music/song/midi/MidiFileRead.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int32 kNotes = 800000;
constexpr int32 kChordSize = 4;
constexpr int32 kStepTicks = 64;
// Longer than a step: a pitch that comes again in the next chord overlaps itself.
constexpr int32 kNoteTicks = 96;
constexpr int32 kBarTicks = 1024;
constexpr int kRounds = 9;

struct NoteOn {
    int64 tick;
    bool on;
    uint8 note;
};

// One track, 256 ticks a quarter note (the engine's own unit), note offs as 0x80.
std::vector<uint8_t> makeMidiFile()
{
    std::vector<NoteOn> events;
    events.reserve(size_t(kNotes) * 2 + 64);
    int32 made = 0;
    for (int64 step = 0; made < kNotes; ++step) {
        const int64 tick = step * kStepTicks;
        for (int32 k = 0; k < kChordSize && made < kNotes; ++k, ++made) {
            const uint8 note = uint8(48 + (step * 5 + k * 4) % 36);
            events.push_back({tick, true, note});
            events.push_back({tick + kNoteTicks, false, note});
        }
        // A doubled note once a bar, as a sloppy recording or a pasted layer gives.
        if (step % (kBarTicks / kStepTicks) == 0 && made < kNotes) {
            const uint8 note = uint8(48 + (step * 5) % 36);
            events.push_back({tick, true, note});
            events.push_back({tick + kNoteTicks / 2, false, note});
            ++made;
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const NoteOn& a, const NoteOn& b) { return a.tick < b.tick; });
    std::vector<uint8_t> body;
    int64 now = 0;
    for (const NoteOn& event : events) {
        AppendVariableLength(body, uint32_t(event.tick - now));
        now = event.tick;
        body.insert(body.end(), {uint8_t(event.on ? 0x90 : 0x80), event.note, uint8_t(event.on ? 100 : 0)});
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x00};
    AppendTrackChunk(file, body);
    return file;
}

// The reader's state while it fills the list: the notes still sounding, per pitch.
struct Import {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t position = 0;
    PhraseNoteList* list = nullptr;
    std::deque<int32> sounding[128];
};

Import* importOf(MfReader* reader)
{
    return static_cast<Import*>(reader->Mf_user);
}

PhraseNoteList readIntoList(const std::vector<uint8_t>& bytes)
{
    PhraseNoteList list(0);
    Import import;
    import.bytes = &bytes;
    import.list = &list;
    MfReader reader;
    reader.Mf_user = &import;
    reader.Mf_getc = [](MfReader* r) {
        Import* i = importOf(r);
        return i->position < i->bytes->size() ? int((*i->bytes)[i->position++]) : -1;
    };
    reader.Mf_inputsize = [](MfReader* r) { return int64(importOf(r)->bytes->size()); };
    reader.Mf_onnoteon = [](MfReader* r, int, int note, int velocity) {
        Import* i = importOf(r);
        i->sounding[note & 0x7F].push_back(i->list->AddEvent(PhraseNoteEvent(int32(r->Mf_tick), 0, note, velocity)));
        return 0;
    };
    reader.Mf_onnoteoff = [](MfReader* r, int, int note, int) {
        Import* i = importOf(r);
        std::deque<int32>& open = i->sounding[note & 0x7F];
        if (!open.empty()) {
            PhraseNoteEvent& event = i->list->events[open.front()];
            event.length = int32(r->Mf_tick) - event.start;
            open.pop_front();
        }
        return 0;
    };
    mfread(&reader);
    if (list.CountEvents() > 0)
        list.len = list.events[list.CountEvents() - 1].start + kBarTicks;
    return list;
}

// Each bar's events in a random order, the bars in order.
void shuffleBars(PhraseNoteList& list)
{
    std::mt19937 random(78);
    PhraseNoteEvent* events = list.events.begin();
    const int32 count = list.CountEvents();
    for (int32 first = 0; first < count;) {
        int32 next = first;
        while (next < count && events[next].start / kBarTicks == events[first].start / kBarTicks)
            ++next;
        std::shuffle(events + first, events + next, random);
        first = next;
    }
}

struct Fixture {
    Fixture()
    {
        const std::vector<uint8_t> bytes = makeMidiFile();
        testing_support::WriteFile(midiPath, std::string(bytes.begin(), bytes.end()));
        imported = readIntoList(bytes);
        if (imported.CountEvents() != kNotes) {
            std::fprintf(stderr, "the reader gave %d notes of %d\n", imported.CountEvents(), kNotes);
            std::abort();
        }
        shuffleBars(imported);
        sync();
    }

    void Prepare() { work = imported; }

    bool Clean()
    {
        work.SortEvents();
        work.RemoveDuplicates();
        work.RemoveSameNoteOverlaps();
        for (int32 i = 1; i < work.CountEvents(); i += 2)
            work.MarkDeleted(i);
        work.PurgeDeleted();
        TArray<NoteGroup> groups;
        TArray<int32> rests;
        work.GetNoteGroups(groups, rests, 1, 16);
        groupCount = groups.Count();
        return work.CountEvents() > 0;
    }

    testing_support::TempFolder folder;
    std::string midiPath = folder / "phrase.mid";
    PhraseNoteList imported;
    PhraseNoteList work;
    int32 groupCount = 0;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_CleanUpBesideMidicsv(benchmark::State& state)
{
    Fixture& shared = fixture();
    const auto midicsv = [&] { return RunBesideTool({"midicsv", shared.midiPath}); };
    RunBeside(state, [&] { return shared.Clean(); }, midicsv, [&] { shared.Prepare(); });
    state.counters["notes"] = double(kNotes);
    state.counters["left"] = double(shared.work.CountEvents());
    state.counters["groups"] = double(shared.groupCount);
}
BENCHMARK(BM_CleanUpBesideMidicsv)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
