// Fixtures tagged by lame, id3v2, eyeD3 and ffmpeg, and the peers' view of them.
#include "TagPeers.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "extract/ID3v2Content.h"
#include "extract/ID3v2Text.h"
#include "tests/support/TempFolder.h"

namespace tag_peers {

using testing_support::RunCommand;

// ASSERT_EQ needs a function returning void, and its failure leaves only Run: a caller such as
// MakeFixtures carries on with its next command, so the first failure reported is the one to look
// at.
void Run(const std::vector<std::string>& arguments)
{
    int status = 0;
    const std::string output = RunCommand(arguments, &status);
    ASSERT_EQ(status, 0) << arguments[0] << " failed (scripts/install-deps installs it): " << output;
}

// Empty lines in the middle are kept, while the newline that ends the text adds no element:
// "a\n\nb\n" gives "a", "" and "b", and an empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string SourceDir()
{
    // Without the variable the path is relative, so the script run by EyeD3Frames is then looked
    // for under the working directory.
    const char* dir = std::getenv("PLIMO_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// Two lowercase digits a byte, high half first, so zeros are kept: the bytes 0x0A 0xFF give
// "0aff".
std::string Hex(const std::vector<uint8>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8 byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

// Makes one sound and one cover in the folder, then one tagged MP3 for each tool and version. Each
// fixture carries the name of its tool, its path, and the path of the cover put in, which is empty
// when none was.
std::vector<Fixture> MakeFixtures(const std::string& folder)
{
    const std::string wav = folder + "/sine.wav";
    const std::string plain = folder + "/plain.mp3";
    const std::string cover = folder + "/cover.png";
    Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1",
        "-c:a", "pcm_s16le", wav});
    Run({"lame", "--quiet", "-b", "64", wav, plain});
    Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=16x12", "-frames:v", "1", cover});

    std::vector<Fixture> fixtures;
    // A fresh copy for each tool that edits a file in place, so that no tag reaches the plain
    // file, which later fixtures still read.
    const auto copyOf = [&](const char* name) {
        const std::string path = folder + "/" + name;
        testing_support::WriteFile(path, testing_support::ReadFile(plain));
        return path;
    };

    const std::string lame = folder + "/lame.mp3";
    // lame writes its tag while it encodes, so it starts from the WAV and not from a copy of the
    // plain MP3.
    Run({"lame", "--quiet", "-b", "64", "--id3v2-only", "--tt", "Title é", "--ta", "Lame Artist", "--tl", "Album",
        "--ty", "2021", "--tc", "a comment", "--tn", "3/12", "--tg", "Rock", "--ti", cover, wav, lame});
    fixtures.push_back({"lame", lame, cover});

    const std::string id3v2 = copyOf("id3v2.mp3");
    Run({"id3v2", "--id3v2-only", "-t", "Tïtle", "-a", "Artist", "-A", "Album", "-y", "2019", "-T", "5/10", "-g", "17",
        "-c", "id3v2 comment", "--TCOM", "Composer", id3v2});
    fixtures.push_back({"id3v2", id3v2, ""});

    const std::string eyeD3v4 = copyOf("eyed3-v24.mp3");
    Run({"eyeD3", "-Q", "--v2", "--to-v2.4", "-t", "Früh – 東京", "-a", "Artist", "-A", "Album", "-b", "Album Artist",
        "-G", "Techno", "-n", "7", "-N", "9", "-d", "2", "--recording-date", "2020-05-17", "-c", "hello comment",
        "--add-image", cover + ":FRONT_COVER", "--text-frame", "TCOM:Bach", eyeD3v4});
    fixtures.push_back({"eyeD3 v2.4", eyeD3v4, cover});

    const std::string eyeD3v3 = copyOf("eyed3-v23.mp3");
    // Replaces the plain copy with the file already tagged as v2.4, so the v2.3 tag comes from
    // eyeD3's conversion; the v2.4 fixture has to be finished first.
    testing_support::WriteFile(eyeD3v3, testing_support::ReadFile(eyeD3v4));
    Run({"eyeD3", "-Q", "--to-v2.3", eyeD3v3});
    fixtures.push_back({"eyeD3 v2.3", eyeD3v3, cover});

    for (const char* version : {"3", "4"}) {
        const std::string path = folder + "/ffmpeg-v2" + version + ".mp3";
        // The cover goes in as a second mapped input, and both streams are copied without
        // encoding. The comment set on the video stream is what ffmpeg turns into the picture
        // type.
        Run({"ffmpeg", "-v", "error", "-y", "-i", plain, "-i", cover, "-map", "0", "-map", "1", "-c", "copy",
            "-id3v2_version", version, "-metadata", "title=Ünïcode 東京", "-metadata", "artist=Art", "-metadata",
            "album=Alb", "-metadata", "album_artist=AA", "-metadata", "date=2018", "-metadata", "genre=Jazz",
            "-metadata", "mood=calm", "-metadata", "track=4", "-metadata", "disc=1/2", "-metadata", "composer=Comp",
            "-metadata:s:v", "comment=Cover (front)", path});
        fixtures.push_back({std::string("ffmpeg v2.") + version, path, cover});
    }
    return fixtures;
}

std::vector<std::string> EyeD3Frames(const std::string& path)
{
    int status = 0;
    std::vector<std::string> out = Lines(RunCommand({SourceDir() + "/tests/extract/eyed3_frames.py", path}, &status));
    EXPECT_EQ(status, 0) << "eyeD3 could not read " << path;
    // The first line stays in front, as the version does in OwnFrames; the others are sorted so
    // that the order of frames in the tag doesn't matter. With no output there is no first line to
    // step over.
    if (!out.empty())
        std::sort(out.begin() + 1, out.end());
    return out;
}

// Gives the version line, then a line of tab-separated fields for each comment, picture and text
// frame. Frames with other ids, and those whose parser returns nothing, leave no line, so a
// parsing failure shows up as a missing entry.
std::vector<std::string> OwnFrames(const ID3v2Tag& tag)
{
    std::vector<std::string> out;
    out.push_back("version 2." + std::to_string(tag.header.majorVersion));
    for (const ID3v2Frame& frame : tag.frames) {
        const std::string id(frame.id, 4);
        if (id == "COMM") {
            const std::optional<ID3v2CommentContent> comment = ParseID3v2CommentFrame(&frame);
            if (!comment)
                continue;
            // eyeD3 shows "eng" for a language of zero bytes.
            const std::string language = comment->language[0] != 0 ? comment->language : "eng";
            out.push_back(id + "\t" + language + "\t" + comment->Description() + "\t" + comment->Comment());
        } else if (id == "APIC") {
            const std::optional<ID3v2PictureContent> picture = ParseID3v2PictureFrame(&frame);
            if (!picture)
                continue;
            // The description is decoded from the raw frame content at the position the parser
            // reported; the length passed is all that remains of the frame, not the description's
            // own length.
            const std::span<const uint8> content = frame.Content();
            const std::string description = ID3v2TextToUTF8(picture->encoding,
                content.data() + picture->descriptionPosition, int64(content.size()) - picture->descriptionPosition);
            out.push_back(id + "\t" + picture->mimeType + "\t" + std::to_string(picture->pictureType) + "\t"
                + description + "\t" + Hex(picture->picture));
        } else if (id == "TXXX") {
            // This id starts with T too, so its branch has to come before the general text branch,
            // which would give no separate value field.
            const std::optional<ID3v2TextContent> text = ParseID3v2TextFrame(&frame);
            if (!text)
                continue;
            // The value starts at the offset found here; a negative offset means there is none,
            // and the line then ends in an empty field.
            const int64 end = ID3v2TextEnd(text->encoding, text->bytes.data(), text->Size());
            const std::string value = end < 0 ? std::string()
                                              : ID3v2TextToUTF8(text->encoding, text->bytes.data() + end, text->Size() - end);
            out.push_back(id + "\t" + text->Text() + "\t" + value);
        } else if (id[0] == 'T') {
            const std::optional<ID3v2TextContent> text = ParseID3v2TextFrame(&frame);
            if (text)
                out.push_back(id + "\t" + text->Text());
        }
    }
    // The version line was added before the loop, so stepping past the first element is valid even
    // for a tag with no frames.
    std::sort(out.begin() + 1, out.end());
    return out;
}

std::map<std::string, std::string> FFprobeTags(const std::string& path)
{
    std::map<std::string, std::string> tags;
    for (const std::string& line : Lines(RunCommand({"ffprobe", "-v", "error", "-show_format", path}))) {
        // Splits at the first equals sign, so a value may hold more of them: "TAG:title=a=b" gives
        // the key "title" and the value "a=b". A repeated key keeps its last value, and a value
        // that spans lines keeps its first line.
        const size_t equals = line.find('=');
        if (line.starts_with("TAG:") && equals != std::string::npos)
            tags[line.substr(4, equals - 4)] = line.substr(equals + 1);
    }
    return tags;
}

// Hashes the encoded audio packets as they are copied, without decoding. Mapping only the audio
// leaves out an attached cover, so files that differ only in their tags give the same text.
std::string AudioPacketsMD5(const std::string& path)
{
    return RunCommand({"ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-c", "copy", "-f", "md5", "-"});
}

} // namespace tag_peers
