// The MIDI import over small files that csvmidi writes from CSV lines, and raw bytes where
// csvmidi cannot write what a damaged file holds: which record each event joins, note
// pairing, kinds, tempo, signature, markers, programs, messages and hostile sizes.
#include "music/song/midi/MIDIFileImport.h"

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "MidiImportFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

// A format 1 file at 96 ticks a quarter: a conductor chunk, then one chunk per body.
Lines format1(const std::vector<Lines>& chunks, int division = 96)
{
    // The header counts the conductor chunk as well, so two bodies make a file of three chunks.
    Lines lines = {"0, 0, Header, 1, " + std::to_string(chunks.size() + 1) + ", " + std::to_string(division),
        "1, 0, Start_track", "1, 0, End_track"};
    // Chunk 1 is the conductor written above, so the bodies are numbered from 2.
    int number = 2;
    for (const Lines& chunk : chunks) {
        const std::string prefix = std::to_string(number++) + ", ";
        lines.push_back(prefix + "0, Start_track");
        for (const std::string& event : chunk)
            lines.push_back(prefix + event);
        // The end lies behind the events of all cases, since the ticks of a chunk have to rise. It
        // is no musical length: a test below expects the import to end at its last note.
        lines.push_back(prefix + "100000, End_track");
    }
    lines.push_back("0, 0, End_of_file");
    return lines;
}

Lines format0(const Lines& events, int division = 96)
{
    // The single chunk carries all channels, so each event line gets the same chunk number 1.
    Lines lines = {"0, 0, Header, 0, 1, " + std::to_string(division), "1, 0, Start_track"};
    for (const std::string& event : events)
        lines.push_back("1, " + event);
    lines.push_back("1, 100000, End_track");
    lines.push_back("0, 0, End_of_file");
    return lines;
}

// "channel:name" of every record, in order.
std::vector<std::string> recordsOf(const MIDIFileImport& import)
{
    // Channels are written from 0 as in the file, so the usual drum channel shows as 9. Records
    // without a name show as "Track".
    std::vector<std::string> records;
    for (const MIDIImportTrack* track : import.tracks)
        records.push_back(std::to_string(track->channel) + ":" + track->name.String());
    return records;
}

// "tick+length note velocity" of every note of a record.
std::vector<std::string> notesOf(const MIDIImportTrack& track)
{
    std::vector<std::string> notes;
    for (const MIDIImportNote& note : track.notes) {
        // A note that was not closed shows as +0, which keeps it distinct from one closed at its
        // own tick.
        notes.push_back(std::to_string(note.tick) + "+" + std::to_string(note.length) + " " + std::to_string(note.note)
            + " " + std::to_string(note.velocity));
    }
    return notes;
}

struct RecordCase {
    const char* name;
    Lines csv;
    std::vector<std::string> records;
};

// A record is found by channel and name together, and the cases show how the time of the naming
// decides. Chunks named Drums on one channel share a record, while unnamed chunks each get their
// own "Track". A track name that comes after a record was made leaves that record alone; an
// instrument name replaces "Track". A program change makes a record just as a note does, so a name
// following it comes too late.
TEST(MIDIFileImport, EventsJoinRecordsByChannelAndTrackName)
{
    const std::vector<RecordCase> cases = {
        {"named chunks of one channel each",
            format1({{"0, Title_t, \"Piano\"", "0, Note_on_c, 0, 60, 90", "96, Note_off_c, 0, 60, 0"},
                {"0, Title_t, \"Bass\"", "0, Note_on_c, 1, 36, 90", "96, Note_off_c, 1, 36, 0"}}),
            {"0:Piano", "1:Bass"}},
        {"two unnamed chunks on one channel",
            format1({{"0, Note_on_c, 0, 60, 90", "96, Note_off_c, 0, 60, 0"},
                {"0, Note_on_c, 0, 62, 90", "96, Note_off_c, 0, 62, 0"}}),
            {"0:Track", "0:Track"}},
        {"two chunks of one name on one channel",
            format1({{"0, Title_t, \"Drums\"", "0, Note_on_c, 9, 36, 90", "96, Note_off_c, 9, 36, 0"},
                {"0, Title_t, \"Drums\"", "0, Note_on_c, 9, 38, 90", "96, Note_off_c, 9, 38, 0"}}),
            {"9:Drums"}},
        {"a name after the chunk's first note",
            format1({{"0, Note_on_c, 0, 60, 90", "10, Title_t, \"Late\"", "96, Note_off_c, 0, 60, 0"}}),
            {"0:Track"}},
        {"an instrument name renames a record still called Track",
            format1({{"0, Note_on_c, 0, 60, 90", "10, Instrument_name_t, \"Organ\"", "96, Note_off_c, 0, 60, 0"}}),
            {"0:Organ"}},
        {"the instrument name names a chunk without a track name",
            format1({{"0, Instrument_name_t, \"Harp\"", "0, Note_on_c, 2, 60, 90", "96, Note_off_c, 2, 60, 0"}}),
            {"2:Harp"}},
        {"a named chunk's second channel gets a record of the same name",
            format1({{"0, Title_t, \"Keys\"", "0, Note_on_c, 0, 60, 90", "0, Note_on_c, 1, 48, 90",
                "96, Note_off_c, 0, 60, 0", "96, Note_off_c, 1, 48, 0"}}),
            {"0:Keys", "1:Keys"}},
        {"a program change before the name keeps Track",
            format1({{"0, Program_c, 4, 11", "0, Title_t, \"Vibes\"", "0, Note_on_c, 4, 60, 90",
                "96, Note_off_c, 4, 60, 0"}}),
            {"4:Track"}},
        {"format 0 on channels 0, 1 and 9",
            format0({"0, Title_t, \"All\"", "0, Note_on_c, 0, 60, 90", "0, Note_on_c, 1, 48, 90", "0, Note_on_c, 9, 36, 90",
                "96, Note_off_c, 0, 60, 0", "96, Note_off_c, 1, 48, 0", "96, Note_off_c, 9, 36, 0"}),
            {"0:All", "1:All", "9:All"}},
        {"no channel events, no records", format1({{"0, Title_t, \"Silent\"", "0, Control_c, 0, 7, 100"}}), {}},
    };
    for (const RecordCase& c : cases) {
        const std::string bytes = MidiFromCsv(c.csv);
        // An empty result would satisfy the case that expects no records without testing anything,
        // so a failed conversion ends the test here.
        ASSERT_FALSE(bytes.empty()) << c.name;
        EXPECT_EQ(recordsOf(*ImportBytes(bytes)), c.records) << c.name;
    }
}

