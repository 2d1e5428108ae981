// The soundfont synthesiser with TimGM6mb: loading by reference, presets against fluidsynth's
// own listing, pitch, the event clock, channel gains and block sizes, and the mix of the
// sounding channels against the library's own stereo rendering.
#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include "audio/files/AudioBufferFloat.h"
#include "audio/midi/SoundfontSynth.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int32 kFlute = 73;

// A dry synthesiser (no reverb or chorus) at 48 kHz with TimGM6mb loaded.
struct DrySynth {
    DrySynth() : synth(1.0f, false, false, nullptr, 48000), id(synth.LoadSoundfont(kSoundfont)) {}
    std::vector<float> Render(int32 frames)
    {
        std::vector<float> mix(size_t(frames) * 2, 99.0f);
        synth.Render(mix.data(), frames);
        return mix;
    }
    SoundfontSynth synth;
    int32 id;
};

int64 firstSound(const std::vector<float>& mix)
{
    for (size_t i = 0; i < mix.size(); ++i) {
        if (std::fabs(mix[i]) > 1e-7f)
            return int64(i / 2);
    }
    return -1;
}

TEST(SoundfontSynth, LoadsByReferenceAndListsPresetsAsFluidsynthDoes)
{
    DrySynth dry;
    ASSERT_TRUE(dry.synth.IsUsable());
    ASSERT_GE(dry.id, 1) << "timgm6mb-soundfont is installed by scripts/install-deps";
    EXPECT_EQ(dry.synth.LoadSoundfont(kSoundfont), dry.id);
    PString name;
    EXPECT_STREQ(dry.synth.SoundfontFileName(dry.id, &name), "TimGM6mb.sf2");

    std::ostringstream listing;
    ASSERT_EQ(dry.synth.PresetIterationStart(dry.id), 0);
    int32 bank = 0, program = 0;
    char line[128];
    while (dry.synth.NextPreset(dry.id, &name, &bank, &program)) {
        std::snprintf(line, sizeof line, "%03d-%03d %s\n", bank, program, name.String());
        listing << line;
    }
    testing_support::TempFolder folder;
    int status = 0;
    const std::string shell = testing_support::RunCommand({"fluidsynth", "-n", "-q", "-a", "file", "-o",
        "audio.file.name=" + folder / "unused.wav", kSoundfont}, &status, "inst 1\nquit\n");
    ASSERT_EQ(status, 0) << "fluidsynth is installed by scripts/install-deps";
    std::istringstream lines(shell);
    std::ostringstream expected;
    std::string text;
    while (std::getline(lines, text)) {
        if (text.size() > 8 && text[3] == '-' && text[7] == ' ')
            expected << text << "\n";
    }
    EXPECT_EQ(listing.str(), expected.str());
    const int32 presets = dry.synth.CountPresets(dry.id);
    EXPECT_GT(presets, 128);

    dry.synth.UnloadSoundfont(dry.id);
    EXPECT_NE(dry.synth.FindLoaded(dry.id), nullptr) << "one unload per load";
    EXPECT_EQ(dry.synth.CountPresets(dry.id), presets);
    dry.synth.UnloadSoundfont(dry.id);
    EXPECT_EQ(dry.synth.FindLoaded(dry.id), nullptr);
    EXPECT_FALSE(dry.synth.NextPreset(dry.id, &name, &bank, &program));
    EXPECT_EQ(dry.synth.SoundfontFileName(dry.id, &name), nullptr);
    EXPECT_STREQ(name.String(), "");
    EXPECT_EQ(dry.synth.LoadSoundfont("/no/such.sf2"), -1);
}

TEST(SoundfontSynth, FoldersCompareExactly)
{
    SoundfontSynth synth(1.0f, false, false, nullptr, 48000);
    EXPECT_EQ(synth.AddSoundfontFolder("/usr/share/sounds/sf2", false), 0);
    EXPECT_EQ(synth.AddSoundfontFolder("/usr/share/sounds/SF2", false), 1);
    EXPECT_EQ(synth.AddSoundfontFolder("/usr/share/sounds/sf2", false), 0);
    EXPECT_EQ(synth.AddSoundfontFolder("/usr/share/sounds/sf2", true), -1);
    const int32 id = synth.LoadSoundfontFromFolder(0, "TimGM6mb.sf2");
    ASSERT_GE(id, 1);
    EXPECT_STREQ(synth.FindLoaded(id)->path.String(), kSoundfont);
    EXPECT_EQ(synth.LoadSoundfontFromFolder(1, "TimGM6mb.sf2"), -1);
    EXPECT_EQ(synth.LoadSoundfontFromFolder(2, "TimGM6mb.sf2"), -1);
}

