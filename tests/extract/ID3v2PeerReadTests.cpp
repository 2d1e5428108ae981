// Tags written by lame, id3v2, eyeD3 and ffmpeg read the same here as in eyeD3 and ffprobe.
#include <gtest/gtest.h>

#include "TagPeers.h"
#include "extract/GenreNames.h"
#include "extract/ID3v2Content.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// The format tags ffprobe gives the text frames.
const std::pair<const char*, const char*> kFFprobeKeys[] = {
    {"TIT2", "title"}, {"TPE1", "artist"}, {"TALB", "album"}, {"TPE2", "album_artist"}, {"TCON", "genre"},
    {"TRCK", "track"}, {"TPOS", "disc"}, {"TCOM", "composer"}, {"TYER", "date"}, {"TDRC", "date"},
    {"TSSE", "encoder"},
};

TEST(ID3v2PeerRead, FramesEqualWhatEyeD3AndFFprobeRead)
{
    TempFolder folder;
    const std::vector<tag_peers::Fixture> fixtures = tag_peers::MakeFixtures(folder.Path());
    ASSERT_EQ(fixtures.size(), 6u);
    for (const tag_peers::Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const std::unique_ptr<ID3v2Tag> tag = LoadID3v2Tag(fixture.path.c_str());
        ASSERT_NE(tag, nullptr);
        const std::vector<std::string> ours = tag_peers::OwnFrames(*tag);
        EXPECT_EQ(ours, tag_peers::EyeD3Frames(fixture.path));
        // Every fixture has a title, an artist, a genre and a track.
        EXPECT_GE(ours.size(), 5u);

        const std::map<std::string, std::string> probed = tag_peers::FFprobeTags(fixture.path);
        for (const auto& [id, key] : kFFprobeKeys) {
            const std::optional<ID3v2TextContent> text = ParseID3v2TextFrame(tag->FindFrame(id));
            if (!text)
                continue;
            const std::string value = std::string(id) == "TCON" ? DecodeGenreText(text->Text().c_str()) : text->Text();
            std::string probedValue = probed.count(key) ? probed.at(key) : "(none)";
            // ffprobe adds the day and month of a TDAT frame to the year.
            if (std::string(id) == "TYER")
                probedValue = probedValue.substr(0, 4);
            EXPECT_EQ(value, probedValue) << id;
        }
        // ffprobe skips a UTF-16 comment whose empty description lacks its byte-order mark
        // (lame writes one); eyeD3 above reads it.
        const std::optional<ID3v2CommentContent> comment = ParseID3v2CommentFrame(ID3v2CommentFrame(tag.get()));
        if (comment && probed.count("comment")) {
            EXPECT_EQ(comment->Comment(), probed.at("comment"));
        }

        if (!fixture.cover.empty()) {
            const std::optional<ID3v2PictureContent> picture = ParseID3v2PictureFrame(ID3v2PictureFrame(tag.get()));
            ASSERT_TRUE(picture);
            const std::string image = testing_support::ReadFile(fixture.cover);
            EXPECT_EQ(std::string(picture->picture.begin(), picture->picture.end()), image);
            EXPECT_EQ(picture->mimeType, "image/png");
        }

        // The buffer reader sees the same tag in the file's bytes.
        const std::string bytes = testing_support::ReadFile(fixture.path);
        const std::unique_ptr<ID3v2Tag> fromBuffer =
            LoadID3v2TagFromBuffer(reinterpret_cast<const uint8*>(bytes.data()), int64(bytes.size()));
        ASSERT_NE(fromBuffer, nullptr);
        EXPECT_EQ(tag_peers::OwnFrames(*fromBuffer), ours);
    }
}

} // namespace
