// ID3v2.4's frames in their ID3v2.3 form for a tag written as ID3v2.3: dates, people lists
// and volume adjustments converted byte by byte; chapters read from ID3v2.4 tags with their
// embedded frames in ID3v2.3 form.
#include <gtest/gtest.h>

#include "TagBytes.h"
#include "extract/ID3v2Version3Frames.h"
#include "extract/ID3v2Writer.h"

namespace {

using namespace tag_bytes;

// Writes the frames back one after another without a tag header, so one string comparison covers
// their order, headers and contents.
std::string framesOf(const ID3v2Tag& tag)
{
    std::vector<uint8> out;
    for (const ID3v2Frame& frame : tag.frames)
        WriteID3v2FrameTo(frame, out);
    return std::string(out.begin(), out.end());
}

// The leading zero is the encoding byte for Latin-1. It is built with a count because a plain "\0"
// literal would convert to an empty string.
std::string text(const std::string& value)
{
    return std::string(1, '\0') + value;
}

// An RVA2 frame of one channel: identification, type, adjustment, 16 peak bits.
std::string volume(const std::string& identification, uint8 channel, int16 adjustment, uint16 peak)
{
    // The adjustment is big-endian two's complement, in steps of 1/512 dB: -1792 is 0xF900,
    // written as F9 00, or -3.5 dB. The 0x10 announces 16 peak bits, so exactly two peak bytes
    // must follow.
    return identification + '\0' + char(channel) + char(uint16(adjustment) >> 8) + char(adjustment & 0xFF) + '\x10'
        + char(peak >> 8) + char(peak & 0xFF);
}

TEST(ID3v2Version3Frames, ConvertedByteByByte)
{
    const std::string title = Frame3("TIT2", text("T"));
    const std::string people = Frame3("TIPL", text(std::string("producer\0Bob\0", 13)));
    // Unlike the list above, this one has no zero after its last name. The joined list must gain
    // it, or a later entry would run into "Jim": 13 bytes and 10 become 24. The explicit lengths
    // keep the zeros inside the literals.
    const std::string musicians = Frame3("TMCL", text(std::string("guitar\0Jim", 10)));
    const std::string rvad("\x03\x10\x00\x01\x00\x01", 6);
    // A compressed frame starts with its four-byte unpacked size, here 5. The bytes after it are
    // not a date, and the frame must come out unchanged with its flag.
    const std::string compressed("\x00\x00\x00\x05xyz", 7);
    struct Case {
        const char* name;
        std::string frames;
        std::string converted;
    };
    // TDAT is day then month, so 17 May gives 1705, and the seconds of the time are dropped. RVAD
    // keeps sign and size apart: a set bit in its first byte means louder, so -1792 becomes a
    // clear bit and 0x0700. For the bass, 0x21 is bit 0x20 for the bass and 0x01 for the front
    // right channel; the channels between them are written as zeros because RVAD finds a channel
    // by its position.
    const Case cases[] = {
        {"a recording time", title + Frame3("TDRC", text("2020-05-17T13:45:10")) + Frame3("TMOO", text("calm")),
            title + Frame3("TYER", text("2020")) + Frame3("TDAT", text("1705")) + Frame3("TIME", text("1345"))
                + Frame3("TMOO", text("calm"))},
        {"a year", Frame3("TDRC", text("2020")), Frame3("TYER", text("2020"))},
        {"a month without a day", Frame3("TDRC", text("2020-05")), Frame3("TYER", text("2020"))},
        {"a day without a time", Frame3("TDRC", text("2020-05-17")), Frame3("TYER", text("2020")) + Frame3("TDAT", text("1705"))},
        {"a year the tag holds already", Frame3("TYER", text("2031")) + Frame3("TDRC", text("2020-05-17")),
            Frame3("TYER", text("2031")) + Frame3("TDAT", text("1705"))},
        {"a time that is no date", Frame3("TDRC", text("last year")), Frame3("TDRC", text("last year"))},
        {"an original release date", Frame3("TDOR", text("1999-02-03")),
            Frame3("TORY", text("1999")) + Frame3("XDOR", text("1999-02-03"))},
        {"an original release year", Frame3("TDOR", text("1999")), Frame3("TORY", text("1999"))},
        {"people and musicians", title + people + title + musicians,
            title + Frame3("IPLS", text(std::string("producer\0Bob\0guitar\0Jim\0", 24))) + title},
        {"a master volume for both front channels", Frame3("RVA2", volume("track", 1, -1792, 0x7333)),
            Frame3("RVAD", std::string("\x00\x10\x07\x00\x07\x00\x73\x33\x73\x33", 10))},
        {"the track's volume over the album's",
            Frame3("RVA2", volume("album", 2, 512, 0)) + Frame3("RVA2", volume("track", 3, 256, 0x1000)),
            Frame3("RVAD", std::string("\x02\x10\x00\x00\x01\x00\x00\x00\x10\x00", 10))},
        {"a bass with the channels before it",
            Frame3("RVA2", volume("track", 8, 1024, 0) + std::string("\x02\x00\x10\x00", 4)),
            Frame3("RVAD", std::string("\x21\x10\x00\x10\x00\x00\x00\x00\x00\x00"
                                       "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00",
                               26))},
        // ID3v2.3 has no RVA2: one that gives no volume goes.
        {"an empty volume frame", title + Frame3("RVA2", ""), title},
        {"a volume without its identification's end", Frame3("RVA2", "track") + title, title},
        {"a volume next to the tag's RVAD", Frame3("RVAD", rvad) + Frame3("RVA2", volume("track", 1, 512, 0)),
            Frame3("RVAD", rvad)},
        {"a compressed recording time", Frame3("TDRC", compressed, 0, kID3v2FrameCompressed),
            Frame3("TDRC", compressed, 0, kID3v2FrameCompressed)},
        {"nothing of ID3v2.4", title + Frame3("TYER", text("2001")), title + Frame3("TYER", text("2001"))},
    };
    for (const Case& c : cases) {
        // The tag is marked as version 3 although it holds version 4 frame names, which leaves the
        // conversion to the explicit call below.
        const std::string bytes = Tag(3, 0, c.frames);
        std::unique_ptr<ID3v2Tag> tag = LoadID3v2TagFromBuffer(Bytes(bytes), int64(bytes.size()));
        ASSERT_NE(tag, nullptr) << c.name;
        ConvertID3v2FramesToVersion3(*tag);
        EXPECT_EQ(framesOf(*tag), c.converted) << c.name;
    }
}

TEST(ID3v2Version3Frames, ChaptersOfVersion4TagsHoldVersion3Frames)
{
    // The chapter's title is UTF-8 and longer than 127 bytes, so its synchsafe size differs
    // from the plain one.
    const std::string longTitle = "Ch\xC3\xA4pter " + std::string(130, 'x');
    // With its encoding byte the title takes 140 bytes, which is 00 00 01 0C as a synchsafe size
    // but 00 00 00 8C as a plain one.
    const std::string chapterTitle = Frame4("TIT2", "\x03" + longTitle);
    // The chapter runs from 0 to 0x1F4, or 500 ms. The eight FF bytes mean that no byte offsets
    // are given, so the times count.
    const std::string times = std::string("\0\0\0\0\0\0\x01\xF4\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16);
    const std::string chapter = Frame4("CHAP", std::string("ch0\0", 4) + times + chapterTitle);
    // The literals are split after \x01 and \x03 because the c and C that follow would be read as
    // further hex digits.
    const std::string contents = Frame4("CTOC", std::string("toc\0\x03\x01" "ch0\0", 10) + Frame4("TIT2", "\x03" "Contents"));
    const std::string bytes = Tag(4, 0, chapter + contents);
    std::unique_ptr<ID3v2Tag> tag = LoadID3v2TagFromBuffer(Bytes(bytes), int64(bytes.size()));
    ASSERT_NE(tag, nullptr);
    const std::string latinTitle = "Ch\xE4pter " + std::string(130, 'x');
    // No conversion is called here: loading the version 4 tag must be enough. Both the inner and
    // outer sizes change, since ä shrinks from two bytes to one in Latin-1.
    EXPECT_EQ(framesOf(*tag),
        Frame3("CHAP", std::string("ch0\0", 4) + times + Frame3("TIT2", text(latinTitle)))
            + Frame3("CTOC", std::string("toc\0\x03\x01" "ch0\0", 10) + Frame3("TIT2", text("Contents"))));
}

} // namespace