TEST(SoundfontSynth, FluteA4SoundsAt440Hz)
{
    DrySynth dry;
    ASSERT_EQ(dry.synth.ProgramSelect(dry.id, kFlute, 0, 0), 0);
    dry.synth.NoteOn(0, 69, 100);
    AudioBufferFloat rendered(48000, 2, 48000);
    dry.synth.Render(rendered.data, 48000);
    EXPECT_GT(rendered.Peak(), 0.01f);
    testing_support::TempFolder folder;
    ASSERT_EQ(rendered.WriteFloatWAV((folder / "flute.wav").c_str()), 0);
    EXPECT_NEAR(audio_fixtures::SoxRoughFrequency(folder / "flute.wav", {"sinc", "-600"}), 440.0, 4.4);
    EXPECT_EQ(dry.synth.ProgramSelect(dry.id, kFlute, 0, 64), 64);
    EXPECT_EQ(dry.synth.SetPitchBendRange(70, 2), 70);
}

TEST(SoundfontSynth, EventsStartOnTheStepAfterTheirTime)
{
    // Each synthesiser has rendered 100 frames when the clock is set, so the origin lies
    // inside a 64-frame step: an event there sounds from the next step (clock 128, 28 frames
    // into the next block), one 1,000 frames later from the step after clock 1,100 (1,152).
    std::vector<int64> onsets;
    for (int64 delay : {0, 1000}) {
        DrySynth dry;
        dry.synth.ProgramSelect(dry.id, kFlute, 0, 3);
        dry.Render(100);
        dry.synth.SetClock(int64(1) << 33);
        ASSERT_TRUE(dry.synth.ScheduleEvent((int64(1) << 33) + delay, 0x90, 3, 69, 100));
        onsets.push_back(100 + firstSound(dry.Render(2000)));
    }
    // The same note struck directly at the start of the step at clock 128.
    DrySynth direct;
    direct.synth.ProgramSelect(direct.id, kFlute, 0, 3);
    direct.Render(128);
    direct.synth.NoteOn(3, 69, 100);
    const int64 struck = 128 + firstSound(direct.Render(2000));
    EXPECT_EQ(onsets[0], struck);
    EXPECT_EQ(onsets[1] - onsets[0], 1152 - 128);
}

TEST(SoundfontSynth, QueueKeepsTimeOrderAndRefusesWhenFull)
{
    SynthEventQueue queue;
    // Times past 32 bits keep their order.
    const int64 late = (int64(1) << 32) + 5;
    ASSERT_TRUE(queue.Insert({late, 0x90, 0, 60, 1}));
    ASSERT_TRUE(queue.Insert({7, 0x90, 0, 61, 1}));
    ASSERT_TRUE(queue.Insert({7, 0x80, 0, 61, 0}));
    for (int32 i = 3; i < SynthEventQueue::kCapacity; ++i)
        ASSERT_TRUE(queue.Insert({1000 + i, 0xB0, 1, 7, 100}));
    EXPECT_FALSE(queue.Insert({0, 0x90, 2, 62, 1}));
    EXPECT_EQ(queue.Refused(), 1);
    SynthEvent due[SynthEventQueue::kCapacity];
    ASSERT_EQ(queue.TakeDue(7, due, SynthEventQueue::kCapacity), 2);
    EXPECT_EQ(due[0].status, 0x90) << "equal times keep their order";
    EXPECT_EQ(due[1].status, 0x80);
    queue.DropAfter(2000);
    EXPECT_EQ(queue.Count(), 2000 - 1003 + 1);
    ASSERT_EQ(queue.TakeDue(late, due, SynthEventQueue::kCapacity), 998);
    EXPECT_EQ(queue.Count(), 0);
    ASSERT_TRUE(queue.Insert({late, 0x90, 0, 60, 1}));
    EXPECT_EQ(queue.TakeDue(late - 1, due, 4), 0);
    EXPECT_EQ(queue.TakeDue(late, due, 4), 1);
}

