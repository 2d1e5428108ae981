// Songs from MIDI files that do more than one tempo and notes, written by python3-mido: the
// chord fragment cut at each tempo and metre change, every note at the sample mido's seconds
// give, the controller changes and pitch bends as track curves whose rendered events are the
// file's, and a dragged-out track that carries both, read back with mido. An import phrase the
// track refuses gives its memory back.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TList.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MIDIImportSongParts.h"
#include "music/song/track/Track.h"
#include "tests/song/MidoSongFixtures.h"
#include "tests/support/TempFolder.h"

using namespace midofixtures;

namespace {

constexpr int32 kRate = 48000;
constexpr int64 kBlock = 480;

std::unique_ptr<Song> songOf(const std::string& path, MIDIFileImport& import)
{
    EXPECT_EQ(import.Load(path.c_str()), P_OK) << path;
    import.ClassifyTracks();
    return std::unique_ptr<Song>(import.CreateSong(false));
}

TList<SongFragment*> chordFragments(Song& song)
{
    TList<SongFragment*> chords;
    song.GetRootFragment()->CollectByDepth(chords, SongFragment::kChordDepth, SongFragment::kChordDepth);
    return chords;
}

class MIDIImportSongChanges : public testing::Test {
protected:
    // The file the fixture script writes, imported, its first track dragged out as the
    // preview drags it, and the lines the reading script prints of the dragged file.
    struct DraggedOut {
        std::vector<std::string> facts;
        std::vector<std::string> back;
    };
    DraggedOut dragOut(const char* fixtureScript, const char* readingScript)
    {
        DraggedOut result;
        const std::string path = temp / "source.mid";
        result.facts = RunMidoScript(fixtureScript, path);
        MIDIFileImport import;
        std::unique_ptr<Song> song = songOf(path, import);
        if (result.facts.empty() || song == nullptr || song->CountTracks() == 0)
            return result;
        const std::string dragged = temp / "dragged.mid";
        EXPECT_EQ(song->ExportTrackAsMIDIFile(dragged.c_str(), song->GetTrack(0)->GetId(), 0, -1, false), 0);
        result.back = RunMidoScript(readingScript, dragged);
        return result;
    }

