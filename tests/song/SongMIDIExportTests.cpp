// Songs, tracks and phrases exported as MIDI files, read back through midicsv: the range at
// 96 ticks a quarter, the note state of each track, program changes, the tracks a song export
// leaves out, the selected-phrases and per-phrase exports, the text dump and the lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "music/instruments/Instrument.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/song/midi/MidiFileWrite.h"
#include "music/song/midi/MidiTrackEvents.h"
#include "tests/song/TrackPhraseFixtures.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

// Start and length are in song ticks, 256 to a quarter, while the files hold 96 to a quarter. An
// expected file tick is therefore the song tick times 3/8, rounded down: 256 becomes 96 and 128
// becomes 48.
struct Note {
    int32 start, length, pitch, velocity;
};

// A track of one plain phrase over the whole song holding the notes.
Track* trackOfNotes(Song& song, const char* name, int32 channel, const std::vector<Note>& notes,
    int32 kind = Track::kKindInstrument)
{
    Track* track = AddPlainTrack(song, kind);
    track->SetName(name);
    track->SetChannel(channel);
    const int32 length = song.GetRootFragment()->length;
    // The phrase starts at tick 0 and spans the whole song, so a note's tick inside the phrase is
    // also its tick in the song.
    PhraseInstance* phrase = PutPhrase(*track, 0, length);
    phrase->def.length = length;
    phrase->def.name = name;
    for (const Note& note : notes) {
        PhraseNoteEvent event;
        event.Set(note.start, note.length, note.pitch, note.velocity);
        phrase->def.notes.AddEvent(event);
    }
    phrase->def.notes.len = length;
    phrase->def.notes.SortEvents();
    // The phrase was filled by writing its fields directly, so the track is invalidated last, once
    // name, length and sorted notes are all in place.
    track->InvalidateAll(true);
    return track;
}

