// The 'MIDf' cache record of a MIDI import: its sizes, the compact and full note forms, round
// trips, and records from disk that are cut short, forged or hold impossible notes.
#include "music/song/midi/MIDIFileImport.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MidiImportFixtures.h"
#include "core/PBuffer.h"

namespace {

constexpr int32 kHeaderSize = 36;

std::vector<uint8> recordOf(const MIDIFileImport& import)
{
    PBuffer buffer;
    import.WriteCache(buffer);
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

status_t readRecord(const std::vector<uint8>& bytes, MIDIFileImport& import)
{
    PBuffer buffer;
    buffer.SetView(bytes.data(), int32(bytes.size()));
    return import.ReadCache(buffer);
}

MIDIImportTrack* addTrack(MIDIFileImport& import, uint8 channel, const char* name)
{
    auto* track = new MIDIImportTrack;
    track->channel = channel;
    track->name.SetTo(name);
    import.tracks.Add(track);
    return track;
}

void putInt32(std::vector<uint8>& bytes, size_t at, int32 value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(MIDIImportCache, AnImportWithoutTracksTakes36Bytes)
{
    MIDIFileImport import;
    EXPECT_EQ(recordOf(import).size(), size_t(kHeaderSize));
    const std::vector<uint8> bytes = recordOf(import);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "fDIM");
}

TEST(MIDIImportCache, NotesAreCompactWhileTheyFit)
{
    struct Case {
        const char* name;
        int64 tick;
        int32 length;
        int32 noteSize;
    };
    const std::vector<Case> cases = {
        {"early and short", 65535, 16777215, 7},
        {"starting at 65,536", 65536, 10, 15},
        {"lasting 2^24 ticks", 0, 16777216, 15},
        // Its low 32 bits alone would bring it back at tick 5.
        {"a start beyond 32 bits whose low bits are small", (int64(1) << 32) + 5, 10, 15},
        {"a negative start", -5, 10, 15},
    };
    for (const Case& c : cases) {
        MIDIFileImport import;
        MIDIImportTrack* track = addTrack(import, 0, "Lead");
        track->notes.Add(MIDIImportNote{0, 96, 0x90, 60, 100});
        track->notes.Add(MIDIImportNote{c.tick, c.length, 0x90, 62, 90});
        EXPECT_EQ(track->FitsCompact(), c.noteSize == 7) << c.name;
        // The track record: 17 bytes and the name's four characters, then its notes.
        EXPECT_EQ(recordOf(import).size(), size_t(kHeaderSize + 17 + 4 + 2 * c.noteSize)) << c.name;

        MIDIFileImport back;
        ASSERT_EQ(readRecord(recordOf(import), back), P_OK) << c.name;
        ASSERT_EQ(back.tracks.Count(), 1) << c.name;
        const MIDIImportNote& note = back.tracks.First()->notes[1];
        EXPECT_EQ(note.tick, c.tick) << c.name;
        EXPECT_EQ(note.length, c.length) << c.name;
        EXPECT_EQ(recordOf(back), recordOf(import)) << c.name;
    }
    MIDIFileImport empty;
    EXPECT_TRUE(addTrack(empty, 0, "")->FitsCompact());
}

// Long tracks, written in blocks of notes, against the record laid out field by field: the
// notes of each form, the track's fields, and a buffer that already holds bytes.
TEST(MIDIImportCache, LongTracksAreLaidOutNoteByNote)
{
    struct Case {
        const char* name;
        int32 notes;
        int64 firstTick;
        int32 alreadyWritten;
    };
    const std::vector<Case> cases = {
        {"compact, across two blocks", 2500, 0, 0},
        {"full, across two blocks", 2500, 70000, 0},
        {"compact, exactly one block", 1024, 0, 0},
        {"compact, after bytes already in the buffer", 3000, 0, 5},
        {"full, one note", 1, 1 << 20, 0},
    };
    const auto append = [](std::vector<uint8>& bytes, auto value) {
        const auto* raw = reinterpret_cast<const uint8*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof value);
    };
    for (const Case& c : cases) {
        MIDIFileImport import;
        import.division = 480;
        MIDIImportTrack* track = addTrack(import, 3, "Strings");
        for (int32 i = 0; i < c.notes; ++i) {
            track->notes.Add(MIDIImportNote{c.firstTick + i * 7, 100 + (i * 131) % 70000, 0x90, uint8(i % 128),
                uint8((i * 5) % 128)});
        }
        std::vector<uint8> expected = {'f', 'D', 'I', 'M', 1, 0, 0, 0};
        append(expected, import.tempo);
        expected.insert(expected.end(), {import.numerator, import.denominator, import.format, import.trackCount});
        for (const int32 value : {import.division, import.length, import.firstQuarter, import.endQuarter, 1})
            append(expected, value);
        expected.insert(expected.end(), {'t', 'D', 'I', 'M', 1, 0, 0, 0, 3, 0xFF, 0});
        expected.insert(expected.end(), {'S', 't', 'r', 'i', 'n', 'g', 's', 0});
        const bool compact = c.firstTick + int64(c.notes) * 7 < 65536;
        expected.push_back(compact ? 1 : 0);
        append(expected, c.notes);
        for (const MIDIImportNote& note : track->notes) {
            if (compact) {
                append(expected, uint16(note.tick));
                expected.insert(expected.end(),
                    {uint8(note.length), uint8(note.length >> 8), uint8(note.length >> 16)});
            } else {
                append(expected, note.tick);
                append(expected, note.length);
                expected.push_back(note.status);
            }
            expected.insert(expected.end(), {note.note, note.velocity});
        }
        PBuffer buffer;
        for (int32 i = 0; i < c.alreadyWritten; ++i)
            buffer.AddUInt8(uint8(0xA0 + i));
        import.WriteCache(buffer);
        ASSERT_EQ(buffer.Position(), int32(c.alreadyWritten + expected.size())) << c.name;
        for (int32 i = 0; i < c.alreadyWritten; ++i)
            EXPECT_EQ(buffer.Data()[i], uint8(0xA0 + i)) << c.name;
        EXPECT_EQ(std::vector<uint8>(buffer.Data() + c.alreadyWritten, buffer.Data() + buffer.Position()), expected)
            << c.name;
    }
}

TEST(MIDIImportCache, ARoundTripKeepsEveryStoredField)
{
    const std::string bytes = MidiFromCsv({"0, 0, Header, 1, 3, 480", "1, 0, Start_track", "1, 0, Tempo, 600000",
        "1, 0, Time_signature, 3, 3, 24, 8", "1, 0, End_track", "2, 0, Start_track", "2, 0, Title_t, \"Flute\"",
        "2, 0, Program_c, 5, 73", "2, 10, Program_c, 5, 74", "2, 480, Note_on_c, 5, 72, 99",
        "2, 960, Note_off_c, 5, 72, 0", "2, 960, End_track", "3, 0, Start_track", "3, 0, Note_on_c, 9, 36, 127",
        "3, 70000, Note_off_c, 9, 36, 0", "3, 70000, End_track", "0, 0, End_of_file"});
    const std::unique_ptr<MIDIFileImport> import = ClassifiedImport(bytes);
    ASSERT_EQ(import->tracks.Count(), 2);

    MIDIFileImport back;
    ASSERT_EQ(readRecord(recordOf(*import), back), P_OK);
    EXPECT_FLOAT_EQ(back.tempo, 100.0f);
    EXPECT_EQ(back.numerator, 3);
    EXPECT_EQ(back.denominator, 8);
    EXPECT_EQ(back.format, 1);
    EXPECT_EQ(back.trackCount, 3);
    EXPECT_EQ(back.division, 480);
    EXPECT_EQ(back.length, 70000);
    EXPECT_EQ(back.firstQuarter, 0);
    EXPECT_EQ(back.endQuarter, import->endQuarter);
    ASSERT_EQ(back.tracks.Count(), 2);
    const MIDIImportTrack& flute = *back.tracks.First();
    EXPECT_EQ(flute.channel, 5);
    EXPECT_EQ(flute.program, 73);
    EXPECT_TRUE(flute.multiplePrograms);
    EXPECT_STREQ(flute.name.String(), "Flute");
    ASSERT_EQ(flute.notes.Count(), 1);
    EXPECT_EQ(flute.notes[0].tick, 480);
    EXPECT_EQ(flute.notes[0].length, 480);
    EXPECT_EQ(flute.notes[0].note, 72);
    EXPECT_EQ(flute.notes[0].velocity, 99);
    // The statistics are not stored: they come back with ClassifyTracks.
    EXPECT_TRUE(flute.kindText.IsEmpty());
    EXPECT_STREQ(back.tracks.Last()->name.String(), "Track");
    EXPECT_EQ(back.tracks.Last()->program, 0xFF);
    back.ClassifyTracks();
    EXPECT_STREQ(flute.kindText.String(), "Monophonic");
    EXPECT_STREQ(back.tracks.Last()->kindText.String(), "Percussion");
    EXPECT_EQ(recordOf(back), recordOf(*import));
}

TEST(MIDIImportCache, AReadRefusesOtherTagsAndVersions)
{
    MIDIFileImport import;
    addTrack(import, 1, "A");
    const std::vector<uint8> good = recordOf(import);
    struct Case {
        const char* name;
        size_t at;
        int32 value;
    };
    const std::vector<Case> cases = {
        {"record tag", 0, int32('MIDg')},
        {"record version 2", 4, 2},
        {"track tag", kHeaderSize, int32('MIDx')},
        {"track version 2", kHeaderSize + 4, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8> bytes = good;
        putInt32(bytes, c.at, c.value);
        MIDIFileImport back;
        back.tempo = 77.0f;
        EXPECT_EQ(readRecord(bytes, back), P_ERROR) << c.name;
        EXPECT_TRUE(back.tracks.IsEmpty()) << c.name;
        if (c.at < kHeaderSize) {
            EXPECT_FLOAT_EQ(back.tempo, 77.0f) << c.name << ": nothing changes";
        }
    }
}

TEST(MIDIImportCache, ARecordOfTheHeaderFieldsAloneHasNoTracks)
{
    MIDIFileImport import;
    import.division = 96;
    std::vector<uint8> bytes = recordOf(import);
    bytes.resize(32);
    MIDIFileImport back;
    addTrack(back, 0, "old");
    EXPECT_EQ(readRecord(bytes, back), P_OK);
    EXPECT_TRUE(back.tracks.IsEmpty());
    EXPECT_EQ(back.division, 96);

    // Cut inside the fields: what is missing reads as 0.
    bytes.resize(14);
    MIDIFileImport cut;
    EXPECT_EQ(readRecord(bytes, cut), P_OK);
    EXPECT_EQ(cut.numerator, 4);
    EXPECT_EQ(cut.denominator, 4);
    EXPECT_EQ(cut.format, 0);
    EXPECT_EQ(cut.division, 0);
    EXPECT_FALSE(cut.IsValid());
}

TEST(MIDIImportCache, CountsBeyondTheBytesLeftFailBeforeAnythingIsAllocated)
{
    MIDIFileImport import;
    addTrack(import, 2, "Bass")->notes.Add(MIDIImportNote{0, 10, 0x90, 40, 80});
    const std::vector<uint8> good = recordOf(import);
    const size_t noteCountAt = kHeaderSize + 4 + 4 + 3 + 5 + 1;

    std::vector<uint8> manyTracks(good.begin(), good.begin() + 40);
    putInt32(manyTracks, 32, 0x7FFFFFFF);
    MIDIFileImport back;
    EXPECT_EQ(readRecord(manyTracks, back), P_ERROR);
    EXPECT_TRUE(back.tracks.IsEmpty());

    struct Case {
        const char* name;
        int32 count;
    };
    for (const Case& c : std::vector<Case>{{"2^31 - 1 notes", 0x7FFFFFFF}, {"two notes in the room of one", 2}, {"-1 notes", -1}}) {
        std::vector<uint8> bytes = good;
        putInt32(bytes, noteCountAt, c.count);
        MIDIFileImport forged;
        EXPECT_EQ(readRecord(bytes, forged), P_ERROR) << c.name;
        EXPECT_TRUE(forged.tracks.IsEmpty()) << c.name;
    }
    // A full-form note takes 15 bytes: the compact room of two of them is not enough.
    std::vector<uint8> full = good;
    full[noteCountAt - 1] = 0;
    MIDIFileImport fullForm;
    EXPECT_EQ(readRecord(full, fullForm), P_ERROR);
}

TEST(MIDIImportCache, NotesNoMIDIFileHoldsFailTheRead)
{
    // One compact note (7 bytes: start, length, note, velocity) and one full one (15 bytes:
    // start, length, status, note, velocity).
    const auto recordWithNoteAt = [](int64 tick) {
        MIDIFileImport import;
        addTrack(import, 3, "")->notes.Add(MIDIImportNote{tick, 10, 0x90, 60, 100});
        return recordOf(import);
    };
    const std::vector<uint8> compact = recordWithNoteAt(0);
    const std::vector<uint8> full = recordWithNoteAt(70000);
    const size_t trackAt = kHeaderSize;
    const size_t noteAt = trackAt + 17;
    struct Case {
        const char* name;
        const std::vector<uint8>* record;
        size_t at;
        uint8 value;
    };
    const std::vector<Case> cases = {
        {"channel 16", &compact, trackAt + 8, 16},
        {"compact note 128", &compact, noteAt + 5, 128},
        {"compact velocity 128", &compact, noteAt + 6, 128},
        {"status 0x80", &full, noteAt + 12, 0x80},
        {"note 128", &full, noteAt + 13, 128},
        {"velocity 255", &full, noteAt + 14, 255},
    };
    for (const std::vector<uint8>* intact : {&compact, &full}) {
        MIDIFileImport back;
        EXPECT_EQ(readRecord(*intact, back), P_OK);
    }
    for (const Case& c : cases) {
        std::vector<uint8> bytes = *c.record;
        bytes[c.at] = c.value;
        MIDIFileImport back;
        EXPECT_EQ(readRecord(bytes, back), P_ERROR) << c.name;
        EXPECT_TRUE(back.tracks.IsEmpty()) << c.name;
    }
}

TEST(MIDIImportCache, TheTracksBeforeABrokenOneStay)
{
    MIDIFileImport import;
    addTrack(import, 0, "First");
    addTrack(import, 1, "Second");
    std::vector<uint8> bytes = recordOf(import);
    const size_t secondAt = kHeaderSize + 17 + 5;
    putInt32(bytes, secondAt, 0);
    MIDIFileImport back;
    EXPECT_EQ(readRecord(bytes, back), P_ERROR);
    ASSERT_EQ(back.tracks.Count(), 1);
    EXPECT_STREQ(back.tracks.First()->name.String(), "First");
}

} // namespace
