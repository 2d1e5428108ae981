// The MIDI writer beside real peers: every file of Debian's openttd-openmsx rewritten from its
// import through WriteMIDIFile must come back byte for byte from midicsv and csvmidi -x and
// hold the import's notes for python3-mido; a phrase exported as a MIDI file reads back in
// both with its header, conductor, name, notes and note-offs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/midi/MidiFileWrite.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

// "track tick channel note velocity" of every sounding note-on, one per line, in file order.
const char* kMidoNotes = R"(
import sys, mido
midi = mido.MidiFile(sys.argv[1])
print(midi.type, len(midi.tracks), midi.ticks_per_beat)
for number, track in enumerate(midi.tracks):
    tick = 0
    for message in track:
        tick += message.time
        if message.type == 'note_on' and message.velocity > 0:
            print(number, tick, message.channel, message.note, message.velocity)
)";

// One note-on or note-off at its absolute tick in the output file, held until the track's events
// are sorted.
struct FileEvent {
    int64 tick;
    // Ranks events at the same tick: 0 for note-offs, 1 for note-ons, so a note that ends where
    // the same key starts again does not silence the new one.
    int order;
    int status;
    int channel;
    uint8 note;
    uint8 velocity;
};

// The import's notes as note-ons and note-offs at 96 ticks a quarter, record after record.
struct ImportTracks {
    const MIDIFileImport* import = nullptr;
};

// Converts the import's ticks to 96 a quarter, dropping the fraction: tick 241 at division 480 is
// 48.2 and becomes 48. The division must not be 0.
int64 scaled(int64 tick, int32 division)
{
    return tick * 96 / division;
}

// Track writer for one record of the import. It builds all note-ons and note-offs with absolute
// ticks, sorts them and writes the differences. Scaling positions and not deltas keeps rounding
// from adding up along the track.
int writeRecord(MfWriter* writer, int index, void* data)
{
    const MIDIFileImport& import = *static_cast<ImportTracks*>(data)->import;
    const MIDIImportTrack& record = *import.tracks.ItemAt(index);
    std::vector<FileEvent> events;
    for (const MIDIImportNote& note : record.notes) {
        events.push_back({scaled(note.tick, import.division), 1, 0x90, record.channel, note.note, note.velocity});
        // The end is scaled as a position of its own, not as start plus a scaled length, which
        // could come out a tick earlier.
        events.push_back(
            {scaled(note.tick + note.length, import.division), 0, 0x80, record.channel, note.note, 0});
    }
    // Stable, so events of the same tick and kind keep the import's order; the expected note list
    // is built on the same order.
    std::stable_sort(events.begin(), events.end(),
        [](const FileEvent& a, const FileEvent& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    int64 last = 0;
    for (const FileEvent& event : events) {
        const char bytes[2] = {char(event.note), char(event.velocity)};
        mf_write_midi_event(writer, int(event.tick - last), event.status, event.channel, bytes, 2);
        last = event.tick;
    }
    // The end-of-track event falls on the tick of the last event.
    return 0;
}

// Runs the script above on a file and returns its output by line: first the format, track count
// and ticks a quarter, then the notes. A failure is recorded with EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::vector<std::string> midoLines(const std::string& path)
{
    int status = -1;
    std::istringstream output(RunCommand({"/usr/bin/python3", "-c", kMidoNotes, path}, &status));
    EXPECT_EQ(status, 0) << "python3-mido is installed by scripts/install-deps";
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);)
        lines.push_back(line);
    return lines;
}

// midicsv's reading written back by csvmidi without running status.
std::string throughCsv(const TempFolder& temp, const std::string& path, std::string* csv)
{
    int status = -1;
    *csv = RunCommand({"midicsv", path}, &status);
    EXPECT_EQ(status, 0) << path;
    const std::string csvPath = temp / "file.csv";
    const std::string back = temp / "back.mid";
    testing_support::WriteFile(csvPath, *csv);
    // The writer puts a status byte on every event, so csvmidi must do the same with -x for the
    // bytes to match.
    RunCommand({"csvmidi", "-x", csvPath, back}, &status);
    EXPECT_EQ(status, 0) << path;
    return testing_support::ReadFile(back);
}

