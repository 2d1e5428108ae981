// The MIDI file reader over hex fixtures: the format's edge cases, hostile and cut files, and
// two parses at once.
#include "music/song/midi/MidiFileRead.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "MidiRecorder.h"

namespace {

// Format 1, two tracks, 0x60 = 96 ticks a quarter. Many cases add just one track after it and
// still expect "header 1 2 96": the count is reported as written, not checked against the chunks.
const std::string kHeader = "4D546864 00000006 0001 0002 0060 ";

std::string lengthHex(size_t length)
{
    char text[16];
    // Eight hex digits give the four big-endian bytes of a chunk length: 1012 becomes "000003F4".
    // The space at the end lets the pieces be joined directly.
    std::snprintf(text, sizeof text, "%08zX ", length);
    return text;
}

// An "MTrk" chunk around the body, with its length counted.
std::string track(const std::string& body)
{
    // The length counts the decoded bytes, not the characters, so spaces in the body do not
    // matter: "00 C0 01" counts as 3. Cases that need a wrong length write the chunk out by hand.
    return "4D54726B " + lengthHex(HexBytes(body).size()) + body + " ";
}

// One input as hex and the whole callback log it must give, in order. joinSysex goes to the
// reader's Mf_joinsysex; at 0 each sysex packet is delivered by itself.
struct Case {
    const char* name;
    std::string hex;
    std::vector<std::string> expected;
    int joinSysex = 0;
};

std::vector<Case> cases()
{
    // The number after @ is the absolute tick, the sum of the delta times: a delta of 0x60 after
    // tick 0 gives @96. Log values are decimal except for bytes after a colon and the byte in an
    // error text. A tempo's bytes count from the top, so the single byte 07 reads as 7 * 65536 =
    // 458752. Errors are part of the log, and their place matters: a length too large for the file
    // is reported before "trackstart", while an event cut short is reported after the whole events
    // before it.
    return {
        {"two tracks in file order",
            kHeader + track("00 90 3C 40 60 80 3C 00 00 FF 2F 00") + track("00 C1 05 00 FF 2F 00"),
            {"header 1 2 96", "trackstart", "noteon 0 60 64 @0", "noteoff 0 60 0 @96", "endoftrack", "trackend",
                "trackstart", "program 1 5", "endoftrack", "trackend"}},
        {"header length 10 skips four bytes", "4D546864 0000000A 0000 0001 0060 01020304 " + track("00 C0 01"),
            {"header 0 1 96", "trackstart", "program 0 1", "trackend"}},
        {"empty track", kHeader + track(""), {"header 1 2 96", "trackstart", "trackend"}},
        {"unknown chunk between tracks is skipped",
            kHeader + track("00 C0 01") + "58464948 00000003 010203 " + track("00 C0 02"),
            {"header 1 2 96", "trackstart", "program 0 1", "trackend", "trackstart", "program 0 2", "trackend"}},
        {"running status across a meta event", kHeader + track("00 90 3C 40 00 FF 51 03 07 A1 20 10 3E 50"),
            {"header 1 2 96", "trackstart", "noteon 0 60 64 @0", "tempo 500000", "noteon 0 62 80 @16", "trackend"}},
        {"note-on with velocity 0 stays a note-on", kHeader + track("00 90 3C 00"),
            {"header 1 2 96", "trackstart", "noteon 0 60 0 @0", "trackend"}},
        {"one flat arrives as 255", kHeader + track("00 FF 59 02 FF 00"),
            {"header 1 2 96", "trackstart", "keysig 255 0", "trackend"}},
        {"metas by type",
            kHeader + track("00 FF 00 02 00 07 00 FF 03 03 41 42 43 00 FF 58 04 06 03 18 08 00 FF 54 05 60 01 02 03 04 "
                            "00 FF 7F 02 01 02 00 FF 21 01 05 00 FF 20 01 00 00 FF 51 01 07"),
            {"header 1 2 96", "trackstart", "seqnumber 7", "text 3 3: 41 42 43", "timesig 6 3 24 8", "smpte 96 1 2 3 4",
                "seqspecific 2: 01 02", "meta 33 1: 05", "tempo 458752", "trackend"}},
        {"channel messages", kHeader + track("00 A2 3C 10 00 B3 07 64 00 E4 00 40 00 D5 33"),
            {"header 1 2 96", "trackstart", "keypressure 2 60 16", "controller 3 7 100", "pitchbend 4 0 64",
                "channelpressure 5 51", "trackend"}},
        {"unterminated sysex is delivered at once, the next packet is an escape",
            kHeader + track("00 F0 03 43 12 00 00 F7 02 34 F7"),
            {"header 1 2 96", "trackstart", "sysex 4: F0 43 12 00", "escape 2: 34 F7", "trackend"}},
        {"joined sysex packets", kHeader + track("00 F0 03 43 12 00 00 F7 02 34 F7"),
            {"header 1 2 96", "trackstart", "sysex 6: F0 43 12 00 34 F7", "trackend"}, 1},
        {"an open sysex interrupted by a note", kHeader + track("00 F0 02 43 12 00 90 3C 40 00 F7 01 F7"),
            {"header 1 2 96", "trackstart", "error didn't find expected continuation of a sysex", "noteon 0 60 64 @0",
                "sysex 4: F0 43 12 F7", "trackend"},
            1},
        // A chunk that claims more bytes than the file has left is read to the end of the file:
        // its whole events arrive, the one the end cuts does not.
        {"file cut off inside a note", kHeader + "4D54726B 00000004 00 90 3C",
            {"header 1 2 96", "error corrupted MIDI file?", "trackstart", "error premature EOF", "trackend"}},
        {"track length beyond the input", kHeader + "4D54726B 7FFFFFFF 00 90 3C 40",
            {"header 1 2 96", "error corrupted MIDI file?", "trackstart", "noteon 0 60 64 @0", "trackend"}},
        {"track length of 4 GB", kHeader + "4D54726B FFFFFFFF 00 90 3C 40 60 80 3C",
            {"header 1 2 96", "error corrupted MIDI file?", "trackstart", "noteon 0 60 64 @0", "error premature EOF",
                "trackend"}},
        {"a chunk 1000 bytes too long after a whole one",
            kHeader + track("00 C0 01") + "4D54726B " + lengthHex(1000 + 12) + "00 90 3C 40 60 80 3C 00 00 FF 2F 00",
            {"header 1 2 96", "trackstart", "program 0 1", "trackend", "error corrupted MIDI file?", "trackstart",
                "noteon 0 60 64 @0", "noteoff 0 60 0 @96", "endoftrack", "trackend"}},
        {"a meta cut in its text", kHeader + "4D54726B 00000010 00 C0 01 00 FF 01 05 41 42",
            {"header 1 2 96", "error corrupted MIDI file?", "trackstart", "program 0 1", "error premature EOF",
                "trackend"}},
        {"a delta time cut in its middle", kHeader + "4D54726B 00000010 00 C0 01 81",
            {"header 1 2 96", "error corrupted MIDI file?", "trackstart", "program 0 1", "error premature EOF",
                "trackend"}},
        {"a running-status note cut after its note number", kHeader + "4D54726B 00000010 00 90 3C 40 10 3E",
            {"header 1 2 96", "error corrupted MIDI file?", "trackstart", "noteon 0 60 64 @0", "error premature EOF",
                "trackend"}},
        {"a file cut inside a chunk's length", kHeader + "4D54726B 0000",
            {"header 1 2 96", "error premature EOF", "error premature EOF"}},
        {"three bytes", "4D5468", {}},
        {"a RIFF container is not read", "52494646 00000010 524D4944 " + track("00 C0 01"), {}},
        {"data byte before any status", kHeader + track("00 3C"),
            {"header 1 2 96", "trackstart", "error unexpected running status", "trackend"}},
        {"system common byte is dropped", kHeader + track("00 F4 00 90 3C 40"),
            {"header 1 2 96", "trackstart", "error unexpected byte: 0xf4", "noteon 0 60 64 @0", "trackend"}},
        {"five-byte delta time ends the track", kHeader + track("81 81 81 81 01 90 3C 40") + track("00 C0 01"),
            {"header 1 2 96", "trackstart", "error variable-length number longer than four bytes", "trackend",
                "trackstart", "program 0 1", "trackend"}},
        {"meta length beyond the chunk is cut to it", kHeader + track("00 FF 01 7F 41 42"),
            {"header 1 2 96", "trackstart", "error corrupted MIDI file?", "text 1 2: 41 42", "trackend"}},
        {"trailing chunk claiming 4 GB", kHeader + track("00 C0 01") + "58464948 FFFFFFFF 0001",
            {"header 1 2 96", "trackstart", "program 0 1", "trackend"}},
        {"status byte missing at the end of the input", kHeader + "4D54726B 00000008 00 C0 01 00",
            {"header 1 2 96", "error corrupted MIDI file?", "trackstart", "program 0 1", "error premature EOF",
                "trackend"}},
    };
}

TEST(MidiFileRead, Fixtures)
{
    for (const Case& c : cases()) {
        // Both ways of feeding the reader, through the byte callback and from memory, must give
        // the same log. A new recorder for each run keeps one log out of the next.
        for (const bool inMemory : {false, true}) {
            MidiRecorder recorder(HexBytes(c.hex));
            recorder.reader.Mf_joinsysex = c.joinSysex;
            EXPECT_EQ(inMemory ? recorder.ReadFromMemory() : recorder.Read(), c.expected)
                << c.name << (inMemory ? " (in memory)" : "");
        }
    }
}

TEST(MidiFileRead, LongMetaGrowsTheBuffer)
{
    // The length 82 2C is a two-byte variable-length number: 2 * 128 + 44 = 300, which must match
    // the number of bytes the loop adds.
    std::string body = "00 FF 7F 82 2C";
    for (int i = 0; i < 300; ++i)
        body += i % 2 ? " AA" : " 55";
    // The short text in a second track shows that the reader carries on after the long one, with a
    // length of its own.
    MidiRecorder recorder(HexBytes(kHeader + track(body) + track("00 FF 01 01 41")));
    const std::vector<std::string> log = recorder.Read();
    // The header, then start, event and end for each of two tracks. The indexes below rely on
    // this, so a different size stops the test.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[2].substr(0, 24), "seqspecific 300: 55 AA 5");
    // 300 bytes of two digits with 299 spaces between them make 899 characters after the prefix.
    EXPECT_EQ(log[2].size(), std::string("seqspecific 300: ").size() + 300 * 3 - 1);
    EXPECT_EQ(log[5], "text 1 1: 41");
}

TEST(MidiFileRead, WithoutByteSource)
{
    MidiRecorder recorder({});
    // Without a byte source the reader must report one error and return, with no header or track
    // callbacks.
    recorder.reader.Mf_getc = nullptr;
    EXPECT_EQ(recorder.Read(), (std::vector<std::string>{"error mfread() called without setting Mf_getc"}));
}

TEST(MidiFileRead, TwoParsesAtOnce)
{
    std::string body;
    // Each round adds a note-on, a note-off and a text, 14 bytes in all, which makes the parse
    // long enough for the threads to overlap.
    for (int i = 0; i < 2000; ++i)
        body += "10 90 3C 40 10 80 3C 00 00 FF 01 02 41 42 ";
    const std::vector<uint8> bytes = HexBytes(kHeader + track(body));
    MidiRecorder single(bytes);
    const std::vector<std::string> expected = single.Read();
    // Three entries a round, plus the header, the track's start and its end. This also makes sure
    // that the log the threads are measured against is complete.
    ASSERT_EQ(expected.size(), 3u + 3 * 2000);

    std::vector<std::string> logs[4];
    std::vector<std::thread> threads;
    for (auto& log : logs) {
        // log refers to the array element itself, so the reference outlives the loop step, and no
        // two threads write to the same log. The input bytes are shared but only read.
        threads.emplace_back([&log, &bytes] {
            MidiRecorder recorder(bytes);
            log = recorder.Read();
        });
    }
    // The logs may be read only once their threads have finished, and destroying a thread that was
    // not joined would end the program.
    for (auto& thread : threads)
        thread.join();
    for (const auto& log : logs)
        EXPECT_EQ(log, expected);
}

TEST(MidiFileRead, TickConversions)
{
    // 960 ticks at 480 a quarter are 2 quarters of 500,000 microseconds, so 1 second. The next
    // line goes the other way.
    EXPECT_FLOAT_EQ(mf_ticks_to_seconds(960, 480, 500000), 1.0f);
    EXPECT_EQ(mf_seconds_to_ticks(1.0f, 480, 500000), 960u);
    // 25 frames per second, 40 ticks per frame.
    const int smpte = int(int16(0xE728));
    // As a signed 16-bit value the division is negative, which selects SMPTE time: 25 * 40 = 1000
    // ticks a second. The tempo passed in has no effect on the result.
    EXPECT_FLOAT_EQ(mf_ticks_to_seconds(1000, smpte, 500000), 1.0f);
    EXPECT_EQ(mf_seconds_to_ticks(2.0f, smpte, 500000), 2000u);
}

} // namespace