// midicsv's lines of one track (1 the conductor), without the track's start and end lines.
std::vector<std::string> csvTrack(const std::string& path, int number)
{
    // Starting at -1 makes the check below fail if the command never reports a status.
    int status = -1;
    std::istringstream csv(RunCommand({"midicsv", path}, &status));
    EXPECT_EQ(status, 0) << path;
    // The comma and space belong to the prefix: without them track 1 would also match the lines of
    // track 10.
    const std::string prefix = std::to_string(number) + ", ";
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) {
        // rfind at position 0 is a starts-with test. The other two searches cover the whole line,
        // so a title holding either of those words would be dropped as well.
        if (line.rfind(prefix, 0) == 0 && line.find("Start_track") == std::string::npos
            && line.find("End_track") == std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// The first line gives track 0, tick 0, the word Header, then the format, the number of tracks
// with the conductor counted, and the ticks a quarter. If nothing is printed the result is an
// empty string, which fails the caller's comparison.
std::string csvHeader(const std::string& path)
{
    std::istringstream csv(RunCommand({"midicsv", path}));
    std::string line;
    std::getline(csv, line);
    return line;
}

// Each test gets its own folder and its own song of 4096 ticks, which is 16 quarters, or four bars
// of 4/4.
class SongMIDIExport : public testing::Test {
protected:
    SongMIDIExport() { ShapeSong(song, 4096); }

    std::string Path(const char* name) const { return temp / name; }

    TempFolder temp;
    Song song;
};

TEST_F(SongMIDIExport, ADraggedOutTrackHoldsTheConductorAndTheTrackAtNinetySixTicks)
{
    song.SetName("song");
    // A fractional tempo makes both tempo events visible: the whole 100 BPM gives 60000000 / 100 =
    // 600000 microseconds a quarter, and 100.7 gives 60000000 / 100.7 = 595829.
    song.GetRootFragment()->tempo = 100.7f;
    // A second track with notes of its own shows that the export picks by track id: neither its
    // title nor note 36 may turn up, and the header counts two tracks, the conductor and the bass.
    trackOfNotes(song, "Drums", 9, {{512, 256, 36, 90}});
    Track* bass = trackOfNotes(song, "Bass", 2, {{256, 128, 40, 100}, {1024, 256, 43, 80}});
    const std::string path = Path("song-Bass.mid");
    ASSERT_EQ(song.ExportTrackAsMIDIFile(path.c_str(), bass->GetId(), 0, -1, false), 0);

    EXPECT_EQ(csvHeader(path), "0, 0, Header, 1, 2, 96");
    EXPECT_EQ(csvTrack(path, 1), (std::vector<std::string>{"1, 0, Title_t, \"Bass\"",
                                     "1, 0, Time_signature, 4, 2, 24, 8", "1, 0, Tempo, 600000",
                                     "1, 0, Tempo, 595829"}))
        << "the track's name, whole BPM, the chord's exact tempo as a change, no comment text";
    // Starts and ends are converted from song ticks: 256 and 384 become 96 and 144, 1024 and 1280
    // become 384 and 480. A note that ends by itself repeats its note-on velocity in the note-off.
    EXPECT_EQ(csvTrack(path, 2),
        (std::vector<std::string>{"2, 0, Title_t, \"Bass\"", "2, 96, Note_on_c, 2, 40, 100",
            "2, 144, Note_off_c, 2, 40, 100", "2, 384, Note_on_c, 2, 43, 80", "2, 480, Note_off_c, 2, 43, 80"}));
}

TEST_F(SongMIDIExport, TheRangeStartsTheFileAndItsLastTickClosesTheNotesStillSounding)
{
    // One note for each case of the range 256 to 1280: the first lies wholly inside and moves to
    // tick 0, the second runs on to 2560 and must be cut, the third starts at 1536 and must be
    // absent.
    Track* track = trackOfNotes(song, "Lead", 0, {{256, 128, 60, 100}, {512, 2048, 64, 90}, {1536, 128, 67, 70}});
    const std::string path = Path("range.mid");
    ASSERT_EQ(song.ExportTrackAsMIDIFile(path.c_str(), track->GetId(), 256, 1280, false), 0);
    // The cut note's note-off has velocity 0, unlike the 60 that ended by itself with 100. It
    // falls on the range's last tick, 1023 from the start, and not on 1024, which would give 384.
    EXPECT_EQ(csvTrack(path, 2),
        (std::vector<std::string>{"2, 0, Title_t, \"Lead\"", "2, 0, Note_on_c, 0, 60, 100",
            "2, 48, Note_off_c, 0, 60, 100", "2, 96, Note_on_c, 0, 64, 90", "2, 383, Note_off_c, 0, 64, 0"}))
        << "(1280 - 256 - 1) * 3 >> 3 is 383";
}

// The note state of an exported track on events made by hand: a note-on repeated at its
// note's start is dropped, one at a later tick ends the sounding note first, a note-off of a
// silent note is dropped, controllers and program changes go out as they are.
TEST(MIDITrackEventWriter, KeepsEachNoteOnceAndEndsWhatStillSounds)
{
    TFMIDIEventList events;
    // The value comes before the number in these calls: 64 is the controller's value and 7 its
    // number, just as a note-on here gives velocity first and then pitch.
    events.AddEvent(0, 0, 0xB0, 64, 7, 0, 1);
    events.AddEvent(256, 128, 0x90, 100, 60, 0, 1);
    events.AddEvent(256, 128, 0x90, 90, 60, 0, 1);
    events.AddEvent(256, 512, 0x90, 80, 62, 0, 1);
    events.AddEvent(384, 0, 0x80, 0, 60, 0, 1);
    events.AddEvent(400, 0, 0x80, 0, 65, 0, 1);
    // Pitch 62 still sounds from tick 256, so at file tick 192 a note-off has to precede the new
    // note-on. That note-off carries the new note's velocity, 70, not the 80 it was started with.
    events.AddEvent(512, 256, 0x90, 70, 62, 0, 1);
    events.AddEvent(600, 0, 0xC0, 0, 5, 0, 1);
    struct Writing {
        const TFMIDIEventList* events;
    } writing{&events};
    TempFolder temp;
    const std::string path = temp / "state.mid";
    // The callback captures nothing and gets the event list through its data pointer, so the
    // struct has to live until WriteMIDIFile returns.
    auto writeTrack = [](MfWriter* writer, int, void* data) {
        MIDITrackEventWriter out(writer, 3, 0);
        const TFMIDIEventList& list = *static_cast<Writing*>(data)->events;
        for (int32 i = 0; i < list.CountEvents(); ++i)
            out.WriteEvent(*list.EventAt(i));
        // The second 62 has no note-off in the list, so it is ended here, at 1023 * 3 >> 3 = 383
        // with velocity 0.
        out.CloseSounding(MIDIFileTick(1023));
        return 0;
    };
    ASSERT_EQ(WriteMIDIFile(path.c_str(), 0, 1, 120, writeTrack, &writing, nullptr, "", "", 4, 4, 0, nullptr), 0);
    // The conductor is track 1, so the callback's events are read as track 2. The events were
    // added without a channel and come out on 3, the one given to the writer.
    EXPECT_EQ(csvTrack(path, 2),
        (std::vector<std::string>{"2, 0, Control_c, 3, 7, 64", "2, 96, Note_on_c, 3, 60, 100",
            "2, 96, Note_on_c, 3, 62, 80", "2, 144, Note_off_c, 3, 60, 0", "2, 192, Note_off_c, 3, 62, 70",
            "2, 192, Note_on_c, 3, 62, 70", "2, 225, Program_c, 3, 5", "2, 383, Note_off_c, 3, 62, 0"}));
}

TEST_F(SongMIDIExport, ProgramChangesFollowTheInstrumentAndTheRhythmChannel)
{
    struct Case {
        const char* name;
        int32 instrumentKind, trackKind, channel;
        std::vector<std::string> lines;
    };
    // Just the MIDI instrument off channel 9 gets a program change. The soundfont on a rhythm
    // track shows a second rule: its notes go out on channel 9 although the track is set to 4.
    const std::vector<Case> cases = {
        {"MIDI on 0", Instrument::kKindMIDI, Track::kKindInstrument, 0,
            {"2, 0, Title_t, \"t\"", "2, 0, Program_c, 0, 24", "2, 96, Note_on_c, 0, 60, 100",
                "2, 192, Note_off_c, 0, 60, 100"}},
        {"MIDI on 9", Instrument::kKindMIDI, Track::kKindInstrument, 9,
            {"2, 0, Title_t, \"t\"", "2, 96, Note_on_c, 9, 60, 100", "2, 192, Note_off_c, 9, 60, 100"}},
        {"soundfont on a rhythm track", Instrument::kKindSoundfont, Track::kKindPercussion, 4,
            {"2, 0, Title_t, \"t\"", "2, 96, Note_on_c, 9, 60, 100", "2, 192, Note_off_c, 9, 60, 100"}},
        {"soundfont on an instrument track", Instrument::kKindSoundfont, Track::kKindInstrument, 4,
            {"2, 0, Title_t, \"t\"", "2, 96, Note_on_c, 4, 60, 100", "2, 192, Note_off_c, 4, 60, 100"}},
    };
    for (const Case& c : cases) {
        // A new song for each case keeps the previous case's track and instrument settings out of
        // the next one.
        Song fresh;
        ShapeSong(fresh, 4096);
        Track* track = trackOfNotes(fresh, "t", c.channel, {{256, 256, 60, 100}}, c.trackKind);
        Instrument* instrument = track->GetInstrument();
        instrument->kind = c.instrumentKind;
        instrument->program = 24;
        // With both bank numbers at -1 the expected lines hold a program change but no bank
        // controllers before it.
        instrument->bank = -1;
        instrument->bankLSB = -1;
        track->SetChannel(c.channel);
        const std::string path = Path("program.mid");
        // Start and end both 0 still write the note at 256, so this pair stands for the whole
        // song, as 0 and -1 do in the first test.
        ASSERT_EQ(fresh.ExportTrackAsMIDIFile(path.c_str(), track->GetId(), 0, 0, true), 0) << c.name;
        EXPECT_EQ(csvTrack(path, 2), c.lines) << c.name;
    }
}

TEST_F(SongMIDIExport, ASongLeavesOutMutedAndAudioTracks)
{
    song.SetName("Whole");
    trackOfNotes(song, "One", 0, {{256, 256, 60, 100}});
    Track* muted = trackOfNotes(song, "Muted", 1, {{256, 256, 62, 100}});
    muted->SetMute(true);
    song.AddAudioTrack();
    trackOfNotes(song, "Rhythm", 9, {{512, 256, 36, 100}}, Track::kKindPercussion);
    const std::string path = Path("whole.mid");
    ASSERT_EQ(song.ExportMIDIFile(path.c_str(), 0, 0, false), 0);
    // Four tracks are in the song, but the header counts three: the conductor, One and Rhythm.
    // File tracks are numbered without gaps, so Rhythm, fourth in the song, is read as track 3.
    EXPECT_EQ(csvHeader(path), "0, 0, Header, 1, 3, 96");
    EXPECT_EQ(csvTrack(path, 1).front(), "1, 0, Title_t, \"Whole\"");
    EXPECT_EQ(csvTrack(path, 2).front(), "2, 0, Title_t, \"One\"");
    EXPECT_EQ(csvTrack(path, 3),
        (std::vector<std::string>{"3, 0, Title_t, \"Rhythm\"", "3, 192, Note_on_c, 9, 36, 100",
            "3, 288, Note_off_c, 9, 36, 100"}));
}

TEST_F(SongMIDIExport, SelectedPhrasesGiveTheirRangeAndTheFirstOnesName)
{
    Track* track = trackOfNotes(song, "Keys", 0, {{256, 256, 60, 100}});
    const std::string none = Path("none.mid");
    // With no phrase selected the call still succeeds and writes a file, which takes the track's
    // name as its title and has no notes.
    ASSERT_EQ(song.ExportSelectedPhrasesAsMIDIFile(none.c_str(), track, false), 0);
    EXPECT_EQ(csvTrack(none, 2), (std::vector<std::string>{"2, 0, Title_t, \"Keys\""}))
        << "nothing selected: an empty range";

    PhraseInstance* phrase = track->phrases.ItemAt(0);
    // The helper named the phrase after the track, so it is renamed to tell which of the two names
    // ends up in the file.
    phrase->def.name = "Verse";
    phrase->selected = 1;
    const std::string some = Path("some.mid");
    ASSERT_EQ(song.ExportSelectedPhrasesAsMIDIFile(some.c_str(), track, false), 0);
    EXPECT_EQ(csvTrack(some, 1).front(), "1, 0, Title_t, \"Verse\"");
    EXPECT_EQ(csvTrack(some, 2),
        (std::vector<std::string>{"2, 0, Title_t, \"Verse\"", "2, 96, Note_on_c, 0, 60, 100",
            "2, 192, Note_off_c, 0, 60, 100"}));
    EXPECT_EQ(song.ExportSelectedPhrasesAsMIDIFile(some.c_str(), nullptr, false), -1);
}

TEST_F(SongMIDIExport, EachPhraseBecomesOneFileInsideTheFolder)
{
    Track* track = AddPlainTrack(song);
    // The names cover path separators, a duplicate and an empty name. Separators become
    // underscores, the second Intro gets a number and the empty name becomes Phrase.
    const std::vector<const char*> names = {"../x", "a/b", "Intro", "Intro", ""};
    int32 position = 0;
    for (const char* name : names) {
        PhraseInstance* phrase = ChordRootPhrase(*track, position, 512);
        phrase->def.name = name;
        position += 512;
    }
    track->InvalidateAll(true);
    const std::string folder = Path("phrases");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(song.ExportPhrasesAsMIDIFiles(track, folder.c_str()), 0);
    std::vector<std::string> files;
    // The search starts at the temp folder, one level above the export folder, so a file that
    // "../x" had placed outside would be listed too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path()))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), temp.Path()).string());
    // Directory iteration has no fixed order. In byte order "Intro(1)" sorts before "Intro.mid",
    // and capitals before small letters.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"phrases/.._x.mid", "phrases/Intro(1).mid", "phrases/Intro.mid",
                         "phrases/Phrase.mid", "phrases/a_b.mid"}));
    // The number is added to the file name alone; the title inside stays Intro.
    EXPECT_EQ(csvTrack(folder + "/Intro(1).mid", 2).front(), "2, 0, Title_t, \"Intro\"");
    EXPECT_EQ(song.ExportPhrasesAsMIDIFiles(track, (folder + "/missing").c_str()), -1);
    EXPECT_EQ(song.ExportPhrasesAsMIDIFiles(nullptr, folder.c_str()), 0);
}