    testing_support::TempFolder temp;
};

TEST_F(MIDIImportSongChanges, TempoAndMetreChangesCutTheChordFragment)
{
    const std::string path = temp / "tempos.mid";
    const std::vector<std::string> facts = RunMidoScript(kTempoChangesScript, path);
    ASSERT_FALSE(facts.empty()) << "python3-mido is installed by scripts/install-deps";
    MIDIFileImport import;
    std::unique_ptr<Song> song = songOf(path, import);
    ASSERT_NE(song, nullptr);

    // 100 BPM in 3/4 from the start, 150 in 4/4 from tick 2,304 (4,320 of the file's), 72
    // from tick 4,352 (8,160) to the end at 26 quarters.
    SongFragment* root = song->GetRootFragment();
    EXPECT_FLOAT_EQ(root->tempo, 100.0f);
    EXPECT_EQ(root->timeSignature, (Signature{3, 4}));
    const TList<SongFragment*> chords = chordFragments(*song);
    ASSERT_EQ(chords.Count(), 3);
    const struct {
        int32 position;
        int32 length;
        float tempo;
        Signature signature;
    } expected[] = {{0, 2304, 100.0f, {3, 4}}, {2304, 2048, 150.0f, {4, 4}}, {4352, 6656 - 4352, 72.0f, {4, 4}}};
    for (int32 i = 0; i < 3; ++i) {
        SongFragment* chord = chords.ItemAt(i);
        EXPECT_EQ(chord->position, expected[i].position) << i;
        EXPECT_EQ(chord->length, expected[i].length) << i;
        EXPECT_NEAR(chord->GetTempo(), expected[i].tempo, 1e-3) << i;
        Signature signature;
        chord->GetTimeSignature(signature);
        EXPECT_EQ(signature, expected[i].signature) << i;
        EXPECT_NEAR(song->GetTempoAt(expected[i].position), expected[i].tempo, 1e-3) << i;
        EXPECT_EQ(song->GetSignatureAt(expected[i].position), expected[i].signature) << i;
    }
    // The file's last tempo in time (72 BPM, in the piano's chunk) is the import's, though the
    // conductor's 150 comes later in the file.
    EXPECT_NEAR(import.tempo, 72.0f, 1e-3);

    // Each note starts where mido's seconds put it, within one block of the player.
    song->ComputeTempoMapSamples(nullptr, kRate);
    const std::vector<std::vector<std::string>> notes = LinesOfKind(facts, "note");
    ASSERT_EQ(notes.size(), 13u);
    ASSERT_EQ(song->CountTracks(), 1);
    const PhraseNoteList& list = song->GetTrack(0)->GetPhrase(0)->GetPhraseDef()->notes;
    ASSERT_EQ(list.CountEvents(), 13);
    for (int32 i = 0; i < 13; ++i) {
        const double seconds = std::stod(notes[size_t(i)][1]);
        const int64 sample = song->TickToSample(list.events[i].start);
        EXPECT_LE(std::llabs(sample - std::llround(seconds * kRate)), kBlock) << "note " << i;
    }
    const double end = std::stod(LinesOfKind(facts, "end").at(0).at(0));
    EXPECT_NEAR(double(song->TickToSample(root->length)) / kRate, end, end * 0.01);
}

// The track dragged out of the preview, as mido reads it: its tempo changes at the times they
// have in the source, and its notes at the source's seconds.
TEST_F(MIDIImportSongChanges, ADraggedOutTrackCarriesTheTempoChanges)
{
    const char* const readBack = R"(
import sys, mido
midi = mido.MidiFile(sys.argv[1])
tempo, seconds, tick, last = 500000, 0.0, 0, None
for message in mido.merge_tracks(midi.tracks):
    seconds += mido.tick2second(message.time, midi.ticks_per_beat, tempo)
    tick += message.time
    if message.type == 'set_tempo':
        if message.tempo != last:
            print('tempo', tick * 480 // midi.ticks_per_beat, message.tempo)
        tempo = last = message.tempo
    elif message.type == 'time_signature':
        print('signature', tick * 480 // midi.ticks_per_beat, message.numerator, message.denominator)
    elif message.type == 'note_on' and message.velocity > 0:
        print('note', tick * 480 // midi.ticks_per_beat, repr(seconds))
)";
    const auto [facts, back] = dragOut(kTempoChangesScript, readBack);
    ASSERT_FALSE(back.empty()) << "python3-mido is installed by scripts/install-deps";
    const auto tempos = LinesOfKind(back, "tempo");
    ASSERT_EQ(tempos.size(), 3u);
    const std::pair<long, long> source[] = {{0, 600000}, {4320, 400000}, {8160, 833333}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::stol(tempos[i][0]), source[i].first) << i;
        // The writer keeps whole microseconds of the song's BPM.
        EXPECT_NEAR(std::stol(tempos[i][1]), source[i].second, 2) << i;
    }
    const auto signatures = LinesOfKind(back, "signature");
    ASSERT_GE(signatures.size(), 2u);
    EXPECT_EQ(signatures.front(), (std::vector<std::string>{"0", "3", "4"}));
    EXPECT_EQ(signatures.back(), (std::vector<std::string>{"4320", "4", "4"}));
    const auto notes = LinesOfKind(back, "note");
    const auto sourceNotes = LinesOfKind(facts, "note");
    ASSERT_EQ(notes.size(), sourceNotes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i][0], sourceNotes[i][0]) << i;
        EXPECT_NEAR(std::stod(notes[i][1]), std::stod(sourceNotes[i][1]), 1e-4) << i;
    }
}