struct NoteCase {
    const char* name;
    Lines csv;
    std::vector<std::string> notes;
};

// With note-ons at 0 and 10, the note-off at 20 ends the note from 0 and the one at 50 ends the
// note from 10. Pairing with the newest note would give lengths 50 and 10 instead. At 480 ticks a
// quarter, a 256th of a quarter is 1.875 ticks, which becomes 2.
TEST(MIDIFileImport, NoteOffsCloseTheOldestOpenNoteOfTheirPitch)
{
    const std::vector<NoteCase> cases = {
        {"velocity-0 note-on", format1({{"0, Note_on_c, 0, 60, 90", "48, Note_on_c, 0, 60, 0"}}), {"0+48 60 90"}},
        {"overlapping notes of one pitch",
            format1({{"0, Note_on_c, 0, 60, 90", "10, Note_on_c, 0, 60, 80", "20, Note_off_c, 0, 60, 0",
                "50, Note_off_c, 0, 60, 0"}}),
            {"0+20 60 90", "10+40 60 80"}},
        {"a note-off at its note-on's tick lasts one 256th of a quarter",
            format1({{"0, Note_on_c, 0, 60, 90", "0, Note_off_c, 0, 60, 0"}}, 480), {"0+2 60 90"}},
        {"a note-off of another channel closes nothing",
            format1({{"0, Note_on_c, 0, 60, 90", "20, Note_off_c, 1, 60, 0"}}), {"0+0 60 90"}},
        {"a note-off without an open note is ignored",
            format1({{"0, Note_off_c, 0, 61, 0", "5, Note_on_c, 0, 60, 90", "15, Note_off_c, 0, 60, 0"}}),
            {"5+10 60 90"}},
        {"a note without a note-off keeps length 0", format1({{"7, Note_on_c, 0, 60, 90"}}), {"7+0 60 90"}},
    };
    for (const NoteCase& c : cases) {
        // Each file is written with shared status bytes and with all of them spelled out; the
        // notes have to be the same, because running status only shortens the bytes.
        for (const bool runningStatus : {true, false}) {
            const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromCsv(c.csv, runningStatus));
            // Only the first record is compared. A note-off on another channel can make a record
            // of its own, so the count is not fixed to one.
            ASSERT_FALSE(import->tracks.IsEmpty()) << c.name;
            EXPECT_EQ(notesOf(*import->tracks.First()), c.notes) << c.name << (runningStatus ? "" : " (no running status)");
        }
    }
}

// A chunk whose first events come before any name starts "Track" records; a name met before its
// notes end sends their note-offs to records of that name, and they still end the notes.
TEST(MIDIFileImport, ANoteOffAfterANewNameEndsTheNoteItsChunkLeftOpen)
{
    // The notes hold one list per expected record, in the same order, and an empty list stands for
    // a record that got none.
    struct Case {
        const char* name;
        Lines csv;
        std::vector<std::string> records;
        std::vector<std::vector<std::string>> notes;
    };
    // In the first case the program changes make two "Track" records. Note 43 on channel 1 joins
    // the second of them, although the name was already read. Its note-off at 96 comes when the
    // chunk works with "Keys", and still it ends the note in the "Track" record with length 96. In
    // the second case the note-off at 50 finds no open note of its own chunk: it leaves the first
    // chunk's note at length 0 and makes the empty record "0:Later".
    const std::vector<Case> cases = {
        {"controllers of two channels, the name, then notes of both",
            format1({{"0, Program_c, 0, 1", "0, Program_c, 1, 2", "0, Title_t, \"Keys\"",
                "0, Note_on_c, 1, 43, 90", "10, Note_on_c, 0, 73, 80", "20, Note_off_c, 0, 73, 0",
                "96, Note_off_c, 1, 43, 0", "96, Note_on_c, 1, 45, 70", "120, Note_off_c, 1, 45, 0"}}),
            {"0:Track", "1:Track", "0:Keys", "1:Keys"}, {{}, {"0+96 43 90"}, {"10+10 73 80"}, {"96+24 45 70"}}},
        {"a note another chunk left open stays open",
            format1({{"0, Note_on_c, 0, 60, 90"},
                {"0, Program_c, 0, 1", "0, Title_t, \"Later\"", "0, Note_on_c, 1, 50, 90",
                    "50, Note_off_c, 0, 60, 0", "60, Note_off_c, 1, 50, 0"}}),
            {"0:Track", "0:Track", "1:Later", "0:Later"}, {{"0+0 60 90"}, {}, {"0+60 50 90"}, {}}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromCsv(c.csv));
        // Has to hold before the loop, which takes a record for each expected list by its index.
        ASSERT_EQ(recordsOf(*import), c.records) << c.name;
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(notesOf(*import->tracks.ItemAt(int32(i))), c.notes[i]) << c.name << ", record " << i;
        }
    }
}