TEST(SoundfontSynth, ChannelGainsResetsAndBlockSizes)
{
    // Twins given the same calls render the same samples.
    auto twins = [](bool effects) {
        auto make = [effects] {
            auto synth = std::make_unique<SoundfontSynth>(1.0f, effects, effects, nullptr, 48000);
            const int32 id = synth->LoadSoundfont(kSoundfont);
            synth->ProgramSelect(id, kFlute, 0, 0);
            synth->ProgramSelect(id, 0, 0, 1);
            synth->NoteOn(0, 69, 110);
            synth->NoteOn(1, 52, 90);
            return synth;
        };
        return std::make_pair(make(), make());
    };
    auto render = [](SoundfontSynth& synth, int32 frames) {
        std::vector<float> mix(size_t(frames) * 2);
        synth.Render(mix.data(), frames);
        return mix;
    };
    {
        auto [plain, halved] = twins(false);
        halved->SetChannelParam(0, 0.5f);
        halved->SetChannelParam(64, 0.0f);
        render(*plain, 9600);
        render(*halved, 9600);
        ASSERT_GT(plain->ChannelPeakLeft(0), 0.01f);
        EXPECT_FLOAT_EQ(halved->ChannelPeakLeft(0), plain->ChannelPeakLeft(0) * 0.5f);
        EXPECT_FLOAT_EQ(halved->ChannelPeakRight(0), plain->ChannelPeakRight(0) * 0.5f);
        EXPECT_FLOAT_EQ(halved->ChannelPeakLeft(1), plain->ChannelPeakLeft(1));
        plain->DecayChannelPeaks();
        EXPECT_FLOAT_EQ(plain->ChannelPeakLeft(1), halved->ChannelPeakLeft(1) * 0.8f);
    }
    {
        auto [plain, reset] = twins(false);
        reset->ResetChannel(64);
        EXPECT_EQ(render(*plain, 4800), render(*reset, 4800));
        reset->ResetChannel(0);
        reset->ResetChannel(1);
        const std::vector<float> silent = render(*reset, 4800);
        render(*plain, 4800);
        EXPECT_EQ(std::vector<float>(silent.begin() + 4800, silent.end()), std::vector<float>(4800, 0.0f));
    }
    {
        // Reverb and chorus on: the effect returns take part too.
        auto [whole, halves] = twins(true);
        const std::vector<float> one = render(*whole, 10000);
        std::vector<float> two = render(*halves, 5000);
        const std::vector<float> second = render(*halves, 5000);
        two.insert(two.end(), second.begin(), second.end());
        EXPECT_EQ(one, two);
        EXPECT_GT(whole->PeakLeft(), 0.01f);
        EXPECT_EQ(whole->PeakLeft(), halves->PeakLeft());
    }
}

