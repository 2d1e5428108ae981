// The standard MIDI file writer: the header and its track count with and without a mask, the
// conductor track byte for byte and the song's tempo and signature changes in it, numbers and
// channel events, two threads writing at once, and the failures: an unwritable byte, a full volume, a link planted at the
// name, tempos the tempo word cannot hold and a delta no file can.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MidiFileWrite.h"
#include "tests/song/SongTrees.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;

namespace {

using Bytes = std::vector<uint8>;

// One chunk split into its four-letter tag and its contents. The eight header bytes are left out
// of body, so tests compare track events directly. A body shorter than the header's length means
// the file was cut off.
struct Chunk {
    std::string tag;
    Bytes body;
};

// The chunks of a file, each with the length its header gives (cut at the end of the bytes).
std::vector<Chunk> chunksOf(const Bytes& bytes)
{
    std::vector<Chunk> chunks;
    size_t at = 0;
    // Fewer than eight bytes cannot hold another chunk header, so such a tail is ignored. Each
    // round moves at least eight bytes on, so a chunk of length 0 cannot stall the loop.
    while (at + 8 <= bytes.size()) {
        // Chunk lengths are big-endian. The casts come before the shifts because a byte of 0x80 or
        // more shifted by 24 would overflow a signed int.
        const uint32 length = uint32(bytes[at + 4]) << 24 | uint32(bytes[at + 5]) << 16 | uint32(bytes[at + 6]) << 8 | bytes[at + 7];
        const size_t end = std::min(bytes.size(), at + 8 + length);
        chunks.push_back({std::string(bytes.begin() + long(at), bytes.begin() + long(at) + 4),
            Bytes(bytes.begin() + long(at) + 8, bytes.begin() + long(end))});
        at = end;
    }
    return chunks;
}

// The count is the second 16-bit field after the 8-byte chunk header: format in bytes 8 and 9,
// tracks in 10 and 11. A file too short to hold it gives -1, which no real count equals.
int headerTrackCount(const Bytes& bytes)
{
    return bytes.size() >= 12 ? bytes[10] << 8 | bytes[11] : -1;
}

// Collects the writer's error messages. It hangs on Mf_user, so it has to outlive the write.
struct Recorded {
    std::vector<std::string> messages;
};

// Error hook. It casts Mf_user without a check, so a writer that uses this hook must have a
// Recorded there.
int recordError(MfWriter* writer, const char* message)
{
    static_cast<Recorded*>(writer->Mf_user)->messages.push_back(message);
    return 0;
}

// A track writer's script: for each track a list of events, and the delta before the end.
struct Script {
    // Returned by writeScript as the ticks between the last event and the end-of-track event.
    int finalDelta = 0;
    // One note-on is written for each entry, that many ticks after the event before it.
    std::vector<int> deltas;
    // Handed to the writer unchecked, so a test can ask for a channel out of range.
    int channel = 0;
};

// A track without events: its body is the end-of-track event alone, right at tick 0.
int writeNothing(MfWriter*, int, void*)
{
    return 0;
}

// Plays a Script as note-ons of velocity 100. The key is 60 plus the track's index, so the bytes
// show which track was written: the first gives 60, the second 61.
int writeScript(MfWriter* writer, int index, void* data)
{
    const auto* script = static_cast<const Script*>(data);
    const char note[2] = {char(60 + index), 100};
    for (int delta : script->deltas)
        mf_write_midi_event(writer, delta, 0x90, script->channel, note, 2);
    return script->finalDelta;
}

// What one write left behind, copied out so that it stays valid after the writer is gone.
struct Written {
    int result = 0;
    Bytes bytes;
    std::vector<std::string> messages;
};

// Runs WriteMIDIFile with a null path, so the output stays in writer.bytes. The writer and its
// message list are locals and are copied into the result before they go. The name "Conductor" must
// match kConductorName, or every conductor comparison here fails.
Written writeToMemory(int trackCount, MIDITrackWriter trackWriter, void* data, Song* song = nullptr, int bpm = 120,
    int numerator = 4, int denominator = 4, int includedCount = 0, const uint8* mask = nullptr)
{
    MfWriter writer;
    Recorded recorded;
    writer.Mf_onerror = recordError;
    writer.Mf_user = &recorded;
    Written written;
    written.result = WriteMIDIFile(&writer, nullptr, trackCount, bpm, trackWriter, data, song, "Conductor", "comment",
        numerator, denominator, includedCount, mask);
    written.bytes = writer.bytes;
    written.messages = recorded.messages;
    return written;
}

// Takes ints so that letters, hex bytes and decimal numbers can stand in one list; each is cut to
// eight bits.
Bytes bytesOf(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int value : values)
        bytes.push_back(uint8(value));
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Delta 0, meta event 0x2F, no data.
const Bytes kEndOfTrack = bytesOf({0x00, 0xFF, 0x2F, 0x00});
// Track name event: meta type 3, then the length 9 for the nine letters that follow.
const Bytes kConductorName = bytesOf({0x00, 0xFF, 0x03, 0x09, 'C', 'o', 'n', 'd', 'u', 'c', 't', 'o', 'r'});
// Time signature event. The denominator is stored as a power of two, so 4/4 is 4 and 2; 0x18 is 24
// MIDI clocks a click and 8 is the number of 32nd notes in a quarter.
const Bytes kFourFour = bytesOf({0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08});
// Tempo event in microseconds a quarter: 60,000,000 / 120 = 500,000 = 0x07A120.
const Bytes kTempo120 = bytesOf({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});

TEST(MidiFileWrite, HeaderTrackCountAndChunksWithAndWithoutMask)
{
    Script script{0, {0}, 0};
    const uint8 mask[] = {1, 0};
    // Two tracks are offered and the mask lets the first through. The included count of 1 agrees
    // with the mask, and the header must announce 2: the conductor and that one track.
    const Written masked = writeToMemory(2, writeScript, &script, nullptr, 120, 4, 4, 1, mask);
    // Stops here on failure, because the next check reads the first 14 bytes without looking at
    // the size.
    ASSERT_EQ(masked.result, 0);
    EXPECT_EQ(Bytes(masked.bytes.begin(), masked.bytes.begin() + 14),
        bytesOf({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96}));
    std::vector<Chunk> chunks = chunksOf(masked.bytes);
    ASSERT_EQ(chunks.size(), 3u) << "header, conductor and the first track only";
    // Key 60 proves that the chunk came from index 0; the masked-out track would have written 61.
    EXPECT_EQ(chunks[2].body, concat({bytesOf({0x00, 0x90, 60, 100}), kEndOfTrack}));

    const Written plain = writeToMemory(1, writeScript, &script);
    // Without a mask the header counts every track offered plus the conductor.
    EXPECT_EQ(headerTrackCount(plain.bytes), 2);
    chunks = chunksOf(plain.bytes);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[2].tag, "MTrk");
    EXPECT_EQ(chunks[2].body, concat({bytesOf({0x00, 0x90, 60, 100}), kEndOfTrack}));
}

