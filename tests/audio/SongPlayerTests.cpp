// The song player block by block on a mixer whose sequencer runs in sample mode, so every
// event it schedules reads back at its mix time: ends and loops, a queued chord, silencing
// after a stop, the short status forms, two players of one owner, and the audio tracks' tail,
// loop-end fade and stop fade through a test audio-phrase renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/midi/RTSequencer.h"
#include "audio/midi/SoundfontInstrumentOutput.h"
#include "audio/midi/SoundfontSynth.h"
#include "audio/midi/SongPlayer.h"
#include "core/ManualClock.h"
#include "music/chords/BasicChord.h"
#include "music/instruments/Instrument.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/AudioPhraseRenderer.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "tests/audio/RendererTestBed.h"
#include "tests/song/TrackPhraseFixtures.h"
#include "tests/support/WaitUntil.h"

namespace {

constexpr int32 kBlock = 480;

struct Event {
    int64 time;
    uint8 status, channel, data1, data2;
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e)
{
    return out << "{" << e.time << ", 0x" << std::hex << int(e.status) << std::dec << ", " << int(e.channel) << ", "
               << int(e.data1) << ", " << int(e.data2) << "}";
}

// A song of one MIDI track on channel 2 (port 0) with the notes (tick, length, note) at
// 256 ticks a quarter, 120 BPM: 24,000 samples a quarter at 48 kHz.
Song* MidiSong(const std::vector<std::array<int32, 3>>& notes)
{
    MIDIFileImport import;
    import.division = 256;
    auto* record = new MIDIImportTrack;
    record->name = "Lead";
    record->channel = 2;
    record->program = 0;
    for (const auto& [tick, length, note] : notes)
        record->notes.Add(MIDIImportNote{tick, length, 0x90, uint8(note), 100});
    import.tracks.Add(record);
    Song* song = import.CreateSong(false);
    Track* track = song->GetTrack(0);
    track->GetInstrument()->kind = Instrument::kKindMIDI;
    track->midiPort = 0;
    return song;
}

struct Counts {
    int32 positions = 0;
    int32 ends = 0;
    std::vector<int32> ticks;
};

void countPosition(int32 tick, float, void* data)
{
    auto* counts = static_cast<Counts*>(data);
    ++counts->positions;
    counts->ticks.push_back(tick);
}

void* countEnd(void* data)
{
    ++static_cast<Counts*>(data)->ends;
    return nullptr;
}

class SongPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        sequencer()->SetClockSync(true);
        sequencer()->SetClock(&frames);
    }
    void TearDown() override { mixer.DeleteAllSources(); }

    RTSequencer* sequencer() { return mixer.Sequencer(); }

    SongPlayer* AddPlayer(Song* song, bool retire = false)
    {
        auto* player = new SongPlayer(song, true, retire, true);
        mixer.AddSource(player, this);
        player->SetCallbacks(&countPosition, &countEnd, &counts);
        return player;
    }

    void Block(SongPlayer* player, int64 t, int32 n = kBlock)
    {
        frames = t;
        player->Render(t, n, nullptr, nullptr, nullptr);
        std::vector<float> stereo(2 * size_t(n));
        player->AfterRender(t, n, stereo.data());
        lastMix = stereo;
    }

    // The note-ons and note-offs of Taken.
    std::vector<Event> Notes()
    {
        std::vector<Event> notes;
        for (const Event& event : Taken()) {
            if (event.status == 0x90 || event.status == 0x80)
                notes.push_back(event);
        }
        return notes;
    }

    // Every queued MIDI event (flush markers left out), in due order; the slots are freed.
    std::vector<Event> Taken()
    {
        std::vector<RTEventSlot*> due;
        sequencer()->TakeDueEvents(INT64_MAX / 2, &due);
        std::vector<Event> events;
        for (RTEventSlot* slot : due) {
            if (slot->callback != nullptr)
                events.push_back(Event{slot->time, slot->status, slot->channel, slot->data1, slot->data2});
            slot->time = -1;
        }
        return events;
    }

    ManualClock clock;
    AudioMixer mixer{clock};
    std::atomic<int64> frames{0};
    Counts counts;
    std::vector<float> lastMix;
};