TEST(MIDIFileImport, AHundredThousandOpenNotesOfOnePitchPairFirstInFirstOut)
{
    // So many open notes of one pitch also load the search for the oldest one, which each note-off
    // repeats.
    constexpr int kNotes = 100000;
    std::string body;
    for (int i = 0; i < kNotes; ++i)
        body += i == 0 ? "00 90 3C 40 " : "01 3C 40 ";
    // The first note-off follows the last note-on by one tick, which puts it at tick 100,000. It
    // needs a status byte of its own, since the running status is still note-on; the rest go on
    // with the new one.
    for (int i = 0; i < kNotes; ++i)
        body += i == 0 ? "01 80 3C 00 " : "01 3C 00 ";
    const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromTrackBodies({body}, 96));
    ASSERT_EQ(import->tracks.Count(), 1);
    const TArray<MIDIImportNote>& notes = import->tracks.First()->notes;
    ASSERT_EQ(notes.Count(), kNotes);
    // Note i starts at tick i and its note-off comes at 100,000 + i.
    int wrong = 0;
    // Pairing with the newest note would give length 1 to the last note and 199,999 to the first.
    // Counting the misses reports one number instead of a failure for each note.
    for (int i = 0; i < kNotes; ++i)
        wrong += notes[i].tick == i && notes[i].length == kNotes ? 0 : 1;
    EXPECT_EQ(wrong, 0);
}

// The flags are compared as a whole, so a flag too many fails a case just as a missing one does.
struct KindCase {
    const char* name;
    Lines csv;
    const char* kindText;
    int32 kindFlags;
};

TEST(MIDIFileImport, ClassifyTellsTheKindOfEachRecord)
{
    // One overlapping pair still counts as a melody, and only a further one makes the record
    // polyphonic. The overlap has to exceed the limit: notes at 0, 24 and 48 of 96 ticks each
    // overlap their neighbour by exactly 72 and stay monophonic. Percussion shows only in the
    // text, not in a flag: channel 9 gives "Percussion", and on another channel notes without
    // lengths give "Probably percussion".
    const std::vector<KindCase> cases = {
        {"a melody", format1({{"0, Note_on_c, 0, 60, 90", "96, Note_off_c, 0, 60, 0", "96, Note_on_c, 0, 62, 90",
                         "192, Note_off_c, 0, 62, 0"}}),
            "Monophonic", MIDIImportTrack::kMonophonic},
        // Overlaps above three quarters of a quarter (72 ticks at 96) count.
        {"one overlapping pair",
            format1({{"0, Note_on_c, 0, 60, 90", "0, Note_on_c, 0, 64, 90", "96, Note_off_c, 0, 60, 0",
                "96, Note_off_c, 0, 64, 0", "96, Note_on_c, 0, 62, 90", "192, Note_off_c, 0, 62, 0"}}),
            "Monophonic", MIDIImportTrack::kMonophonic},
        {"two overlapping pairs",
            format1({{"0, Note_on_c, 0, 60, 90", "0, Note_on_c, 0, 64, 90", "0, Note_on_c, 0, 67, 90",
                "96, Note_off_c, 0, 60, 0", "96, Note_off_c, 0, 64, 0", "96, Note_off_c, 0, 67, 0"}}),
            "Polyphonic", MIDIImportTrack::kPolyphonic},
        {"an overlap of exactly three quarters of a quarter",
            format1({{"0, Note_on_c, 0, 60, 90", "24, Note_on_c, 0, 64, 90", "48, Note_on_c, 0, 67, 90",
                "96, Note_off_c, 0, 60, 0", "120, Note_off_c, 0, 64, 0", "144, Note_off_c, 0, 67, 0"}}),
            "Monophonic", MIDIImportTrack::kMonophonic},
        {"drums without note-offs on channel 2",
            format1({{"0, Note_on_c, 2, 36, 90", "96, Note_on_c, 2, 38, 90", "192, Note_on_c, 2, 36, 90"}}),
            "Probably percussion", MIDIImportTrack::kMonophonic | MIDIImportTrack::kNoLengths},
        {"channel 9", format1({{"0, Note_on_c, 9, 36, 90", "96, Note_off_c, 9, 36, 0"}}), "Percussion",
            MIDIImportTrack::kMonophonic},
        {"a record with a program and no notes", format1({{"0, Program_c, 0, 5"}}), "Empty", 0},
    };
    for (const KindCase& c : cases) {
        const std::unique_ptr<MIDIFileImport> import = ClassifiedImport(MidiFromCsv(c.csv));
        // Each file is made to give a single record, so First() below is the one the case
        // describes.
        ASSERT_EQ(import->tracks.Count(), 1) << c.name;
        EXPECT_STREQ(import->tracks.First()->kindText.String(), c.kindText) << c.name;
        EXPECT_EQ(import->tracks.First()->kindFlags, c.kindFlags) << c.name;
    }
}

