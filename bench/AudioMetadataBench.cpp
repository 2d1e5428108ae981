// The metadata of audio files beside `soxi` and `mediainfo`: one 10-minute MP3 (constant bit
// rate with an Info frame, and variable with a Xing frame) beside soxi and mediainfo on that
// file, and a folder of 2,000 files (WAV, FLAC, tagged MP3 and Ogg Vorbis, 500 of each)
// beside one soxi run and one mediainfo run over all of them (and each format's 500 beside
// one soxi run over them). The sides alternate in one process on files made and synced
// before timing (one untimed round of each first); the figures are medians of the rounds
// and the median ratio (Plimo's time / the peer's, below 1 is faster).
// Run: build/release/bench/audio_metadata_bench [rounds]
// (sox, ffmpeg, lame and mediainfo from scripts/install-deps).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchTiming.h"
#include "extract/AudioExtractors.h"
#include "files/MetadataValue.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFilesPerFormat = 500;

// One short take in each format, copied into the folder under numbered names.
std::vector<std::string> makeFolder(const testing_support::TempFolder& scratch, const std::string& folder)
{
    const std::string source = scratch / "source.wav";
    RunOrExit({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", source, "synth", "3", "sine", "220", "sine", "331"});
    const std::string mp3 = scratch / "take.mp3";
    RunOrExit({"lame", "--quiet", "--tt", "Take", "--ta", "The Band", "--tl", "Demos", "--ty", "2026", "--tn", "08",
        "--tg", "Rock", "--add-id3v2", source, mp3});
    const std::string flac = scratch / "take.flac";
    RunOrExit({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", source, "-metadata", "TITLE=Take", "-metadata",
        "ARTIST=The Band", flac});
    const std::string ogg = scratch / "take.ogg";
    RunOrExit({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", source, "-c:a", "libvorbis", "-metadata",
        "TITLE=Take", ogg});
    std::filesystem::create_directory(folder);
    std::vector<std::string> files;
    for (const std::string& take : {source, flac, mp3, ogg}) {
        const std::string extension = std::filesystem::path(take).extension();
        for (int i = 0; i < kFilesPerFormat; ++i) {
            files.push_back(folder + "/take" + std::to_string(i) + extension);
            std::filesystem::copy_file(take, files.back());
        }
    }
    return files;
}

// A 10-minute piece of music-like sound (two tones with noise), encoded by lame.
std::string makeLongMP3(const testing_support::TempFolder& scratch, const char* name, const std::vector<std::string>& options)
{
    const std::string source = scratch / "long.wav";
    if (!std::filesystem::exists(source))
        RunOrExit({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", source, "synth", "600", "sine", "220", "sine", "331",
            "synth", "pinknoise", "mix", "vol", "0.4"});
    const std::string path = scratch / name;
    std::vector<std::string> command = {"lame", "--quiet", "--tt", "Long Take", "--add-id3v2"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {source, path});
    RunOrExit(command);
    return path;
}

void extractAll(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        MetadataValue* values = nullptr;
        int32 count = 0;
        if (ExtractAudioMetadata(file.c_str(), &values, &count) != 0) {
            std::fprintf(stderr, "no metadata from %s\n", file.c_str());
            std::exit(1);
        }
        FreeMetadataValues(values, count);
    }
}

std::vector<std::string> plus(std::vector<std::string> command, const std::vector<std::string>& files)
{
    command.insert(command.end(), files.begin(), files.end());
    return command;
}

void report(const char* what, const std::vector<std::vector<double>>& seconds, const std::vector<const char*>& peers)
{
    std::printf("%s\n  %-16s %10.2f ms\n", what, "plimo", 1000 * Median(seconds[0]));
    for (size_t i = 0; i < peers.size(); ++i) {
        std::printf("  %-16s %10.2f ms   ratio %.3f (plimo / %s, median of rounds; goal at most 1)\n", peers[i],
            1000 * Median(seconds[i + 1]), MedianRatio(seconds[0], seconds[i + 1]), peers[i]);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    testing_support::TempFolder scratch;
    const std::string folder = scratch / "takes";
    const std::vector<std::string> files = makeFolder(scratch, folder);
    const std::string constant = makeLongMP3(scratch, "long-cbr.mp3", {"-b", "128"});
    const std::string variable = makeLongMP3(scratch, "long-vbr.mp3", {"-V", "5"});
    sync();

    for (const std::string& file : {constant, variable}) {
        const std::vector<std::vector<double>> seconds = AlternatingRounds(rounds, {
            [&] { extractAll({file}); },
            [&] { RunOrExit({"soxi", file}); },
            [&] { RunOrExit({"mediainfo", file}); },
        });
        report(file == constant ? "one 10-minute MP3 at 128 kbit/s (Info frame)" : "one 10-minute MP3 at lame -V 5 (Xing frame)",
            seconds, {"soxi", "mediainfo"});
    }
    const std::vector<std::vector<double>> seconds = AlternatingRounds(rounds, {
        [&] { extractAll(files); },
        [&] { RunOrExit(plus({"soxi"}, files)); },
        [&] { RunOrExit({"mediainfo", folder}); },
    });
    report("2,000 files (500 each of WAV, FLAC, tagged MP3, Ogg Vorbis), one run of each tool", seconds,
        {"soxi", "mediainfo"});
    // Each format's 500 files beside one soxi run over them, to tell where the time goes.
    const char* const formats[] = {"WAV", "FLAC", "tagged MP3", "Ogg Vorbis"};
    for (size_t format = 0; format < 4; ++format) {
        const std::vector<std::string> some(files.begin() + std::ptrdiff_t(format * kFilesPerFormat),
            files.begin() + std::ptrdiff_t((format + 1) * kFilesPerFormat));
        const std::vector<std::vector<double>> formatSeconds = AlternatingRounds(rounds, {
            [&] { extractAll(some); },
            [&] { RunOrExit(plus({"soxi"}, some)); },
        });
        report((std::string("500 ") + formats[format] + " files, one soxi run").c_str(), formatSeconds, {"soxi"});
    }
    return 0;
}