TEST_F(SongPlayerTest, NotesGoOutAtTheirMixTimesAndShortStatusesStayRewritten)
{
    SongPlayer* player = AddPlayer(MidiSong({{0, 128, 60}, {256, 256, 64}}));
    player->Play(0, 0, -1, false);
    EXPECT_EQ(counts.positions, 1);
    for (int64 t = 1000; t < 1000 + 60 * kBlock; t += kBlock)
        Block(player, t);
    EXPECT_EQ(Notes(), (std::vector<Event>{{1000, 0x90, 2, 60, 100}, {13000, 0x80, 2, 60, 100},
                           {25000, 0x90, 2, 64, 100}}));
    TFMIDIEventList* list = player->GetSong()->GetTrack(0)->GetEventList();
    for (int32 index = 0; index < list->CountEvents(); ++index)
        EXPECT_GE(list->EventAt(index)->status, 0x80);
}

TEST_F(SongPlayerTest, AnEndOnABlockBoundaryStopsOrLoopsAtTheNextBlock)
{
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "stop");
        counts = Counts{};
        SongPlayer* player = AddPlayer(MidiSong({{0, 64, 60}, {1024, 64, 62}}));
        // Tick 1024 is 96,000 samples: 200 blocks end exactly on it.
        player->Play(0, 0, 1024, loop);
        for (int64 block = 0; block < 200; ++block)
            Block(player, block * kBlock);
        EXPECT_TRUE(player->playing.load());
        EXPECT_EQ(counts.positions, 1);
        Taken();
        Block(player, 96000);
        EXPECT_EQ(player->playing.load(), loop);
        EXPECT_EQ(counts.ends, loop ? 0 : 1);
        EXPECT_EQ(counts.positions, loop ? 2 : 1);
        const std::vector<Event> events = Notes();
        if (loop) {
            // The pass starts again at tick 0 at this block; tick 1024's note is never sent.
            EXPECT_NE(std::find(events.begin(), events.end(), Event{96000, 0x90, 2, 60, 100}), events.end());
        }
        for (const Event& event : events)
            EXPECT_NE(event.data1, 62);
        mixer.DeleteAllSources();
    }
}

TEST_F(SongPlayerTest, AnEndOffTheWindowGridStopsTheRenderThereAndLoopsAtTheNextBlock)
{
    SongPlayer* player = AddPlayer(MidiSong({{0, 64, 60}, {280, 10, 61}, {320, 64, 62}}));
    player->Play(0, 0, 300, true);
    // Tick 300 is 28,125 samples: the block at 27,840 still plays, the one at 28,320 loops.
    for (int64 t = 0; t <= 27840; t += kBlock)
        Block(player, t);
    EXPECT_EQ(counts.positions, 1);
    Block(player, 28320);
    EXPECT_EQ(counts.positions, 2);
    EXPECT_EQ(counts.ticks.back(), 0);
    std::vector<Event> notes;
    for (const Event& event : Notes()) {
        if (event.status == 0x90)
            notes.push_back(event);
    }
    EXPECT_EQ(notes, (std::vector<Event>{{0, 0x90, 2, 60, 100}, {26250, 0x90, 2, 61, 100}, {28320, 0x90, 2, 60, 100}}));
}

TEST_F(SongPlayerTest, ANegativeEndTickIsTheRootFragmentsLength)
{
    SongPlayer* player = AddPlayer(MidiSong({{0, 700, 60}}));
    const int32 length = player->GetSong()->GetRootFragment()->length;
    ASSERT_GT(length, 0);
    player->Play(0, 0, -1, false);
    EXPECT_EQ(player->SetEndAndLoop(-1, false), player->GetSong()->TickToSample(length));
    EXPECT_EQ(player->SetEndAndLoop(256, false), 24000);
}

