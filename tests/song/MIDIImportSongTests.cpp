// Songs from MIDI imports: tempo and signature of the root, track names, programs and
// channels, the one phrase per record with the record's notes at 256 ticks a quarter, the
// song's length in whole quarters, trimmed phrases, the song's last tick, and every real file
// of Debian's openttd-openmsx and planetblupi-music-midi.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TList.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "tests/song/MidiImportFixtures.h"

namespace {

using Lines = std::vector<std::string>;

// A format 1 file at 96 ticks a quarter with one track chunk of the events.
Lines oneTrack(const Lines& conductor, const Lines& events)
{
    // Rows read chunk number, tick, type, values: here format 1, two chunks, 96 ticks a quarter.
    // Chunk 1 takes the conductor's rows and chunk 2 the events, so callers write their rows
    // without the chunk number.
    Lines lines = {"0, 0, Header, 1, 2, 96", "1, 0, Start_track"};
    for (const std::string& event : conductor)
        lines.push_back("1, " + event);
    lines.push_back("1, 0, End_track");
    lines.push_back("2, 0, Start_track");
    for (const std::string& event : events)
        lines.push_back("2, " + event);
    // Ticks in the rows are absolute, so the events passed in must be in ascending order and lie
    // at or before tick 1000.
    lines.push_back("2, 1000, End_track");
    lines.push_back("0, 0, End_of_file");
    return lines;
}

// One quarter of key 60 on channel 2, counted from 0. The title comes back as the song track's
// name and the 2 as its channel.
const Lines kOneNote = {"0, Title_t, \"Lead\"", "0, Note_on_c, 2, 60, 90", "96, Note_off_c, 2, 60, 0"};

// Builds a record by hand and gives its pointer to the import's list, so a test can set ticks,
// lengths and missing note-offs without writing a file. A note's fields are tick, length, status,
// key and velocity, in file ticks; a length of 0 means that no note-off came. A program of 0xFF
// means that none was given.
void addRecord(MIDIFileImport& import, const char* name, uint8 channel, uint8 program,
    const std::vector<MIDIImportNote>& notes)
{
    auto* record = new MIDIImportTrack;
    record->name = name;
    record->channel = channel;
    record->program = program;
    for (const MIDIImportNote& note : notes)
        record->notes.Add(note);
    import.tracks.Add(record);
}

// "start+length note velocity" of a phrase's events.
std::vector<std::string> eventsOf(PhraseInstance* phrase)
{
    // Starts count from the phrase's own position, not the song's: a note at song tick 2666 in a
    // phrase at 2560 reads 106. The strings keep the phrase's order, so comparing them with a
    // fixed list checks the order too.
    std::vector<std::string> events;
    const PhraseNoteList& list = phrase->GetPhraseDef()->notes;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const PhraseNoteEvent& event = list.events[i];
        events.push_back(std::to_string(event.start) + "+" + std::to_string(event.length) + " "
            + std::to_string(event.note_rendered) + " " + std::to_string(event.level));
    }
    return events;
}

TList<SongFragment*> chordFragments(Song& song)
{
    TList<SongFragment*> chords;
    // The same constant as both bounds limits the result to that one depth of the fragment tree.
    song.GetRootFragment()->CollectByDepth(chords, SongFragment::kChordDepth, SongFragment::kChordDepth);
    return chords;
}

// Gives nullptr for no chord fragment and also for several, so a test that expects an undivided
// song fails on the pointer instead of measuring the first of many.
SongFragment* onlyChordFragment(Song& song)
{
    const TList<SongFragment*> chords = chordFragments(song);
    return chords.Count() == 1 ? chords.ItemAt(0) : nullptr;
}

// The conductor rows go through the file parser; the change edits the parsed import directly, for
// values such as a denominator of 3 that a file's power-of-two exponent cannot express.
struct RootCase {
    const char* what;
    Lines conductor;
    std::function<void(MIDIFileImport&)> change;
    float tempo;
    Signature signature;
};

