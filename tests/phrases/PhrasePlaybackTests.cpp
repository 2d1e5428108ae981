// Placed phrases heard as music: the MIDI files of Debian's openttd-openmsx package, one plain
// phrase per channel, regenerated, rendered, given the track's "Expression" and turned into MIDI
// events, against midicsv run as a separate program on the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "music/notes/TFMIDIEventList.h"
#include "music/song/Song.h"
#include "tests/phrases/MidiChannelPhrases.h"
#include "tests/support/TempFolder.h"

namespace {

const char* const kMusicFolder = "/usr/share/games/openttd/baseset/openmsx";

// tick (256 a quarter), note, velocity
using NoteOn = std::tuple<int64, int, int>;
using ChannelNotes = std::array<std::vector<NoteOn>, MidiChannelPhrases::kChannels>;

// A repeated note-on of one pitch at one tick sounds once: the first one stays.
std::vector<NoteOn> onceAtATick(std::vector<NoteOn> notes)
{
    std::stable_sort(notes.begin(), notes.end(), [](const NoteOn& a, const NoteOn& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    notes.erase(std::unique(notes.begin(), notes.end(),
                    [](const NoteOn& a, const NoteOn& b) {
                        return std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b);
                    }),
        notes.end());
    return notes;
}

// The note-ons midicsv lists (velocity 0 is a note-off), at the engine's ticks.
ChannelNotes noteOnsOfCsv(const std::string& csv)
{
    ChannelNotes channels;
    std::istringstream lines(csv);
    std::string line;
    int division = 0;
    while (std::getline(lines, line)) {
        int track, format, tracks, channel, note, velocity;
        long tick;
        if (std::sscanf(line.c_str(), "%d, %ld, Header, %d, %d, %d", &track, &tick, &format, &tracks, &division) == 5)
            continue;
        if (std::sscanf(line.c_str(), "%d, %ld, Note_on_c, %d, %d, %d", &track, &tick, &channel, &note, &velocity) == 5
            && velocity > 0 && channel >= 0 && channel < MidiChannelPhrases::kChannels && division > 0)
            channels[size_t(channel)].emplace_back(int64(tick) * 256 / division, note, velocity);
    }
    return channels;
}

} // namespace

TEST(PhrasePlayback, OpenMsxChannelsPlayAsMidicsvListsThem)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kMusicFolder)) {
        if (entry.path().extension() == ".mid")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 31u) << "openttd-openmsx is installed by scripts/install-deps";

    int64 played = 0;
    for (const auto& path : files) {
        Song song;
        MidiChannelPhrases phrases(song);
        ASSERT_TRUE(phrases.Read(testing_support::ReadFile(path.string()))) << path;
        const ChannelNotes expected = noteOnsOfCsv(testing_support::RunCommand({"midicsv", path.string()}));
        for (int32 channel = 0; channel < MidiChannelPhrases::kChannels; ++channel) {
            TFMIDIEventList events;
            phrases.PlayChannel(channel, events);
            std::vector<NoteOn> ons;
            // Where each note-on says it ends, and where the note-offs are: (tick, note).
            std::vector<std::pair<int64, int>> ends, offs;
            for (int32 i = 0; i < events.CountEvents(); ++i) {
                const TFMIDIEvent& event = *events.EventAt(i);
                if (event.status == 0x90) {
                    ons.emplace_back(event.tick, event.data1, event.data2);
                    ends.emplace_back(event.tick + event.length, event.data1);
                } else if (event.status == 0x80) {
                    offs.emplace_back(event.tick, event.data1);
                }
            }
            played += int64(ons.size());
            EXPECT_EQ(onceAtATick(ons), onceAtATick(expected[size_t(channel)])) << path << ", channel " << channel;
            std::sort(ends.begin(), ends.end());
            std::sort(offs.begin(), offs.end());
            EXPECT_EQ(ends, offs) << path << ", channel " << channel << ": every note-on ends";
        }
    }
    EXPECT_GT(played, 10000) << "the files hold music";
}