TEST(MidiFileWrite, EmptyTrackAndConductorByteForByte)
{
    const Written written = writeToMemory(1, writeNothing, nullptr);
    ASSERT_EQ(written.result, 0);
    // A whole chunk of length 4, compared with the last 12 bytes of the file so that nothing may
    // follow it.
    const Bytes emptyTrack = concat({bytesOf({'M', 'T', 'r', 'k', 0, 0, 0, 4}), kEndOfTrack});
    EXPECT_EQ(Bytes(written.bytes.end() - long(emptyTrack.size()), written.bytes.end()), emptyTrack);

    // A song at 120 BPM in 4/4 without changes adds nothing to the conductor.
    Song song;
    BuildSong(song, {{{1024, 1024}}});
    song.exportFrom = 0;
    song.exportTo = 2048;
    const Written withSong = writeToMemory(1, writeNothing, nullptr, &song);
    const std::vector<Chunk> chunks = chunksOf(withSong.bytes);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[1].body, concat({kConductorName, kFourFour, kTempo120, kEndOfTrack}));
    EXPECT_TRUE(withSong.messages.empty());
}

TEST(MidiFileWrite, SongChangesInTheConductor)
{
    // A second chord's tempo of 0 or signature of {0, 0} stands for no change there, so each case
    // can test one kind of change alone.
    struct Case {
        const char* what;
        int bpm, numerator, denominator;
        float secondTempo;
        Signature secondSignature;
        int32 exportFrom;
        Bytes expected;
    };
    // Song positions run at 256 a quarter and the file at 96. The second chord at 1024 is
    // therefore tick 384, written as 83 00 (3 * 128 + 0). Counted from an export start of 512 it
    // is tick 192, written as 81 40 (1 * 128 + 64). 90 BPM is 60,000,000 / 90 = 666,666 =
    // 0x0A2C2A. 2 BPM would need 30,000,000, more than three bytes hold, so 0xFFFFFF is written.
    const Case cases[] = {
        {"90 BPM from the fifth quarter", 120, 4, 4, 90.0f, {0, 0}, 0,
            concat({kConductorName, kFourFour, kTempo120, bytesOf({0x83, 0x00, 0xFF, 0x51, 0x03, 0x0A, 0x2C, 0x2A}),
                kEndOfTrack})},
        {"3/8 from the fifth quarter, counted from the export start", 120, 4, 4, 0, {3, 8}, 512,
            concat({kConductorName, kFourFour, kTempo120, bytesOf({0x81, 0x40, 0xFF, 0x58, 0x04, 0x03, 0x03, 0x18, 0x08}),
                kEndOfTrack})},
        {"a denominator of 3 as a quarter; the song's 4/4 is no change", 120, 4, 3, 0, {0, 0}, 0,
            concat({kConductorName, kFourFour, kTempo120, kEndOfTrack})},
        {"2 BPM in the slowest word the file holds", 120, 4, 4, 2.0f, {0, 0}, 0,
            concat({kConductorName, kFourFour, kTempo120, bytesOf({0x83, 0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF}),
                kEndOfTrack})},
        {"0.5 BPM as 1 BPM, clamped the same way", 120, 4, 4, 0.5f, {0, 0}, 0,
            concat({kConductorName, kFourFour, kTempo120, bytesOf({0x83, 0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF}),
                kEndOfTrack})},
    };
    for (const Case& c : cases) {
        // A new song for each case, so that a change set on its chords cannot reach the next one.
        Song song;
        BuildSong(song, {{{1024, 1024}}});
        ChordOf(song, 0, 0, 1)->tempo = c.secondTempo;
        ChordOf(song, 0, 0, 1)->timeSignature = c.secondSignature;
        song.exportFrom = c.exportFrom;
        song.exportTo = 2048;
        // No tracks are asked for, which leaves the header and the conductor as the two chunks.
        const Written written = writeToMemory(0, writeNothing, nullptr, &song, c.bpm, c.numerator, c.denominator);
        const std::vector<Chunk> chunks = chunksOf(written.bytes);
        ASSERT_EQ(chunks.size(), 2u) << c.what;
        EXPECT_EQ(chunks[1].body, c.expected) << c.what;
    }
}