// A change at every tick the song has: the first kMaxTimingChanges cut it, the rest are left to
// the piece before them; changes that change nothing, or bring a signature no bar can have,
// cut nothing.
TEST(MIDIImportSongTiming, TheChangesThatCutASongAreBounded)
{
    MIDIFileImport import;
    import.division = 256;
    auto* record = new MIDIImportTrack;
    const int32 ticks = int32(midiimport::kMaxTimingChanges) + 1000;
    record->notes.Add(MIDIImportNote{0, ticks + 256, 0x90, 60, 100});
    import.tracks.Add(record);
    import.tempoChanges.Add(MIDIImportTempo{0, 500000});
    // The same tempo again, a signature of 5/3, then a new tempo at every tick.
    import.tempoChanges.Add(MIDIImportTempo{10, 500000});
    import.signatureChanges.Add(MIDIImportSignature{11, 5, 3});
    for (int32 tick = 12; tick < ticks; ++tick)
        import.tempoChanges.Add(MIDIImportTempo{tick, 400000 + tick % 2});
    std::unique_ptr<Song> song(import.CreateSong(false));
    ASSERT_NE(song, nullptr);
    const TList<SongFragment*> chords = chordFragments(*song);
    ASSERT_EQ(size_t(chords.Count()), midiimport::kMaxTimingChanges + 1);
    EXPECT_EQ(chords.ItemAt(1)->position, 12);
    SongFragment* last = chords.Last();
    EXPECT_EQ(last->position, int32(12 + midiimport::kMaxTimingChanges - 1));
    EXPECT_EQ(int64(last->position) + last->length, song->GetRootFragment()->length);
    Signature signature;
    last->GetTimeSignature(signature);
    EXPECT_EQ(signature, (Signature{4, 4}));
}

// A song with the chords recognised in its notes cuts its chord fragments at the tempo changes
// too: each piece keeps its chord.
TEST_F(MIDIImportSongChanges, AHarmonizedSongKeepsTheTempoChangesAndTheChords)
{
    const std::string path = temp / "tempos.mid";
    ASSERT_FALSE(RunMidoScript(kTempoChangesScript, path).empty());
    MIDIFileImport import(path.c_str());
    std::unique_ptr<Song> song(import.CreateHarmonizedSong(0, false));
    ASSERT_NE(song, nullptr);
    for (const int32 tick : {0, 2304, 4352}) {
        SongFragment* fragment = song->GetRootFragment()->FindAt(tick);
        ASSERT_NE(fragment, nullptr);
        EXPECT_EQ(fragment->position, tick) << tick;
    }
    EXPECT_NEAR(song->GetTempoAt(2304), 150.0f, 1e-3);
    EXPECT_NEAR(song->GetTempoAt(4352), 72.0f, 1e-3);
    EXPECT_EQ(song->GetSignatureAt(0), (Signature{3, 4}));
    EXPECT_EQ(song->GetSignatureAt(4352), (Signature{4, 4}));
}

// (song tick, MIDI value) of each change the file makes of a controller (128: the wheel).
using Changes = std::map<int32, std::vector<std::pair<int32, int32>>>;

Changes changesOfFile(const std::vector<std::string>& facts)
{
    Changes changes;
    for (const auto& words : LinesOfKind(facts, "cc"))
        changes[std::stoi(words[1])].emplace_back(std::stoi(words[0]) * 256 / 480, std::stoi(words[2]));
    for (const auto& words : LinesOfKind(facts, "bend"))
        changes[128].emplace_back(std::stoi(words[0]) * 256 / 480, std::stoi(words[1]));
    return changes;
}

