// Audio fixtures made and measured by sox and ffmpeg (installed by scripts/install-deps).
#include "tests/audio/AudioFixtures.h"

#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace audio_fixtures {

using testing_support::RunCommand;

namespace {

// Every helper here except SoxStat runs its tool through this function. A non-zero exit status is
// recorded as a non-fatal gtest failure, and the output is still returned, so the caller goes on
// to parse it. The list must start with the program name.
std::string run(const std::vector<std::string>& arguments)
{
    int status = 0;
    std::string output = RunCommand(arguments, &status);
    EXPECT_EQ(status, 0) << arguments[0] << " " << (arguments.size() > 1 ? arguments[1] : "") << " failed";
    return output;
}

} // namespace

void Sox(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"sox", "-V1"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    run(command);
}

void Ffmpeg(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"ffmpeg", "-v", "error", "-nostdin", "-y"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    run(command);
}

void SoxTones(const std::string& path, int rate, int channels, double seconds, const std::vector<std::string>& options)
{
    // The caller's options go between the channel count and the path because sox applies format
    // options to the file named after them. Two channels for one second become "-n -r 48000 -c 2
    // ... path synth 1.000000 sine 440 sine 660 vol 0.5".
    std::vector<std::string> arguments = {"-n", "-r", std::to_string(rate), "-c", std::to_string(channels)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {path, "synth", std::to_string(seconds)});
    for (int channel = 0; channel < channels; ++channel)
        arguments.insert(arguments.end(), {"sine", std::to_string(440 + 220 * channel)});
    arguments.insert(arguments.end(), {"vol", "0.5"});
    Sox(arguments);
}

void Encode(const std::string& source, const std::string& path, const std::string& codec)
{
    Ffmpeg({"-i", source, "-c:a", codec, path});
}

int64 Soxi(const std::string& path, const char* option)
{
    // std::stoll throws on text that does not start with a number.
    return std::stoll(run({"soxi", option, path}));
}

double ProbedDuration(const std::string& path)
{
    return std::stod(run({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=duration", "-of",
        "csv=p=0", path}));
}

std::vector<int16> SoxSamples16(const std::string& path)
{
    const std::string raw = run({"sox", "-D", path, "-t", "raw", "-e", "signed", "-b", "16", "-L", "-"});
    // Two bytes make one sample, channels interleaved; the division drops an odd last byte, so the
    // copy stays inside raw.
    std::vector<int16> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

double SoxRoughFrequency(const std::string& path, const std::vector<std::string>& effects)
{
    return SoxStat(path, "Rough   frequency", effects);
}

double SoxStat(const std::string& path, const std::string& label, const std::vector<std::string>& effects)
{
    int status = 0;
    // stat reports on standard error; the helper captures standard output only.
    std::vector<std::string> command = {"sh", "-c", "sox \"$@\" stat 2>&1", "sh", path, "-n", "remix", "1"};
    // The second "sh" in the command becomes $0, so "$@" starts at the path and keeps its spaces.
    // The effects follow "remix 1" and precede stat, which therefore measures the filtered first
    // channel.
    command.insert(command.end(), effects.begin(), effects.end());
    const std::string report = RunCommand(command, &status);
    EXPECT_EQ(status, 0) << report;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        // Only a match at position 0 counts, so the label must have sox's exact inner spacing.
        if (line.rfind(label + ":", 0) == 0)
            return std::stod(line.substr(line.find(':') + 1));
    }
    ADD_FAILURE() << "no " << label << " in: " << report;
    return 0;
}

} // namespace audio_fixtures
