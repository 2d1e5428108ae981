// MP3 files' tag values beside ffprobe's reading of the tags lame, id3v2, eyeD3 and ffmpeg
// wrote, leading zeros in numbers, texts in every encoding, and tags of other versions.
#include "extract/AudioMetadata.h"

#include <gtest/gtest.h>

#include "extract/ID3v2Tag.h"
#include "extract/MetadataValueList.h"
#include "files/MetadataValue.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/extract/TagBytes.h"
#include "tests/extract/TagPeers.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

using tag_bytes::Frame3;
using tag_bytes::Tag;

// Splits at tabs and keeps empty parts, so there is always at least one part: "a\t\tb" gives "a",
// "" and "b". The comment check below needs this, because a COMM line with an empty description
// must still come out as four parts.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        parts.push_back(line.substr(start, tab - start));
    // What follows the last tab, or the whole line when it has none.
    parts.push_back(line.substr(start));
    return parts;
}

// The stream values expected ahead of the tag values, in this order. The test below compares them
// with the first 7 names, so that number has to change along with this list.
const std::vector<std::string> kStreamNames = {"Frames", "Sampling Rate", "Channels", "Bit Rate", "Layer", "Format", "Duration"};

// The check runs both ways: a tag ffprobe reports must have the same value here, and a mapped tag
// it doesn't report must be missing here too.
TEST(MP3TagValues, MatchFfprobeOnFilesTaggedByOtherPrograms)
{
    TempFolder temp;
    // The integer flag marks values that are stored as numbers, where ffprobe's text has to be
    // reduced to its leading number before the two can be compared.
    const struct {
        const char* ffprobeKey;
        const char* name;
        bool integer;
    } mapping[] = {
        {"title", "Title", false},
        {"album", "Album", false},
        {"album_artist", "Album artist", false},
        {"artist", "Artist", false},
        {"composer", "Composer", false},
        {"disc", "Disc number", false},
        {"genre", "Genre", false},
        {"track", "Track", true},
        {"date", "Year", true},
    };
    for (const tag_peers::Fixture& fixture : tag_peers::MakeFixtures(temp.Path())) {
        SCOPED_TRACE(fixture.name);
        const ExtractedValues values = ExtractMetadata(fixture.path);
        ASSERT_EQ(values.status, 0);
        const std::vector<std::string> names = values.Names();
        // An assertion that ends the test, since begin() + 7 on the next line would run past the
        // end of a shorter list.
        ASSERT_GE(names.size(), kStreamNames.size());
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7), kStreamNames);
        const std::map<std::string, std::string> probed = tag_peers::FFprobeTags(fixture.path);
        for (const auto& entry : mapping) {
            const auto found = probed.find(entry.ffprobeKey);
            if (found == probed.end()) {
                EXPECT_FALSE(values.Has(entry.name)) << entry.name;
                continue;
            }
            // strtoll stops at the first character that isn't a digit, so "8/10" becomes "8" and
            // "1999-05-01" becomes "1999". Base 10 is given because base 0 would take "08" as
            // octal and yield 0.
            const std::string expected = entry.integer ? std::to_string(std::strtoll(found->second.c_str(), nullptr, 10)) : found->second;
            EXPECT_EQ(values.Value(entry.name), expected) << entry.name;
        }
        // ffprobe skips lame's comment frame: the comment as eyeD3 reads it, "COMM", language,
        // description and text (eyeD3 shows "eng" for a language of zero bytes).
        std::vector<std::string> comment;
        // Each COMM line replaces the one before, so with several comment frames the last is
        // compared.
        for (const std::string& line : tag_peers::EyeD3Frames(fixture.path)) {
            if (line.starts_with("COMM\t"))
                comment = fields(line);
        }
        // Four parts mean a comment frame was found; without one the vector is still empty and no
        // Comment may appear. The count relies on comment texts that hold no tab.
        if (comment.size() == 4) {
            EXPECT_EQ(values.Value("Comment"), comment[3]);
            EXPECT_EQ(values.Has("Language") ? values.Value("Language") : "eng", comment[1]);
        } else {
            EXPECT_FALSE(values.Has("Comment"));
        }
        EXPECT_EQ(values.Type("Title"), kMetadataTagText);
        if (values.Has("Track")) {
            EXPECT_EQ(values.Type("Track"), kMetadataTagInteger);
        }
        if (values.Has("Comment")) {
            EXPECT_EQ(values.Type("Comment"), kMetadataText);
        }
    }
}

