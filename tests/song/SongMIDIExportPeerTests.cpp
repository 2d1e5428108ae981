// The MIDI preview's road and its drag-out on the files of Debian's openttd-openmsx, beside
// midicsv, csvmidi -x and python3-mido: each file imported, its cache record read back,
// made a song, rendered through the song and compared note by note with midicsv; every track
// and the whole song exported, and each written file read by the peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/PBuffer.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MidiFileWrite.h"
#include "music/song/track/Track.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

const char* const kMusicFolder = "/usr/share/games/openttd/baseset/openmsx";

// "channel note" of each note still sounding when its track ends.
const char* kMidoSounding = R"(
import sys, mido
for path in sys.argv[1:]:
    for track in mido.MidiFile(path).tracks:
        sounding = {}
        for message in track:
            key = (getattr(message, 'channel', -1), getattr(message, 'note', -1))
            if message.type == 'note_on' and message.velocity > 0:
                sounding[key] = sounding.get(key, 0) + 1
            elif message.type in ('note_off', 'note_on') and sounding.get(key, 0) > 0:
                sounding[key] -= 1
        for key, count in sounding.items():
            if count > 0:
                print(path, key[0], key[1])
)";

// channel, tick, note, velocity, length (-1 when the length is not compared).
using NoteOn = std::tuple<int, int64, int, int, int64>;

std::vector<std::string> csvLines(const std::string& path)
{
    int status = -1;
    std::istringstream csv(RunCommand({"midicsv", path}, &status));
    EXPECT_EQ(status, 0) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);)
        lines.push_back(line);
    return lines;
}

// midicsv's note-ons of velocity above 0 at 256 ticks a quarter, each with the length to its
// note-off (scaled on its own, as the song's notes are); a note whose pitch sounds again before its note-off keeps length -1, as one still
// sounding at the end does.
std::vector<NoteOn> csvNoteOns(const std::vector<std::string>& lines, int32 division)
{
    struct Open {
        size_t index;
        int64 tick;
    };
    std::vector<NoteOn> notes;
    std::map<std::pair<int, int>, std::vector<Open>> open;
    for (const std::string& line : lines) {
        int track, channel, note, velocity;
        long tick;
        char kind[16] = {};
        if (std::sscanf(line.c_str(), "%d, %ld, %15[^,], %d, %d, %d", &track, &tick, kind, &channel, &note, &velocity)
                != 6
            || (std::string(kind) != "Note_on_c" && std::string(kind) != "Note_off_c"))
            continue;
        const int64 scaled = int64(tick) * 256 / division;
        std::vector<Open>& sounding = open[{channel, note}];
        if (std::string(kind) == "Note_on_c" && velocity > 0) {
            for (const Open& earlier : sounding)
                std::get<4>(notes[earlier.index]) = -1;
            sounding.push_back({notes.size(), int64(tick)});
            notes.push_back({channel, scaled, note, velocity, 0});
            continue;
        }
        if (sounding.empty())
            continue;
        NoteOn& ended = notes[sounding.front().index];
        if (std::get<4>(ended) != -1)
            std::get<4>(ended) = (int64(tick) - sounding.front().tick) * 256 / division;
        sounding.erase(sounding.begin());
    }
    for (auto& [key, sounding] : open) {
        for (const Open& earlier : sounding)
            std::get<4>(notes[earlier.index]) = -1;
    }
    // A note too short for 256 ticks a quarter sounds for the renderer's shortest note.
    for (NoteOn& note : notes) {
        if (std::get<4>(note) == 0)
            std::get<4>(note) = 1;
    }
    return notes;
}