TEST(MIDIImportSong, RootTempoAndSignature)
{
    // Tempo rows hold microseconds a quarter: 60,000,000 / 12,000,000 is 5 BPM, which is refused
    // in favour of 120, while 60,000,000 / 100,000 is 600. A signature row holds the denominator
    // as a power of two, so 6, 3 is 6/8. A signature that is refused leaves the root at 0/0, and a
    // numerator of 0 turns into 4 while the denominator stays 0.
    const std::vector<RootCase> cases = {
        {"5 BPM is out of range", {"0, Tempo, 12000000"}, nullptr, 120.0f, {4, 4}},
        {"600 BPM stays", {"0, Tempo, 100000"}, nullptr, 600.0f, {4, 4}},
        {"a tempo of 0 microseconds keeps the one in force", {"0, Tempo, 100000", "0, Tempo, 0"}, nullptr, 600.0f,
            {4, 4}},
        {"6/8 is kept", {"0, Time_signature, 6, 3, 24, 8"}, nullptr, 120.0f, {6, 8}},
        {"7/3 leaves the root's own", {},
            [](MIDIFileImport& import) {
                import.numerator = 7;
                import.denominator = 3;
            },
            120.0f, {0, 0}},
        {"17/4 leaves the root's own", {}, [](MIDIFileImport& import) { import.numerator = 17; }, 120.0f, {0, 0}},
        {"0/0 becomes 4 over 0", {},
            [](MIDIFileImport& import) {
                import.numerator = 0;
                import.denominator = 0;
            },
            120.0f, {4, 0}},
    };
    for (const RootCase& c : cases) {
        const std::string bytes = MidiFromCsv(oneTrack(c.conductor, kOneNote));
        ASSERT_FALSE(bytes.empty()) << c.what;
        std::unique_ptr<MIDIFileImport> import = ImportBytes(bytes);
        // The change must come after the parse, which fills these fields, and before CreateSong,
        // which reads them. An empty function tests false, so the rows with nullptr skip it.
        if (c.change)
            c.change(*import);
        // CreateSong returns a raw pointer that the caller has to delete, so each test puts it in
        // a unique_ptr.
        std::unique_ptr<Song> song(import->CreateSong(false));
        ASSERT_NE(song, nullptr) << c.what;
        SongFragment* root = song->GetRootFragment();
        EXPECT_EQ(root->tempo, c.tempo) << c.what;
        EXPECT_EQ(root->timeSignature, c.signature) << c.what;
        EXPECT_STREQ(root->scale.Name().String(), "Major") << c.what;
        EXPECT_STREQ(song->GetName(), "Imported") << c.what;
        // The file has two chunks, but the conductor's, with nothing but tempo or signature in it,
        // gives no song track.
        ASSERT_EQ(song->CountTracks(), 1) << c.what;
        Track* track = song->GetTrack(0);
        EXPECT_STREQ(track->name.String(), "Lead") << c.what;
        EXPECT_EQ(track->GetChannel(), 2) << c.what;
    }
}

TEST(MIDIImportSong, TracksPhrasesAndLengths)
{
    MIDIFileImport import;
    import.division = 96;
    // The latest note ends at 3.5 quarters.
    addRecord(import, "", 0, 0xFF, {{0, 96, 0x90, 60, 100}, {240, 96, 0x90, 64, 80}});
    // At 96 ticks a quarter a file tick is 256/96 song ticks: this note's start of 48 becomes 128
    // and its length of 24 becomes 64.
    addRecord(import, "Bass", 5, 33, {{48, 24, 0x90, 36, 127}});
    std::unique_ptr<Song> song(import.CreateSong(false));
    ASSERT_NE(song, nullptr);
    // Nothing above sets the import's length; CreateSong works it out from the latest note end,
    // 240 + 96 = 336 file ticks.
    EXPECT_EQ(import.length, 336);
    SongFragment* chord = onlyChordFragment(*song);
    ASSERT_NE(chord, nullptr);
    // 336 / 96 is 3.5 quarters, rounded up to 4, and 4 * 256 is 1024.
    EXPECT_EQ(chord->length, 1024) << "whole quarters, rounded up";
    ASSERT_EQ(song->CountTracks(), 2);

    Track* first = song->GetTrack(0);
    // An empty record name becomes the placeholder "{preset}", and the missing program shows in
    // the instrument's name.
    EXPECT_STREQ(first->name.String(), "{preset}");
    EXPECT_STREQ(first->instrument.name.String(), "No PRG");
    // CreateSong also writes the track it made back into the record, which ties the two together.
    EXPECT_EQ(import.tracks.ItemAt(0)->songTrack, first);
    Track* bass = song->GetTrack(1);
    EXPECT_STREQ(bass->name.String(), "Bass");
    EXPECT_EQ(bass->GetChannel(), 5);
    EXPECT_STRNE(bass->instrument.name.String(), "No PRG");

    // Untrimmed phrases all span the song from 0 to 1024, even the bass, whose one note is over at
    // song tick 192.
    for (Track* track : {first, bass}) {
        ASSERT_EQ(track->phrases.Count(), 1);
        PhraseInstance* phrase = track->GetPhrase(0);
        EXPECT_EQ(phrase->GetPosition(), 0);
        EXPECT_EQ(phrase->GetLength(), 1024);
        EXPECT_EQ(phrase->GetPhraseDef()->length, 1024);
        EXPECT_STREQ(phrase->GetPhraseDef()->name.String(), "midi");
        for (int32 i = 0; i < phrase->GetPhraseDef()->notes.CountEvents(); ++i)
            EXPECT_EQ(phrase->GetPhraseDef()->notes.events[i].flags, 0xC000u);
    }
    EXPECT_EQ(eventsOf(first->GetPhrase(0)), (std::vector<std::string>{"0+256 60 100", "640+256 64 80"}));
    EXPECT_EQ(eventsOf(bass->GetPhrase(0)), (std::vector<std::string>{"128+64 36 127"}));

    // Trimmed, each phrase starts at the quarter of its first note and ends with its notes.
    std::unique_ptr<Song> trimmed(import.CreateSong(true));
    // The same import can make a second song. The bass note starts half a quarter in, which rounds
    // down to quarter 0, and ends at 128 + 64 = 192, which rounds up to 256. The first track's
    // last note ends at 640 + 256 = 896, so its phrase keeps 1024.
    PhraseInstance* trimmedBass = trimmed->GetTrack(1)->GetPhrase(0);
    EXPECT_EQ(trimmedBass->GetPosition(), 0);
    EXPECT_EQ(trimmedBass->GetLength(), 256);
    PhraseInstance* trimmedFirst = trimmed->GetTrack(0)->GetPhrase(0);
    EXPECT_EQ(trimmedFirst->GetLength(), 1024);

    import.division = 0;
    // Ticks are scaled by dividing by the division, so 0 can give no song. In a MIDI file a
    // negative division means SMPTE frames, which say nothing about quarters, and is refused as
    // well.
    EXPECT_EQ(import.CreateSong(false), nullptr);
    import.division = -96;
    EXPECT_EQ(import.CreateSong(false), nullptr);
}

