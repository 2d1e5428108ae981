// WriteMP3Metadata on files tagged by lame, id3v2, eyeD3 and ffmpeg: each value reads back in
// eyeD3 and ffprobe with every other frame unchanged, the tag is ID3v2.3 with 2048 bytes of
// padding, and the audio bytes are untouched. Then the edge cases, byte by byte.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "TagBytes.h"
#include "TagPeers.h"
#include "extract/ID3v2Tag.h"
#include "extract/ID3v2Writer.h"
#include "extract/MP3MetadataWriter.h"
#include "files/MetadataValue.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace tag_bytes;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// A text value as the file list hands it to a writer: kind 0, the text owned by the caller.
MetadataValue textValue(const char* name, const char* text)
{
    MetadataValue value(name, int64(0));
    value.type = 0;
    value.value.text = const_cast<char*>(text);
    return value;
}

// Where the bytes after the tag at the start of the file begin.
size_t tagEnd(const std::string& bytes)
{
    const std::optional<ID3v2Header> header = ParseID3v2Header(Bytes(bytes), int64(bytes.size()));
    if (!header)
        return 0;
    return 10 + size_t(header->tagSize) + (header->majorVersion == 4 && (header->flags & 0x10) != 0 ? 10 : 0);
}

// Empty when the file starts with an ID3v2.3 tag, revision 0 and no flags, whose frames
// (plain big-endian sizes) are followed by exactly 2048 zero bytes that end the tag.
std::string layoutFault(const std::string& bytes)
{
    const std::optional<ID3v2Header> header = ParseID3v2Header(Bytes(bytes), int64(bytes.size()));
    if (!header || header->majorVersion != 3 || header->revision != 0 || header->flags != 0)
        return "no plain ID3v2.3 header";
    const size_t end = 10 + size_t(header->tagSize);
    size_t offset = 10;
    while (offset + 10 <= end && bytes[offset] != 0)
        offset += 10 + size_t(ReadBigEndian(Bytes(bytes) + offset + 4, 4));
    if (offset + kID3v2Padding != end)
        return "frames end at " + std::to_string(offset) + ", tag at " + std::to_string(end);
    if (bytes.substr(offset, kID3v2Padding) != std::string(kID3v2Padding, '\0'))
        return "padding is not zero";
    return "";
}

struct Edit {
    MetadataValue value;
    const char* frameId;
    // The frame's line as eyeD3 shows it, and ffprobe's key and value.
    const char* eyeD3Line;
    const char* ffprobeKey;
    const char* ffprobeValue;
};

std::vector<Edit> edits()
{
    return {
        {textValue("Artist", "New Artist"), "TPE1", "TPE1\tNew Artist", "artist", "New Artist"},
        {textValue("Album", "Nouvel Album \xC3\xA9"), "TALB", "TALB\tNouvel Album \xC3\xA9", "album",
            "Nouvel Album \xC3\xA9"},
        {textValue("Album artist", "\xCE\x94 Artist"), "TPE2", "TPE2\t\xCE\x94 Artist", "album_artist",
            "\xCE\x94 Artist"},
        {textValue("Title", "Fr\xC3\xBCh \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC"), "TIT2",
            "TIT2\tFr\xC3\xBCh \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC", "title",
            "Fr\xC3\xBCh \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC"},
        {textValue("Genre", "Ambient"), "TCON", "TCON\tAmbient", "genre", "Ambient"},
        {textValue("Composer", "Strau\xC3\x9F"), "TCOM", "TCOM\tStrau\xC3\x9F", "composer", "Strau\xC3\x9F"},
        {textValue("Disc number", "3/4"), "TPOS", "TPOS\t3/4", "disc", "3/4"},
        {textValue("Comment", "Kommentar \xC3\xBC"), "COMM", "COMM\teng\t\tKommentar \xC3\xBC", "comment",
            "Kommentar \xC3\xBC"},
        {MetadataValue("Track", int64(7)), "TRCK", "TRCK\t7", "track", "7"},
        {textValue("Year", "2031"), "TYER", "TYER\t2031", "date", "2031"},
    };
}