TEST(MIDIFileImport, ClassifyMeasuresNotesAndSpan)
{
    // At 96 ticks a quarter: notes from the second to the end of the fifth quarter.
    const std::unique_ptr<MIDIFileImport> import = ClassifiedImport(MidiFromCsv(format1({
        {"96, Note_on_c, 0, 64, 90", "144, Note_off_c, 0, 64, 0", "144, Note_on_c, 0, 55, 90",
            "146, Note_on_c, 0, 72, 90", "240, Note_off_c, 0, 55, 0", "240, Note_off_c, 0, 72, 0",
            "240, Note_on_c, 0, 64, 90", "470, Note_off_c, 0, 64, 0"},
        {"0, Note_on_c, 1, 40, 90", "50, Note_off_c, 1, 40, 0"},
    })));
    ASSERT_EQ(import->tracks.Count(), 2);
    const MIDIImportTrack& melody = *import->tracks.First();
    // The pitches are 64, 55, 72 and 64 again, so four notes give three distinct ones.
    EXPECT_EQ(melody.distinctNotes, 3);
    EXPECT_EQ(melody.lowestNote, 55);
    EXPECT_EQ(melody.highestNote, 72);
    // Lengths 48 + 96 + 94 + 230 ticks over four notes of 96.
    EXPECT_FLOAT_EQ(melody.averageLength, 468.0f / (4 * 96));
    // The note at 146 lies within a thirty-second (12 ticks) of the onset at 144.
    EXPECT_FLOAT_EQ(melody.onsetsPerQuarter, 3.0f * 96 / 470);
    // The span is in units of 256 a quarter and widened to whole quarters. Tick 96 is quarter 1,
    // or 256; the end at 470 lies in the fifth quarter, 470 / 96 being about 4.9, and is rounded
    // up to 5 * 256 = 1280.
    EXPECT_EQ(melody.firstQuarter, 256);
    EXPECT_EQ(melody.endQuarter, 5 * 256);
    // The last note-off of all records gives the length, and the chunk ends at tick 100,000 do not
    // count. The first quarter of the whole import is 0 because the second record starts there.
    EXPECT_EQ(import->length, 470);
    EXPECT_EQ(import->firstQuarter, 0);
    EXPECT_EQ(import->endQuarter, 5 * 256);
}

// The metas of all chunks in time order (one tick's in file order); the tempo and signature
// values are the last in time, not in file order.
TEST(MIDIFileImport, TempoAndSignatureChangesAreKeptInTimeOrder)
{
    struct Case {
        const char* name;
        Lines csv;
        float tempo;
        int numerator;
        int denominator;
        std::string tempos;
        std::string signatures;
    };
    // The tempo is 60,000,000 divided by the microseconds, so 1,000,000 gives 60 and 300,000 gives
    // 200. An explicit 500,000 gives the same 120 as the default, and only the list of changes
    // tells the two apart. Signature denominators are stored as exponents: 6 and 3 read as 6/8. In
    // the tempo case with two chunks, the last one in the file would give 150; the one at tick
    // 5760 wins with 60.
    const std::vector<Case> cases = {
        {"no metas", format1({{"0, Note_on_c, 0, 60, 90"}}), 120.0f, 4, 4, "", ""},
        {"500,000 microseconds", format1({{"0, Tempo, 500000"}}), 120.0f, 4, 4, "0:500000", ""},
        // The second chunk's tempo comes last in the file, the first chunk's later one last in
        // time.
        {"the last tempo in time",
            format1({{"0, Tempo, 500000", "5760, Tempo, 1000000"}, {"960, Tempo, 400000"}}), 60.0f, 4, 4,
            "0:500000 960:400000 5760:1000000", ""},
        {"two tempos of one tick keep the file's order",
            format1({{"480, Tempo, 600000"}, {"480, Tempo, 300000"}}), 200.0f, 4, 4, "480:600000 480:300000", ""},
        {"6/8", format1({{"0, Time_signature, 6, 3, 24, 8"}}), 120.0f, 6, 8, "", "0:6/8"},
        {"the last signature in time",
            format1({{"0, Time_signature, 3, 2, 24, 8", "384, Time_signature, 7, 3, 24, 8"},
                {"192, Time_signature, 5, 2, 24, 8"}}),
            120.0f, 7, 8, "", "0:3/4 192:5/4 384:7/8"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromCsv(c.csv));
        EXPECT_FLOAT_EQ(import->tempo, c.tempo) << c.name;
        EXPECT_EQ(import->numerator, c.numerator) << c.name;
        EXPECT_EQ(import->denominator, c.denominator) << c.name;
        EXPECT_TRUE(import->IsValid()) << c.name;
        // Both lists are flattened to text, so one comparison covers the count, the order and the
        // values.
        std::string tempos, signatures;
        for (const MIDIImportTempo& change : import->tempoChanges)
            tempos += (tempos.empty() ? "" : " ") + std::to_string(change.tick) + ":" + std::to_string(change.microsecondsPerQuarter);
        for (const MIDIImportSignature& change : import->signatureChanges) {
            signatures += (signatures.empty() ? "" : " ") + std::to_string(change.tick) + ":"
                + std::to_string(change.numerator) + "/" + std::to_string(change.denominator);
        }
        EXPECT_EQ(tempos, c.tempos) << c.name;
        EXPECT_EQ(signatures, c.signatures) << c.name;
    }
}

// Seconds through the tempo changes, as a tick-to-second conversion over the file's tempos
// gives them: 500,000 microseconds a quarter before the first change.
TEST(MIDIFileImport, SecondsFollowTheTempoChanges)
{
    // The change at 192 sits in the second chunk, between the two of the first, so the times are
    // right only if the chunks' tempos are merged by tick.
    const std::unique_ptr<MIDIFileImport> import =
        ImportBytes(MidiFromCsv(format1({{"96, Tempo, 1000000", "288, Tempo, 250000"}, {"192, Tempo, 2000000"}})));
    ASSERT_EQ(import->tempoChanges.Count(), 3);
    // With 96 ticks a quarter, each stretch adds its quarters times its tempo: 0.5 s up to 96, 1 s
    // more up to 192, 2 s more up to 288, then 0.25 s a quarter. Tick 48 lies inside the first
    // stretch and 384 behind the last change, so both ends of the list are covered.
    const struct {
        int64 tick;
        double seconds;
    } cases[] = {{0, 0.0}, {48, 0.25}, {96, 0.5}, {192, 1.5}, {288, 3.5}, {384, 3.75}};
    // The expected seconds are sums of halves and quarters, which a double holds exactly.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(import->SecondsAt(c.tick), c.seconds) << c.tick;
    }
}