TEST_F(SongPlayerTest, StopWithAQueuedChordPlaysAgainFromTickZeroWithThatChord)
{
    SongPlayer* player = AddPlayer(MidiSong({{0, 64, 60}}));
    player->Play(0, 0, -1, false);
    Block(player, 0);
    BasicChord chord;
    chord.SetTriad((player->GetSong()->GetRootFragment()->chord.GetRoot() + 7) % 12, true);
    player->QueueChord(chord);
    player->Stop(false);
    EXPECT_TRUE(player->playing.load());
    EXPECT_EQ(counts.ends, 0);
    EXPECT_EQ(player->GetSong()->GetRootFragment()->chord.GetRoot(), chord.GetRoot());
    Taken();
    // The new pass starts at the next block: the sounding note is released first.
    Block(player, 4800);
    EXPECT_EQ(Notes(), (std::vector<Event>{{4800, 0x80, 2, 60, 0}, {4800, 0x90, 2, 60, 100}}));
}

TEST_F(SongPlayerTest, AStoppedPlayerSilencesItsNotesOnceAndRetires)
{
    SongPlayer* player = AddPlayer(MidiSong({{0, 2048, 60}, {0, 2048, 64}}), true);
    player->Play(0, 0, -1, false);
    Block(player, 0);
    Taken(); // the note-ons: now active on the sequencer
    player->Stop(false);
    EXPECT_EQ(counts.ends, 1);
    Block(player, 480);
    EXPECT_EQ(Notes(), (std::vector<Event>{{480, 0x80, 2, 60, 0}, {480, 0x80, 2, 64, 0}}));
    EXPECT_TRUE(player->finished.load());
    Block(player, 960);
    EXPECT_TRUE(Notes().empty());
}

// Stopping every song stops each player and deletes it at once, before the block after the
// stop: the player's notes are silenced all the same.
TEST_F(SongPlayerTest, APlayerDeletedRightAfterItsStopSilencesItsNotes)
{
    SongPlayer* player = AddPlayer(MidiSong({{0, 2048, 60}, {0, 2048, 64}}));
    player->Play(0, 0, -1, false);
    Block(player, 0);
    Taken();
    mixer.StopSourceAt(0);
    frames = 480;
    mixer.DeleteAllSources();
    EXPECT_EQ(Notes(), (std::vector<Event>{{480, 0x80, 2, 60, 0}, {480, 0x80, 2, 64, 0}}));
}