// The synthesiser beside fluidsynth itself rendering the same calls to one stereo output (every
// channel summed inside the library), both dry at gain 1 and 48 kHz.
class BesideLibrary {
public:
    BesideLibrary()
    {
        fSettings = new_fluid_settings();
        fluid_settings_setint(fSettings, "synth.reverb.active", 0);
        fluid_settings_setint(fSettings, "synth.chorus.active", 0);
        fluid_settings_setnum(fSettings, "synth.gain", 1.0);
        fluid_settings_setnum(fSettings, "synth.sample-rate", 48000);
        fluid_settings_setint(fSettings, "synth.midi-channels", SoundfontSynth::kChannels);
        fLibrary = new_fluid_synth(fSettings);
        fLibraryFont = fluid_synth_sfload(fLibrary, kSoundfont, 0);
        fDry.synth.SetClock(0);
    }
    ~BesideLibrary()
    {
        delete_fluid_synth(fLibrary);
        delete_fluid_settings(fSettings);
    }
    bool Usable() const { return fDry.id >= 0 && fLibraryFont >= 0; }
    void Program(int32 channel, int32 bank, int32 program)
    {
        fDry.synth.ProgramSelect(fDry.id, program, bank, channel);
        fluid_synth_program_select(fLibrary, channel, fLibraryFont, bank, program);
    }
    void Strike(int32 channel, int32 note)
    {
        fDry.synth.NoteOn(channel, note, 100);
        fluid_synth_noteon(fLibrary, channel, note, 100);
    }
    void Release(int32 channel, int32 note)
    {
        fDry.synth.NoteOff(channel, note);
        fluid_synth_noteoff(fLibrary, channel, note);
    }
    void SoundOff(int32 channel)
    {
        fDry.synth.ResetChannel(channel);
        for (int32 controller : {123, 121, 120})
            fluid_synth_cc(fLibrary, channel, controller, 0);
    }
    // Queues a note for the frame offset into the next render; the library strikes it where
    // the synthesiser's step takes it, at the next 64-frame block boundary.
    void StrikeQueued(int32 offset, int32 channel, int32 note)
    {
        ASSERT_TRUE(fDry.synth.ScheduleEvent(fFrames + offset, 0x90, uint8(channel), uint8(note), 100));
        fQueued = {(fFrames + offset + 63) / 64 * 64, channel, note};
    }
    // The largest difference between the two renderings of the frames.
    float Render(int32 frames)
    {
        const std::vector<float> ours = fDry.Render(frames);
        std::vector<float> theirs(size_t(frames) * 2);
        int64 done = 0;
        if (fQueued.frame >= fFrames && fQueued.frame < fFrames + frames) {
            done = fQueued.frame - fFrames;
            fluid_synth_write_float(fLibrary, int(done), theirs.data(), 0, 2, theirs.data(), 1, 2);
            fluid_synth_noteon(fLibrary, fQueued.channel, fQueued.note, 100);
        }
        fluid_synth_write_float(fLibrary, int(frames - done), theirs.data() + done * 2, 0, 2, theirs.data() + done * 2, 1, 2);
        fFrames += frames;
        float largest = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            largest = std::max(largest, std::fabs(ours[i] - theirs[i]));
            fPeak = std::max(fPeak, std::fabs(theirs[i]));
        }
        return largest;
    }
    float Peak() const { return fPeak; }

private:
    struct Queued {
        int64 frame = -1;
        int32 channel = 0;
        int32 note = 0;
    };
    DrySynth fDry;
    fluid_settings_t* fSettings;
    fluid_synth_t* fLibrary;
    int fLibraryFont;
    int64 fFrames = 0;
    Queued fQueued;
    float fPeak = 0;
};

// Only the channels that may sound are rendered and summed; the mix stays the library's own
// through notes struck between blocks and queued inside one, a drum that ends by itself,
// release tails, a channel struck again after a silence (its buffers still hold the earlier
// note) and a block larger than the synthesiser's buffers.
TEST(SoundfontSynth, MixOfTheSoundingChannelsIsTheLibrarysStereoRendering)
{
    BesideLibrary beside;
    ASSERT_TRUE(beside.Usable());
    constexpr float kTolerance = 1e-5f;
    beside.Program(0, 0, 48);
    beside.Program(9, 128, 0);
    beside.Program(17, 0, kFlute);
    beside.Program(63, 0, 16);
    beside.Strike(0, 60);
    beside.Strike(17, 72);
    beside.Strike(63, 48);
    for (int32 block = 0; block < 3; ++block)
        EXPECT_LT(beside.Render(480), kTolerance) << "block " << block;
    beside.Strike(9, 38);
    for (int32 block = 0; block < 5; ++block)
        EXPECT_LT(beside.Render(480), kTolerance) << "drum, block " << block;
    beside.Release(0, 60);
    beside.SoundOff(63);
    for (int32 block = 0; block < 10; ++block)
        EXPECT_LT(beside.Render(480), kTolerance) << "tails, block " << block;
    beside.StrikeQueued(200, 63, 55);
    EXPECT_LT(beside.Render(480), kTolerance) << "queued note";
    EXPECT_LT(beside.Render(7000), kTolerance) << "two pieces";
    beside.Release(17, 72);
    beside.Release(63, 55);
    for (int32 block = 0; block < 4; ++block)
        EXPECT_LT(beside.Render(4800), kTolerance) << "ending, block " << block;
    EXPECT_GT(beside.Peak(), 0.05f);
}