TEST(MIDIFileImport, HeaderValuesAndDivisions)
{
    struct Case {
        const char* name;
        std::string bytes;
        int format;
        int trackCount;
        int division;
        bool valid;
    };
    // The chunk count includes the conductor, so two empty bodies give 3. A division of 0 leaves
    // the header values readable but makes the import invalid. The SMPTE division has its top bit
    // set and comes back as the positive number 0xE728, 59,176; as a signed 16-bit value it would
    // be negative. Bytes that are no MIDI file leave format, count and division at 0.
    const std::vector<Case> cases = {
        {"format 1", MidiFromCsv(format1({{}, {}}, 480)), 1, 3, 480, true},
        {"format 0", MidiFromCsv(format0({}, 192)), 0, 1, 192, true},
        {"division 0", MidiFromCsv(format1({{"0, Note_on_c, 0, 60, 90", "0, Note_off_c, 0, 60, 0"}}, 0)), 1, 2, 0, false},
        // 25 frames a second of 40 ticks, taken as ticks a quarter.
        {"SMPTE division", MidiFromCsv(format1({{}}, 0xE728)), 1, 2, 0xE728, true},
        {"no MIDI file", "RIFF....", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        // Classifying runs for the invalid files as well, so it has to cope with a division of 0
        // and with no records.
        const std::unique_ptr<MIDIFileImport> import = ClassifiedImport(c.bytes);
        EXPECT_EQ(import->format, c.format) << c.name;
        EXPECT_EQ(import->trackCount, c.trackCount) << c.name;
        EXPECT_EQ(import->division, c.division) << c.name;
        EXPECT_EQ(import->IsValid(), c.valid) << c.name;
    }
}

TEST(MIDIFileImport, DivisionZeroLeavesThePerQuarterValuesAtZero)
{
    const std::unique_ptr<MIDIFileImport> import = ClassifiedImport(MidiFromCsv(format1(
        {{"0, Note_on_c, 0, 60, 90", "0, Note_on_c, 0, 64, 90", "10, Note_off_c, 0, 60, 0", "20, Note_off_c, 0, 64, 0"}},
        0)));
    ASSERT_EQ(import->tracks.Count(), 1);
    const MIDIImportTrack& track = *import->tracks.First();
    // Note lengths are plain ticks and need no division, so they are complete even here.
    EXPECT_EQ(notesOf(track), (std::vector<std::string>{"0+10 60 90", "0+20 64 90"}));
    // These values are ratios to the ticks of a quarter. Dividing by 0 would give infinity or NaN,
    // and the comparison with 0 rules out both.
    EXPECT_EQ(track.averageLength, 0.0f);
    EXPECT_EQ(track.onsetsPerQuarter, 0.0f);
    EXPECT_EQ(track.firstQuarter, 0);
    EXPECT_EQ(track.endQuarter, 0);
    // The length of the import is in ticks and so keeps its value of 20.
    EXPECT_EQ(import->length, 20);
}

TEST(MIDIFileImport, ATrackEndingAtTickZeroHasNoOnsetRate)
{
    // The only note starts at tick 0 and has no note-off, so the record ends at tick 0 too and an
    // onset rate would divide by zero.
    const std::unique_ptr<MIDIFileImport> import = ClassifiedImport(MidiFromCsv(format1({{"0, Note_on_c, 0, 60, 90"}})));
    ASSERT_EQ(import->tracks.Count(), 1);
    EXPECT_EQ(import->tracks.First()->onsetsPerQuarter, 0.0f);
    // No note of the record has a length, which is enough for this text even on channel 0.
    EXPECT_STREQ(import->tracks.First()->kindText.String(), "Probably percussion");
}

TEST(MIDIFileImport, MarkersKeepFileOrderAndSysexIsNotImported)
{
    const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromCsv(format1({
        {"0, Marker_t, \"Am\"", "0, System_exclusive, 3, 67, 18, 247", "384, Marker_t, \"G7\"",
            "384, Note_on_c, 0, 60, 90"},
        {"192, Marker_t, \"Verse\"", "200, Cue_point_t, \"not a marker\""},
    })));
    // Unlike the tempo and signature changes, markers are not sorted by time: the second chunk's
    // marker at 192 stays behind the first chunk's at 384. The cue point is left out of the count.
    ASSERT_EQ(import->markers.Count(), 3);
    EXPECT_STREQ(import->markers[0].text.String(), "Am");
    EXPECT_EQ(import->markers[1].tick, 384);
    EXPECT_STREQ(import->markers[1].text.String(), "G7");
    EXPECT_EQ(import->markers[2].tick, 192);
    EXPECT_STREQ(import->markers[2].text.String(), "Verse");
    ASSERT_EQ(import->tracks.Count(), 1);
    // The note keeps its tick and pitch, so the system exclusive event was passed over in full and
    // reading went on at the right byte.
    EXPECT_EQ(notesOf(*import->tracks.First()), (std::vector<std::string>{"384+0 60 90"}));
    EXPECT_TRUE(import->messages.IsEmpty()) << import->messages.String();
}

// "record: tick controller value" of every kept change, records in order.
std::vector<std::string> controllersOf(const MIDIFileImport& import)
{
    // Changes are labelled with the record's index and not its channel, since two records can
    // share a channel.
    std::vector<std::string> changes;
    for (int32 i = 0; i < import.tracks.Count(); ++i) {
        for (const MIDIImportController& change : import.tracks.ItemAt(i)->controllers) {
            changes.push_back(std::to_string(i) + ": " + std::to_string(change.tick) + " "
                + std::to_string(change.controller) + " " + std::to_string(change.value));
        }
    }
    return changes;
}