TEST_F(MIDIImportSongChanges, ControllerChangesBecomeCurvesThatRenderTheFilesEvents)
{
    const std::string path = temp / "controllers.mid";
    const std::vector<std::string> facts = RunMidoScript(kControllersScript, path);
    ASSERT_FALSE(facts.empty()) << "python3-mido is installed by scripts/install-deps";
    MIDIFileImport import;
    std::unique_ptr<Song> song = songOf(path, import);
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song->CountTracks(), 1);
    Track* track = song->GetTrack(0);
    // Volume, pan, sustain and the wheel, in that order, one point an event.
    ASSERT_EQ(track->CountCurves(), 4);
    const int8 codes[] = {7, 10, 64, MIDICCCurve::kPitchBend};
    for (int32 i = 0; i < 4; ++i) {
        EXPECT_EQ(track->GetCurve(i)->controller, codes[i]) << i;
        EXPECT_EQ(track->GetCurve(i)->density, MIDICCCurve::kDensityIndividual) << i;
    }

    Changes expected = changesOfFile(facts);
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_EQ(expected[7].size(), 26u);
    ASSERT_EQ(expected[128].size(), 18u);
    // Each curve's first change comes after tick 0: before it the channel's resting value.
    const std::pair<int32, int32> resting[] = {{7, 100}, {10, 64}, {64, 0}, {128, 8192}};
    for (const auto& [controller, value] : resting)
        expected[controller].insert(expected[controller].begin(), {0, value});

    TFMIDIEventList events;
    track->RenderMIDIEvents(0, song->GetRootFragment()->length, &events, false);
    Changes rendered;
    int32 previousTick = -1;
    for (int32 i = 0; i < events.CountEvents(); ++i) {
        const TFMIDIEvent& event = *events.EventAt(i);
        EXPECT_GE(event.tick, previousTick) << "events in time order";
        previousTick = event.tick;
        int32 controller = -1, value = 0;
        if (event.status == 0xB0) {
            // The low parts of volume and pan come after their high bytes, and are 0.
            if (event.data1 == 39 || event.data1 == 42) {
                EXPECT_EQ(event.data2, 0);
                continue;
            }
            controller = event.data1;
            value = event.data2;
        } else if (event.status == 0xE0) {
            controller = 128;
            value = event.data2 << 7 | event.data1;
        } else {
            continue;
        }
        rendered[controller].emplace_back(event.tick, value);
    }
    EXPECT_EQ(rendered, expected);
}

// Every value a kept controller or the wheel can take renders as itself.
TEST(MIDIImportSongCurves, EveryValueRendersAsTheDataItCameFrom)
{
    MIDIFileImport import;
    import.division = 96;
    auto* record = new MIDIImportTrack;
    record->notes.Add(MIDIImportNote{0, 96 * 200, 0x90, 60, 100});
    const uint8 controllers[] = {1, 7, 10, 11, 64, 66, 67, 91, 93};
    for (const uint8 controller : controllers) {
        for (int32 value = 0; value < 128; ++value)
            record->controllers.Add(MIDIImportController{int64(value) * 96, controller, uint16(value)});
    }
    for (int32 value = 0; value < 16384; value += 3)
        record->controllers.Add(MIDIImportController{int64(value / 3), kMIDIImportPitchBend, uint16(value)});
    record->controllers.Add(MIDIImportController{16384 / 3 + 1, kMIDIImportPitchBend, 16383});
    import.tracks.Add(record);
    std::unique_ptr<Song> song(import.CreateSong(false));
    ASSERT_NE(song, nullptr);
    TFMIDIEventList events;
    song->GetTrack(0)->RenderMIDIEvents(0, song->GetRootFragment()->length, &events, false);
    std::map<int32, std::vector<int32>> values;
    for (int32 i = 0; i < events.CountEvents(); ++i) {
        const TFMIDIEvent& event = *events.EventAt(i);
        if (event.status == 0xB0 && std::find(std::begin(controllers), std::end(controllers), event.data1) != std::end(controllers))
            values[event.data1].push_back(event.data2);
        else if (event.status == 0xE0)
            values[128].push_back(event.data2 << 7 | event.data1);
    }
    for (const uint8 controller : controllers) {
        const std::vector<int32>& sent = values[controller];
        std::vector<int32> all(128);
        for (int32 value = 0; value < 128; ++value)
            all[size_t(value)] = value;
        EXPECT_EQ(sent, all) << int(controller);
    }
    const std::vector<int32>& bends = values[128];
    std::vector<int32> all;
    for (int32 value = 0; value < 16384; value += 3)
        all.push_back(value);
    all.push_back(16383);
    EXPECT_EQ(bends, all);
}