TEST(MidiFileWrite, DenominatorExponentsAndTempoWords)
{
    // Powers of two from 1 to 16 map to their exponent. Everything else, 32 included, is written
    // as a quarter, exponent 2.
    const std::pair<int, int> exponents[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {3, 2}, {32, 2}, {0, 2}};
    for (const auto& [denominator, exponent] : exponents) {
        const Written written = writeToMemory(0, writeNothing, nullptr, nullptr, 120, 6, denominator);
        const Bytes body = chunksOf(written.bytes)[1].body;
        // The signature event follows the name. Its delta, 0xFF, type and length take four bytes,
        // so the numerator is at offset 4 and the exponent at 5.
        EXPECT_EQ(body[kConductorName.size() + 4], 6) << denominator;
        EXPECT_EQ(body[kConductorName.size() + 5], exponent) << denominator;
    }
    // The word is 60,000,000 / BPM with the fraction dropped, held between 1 and 0xFFFFFF
    // (16,777,215). 3.6 BPM gives 16,666,666 and still fits; 3.5 would give 17,142,857 and is
    // clamped. Zero and negative tempos count as the slowest, and 1e9 BPM, which would round down
    // to 0, becomes 1.
    const std::pair<double, int32> words[] = {{120, 500000}, {90, 666666}, {3.6, 16666666}, {3.5, 0xFFFFFF},
        {2, 0xFFFFFF}, {1, 0xFFFFFF}, {0.5, 0xFFFFFF}, {0, 0xFFFFFF}, {-5, 0xFFFFFF}, {1e9, 1}};
    for (const auto& [bpm, word] : words)
        EXPECT_EQ(MIDITempoWord(bpm), word) << bpm;
    // A whole-number tempo below 1 is written as 1 BPM.
    const Written slow = writeToMemory(0, writeNothing, nullptr, nullptr, 0);
    // 1 BPM would be 60,000,000 microseconds, so the word is clamped here too.
    EXPECT_EQ(chunksOf(slow.bytes)[1].body, concat({kConductorName, kFourFour,
        bytesOf({0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF}), kEndOfTrack}));
}