TEST(MidiWritePeers, RealFilesRoundTripThroughMidicsvAndMido)
{
    TempFolder temp;
    const std::string folder = "/usr/share/games/openttd/baseset/openmsx";
    size_t files = 0;
    // With an error code a missing folder gives an empty loop instead of an exception, and the
    // file count at the end then fails the test.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".mid")
            continue;
        ++files;
        MIDIFileImport import(entry.path().c_str());
        ASSERT_TRUE(import.IsValid()) << entry.path();
        ImportTracks tracks{&import};
        const std::string written = temp / "written.mid";
        ASSERT_EQ(WriteMIDIFile(written.c_str(), 0, import.tracks.Count(), 120, writeRecord, &tracks, nullptr,
                      "Conductor", "", 4, 4, 0, nullptr),
            0);
        std::string csv;
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two whole
        // binary files.
        EXPECT_TRUE(throughCsv(temp, written, &csv) == testing_support::ReadFile(written)) << entry.path();

        // Format 1, the conductor in addition to the import's tracks, and 96 ticks a quarter.
        std::vector<std::string> expected = {"1 " + std::to_string(import.tracks.Count() + 1) + " 96"};
        for (int32 i = 0; i < import.tracks.Count(); ++i) {
            const MIDIImportTrack& record = *import.tracks.ItemAt(i);
            std::vector<std::pair<int64, std::string>> notes;
            for (const MIDIImportNote& note : record.notes) {
                // A note-on of velocity 0 means a note-off in MIDI, and the script leaves it out
                // as well.
                if (note.velocity == 0)
                    continue;
                // The conductor is track 0 for mido, so record i is track i + 1.
                notes.push_back({scaled(note.tick, import.division),
                    std::to_string(i + 1) + " " + std::to_string(scaled(note.tick, import.division)) + " "
                        + std::to_string(record.channel) + " " + std::to_string(note.note) + " "
                        + std::to_string(note.velocity)});
            }
            // Sorted by tick alone and stable, which gives the note-ons in the order writeRecord
            // writes them.
            std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& note : notes)
                expected.push_back(note.second);
        }
        EXPECT_EQ(midoLines(written), expected) << entry.path();
    }
    // Without this count the test would pass when no file was found.
    EXPECT_EQ(files, 31u) << "openttd-openmsx is installed by scripts/install-deps";
}

// Adds to the phrase's definition in song units, 256 a quarter, so a position times 3/8 is the
// tick in the file. Events are appended as they come; the tests call SortEvents once all are in.
void addNote(PhraseInstance& phrase, int32 start, int32 length, int32 note, int32 velocity)
{
    PhraseNoteEvent event;
    event.Set(start, length, note, velocity);
    phrase.GetPhraseDef()->notes.AddEvent(event);
}