TEST(MIDIImportSong, TrimmedPhraseMovesToItsFirstQuarter)
{
    MIDIFileImport import;
    import.division = 96;
    addRecord(import, "Late", 0, 0, {{1000, 96, 0x90, 60, 100}});
    std::unique_ptr<Song> song(import.CreateSong(true));
    PhraseInstance* phrase = song->GetTrack(0)->GetPhrase(0);
    // 1000 file ticks are 2666 ticks: the phrase starts at quarter 10, the note 106 into it.
    EXPECT_EQ(phrase->GetPosition(), 2560);
    // 1000 * 256 / 96 is 2666.67, cut to 2666; less the phrase's position of 2560 that leaves 106.
    // Moving the phrase must not move the note in the song.
    EXPECT_EQ(eventsOf(phrase), (std::vector<std::string>{"106+256 60 100"}));
    // The note ends 106 + 256 = 362 ticks into the phrase, rounded up to two quarters.
    EXPECT_EQ(phrase->GetLength(), 512);
}

TEST(MIDIImportSong, NotesEndAtTheSongsLastTick)
{
    // 8,388,607, the last tick a song can reach here. It is one short of 32,768 whole quarters, so
    // at this limit the song's length is not a multiple of 256.
    constexpr int64 kEnd = 0x7FFFFF;
    MIDIFileImport import;
    import.division = 96;
    // 96 file ticks are 256 song ticks: tick 3,145,727 is 0x7FFFFD song ticks in.
    addRecord(import, "Long", 0, 0,
        {{0, 96, 0x90, 60, 100}, {3145727, 960, 0x90, 61, 100}, {3145728, 96, 0x90, 62, 100},
            {int64(1) << 40, 96, 0x90, 63, 100}});
    std::unique_ptr<Song> song(import.CreateSong(false));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(onlyChordFragment(*song)->length, kEnd);
    PhraseInstance* phrase = song->GetTrack(0)->GetPhrase(0);
    // The second note starts at 8,388,605 and would last 2560 ticks, but is cut to the 2 that are
    // left. The third scales to 8,388,608, just past the end, and is dropped. So is the one at
    // 2^40, a tick whose low 32 bits are all 0: cut to 32 bits, it would turn up at the song's
    // start.
    EXPECT_EQ(eventsOf(phrase), (std::vector<std::string>{"0+256 60 100", "8388605+2 61 100"}));
    EXPECT_EQ(phrase->GetLength(), kEnd);
}

