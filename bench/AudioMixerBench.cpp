// AudioMixer::Render of 480-frame blocks at 48 kHz with TimGM6mb sounding 64 notes and two
// previews (one resampled from 44.1 kHz), beside `fluidsynth -F` rendering the same notes
// from a MIDI file made with csvmidi. Both sides run in one process, alternately after one
// untimed round of each, on fixtures made and synced before timing; each repetition renders
// 10,000 blocks (100 s of sound). The figures: our p99 block time against the 10 ms a block
// lasts (goal: under a quarter), and the median ratio of our mean block time to fluidsynth's
// time per 480 frames (goal: 1 or less). Reverb and chorus are off on both sides. Beside it,
// the same ratio of processor times (the rendering thread's, the fluidsynth process's),
// which the other programs of a busy machine disturb less.
// Run: build/release/bench/audio_mixer_bench [repetitions] (fluidsynth, csvmidi, sox and
// timgm6mb-soundfont from scripts/install-deps).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRenderer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/midi/SoundfontSynth.h"
#include "bench/MixerBlockTimes.h"
#include "platform/ManualAudioOutput.h"
#include "tests/extract/PreviewMix.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int32 kRate = 48000;
constexpr int32 kBlockFrames = 480;
constexpr int32 kBlocks = 10000;
constexpr int32 kNotes = 64;
// Sustained sounds: organs, strings, pads, choirs, so that every note sounds to the end.
constexpr int32 kPrograms[] = {16, 17, 19, 48, 49, 52, 88, 89, 90, 91, 94, 20, 50, 53, 92};
// The melodic channels (9 is the drum channel for fluidsynth).
constexpr int32 kChannels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
constexpr int32 kChannelCount = 15;

int32 channelOf(int32 note)
{
    return kChannels[note % kChannelCount];
}

