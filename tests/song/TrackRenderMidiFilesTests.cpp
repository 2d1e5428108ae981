// Track: real MIDI files imported into a song, rendered by their tracks and compared per
// channel with what midicsv prints of the same file: note-ons with their velocities and
// note-offs where each note ends, at the import's 256 ticks a quarter. A window of the render
// holds what the whole render holds inside it, controller curves' events included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "tests/support/TempFolder.h"

namespace {

// "on note velocity @tick" and "off note @tick", sorted, per channel.
using ChannelEvents = std::map<int, std::vector<std::string>>;

std::string onText(int note, int velocity, int64 tick)
{
    return "on " + std::to_string(note) + " " + std::to_string(velocity) + " @" + std::to_string(tick);
}

std::string offText(int note, int64 tick) { return "off " + std::to_string(note) + " @" + std::to_string(tick); }

// Same-note note-ons at one tick of a channel, by channel, note and tick.
using NoteAtTick = std::tuple<int, int, int64>;
using VelocitiesAt = std::map<NoteAtTick, std::vector<int>>;

// What midicsv prints, scaled as the import scales it (a note-off at its note-on's tick still
// lasts one 256th of a quarter). The note-offs of a pitch whose notes overlap (or one left
// sounding) are left out: the render trims such notes. Note-ons of one pitch at one tick are
// kept apart: the render plays one of them, the trim having condemned the others.
struct PeerEvents {
    ChannelEvents events;
    std::set<std::pair<int, int>> overlapping;
    VelocitiesAt stacked;
};

PeerEvents peerEventsOf(const std::string& csv)
{
    PeerEvents peer;
    std::map<std::pair<int, int>, std::vector<int64>> starts;
    std::vector<std::pair<std::pair<int, int>, std::string>> offs;
    VelocitiesAt ons;
    int64 division = 0;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        int trackNumber, format, tracks, channel, note, velocity;
        long tick, headerDivision;
        char kind[32];
        if (std::sscanf(line.c_str(), "%d, %ld, Header, %d, %d, %ld", &trackNumber, &tick, &format, &tracks,
                &headerDivision) == 5) {
            division = headerDivision;
            continue;
        }
        if (std::sscanf(line.c_str(), "%d, %ld, %31[A-Za-z_], %d, %d, %d", &trackNumber, &tick, kind, &channel, &note,
                &velocity) != 6)
            continue;
        const std::string name = kind;
        if (name != "Note_on_c" && name != "Note_off_c")
            continue;
        const std::pair<int, int> key{channel, note};
        std::vector<int64>& sounding = starts[key];
        if (name == "Note_on_c" && velocity > 0) {
            if (!sounding.empty())
                peer.overlapping.insert(key);
            sounding.push_back(tick);
            ons[{channel, note, int64(tick) * 256 / division}].push_back(velocity);
        } else if (!sounding.empty()) {
            const int64 start = sounding.front();
            sounding.erase(sounding.begin());
            const int64 length = std::max<int64>(tick - start, (division + 255) / 256);
            offs.push_back({key, offText(note, start * 256 / division + length * 256 / division)});
        }
    }
    for (const auto& [key, sounding] : starts) {
        if (!sounding.empty())
            peer.overlapping.insert(key);
    }
    for (const auto& [key, text] : offs) {
        if (!peer.overlapping.count(key))
            peer.events[key.first].push_back(text);
    }
    for (const auto& [at, velocities] : ons) {
        const auto& [channel, note, tick] = at;
        if (velocities.size() > 1)
            peer.stacked[at] = velocities;
        else
            peer.events[channel].push_back(onText(note, velocities.front(), tick));
    }
    for (auto& [channel, events] : peer.events)
        std::sort(events.begin(), events.end());
    return peer;
}

// Where midicsv stacks note-ons of one pitch at one tick, the render plays at least one and at
// most all of them, each with one of their velocities.
std::vector<std::string> stackDifferences(const VelocitiesAt& rendered, const VelocitiesAt& stacked)
{
    std::vector<std::string> found;
    for (const auto& [at, velocities] : stacked) {
        const auto& [channel, note, tick] = at;
        const auto played = rendered.find(at);
        std::vector<int> left = velocities;
        bool fits = played != rendered.end();
        for (int velocity : fits ? played->second : std::vector<int>{}) {
            const auto same = std::find(left.begin(), left.end(), velocity);
            fits = fits && same != left.end();
            if (same != left.end())
                left.erase(same);
        }
        if (!fits)
            found.push_back("channel " + std::to_string(channel) + " stacked " + onText(note, velocities.front(), tick));
    }
    return found;
}