// A chunk that changes programs before its name and plays after it leaves its notes in records
// of their own (their names differ): those play the program their channel was given.
TEST(MIDIImportSong, ARecordWithoutAProgramPlaysItsChannelsProgram)
{
    // The program rows come before the title, and channel 2 plays without ever getting a program.
    const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromCsv(oneTrack({},
        {"0, Program_c, 0, 53", "0, Program_c, 1, 23", "0, Title_t, \"Keys\"", "0, Note_on_c, 0, 60, 90",
            "0, Note_on_c, 1, 64, 90", "0, Note_on_c, 2, 67, 90", "96, Note_off_c, 0, 60, 0", "96, Note_off_c, 1, 64, 0",
            "96, Note_off_c, 2, 67, 0"})));
    std::unique_ptr<Song> song(import->CreateSong(false));
    ASSERT_NE(song, nullptr);
    std::vector<std::string> tracks;
    for (int32 i = 0; i < song->CountTracks(); ++i) {
        const Track* track = song->GetTrack(i);
        // Reading phrase 0 relies on each track having a phrase, even one without notes.
        tracks.push_back(std::to_string(track->GetChannel()) + " " + track->name.String() + " "
            + std::to_string(track->instrument.program) + " " + std::to_string(track->GetPhrase(0)->GetPhraseDef()->notes.CountEvents()));
    }
    // The records opened before the title are named "Track" and hold no notes. The "Keys" records
    // for channels 0 and 1 take 53 and 23 from their channels; channel 2 has nothing to take and
    // stays at 255.
    EXPECT_EQ(tracks, (std::vector<std::string>{"0 Track 53 0", "1 Track 23 0", "0 Keys 53 1", "1 Keys 23 1", "2 Keys 255 1"}));
    EXPECT_STREQ(song->GetTrack(4)->instrument.name.String(), "No PRG");
}

// Notes that never got their note-off sound as a synthesiser plays them, and every note-on the
// track renders has its note-off after it.
TEST(MIDIImportSong, NotesWithoutANoteOffEndWhereTheirKeyIsStruckAgain)
{
    MIDIFileImport import;
    import.division = 96;
    // 60 from 0 takes the note-off at 192, struck again at 96 before it; 62 at 384 is struck
    // again at 480; 64 at 672 is left open to the song's end at 1152.
    addRecord(import, "Open", 0, 0,
        {{0, 192, 0x90, 60, 100}, {96, 0, 0x90, 60, 90}, {384, 0, 0x90, 62, 80}, {480, 48, 0x90, 62, 70},
            {672, 0, 0x90, 64, 60}, {1100, 52, 0x90, 65, 50}});
    std::unique_ptr<Song> song(import.CreateSong(false));
    ASSERT_NE(song, nullptr);
    // The latest end, 1100 + 52 = 1152 file ticks, is exactly 12 quarters, so rounding adds
    // nothing.
    EXPECT_EQ(song->GetRootFragment()->length, 3072);
    // The second 60 has no note-off and no later strike, so it stops at 512 with the first one. 62
    // stops at 1280, where it is struck again, and 64 runs from 1792 to 3072. Start and length are
    // scaled and cut separately: 1100 gives 2933 and 52 gives 138, so the last note ends at 3071.
    EXPECT_EQ(eventsOf(song->GetTrack(0)->GetPhrase(0)),
        (std::vector<std::string>{"0+512 60 100", "256+256 60 90", "1024+256 62 80", "1280+128 62 70", "1792+1280 64 60",
            "2933+138 65 50"}));
    TFMIDIEventList events;
    // The song's last tick too: the open note ends there.
    song->GetTrack(0)->RenderMIDIEvents(0, song->GetRootFragment()->length + 1, &events, false);
    // Counts per key rather than a flag, because 60 is struck a second time while it still sounds.
    std::map<int32, int32> sounding;
    for (int32 i = 0; i < events.CountEvents(); ++i) {
        const TFMIDIEvent& event = *events.EventAt(i);
        // Statuses 0 and 1 count as note-on and note-off beside the MIDI bytes. Those are compared
        // whole, which fits because the record is on channel 0. A note-on with velocity 0 is a
        // note-off.
        const bool on = (event.status == 0x90 || event.status == 0) && event.data2 > 0;
        const bool off = event.status == 0x80 || event.status == 1 || (event.status == 0x90 && event.data2 == 0);
        if (on)
            ++sounding[event.data1];
        else if (off && sounding[event.data1] > 0)
            --sounding[event.data1];
    }
    for (const auto& [note, count] : sounding)
        EXPECT_EQ(count, 0) << "note " << note << " left sounding";
}