TEST(MidiFileWrite, DeltasChannelsAndTheFinalDelta)
{
    struct Case {
        const char* what;
        Script script;
        Bytes expected;
        // The exact messages expected; an empty list demands a silent write.
        std::vector<std::string> messages;
    };
    // Deltas carry seven bits a byte, and all bytes but the last have the high bit set: 128 is 81
    // 00, 0x3FFF is the last to fit two bytes, 0x4000 the first to need three and 0x0FFFFFFF the
    // largest in four. Channels count from 0 and go into the low four bits of the status byte, so
    // 17 becomes 1 and 0x90 becomes 0x91.
    const Case cases[] = {
        {"delta 128", {0, {128}, 0}, concat({bytesOf({0x81, 0x00, 0x90, 60, 100}), kEndOfTrack}), {}},
        {"delta 0x3FFF", {0, {0x3FFF}, 0}, concat({bytesOf({0xFF, 0x7F, 0x90, 60, 100}), kEndOfTrack}), {}},
        {"delta 0x4000", {0, {0x4000}, 0}, concat({bytesOf({0x81, 0x80, 0x00, 0x90, 60, 100}), kEndOfTrack}), {}},
        {"delta 0x0FFFFFFF", {0, {0x0FFFFFFF}, 0},
            concat({bytesOf({0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100}), kEndOfTrack}), {}},
        {"no running status", {0, {0, 0}, 3},
            concat({bytesOf({0x00, 0x93, 60, 100, 0x00, 0x93, 60, 100}), kEndOfTrack}), {}},
        {"channel 17 goes out on channel 1", {0, {0}, 17}, concat({bytesOf({0x00, 0x91, 60, 100}), kEndOfTrack}),
            {"error: MIDI channel greater than 16"}},
        {"end of track 10 ticks later", {10, {0}, 0}, bytesOf({0x00, 0x90, 60, 100, 0x0A, 0xFF, 0x2F, 0x00}), {}},
    };
    for (const Case& c : cases) {
        // The writer takes a plain void pointer; the cast is harmless because writeScript reads
        // the script as const.
        const Written written = writeToMemory(1, writeScript, const_cast<Script*>(&c.script));
        // This holds for channel 17 as well: a channel out of range is reported but does not fail
        // the write.
        EXPECT_EQ(written.result, 0) << c.what;
        const std::vector<Chunk> chunks = chunksOf(written.bytes);
        ASSERT_EQ(chunks.size(), 3u) << c.what;
        EXPECT_EQ(chunks[2].body, c.expected) << c.what;
        EXPECT_EQ(written.messages, c.messages) << c.what;
    }
}

TEST(MidiFileWrite, NumbersNoFileHoldsFailTheWrite)
{
    // 0x10000000 needs 29 bits, one more than four bytes of seven bits carry, and a negative delta
    // has no encoding at all.
    for (const int delta : {0x10000000, -1}) {
        // A new folder for each delta, so that the check for emptiness speaks for this write
        // alone.
        TempFolder temp;
        Script script{0, {delta}, 0};
        const Written written = writeToMemory(1, writeScript, &script);
        EXPECT_EQ(written.result, -1) << delta;
        EXPECT_EQ(written.messages.size(), 1u) << delta;
        EXPECT_EQ(WriteMIDIFile((temp / "out.mid").c_str(), 0, 1, 120, writeScript, &script, nullptr, "", "", 4, 4, 0,
                      nullptr),
            -1);
        EXPECT_TRUE(std::filesystem::is_empty(temp.Path())) << "no file and no temporary";
    }
    // The delta returned by the track writer has the same limit as one before an event, even in a
    // track without events.
    Script finalTooLarge{0x10000000, {}, 0};
    EXPECT_EQ(writeToMemory(1, writeScript, &finalTooLarge).result, -1);
}

// Output hook standing in for a device that runs full. It takes 20 bytes, enough for the 14-byte
// file header and six more, and then reports -1 for every further byte. As with putc, success
// returns the byte itself.
int failAfterTwenty(MfWriter* writer, int byte)
{
    if (writer->bytes.size() >= 20)
        return -1;
    writer->bytes.push_back(uint8(byte));
    return byte;
}

TEST(MidiFileWrite, AnUnwritableByteFailsTheWrite)
{
    TempFolder temp;
    MfWriter writer;
    Recorded recorded;
    writer.Mf_putc = failAfterTwenty;
    writer.Mf_onerror = recordError;
    writer.Mf_user = &recorded;
    const std::string path = temp / "out.mid";
    EXPECT_EQ(WriteMIDIFile(&writer, path.c_str(), 1, 120, writeNothing, nullptr, nullptr, "", "", 4, 4, 0, nullptr), -1);
    // A failed write must not leave a partial file under the final name.
    EXPECT_FALSE(testing_support::PathExists(path));
    ASSERT_FALSE(recorded.messages.empty());
    // Pins the first message; others may follow it.
    EXPECT_EQ(recorded.messages[0], "error writing");
}