// The text goes in as raw bytes after the encoding byte, so the caller must already have encoded
// it to match: 0 Latin-1, 1 UTF-16 with a byte-order mark, 2 UTF-16 big-endian, 3 UTF-8.
std::string textFrame(const char* id, uint8 encoding, const std::string& text)
{
    return Frame3(id, std::string(1, char(encoding)) + text);
}

// The UTF-8 text (below U+10000) as UTF-16, little-endian after a byte-order mark or
// big-endian without one.
std::string utf16(const std::string& utf8, bool littleEndian)
{
    // An empty text still gets its mark in the little-endian form, which the UTF-16 comment case
    // uses as its empty description.
    std::string out = littleEndian ? "\xFF\xFE" : "";
    for (size_t i = 0; i < utf8.size();) {
        const uint8 lead = uint8(utf8[i]);
        // The lead byte gives the sequence length, and continuation bytes are taken unchecked, so
        // the input must be valid UTF-8. "é" is C3 A9: length 2, 0xC3 & 0x1F = 3, then (3 << 6) |
        // 0x29 = 0xE9.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        uint32 code = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (uint8(utf8[i + size_t(k)]) & 0x3F);
        i += size_t(length);
        const char low = char(code & 0xFF);
        const char high = char(code >> 8);
        // The braces build a string of exactly these two bytes, zero or not; parentheses would
        // select the constructor taking a count and a character.
        out += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

// The language must be three characters, as the frame has no terminator after it; description and
// text must already be in the given encoding.
std::string commentFrame(uint8 encoding, const char* language, const std::string& description, const std::string& text)
{
    // The description ends with one zero byte in Latin-1 and UTF-8, but with two in the UTF-16
    // encodings, whose code units are two bytes wide.
    const std::string terminator(encoding == 1 || encoding == 2 ? 2 : 1, '\0');
    return Frame3("COMM", std::string(1, char(encoding)) + language + description + terminator + text);
}

// Tags made from bytes: the frame texts in the four encodings, numbers with leading zeros,
// the comment's parts; the order of the values is fixed whatever the frames' order.
TEST(MP3TagValues, FrameTextsAndNumbers)
{
    const struct {
        std::string what;
        std::vector<std::string> frames;
        std::vector<std::string> lines;
    } cases[] = {
        {"Latin-1", {textFrame("TIT2", 0, "Caf\xE9")}, {"Title = Café"}},
        {"UTF-16 with byte-order mark", {textFrame("TIT2", 1, utf16("Café 東京", true))}, {"Title = Café 東京"}},
        {"UTF-16 big-endian", {textFrame("TIT2", 2, utf16("Café", false))}, {"Title = Café"}},
        {"UTF-8", {textFrame("TIT2", 3, "Café")}, {"Title = Café"}},
        {"leading zero", {textFrame("TRCK", 0, "08"), textFrame("TYER", 0, "09")}, {"Track = 8", "Year = 9"}},
        {"track of", {textFrame("TRCK", 0, "8/10")}, {"Track = 8"}},
        {"no number", {textFrame("TRCK", 0, "A-side")}, {"Track = 0"}},
        {"genre number", {textFrame("TCON", 0, "(17)")}, {"Genre = Rock"}},
        {"order", {textFrame("TYER", 0, "1999"), textFrame("TCOM", 0, "C"), textFrame("TPOS", 0, "1/2"), textFrame("TPE1", 0, "A"),
                      textFrame("TPE2", 0, "AA"), textFrame("TALB", 0, "B"), textFrame("TIT2", 0, "T")},
            {"Title = T", "Album = B", "Album artist = AA", "Artist = A", "Composer = C", "Disc number = 1/2", "Year = 1999"}},
        {"comment", {commentFrame(0, "deu", "", "Kommentar")}, {"Comment = Kommentar", "Language = deu"}},
        {"comment in UTF-16", {commentFrame(1, "eng", utf16("", true), utf16("wörds", true))},
            {"Comment = wörds", "Language = eng"}},
        {"empty comment", {commentFrame(0, "eng", "", "")}, {"Language = eng"}},
        // The user's comment is the one without a description, wherever it stands.
        {"after iTunes' comments", {commentFrame(0, "eng", "iTunSMPB", " 00000000 00000210"), commentFrame(0, "eng", "", "mine")},
            {"Comment = mine", "Language = eng"}},
        {"only a described comment", {commentFrame(0, "eng", "iTunNORM", " 00000250")}, {}},
        {"description without terminator", {Frame3("COMM", std::string("\0eng", 4) + "no end")}, {}},
    };
    for (const auto& c : cases) {
        std::string frames;
        for (const std::string& frame : c.frames)
            frames += frame;
        // The length is passed separately below because the tag contains zero bytes.
        const std::string bytes = Tag(3, 0, frames);
        const std::unique_ptr<ID3v2Tag> tag = LoadID3v2TagFromBuffer(tag_bytes::Bytes(bytes), int64(bytes.size()));
        ASSERT_NE(tag, nullptr) << c.what;
        MetadataValueList values;
        AddID3v2TagValues(*tag, values);
        // The whole list is compared, so an unexpected extra value or a different order fails as
        // well; an empty expectation means the tag gives no values.
        EXPECT_EQ(LinesOf(values).lines, c.lines) << c.what;
    }
}

TEST(MP3TagValues, TagsOfOtherVersionsGiveNoValues)
{
    TempFolder temp;
    const std::string plain = temp / "plain.mp3";
    const std::string wav = temp / "tone.wav";
    RunCommand({"sox", "-n", "-r", "44100", "-c", "1", "-b", "16", wav, "synth", "0.3", "sine", "440"});
    int status = 0;
    RunCommand({"lame", "--quiet", "-b", "64", wav, plain}, &status);
    // This also catches a failed sox run, as lame then has no input to encode.
    ASSERT_EQ(status, 0);
    const std::string audio = testing_support::ReadFile(plain);
    // A version 2.2 frame has a three-character name and a three-byte size without flags. The size
    // 6 covers the encoding byte and the five letters of "Title"; the explicit lengths keep the
    // zero bytes that would otherwise end the literals.
    const std::string v22Frame = std::string("TT2") + std::string("\0\0\x06", 3) + std::string("\0Title", 6);
    const struct {
        const char* name;
        std::string bytes;
        bool tagValues;
    } cases[] = {
        {"v22.mp3", Tag(2, 0, v22Frame) + audio, false},
        {"v23.mp3", Tag(3, 0, textFrame("TIT2", 0, "Title")) + audio, true},
        {"v24.mp3", Tag(4, 0, tag_bytes::Frame4("TIT2", "\x03Title")) + audio, true},
        {"v25.mp3", Tag(5, 0, textFrame("TIT2", 0, "Title")) + audio, false},
    };
    for (const auto& c : cases) {
        const std::string path = temp / c.name;
        testing_support::WriteFile(path, c.bytes);
        const ExtractedValues values = ExtractMetadata(path);
        // An unsupported tag version must not make the extraction fail; only its tag values are
        // left out.
        ASSERT_EQ(values.status, 0) << c.name;
        EXPECT_EQ(values.Has("Title"), c.tagValues) << c.name;
        // The stream values still come first, showing that the audio behind the tag was found
        // whatever the tag's version.
        EXPECT_EQ(values.Names().front(), "Frames") << c.name;
    }
}

} // namespace