// "+event" for an event only rendered, "-event" for one only midicsv printed, per channel.
std::vector<std::string> differences(const ChannelEvents& rendered, const ChannelEvents& printed)
{
    std::vector<std::string> found;
    std::set<int> channels;
    for (const auto& [channel, events] : rendered)
        channels.insert(channel);
    for (const auto& [channel, events] : printed)
        channels.insert(channel);
    for (int channel : channels) {
        const auto ours = rendered.find(channel);
        const auto theirs = printed.find(channel);
        const std::vector<std::string> none;
        const std::vector<std::string>& a = ours == rendered.end() ? none : ours->second;
        const std::vector<std::string>& b = theirs == printed.end() ? none : theirs->second;
        std::vector<std::string> onlyOurs, onlyTheirs;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyOurs));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyTheirs));
        for (const std::string& event : onlyOurs)
            found.push_back("channel " + std::to_string(channel) + " +" + event);
        for (const std::string& event : onlyTheirs)
            found.push_back("channel " + std::to_string(channel) + " -" + event);
    }
    return found;
}

// "status note value @tick+length" of every event, with its tick.
std::vector<std::pair<int32, std::string>> eventTexts(const TFMIDIEventList& list)
{
    std::vector<std::pair<int32, std::string>> texts;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const TFMIDIEvent* event = list.EventAt(i);
        char text[80];
        snprintf(text, sizeof text, "%02X %d %d @%d+%lld", event->status, event->data1, event->data2, event->tick,
            (long long)event->length);
        texts.emplace_back(event->tick, text);
    }
    return texts;
}

// The events of [from, to) by tick, those of one tick sorted by their text: where a note-off
// goes among the events of its tick depends on whether a later event is already in the list,
// so a window may order them apart from the whole render.
std::vector<std::pair<int32, std::string>> byTick(const TFMIDIEventList& list, int32 from, int32 to)
{
    std::vector<std::pair<int32, std::string>> inside;
    for (auto& keyed : eventTexts(list)) {
        if (keyed.first >= from && keyed.first < to)
            inside.push_back(std::move(keyed));
    }
    std::sort(inside.begin(), inside.end());
    return inside;
}

std::vector<std::filesystem::path> midiFilesIn(const char* folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".mid")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(TrackRenderMidiFiles, EveryTrackRendersTheNotesMidicsvPrints)
{
    const std::pair<const char*, size_t> folders[] = {
        {"/usr/share/games/openttd/baseset/openmsx", 31}, {"/usr/share/planetblupi/music", 10}};
    for (const auto& [folder, expected] : folders) {
        const std::vector<std::filesystem::path> files = midiFilesIn(folder);
        EXPECT_EQ(files.size(), expected) << folder << " is installed by scripts/install-deps";
        for (const std::filesystem::path& file : files) {
            const std::string path = file.string();
            MIDIFileImport import(path.c_str());
            ASSERT_TRUE(import.IsValid()) << path;
            std::unique_ptr<Song> song(import.CreateSong(false));
            ASSERT_NE(song, nullptr) << path;
            const PeerEvents peer = peerEventsOf(testing_support::RunCommand({"midicsv", path}));

            ChannelEvents rendered;
            VelocitiesAt renderedStacks;
            for (int32 i = 0; i < song->CountTracks(); ++i) {
                Track* track = song->GetTrack(i);
                track->Refresh();
                EXPECT_FALSE(track->dirty) << path << " track " << i;
                TFMIDIEventList list;
                track->RenderMIDIEvents(0, INT32_MAX, &list, false);
                const int channel = track->GetChannel();
                for (int32 e = 0; e < list.CountEvents(); ++e) {
                    const TFMIDIEvent* event = list.EventAt(e);
                    // The controller curves' events.
                    if (event->status == 0xB0 || event->status == 0xE0)
                        continue;
                    const bool on = event->status == 0x90 && event->data2 > 0;
                    const NoteAtTick at{channel, event->data1, event->tick};
                    if (on && peer.stacked.count(at))
                        renderedStacks[at].push_back(event->data2);
                    else if (on)
                        rendered[channel].push_back(onText(event->data1, event->data2, event->tick));
                    else if (!peer.overlapping.count({channel, event->data1}))
                        rendered[channel].push_back(offText(event->data1, event->tick));
                }

                // A window in the middle holds exactly the whole render's events inside it.
                const int64 length = track->GetPhrase(0)->GetLength();
                const int32 from = int32(length / 3), to = int32(length * 2 / 3);
                TFMIDIEventList window;
                track->RenderMIDIEvents(from, to, &window, false);
                EXPECT_EQ(byTick(window, from, to), byTick(list, from, to))
                    << path << " track " << i << " window " << from << ".." << to;

                TFMIDIEventList again;
                track->RenderMIDIEvents(0, INT32_MAX, &again, false);
                EXPECT_EQ(eventTexts(again), eventTexts(list)) << path << " track " << i << " rendered again";
            }
            for (auto& [channel, events] : rendered)
                std::sort(events.begin(), events.end());
            EXPECT_EQ(differences(rendered, peer.events), std::vector<std::string>{}) << path;
            EXPECT_EQ(stackDifferences(renderedStacks, peer.stacked), std::vector<std::string>{}) << path;
        }
    }
}