// The eyeD3 lines with the first line of the frame replaced by the new one (or the new one
// added), the version now 2.3.
std::vector<std::string> expectedLines(std::vector<std::string> lines, const Edit& edit)
{
    lines[0] = "version 2.3";
    const std::string prefix = std::string(edit.frameId) + "\t";
    auto found = std::find_if(lines.begin() + 1, lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    if (found != lines.end())
        *found = edit.eyeD3Line;
    else
        lines.push_back(edit.eyeD3Line);
    std::sort(lines.begin() + 1, lines.end());
    return lines;
}

// The lines of a tag written as ID3v2.3: an ID3v2.4 recording time ("TDRC\tyyyy-MM-dd")
// is read as its year and day (TYER, TDAT).
std::vector<std::string> inVersion3(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (!line.starts_with("TDRC\t")) {
            out.push_back(line);
            continue;
        }
        out.push_back("TYER\t" + line.substr(5, 4));
        if (line.size() >= 15)
            out.push_back("TDAT\t" + line.substr(13, 2) + line.substr(10, 2));
    }
    std::sort(out.begin() + 1, out.end());
    return out;
}

// ffprobe joins the day and month of a TDAT frame (DDMM) to the year as "-MM-DD".
std::string dayOfTDAT(const std::vector<std::string>& lines, const Edit& edit)
{
    if (std::string(edit.frameId) != "TYER")
        return "";
    for (const std::string& line : lines) {
        if (line.starts_with("TDAT\t") && line.size() == 9)
            return "-" + line.substr(7, 2) + "-" + line.substr(5, 2);
    }
    return "";
}

// One case per tagger's fixture, so that each stays short on a busy machine.
class MP3MetadataWriterPeers : public testing::TestWithParam<int> {};

