// The tag reader on tags written out byte by byte: damaged and hostile tags, extended
// headers, unsynchronisation, ID3v2.4 frames brought to ID3v2.3 form, and the frame parsers.
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TagBytes.h"
#include "extract/ID3v2Content.h"
#include "extract/ID3v2Tag.h"
#include "extract/ID3v2Text.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace tag_bytes;
using testing_support::TempFolder;

// One entry per frame in list order: "TIT2:text", "COMM:comment", "APIC:hex bytes", or the
// id and "-" when the frame's parser gives nothing.
std::vector<std::string> summary(const ID3v2Tag& tag)
{
    // A value of "-" means that the parser refused the frame, while nothing after the colon means
    // that it succeeded with an empty text. A comment without its terminator therefore gives
    // "COMM:" and one cut inside the language gives "COMM:-".
    std::vector<std::string> out;
    for (const ID3v2Frame& frame : tag.frames) {
        const std::string id(frame.id, 4);
        std::string value = "-";
        if (id == "COMM") {
            if (auto comment = ParseID3v2CommentFrame(&frame))
                value = comment->Comment();
        } else if (id == "APIC") {
            if (auto picture = ParseID3v2PictureFrame(&frame)) {
                // The "-" has to go before the bytes are appended. An image of the bytes 0 and 1
                // becomes "0.1.".
                value.clear();
                for (const uint8 byte : picture->picture)
                    value += std::to_string(byte) + ".";
            }
        } else if (auto text = ParseID3v2TextFrame(&frame)) {
            value = text->Text();
        }
        out.push_back(id + ":" + value);
    }
    return out;
}

// When loads is false the frames are not compared, so those cases leave the list empty.
struct HostileCase {
    const char* name;
    std::string bytes;
    bool loads;
    std::vector<std::string> frames;
    // Whether the buffer reader, which needs the whole tag, reads it too.
    bool wholeTag = true;
};