// Stopped and retired at once, the player leaves the mixer at its next block without being
// rendered: its notes are silenced all the same, and only once.
TEST_F(SongPlayerTest, APlayerStoppedAndRetiredSilencesItsNotesThoughNotRenderedAgain)
{
    SongPlayer* player = AddPlayer(MidiSong({{0, 2048, 60}, {0, 2048, 64}}));
    player->Play(0, 0, -1, false);
    Block(player, 0);
    Taken();
    frames = 480;
    player->StopAndRetire();
    EXPECT_EQ(counts.ends, 1);
    mixer.Render(nullptr, 480, kBlock);
    EXPECT_FALSE(mixer.HasSource(player));
    EXPECT_EQ(mixer.CountRetired(), 1);
    EXPECT_EQ(Notes(), (std::vector<Event>{{480, 0x80, 2, 60, 0}, {480, 0x80, 2, 64, 0}}));
    // More than 3 s later the next player's arrival destroys the retired one.
    clock.Advance(3100000);
    AddPlayer(MidiSong({{0, 64, 62}}));
    EXPECT_EQ(mixer.CountRetired(), 0);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(SongPlayerTest, ASecondPlayerOfTheSameOwnerTakesTheFirstOnesPlace)
{
    SongPlayer* first = AddPlayer(MidiSong({{0, 64, 60}}));
    first->Play(0, 0, -1, false);
    SongPlayer* second = AddPlayer(MidiSong({{0, 64, 62}}));
    EXPECT_FALSE(mixer.HasSource(first));
    EXPECT_TRUE(mixer.HasSource(second));
    EXPECT_EQ(mixer.FindSourceByOwner(this), second);
    delete first;
}

// An audio phrase whose sample at song frame f is f / 1,000,000 (both channels); the frames
// of every call are kept.
std::mutex gRenderedMutex;
std::vector<int32> gRenderedFrames;

void rampRenderer(const PhraseDef*, int64 offset, float* output, int32 frames, float, float, float* left, float* right)
{
    {
        std::lock_guard<std::mutex> lock(gRenderedMutex);
        gRenderedFrames.push_back(frames);
    }
    for (int32 frame = 0; frame < frames; ++frame) {
        const float value = float(offset + frame) / 1000000.0f;
        output[2 * frame] += value;
        output[2 * frame + 1] += value;
    }
    *left = *right = 1.0f;
}

class SongPlayerAudioTest : public SongPlayerTest {
protected:
    void SetUp() override
    {
        SongPlayerTest::SetUp();
        SetAudioPhraseRenderer(&rampRenderer);
        gRenderedFrames.clear();
    }
    void TearDown() override
    {
        SongPlayerTest::TearDown();
        SetAudioPhraseRenderer(nullptr);
    }

    // A song of 4 quarters with one audio track holding one phrase over it.
    SongPlayer* AudioPlayer()
    {
        auto* song = new Song();
        ShapeSong(*song, 1024);
        Track* audio = AddPlainTrack(*song, Track::kKindAudio);
        PutPhrase(*audio, 0, 1024);
        return AddPlayer(song);
    }

    static float Ramp(int64 frame) { return float(frame) / 1000000.0f; }
};

TEST_F(SongPlayerAudioTest, ABlockRendersItsOverhangAndTheNextBlendsFromIt)
{
    SongPlayer* player = AudioPlayer();
    player->Play(0, 0, -1, false);
    Block(player, 0);
    ASSERT_EQ(gRenderedFrames, (std::vector<int32>{736}));
    // The first block rises from the silent tail.
    for (int32 frame : {0, 100, 255})
        EXPECT_FLOAT_EQ(lastMix[2 * frame], Ramp(frame) * float(frame) / 256.0f);
    for (int32 frame : {256, 479})
        EXPECT_FLOAT_EQ(lastMix[2 * frame], Ramp(frame));
    // The same signal on both sides of the seam: the blend leaves it as it is.
    Block(player, 480);
    for (int32 frame : {0, 128, 255, 479})
        EXPECT_FLOAT_EQ(lastMix[2 * frame + 1], Ramp(480 + frame));
}

TEST_F(SongPlayerAudioTest, TheLoopEndFadesAndTheNewPassBlendsFromTheUnfadedTail)
{
    SongPlayer* player = AudioPlayer();
    player->Play(0, 0, 1024, true);
    for (int64 t = 0; t < 96000; t += kBlock)
        Block(player, t);
    // The last block before the end: its last 256 frames fade to silence (those below frame
    // 256 are then blended from the unfaded tail).
    const int64 last = 96000 - kBlock;
    EXPECT_FLOAT_EQ(lastMix[2 * 100], Ramp(last + 100));
    for (int32 k : {32, 128, 255})
        EXPECT_NEAR(lastMix[2 * (224 + k)], Ramp(last + 224 + k) * float(255 - k) / 256.0f, 1e-7);
    Block(player, 96000);
    // The new pass starts at frame 0 of the song; its first frames rise from the tail, which
    // held frames 96,000 on unfaded.
    for (int32 k : {0, 64, 200}) {
        const float f = float(k) / 256.0f;
        EXPECT_NEAR(lastMix[2 * k], (1.0f - f) * Ramp(96000 + k) + f * Ramp(k), 1e-6) << k;
    }
    EXPECT_FLOAT_EQ(lastMix[2 * 300], Ramp(300));
}

TEST_F(SongPlayerAudioTest, AfterAStopOneFadedBlockOf256FramesIsMixed)
{
    SongPlayer* player = AudioPlayer();
    player->Play(0, 0, -1, false);
    Block(player, 0);
    Block(player, 480);
    player->Stop(false);
    Block(player, 960);
    EXPECT_FLOAT_EQ(lastMix[0], Ramp(960) * 255.0f / 256.0f);
    EXPECT_NEAR(lastMix[2 * 128], Ramp(960 + 128) * 127.0f / 256.0f, 1e-7);
    EXPECT_FLOAT_EQ(lastMix[2 * 255], 0.0f);
    EXPECT_FLOAT_EQ(lastMix[2 * 256], 0.0f);
    EXPECT_FLOAT_EQ(lastMix[2 * 479], 0.0f);
    const size_t calls = gRenderedFrames.size();
    Block(player, 1440);
    EXPECT_EQ(gRenderedFrames.size(), calls);
}

} // namespace

