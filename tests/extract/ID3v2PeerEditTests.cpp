// Tag edits on files tagged by eyeD3, id3v2 (id3lib) and mutagen, ID3v2.3 and ID3v2.4 with
// a recording time, people lists, a volume adjustment and chapters, and an iTunes tag whose
// gapless and normalisation comments come before the user's: after each edit eyeD3 and
// id3v2 read the recording date and every value they read before (ID3v2.4's frames in
// their ID3v2.3 form), the other comments stay byte for byte and the audio after the tag
// is the same.
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "TagBytes.h"
#include "TagPeers.h"
#include "extract/ID3v2Content.h"
#include "extract/ID3v2Tag.h"
#include "extract/MP3MetadataWriter.h"
#include "files/MetadataValue.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::TempFolder;
using testing_support::WriteFile;
using tag_peers::Lines;
using tag_peers::Run;
using tag_peers::SourceDir;

bool has(const std::vector<std::string>& list, const std::string& line)
{
    return std::find(list.begin(), list.end(), line) != list.end();
}

// The tools that make and read the fixtures; empty when all are there.
std::string missingTool()
{
    for (const char* tool : {"/usr/bin/eyeD3", "/usr/bin/id3v2", "/usr/bin/lame", "/usr/bin/ffmpeg", "/usr/bin/python3"}) {
        if (access(tool, X_OK) != 0)
            return tool;
    }
    int status = 0;
    RunCommand({"/usr/bin/python3", "-c", "import mutagen"}, &status);
    return status == 0 ? "" : "python3-mutagen";
}

struct Fixture {
    std::string name;
    std::string path;
};

std::vector<Fixture> makeFixtures(const TempFolder& folder)
{
    const std::string wav = folder / "sine.wav";
    const std::string plain = folder / "plain.mp3";
    Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=1",
        "-c:a", "pcm_s16le", wav});
    Run({"lame", "--quiet", "-b", "64", wav, plain});
    const auto copyOf = [&](const char* name) {
        const std::string path = folder / name;
        WriteFile(path, ReadFile(plain));
        return path;
    };
    std::vector<Fixture> fixtures;
    const std::string id3lib = copyOf("id3lib.mp3");
    Run({"id3v2", "--id3v2-only", "-t", "Lib Title", "-a", "Lib Artist", "-y", "2018", "--TDAT", "0304", "-c",
        "lib comment", id3lib});
    fixtures.push_back({"id3v2 v2.3", id3lib});

    const std::string eyeD3v3 = copyOf("eyed3-v23.mp3");
    Run({"eyeD3", "-Q", "--to-v2.3", "-t", "Eye Title", "-a", "Eye Artist", "--recording-date", "2020-05-17T13:45",
        "-c", "eye comment", eyeD3v3});
    fixtures.push_back({"eyeD3 v2.3", eyeD3v3});

    const std::string eyeD3v4 = copyOf("eyed3-v24.mp3");
    // eyeD3 reads TDAT (DDMM) as if it were a year, so it loses days below 10 of every ID3v2.3
    // date, its own included; id3v2 reads them.
    Run({"eyeD3", "-Q", "--to-v2.4", "-t", "Eye Title", "--recording-date", "2021-11-12", "--orig-release-date",
        "1998", "-c", "eye comment", eyeD3v4});
    fixtures.push_back({"eyeD3 v2.4", eyeD3v4});

    for (const char* kind : {"rich", "itunes"}) {
        const std::string path = copyOf((std::string("mutagen-") + kind + ".mp3").c_str());
        Run({"/usr/bin/python3", SourceDir() + "/tests/extract/mutagen_tag.py", kind, path});
        fixtures.push_back({std::string("mutagen ") + kind, path});
    }
    return fixtures;
}

std::vector<std::string> eyeD3View(const std::string& path)
{
    int status = 0;
    const std::vector<std::string> view = Lines(RunCommand({SourceDir() + "/tests/extract/eyed3_view.py", path}, &status));
    EXPECT_EQ(status, 0) << "eyeD3 could not read " << path;
    return view;
}

// id3v2's frame lines, without its header and its ID3v1 line.
std::vector<std::string> id3libView(const std::string& path)
{
    std::vector<std::string> view;
    for (const std::string& line : Lines(RunCommand({"id3v2", "-l", path}))) {
        if (line.size() > 5 && line[4] == ' ' && line[5] == '(')
            view.push_back(line);
    }
    return view;
}

// The data of the tag's comments that have a description, by description.
std::map<std::string, std::vector<uint8>> describedComments(const std::string& path)
{
    std::map<std::string, std::vector<uint8>> comments;
    std::unique_ptr<ID3v2Tag> tag = LoadID3v2Tag(path.c_str());
    if (tag == nullptr)
        return comments;
    for (const ID3v2Frame& frame : tag->frames) {
        const std::optional<ID3v2CommentContent> comment = frame.HasID("COMM") ? ParseID3v2CommentFrame(&frame) : std::nullopt;
        if (comment && !comment->Description().empty())
            comments[comment->Description()] = frame.data;
    }
    return comments;
}