TEST(MidiFileWrite, WritesAndReplacesThroughATemporaryFile)
{
    TempFolder temp;
    const std::string target = temp / "kept.txt";
    const std::string link = temp / "track.mid";
    testing_support::WriteFile(target, "precious");
    // The output name is a link to another file. Opening that name for writing would follow the
    // link and truncate the target, while renaming a finished temporary over it replaces the link
    // itself.
    std::filesystem::create_symlink(target, link);
    ASSERT_EQ(WriteMIDIFile(link.c_str(), 0, 1, 120, writeNothing, nullptr, nullptr, "Song", "Exported track", 4, 4, 0,
                  nullptr),
        0);
    EXPECT_EQ(testing_support::ReadFile(target), "precious") << "the link's target is untouched";
    EXPECT_FALSE(std::filesystem::is_symlink(link)) << "the link is replaced";
    const std::string written = testing_support::ReadFile(link);
    EXPECT_EQ(written.substr(0, 4), "MThd");
    EXPECT_EQ(written.find("Exported track"), std::string::npos) << "the comment is not written";
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        entries += entry.exists() ? 1 : 0;
    // The two are kept.txt and the new track.mid; a third entry would be a temporary left behind.
    EXPECT_EQ(entries, 2) << "no temporary is left";
}

// A track of many notes: well over 64 KiB.
int writeManyNotes(MfWriter* writer, int, void*)
{
    // Each event takes four bytes (delta, status, key, velocity), so 40,000 of them make 160,000
    // bytes.
    const char note[2] = {60, 100};
    for (int i = 0; i < 40000; ++i)
        mf_write_midi_event(writer, 1, 0x90, 0, note, 2);
    return 0;
}

// Run by RunWithPrivateVolume, and answers with a code instead of using test macros: 0 is good, 1
// means the write claimed success, 2 means something stayed on the volume, and kNoPrivateVolume
// means the small volume could not be set up.
int writeIntoFullVolume(const std::string&, const std::string& volume)
{
    const std::string small = volume + "/small";
    if (mkdir(small.c_str(), 0755) != 0 || mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        return testing_support::kNoPrivateVolume;
    const std::string path = small + "/big.mid";
    const int result = WriteMIDIFile(path.c_str(), 0, 1, 120, writeManyNotes, nullptr, nullptr, "", "", 4, 4, 0, nullptr);
    // Looked at before the unmount: afterwards the path shows the directory under the mount, which
    // is empty whatever the write left.
    const bool empty = std::filesystem::is_empty(small);
    umount(small.c_str());
    if (result != -1)
        return 1;
    return empty ? 0 : 2;
}

TEST(MidiFileWrite, AFullVolumeLeavesNothing)
{
    TempFolder temp;
    const int result = testing_support::RunWithPrivateVolume(temp.Path(), writeIntoFullVolume);
    if (result == testing_support::kNoPrivateVolume)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_NE(result, 1) << "the write reported success";
    EXPECT_NE(result, 2) << "a file or temporary was left";
    // Catches any other code, which the two checks above would let through.
    EXPECT_EQ(result, 0);
}

// Each write keeps its state in its own writer: two threads writing files of different
// tracks at once each get exactly what they would alone.
TEST(MidiFileWrite, TwoThreadsWriteAtOnce)
{
    // The scripts differ in deltas, channel and track count, so state shared between the writers
    // would show up in the bytes.
    Script first{3, {0, 200, 0x4000}, 2};
    Script second{0, {5}, 9};
    // The reference bytes are made before either thread starts.
    const Bytes firstAlone = writeToMemory(2, writeScript, &first).bytes;
    const Bytes secondAlone = writeToMemory(1, writeScript, &second).bytes;
    // Equal files would hide a mix-up. This stands before the threads because a return while one
    // is still joinable would end the program.
    ASSERT_NE(firstAlone, secondAlone);
    // Each counter belongs to one thread and is read after both joins, so neither needs a lock.
    int firstDifferences = 0;
    int secondDifferences = 0;
    std::thread one([&] {
        for (int i = 0; i < 500; ++i)
            firstDifferences += writeToMemory(2, writeScript, &first).bytes != firstAlone ? 1 : 0;
    });
    std::thread two([&] {
        for (int i = 0; i < 500; ++i)
            secondDifferences += writeToMemory(1, writeScript, &second).bytes != secondAlone ? 1 : 0;
    });
    one.join();
    two.join();
    EXPECT_EQ(firstDifferences, 0);
    EXPECT_EQ(secondDifferences, 0);
}

}  // namespace
