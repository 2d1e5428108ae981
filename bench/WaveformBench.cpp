// The waveform of a 180 s stereo 44.1 kHz WAV, FLAC and MP3 file (the audio extractor's
// 512-point block) beside decoding the same file alone with the same decoder and beside
// `sox FILE -n`. The three alternate in one process on files made and synced before timing
// (one untimed round of each, then the side that goes first moves on every round); the
// figure is the median ratio of the rounds (goal: within 1.1 times decoding alone).
// Run: build/release/bench/waveform_bench [repetitions] (sox and ffmpeg from scripts/install-deps).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio/files/AudioDecoder.h"
#include "bench/BenchTiming.h"
#include "extract/AudioExtractors.h"
#include "tests/support/TempFolder.h"

namespace {

void extractWaveform(const std::string& path)
{
    void* content = nullptr;
    uint32 size = 0;
    if (ExtractAudioContent(path.c_str(), &content, &size, nullptr) != 0) {
        std::fprintf(stderr, "no waveform of %s\n", path.c_str());
        std::exit(1);
    }
    std::free(content);
}

// Reads every frame as the extractor's decoder delivers them, and does nothing else.
void decodeAlone(const std::string& path)
{
    const std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoder(path.c_str());
    if (!decoder) {
        std::fprintf(stderr, "cannot decode %s\n", path.c_str());
        std::exit(1);
    }
    std::vector<int16> block(4096 * decoder->Channels());
    while (decoder->Read16(block.data(), 4096) > 0) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    testing_support::TempFolder folder;
    const std::string wav = folder / "take.wav";
    // Music-like content: two detuned tones with noise.
    RunOrExit({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "180", "sine", "220", "sine", "331",
        "synth", "pinknoise", "mix", "vol", "0.4"});
    const std::string flac = folder / "take.flac";
    RunOrExit({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", wav, flac});
    const std::string mp3 = folder / "take.mp3";
    RunOrExit({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", wav, "-c:a", "libmp3lame", mp3});
    sync();

    std::printf("%-5s %14s %14s %10s %8s %8s   %s\n", "file", "waveform (ms)", "decode (ms)", "sox (ms)", "ratio",
        "of sox", "(waveform / decoding alone, waveform / sox)");
    for (const std::string& path : {wav, flac, mp3}) {
        const std::vector<std::vector<double>> seconds = AlternatingRounds(repetitions, {
            [&] { extractWaveform(path); },
            [&] { decodeAlone(path); },
            [&] { RunOrExit({"sox", path, "-n"}); },
        });
        std::printf("%-5s %14.1f %14.1f %10.1f %8.2f %8.2f\n", path.substr(path.rfind('.') + 1).c_str(),
            1000 * Median(seconds[0]), 1000 * Median(seconds[1]), 1000 * Median(seconds[2]),
            MedianRatio(seconds[0], seconds[1]), MedianRatio(seconds[0], seconds[2]));
    }
    return 0;
}
