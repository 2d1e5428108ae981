// The 'MIDf' cache record of a MIDI import: its sizes, the compact and full forms of notes and
// controller changes, the tempo and signature lists, round trips, records of the first
// version, and records from disk that are cut short, forged or hold impossible notes,
// changes or lists.
#include "music/song/midi/MIDIFileImport.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MidiImportFixtures.h"
#include "core/PBuffer.h"

namespace {

// The header fields and the three counts of an import without changes; its first track
// record starts there.
constexpr int32 kHeaderSize = 44;
// These offsets count from the start of a version 2 record: tag and version (8 bytes), tempo (4),
// four one-byte fields and four int32 fields make 32. The last two hold only while the lists
// before them are empty: one tempo change would push the signature count from 36 to 48.
constexpr size_t kTempoCountAt = 32;
constexpr size_t kSignatureCountAt = 36;
constexpr size_t kTrackCountAt = 40;
// A track record of no name, notes or changes.
constexpr int32 kTrackRecordSize = 22;

// Position() after the write is the record's length, as the buffer starts out empty. The bytes are
// copied into the vector because the buffer ends with this function.
std::vector<uint8> recordOf(const MIDIFileImport& import)
{
    PBuffer buffer;
    import.WriteCache(buffer);
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// The import is the caller's and is not reset here, so a test can fill it beforehand and see what
// a read replaces and what it leaves alone.
status_t readRecord(const std::vector<uint8>& bytes, MIDIFileImport& import)
{
    PBuffer buffer;
    buffer.SetView(bytes.data(), int32(bytes.size()));
    return import.ReadCache(buffer);
}

// The track is in the import before the caller fills it through the returned pointer. The program
// is left at its default, 0xFF, which the records laid out by hand below expect.
MIDIImportTrack* addTrack(MIDIFileImport& import, uint8 channel, const char* name)
{
    auto* track = new MIDIImportTrack;
    track->channel = channel;
    track->name.SetTo(name);
    import.tracks.Add(track);
    return track;
}

// Writes in the machine's byte order, like the append helpers below. There is no bounds check: at
// + 4 must not exceed bytes.size().
void putInt32(std::vector<uint8>& bytes, size_t at, int32 value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(MIDIImportCache, AnImportWithoutTracksTakes44Bytes)
{
    MIDIFileImport import;
    EXPECT_EQ(recordOf(import).size(), size_t(kHeaderSize));
    const std::vector<uint8> bytes = recordOf(import);
    // The tag is the int32 'MIDf' stored low byte first, so its characters appear reversed in the
    // bytes.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "fDIM");
}

TEST(MIDIImportCache, NotesAreCompactWhileTheyFit)
{
    struct Case {
        const char* name;
        int64 tick;
        int32 length;
        // Bytes for each note of the track. Compact: start 2, length 3, note 1, velocity 1, which
        // is 7. Full: start 8, length 4, status 1, note 1, velocity 1, which is 15.
        int32 noteSize;
    };
    // The first case sits on both compact limits at once: 65535 is the largest start two bytes
    // hold, 16777215 (2^24 - 1) the largest length three bytes hold. The next two go one past each
    // limit separately.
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
        // This note would fit the compact form in every case. The form belongs to the whole track,
        // so one note that does not fit makes both take 15 bytes: 44 + 22 + 4 + 30 = 100 bytes,
        // against 84 when both are compact.
        track->notes.Add(MIDIImportNote{0, 96, 0x90, 60, 100});
        track->notes.Add(MIDIImportNote{c.tick, c.length, 0x90, 62, 90});
        EXPECT_EQ(track->FitsCompact(), c.noteSize == 7) << c.name;
        // The track record: 22 bytes and the name's four characters, then its notes.
        EXPECT_EQ(recordOf(import).size(), size_t(kHeaderSize + kTrackRecordSize + 4 + 2 * c.noteSize)) << c.name;

        MIDIFileImport back;
        ASSERT_EQ(readRecord(recordOf(import), back), P_OK) << c.name;
        ASSERT_EQ(back.tracks.Count(), 1) << c.name;
        const MIDIImportNote& note = back.tracks.First()->notes[1];
        EXPECT_EQ(note.tick, c.tick) << c.name;
        EXPECT_EQ(note.length, c.length) << c.name;
        // Writing the read import again and comparing the bytes covers the stored fields that are
        // not checked one by one.
        EXPECT_EQ(recordOf(back), recordOf(import)) << c.name;
    }
    MIDIFileImport empty;
    // A track without notes counts as compact, which is why empty lists carry the form byte 1 in
    // the layouts below.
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
        // Bytes put into the buffer before the record. With 5 of them the record starts at an odd
        // offset, and it must follow them without overwriting any.
        int32 alreadyWritten;
    };
    const std::vector<Case> cases = {
        {"compact, across two blocks", 2500, 0, 0},
        {"full, across two blocks", 2500, 70000, 0},
        {"compact, exactly one block", 1024, 0, 0},
        {"compact, after bytes already in the buffer", 3000, 0, 5},
        {"full, one note", 1, 1 << 20, 0},
    };
    // The type of the argument decides how many bytes are appended: a plain 0 adds four, uint16
    // two, int64 eight. A changed type or a dropped cast at a call therefore changes the expected
    // layout.
    const auto append = [](std::vector<uint8>& bytes, auto value) {
        const auto* raw = reinterpret_cast<const uint8*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof value);
    };
    for (const Case& c : cases) {
        MIDIFileImport import;
        import.division = 480;
        MIDIImportTrack* track = addTrack(import, 3, "Strings");
        for (int32 i = 0; i < c.notes; ++i) {
            // Lengths pass 65535 so that the third length byte is used: note 500 lasts 100 + 65500
            // = 65600 ticks, stored as 0x40, 0x00, 0x01. The longest possible, 70099, still fits
            // three bytes, so the start tick alone decides the form.
            track->notes.Add(MIDIImportNote{c.firstTick + i * 7, 100 + (i * 131) % 70000, 0x90, uint8(i % 128),
                uint8((i * 5) % 128)});
        }
        // The expected bytes are built by hand rather than with the writer, so a change of layout
        // shows up here even if reader and writer change together. The 2 is the low byte of the
        // int32 version.
        std::vector<uint8> expected = {'f', 'D', 'I', 'M', 2, 0, 0, 0};
        append(expected, import.tempo);
        expected.insert(expected.end(), {import.numerator, import.denominator, import.format, import.trackCount});
        // The last three values are the counts of tempo changes, signature changes and tracks.
        for (const int32 value : {import.division, import.length, import.firstQuarter, import.endQuarter, 0, 0, 1})
            append(expected, value);
        // After the track's tag and version come channel 3, program 0xFF (none set) and 0 for
        // multiplePrograms. The name that follows ends with a zero byte and has no length field.
        expected.insert(expected.end(), {'t', 'D', 'I', 'M', 2, 0, 0, 0, 3, 0xFF, 0});
        expected.insert(expected.end(), {'S', 't', 'r', 'i', 'n', 'g', 's', 0});
        // Worked out from the ticks instead of by FitsCompact, to stay independent of the code
        // under test. The bound is one step past the last start: 2500 notes from tick 0 give
        // 17500, while the last one starts at 17493. No case falls between the two.
        const bool compact = c.firstTick + int64(c.notes) * 7 < 65536;
        expected.push_back(compact ? 1 : 0);
        append(expected, c.notes);
        for (const MIDIImportNote& note : track->notes) {
            if (compact) {
                // The compact form has no status byte; the full form stores it after the length.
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
        // No controller changes: an empty list in the compact form.
        expected.push_back(1);
        append(expected, 0);
        PBuffer buffer;
        for (int32 i = 0; i < c.alreadyWritten; ++i)
            buffer.AddUInt8(uint8(0xA0 + i));
        import.WriteCache(buffer);
        // Position() counts from the start of the buffer, so the bytes written earlier are part of
        // the sum.
        ASSERT_EQ(buffer.Position(), int32(c.alreadyWritten + expected.size())) << c.name;
        for (int32 i = 0; i < c.alreadyWritten; ++i)
            EXPECT_EQ(buffer.Data()[i], uint8(0xA0 + i)) << c.name;
        EXPECT_EQ(std::vector<uint8>(buffer.Data() + c.alreadyWritten, buffer.Data() + buffer.Position()), expected)
            << c.name;
    }
}

// Tempo and signature changes, and controller changes of both forms, against the record laid
// out field by field.
TEST(MIDIImportCache, ChangesAndControllersAreLaidOutInOrder)
{
    const auto append = [](std::vector<uint8>& bytes, auto value) {
        const auto* raw = reinterpret_cast<const uint8*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof value);
    };
    // The last tick a compact controller change can hold, and the first that needs the full form.
    // The rest of the import is the same in both passes.
    for (const int64 lastTick : {int64(65535), int64(65536)}) {
        MIDIFileImport import;
        import.division = 96;
        import.tempoChanges.Add(MIDIImportTempo{0, 400000});
        import.tempoChanges.Add(MIDIImportTempo{960, 900000});
        import.signatureChanges.Add(MIDIImportSignature{384, 3, 4});
        MIDIImportTrack* track = addTrack(import, 1, "");
        track->controllers.Add(MIDIImportController{0, 7, 100});
        // The later change decides the form for the whole list, including the one at tick 0. 16383
        // is the largest value of a 14-bit pitch bend.
        track->controllers.Add(MIDIImportController{lastTick, kMIDIImportPitchBend, 16383});
        const bool compact = lastTick < 65536;
        EXPECT_EQ(track->ControllersFitCompact(), compact);

        std::vector<uint8> expected = {'f', 'D', 'I', 'M', 2, 0, 0, 0};
        append(expected, import.tempo);
        // Signature 4/4, format 0 and track count 0 are the defaults of a new import. The track
        // count here is a field of its own and does not follow the number of tracks added.
        expected.insert(expected.end(), {4, 4, 0, 0});
        for (const int32 value : {96, 0, 0, 0, 2})
            append(expected, value);
        // A tempo change takes 12 bytes, an int64 tick and an int32 of microseconds. A signature
        // change takes 10, a tick and two single bytes.
        for (const MIDIImportTempo& change : import.tempoChanges) {
            append(expected, change.tick);
            append(expected, change.microsecondsPerQuarter);
        }
        append(expected, 1);
        append(expected, int64(384));
        expected.insert(expected.end(), {3, 4});
        append(expected, 1);
        // Channel 1, program 0xFF, no multiple programs, an empty name of one zero byte, then form
        // 1 for the empty note list. Notes and controller changes have separate form bytes, so the
        // notes stay compact when the changes do not.
        expected.insert(expected.end(), {'t', 'D', 'I', 'M', 2, 0, 0, 0, 1, 0xFF, 0, 0, 1});
        append(expected, 0);
        expected.push_back(compact ? 1 : 0);
        append(expected, 2);
        // A change takes 2 + 1 + 2 = 5 bytes when compact and 8 + 1 + 2 = 11 in full, so the
        // record is 110 or 122 bytes long.
        for (const MIDIImportController& change : track->controllers) {
            if (compact)
                append(expected, uint16(change.tick));
            else
                append(expected, change.tick);
            expected.push_back(change.controller);
            append(expected, change.value);
        }
        EXPECT_EQ(recordOf(import), expected) << lastTick;
        // CacheSize must agree to the byte with what WriteCache produces, in both forms.
        EXPECT_EQ(int64(expected.size()), import.CacheSize());

        MIDIFileImport back;
        ASSERT_EQ(readRecord(expected, back), P_OK);
        ASSERT_EQ(back.tempoChanges.Count(), 2);
        EXPECT_EQ(back.tempoChanges[1].tick, 960);
        EXPECT_EQ(back.tempoChanges[1].microsecondsPerQuarter, 900000);
        ASSERT_EQ(back.signatureChanges.Count(), 1);
        EXPECT_EQ(back.signatureChanges[0].numerator, 3);
        ASSERT_EQ(back.tracks.Count(), 1);
        ASSERT_EQ(back.tracks.First()->controllers.Count(), 2);
        EXPECT_EQ(back.tracks.First()->controllers[1].tick, lastTick);
        EXPECT_EQ(back.tracks.First()->controllers[1].value, 16383);
        EXPECT_EQ(recordOf(back), expected);
    }
}

// A record the build before this one wrote: no change lists, tracks without controller
// changes. It reads as a file of one tempo and signature.
TEST(MIDIImportCache, ARecordOfTheFirstVersionStillReads)
{
    const auto append = [](std::vector<uint8>& bytes, auto value) {
        const auto* raw = reinterpret_cast<const uint8*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof value);
    };
    std::vector<uint8> old = {'f', 'D', 'I', 'M', 1, 0, 0, 0};
    append(old, 90.0f);
    old.insert(old.end(), {3, 4, 1, 2});
    // Division, length, firstQuarter, endQuarter and the track count. In version 1 the track count
    // follows endQuarter directly, at byte 32, so this header takes 36 bytes instead of 44.
    for (const int32 value : {480, 960, 0, 512, 1})
        append(old, value);
    old.insert(old.end(), {'t', 'D', 'I', 'M', 1, 0, 0, 0, 2, 5, 0, 'P', 0, 1});
    append(old, 1);
    append(old, uint16(480));
    // The length in three bytes, low byte first: 0x0001E0 is 480. Then note 60 and velocity 100.
    // The record ends here, without a controller list.
    old.insert(old.end(), {0xE0, 0x01, 0x00, 60, 100});