// The two versions count sizes differently. An ID3v2.3 extended header of size 6 takes 10 bytes,
// because its 4 size bytes are not counted, while an ID3v2.4 one of size 6 takes 6. In the
// unsynchronised ID3v2.3 tag the frame says 4 although 5 bytes are stored, since its size is that
// of the decoded data; the ID3v2.4 frame says 5, the stored length. Mixing these up would misplace
// the TPE1 that follows.
std::vector<HostileCase> hostileCases()
{
    const std::string audio = "\xFF\xFB\x90\x64" + std::string(60, '\x55');
    // In the UTF-16 picture the description is FF FE, 41 00 and the terminator 00 00, followed by
    // the image 00 01. A search for two zero bytes at any offset would stop one byte early, inside
    // the letter, and give the image as "0.0.1." where "0.1." is expected. The cases with a TPE1
    // after a bad TIT2 check that one unreadable frame does not end the list; those with TPE1
    // first check that the frames before an impossible size survive.
    return {
        {"size past the end of the file", Header(3, 0, 1000) + Frame3("TIT2", std::string("\0Hi", 3)), true,
            {"TIT2:Hi"}, false},
        {"256 MiB size in a small file", Header(3, 0, 0x0FFFFFFF) + Frame3("TIT2", std::string("\0Hi", 3)), true,
            {"TIT2:Hi"}, false},
        {"ID3v2.4 extended header counts its own size",
            Tag(4, 0x40, Synchsafe(6) + std::string("\x01\x00", 2) + Frame4("TIT2", std::string("\0Ext", 4))) + audio,
            true, {"TIT2:Ext"}},
        {"ID3v2.3 extended header does not",
            Tag(3, 0x40, BigEndian(6) + std::string(6, '\0') + Frame3("TIT2", std::string("\0Ext", 4))) + audio, true,
            {"TIT2:Ext"}},
        {"unsynchronised ID3v2.3 tag",
            Tag(3, 0x80,
                FrameWithSize("TIT2", BigEndian(4), std::string("\0\xFF\x00\xE0" "A", 5))
                    + Frame3("TPE1", std::string("\0B", 2)))
                + audio,
            true, {"TIT2:\xC3\xBF\xC3\xA0" "A", "TPE1:B"}},
        {"unsynchronised ID3v2.4 frame",
            Tag(4, 0, Frame4("TIT2", std::string("\0\xFF\x00\xE0" "A", 5), 0, 0x02) + Frame4("TPE1", std::string("\0B", 2)))
                + audio,
            true, {"TIT2:\xC3\xBF\xC3\xA0" "A", "TPE1:B"}},
        {"unsynchronised ID3v2.4 tag without frame flags",
            Tag(4, 0x80, Frame4("TIT2", std::string("\0\xFF\x00\xE0", 4))) + audio, true, {"TIT2:\xC3\xBF\xC3\xA0"}},
        {"zero-size frame", Tag(3, 0, Frame3("TIT2", "") + Frame3("TPE1", std::string("\0X", 2)), 20) + audio, true,
            {"TIT2:-", "TPE1:X"}},
        {"0xFFFFFFFF-size frame",
            Tag(3, 0, Frame3("TPE1", std::string("\0X", 2)) + FrameWithSize("TIT2", BigEndian(0xFFFFFFFF), "abc"), 64)
                + audio,
            true, {"TPE1:X"}},
        {"0xFFFFFFFF-size ID3v2.4 frame",
            Tag(4, 0, Frame4("TPE1", std::string("\0X", 2)) + FrameWithSize("TIT2", "\xFF\xFF\xFF\xFF", "abc"), 64) + audio,
            true, {"TPE1:X"}},
        {"bytes that are no frame end the frames",
            Tag(3, 0, Frame3("TPE1", std::string("\0X", 2)) + audio) + audio, true, {"TPE1:X"}},
        {"ID3v2.2 is not read", Tag(2, 0, "TT2\x00\x00\x03\x00Hi") + audio, false, {}},
        {"no tag", audio, false, {}},
        {"header cut short", "ID3\x03\x00\x00\x00\x00", false, {}},
        {"grouped ID3v2.4 frame with a data length",
            Tag(4, 0, Frame4("TIT2", std::string("\x05", 1) + Synchsafe(4) + std::string("\0Abc", 4), 0, 0x41)) + audio,
            true, {"TIT2:Abc"}},
        {"compressed ID3v2.4 frame is kept unread",
            Tag(4, 0, Frame4("TIT2", Synchsafe(100) + "x\x9C\x01\x02", 0, 0x09) + Frame4("TPE1", std::string("\0X", 2)))
                + audio,
            true, {"TIT2:-", "TPE1:X"}},
        {"compressed ID3v2.4 frame without its size is left out",
            Tag(4, 0, Frame4("TIT2", "x\x9C\x01\x02", 0, 0x08) + Frame4("TPE1", std::string("\0X", 2))) + audio, true,
            {"TPE1:X"}},
        {"ID3v2.4 frame shorter than its flags announce",
            Tag(4, 0, Frame4("TIT2", "\x01\x02", 0, 0x01) + Frame4("TPE1", std::string("\0X", 2))) + audio, true,
            {"TPE1:X"}},
        {"comment shorter than encoding and language", Tag(3, 0, Frame3("COMM", std::string("\0en", 3))), true,
            {"COMM:-"}},
        {"comment without the description's terminator", Tag(3, 0, Frame3("COMM", std::string("\0engabc", 7))), true,
            {"COMM:"}},
        {"picture without the MIME type's terminator", Tag(3, 0, Frame3("APIC", std::string("\0image/png", 10))), true,
            {"APIC:-"}},
        {"picture without the description's terminator",
            Tag(3, 0, Frame3("APIC", std::string("\0image/png\0\x03" "desc", 16))), true, {"APIC:-"}},
        {"UTF-16 description ends on a character boundary",
            Tag(3, 0, Frame3("APIC", std::string("\x01image/png\0\x03\xFF\xFE" "A\0\0\0\0\x01", 20))), true,
            {"APIC:0.1."}},
        {"encrypted ID3v2.3 frame is kept unread", Tag(3, 0, Frame3("TIT2", std::string("\x80\0Hi", 4), 0, 0x40)), true,
            {"TIT2:-"}},
        {"grouped ID3v2.3 frame", Tag(3, 0, Frame3("TIT2", std::string("\x07\0Hi", 4), 0, 0x20)), true, {"TIT2:Hi"}},
    };
}

