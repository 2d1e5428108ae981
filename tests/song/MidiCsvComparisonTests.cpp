// Reads the MIDI files of Debian's openttd-openmsx package and checks the note-ons per
// channel against midicsv, run as a separate program on the same file.
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MidiRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

const char* const kMusicFolder = "/usr/share/games/openttd/baseset/openmsx";

using ChannelCounts = std::array<int, 16>;

// midicsv prints a velocity-0 note-on as Note_on_c too; only velocities above 0 are counted.
ChannelCounts countFromCsv(const std::string& csv)
{
    // The braces set all 16 counts to 0, so a channel without notes compares equal on both sides.
    ChannelCounts counts{};
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        int trackNumber, channel, note, velocity;
        long tick;
        // A row such as "2, 96, Note_off_c, 2, 60, 0" stops matching at the type, after two
        // values. Asking for 5 first also keeps velocity and channel from being read unset.
        if (std::sscanf(line.c_str(), "%d, %ld, Note_on_c, %d, %d, %d", &trackNumber, &tick, &channel, &note, &velocity) == 5
            && velocity > 0 && channel >= 0 && channel < 16)
            ++counts[size_t(channel)];
    }
    return counts;
}

// Keeps the tallies in the reader object, since the callbacks capture nothing and find their state
// through the MfReader they are given.
struct CountingReader : MidiRecorder {
    using MidiRecorder::MidiRecorder;
    ChannelCounts counts{};
    std::vector<std::string> errors;
};

CountingReader* countingReaderOf(MfReader* reader)
{
    // Mf_user is taken as a MidiRecorder first and then cast down, which is valid only for a
    // reader that belongs to a CountingReader.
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
        const std::string bytes = testing_support::ReadFile(path.string());
        CountingReader reader(std::vector<uint8>(bytes.begin(), bytes.end()));
        // The callbacks have to be in place before Read. Skipping velocity 0 here matches the
        // filter in countFromCsv.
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
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(reader.errors.empty()) << path << ": " << reader.errors.front();
        EXPECT_EQ(reader.counts, countFromCsv(testing_support::RunCommand({"midicsv", path.string()}))) << path;
    }
}

} // namespace