    MIDIFileImport back;
    // An old record has no tempo list to replace this one with, so the read has to clear it
    // itself; otherwise a reused import would keep a tempo from elsewhere.
    back.tempoChanges.Add(MIDIImportTempo{0, 300000});
    ASSERT_EQ(readRecord(old, back), P_OK);
    EXPECT_FLOAT_EQ(back.tempo, 90.0f);
    EXPECT_EQ(back.numerator, 3);
    EXPECT_EQ(back.division, 480);
    EXPECT_TRUE(back.tempoChanges.IsEmpty());
    EXPECT_TRUE(back.signatureChanges.IsEmpty());
    ASSERT_EQ(back.tracks.Count(), 1);
    const MIDIImportTrack& track = *back.tracks.First();
    EXPECT_EQ(track.program, 5);
    EXPECT_STREQ(track.name.String(), "P");
    ASSERT_EQ(track.notes.Count(), 1);
    EXPECT_EQ(track.notes[0].tick, 480);
    EXPECT_EQ(track.notes[0].length, 480);
    EXPECT_TRUE(track.controllers.IsEmpty());

    // A version-1 track inside a record of version 2 is no record this build wrote.
    std::vector<uint8> mixed = old;
    // Only the version's low byte changes. In the version 2 layout byte 32 holds the tempo count,
    // so the old track count of 1 is read there and the fields after it no longer line up.
    mixed[4] = 2;
    MIDIFileImport refused;
    EXPECT_EQ(readRecord(mixed, refused), P_ERROR);
}