// "controller value" of the changes of one channel at one tick (128: the wheel).
using ChangesAt = std::map<std::pair<int, int64>, std::multiset<std::string>>;

std::string changeText(int controller, int value)
{
    return std::to_string(controller) + " " + std::to_string(value);
}

// The kept controller changes and pitch bends midicsv prints, by channel and tick scaled as
// the import scales them.
ChangesAt peerChangesOf(const std::string& csv)
{
    ChangesAt changes;
    int64 division = 0;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        int track, format, tracks, channel, controller, value;
        long tick, headerDivision;
        if (std::sscanf(line.c_str(), "%d, %ld, Header, %d, %d, %ld", &track, &tick, &format, &tracks, &headerDivision) == 5)
            division = headerDivision;
        else if (std::sscanf(line.c_str(), "%d, %ld, Control_c, %d, %d, %d", &track, &tick, &channel, &controller, &value) == 5
            && MIDIFileImport::IsKeptController(controller))
            changes[{channel, int64(tick) * 256 / division}].insert(changeText(controller, value));
        else if (std::sscanf(line.c_str(), "%d, %ld, Pitch_bend_c, %d, %d", &track, &tick, &channel, &value) == 4)
            changes[{channel, int64(tick) * 256 / division}].insert(changeText(128, value));
    }
    return changes;
}

// The tracks' curves send every change midicsv prints, at its tick, on every channel a track
// plays; at tick 0 a curve whose first change comes later also sends the value the channel
// starts with.
TEST(TrackRenderMidiFiles, EveryTrackRendersTheControllerChangesMidicsvPrints)
{
    int64 changesSeen = 0;
    for (const char* folder : {"/usr/share/games/openttd/baseset/openmsx", "/usr/share/planetblupi/music"}) {
        for (const std::filesystem::path& file : midiFilesIn(folder)) {
            const std::string path = file.string();
            MIDIFileImport import(path.c_str());
            std::unique_ptr<Song> song(import.CreateSong(false));
            ASSERT_NE(song, nullptr) << path;
            const ChangesAt peer = peerChangesOf(testing_support::RunCommand({"midicsv", path}));
            ChangesAt rendered;
            std::set<int> channels;
            for (int32 i = 0; i < song->CountTracks(); ++i) {
                Track* track = song->GetTrack(i);
                channels.insert(track->GetChannel());
                TFMIDIEventList list;
                track->RenderMIDIEvents(0, INT32_MAX, &list, false);
                for (int32 e = 0; e < list.CountEvents(); ++e) {
                    const TFMIDIEvent* event = list.EventAt(e);
                    const std::pair<int, int64> at{track->GetChannel(), event->tick};
                    if (event->status == 0xE0)
                        rendered[at].insert(changeText(128, event->data2 << 7 | event->data1));
                    else if (event->status == 0xB0 && MIDIFileImport::IsKeptController(event->data1))
                        rendered[at].insert(changeText(event->data1, event->data2));
                }
            }
            for (const auto& [at, changes] : peer) {
                // Changes on a channel no note or program uses make no track.
                if (!channels.count(at.first))
                    continue;
                changesSeen += int64(changes.size());
                if (at.second == 0)
                    continue;
                const auto ours = rendered.find(at);
                EXPECT_TRUE(ours != rendered.end() && ours->second == changes)
                    << path << " channel " << at.first << " tick " << at.second;
            }
            const std::set<std::string> resting = {changeText(1, 0), changeText(7, 100), changeText(10, 64),
                changeText(11, 127), changeText(64, 0), changeText(66, 0), changeText(67, 0), changeText(91, 0),
                changeText(93, 0), changeText(128, 8192)};
            for (const auto& [at, changes] : rendered) {
                const auto theirs = peer.find(at);
                if (at.second > 0) {
                    EXPECT_TRUE(theirs != peer.end()) << path << " channel " << at.first << " tick " << at.second;
                    continue;
                }
                for (const std::string& change : changes) {
                    EXPECT_TRUE(resting.count(change) || (theirs != peer.end() && theirs->second.count(change)))
                        << path << " channel " << at.first << " tick 0: " << change;
                }
            }
        }
    }
    EXPECT_GT(changesSeen, 10000);
}

} // namespace