TEST_F(SongMIDIExport, ALockHeldByAnotherThreadWritesNothing)
{
    Track* track = trackOfNotes(song, "t", 0, {{256, 256, 60, 100}});
    const std::string path = Path("locked.mid");
    // Binding the lock to a thread id other than the current one makes it look held elsewhere,
    // with no second thread needed.
    song.lock.SetBoundThread(CurrentThreadId() + 1000);
    // Return values differ under a foreign lock: the chord track export and the dump give -1, the
    // others 0. A result of 0 therefore does not prove that a file was written, which is why the
    // path is checked afterwards.
    EXPECT_EQ(song.ExportMIDIFile(path.c_str(), 0, 0, false), 0);
    EXPECT_EQ(song.ExportTrackAsMIDIFile(path.c_str(), track->GetId(), 0, 0, false), 0);
    EXPECT_EQ(song.ExportChordTrackAsMIDIFile(path.c_str(), 0, 0, false, false), -1);
    EXPECT_EQ(song.ExportSelectedPhrasesAsMIDIFile(path.c_str(), track, false), 0);
    EXPECT_EQ(song.ExportPhrasesAsMIDIFiles(track, temp.Path().c_str()), 0);
    EXPECT_EQ(song.DumpMIDIEvents(path.c_str()), -1);
    song.lock.SetBoundThread(0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(song.CountTracks(), 1);
}

TEST_F(SongMIDIExport, TheChordTrackIsWrittenWithoutNotesAndRemovedAgain)
{
    trackOfNotes(song, "t", 0, {{256, 256, 60, 100}});
    const std::string path = Path("chords.mid");
    ASSERT_EQ(song.ExportChordTrackAsMIDIFile(path.c_str(), 0, 0, false, true), 0);
    EXPECT_EQ(csvHeader(path), "0, 0, Header, 1, 2, 96");
    EXPECT_EQ(csvTrack(path, 2), (std::vector<std::string>{"2, 0, Title_t, \"Chords\""}));
    // The export adds a chord track to the song for its own use, so the count must be back at 1,
    // both here and after the failed write into a folder that does not exist.
    EXPECT_EQ(song.CountTracks(), 1);
    const std::string missing = Path("nowhere/chords.mid");
    EXPECT_EQ(song.ExportChordTrackAsMIDIFile(missing.c_str(), 0, 0, false, false), -1);
    EXPECT_EQ(song.CountTracks(), 1);
}

TEST_F(SongMIDIExport, TheDumpListsEachTracksEvents)
{
    trackOfNotes(song, "One", 2, {{256, 128, 60, 100}});
    Track* drums = trackOfNotes(song, "Drums", 9, {{512, 256, 36, 90}});
    drums->GetInstrument()->program = 0;
    song.tracks.ItemAt(0)->GetInstrument()->program = 24;
    const std::string path = Path("dump.txt");
    ASSERT_EQ(song.DumpMIDIEvents(path.c_str()), 0);
    // Event times are the file ticks since the previous event of the track: the note at 96 ends 48
    // later, so its note-off shows 48 and not 144. The track's length stays in song ticks, 4096 /
    // 256 = 16 beats. The channel 9 track has no PRGCHG line although its program is set.
    EXPECT_EQ(testing_support::ReadFile(path),
        "Track 0: midi_channel=2  length=4096 (16 beats)\n"
        "0: PRGCHG  ch2  data[0]=24\n"
        "96: note on  ch2  data[0]=60  data[1]=100\n"
        "48: note off  ch2  data[0]=60  data[1]=100\n"
        "Track 1: midi_channel=9  length=4096 (16 beats)\n"
        "192: note on  ch9  data[0]=36  data[1]=90\n"
        "96: note off  ch9  data[0]=36  data[1]=90\n");
    EXPECT_EQ(song.DumpMIDIEvents(Path("nowhere/dump.txt").c_str()), -1);
}

}  // namespace
