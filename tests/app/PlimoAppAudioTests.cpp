// The application's audio engine: the mix hook's test tone, ramps, gain and long blocks
// called block by block; the engine started from the preferences on SDL's disk driver
// (measured by sox) and on a scripted device; the General MIDI soundfont and the engine's
// libraries the start loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <numbers>
#include <thread>
#include <vector>

#include "app/PlimoApp.h"
#include "audio/devices/AudioRenderer.h"
#include "audio/midi/SoundfontSynth.h"
#include "extract/AudioPlayer.h"
#include "extract/EngineDatabases.h"
#include "files/DataRoot.h"
#include "music/chords/BasicChord.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/ScaleDB.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/instruments/InstrumentDB.h"
#include "music/phrases/PhraseLookups.h"
#include "music/progressions/ChordProgressionDB.h"
#include "platform/AudioOutput.h"
#include "platform/ManualAudioOutput.h"
#include "tests/app/AppRuns.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/RecordingMessageBoxes.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr double kToneStep = 2 * std::numbers::pi * 440 / 48000;
constexpr int32 kBlock = 480;

// A 48 kHz 16-bit stereo WAV holding one value per channel throughout.
std::string constantWav(const std::string& folder, int16 left, int16 right, int32 frames)
{
    std::string raw;
    for (int32 i = 0; i < frames; ++i) {
        const int16 frame[2] = {left, right};
        raw.append(reinterpret_cast<const char*>(frame), sizeof(frame));
    }
    WriteFile(folder + "/constant.raw", raw);
    const std::string wav = folder + "/constant.wav";
    audio_fixtures::Sox({"-t", "raw", "-r", "48000", "-e", "signed", "-b", "16", "-c", "2",
        folder + "/constant.raw", wav});
    return wav;
}

// The left samples of blocks the hook mixed into silence.
std::vector<float> mixBlocks(PlimoApp& app, int32 frames, std::vector<float>* stereo = nullptr)
{
    std::vector<float> block(2 * size_t(frames) + 2, std::numeric_limits<float>::quiet_NaN());
    std::fill(block.begin(), block.end() - 2, 0.0f);
    PlimoApp::MixHook(0, frames, block.data(), &app);
    EXPECT_TRUE(std::isnan(block[2 * size_t(frames)]) && std::isnan(block.back())) << "written past the block";
    std::vector<float> left;
    for (int32 i = 0; i < frames; ++i) {
        EXPECT_EQ(block[2 * size_t(i)], block[2 * size_t(i) + 1]) << "the tone is on both channels";
        left.push_back(block[2 * size_t(i)]);
    }
    if (stereo != nullptr)
        *stereo = block;
    return left;
}

// The tone's phase at a frame of pure tone, from that frame and the next.
double phaseAt(const std::vector<float>& samples, size_t frame)
{
    const double now = samples[frame] / 0.25;
    const double next = samples[frame + 1] / 0.25;
    return std::atan2(now, (next - now * std::cos(kToneStep)) / std::sin(kToneStep));
}

// Every frame from `from` on is the tone carrying on from the phase at `from`, scaled by
// the fade's factor of that frame.
void expectTone(const std::vector<float>& samples, size_t from, double phase,
    const std::function<double(size_t)>& fade = [](size_t) { return 1.0; })
{
    for (size_t k = from; k < samples.size(); ++k) {
        const double expected = 0.25 * std::sin(phase + double(k - from) * kToneStep) * fade(k);
        ASSERT_NEAR(samples[k], expected, 2e-6) << "frame " << k;
    }
}

