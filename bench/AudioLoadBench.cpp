// Loading a 180 s stereo 44.1 kHz MP3, FLAC and Ogg Vorbis file at 48 kHz into a float buffer
// beside `sox FILE -n rate 48000` (ours through libsoxr's high quality, sox's rate effect at
// its default high quality, each on one thread), and decoding one player half of each
// (resampled) against the 0.68 s that half lasts. Both sides run in one process on files
// made and synced before timing, in alternating order after one untimed round of each; the
// figure is the median ratio of the rounds.
// Run: build/release/bench/audio_load_bench [repetitions] (sox and ffmpeg from scripts/install-deps).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio/files/AudioBufferFloat.h"
#include "bench/BenchTiming.h"
#include "extract/AudioPlayer.h"
#include "tests/support/TempFolder.h"

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    testing_support::TempFolder folder;
    const std::string source = folder / "source.wav";
    // Music-like content: two detuned tones with noise, 180 s.
    RunOrExit({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", source, "synth", "180", "sine", "220", "sine", "331",
        "synth", "pinknoise", "mix", "vol", "0.4"});
    struct Format {
        const char* name;
        const char* codec;
    };
    const Format formats[] = {{"mp3", "libmp3lame"}, {"flac", "flac"}, {"ogg", "libvorbis"}};
    for (const Format& format : formats)
        RunOrExit({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", source, "-c:a", format.codec, folder / ("take." + std::string(format.name))});
    sync();

    std::printf("%-5s %12s %12s %8s   %s\n", "file", "plimo (s)", "sox (s)", "ratio", "(load at 48 kHz; ratio < 1 is faster)");
    for (const Format& format : formats) {
        const std::string path = folder / ("take." + std::string(format.name));
        const std::vector<std::vector<double>> seconds = AlternatingRounds(repetitions, {
            [&] {
                const AudioBufferFloat buffer(path.c_str(), 48000);
                if (buffer.frames < 180 * 48000 - 48000)
                    std::fprintf(stderr, "%s: only %d frames\n", format.name, buffer.frames);
            },
            [&] { RunOrExit({"sox", path, "-n", "rate", "48000"}); },
        });
        std::printf("%-5s %12.3f %12.3f %8.2f\n", format.name, Median(seconds[0]), Median(seconds[1]),
            MedianRatio(seconds[0], seconds[1]));
    }

    std::printf("\n%-5s %12s %12s %8s   %s\n", "file", "open (ms)", "half (ms)", "of 0.68 s",
        "(one player half of 32,768 frames at 48 kHz, resampled)");
    for (const Format& format : formats) {
        const std::string path = folder / ("take." + std::string(format.name));
        std::vector<double> opening, halves;
        // One player for the whole run, as the application keeps one.
        AudioPlayer player;
        player.Mix(nullptr, 0, 48000);
        for (int i = 0; i <= repetitions; ++i) {
            const double open = SecondsOf([&] { OpenAudioDecoder(path.c_str()); });
            AudioPlayer::Sound* sound = nullptr;
            const double play = SecondsOf([&] { sound = player.Play(path.c_str(), 0, false, nullptr); });
            player.ReleaseSound(sound);
            // The first play also builds the player's resampler tables.
            if (i == 0)
                continue;
            opening.push_back(open);
            halves.push_back(std::max(0.0, play - open));
        }
        const double half = Median(halves);
        std::printf("%-5s %12.2f %12.2f %7.1f%%\n", format.name, 1000 * Median(opening), 1000 * half,
            100 * half / (32768.0 / 48000.0));
    }
    return 0;
}