TEST(MidiWritePeers, ExportedPhraseReadsBack)
{
    TempFolder temp;
    PhraseInstance phrase(nullptr);
    PhraseDef& definition = *phrase.GetPhraseDef();
    definition.name = "Riff";
    definition.length = 2048;
    definition.notes.len = 2048;
    // 60 struck twice at once (the shorter one's note-off ends it, the longer one's finds it
    // silent), 64 struck again while it sounds (a note-off first; the first one's note-off then
    // finds it silent), a quiet 67.
    addNote(phrase, 0, 512, 60, 100);
    addNote(phrase, 0, 256, 60, 90);
    addNote(phrase, 0, 1024, 64, 80);
    addNote(phrase, 512, 256, 64, 110);
    addNote(phrase, 1000, 300, 67, 40);
    definition.notes.SortEvents();
    // The instance has a length of its own beside the two set on the definition; all three agree
    // here.
    phrase.SetLength(2048);
    const std::string path = temp / "riff.mid";
    Scale scale;
    scale.SetMajor();
    BasicChord chord;
    chord.SetMajorTriad();
    // The tempo's fraction is dropped on export: 90.7 BPM is written as 90, which is the 666,666
    // expected below.
    ASSERT_EQ(phrase.ExportMIDIFile(path.c_str(), &chord, &scale, 90.7f), 0);

    // The strike of 60 at velocity 90 is missing because two strikes of one key at the same time
    // give a single note-on. Position 1000 is tick 375.
    EXPECT_EQ(midoLines(path), (std::vector<std::string>{"1 2 96", "1 0 1 60 100", "1 0 1 64 80", "1 192 1 64 110",
                                   "1 375 1 67 40"}));
    int status = -1;
    const std::string csv = RunCommand({"midicsv", path}, &status);
    ASSERT_EQ(status, 0);
    // Key 60 is ended by the shorter strike at 256, tick 96, and the longer one's end at tick 192
    // writes nothing. Key 64 is struck again at tick 192, so a note-off comes first there; the
    // second strike ends at 768, tick 288, and the first one's end at tick 384 finds it silent.
    // The last note ends at 1300, which is 487.5 and becomes 487, and the track ends with it.
    const std::string expected = "0, 0, Header, 1, 2, 96\n"
                                 "1, 0, Start_track\n"
                                 "1, 0, Title_t, \"Riff\"\n"
                                 "1, 0, Time_signature, 4, 2, 24, 8\n"
                                 "1, 0, Tempo, 666666\n"
                                 "1, 0, End_track\n"
                                 "2, 0, Start_track\n"
                                 "2, 0, Title_t, \"Riff\"\n"
                                 "2, 0, Note_on_c, 1, 60, 100\n"
                                 "2, 0, Note_on_c, 1, 64, 80\n"
                                 "2, 96, Note_off_c, 1, 60, 90\n"
                                 "2, 192, Note_off_c, 1, 64, 110\n"
                                 "2, 192, Note_on_c, 1, 64, 110\n"
                                 "2, 288, Note_off_c, 1, 64, 110\n"
                                 "2, 375, Note_on_c, 1, 67, 40\n"
                                 "2, 487, Note_off_c, 1, 67, 40\n"
                                 "2, 487, End_track\n"
                                 "0, 0, End_of_file\n";
    EXPECT_EQ(csv, expected);
    EXPECT_EQ(csv.find("Text_t"), std::string::npos) << "the comment is not written";

    // The folder does not exist, so the export must report failure.
    EXPECT_EQ(phrase.ExportMIDIFile((temp / "missing/riff.mid").c_str(), nullptr, nullptr, 120.0f), -1);
}

// A note whose note-off comes before its note-on (a length below 0) still sounds when the
// events run out: the phrase's end closes it, and every other such note at the same time, in
// ascending order of note.
TEST(MidiWritePeers, NotesLeftSoundingEndWithThePhrase)
{
    TempFolder temp;
    PhraseInstance phrase(nullptr);
    PhraseDef& definition = *phrase.GetPhraseDef();
    definition.name = "Open";
    definition.length = 1024;
    definition.notes.len = 1024;
    // With a length of -1 the note ends at 255, tick 95, before it starts at 256, tick 96. The
    // higher key is added first, so that the ascending order of the closing note-offs cannot come
    // from the order of entry.
    addNote(phrase, 256, -1, 72, 100);
    addNote(phrase, 256, -1, 67, 100);
    // An ordinary note from tick 192 to 216, to show that the open ones are held past it.
    addNote(phrase, 512, 64, 60, 100);
    definition.notes.SortEvents();
    phrase.SetLength(1024);
    const std::string path = temp / "open.mid";
    ASSERT_EQ(phrase.ExportMIDIFile(path.c_str(), nullptr, nullptr, 120.0f), 0);
    int status = -1;
    const std::string csv = RunCommand({"midicsv", path}, &status);
    ASSERT_EQ(status, 0);
    // Cuts off the header and the conductor and compares from the second track's title on.
    const size_t track = csv.find("2, 0, Title_t");
    ASSERT_NE(track, std::string::npos) << csv;
    // The open notes are closed at tick 383, one before the phrase's end at 1024 * 3/8 = 384, with
    // velocity 0 and 67 ahead of 72. The note-ons at tick 96 keep the order in which they were
    // added.
    EXPECT_EQ(csv.substr(track), "2, 0, Title_t, \"Open\"\n"
                                 "2, 96, Note_on_c, 1, 72, 100\n"
                                 "2, 96, Note_on_c, 1, 67, 100\n"
                                 "2, 192, Note_on_c, 1, 60, 100\n"
                                 "2, 216, Note_off_c, 1, 60, 100\n"
                                 "2, 383, Note_off_c, 1, 67, 0\n"
                                 "2, 383, Note_off_c, 1, 72, 0\n"
                                 "2, 383, End_track\n"
                                 "0, 0, End_of_file\n");
}

}  // namespace