TEST_F(AppRuns, MixHookToneRampsReplacesThePreviewAndScalesByTheGain)
{
    run([this](PlimoApp& app, PApplication&) {
        app.SetTestTone(true);
        // Switched on: frames 0-63 rise from 0, the rest is the tone at 0.25; a second block
        // carries the phase on without a ramp.
        std::vector<float> on = mixBlocks(app, kBlock);
        const std::vector<float> more = mixBlocks(app, kBlock);
        on.insert(on.end(), more.begin(), more.end());
        EXPECT_EQ(on[0], 0.0f);
        const double phase = phaseAt(on, 64);
        expectTone(on, 64, phase);
        for (size_t k = 0; k < 64; ++k)
            ASSERT_NEAR(on[k], 0.25 * std::sin(phase - double(64 - k) * kToneStep) * double(k) / 64, 2e-6) << k;

        // A playing file is not heard under the tone; switched off, 64 falling frames of
        // the tone come first, then the file's own samples, unscaled at gain 1.0.
        const std::string wav = constantWav(fTemp.Path(), 9830, 19661, 48000);
        AudioPlayer::Sound* sound = app.Player()->Play(wav.c_str(), 0, true, {});
        ASSERT_NE(sound, nullptr);
        const std::vector<float> covered = mixBlocks(app, kBlock);
        const double coveredPhase = phaseAt(covered, 0);
        EXPECT_NEAR(std::cos(coveredPhase - (phase + 896 * kToneStep)), 1.0, 1e-8) << "the phase carries on";
        expectTone(covered, 0, coveredPhase);
        app.SetTestTone(false);
        std::vector<float> stereo;
        PlimoApp::MixHook(0, kBlock, (stereo = std::vector<float>(2 * kBlock + 2, 0.0f)).data(), &app);
        std::vector<float> falling;
        for (size_t k = 0; k < 64; ++k)
            falling.push_back(stereo[2 * k]);
        const double fallingPhase = coveredPhase + kBlock * kToneStep;
        expectTone(falling, 0, fallingPhase, [](size_t k) { return double(63 - k) / 64; });
        for (size_t k = 64; k < kBlock; ++k) {
            ASSERT_EQ(stereo[2 * k], 9830 / 32768.0f) << k;
            ASSERT_EQ(stereo[2 * k + 1], 19661 / 32768.0f) << k;
        }

        // Gain 2.0 doubles before the clamp, and the hook adds to what the block holds.
        app.SetMasterGain(2.0f);
        std::vector<float> block(2 * kBlock, 0.25f);
        PlimoApp::MixHook(0, kBlock, block.data(), &app);
        EXPECT_FLOAT_EQ(block[0], 0.25f + 2 * 9830 / 32768.0f);
        EXPECT_FLOAT_EQ(block[1], 1.25f) << "0.6 doubled is clamped to 1 before it is added";
        app.SetMasterGain(1.0f);
        app.Player()->ReleaseSound(sound);
        app.Player()->StopAll();

        // A block longer than the scratch block is mixed whole, in pieces, without a
        // second ramp and without writing past it.
        app.SetTestTone(true);
        const std::vector<float> longBlock = mixBlocks(app, 20000);
        const double longPhase = phaseAt(longBlock, 64);
        expectTone(longBlock, 64, longPhase);
        EXPECT_EQ(longBlock[0], 0.0f);
        app.SetTestTone(false);
        mixBlocks(app, 100);
        EXPECT_EQ(mixBlocks(app, 100), std::vector<float>(100, 0.0f)) << "silence after the fade";
    });
}