std::string audioOf(const std::string& bytes)
{
    const std::optional<ID3v2Header> header = ParseID3v2Header(tag_bytes::Bytes(bytes), int64(bytes.size()));
    return header ? bytes.substr(10 + size_t(header->tagSize)) : bytes;
}

MetadataValue textValue(const char* name, const char* text)
{
    MetadataValue value(name, int64(0));
    value.type = 0;
    value.value.text = const_cast<char*>(text);
    return value;
}

struct Edit {
    MetadataValue value;
    // The line of eyeD3's view that the edit sets (replacing the line that begins the same
    // way up to its last tab), and id3v2's.
    std::string eyeD3Line;
    std::string id3libLine;
};

std::vector<Edit> edits()
{
    return {
        {textValue("Title", "Edited Title"), "TIT2\tEdited Title", "TIT2 (Title/songname/content description): Edited Title"},
        {textValue("Comment", "Edited comment"), "COMM\teng\t\tEdited comment", "COMM (Comments): ()[eng]: Edited comment"},
        {MetadataValue("Year", int64(2031)), "", "TYER (Year): 2031"},
    };
}

// eyeD3's view after the edit, from the one before: ID3v2.3, the edited value, the year in
// the recording date, a master volume as the front pair's.
std::vector<std::string> expectedView(std::vector<std::string> view, const Edit& edit)
{
    std::vector<std::string> out;
    bool replaced = false;
    const size_t keyEnd = edit.eyeD3Line.rfind('\t');
    const std::string key = keyEnd != std::string::npos ? edit.eyeD3Line.substr(0, keyEnd + 1) : "";
    for (std::string& line : view) {
        if (line.starts_with("version "))
            line = "version 2.3";
        if (!key.empty() && line.starts_with(key) && !replaced) {
            line = edit.eyeD3Line;
            replaced = true;
        }
        if (std::string(edit.value.name) == "Year" && line.starts_with("recording date\t")) {
            const std::string date = line.substr(15);
            line = "recording date\t2031" + (date == "None" ? "" : date.substr(4));
        }
        if (line.starts_with("volume\tmaster\t")) {
            out.push_back("volume\tfront right\t" + line.substr(14));
            line = "volume\tfront left\t" + line.substr(14);
        }
        out.push_back(line);
    }
    if (!key.empty() && !replaced)
        out.push_back(edit.eyeD3Line);
    std::sort(out.begin() + 1, out.end());
    return out;
}

class PeerEdits : public testing::TestWithParam<int> {};

TEST_P(PeerEdits, EveryValueReadBeforeIsReadAfter)
{
    const std::string missing = missingTool();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed; scripts/install-deps installs it";
    TempFolder folder;
    const std::vector<Fixture> fixtures = makeFixtures(folder);
    ASSERT_EQ(fixtures.size(), 5u);
    const Fixture& fixture = fixtures[size_t(GetParam())];
    const std::string original = ReadFile(fixture.path);
    const std::vector<std::string> eyeD3Before = eyeD3View(fixture.path);
    const std::vector<std::string> id3libBefore = id3libView(fixture.path);
    const std::map<std::string, std::vector<uint8>> commentsBefore = describedComments(fixture.path);
    ASSERT_FALSE(eyeD3Before.empty());
    for (const Edit& edit : edits()) {
        SCOPED_TRACE(fixture.name + ": " + edit.value.name);
        const std::string path = folder / "edited.mp3";
        WriteFile(path, original);
        ASSERT_EQ(WriteMP3Metadata(path.c_str(), &edit.value), 0);
        EXPECT_EQ(audioOf(ReadFile(path)), audioOf(original));
        EXPECT_EQ(describedComments(path), commentsBefore);

        EXPECT_EQ(eyeD3View(path), expectedView(eyeD3Before, edit));
        const std::vector<std::string> id3libAfter = id3libView(path);
        EXPECT_TRUE(has(id3libAfter, edit.id3libLine)) << edit.id3libLine;
        const std::string editedFrame = edit.id3libLine.substr(0, 4);
        for (const std::string& line : id3libBefore) {
            const bool edited = line.starts_with(editedFrame) && (editedFrame != "COMM" || line.find("()[") != std::string::npos);
            if (!edited)
                EXPECT_TRUE(has(id3libAfter, line)) << line;
        }
        // ID3v2.4's recording time reaches the ID3v2.3 readers as TYER, TDAT and TIME.
        const auto dateLine = std::find_if(eyeD3Before.begin(), eyeD3Before.end(),
            [](const std::string& l) { return l.starts_with("recording date\t"); });
        ASSERT_NE(dateLine, eyeD3Before.end());
        const std::string date = dateLine->substr(15);
        if (date != "None" && std::string(edit.value.name) != "Year")
            EXPECT_TRUE(has(id3libAfter, "TYER (Year): " + date.substr(0, 4))) << date;
        if (date.size() >= 10)
            EXPECT_TRUE(has(id3libAfter, "TDAT (Date): " + date.substr(8, 2) + date.substr(5, 2))) << date;
        if (date.size() >= 16)
            EXPECT_TRUE(has(id3libAfter, "TIME (Time): " + date.substr(11, 2) + date.substr(14, 2))) << date;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PeerEdits, testing::Range(0, 5));

} // namespace