// Controller changes and bends join the record a note of their channel joins, and make none.
TEST(MIDIFileImport, ControllerChangesJoinTheRecordsOfTheirChannels)
{
    struct Case {
        const char* name;
        Lines csv;
        std::vector<std::string> records;
        std::vector<std::string> changes;
    };
    // Controllers 0, 6, 101 and 74 are missing from the first expected list: they are read and
    // dropped. The pitch wheel is kept as controller 128, one above the highest real number, with
    // its full range of 0 to 16383. Order is that of the file, not of time: in the third case the
    // later chunk's change at tick 5 follows the one at 500. In the second case channel 4 becomes
    // record 0 because its note comes first, although the change on channel 3 was read before.
    const std::vector<Case> cases = {
        {"the kept controllers and the wheel, in file order",
            format1({{"0, Title_t, \"Keys\"", "0, Control_c, 0, 7, 100", "0, Control_c, 0, 0, 1", "0, Control_c, 0, 6, 2",
                "0, Control_c, 0, 101, 0", "0, Note_on_c, 0, 60, 90", "10, Control_c, 0, 64, 127", "20, Pitch_bend_c, 0, 0",
                "30, Control_c, 0, 1, 5", "40, Control_c, 0, 10, 0", "50, Control_c, 0, 11, 80", "60, Control_c, 0, 66, 127",
                "70, Control_c, 0, 67, 127", "80, Control_c, 0, 91, 40", "90, Control_c, 0, 93, 20",
                "95, Control_c, 0, 74, 9", "96, Pitch_bend_c, 0, 16383", "96, Note_off_c, 0, 60, 0"}}),
            {"0:Keys"},
            {"0: 0 7 100", "0: 10 64 127", "0: 20 128 0", "0: 30 1 5", "0: 40 10 0", "0: 50 11 80", "0: 60 66 127",
                "0: 70 67 127", "0: 80 91 40", "0: 90 93 20", "0: 96 128 16383"}},
        // Before the chunk's name and its first note: the record the note makes takes them.
        {"changes before a chunk's first note",
            format1({{"0, Control_c, 3, 7, 50", "0, Control_c, 4, 7, 60", "0, Title_t, \"Bass\"",
                "0, Note_on_c, 4, 40, 90", "0, Note_on_c, 3, 36, 90", "96, Note_off_c, 3, 36, 0", "96, Note_off_c, 4, 40, 0"}}),
            {"4:Bass", "3:Bass"}, {"0: 0 7 60", "1: 0 7 50"}},
        // A chunk of changes alone: on a channel another chunk's notes use they join its first
        // record; on one nothing plays they are dropped, and no empty track appears.
        {"chunks of changes alone",
            format1({{"0, Control_c, 2, 10, 20", "0, Control_c, 9, 7, 70", "500, Pitch_bend_c, 2, 9000"},
                {"0, Title_t, \"Lead\"", "0, Note_on_c, 2, 72, 90", "96, Note_off_c, 2, 72, 0"},
                {"0, Title_t, \"Lead 2\"", "5, Control_c, 2, 11, 99"}}),
            {"2:Lead"}, {"0: 0 10 20", "0: 500 128 9000", "0: 5 11 99"}},
        {"format 0: every change of a channel goes to its record",
            format0({"0, Note_on_c, 0, 60, 90", "0, Note_on_c, 1, 48, 90", "10, Control_c, 1, 7, 30",
                "20, Control_c, 0, 7, 40", "96, Note_off_c, 0, 60, 0", "96, Note_off_c, 1, 48, 0"}),
            {"0:Track", "1:Track"}, {"0: 20 7 40", "1: 10 7 30"}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromCsv(c.csv));
        EXPECT_EQ(recordsOf(*import), c.records) << c.name;
        EXPECT_EQ(controllersOf(*import), c.changes) << c.name;
    }
    // Data bytes above 127 are status bytes taken for data: the loudest value.
    const std::unique_ptr<MIDIFileImport> damaged =
        ImportBytes(MidiFromTrackBodies({"00 90 3C 40 00 B0 07 C0 00 E0 FF 90 10 80 3C 00"}, 96));
    EXPECT_EQ(controllersOf(*damaged), (std::vector<std::string>{"0: 0 7 127", "0: 0 128 16383"}));
}

TEST(MIDIFileImport, ADifferentSecondProgramIsReportedOnce)
{
    // The first program is 0, which is a real program, so the import has to tell it from having
    // met none yet. The change to 24 sets the flag and writes the message; the further switches
    // add nothing, and the record keeps the first program.
    const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromCsv(
        format1({{"0, Program_c, 3, 0", "10, Program_c, 3, 24", "20, Program_c, 3, 0", "30, Program_c, 3, 24"}})));
    ASSERT_EQ(import->tracks.Count(), 1);
    const MIDIImportTrack& track = *import->tracks.First();
    EXPECT_EQ(track.program, 0);
    EXPECT_TRUE(track.multiplePrograms);
    EXPECT_STREQ(import->messages.String(), "Multiple program changes in channel #3!\n");

    // Repeating the same program is no second program, so neither the flag nor a message appears.
    const std::unique_ptr<MIDIFileImport> same = ImportBytes(MidiFromCsv(format1({{"0, Program_c, 3, 5", "10, Program_c, 3, 5"}})));
    EXPECT_FALSE(same->tracks.First()->multiplePrograms);
    EXPECT_TRUE(same->messages.IsEmpty());
}

