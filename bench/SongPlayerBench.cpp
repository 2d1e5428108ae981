// AudioMixer::Render of 480-frame blocks at 48 kHz while a song player plays
// be_sharp_bw_redfarn.mid of openttd-openmsx (3,701 notes, 18 tempo changes) through TimGM6mb,
// beside `fluidsynth -F` rendering the same file with the same soundfont. Both sides run in
// one process, alternately after one untimed round of each; the song is imported and made
// before timing, and each repetition renders 10,000 blocks (100 s of the song). The figures:
// our p99 block time against the 10 ms a block lasts (a quarter of it expected), and the
// median ratio of our mean block time to fluidsynth's wall time per 480 frames of its whole
// render (goal: 1 or less). Reverb and chorus are off on both sides.
// Run: build/release/bench/song_player_bench [repetitions] (fluidsynth, openttd-openmsx and
// timgm6mb-soundfont from scripts/install-deps).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/midi/SongPlayer.h"
#include "audio/midi/SoundfontInstrumentOutput.h"
#include "audio/midi/SoundfontSynth.h"
#include "bench/MixerBlockTimes.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "platform/ManualAudioOutput.h"
#include "tests/audio/ProgramPresets.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kSongFile = "/usr/share/games/openttd/baseset/openmsx/be_sharp_bw_redfarn.mid";
constexpr int32 kRate = 48000;
constexpr int32 kBlockFrames = 480;
constexpr int32 kBlocks = 10000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Blocks {
    double mean;
    double p99;
    double peak;
};

// The song made afresh from the file (untimed), then played from its start.
Blocks renderOurs(const std::string& bytes, SoundfontInstrumentOutput& output, AudioMixer& mixer, AudioRingBuffer& ring)
{
    MIDIFileImport import;
    if (import.LoadFromMemory(reinterpret_cast<const uint8*>(bytes.data()), int64(bytes.size())) < 0) {
        std::fprintf(stderr, "cannot import %s\n", kSongFile);
        std::exit(1);
    }
    Song* song = import.CreateSong(false);
    AssignTimGM6mbPresetsByProgram(import, output);
    auto* player = new SongPlayer(song, true, false, false);
    mixer.AddSource(player, &mixer);
    player->Play(0, 0, -1, false);

    std::vector<double> times = TimeMixerBlocks(mixer, ring, kBlocks, kBlockFrames);
    mixer.DeleteAllSources();
    double sum = 0;
    for (double time : times)
        sum += time;
    std::sort(times.begin(), times.end());
    return Blocks{sum / kBlocks, times[size_t(kBlocks * 99 / 100)], times.back()};
}

// fluidsynth's fast render of the whole file: seconds per 480 frames of what it wrote.
double renderFluidsynth(const std::string& raw)
{
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    testing_support::RunCommand({"fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-r", std::to_string(kRate), "-T",
                                    "raw", "-O", "s16", "-F", raw, kSoundfont, kSongFile},
        &status);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) {
        std::fprintf(stderr, "fluidsynth failed\n");
        std::exit(1);
    }
    const double blocks = double(testing_support::ReadFile(raw).size()) / 4 / kBlockFrames;
    return seconds / blocks;
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    testing_support::TempFolder folder;
    const std::string bytes = testing_support::ReadFile(kSongFile);
    if (bytes.empty()) {
        std::fprintf(stderr, "cannot read %s\n", kSongFile);
        return 1;
    }

    // No device: the blocks are rendered straight from here.
    platform::ManualAudioOutput backend;
    platform::SetAudioOutput(&backend);
    SoundfontSynth* synth = SoundfontSynth::Instance(1.0f, false, false, nullptr, kRate);
    if (!synth->IsUsable()) {
        std::fprintf(stderr, "no soundfont synthesiser\n");
        return 1;
    }
    SoundfontInstrumentOutput output(synth);
    InstrumentOutput::Install(&output);
    AudioMixer mixer;
    AudioRingBuffer ring(4 * kBlockFrames, 4 * kBlockFrames, 8);

    std::printf("%4s %10s %10s %10s %14s %8s\n", "rep", "mean (ms)", "p99 (ms)", "max (ms)", "fluidsynth (ms)",
        "ratio");
    std::vector<double> ratios, p99s;
    // Round -1 is untimed: both sides warm their caches and show that they work.
    for (int rep = -1; rep < repetitions; ++rep) {
        Blocks ours{};
        double tool = 0;
        if (rep % 2 == 0) {
            ours = renderOurs(bytes, output, mixer, ring);
            tool = renderFluidsynth(folder / "fluid.raw");
        } else {
            tool = renderFluidsynth(folder / "fluid.raw");
            ours = renderOurs(bytes, output, mixer, ring);
        }
        if (rep < 0)
            continue;
        ratios.push_back(ours.mean / tool);
        p99s.push_back(ours.p99);
        std::printf("%4d %10.4f %10.4f %10.4f %14.4f %8.2f\n", rep, ours.mean * 1e3, ours.p99 * 1e3, ours.peak * 1e3,
            tool * 1e3, ratios.back());
    }
    const double blockSeconds = double(kBlockFrames) / kRate;
    std::printf("median ratio of our mean block to fluidsynth's per block: %.2f (goal <= 1)\n", median(ratios));
    std::printf("median p99: %.4f ms = %.1f%% of the %.0f ms block (a quarter expected)\n", median(p99s) * 1e3,
        100 * median(p99s) / blockSeconds, blockSeconds * 1e3);
    InstrumentOutput::Install(nullptr);
    platform::SetAudioOutput(nullptr);
    return 0;
}
