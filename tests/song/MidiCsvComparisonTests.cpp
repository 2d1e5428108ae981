// Reads the MIDI files of Debian's openttd-openmsx package and checks the note-ons per
// channel against midicsv, run as a separate program on the same file.
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MidiRecorder.h"

namespace {

const char* const kMusicFolder = "/usr/share/games/openttd/baseset/openmsx";

using ChannelCounts = std::array<int, 16>;

// Runs a program with an argument vector (no shell) and returns its standard output.
std::string runProgram(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[65536];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return output;
}

// midicsv prints a velocity-0 note-on as Note_on_c too; only velocities above 0 are counted.
ChannelCounts countFromCsv(const std::string& csv)
{
    ChannelCounts counts{};
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        int trackNumber, channel, note, velocity;
        long tick;
        if (std::sscanf(line.c_str(), "%d, %ld, Note_on_c, %d, %d, %d", &trackNumber, &tick, &channel, &note, &velocity) == 5
            && velocity > 0 && channel >= 0 && channel < 16)
            ++counts[size_t(channel)];
    }
    return counts;
}

struct CountingReader : MidiRecorder {
    using MidiRecorder::MidiRecorder;
    ChannelCounts counts{};
    std::vector<std::string> errors;
};

CountingReader* countingReaderOf(MfReader* reader)
{
    return static_cast<CountingReader*>(static_cast<MidiRecorder*>(reader->Mf_user));
}

TEST(MidiCsvComparison, OpenMsxNoteOnsMatchMidicsv)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kMusicFolder)) {
        if (entry.path().extension() == ".mid")
            files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 31u) << "openttd-openmsx is installed by scripts/install-deps";

    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        CountingReader reader(std::vector<uint8>(std::istreambuf_iterator<char>(in), {}));
        reader.reader.Mf_onnoteon = [](MfReader* r, int channel, int, int velocity) {
            if (velocity > 0)
                ++countingReaderOf(r)->counts[size_t(channel)];
            return 1;
        };
        reader.reader.Mf_onerror = [](MfReader* r, const char* message) {
            countingReaderOf(r)->errors.push_back(message);
            return 1;
        };
        reader.Read();
        EXPECT_TRUE(reader.errors.empty()) << path << ": " << reader.errors.front();
        EXPECT_EQ(reader.counts, countFromCsv(runProgram({"midicsv", path.string()}))) << path;
    }
}

} // namespace