// Files csvmidi cannot write: damaged events, through raw chunk bodies at 96 a quarter.
TEST(MIDIFileImport, DamagedEventsAreDroppedOrMended)
{
    // Each case brings its own check, because the damage shows in different parts of the import.
    struct Case {
        const char* name;
        std::vector<std::string> bodies;
        std::function<void(const MIDIFileImport&)> check;
    };
    const std::vector<Case> cases = {
        // All the file holds of the second note-on is its note number: it is not read as a
        // note-off of the first.
        {"a note-on cut after its note is dropped", {"00 90 3C 40 60 90 3C"},
            [](const MIDIFileImport& import) {
                // The cut event comes 96 ticks later. Had the missing velocity been read as 0, it
                // would have ended the first note with length 96.
                EXPECT_EQ(notesOf(*import.tracks.First()), (std::vector<std::string>{"0+0 60 64"}));
            }},
        {"notes above 127 are dropped", {"00 90 90 40 00 90 3C 40 10 80 BC 00 10 80 3C 00"},
            [](const MIDIFileImport& import) {
                ASSERT_EQ(import.tracks.Count(), 1);
                // The dropped events still advance the time. Two steps of 16 ticks lie between
                // note-on and note-off, the first of them before the dropped note-off, so the
                // length is 32.
                EXPECT_EQ(notesOf(*import.tracks.First()), (std::vector<std::string>{"0+32 60 64"}));
            }},
        {"a velocity byte above 127 is the loudest", {"00 90 3C C0"},
            [](const MIDIFileImport& import) {
                // C0 is 192 and is capped to 127, so the note is neither lost nor wrapped to
                // another loudness.
                EXPECT_EQ(notesOf(*import.tracks.First()), (std::vector<std::string>{"0+0 60 127"}));
            }},
        {"a program above 127 or cut off is ignored", {"00 C0 C8 00 C0 05 00 C0"},
            [](const MIDIFileImport& import) {
                ASSERT_EQ(import.tracks.Count(), 1);
                // The first value, C8, is skipped and does not count as a program, so 5 is the
                // first one and no second program is reported.
                EXPECT_EQ(import.tracks.First()->program, 5);
                EXPECT_FALSE(import.tracks.First()->multiplePrograms);
            }},
        {"an empty tempo meta keeps the tempo in force", {"00 FF 51 03 07 A1 20 00 FF 51 00"},
            [](const MIDIFileImport& import) {
                EXPECT_FLOAT_EQ(import.tempo, 120.0f);
                // A meta without data bytes reads as 0 microseconds. A tempo computed from that
                // would divide by zero, so it is reported and the value before it stays.
                EXPECT_TRUE(import.messages.Contains("Tempo of 0 microseconds per quarter note ignored.")) << import.messages.String();
                EXPECT_TRUE(import.IsValid());
            }},
        {"a tempo meta of zeros keeps the default", {"00 FF 51 03 00 00 00"},
            [](const MIDIFileImport& import) { EXPECT_FLOAT_EQ(import.tempo, 120.0f); }},
        {"a signature exponent of 40 gives denominator 0", {"00 FF 58 04 03 28 18 08"},
            [](const MIDIFileImport& import) {
                // The numerator is kept although the denominator, 2 to the power of 40, does not
                // fit and becomes 0.
                EXPECT_EQ(import.numerator, 3);
                EXPECT_EQ(import.denominator, 0);
            }},
        {"a signature exponent of 7 gives 128", {"00 FF 58 04 05 07 18 08"},
            [](const MIDIFileImport& import) { EXPECT_EQ(import.denominator, 128); }},
        {"a marker of one zero byte has an empty text", {"00 FF 06 01 00"},
            [](const MIDIFileImport& import) {
                // The marker itself stays in the list; only its text ends at the zero byte.
                ASSERT_EQ(import.markers.Count(), 1);
                EXPECT_TRUE(import.markers[0].text.IsEmpty());
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromTrackBodies(c.bodies, 96));
        // Calling an empty std::function throws, so a case without a check only has to import.
        if (c.check)
            c.check(*import);
    }
}

TEST(MIDIFileImport, TicksBeyondTheInt32RangeSaturate)
{
    // Nine empty text metas of 2^28 - 1 ticks each put the note-off past 2^31 ticks.
    std::string body = "00 90 3C 40 ";
    // FF FF FF 7F is the largest delta time a MIDI file can write. Eight of them reach
    // 2,147,483,640, just short of INT32_MAX, and the ninth goes past it.
    for (int i = 0; i < 9; ++i)
        body += "FF FF FF 7F FF 01 00 ";
    body += "00 80 3C 00";
    // A division of 1 makes each tick a quarter, so the conversion to 256 units a quarter grows
    // the numbers further instead of shrinking them.
    const std::unique_ptr<MIDIFileImport> import = ClassifiedImport(MidiFromTrackBodies({body}, 1));
    ASSERT_EQ(import->tracks.Count(), 1);
    // A 32-bit sum would wrap to a negative length here; the expected value is the cap.
    EXPECT_EQ(import->tracks.First()->notes[0].length, INT32_MAX);
    EXPECT_EQ(import->length, INT32_MAX);
    // The end in 256 ticks a quarter saturates too; its quarter is the last whole one.
    EXPECT_EQ(import->tracks.First()->endQuarter, INT32_MAX - 255);
}

TEST(MIDIFileImport, MessagesStopAfter64KiB)
{
    // Every data byte without a running status is one error of 25 characters.
    std::string body;
    // Each pair is a delta time of 0 and a lone data byte. 5000 errors come to at least 125,000
    // characters, well past the limit.
    for (int i = 0; i < 5000; ++i)
        body += "00 3C ";
    const std::unique_ptr<MIDIFileImport> import = ImportBytes(MidiFromTrackBodies({body}, 96));
    const std::string messages = import->messages.String();
    // The closing line has 31 characters and may stand behind the limit, and a message is not cut
    // in the middle, so the size is checked with 40 characters to spare on both sides.
    EXPECT_LE(messages.size(), size_t(MIDIFileImport::kMaxMessagesLength) + 40);
    EXPECT_GT(messages.size(), size_t(MIDIFileImport::kMaxMessagesLength) - 40);
    EXPECT_EQ(messages.substr(0, 25), "unexpected running status");
    const std::string last = "Further messages were dropped.\n";
    // Sizes are unsigned: with a shorter text the subtraction below would wrap and substr would
    // throw.
    ASSERT_GT(messages.size(), last.size());
    EXPECT_EQ(messages.substr(messages.size() - last.size()), last);
}

TEST(MIDIFileImport, FilesThatCannotBeReadLeaveTheImportAsItWas)
{
    testing_support::TempFolder folder;
    const std::string good = MidiFromCsv(format1({{"0, Note_on_c, 0, 60, 90", "10, Note_off_c, 0, 60, 0"}}));
    testing_support::WriteFile(folder / "good.mid", good);
    testing_support::WriteFile(folder / "empty.mid", "");
    // A valid file padded past 64 MiB: the size alone refuses it (the padding is sparse).
    testing_support::WriteFile(folder / "huge.mid", good);
    // Growing the file to one byte over the limit tests the limit itself. Its start is still a
    // valid import, so the refusal cannot come from the contents.
    ASSERT_EQ(truncate((folder / "huge.mid").c_str(), MIDIFileImport::kMaxFileSize + 1), 0);

    // The same bytes load from the same folder, which shows that the refusals below are due to the
    // files and not to the folder or the path.
    MIDIFileImport loaded((folder / "good.mid").c_str());
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded.tracks.Count(), 1);
    for (const char* name : {"empty.mid", "huge.mid", "missing.mid"}) {
        // A new import for each name, so the values checked are its initial ones and nothing is
        // left from the file before.
        MIDIFileImport import;
        EXPECT_EQ(import.Load((folder / name).c_str()), P_ERROR) << name;
        EXPECT_FALSE(import.IsValid()) << name;
        EXPECT_TRUE(import.tracks.IsEmpty()) << name;
        EXPECT_FLOAT_EQ(import.tempo, 120.0f) << name;
    }
    // The folder itself is no file.
    MIDIFileImport folderImport(folder.Path().c_str());
    // Linux lets a folder be opened for reading and fails only at the read, so a successful open
    // is not enough to accept a path.
    EXPECT_FALSE(folderImport.IsValid());
}