TEST_F(AppRuns, EngineStartsFromThePreferencesOnTheDiskDriver)
{
    const std::string raw = fTemp / "out.raw";
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testing_support::ScopedEnv file("SDL_DISKAUDIOFILE", raw);
    platform::SetAudioOutput(nullptr);
    RecordingMessageBoxes boxes;
    const std::string wav = constantWav(fTemp.Path(), 3000, -3000, 48000);
    run([&](PlimoApp& app, PApplication&) {
        EXPECT_FALSE(app.IsAudioEngineRunning());
        app.SetTestTone(true);
        app.SetAudioDevice();
        ASSERT_TRUE(app.IsAudioEngineRunning()) << platform::AudioOutput().LastError();
        // The preferences now hold the names the renderer uses.
        EXPECT_STREQ(app.Preferences().hostapi.String(), "Windows MME");
        AudioRenderer* renderer = app.Renderer();
        WaitUntil([&] { return renderer->GetFramesPlayed() >= 48000; }, 60000);
        ASSERT_GE(renderer->GetFramesPlayed(), 48000) << "the device pulled too little in a minute";
        // A second start while it runs changes nothing and shows nothing.
        const int64 played = renderer->GetFramesPlayed();
        app.SetAudioDevice();
        EXPECT_TRUE(app.IsAudioEngineRunning());
        EXPECT_GE(renderer->GetFramesPlayed(), played);
        app.StopAudioEngine();
        EXPECT_FALSE(app.IsAudioEngineRunning());
        EXPECT_TRUE(boxes.Boxes().empty());

        const std::string tone = fTemp / "tone.wav";
        audio_fixtures::Sox({"-t", "raw", "-r", "48000", "-e", "signed", "-b", "16", "-c", "2", raw, tone});
        // The pitch of tenths of a second well inside the tone (no silence before the first
        // block or after the stop counts), their median: a machine too busy to render a
        // block in time splices in a silent block or drops one, and the edge raises the
        // estimate of the tenth it falls in.
        std::vector<double> pitches;
        for (int tenth = 2; tenth < 9; ++tenth)
            pitches.push_back(audio_fixtures::SoxRoughFrequency(tone, {"trim", std::to_string(tenth / 10.0), "0.1"}));
        std::sort(pitches.begin(), pitches.end());
        EXPECT_NEAR(pitches[pitches.size() / 2], 440.0, 5.0)
            << "from " << pitches.front() << " to " << pitches.back() << " Hz, " << renderer->Underruns()
            << " under-runs";
        EXPECT_NEAR(audio_fixtures::SoxStat(tone, "Maximum amplitude"), 0.25, 0.002);

        // Quitting while a preview plays and the peak thread runs (the sanitiser builds
        // check that the shut-down is clean).
        app.SetTestTone(false);
        app.SetAudioDevice();
        ASSERT_TRUE(app.IsAudioEngineRunning());
        app.StopAllSongs();
        app.Player()->StopAll();
        ASSERT_NE(app.Player()->Play(wav.c_str(), 0, true, {}), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
}

// A scripted output that takes only 44100 Hz: the synthesiser is made at 48000 Hz while
// "audiosamplerate" is 0 and follows the device's rate once one opens; a device that
// fails shows the "Audio error" text and leaves the engine off.
TEST_F(AppRuns, EngineFollowsTheDevicesRateAndReportsAFailingDevice)
{
    platform::ManualAudioOutput backend;
    backend.SetOutputs({{"Test Speakers", 44100, 2, 16}});
    backend.SetFormatFilter([](int32_t, int32_t rate, int32_t, int32_t) { return rate == 44100; });
    platform::SetAudioOutput(&backend);
    if (SoundfontSynth::HasInstance()) {
        SoundfontSynth* old = SoundfontSynth::Instance(0.3f, true, true, nullptr, 48000);
        SoundfontSynth::ForgetInstance();
        delete old;
    }
    RecordingMessageBoxes boxes;
    run([&](PlimoApp& app, PApplication&) {
        backend.ScriptOpenStatuses({platform::AudioStreamStatus::Failed});
        app.SetAudioDevice();
        EXPECT_FALSE(app.IsAudioEngineRunning());
        const std::vector<RecordingMessageBoxes::Box> shown = boxes.Boxes();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().title, "Audio error");
        EXPECT_EQ(shown.back().icon, MessageBoxIcon::Warning);
        EXPECT_EQ(shown.back().text.rfind("Could not set 'SDL2, buffer in 256-frame steps' audio device '", 0), 0u) << shown.back().text;
        EXPECT_NE(shown.back().text.find("'. Please select a working device.\n"), std::string::npos);
        ASSERT_TRUE(SoundfontSynth::HasInstance());
        SoundfontSynth* synth = SoundfontSynth::Instance(1, false, false, nullptr, 1);
        EXPECT_EQ(synth->SampleRate(), 48000);

        app.SetAudioDevice();
        EXPECT_TRUE(app.IsAudioEngineRunning());
        EXPECT_EQ(app.Renderer()->SampleRate(), 44100);
        EXPECT_EQ(synth->SampleRate(), 44100);
        EXPECT_EQ(app.Preferences().audiosamplerate, 0) << "the preference keeps asking for the device's own";
        // A notice of a new device rate clears the requested rate and buffer.
        app.Preferences().millisecs = 20;
        app.AudioDeviceChanged(2013);
        EXPECT_EQ(app.Preferences().millisecs, 0);
        EXPECT_EQ(synth->SampleRate(), 44100);
        app.StopAudioEngine();
    });
    platform::SetAudioOutput(nullptr);
}

// The soundfont roster's generator as the tests script it.
constexpr const char* kTwoPresets =
    "name=\"Piano\"; _file=\"default-GM.sf2\"; kind=\"SF2\"; _program=0; _bank=0; \r\n"
    "name=\"Strings\"; _file=\"default-GM.sf2\"; kind=\"SF2\"; _program=48; _bank=0; \r\n";
PString sGeneratedList;
PString generateList(int32, const char*)
{
    return sGeneratedList;
}

TEST_F(AppRuns, GeneralMIDISoundfontLoadsOnceAndKeepsAListWithoutInstruments)
{
    const std::string soundfont = "/usr/share/sounds/sf2/default-GM.sf2";
    if (!std::filesystem::exists(soundfont))
        GTEST_SKIP() << "no General MIDI soundfont (package timgm6mb-soundfont)";
    run([&](PlimoApp& app, PApplication&) {
        app.Preferences().gmSoundfont.SetTo(soundfont.c_str());
        InstrumentDB* library = InstrumentDB::Engine();
        ASSERT_NE(library, nullptr);
        const int32 records = library->CountRecords();
        // Without the roster's generator the soundfont is only loaded.
        PlimoApp::SetInstrumentListGenerator(nullptr);
        EXPECT_EQ(app.EnsureGMSoundfont(), 0);
        EXPECT_EQ(app.EnsureGMSoundfont(), 0);
        EXPECT_EQ(library->CountRecords(), records);

        // A list without instruments is kept in the data root for the user to read.
        app.UnloadGMSoundfont();
        PlimoApp::SetInstrumentListGenerator(&generateList);
        sGeneratedList.SetTo("# no presets here\n");
        EXPECT_EQ(app.EnsureGMSoundfont(), status_t(0x8000000E));
        EXPECT_EQ(library->CountRecords(), 0);
        const std::string kept = std::string(DataRoot().String()) + "/default-GM.sf2.tfINST";
        EXPECT_EQ(ReadFile(kept), "# no presets here\n");
        // Asked again with the same soundfont nothing is generated again.
        sGeneratedList.SetTo(kTwoPresets);
        EXPECT_EQ(app.EnsureGMSoundfont(), 0);
        EXPECT_EQ(library->CountRecords(), 0);

        // A list of the soundfont's presets fills the library with its instruments.
        std::filesystem::remove(kept);
        app.UnloadGMSoundfont();
        EXPECT_EQ(app.EnsureGMSoundfont(), 0);
        EXPECT_EQ(library->CountRecords(), 2);
        Instrument* first = library->FindInstrument("default-GM.sf2", nullptr);
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first->name.String(), "Piano");
        EXPECT_FALSE(std::filesystem::exists(kept));
        PlimoApp::SetInstrumentListGenerator(nullptr);

        app.Preferences().gmSoundfont.SetTo((fTemp / "missing.sf2").c_str());
        EXPECT_EQ(app.EnsureGMSoundfont(), -1);
    });
}

// The start leaves every engine library installed, and the General MIDI soundfont's list,
// made by the roster's generator the constructor installs, names every program and the drum
// kit after the soundfont's own presets.
TEST_F(AppRuns, StartInstallsTheEngineLibrariesAndTheSoundfontsPresetsBecomeItsInstruments)
{
    const std::string soundfont = "/usr/share/sounds/sf2/default-GM.sf2";
    if (!std::filesystem::exists(soundfont))
        GTEST_SKIP() << "no General MIDI soundfont (package timgm6mb-soundfont)";
    SoundfontSynth presets(1.0f, false, false, nullptr, 44100);
    const int32 id = presets.LoadSoundfont(soundfont.c_str());
    ASSERT_GE(id, 1);
    std::map<int32, std::string> programs;
    std::string drumKit;
    PString name;
    int32 bank = 0, program = 0;
    presets.PresetIterationStart(id);
    while (presets.NextPreset(id, &name, &bank, &program)) {
        if (bank == 0)
            programs[program] = name.String();
        else if (bank == 128 && drumKit.empty())
            drumKit = name.String();
    }
    ASSERT_EQ(programs.size(), 128u);

    run([&](PlimoApp& app, PApplication&) {
        ASSERT_NE(EngineChordDB(), nullptr);
        EXPECT_NE(GetScaleDB(), nullptr);
        EXPECT_NE(EngineFactoryPhraseDB(), nullptr);
        EXPECT_NE(EngineVariationDB(), nullptr);
        EXPECT_NE(GetChordProgressionDB(), nullptr);
        EXPECT_NE(PhraseLookup::Engine(), nullptr);
        EXPECT_NE(VariationLookup::Engine(), nullptr);
        EXPECT_GT(GeneratorTemplateList().Count(), 0);
        ASSERT_NE(GetChordTypeLibrary(), nullptr);
        BasicChord major;
        EXPECT_EQ(GetChordTypeLibrary()->FindChordByName("Major", &major), 0);
        EXPECT_EQ(major.noteCount, 3);

        app.Preferences().gmSoundfont.SetTo(soundfont.c_str());
        EXPECT_EQ(app.EnsureGMSoundfont(), 0);
        InstrumentDB* library = InstrumentDB::Engine();
        ASSERT_NE(library, nullptr);
        for (int32 wanted = 0; wanted < 128; ++wanted) {
            const Instrument* instrument = library->FindProgramInFile(wanted, "default-GM.sf2");
            ASSERT_NE(instrument, nullptr);
            EXPECT_EQ(instrument->kind, Instrument::kKindSoundfont);
            EXPECT_EQ(instrument->program, wanted);
            EXPECT_EQ(instrument->name.String(), programs[wanted]) << "program " << wanted;
        }
        const Instrument* drums = library->FindPercussionPreset("default-GM.sf2");
        ASSERT_NE(drums, nullptr);
        EXPECT_EQ(drums->bank, 128);
        EXPECT_EQ(drums->name.String(), drumKit);
        app.UnloadGMSoundfont();
    });
    EXPECT_EQ(EngineChordDB(), nullptr);
    EXPECT_EQ(InstrumentDB::Engine(), nullptr);
}

} // namespace