namespace {

// The whole chain: a song of one TimGM6mb piano track played by a player in the mixer, the
// render thread filling the ring, the manual device taking blocks.
TEST(SongPlayerOnTheDevice, APianoNoteOfTimGM6mbSoundsFromItsBlock)
{
    RendererTestBed bed;
    bed.renderer->ClearMixHook();
    SoundfontSynth* synth = SoundfontSynth::Instance(1.0f, false, false, nullptr, 48000);
    ASSERT_TRUE(synth->IsUsable());
    SoundfontInstrumentOutput output(synth);
    InstrumentOutput::Install(&output);
    Instrument piano;
    piano.name = "Piano";
    piano.kind = Instrument::kKindSoundfont;
    piano.soundfontFolder = output.AddSoundfontFolder("/usr/share/sounds/sf2", false);
    piano.file = "TimGM6mb.sf2";
    piano.program = 0;
    piano.bank = 0;
    Song* song = MidiSong({{512, 256, 60}});
    song->GetTrack(0)->SetInstrument(&piano, 0);
    ASSERT_GE(song->GetTrack(0)->GetInstrument()->soundfontId, 0);
    auto* player = new SongPlayer(song, true, false, false);
    bed.mixer.AddSource(player, &bed);
    ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "", 48000, 10, 0, false, nullptr), 0);
    const int32 block = bed.renderer->BlockFrames();
    player->Play(0, 0, -1, false);

    // Tick 512 is one second in: the blocks before it are silent, the note sounds after it.
    std::vector<int16> samples;
    for (int32 callback = 0; callback < 200; ++callback) {
        // Each callback waits for the block it asked the render thread for. When the ring
        // held none, the render thread may have rendered it before the callback read the
        // ring (on a busy machine), and the callback played it at once: no underrun then.
        const bool ringHeldABlock = bed.renderer->RingBuffer()->FramesAvailable() >= block;
        const int32 underrunsBefore = bed.renderer->Underruns();
        const std::vector<int16> got = bed.backend.Pump(1);
        samples.insert(samples.end(), got.begin(), got.end());
        ASSERT_TRUE(WaitUntil([&] {
            return bed.renderer->RingBuffer()->FramesAvailable() >= block
                || (!ringHeldABlock && bed.renderer->Underruns() == underrunsBefore);
        }));
    }
    auto loudest = [&](size_t from, size_t to) {
        int32 peak = 0;
        for (size_t at = 2 * from; at < 2 * to && at < samples.size(); ++at)
            peak = std::max(peak, std::abs(int32(samples[at])));
        return peak;
    };
    // The first callback played an empty ring, and the render thread stays one block ahead
    // (or none, when it won the race of the first callback: the note then starts earlier).
    const size_t onset = size_t(48000 + block);
    EXPECT_EQ(loudest(0, onset - block), 0);
    EXPECT_GT(loudest(onset, onset + 9600), 1000);
    bed.renderer->Stop();
    bed.mixer.DeleteAllSources();
    InstrumentOutput::Install(nullptr);
}

} // namespace