// The note-ons in the tracks' event lists, each with the tick of its note-off.
std::vector<NoteOn> renderedNoteOns(Song& song)
{
    std::vector<NoteOn> notes;
    for (int32 i = 0; i < song.CountTracks(); ++i) {
        Track* track = song.GetTrack(i);
        const TFMIDIEventList& list = *track->GetEventList();
        std::map<int, std::vector<size_t>> open;
        for (int32 e = 0; e < list.CountEvents(); ++e) {
            const TFMIDIEvent& event = *list.EventAt(e);
            if (event.status == 0x90 || event.status == 0) {
                open[event.data1].push_back(notes.size());
                notes.push_back({track->GetChannel(), event.tick, event.data1, event.data2, 0});
            } else if ((event.status == 0x80 || event.status == 1) && !open[event.data1].empty()) {
                NoteOn& ended = notes[open[event.data1].front()];
                std::get<4>(ended) = event.tick - std::get<1>(ended);
                open[event.data1].erase(open[event.data1].begin());
            }
        }
    }
    return notes;
}

// Note-ons of one pitch at one tick on one channel count as one, with neither velocity nor
// length compared: the track's render keeps one of them.
std::vector<NoteOn> oneNoteOnPerTick(const std::vector<NoteOn>& notes)
{
    std::map<std::tuple<int, int64, int>, size_t> seen;
    std::vector<NoteOn> kept;
    for (NoteOn note : notes) {
        const std::tuple<int, int64, int> key{std::get<0>(note), std::get<1>(note), std::get<2>(note)};
        const auto found = seen.find(key);
        if (found != seen.end()) {
            std::get<3>(kept[found->second]) = -1;
            std::get<4>(kept[found->second]) = -1;
            continue;
        }
        seen[key] = kept.size();
        kept.push_back(note);
    }
    return kept;
}

// The file's note-ons, the velocity left out where the expected notes leave it out.
std::vector<NoteOn> withoutAmbiguousVelocities(std::vector<NoteOn> notes, const std::vector<NoteOn>& expected)
{
    std::map<std::tuple<int, int64, int>, bool> ambiguous;
    for (const NoteOn& note : expected) {
        if (std::get<3>(note) == -1)
            ambiguous[{std::get<0>(note), std::get<1>(note), std::get<2>(note)}] = true;
    }
    for (NoteOn& note : notes) {
        if (ambiguous.count({std::get<0>(note), std::get<1>(note), std::get<2>(note)}) != 0)
            std::get<3>(note) = -1;
    }
    return notes;
}

// Lengths are compared where midicsv gives one.
std::vector<std::string> differences(std::vector<NoteOn> expected, std::vector<NoteOn> actual)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::get<4>(expected[i]) != -1)
            continue;
        for (NoteOn& note : actual) {
            if (std::get<0>(note) == std::get<0>(expected[i]) && std::get<1>(note) == std::get<1>(expected[i])
                && std::get<2>(note) == std::get<2>(expected[i]))
                std::get<4>(note) = -1;
        }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    std::vector<NoteOn> missing, extra;
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(), std::back_inserter(missing));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::vector<std::string> lines;
    auto describe = [&lines](const char* sign, const NoteOn& n) {
        lines.push_back(std::string(sign) + " ch" + std::to_string(std::get<0>(n)) + " @" + std::to_string(std::get<1>(n))
            + " note " + std::to_string(std::get<2>(n)) + " vel " + std::to_string(std::get<3>(n)) + " len "
            + std::to_string(std::get<4>(n)));
    };
    // Both sides' first few, then how many there are.
    constexpr size_t kShown = 8;
    for (size_t i = 0; i < missing.size() && i < kShown; ++i)
        describe("-", missing[i]);
    for (size_t i = 0; i < extra.size() && i < kShown; ++i)
        describe("+", extra[i]);
    if (missing.size() + extra.size() > lines.size())
        lines.push_back(std::to_string(missing.size()) + " missing, " + std::to_string(extra.size()) + " extra");
    return lines;
}