TEST_F(MIDIImportSongChanges, ADraggedOutTrackCarriesTheControllersAndBends)
{
    // The changes mido reads, at the source's 480 ticks a quarter.
    const char* const readBack = R"(
import sys, mido
midi = mido.MidiFile(sys.argv[1])
for track in midi.tracks:
    tick = 0
    for message in track:
        tick += message.time
        if message.type == 'control_change':
            print('cc', tick * 480 // midi.ticks_per_beat, message.control, message.value)
        elif message.type == 'pitchwheel':
            print('bend', tick * 480 // midi.ticks_per_beat, message.pitch + 8192)
)";
    const auto [facts, back] = dragOut(kControllersScript, readBack);
    ASSERT_FALSE(back.empty()) << "python3-mido is installed by scripts/install-deps";
    std::map<int32, std::vector<std::pair<int32, int32>>> source, exported;
    for (const auto& words : LinesOfKind(facts, "cc"))
        source[std::stoi(words[1])].emplace_back(std::stoi(words[0]), std::stoi(words[2]));
    for (const auto& words : LinesOfKind(facts, "bend"))
        source[128].emplace_back(std::stoi(words[0]), std::stoi(words[1]));
    for (const auto& words : LinesOfKind(back, "cc")) {
        const int32 controller = std::stoi(words[1]);
        // The low parts the writer adds to volume and pan.
        if (controller == 39 || controller == 42)
            continue;
        exported[controller].emplace_back(std::stoi(words[0]), std::stoi(words[2]));
    }
    for (const auto& words : LinesOfKind(back, "bend"))
        exported[128].emplace_back(std::stoi(words[0]), std::stoi(words[1]));
    ASSERT_EQ(exported.size(), source.size());
    for (auto& [controller, changes] : exported) {
        SCOPED_TRACE(controller);
        // The values the export starts with at tick 0 before the file's first change.
        while (!changes.empty() && changes.front().first == 0 && source[controller].front().first > 0)
            changes.erase(changes.begin());
        ASSERT_EQ(changes.size(), source[controller].size());
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_LE(std::abs(changes[i].first - source[controller][i].first), 5) << i;
            EXPECT_EQ(changes[i].second, source[controller][i].second) << i;
        }
    }
}

// A file of note-ons at tick 0 and nothing after: the song is no tick long and the track refuses
// its phrase, which must not stay on the heap with its notes.
TEST(MIDIImportSongMemory, APhraseTheTrackRefusesIsFreed)
{
    MIDIFileImport import;
    import.division = 96;
    auto* record = new MIDIImportTrack;
    for (int32 i = 0; i < 40; ++i)
        record->notes.Add(MIDIImportNote{0, 0, 0x90, uint8(40 + i), 100});
    import.tracks.Add(record);
    const auto build = [&import] {
        std::unique_ptr<Song> song(import.CreateSong(false));
        ASSERT_NE(song, nullptr);
        ASSERT_EQ(song->CountTracks(), 1);
        EXPECT_EQ(song->GetTrack(0)->CountPhrases(), 0);
    };
    for (int32 i = 0; i < 20; ++i)
        build();
    const size_t before = mallinfo2().uordblks;
    for (int32 i = 0; i < 500; ++i)
        build();
    const size_t after = mallinfo2().uordblks;
    // A kept phrase of 40 notes takes several kilobytes: 500 of them megabytes.
    EXPECT_LT(after, before + 200 * 1024) << "grew by " << (after - before) << " bytes";
}

} // namespace
