// The metadata of a folder of 1,000 audio files (WAV, FLAC, tagged MP3 and Ogg Vorbis, 250 of
// each) in files per second, beside `soxi` and `ffprobe` run once per file and one `mediainfo`
// run over the whole folder. The rounds alternate in one process on files made and synced
// before timing; the per-file tools are timed on every tenth file and scaled, so one
// repetition stays short. The figure is the median of the repetitions.
// Run: build/release/bench/audio_metadata_bench [repetitions]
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

constexpr int kFilesPerFormat = 250;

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
    sync();
    return files;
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

// Seconds a per-file tool would take over the whole folder, timed on every tenth file.
double perFileToolSeconds(const std::vector<std::string>& files, const std::vector<std::string>& command)
{
    return 10 * SecondsOf([&] {
        for (size_t i = 0; i < files.size(); i += 10) {
            std::vector<std::string> arguments = command;
            arguments.push_back(files[i]);
            RunOrExit(arguments);
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    testing_support::TempFolder scratch;
    const std::string folder = scratch / "takes";
    const std::vector<std::string> files = makeFolder(scratch, folder);
    const double count = double(files.size());

    std::vector<double> ours, soxi, ffprobe, mediainfo, mediainfoRatios;
    extractAll(files); // untimed: the first round reads the files into the page cache
    for (int i = 0; i < repetitions; ++i) {
        ours.push_back(SecondsOf([&] { extractAll(files); }));
        mediainfo.push_back(SecondsOf([&] { RunOrExit({"mediainfo", folder}); }));
        soxi.push_back(perFileToolSeconds(files, {"soxi"}));
        ffprobe.push_back(perFileToolSeconds(files, {"ffprobe", "-v", "error", "-show_format", "-show_streams"}));
        mediainfoRatios.push_back(mediainfo.back() / ours.back());
    }
    std::printf("%-22s %12s\n", "metadata of 1,000 files", "files/s");
    std::printf("%-22s %12.0f\n", "plimo", count / Median(ours));
    std::printf("%-22s %12.0f\n", "mediainfo (one run)", count / Median(mediainfo));
    std::printf("%-22s %12.0f\n", "soxi (per file)", count / Median(soxi));
    std::printf("%-22s %12.0f\n", "ffprobe (per file)", count / Median(ffprobe));
    std::printf("plimo is %.2f times as fast as the mediainfo run (median of %d; goal at least 1)\n",
        Median(mediainfoRatios), repetitions);
    return 0;
}