std::vector<std::filesystem::path> openMsxFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kMusicFolder, error)) {
        if (entry.path().extension() == ".mid")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The preview's song: the file's cache record read into a fresh import, made a song.
std::unique_ptr<Song> previewSong(const std::string& path, MIDIFileImport& fresh)
{
    MIDIFileImport import(path.c_str());
    EXPECT_TRUE(import.IsValid()) << path;
    import.ClassifyTracks();
    PBuffer record;
    import.WriteCache(record);
    PBuffer view;
    view.SetView(record.Data(), record.Position());
    EXPECT_EQ(fresh.ReadCache(view), P_OK) << path;
    return std::unique_ptr<Song>(fresh.CreateSong(false));
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(SongMIDIExportPeers, ThePreviewSongPlaysTheNotesMidicsvPrints)
{
    const std::vector<std::filesystem::path> files = openMsxFiles();
    ASSERT_EQ(files.size(), 31u) << "openttd-openmsx is installed by scripts/install-deps";
    for (const auto& file : files) {
        MIDIFileImport import;
        std::unique_ptr<Song> song = previewSong(file.string(), import);
        ASSERT_NE(song, nullptr) << file;
        song->RenderPhrases();
        const int32 length = song->GetRootFragment()->length;
        song->RenderMIDIEvents(0, length + 1, 0, false);
        const std::vector<NoteOn> expected = oneNoteOnPerTick(csvNoteOns(csvLines(file.string()), import.division));
        const std::vector<std::string> found =
            differences(expected, withoutAmbiguousVelocities(oneNoteOnPerTick(renderedNoteOns(*song)), expected));
        EXPECT_TRUE(found.empty()) << file << ": " << " differs from midicsv\n" << joined(found);
    }
}

// The song's notes as the exported file holds them at 96 ticks a quarter: the import's notes
// at 256 ticks a quarter, one note-on for the notes of one pitch starting at one tick. Which
// of those is kept follows the phrase's note order, so its velocity is left out (-1) there.
std::vector<NoteOn> exportedNotesOf(const MIDIImportTrack& record, int32 division)
{
    std::vector<NoteOn> notes;
    std::map<std::pair<int64, int>, size_t> seen;
    for (const MIDIImportNote& note : record.notes) {
        const int64 start = note.tick * 256 / division;
        const auto found = seen.find({start, note.note});
        if (found != seen.end()) {
            std::get<3>(notes[found->second]) = -1;
            continue;
        }
        seen[{start, note.note}] = notes.size();
        notes.push_back({int(record.channel), (start * 3) >> 3, note.note, note.velocity, -1});
    }
    return notes;
}

// midicsv's note-ons of the file's tracks, at the file's own ticks.
std::vector<NoteOn> fileNoteOns(const std::vector<std::string>& lines)
{
    std::vector<NoteOn> notes;
    for (const NoteOn& note : csvNoteOns(lines, 256))
        notes.push_back({std::get<0>(note), std::get<1>(note), std::get<2>(note), std::get<3>(note), -1});
    return notes;
}

// csvmidi -x (no running status) writes midicsv's reading of the file back byte for byte.
void expectCsvRoundTrip(const TempFolder& temp, const std::string& path, const std::vector<std::string>& lines)
{
    std::string csv;
    for (const std::string& line : lines)
        csv += line + "\n";
    const std::string csvPath = temp / "file.csv";
    const std::string back = temp / "back.mid";
    testing_support::WriteFile(csvPath, csv);
    int status = -1;
    RunCommand({"csvmidi", "-x", csvPath, back}, &status);
    EXPECT_EQ(status, 0) << path;
    EXPECT_TRUE(testing_support::ReadFile(back) == testing_support::ReadFile(path)) << path;
}

// The header, and a conductor of the name, the signature and the tempo with no other text.
void expectHeaderAndConductor(const std::vector<std::string>& lines, int tracks, const std::string& name,
    const Song& song, const std::string& path)
{
    ASSERT_GE(lines.size(), 5u) << path;
    EXPECT_EQ(lines[0], "0, 0, Header, 1, " + std::to_string(tracks) + ", 96") << path;
    std::vector<std::string> conductor;
    for (const std::string& line : lines) {
        if (line.rfind("1, ", 0) == 0)
            conductor.push_back(line);
    }
    SongFragment* root = song.GetRootFragment();
    Signature signature;
    root->GetTimeSignature(signature);
    const int bpm = int(root->GetTempo());
    const int exponent = int(std::log2(double(signature.denominator)));
    ASSERT_GE(conductor.size(), 4u) << path;
    EXPECT_EQ(conductor[1], "1, 0, Title_t, \"" + name + "\"") << path;
    EXPECT_EQ(conductor[2],
        "1, 0, Time_signature, " + std::to_string(signature.numerator) + ", " + std::to_string(exponent) + ", 24, 8")
        << path;
    EXPECT_EQ(conductor[3], "1, 0, Tempo, " + std::to_string(MIDITempoWord(bpm))) << path;
    for (const std::string& line : conductor)
        EXPECT_EQ(line.find("Text_t"), std::string::npos) << path << ": " << line;
}

TEST(SongMIDIExportPeers, DraggedOutTracksAndWholeSongsReadBackInThePeers)
{
    const std::vector<std::filesystem::path> files = openMsxFiles();
    ASSERT_EQ(files.size(), 31u) << "openttd-openmsx is installed by scripts/install-deps";
    TempFolder temp;
    std::vector<std::string> written;
    for (const auto& file : files) {
        MIDIFileImport import;
        std::unique_ptr<Song> song = previewSong(file.string(), import);
        ASSERT_NE(song, nullptr) << file;
        const std::string stem = file.stem().string();
        std::vector<NoteOn> songNotes;
        int included = 0;
        for (int32 i = 0; i < import.tracks.Count(); ++i) {
            const MIDIImportTrack& record = *import.tracks.ItemAt(i);
            Track* track = record.songTrack;
            const std::string path = temp / (stem + "-" + std::to_string(i) + ".mid");
            ASSERT_EQ(song->ExportTrackAsMIDIFile(path.c_str(), track->GetId(), 0, -1, false), 0) << path;
            written.push_back(path);
            const std::vector<std::string> lines = csvLines(path);
            expectCsvRoundTrip(temp, path, lines);
            expectHeaderAndConductor(lines, 2, track->GetChannelName()->String(), *song, path);
            const std::vector<NoteOn> expected = exportedNotesOf(record, import.division);
            const std::vector<std::string> found =
                differences(expected, withoutAmbiguousVelocities(fileNoteOns(lines), expected));
            EXPECT_TRUE(found.empty()) << path << ": " << " differs from midicsv\n" << joined(found);
            songNotes.insert(songNotes.end(), expected.begin(), expected.end());
            included += track->IsEffectivelyMuted() ? 0 : 1;
        }
        const std::string path = temp / (stem + ".mid");
        ASSERT_EQ(song->ExportMIDIFile(path.c_str(), 0, -1, false), 0) << path;
        written.push_back(path);
        const std::vector<std::string> lines = csvLines(path);
        expectCsvRoundTrip(temp, path, lines);
        expectHeaderAndConductor(lines, included + 1, song->GetName(), *song, path);
        const std::vector<std::string> found =
            differences(songNotes, withoutAmbiguousVelocities(fileNoteOns(lines), songNotes));
        EXPECT_TRUE(found.empty()) << path << ": " << " differs from midicsv\n" << joined(found);
    }
    std::vector<std::string> arguments = {"/usr/bin/python3", "-c", kMidoSounding};
    arguments.insert(arguments.end(), written.begin(), written.end());
    int status = -1;
    EXPECT_EQ(RunCommand(arguments, &status), "") << "notes left sounding";
    EXPECT_EQ(status, 0) << "python3-mido is installed by scripts/install-deps";
}

}  // namespace