TEST(ID3v2Reader, HostileAndDamagedTags)
{
    TempFolder folder;
    for (const HostileCase& c : hostileCases()) {
        const std::string path = folder / "case.mp3";
        testing_support::WriteFile(path, c.bytes);
        const std::unique_ptr<ID3v2Tag> fromFile = LoadID3v2Tag(path.c_str());
        // An assertion and not an expectation, because the summary below dereferences the tag.
        ASSERT_EQ(fromFile != nullptr, c.loads) << c.name;
        const std::unique_ptr<ID3v2Tag> fromBuffer = LoadID3v2TagFromBuffer(Bytes(c.bytes), int64(c.bytes.size()));
        // The buffer reader must refuse a tag whose declared size runs past the buffer, even
        // though the file reader returns the frames it finds there.
        EXPECT_EQ(fromBuffer != nullptr, c.loads && c.wholeTag) << c.name;
        if (!c.loads)
            continue;
        EXPECT_EQ(summary(*fromFile), c.frames) << c.name;
        if (fromBuffer) {
            EXPECT_EQ(summary(*fromBuffer), c.frames) << c.name;
        }
    }
}

TEST(ID3v2Reader, FramesOfID3v2Point4TagsTakeTheID3v2Point3Form)
{
    // Status flags: tag alter 0x40 -> 0x80, file alter 0x20 -> 0x40, read only 0x10 -> 0x20.
    // Format: grouping 0x40 -> 0x20 with the group byte moved behind the ID3v2.3 fields,
    // compression 0x08 -> 0x80 with the data length as a plain decompressed size, encryption
    // 0x04 -> 0x40; unsynchronisation and the data length indicator are gone.
    const std::string compressedData = std::string("\x09\x33", 2) + Synchsafe(300) + "zz";
    // The length 300 is stored as 00 00 02 2C, since 2 * 128 + 44 = 300, and must come out as the
    // plain 0,0,1,44, since 256 + 44 = 300. The flags 0x70 become 0x80 + 0x40 + 0x20 = 224, and
    // the format byte 0x4D becomes 0x80 + 0x40 + 0x20 = 224 as well.
    const std::string bytes = Tag(4, 0,
        Frame4("TIT2", std::string("\x05", 1) + Synchsafe(4) + std::string("\0Abc", 4), 0x70, 0x41)
            + Frame4("PRIV", compressedData, 0, 0x4D)
            + Frame4("TPE1", std::string("\x03" "Fr\xC3\xBC" "h\0Zwei", 11))
            + Frame4("TPE2", std::string("\x03\xE6\x9D\xB1", 4))
            + Frame4("COMM", std::string("\x03" "deu" "\xC3\xA4\0\xC3\xB6", 9))
            + Frame4("APIC", std::string("\x02image/png\0\x03\0A\0\0\x89P", 18)));
    const std::unique_ptr<ID3v2Tag> tag = LoadID3v2TagFromBuffer(Bytes(bytes), int64(bytes.size()));
    ASSERT_NE(tag, nullptr);
    std::vector<std::string> frames;
    // A frame becomes its id, its two flag bytes and its data, all in decimal, so a failed
    // comparison shows the exact byte that differs.
    for (const ID3v2Frame& frame : tag->frames) {
        std::string line = std::string(frame.id, 4) + " " + std::to_string(frame.flags[0]) + " "
            + std::to_string(frame.flags[1]) + " ";
        for (const uint8 byte : frame.data)
            line += std::to_string(byte) + ",";
        frames.push_back(line);
    }
    // The zero between the two artists survives the change of encoding, so both values are kept.
    // The picture's UTF-16 description shrinks to the Latin-1 bytes 65,0, and the image bytes
    // 137,80 after it stay untouched.
    const std::vector<std::string> expected = {
        // Group byte 5, then the text.
        "TIT2 224 32 5,0,65,98,99,",
        // Decompressed size 300 (plain), encryption method 0x33, group byte 9, then the data.
        "PRIV 0 224 0,0,1,44,51,9,122,122,",
        // UTF-8 has no place in ID3v2.3: Latin-1 texts become encoding 0, others UTF-16.
        "TPE1 0 0 0,70,114,252,104,0,90,119,101,105,",
        "TPE2 0 0 1,255,254,113,103,",
        "COMM 0 0 0,100,101,117,228,0,246,",
        "APIC 0 0 0,105,109,97,103,101,47,112,110,103,0,3,65,0,137,80,",
    };
    EXPECT_EQ(frames, expected);
}