int32 pitchOf(int32 note)
{
    return 36 + (note * 7) % 48;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void run(const std::vector<std::string>& arguments)
{
    int status = 0;
    testing_support::RunCommand(arguments, &status);
    if (status != 0) {
        std::fprintf(stderr, "%s failed\n", arguments[0].c_str());
        std::exit(1);
    }
}

// The notes as a type-1 MIDI file: programs and note-ons at 0, note-offs after 100 s.
void writeMidi(const std::string& csvPath, const std::string& midiPath)
{
    const int64 endTicks = int64(kBlocks) * kBlockFrames / kRate * 960; // 120 bpm, 480 per quarter
    std::string csv = "0, 0, Header, 1, 2, 480\n1, 0, Start_track\n1, 0, Tempo, 500000\n1, 0, End_track\n2, 0, Start_track\n";
    for (int32 i = 0; i < kChannelCount; ++i)
        csv += "2, 0, Program_c, " + std::to_string(kChannels[i]) + ", " + std::to_string(kPrograms[i]) + "\n";
    for (int32 note = 0; note < kNotes; ++note)
        csv += "2, 0, Note_on_c, " + std::to_string(channelOf(note)) + ", " + std::to_string(pitchOf(note)) + ", 90\n";
    for (int32 note = 0; note < kNotes; ++note)
        csv += "2, " + std::to_string(endTicks) + ", Note_off_c, " + std::to_string(channelOf(note)) + ", " + std::to_string(pitchOf(note)) + ", 0\n";
    csv += "2, " + std::to_string(endTicks) + ", End_track\n0, 0, End_of_file\n";
    testing_support::WriteFile(csvPath, csv);
    run({"csvmidi", csvPath, midiPath});
}

struct Blocks {
    double mean;
    double p99;
    double peak;
    double processor; // mean processor time
};

// Seconds per 480 frames.
struct PeerBlock {
    double wall;
    double processor;
};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double childrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Blocks renderOurs(AudioMixer& mixer, AudioRingBuffer& ring)
{
    const double processorStart = threadSeconds();
    std::vector<double> times = TimeMixerBlocks(mixer, ring, kBlocks, kBlockFrames);
    const double processor = (threadSeconds() - processorStart) / kBlocks;
    double sum = 0;
    for (double time : times)
        sum += time;
    std::sort(times.begin(), times.end());
    return Blocks{sum / kBlocks, times[size_t(kBlocks * 99 / 100)], times.back(), processor};
}

// fluidsynth's fast render of the file.
PeerBlock renderFluidsynth(const std::string& midi, const std::string& raw)
{
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = childrenSeconds();
    run({"fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-r", std::to_string(kRate), "-T", "raw", "-O", "s16",
        "-F", raw, kSoundfont, midi});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double processor = childrenSeconds() - processorStart;
    const double blocks = double(testing_support::ReadFile(raw).size()) / 4 / kBlockFrames;
    return PeerBlock{seconds / blocks, processor / blocks};
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    testing_support::TempFolder folder;
    const std::string midi = folder / "notes.mid";
    writeMidi(folder / "notes.csv", midi);
    const std::string native = folder / "native.wav";
    const std::string resampled = folder / "resampled.wav";
    run({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", native, "synth", "20", "sine", "220", "sine", "331", "vol", "0.3"});
    run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", resampled, "synth", "20", "sine", "440", "sine", "550", "vol", "0.3"});
    sync();

    // No device: the blocks are rendered straight from here.
    platform::ManualAudioOutput backend;
    platform::SetAudioOutput(&backend);
    SoundfontSynth* synth = SoundfontSynth::Instance(0.5f, false, false, nullptr, kRate);
    const int32 soundfont = synth->LoadSoundfont(kSoundfont);
    if (soundfont < 0) {
        std::fprintf(stderr, "cannot load %s\n", kSoundfont);
        return 1;
    }
    AudioMixer mixer;
    AudioRenderer renderer;
    renderer.SetMixer(&mixer);
    mixer.SetRenderer(&renderer);
    PreviewMix preview;
    renderer.SetMixHook(&PreviewMix::Hook, &preview);
    AudioRingBuffer ring(4 * kBlockFrames, 4 * kBlockFrames, 8);

    std::printf("%4s %10s %10s %10s %12s %8s %10s %12s %8s\n", "rep", "mean (ms)", "p99 (ms)", "max (ms)",
        "fluidsynth", "ratio", "cpu (ms)", "fluid cpu", "ratio");
    std::vector<double> ratios, processorRatios, p99s;
    // Round -1 is untimed: both sides warm their caches and show that they work.
    for (int rep = -1; rep < repetitions; ++rep) {
        for (int32 i = 0; i < kChannelCount; ++i)
            synth->ProgramSelect(soundfont, kPrograms[i], 0, kChannels[i]);
        for (int32 note = 0; note < kNotes; ++note)
            synth->NoteOn(channelOf(note), pitchOf(note), 90);
        AudioPlayer::Sound* first = preview.player.Play(native.c_str(), 0, true, nullptr);
        AudioPlayer::Sound* second = preview.player.Play(resampled.c_str(), 0, true, nullptr);
        const auto runOurs = [&] { return renderOurs(mixer, ring); };
        Blocks ours{};
        PeerBlock tool{};
        if (rep % 2 == 0) {
            ours = runOurs();
            tool = renderFluidsynth(midi, folder / "fluid.raw");
        } else {
            tool = renderFluidsynth(midi, folder / "fluid.raw");
            ours = runOurs();
        }
        preview.player.ReleaseSound(first);
        preview.player.ReleaseSound(second);
        preview.player.StopAll();
        for (int32 i = 0; i < kChannelCount; ++i)
            synth->ResetChannel(kChannels[i]);
        if (rep < 0)
            continue;
        ratios.push_back(ours.mean / tool.wall);
        processorRatios.push_back(ours.processor / tool.processor);
        p99s.push_back(ours.p99);
        std::printf("%4d %10.4f %10.4f %10.4f %12.4f %8.2f %10.4f %12.4f %8.2f\n", rep, ours.mean * 1e3, ours.p99 * 1e3,
            ours.peak * 1e3, tool.wall * 1e3, ratios.back(), ours.processor * 1e3, tool.processor * 1e3,
            processorRatios.back());
    }
    const double blockSeconds = double(kBlockFrames) / kRate;
    std::printf("median ratio to fluidsynth per block: %.2f (goal <= 1); of processor times: %.2f\n", median(ratios),
        median(processorRatios));
    std::printf("median p99: %.4f ms = %.1f%% of the %.0f ms block (goal < 25%%)\n", median(p99s) * 1e3,
        100 * median(p99s) / blockSeconds, blockSeconds * 1e3);
    renderer.ClearMixHook();
    platform::SetAudioOutput(nullptr);
    return 0;
}