TEST(MIDIFileImport, ImportsOnSeveralThreadsLoadAtOnce)
{
    // The file makes the import use its messages, a tempo change, two records and both kinds of
    // text, so state shared between imports would show in the summaries.
    const std::string bytes = MidiFromCsv(format1({{"0, Title_t, \"A\"", "0, Note_on_c, 0, 60, 90", "0, Program_c, 0, 1",
        "5, Program_c, 0, 2", "96, Note_off_c, 0, 60, 0"},
        {"0, Tempo, 400000", "0, Note_on_c, 9, 36, 90", "48, Note_off_c, 9, 36, 0"}}));
    const std::unique_ptr<MIDIFileImport> alone = ClassifiedImport(bytes);
    const auto summaryOf = [](const MIDIFileImport& import) {
        std::vector<std::string> summary = recordsOf(import);
        for (const MIDIImportTrack* track : import.tracks) {
            const std::vector<std::string> notes = notesOf(*track);
            summary.insert(summary.end(), notes.begin(), notes.end());
            summary.push_back(track->kindText.String());
        }
        summary.push_back(std::to_string(import.tempo) + " " + import.messages.String());
        return summary;
    };
    // Taken from an import that ran before any thread was started, so it cannot be disturbed by
    // them.
    const std::vector<std::string> expected = summaryOf(*alone);
    // Sized before the threads start and not resized later, so each thread can write its own
    // element without a lock.
    std::vector<std::vector<std::string>> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run. The
        // rest is captured by reference and outlives them, as they are joined below.
        threads.emplace_back([&, i] {
            for (int round = 0; round < 50; ++round)
                results[i] = summaryOf(*ClassifiedImport(bytes));
        });
    }
    // The results may be read only after all threads are joined; until then an element can still
    // be written.
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<std::string>& result : results)
        EXPECT_EQ(result, expected);
}

TEST(MIDIFileImport, ClearEmptiesTracksMarkersAndMessages)
{
    MIDIFileImport import;
    // Tempo, signature, marker and the two programs all move the import away from its defaults, so
    // the checks below can tell cleared values from untouched ones.
    const std::string bytes = MidiFromCsv(format1({{"0, Tempo, 400000", "0, Marker_t, \"A\"", "0, Time_signature, 3, 2, 24, 8",
        "0, Program_c, 0, 1", "1, Program_c, 0, 2", "2, Note_on_c, 0, 60, 90"}}));
    import.LoadFromMemory(reinterpret_cast<const uint8*>(bytes.data()), int64(bytes.size()));
    // Without a message here, finding the messages empty afterwards would prove nothing.
    ASSERT_FALSE(import.messages.IsEmpty());
    import.Load(nullptr);
    EXPECT_TRUE(import.tracks.IsEmpty());
    EXPECT_TRUE(import.markers.IsEmpty());
    EXPECT_TRUE(import.messages.IsEmpty());
    // Clearing goes back to the defaults of 120 and 4/4, not to zero; the file had set 150 and
    // 3/4.
    EXPECT_FLOAT_EQ(import.tempo, 120.0f);
    EXPECT_EQ(import.numerator, 4);
    EXPECT_EQ(import.denominator, 4);
    EXPECT_EQ(import.length, 0);
}

} // namespace