TEST(MIDIImportCache, ARoundTripKeepsEveryStoredField)
{
    // The expected values follow from these events. 600000 microseconds per quarter are 60000000 /
    // 600000 = 100 beats per minute. The signature's second number is a power of two, so 3, 3
    // means 3/8. The second program change on channel 5 sets multiplePrograms while the first
    // program, 73, is kept. The first track has no notes and yields no import track, hence two
    // tracks beside a trackCount of 3.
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
    // The reference flute still points into back, so the check below sees the text only if
    // ClassifyTracks updates the track objects in place.
    back.ClassifyTracks();
    EXPECT_STREQ(flute.kindText.String(), "Monophonic");
    EXPECT_STREQ(back.tracks.Last()->kindText.String(), "Percussion");
    // Both imports are classified by now, and the records still match.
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
    // Each case overwrites a whole four-byte field. Versions 1 and 2 are the ones that read, so 0
    // and 3 lie just outside on either side.
    const std::vector<Case> cases = {
        {"record tag", 0, int32('MIDg')},
        {"record version 3", 4, 3},
        {"record version 0", 4, 0},
        {"track tag", kHeaderSize, int32('MIDx')},
        {"track version 3", kHeaderSize + 4, 3},
        {"track version 1 in a record of version 2", kHeaderSize + 4, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8> bytes = good;
        putInt32(bytes, c.at, c.value);
        MIDIFileImport back;
        // A value no record here holds, to show whether the read touched the fields. Tag and
        // version of the record must be checked before anything is stored; a fault in a track is
        // found after the header fields are read, so the tempo is not compared there.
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
    // 32 bytes end right after endQuarter, before the first count. Missing counts read as 0, so
    // this is a complete import without tracks and not an error.
    bytes.resize(32);
    MIDIFileImport back;
    // A successful read replaces the tracks, even when the record brings none.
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
    // Tag, version, three single-byte fields, "Bass" with its zero byte, and the form byte: 44 +
    // 17 = 61. The controller count is past the note count, one compact note and a form byte, at
    // 73. It is the last field of this 77-byte record.
    const size_t noteCountAt = kHeaderSize + 4 + 4 + 3 + 5 + 1;
    const size_t controllerCountAt = noteCountAt + 4 + 7 + 1;

    for (const size_t countAt : {kTempoCountAt, kSignatureCountAt, kTrackCountAt}) {
        std::vector<uint8> manyTracks(good.begin(), good.begin() + 48);
        // 2^31 - 1 entries of several bytes each come to more than an int32 holds, so a size check
        // that multiplies in 32 bits could wrap and let the count pass.
        putInt32(manyTracks, countAt, 0x7FFFFFFF);
        MIDIFileImport back;
        EXPECT_EQ(readRecord(manyTracks, back), P_ERROR) << countAt;
        EXPECT_TRUE(back.tracks.IsEmpty()) << countAt;
        EXPECT_TRUE(back.tempoChanges.IsEmpty()) << countAt;
    }
    // No bytes follow this count, so even a single change is too many. -1 has to be refused as
    // well, although it is less than any number of bytes left.
    for (const int32 count : {0x7FFFFFFF, 1, -1}) {
        std::vector<uint8> bytes = good;
        putInt32(bytes, controllerCountAt, count);
        MIDIFileImport forged;
        EXPECT_EQ(readRecord(bytes, forged), P_ERROR) << count << " controller changes";
        EXPECT_TRUE(forged.tracks.IsEmpty()) << count << " controller changes";
    }

    struct Case {
        const char* name;
        int32 count;
    };
    // After the note count come 12 bytes, 7 for the note and 5 for the empty controller list. Two
    // compact notes need 14, so the count is refused although it exceeds the notes present by just
    // one.
    for (const Case& c : std::vector<Case>{{"2^31 - 1 notes", 0x7FFFFFFF}, {"two notes in the room of one", 2}, {"-1 notes", -1}}) {
        std::vector<uint8> bytes = good;
        putInt32(bytes, noteCountAt, c.count);
        MIDIFileImport forged;
        EXPECT_EQ(readRecord(bytes, forged), P_ERROR) << c.name;
        EXPECT_TRUE(forged.tracks.IsEmpty()) << c.name;
    }
    // A full-form note takes 15 bytes: the compact room of two of them is not enough.
    std::vector<uint8> full = good;
    // This is the form byte, and 0 marks the notes as full. The count of one then asks for 15
    // bytes where 12 are left.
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
    // Two tempos (at ticks 4 and 8, of 0x0F0000 microseconds) and, after the compact note, a
    // volume change and a pitch bend.
    const std::vector<uint8> withChanges = [] {
        MIDIFileImport import;
        import.tempoChanges.Add(MIDIImportTempo{4, 0x0F0000});
        import.tempoChanges.Add(MIDIImportTempo{8, 0x0F0000});
        MIDIImportTrack* track = addTrack(import, 3, "");
        track->notes.Add(MIDIImportNote{0, 10, 0x90, 60, 100});
        track->controllers.Add(MIDIImportController{0, 7, 90});
        track->controllers.Add(MIDIImportController{0, kMIDIImportPitchBend, 0x3FFF});
        std::vector<uint8> bytes = recordOf(import);
        return bytes;
    }();
    const size_t trackAt = kHeaderSize;
    // With an empty name, the track's fields up to and including the note count take 4 + 4 + 3 + 1
    // + 1 + 4 = 17 bytes.
    const size_t noteAt = trackAt + 17;
    // In the record with changes, after its two tempos and the compact note: the form, the
    // count, then tick, controller and value.
    const size_t changeAt = noteAt + 2 * 12 + 7 + 5;
    struct Case {
        const char* name;
        // Points to one of the vectors above, which must outlive the cases. The loop copies the
        // record before changing it.
        const std::vector<uint8>* record;
        size_t at;
        uint8 value;
    };
    // One byte is replaced per case, so the intact values are chosen to make that enough. 0x0F0000
    // has a single nonzero byte, its third, and clearing it gives a tempo of 0. Offsets past
    // kTempoCountAt + 4 count through 12-byte tempos: the second starts at + 12, the first one's
    // microseconds at + 8.
    const std::vector<Case> cases = {
        {"channel 16", &compact, trackAt + 8, 16},
        {"compact note 128", &compact, noteAt + 5, 128},
        {"compact velocity 128", &compact, noteAt + 6, 128},
        {"status 0x80", &full, noteAt + 12, 0x80},
        {"note 128", &full, noteAt + 13, 128},
        {"velocity 255", &full, noteAt + 14, 255},
        {"controller 2, which the import does not keep", &withChanges, changeAt + 2, 2},
        {"controller 100", &withChanges, changeAt + 2, 100},
        {"volume 128", &withChanges, changeAt + 3, 128},
        {"a pitch bend of 16,384", &withChanges, changeAt + 5 + 4, 0x40},
        // The second tempo's tick, 8, becomes 3: before the first one's.
        {"tempos out of order", &withChanges, kTempoCountAt + 4 + 12, 3},
        {"a tempo of 0 microseconds", &withChanges, kTempoCountAt + 4 + 8 + 2, 0},
    };
    // The unchanged records must read first; otherwise the errors below could come from the
    // records themselves and not from the replaced byte.
    for (const std::vector<uint8>* intact : {&compact, &full, &withChanges}) {
        MIDIFileImport back;
        EXPECT_EQ(readRecord(*intact, back), P_OK);
    }
    for (const Case& c : cases) {
        std::vector<uint8> bytes = *c.record;
        bytes[c.at] = c.value;
        MIDIFileImport back;
        EXPECT_EQ(readRecord(bytes, back), P_ERROR) << c.name;
        // A track is added to the import once all of it has been read, so a bad note or change
        // leaves no half-filled track behind.
        EXPECT_TRUE(back.tracks.IsEmpty()) << c.name;
    }
}

TEST(MIDIImportCache, TheTracksBeforeABrokenOneStay)
{
    MIDIFileImport import;
    addTrack(import, 0, "First");
    addTrack(import, 1, "Second");
    std::vector<uint8> bytes = recordOf(import);
    // The first track takes 22 bytes and the five characters of "First", which puts the second
    // track's tag at 44 + 27 = 71.
    const size_t secondAt = kHeaderSize + kTrackRecordSize + 5;
    putInt32(bytes, secondAt, 0);
    MIDIFileImport back;
    // An error does not mean the import is empty: tracks read before the broken one remain. A
    // caller has to look at the status, not at the number of tracks, to know whether the record
    // was whole.
    EXPECT_EQ(readRecord(bytes, back), P_ERROR);
    ASSERT_EQ(back.tracks.Count(), 1);
    EXPECT_STREQ(back.tracks.First()->name.String(), "First");
}

} // namespace