// Every real file: one track per record with its channel and name, its one phrase holding the
// record's notes at the scaled ticks, the song (its chord fragments together) as long as the
// latest note in whole quarters.
TEST(MIDIImportSong, RealFiles)
{
    // Each folder comes with the number of .mid files it must hold, so that a missing or partly
    // installed package fails the test instead of shrinking it.
    const std::pair<const char*, size_t> folders[] = {
        {"/usr/share/games/openttd/baseset/openmsx", 31}, {"/usr/share/planetblupi/music", 10}};
    for (const auto& [folder, expected] : folders) {
        size_t files = 0;
        // With an error code a missing folder gives an empty loop instead of an exception, and the
        // count check at the end reports it.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() != ".mid")
                continue;
            ++files;
            const std::string path = entry.path().string();
            MIDIFileImport import(path.c_str());
            ASSERT_TRUE(import.IsValid()) << path;
            std::unique_ptr<Song> song(import.CreateSong(false));
            ASSERT_NE(song, nullptr) << path;
            // The loops below pair record i with track i, so a different count has to stop the
            // test here.
            ASSERT_EQ(song->CountTracks(), import.tracks.Count()) << path;
            int64 latestEnd = 0;
            for (int32 i = 0; i < import.tracks.Count(); ++i) {
                const MIDIImportTrack* record = import.tracks.ItemAt(i);
                Track* track = song->GetTrack(i);
                EXPECT_EQ(track->GetChannel(), record->channel) << path;
                EXPECT_STREQ(track->name.String(), record->name.IsEmpty() ? "{preset}" : record->name.String()) << path;
                ASSERT_EQ(track->phrases.Count(), 1) << path;
                // Notes without their note-off last where the key is struck again: their
                // lengths are left out here.
                std::vector<std::string> expectedEvents;
                for (const MIDIImportNote& note : record->notes) {
                    latestEnd = std::max(latestEnd, note.tick + note.length);
                    // Multiplying before dividing keeps the fraction until the final cut, and the
                    // 64-bit cast keeps a long note's product from overflowing. Notes of length 0
                    // are marked "open" because their real length depends on the notes around
                    // them.
                    expectedEvents.push_back(std::to_string(note.tick * 256 / import.division) + "+"
                        + (note.length > 0 ? std::to_string(int64(note.length) * 256 / import.division) : "open") + " "
                        + std::to_string(note.note) + " " + std::to_string(note.velocity));
                }
                std::vector<std::string> events;
                const PhraseNoteList& list = track->GetPhrase(0)->GetPhraseDef()->notes;
                for (int32 e = 0; e < list.CountEvents(); ++e) {
                    const PhraseNoteEvent& event = list.events[e];
                    // An event counts as open if the record has an open note with the same start,
                    // key and velocity. Its length is then left out of the comparison, and only
                    // has to be above 0.
                    const bool open = std::find(expectedEvents.begin(), expectedEvents.end(),
                                          std::to_string(event.start) + "+open " + std::to_string(event.note_rendered) + " "
                                              + std::to_string(event.level))
                        != expectedEvents.end();
                    EXPECT_GT(event.length, 0) << path << " track " << i;
                    events.push_back(std::to_string(event.start) + "+" + (open ? "open" : std::to_string(event.length)) + " "
                        + std::to_string(event.note_rendered) + " " + std::to_string(event.level));
                }
                // Both lists are sorted as text, so notes are compared regardless of the order in
                // which the record and the phrase hold them.
                std::sort(expectedEvents.begin(), expectedEvents.end());
                std::sort(events.begin(), events.end());
                EXPECT_EQ(events, expectedEvents) << path << " track " << i;
            }
            // Adding the division less 1 rounds up: for an end of 336 at 96 ticks a quarter, (336
            // + 95) / 96 is 4.
            const int64 quarters = (latestEnd + import.division - 1) / import.division;
            // A real song can have several chord fragments, so their lengths are added up; the sum
            // must match the root's length.
            int64 chordLength = 0;
            for (const SongFragment* chord : chordFragments(*song))
                chordLength += chord->length;
            EXPECT_EQ(chordLength, quarters * 256) << path;
            EXPECT_EQ(song->GetRootFragment()->length, quarters * 256) << path;
            for (int32 i = 0; i < song->CountTracks(); ++i)
                EXPECT_EQ(song->GetTrack(i)->GetPhrase(0)->GetLength(), quarters * 256) << path;
        }
        EXPECT_EQ(files, expected) << folder << " is installed by scripts/install-deps";
    }
}

}  // namespace