TEST_P(MP3MetadataWriterPeers, EveryNameIntoThePeersFixture)
{
    TempFolder folder;
    const std::vector<tag_peers::Fixture> fixtures = tag_peers::MakeFixtures(folder.Path());
    ASSERT_EQ(fixtures.size(), 6u);
    const tag_peers::Fixture& fixture = fixtures[GetParam()];
    const std::string original = ReadFile(fixture.path);
    const std::vector<std::string> linesBefore = tag_peers::EyeD3Frames(fixture.path);
    const std::map<std::string, std::string> probedBefore = tag_peers::FFprobeTags(fixture.path);
    const std::string packetsBefore = tag_peers::AudioPacketsMD5(fixture.path);
    ASSERT_TRUE(packetsBefore.starts_with("MD5=")) << packetsBefore;
    for (const Edit& edit : edits()) {
        SCOPED_TRACE(fixture.name + ": " + edit.value.name);
        const std::string path = folder / "edited.mp3";
        WriteFile(path, original);
        ASSERT_EQ(WriteMP3Metadata(path.c_str(), &edit.value), 0);

        const std::string written = ReadFile(path);
        EXPECT_EQ(layoutFault(written), "");
        EXPECT_EQ(written.substr(tagEnd(written)), original.substr(tagEnd(original)));
        EXPECT_EQ(tag_peers::AudioPacketsMD5(path), packetsBefore);
        EXPECT_EQ(tag_peers::EyeD3Frames(path), expectedLines(inVersion3(linesBefore), edit));

        std::map<std::string, std::string> probedExpected = probedBefore;
        probedExpected[edit.ffprobeKey] = edit.ffprobeValue + dayOfTDAT(inVersion3(linesBefore), edit);
        EXPECT_EQ(tag_peers::FFprobeTags(path), probedExpected);
    }
    // No temporary file is left beside them.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Taggers, MP3MetadataWriterPeers, testing::Range(0, 6));

struct ByteCase {
    const char* name;
    std::string before;
    MetadataValue value;
    int32 status;
    // The whole file after the call; unused for a status other than 0 (the file must be
    // as it was).
    std::string after;
};

std::vector<ByteCase> byteCases()
{
    const std::string audio = "\xFF\xFB\x90\x64" + std::string(300, '\x55') + "END";
    const std::string title = Frame3("TIT2", std::string("\0Old", 4));
    const auto written = [&](const std::string& frames) { return Tag(3, 0, frames, 2048) + audio; };
    const std::string longArtist = "\0" + std::string(200, 'a');
    return {
        {"comment X is a COMM frame of size 6", Tag(3, 0, title) + audio, textValue("Comment", "X"), 0,
            written(title + Frame3("COMM", std::string("\0eng\0X", 6)))},
        {"track 7 as an integer", Tag(3, 0, title) + audio, MetadataValue("Track", int64(7)), 0,
            written(title + Frame3("TRCK", std::string("\0" "7", 2)))},
        {"year 2024 as an integer", Tag(3, 0, title) + audio, MetadataValue("Year", int64(2024)), 0,
            written(title + Frame3("TYER", std::string("\0" "2024", 5)))},
        {"a Latin-1 title is written in Latin-1", Tag(3, 0, title) + audio, textValue("Title", "Caf\xC3\xA9"), 0,
            written(Frame3("TIT2", std::string("\0" "Caf\xE9", 5)))},
        {"any other title in UTF-16", Tag(3, 0, title) + audio, textValue("Title", "\xE6\x9D\xB1"), 0,
            written(Frame3("TIT2", std::string("\x01\xFF\xFE\x71\x67", 5)))},
        {"a UTF-16 comment's empty description has its mark", Tag(3, 0, title) + audio,
            textValue("Comment", "\xE6\x9D\xB1"), 0,
            written(title + Frame3("COMM", std::string("\x01" "eng\xFF\xFE\0\0\xFF\xFE\x71\x67", 12)))},
        {"old padding of 4096 bytes makes the file shorter", Tag(3, 0, title, 4096) + audio,
            textValue("Title", "New"), 0, written(Frame3("TIT2", std::string("\0New", 4)))},
        {"an ID3v2.4 tag becomes ID3v2.3 with plain sizes",
            Tag(4, 0, Frame4("TPE1", longArtist) + Frame4("TIT2", std::string("\x03Old", 4))) + audio,
            textValue("Title", "New"), 0,
            written(Frame3("TPE1", longArtist) + Frame3("TIT2", std::string("\0New", 4)))},
        {"an ID3v2.4 footer goes with its tag",
            Tag(4, 0x10, title) + std::string("3DI\x04\x00\x10", 6) + Synchsafe(uint32(title.size())) + audio,
            textValue("Title", "Old"), 0, written(title)},
        {"the extended header is dropped",
            Tag(3, 0x40, BigEndian(6) + std::string(6, '\0') + title) + audio, textValue("Title", "Old"), 0,
            written(title)},
        {"frame flags stay, the data's format flags go",
            Tag(3, 0, Frame3("TIT2", std::string("\x07\0Old", 4), 0x80, 0x20)) + audio, textValue("Title", "New"),
            0, written(Frame3("TIT2", std::string("\0New", 4), 0x80, 0))},
        {"name in the wrong case", Tag(3, 0, title) + audio, MetadataValue("track", int64(7)), -4, ""},
        {"unknown name", Tag(3, 0, title) + audio, MetadataValue("Rating", int64(3)), -4, ""},
        {"title as an integer", Tag(3, 0, title) + audio, MetadataValue("Title", int64(3)), -4, ""},
        {"year as a double", Tag(3, 0, title) + audio, MetadataValue("Year", 2024.0), -4, ""},
        {"no tag", audio, textValue("Title", "New"), -1, ""},
        {"no tag, name in the wrong case", audio, MetadataValue("track", int64(7)), -1, ""},
        {"ID3v2.2 tag", Tag(2, 0, "TT2\x00\x00\x04\x00Old") + audio, textValue("Title", "New"), -1, ""},
        {"tag claims more than the file holds", Header(3, 0, 5000) + title + audio, textValue("Title", "New"), -1,
            ""},
    };
}

TEST(MP3MetadataWriter, EdgeCasesByteForByte)
{
    TempFolder folder;
    const std::string path = folder / "song.mp3";
    for (const ByteCase& c : byteCases()) {
        WriteFile(path, c.before);
        EXPECT_EQ(WriteMP3Metadata(path.c_str(), &c.value), c.status) << c.name;
        const std::string after = ReadFile(path);
        EXPECT_EQ(after, c.status == 0 ? c.after : c.before) << c.name;
        if (c.status == 0 && c.before.size() > c.after.size() + 1000) {
            EXPECT_EQ(c.before.size() - after.size(), 4096u - 2048u) << c.name;
        }
    }
    // A text the value owns is written the same.
    MetadataValue owned("Artist", "Owned");
    WriteFile(path, byteCases()[0].before);
    EXPECT_EQ(WriteMP3Metadata(path.c_str(), &owned), 0);
    std::free(owned.value.text);
    EXPECT_NE(ReadFile(path).find(Frame3("TPE1", std::string("\0Owned", 6))), std::string::npos);

    EXPECT_EQ(WriteMP3Metadata((folder / "missing.mp3").c_str(), &byteCases()[0].value), -1);
    EXPECT_EQ(WriteMP3Metadata(path.c_str(), nullptr), -4);
    EXPECT_EQ(WriteID3v2Tag(path.c_str(), nullptr), -2);
}

} // namespace