struct TextCase {
    uint8 encoding;
    std::string bytes;
    std::string utf8;
};

TEST(ID3v2Reader, TextsOfEveryEncodingBecomeUTF8)
{
    // UTF-16 without a byte-order mark is read as little-endian, and an odd last byte is dropped.
    // The pair D83D DE00 joins into one four-byte character, whereas D83D followed by a letter
    // becomes the replacement character EF BF BD and the letter is kept. In 41 00 00 42 the zeros
    // belong to two characters, 0041 and 4200, so the text goes on. An encoding byte above 3, here
    // 7, gives an empty text.
    const TextCase cases[] = {
        {0, "Gr\xFC\xDF" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
        {0, std::string("one\0two", 7), "one"},
        {1, std::string("\xFF\xFE" "A\0\xE4\0", 6), "A\xC3\xA4"},
        {1, std::string("\xFE\xFF\0A\x6C\x34", 6), "A\xE6\xB0\xB4"},
        {1, std::string("A\0B\0", 4), "AB"},
        {1, std::string("\xFF\xFE" "A\0\0\0B\0", 8), "A"},
        // A zero byte pair across two characters is no terminator.
        {1, std::string("\xFF\xFE" "A\0\0\x42", 6), "A\xE4\x88\x80"},
        {1, std::string("\xFF\xFE" "A\0B", 5), "A"},
        {1, std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {1, std::string("\xFF\xFE\x3D\xD8" "A\0", 6), "\xEF\xBF\xBD" "A"},
        {2, std::string("\0A\0B\0\0\0C", 8), "AB"},
        {3, "Fr\xC3\xBCh", "Fr\xC3\xBCh"},
        {3, "\xEF\xBB\xBFX", "X"},
        {3, "A\xFF" "B", "A\xEF\xBF\xBD" "B"},
        {7, "abc", ""},
        {1, "", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(ID3v2TextToUTF8(c.encoding, Bytes(c.bytes), int64(c.bytes.size())), c.utf8)
            << int(c.encoding) << " " << c.bytes;
}

TEST(ID3v2Reader, HeaderAndNumbers)
{
    // 0x0FFFFFFF is the largest size that four bytes of 7 bits can hold.
    const std::string bytes = Header(4, 0x50, 0x0FFFFFFF);
    const std::optional<ID3v2Header> header = ParseID3v2Header(Bytes(bytes), 10);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->majorVersion, 4);
    EXPECT_EQ(header->flags, 0x50);
    EXPECT_EQ(header->tagSize, 0x0FFFFFFF);
    // The version code is not the major version: 4 gives 2.
    EXPECT_EQ(header->VersionCode(), 2);
    // A header takes 10 bytes, so 9 must be refused even though all 10 lie in memory.
    EXPECT_FALSE(ParseID3v2Header(Bytes(bytes), 9));
    EXPECT_FALSE(ParseID3v2Header(Bytes("ID4" + bytes.substr(3)), 10));
    // The values sit on both sides of a 7-bit step: 127 is 00 00 00 7F and 128 is 00 00 01 00.
    // 2348 is 18 * 128 + 44, so 00 00 12 2C.
    for (const uint32 value : {0u, 127u, 128u, 2048u + 300u, 0x0FFFFFFFu}) {
        const std::array<uint8, 4> encoded = BigEndianBytes(SyncsafeEncode(value));
        EXPECT_EQ(SyncsafeDecode(encoded.data()), value);
        // The comparison with the test's own encoder catches a mistake that the encoder and the
        // decoder share, which the round trip above would not show.
        EXPECT_EQ(std::string(encoded.begin(), encoded.end()), Synchsafe(value));
    }
    const uint8 number[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(ReadBigEndian(number, 3), 0x123456u);
    // Five bytes exceed 32 bits, so the result has to be held in a wider type or the leading 0x12
    // would be lost.
    EXPECT_EQ(ReadBigEndian(number, 5), 0x123456789Au);
    TempFolder folder;
    testing_support::WriteFile(folder / "v2.mp3", bytes);
    // The file holds nothing but the 10 header bytes, so this also shows that reading a header
    // does not check its size against the file.
    EXPECT_EQ(ReadID3v2Header((folder / "v2.mp3").c_str())->tagSize, 0x0FFFFFFF);
    EXPECT_FALSE(ReadID3v2Header((folder / "missing.mp3").c_str()));
    // A folder can exist and still not be readable as a file, so this is a separate case from the
    // missing path.
    EXPECT_FALSE(ReadID3v2Header(folder.Path().c_str()));
}

TEST(ID3v2Reader, MimeTypeAndFrameKinds)
{
    // The type fills the bytes 1 to 40 and its terminator is at 41. The returned text is cut to 29
    // characters, but the position still moves over the whole type and stops on the terminator,
    // not behind it. Stopping at the cut would make a caller read the rest of the type as the
    // fields that follow.
    const std::string content = std::string("\0", 1) + std::string(40, 'm') + std::string("\0\x03", 2);
    int64 position = 1;
    EXPECT_EQ(ReadID3v2MimeType(Bytes(content), int64(content.size()), position), std::string(29, 'm'));
    EXPECT_EQ(position, 41);
    const char* ids[] = {"TIT2", "COMM", "APIC", "PRIV", "WXXX"};
    // Text, comment and picture frames have their own kinds; PRIV and WXXX share 0.
    const int32 kinds[] = {1, 2, 3, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ID3v2FrameKind(ids[i]), kinds[i]) << ids[i];
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The process's data size (what RLIMIT_DATA limits), from /proc.
int64 dataSizeNow()
{
    const std::string status = testing_support::ReadFile("/proc/self/status");
    const size_t at = status.find("VmData:");
    // The 7 skips "VmData:", and atoll passes over the blanks and stops before the unit. The
    // figure is in units of 1024 bytes. Without the line the result is 0, which leaves the child a
    // limit of 64 MiB in all.
    return at == std::string::npos ? 0 : std::atoll(status.c_str() + at + 7) * 1024;
}

#endif

TEST(ID3v2Reader, AHugeDeclaredSizeAllocatesOnlyWhatTheFileHolds)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a data limit does not work beside a sanitizer's shadow memory";
#else
    TempFolder folder;
    const std::string path = folder / "huge.mp3";
    // The file is 23 bytes long, a 10-byte header and a 13-byte frame, yet it declares 268,435,455
    // bytes of tag.
    testing_support::WriteFile(path, Header(3, 0, 0x0FFFFFFF) + Frame3("TIT2", std::string("\0Hi", 3)));
    // The limit holds for a whole process, so it is set in a child and the other tests keep their
    // memory.
    const pid_t child = fork();
    if (child == 0) {
        // 64 MiB more than now: a 256 MiB buffer for the declared tag cannot be had.
        rlimit limit;
        getrlimit(RLIMIT_DATA, &limit);
        // Only the soft limit is lowered, and it starts from the data already in use, since the
        // child inherits the test program's memory and a fixed figure could already be exceeded.
        limit.rlim_cur = rlim_t(dataSizeNow() + (64 << 20));
        setrlimit(RLIMIT_DATA, &limit);
        const std::unique_ptr<ID3v2Tag> tag = LoadID3v2Tag(path.c_str());
        // _exit leaves without running the exit handlers or flushing the buffers copied from the
        // parent, which could otherwise print its output twice.
        _exit(tag != nullptr && tag->frames.Count() == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status means something only after a normal exit, so that is tested first. A child
    // ended by a signal, such as an abort after a failed allocation, fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
}

} // namespace