// The render thread renders while the interface thread queues events, sets the clock and
// plays notes; every queued event is taken once.
TEST(SoundfontSynth, EventsQueueFromAnotherThreadWhileRendering)
{
    DrySynth dry;
    dry.synth.ProgramSelect(dry.id, kFlute, 0, 5);
    std::atomic<bool> rendering{true};
    std::thread render([&] {
        std::vector<float> block(480 * 2);
        while (rendering.load())
            dry.synth.Render(block.data(), 480);
    });
    for (int64 i = 0; i < 400; ++i) {
        dry.synth.SetClock(i * 480);
        dry.synth.ScheduleEvent(i * 480 + 100, 0x90, 5, uint8(60 + i % 12), 90);
        dry.synth.ScheduleEvent(i * 480 + 300, 0x80, 5, uint8(60 + i % 12), 0);
        dry.synth.NoteOn(6, 40, 50);
        dry.synth.SetChannelParam(5, float(i % 3) / 2);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    rendering = false;
    render.join();
    dry.synth.ClearEventsAfter(0);
    dry.synth.ClearEvents();
    EXPECT_EQ(dry.synth.RefusedEvents(), 0);
    EXPECT_GT(dry.synth.ChannelPeakLeft(5), 0.0f);
}

// A soundfont loads on the interface thread while the render thread renders. The library
// holds its own lock for most of a load, and a render that waited for it left the device
// without blocks for that long (the first MIDI preview loads the GM soundfont while the
// device plays): the renders go on with silence instead, and the clock counts them, so a
// note scheduled after the load sounds at its frame.
TEST(SoundfontSynth, RendersOnWithoutWaitingWhileASoundfontLoads)
{
    using Clock = std::chrono::steady_clock;
    DrySynth dry;
    ASSERT_GE(dry.id, 1);
    testing_support::TempFolder folder;
    const std::string copy = folder / "Copy.sf2";
    std::filesystem::copy_file(kSoundfont, copy);
    dry.synth.SetClock(0);
    std::atomic<bool> done{false};
    // The ends of renders, at least 50 microseconds apart; the render thread's until joined.
    // Its room is reserved: an allocation may wait while the library locks its samples in memory.
    std::vector<Clock::time_point> ends{Clock::now()};
    ends.reserve(1 << 17);
    int64 rendered = 0;
    std::thread render([&] {
        std::vector<float> block(480 * 2);
        while (!done.load() && ends.size() < ends.capacity()) {
            dry.synth.Render(block.data(), 480);
            rendered += 480;
            const Clock::time_point now = Clock::now();
            if (now - ends.back() >= std::chrono::microseconds(50))
                ends.push_back(now);
        }
    });
    std::vector<std::pair<Clock::time_point, Clock::time_point>> loads;
    bool loaded = true;
    for (int32 attempt = 0; attempt < 5 && loaded; ++attempt) {
        const Clock::time_point start = Clock::now();
        const int32 id = dry.synth.LoadSoundfont(copy.c_str());
        loads.emplace_back(start, Clock::now());
        loaded = id >= 1;
        dry.synth.UnloadSoundfont(id);
    }
    done.store(true);
    render.join();
    EXPECT_TRUE(loaded);
    // The longest time without a render during each load, against the load's own length (a
    // machine busy elsewhere may hold the render thread back in one load, not in all five).
    double leastShare = 1;
    for (const auto& [start, end] : loads) {
        Clock::duration longest{0};
        Clock::time_point last = start;
        for (const Clock::time_point& at : ends) {
            if (at <= start)
                continue;
            longest = std::max(longest, std::min(at, end) - last);
            last = at;
            if (at >= end)
                break;
        }
        leastShare = std::min(leastShare, double(longest.count()) / double((end - start).count()));
    }
    EXPECT_LT(leastShare, 0.5) << "the renders waited for the loads";

    // The note sounds from the first of the library's blocks at or after its time, as long
    // after that block's start as the note struck at a block's start.
    DrySynth direct;
    direct.synth.ProgramSelect(direct.id, kFlute, 0, 2);
    direct.synth.NoteOn(2, 69, 100);
    const int64 attack = firstSound(direct.Render(2000));
    ASSERT_EQ(dry.synth.ProgramSelect(dry.id, kFlute, 0, 2), 0);
    ASSERT_TRUE(dry.synth.ScheduleEvent(rendered + 1000, 0x90, 2, 69, 100));
    const int64 onset = firstSound(dry.Render(4000)) - attack;
    EXPECT_GE(onset, 1000);
    EXPECT_LT(onset, 1000 + 64) << "the clock counts the frames rendered as silence";
}

} // namespace
