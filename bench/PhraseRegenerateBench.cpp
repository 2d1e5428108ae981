// Playing placed phrases beside midicsv converting the same MIDI file. The file holds 800,000
// notes on eight channels, one track each, at 480 ticks a quarter (chords, a melody of
// sixteenths with notes that outlast the next onset, note-offs written both ways, a note
// repeated at one tick now and then). It is read once into one plain phrase per channel on a
// track of its own, as the phrase tests read the openttd-openmsx files. Timed on our side:
// each phrase regenerated, rendered, given its track's "Expression" over the whole track and
// turned into MIDI events in a fresh event list. A second benchmark times reading the file from
// disk into those phrases as well. Rounds alternate which side runs first; the counters give
// the median ratio.
// Run: build/release/bench/phrase_regenerate_bench (midicsv from scripts/install-deps).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/MidiFileBytes.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/song/Song.h"
#include "tests/phrases/MidiChannelPhrases.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kChannels = 8;
constexpr int kNotesPerChannel = 100000;
constexpr int kDivision = 480;
constexpr int kRounds = 9;

struct FileEvent {
    uint32_t tick;
    uint8_t status;
    uint8_t note;
    uint8_t velocity;
};

// Even channels play chords of three on every eighth, odd ones a melody of sixteenths whose
// notes last a dotted eighth.
std::vector<uint8_t> channelTrack(int channel)
{
    std::vector<FileEvent> events;
    events.reserve(size_t(kNotesPerChannel) * 2 + 64);
    const bool chords = channel % 2 == 0;
    const uint32_t step = chords ? kDivision / 2 : kDivision / 4;
    const uint32_t length = chords ? kDivision / 2 - 10 : kDivision * 3 / 4;
    int made = 0;
    for (uint32_t i = 0; made < kNotesPerChannel; ++i) {
        const uint32_t tick = i * step;
        const int voices = chords ? 3 : 1;
        for (int voice = 0; voice < voices && made < kNotesPerChannel; ++voice, ++made) {
            const uint8_t note = uint8_t(36 + channel * 6 + (i * 7 + uint32_t(voice) * 4) % 30);
            const uint8_t velocity = uint8_t(40 + (i * 13 + uint32_t(voice) * 29) % 88);
            events.push_back({tick, uint8_t(0x90 | channel), note, velocity});
            // Every third note ends with a note-on of velocity 0.
            const bool asNoteOn = made % 3 == 0;
            events.push_back({tick + length, uint8_t((asNoteOn ? 0x90 : 0x80) | channel), note, 0});
        }
        if (i % 97 == 0 && made < kNotesPerChannel) {
            const uint8_t note = uint8_t(36 + channel * 6 + (i * 7) % 30);
            events.push_back({tick, uint8_t(0x90 | channel), note, 90});
            events.push_back({tick + length / 2, uint8_t(0x80 | channel), note, 0});
            ++made;
        }
    }
    std::stable_sort(
        events.begin(), events.end(), [](const FileEvent& a, const FileEvent& b) { return a.tick < b.tick; });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const FileEvent& event : events) {
        AppendVariableLength(body, event.tick - now);
        now = event.tick;
        body.insert(body.end(), {event.status, event.note, event.velocity});
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return body;
}

std::vector<uint8_t> makeMidiFile()
{
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(kChannels + 1),
        uint8_t(kDivision >> 8), uint8_t(kDivision & 0xFF)};
    // The tempo track: 120 beats per minute.
    AppendTrackChunk(file, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00});
    for (int channel = 0; channel < kChannels; ++channel)
        AppendTrackChunk(file, channelTrack(channel));
    return file;
}

// Every channel's phrase played into an event list of its own, as its track would; the events.
int64 playAll(MidiChannelPhrases& phrases)
{
    int64 events = 0;
    for (int32 channel = 0; channel < MidiChannelPhrases::kChannels; ++channel) {
        TFMIDIEventList list;
        phrases.PlayChannel(channel, list);
        events += list.CountEvents();
    }
    return events;
}

constexpr int64 kEvents = int64(kChannels) * kNotesPerChannel * 2;

struct Fixture {
    Fixture() : phrases(song)
    {
        const std::vector<uint8_t> bytes = makeMidiFile();
        const std::string text(bytes.begin(), bytes.end());
        testing_support::WriteFile(midiPath, text);
        if (!phrases.Read(text) || phrases.CountNotes() != kChannels * kNotesPerChannel) {
            std::fprintf(stderr, "the reader gave %d notes of %d\n", phrases.CountNotes(), kChannels * kNotesPerChannel);
            std::abort();
        }
        sync();
    }

    bool PlayAll()
    {
        events = playAll(phrases);
        return events == kEvents;
    }

    testing_support::TempFolder folder;
    std::string midiPath = folder / "phrases.mid";
    Song song;
    MidiChannelPhrases phrases;
    int64 events = 0;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_PlayPhrasesBesideMidicsv(benchmark::State& state)
{
    Fixture& shared = fixture();
    RunBeside(state, [&] { return shared.PlayAll(); }, [&] { return RunBesideTool({"midicsv", shared.midiPath}); });
    state.counters["notes"] = double(shared.phrases.CountNotes());
    state.counters["events"] = double(shared.events);
}
BENCHMARK(BM_PlayPhrasesBesideMidicsv)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reading the file from disk into the phrases first, then playing them.
void BM_ReadAndPlayPhrasesBesideMidicsv(benchmark::State& state)
{
    Fixture& shared = fixture();
    const auto readAndPlay = [&] {
        Song song;
        MidiChannelPhrases phrases(song);
        return phrases.Read(testing_support::ReadFile(shared.midiPath)) && playAll(phrases) == kEvents;
    };
    RunBeside(state, readAndPlay, [&] { return RunBesideTool({"midicsv", shared.midiPath}); });
}
BENCHMARK(BM_ReadAndPlayPhrasesBesideMidicsv)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
