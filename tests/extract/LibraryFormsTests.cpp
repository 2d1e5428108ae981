// Forms of files a sample library holds that the extractors once read wrong: ID3v1 tags
// (alone and under an ID3v2 tag), FLAC streams without a length in their header, AIFF-C
// float sound, and pictures turned by their EXIF orientation.
#include <gtest/gtest.h>

#include <cstring>

#include "extract/AudioExtractors.h"
#include "extract/ExifOrientation.h"
#include "extract/ID3v1Tag.h"
#include "extract/ImageExtractors.h"
#include "extract/MetadataValueList.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/extract/TagBytes.h"
#include "tests/extract/ThumbnailBlock.h"
#include "tests/extract/WaveformBlock.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

// Gives a text the fixed width of an ID3v1 field: a longer text is cut at the width, a shorter one
// filled with zero bytes. "Title" at width 30 becomes its 5 letters and 25 zeros.
std::string field(const std::string& text, size_t width)
{
    std::string bytes = text.substr(0, width);
    bytes.resize(width, '\0');
    return bytes;
}

// Lays out a whole tag: 3 bytes of marker, three texts of 30, a year of 4, 30 for the comment and
// one for the genre make 128. The texts go in as the bytes they are, so a case chooses its own
// encoding.
std::string id3v1(const std::string& title, const std::string& artist, const std::string& album, const std::string& year,
    const std::string& comment, int track, int genre)
{
    std::string tag = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4);
    // Both forms fill the same 30 bytes. With a track the comment keeps 28, then come a zero byte
    // and the track number; the zero is what tells version 1.1 from a comment that runs to its
    // end.
    tag += track > 0 ? field(comment, 28) + '\0' + char(track) : field(comment, 30);
    return tag + char(genre);
}

TEST(ID3v1Tags, FieldsOfVersionsOneAndOnePointOne)
{
    // The lines are compared whole and in order, so a value that should be left out fails the case
    // as much as a wrong one. Empty fields give no line. Genre 0 is a real genre, Blues, while 200
    // and 255 give none.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"ID3v1.1 with a track", id3v1("Title", "Artist", "Album", "1999", "comment", 7, 17),
            {"Title = Title", "Artist = Artist", "Album = Album", "Year = 1999", "Comment = comment", "Track = 7",
                "Genre = Rock"}},
        {"ID3v1.0: the comment's last bytes are text", id3v1("T", "", "", "", std::string(30, 'c'), 0, 255),
            {"Title = T", "Comment = " + std::string(30, 'c')}},
        {"Latin-1 texts, trailing blanks", id3v1("Caf\xE9  ", "Bj\xF6rk", "", "", "", 0, 255),
            {"Title = Café", "Artist = Björk"}},
        {"UTF-8 texts stay", id3v1("Café", "", "", "2020", "", 0, 0), {"Title = Café", "Year = 2020", "Genre = Blues"}},
        {"a year that is no number", id3v1("", "", "", "abcd", "", 0, 255), {}},
        {"unknown genre number", id3v1("", "", "", "", "", 0, 200), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.bytes.size(), 128u);
        const std::optional<ID3v1Tag> tag = ParseID3v1Tag(reinterpret_cast<const uint8*>(c.bytes.data()), c.bytes.size());
        // A tag without one usable value still parses: the last two cases expect a tag here and an
        // empty list below.
        ASSERT_TRUE(tag);
        MetadataValueList values;
        AddID3v1TagValues(*tag, values);
        EXPECT_EQ(LinesOf(values).lines, c.lines);
    }
    // As long as a real tag, so only the marker can be the reason to refuse it. The next check is
    // the reverse: the marker is right, but 3 bytes are too few.
    const std::string notATag = "TAX" + std::string(125, ' ');
    EXPECT_FALSE(ParseID3v1Tag(reinterpret_cast<const uint8*>(notATag.data()), notATag.size()));
    EXPECT_FALSE(ParseID3v1Tag(reinterpret_cast<const uint8*>("TAG"), 3));
}

// A file with both tags: the ID3v2 frames win, ID3v1 fills in the rest.
TEST(ID3v1Tags, FillInWhatTheID3v2TagLacks)
{
    TempFolder temp;
    const std::string wav = temp / "tone.wav";
    audio_fixtures::SoxTones(wav, 44100, 2, 0.3, {"-b", "16"});
    const std::string only = temp / "only.mp3";
    int status = -1;
    // With no ID3v2 tag in this file, the values below can come only from the ID3v1 tag.
    RunCommand({"lame", "--quiet", "--id3v1-only", "--tt", "Old Title", "--ta", "Old Artist", "--ty", "1987", "--tn", "3",
                   "--tg", "Jazz", "--tc", "Old comment", wav, only},
        &status);
    ASSERT_EQ(status, 0);
    ExtractedValues values = ExtractMetadata(only);
    ASSERT_EQ(values.status, 0);
    EXPECT_EQ(values.Value("Title"), "Old Title");
    EXPECT_EQ(values.Value("Year"), "1987");
    EXPECT_EQ(values.Value("Track"), "3");
    EXPECT_EQ(values.Value("Genre"), "Jazz");
    EXPECT_EQ(values.Value("Comment"), "Old comment");
    EXPECT_EQ(values.Type("Title"), kMetadataTagText);
    EXPECT_EQ(values.Type("Track"), kMetadataTagInteger);

    // The comment frame is there and empty: the comment was cleared, and stays so.
    const std::string both = temp / "both.mp3";
    // The leading zero byte of each frame names its text encoding, Latin-1. The comment frame goes
    // on with the language and the zero that ends an empty description, and no text follows. Its
    // length of 5 is given because a plain literal would end at the first zero.
    const std::string frames = tag_bytes::Frame3("TIT2", std::string(1, '\0') + "New Title")
        + tag_bytes::Frame3("COMM", std::string("\0eng\0", 5));
    // The size counts one byte more than the frames: the zero appended after them as padding.
    std::string bytes = tag_bytes::Header(3, 0, uint32(frames.size() + 1)) + frames + '\0';
    // The whole earlier file follows, so its ID3v1 tag still forms the last 128 bytes, where such
    // a tag has to lie.
    bytes += testing_support::ReadFile(only);
    testing_support::WriteFile(both, bytes);
    values = ExtractMetadata(both);
    ASSERT_EQ(values.status, 0);
    EXPECT_EQ(values.Value("Title"), "New Title");
    EXPECT_EQ(values.Value("Artist"), "Old Artist");
    EXPECT_FALSE(values.Has("Comment"));
    // Both tags hold a title. Counting the names shows that the older one is dropped and not
    // listed a second time.
    int titles = 0;
    for (const std::string& name : values.Names())
        titles += name == "Title";
    EXPECT_EQ(titles, 1);
}

// flac writing to a pipe cannot go back to its header: the total stays 0, and the frames are
// counted instead, for the values and for the waveform.
TEST(StreamedFLAC, LengthAndWaveformComeFromTheFrames)
{
    TempFolder temp;
    const std::string path = temp / "streamed.flac";
    int status = -1;
    // The path is passed as $0, so the shell script needs no quoting of its own for it. Raw sound
    // has no header, which is why flac is told the sample format.
    RunCommand({"sh", "-c",
                   "sox -n -r 44100 -c 2 -b 16 -t raw - synth 1.5 sine 440 | flac -s --force-raw-format --endian=little "
                   "--sign=signed --channels=2 --bps=16 --sample-rate=44100 -c - > \"$0\"",
                   path},
        &status);
    ASSERT_EQ(status, 0);
    // Makes sure the header really lacks the total; with a total there, the checks below would
    // pass without any frame being counted.
    ASSERT_EQ(RunCommand({"metaflac", "--show-total-samples", path}), "0\n");
    const ExtractedValues values = ExtractMetadata(path);
    ASSERT_EQ(values.status, 0);
    // 1.5 seconds at 44100 a second are 66150 frames; a frame holds one sample of each channel, so
    // the two channels do not double it.
    EXPECT_EQ(values.Value("Frames"), "66150");
    EXPECT_EQ(values.Value("Duration"), "1.5");

    void* data = nullptr;
    uint32 size = 0;
    ASSERT_EQ(ExtractAudioContent(path.c_str(), &data, &size, nullptr), 0);
    const WaveformBlock block = WaveformBlock::Take(data, size);
    ASSERT_TRUE(block.Envelope());
    // The walk reaches the last point but one, as for any file whose length is known: sox's
    // sine (at 23102 of 32767) everywhere.
    for (int32 point = 0; point < block.points - 1; ++point)
        ASSERT_NEAR(block.Peak(point, 0), 23102, 300) << point;
}

// The same 16-bit tone is stored as big-endian floats of 32 and of 64 bits, and both must give the
// same envelope. Peaks are on the 16-bit scale: 16384 of 32768 is a float sample of 0.5.
TEST(AIFFCFloat, WaveformOfFloatSound)
{
    TempFolder temp;
    const std::string wav = temp / "tone.wav";
    audio_fixtures::SoxTones(wav, 44100, 1, 1.0, {"-b", "16"});
    for (const char* codec : {"pcm_f32be", "pcm_f64be"}) {
        SCOPED_TRACE(codec);
        const std::string path = temp / (std::string(codec) + ".aifc");
        audio_fixtures::Ffmpeg({"-i", wav, "-c:a", codec, "-f", "aiff", path});
        void* data = nullptr;
        uint32 size = 0;
        ASSERT_EQ(ExtractAudioContent(path.c_str(), &data, &size, nullptr), 0);
        const WaveformBlock block = WaveformBlock::Take(data, size);
        ASSERT_TRUE(block.Envelope());
        ASSERT_EQ(block.channels, 1);
        for (int32 point = 0; point < block.points - 1; ++point)
            ASSERT_NEAR(block.Peak(point, 0), 16384, 600) << point;
    }
}

// A 3 x 2 picture of six distinct pixels under each of the eight orientations: the shown
// picture's rows, as the EXIF standard draws them.
TEST(ExifOrientation, EightOrientations)
{
    const uint8 stored[6] = {1, 2, 3, 4, 5, 6}; // rows 1 2 3 / 4 5 6
    // Orientations 5 to 8 swap the sides, so the shown width is 2. For 6, a quarter turn
    // clockwise, the left column read upwards becomes the first row: 4 1, then 5 2, then 6 3.
    // Numbers outside 1 to 8, here 0 and 9, leave the picture as stored.
    const struct {
        int32 orientation;
        int32 width;
        std::vector<uint8> shown;
    } cases[] = {
        {1, 3, {1, 2, 3, 4, 5, 6}},
        {2, 3, {3, 2, 1, 6, 5, 4}},
        {3, 3, {6, 5, 4, 3, 2, 1}},
        {4, 3, {4, 5, 6, 1, 2, 3}},
        {5, 2, {1, 4, 2, 5, 3, 6}},
        {6, 2, {4, 1, 5, 2, 6, 3}},
        {7, 2, {6, 3, 5, 2, 4, 1}},
        {8, 2, {3, 6, 2, 5, 1, 4}},
        {0, 3, {1, 2, 3, 4, 5, 6}},
        {9, 3, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const OrientedPixels turned = OrientPixels(stored, 3, 2, 1, c.orientation);
        ASSERT_NE(turned.pixels, nullptr);
        EXPECT_EQ(turned.width, c.width);
        EXPECT_EQ(turned.height, 6 / c.width);
        EXPECT_EQ(std::vector<uint8>(turned.pixels.get(), turned.pixels.get() + 6), c.shown);
        EXPECT_EQ(ExifOrientationSwapsSides(c.orientation), c.width == 2);
    }
}

// Photos of each orientation, written by exiftool over the same picture: the thumbnail shows
// the picture as convert -auto-orient does; the size values stay the stored ones.
TEST(ExifOrientation, ThumbnailsAreTurnedAndSizesStayStored)
{
    TempFolder temp;
    const std::string picture = temp / "quarters.png";
    int status = -1;
    // Red at the top left, blue at the bottom right and white elsewhere, in an oblong picture:
    // four arrangements of the quarters times two shapes make all eight orientations
    // distinguishable.
    RunCommand({"convert", "-size", "120x60", "xc:white", "-fill", "red", "-draw", "rectangle 0,0 59,29", "-fill",
                   "blue", "-draw", "rectangle 60,30 119,59", picture},
        &status);
    ASSERT_EQ(status, 0);
    for (int32 orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string photo = temp / ("photo" + std::to_string(orientation) + ".jpg");
        RunCommand({"convert", picture, "-quality", "98", photo}, &status);
        ASSERT_EQ(status, 0);
        RunCommand({"exiftool", "-q", "-overwrite_original", "-n", "-Orientation=" + std::to_string(orientation), photo}, &status);
        ASSERT_EQ(status, 0);
        const ExtractedValues values = ExtractMetadata(photo, ExtractImageMetadata);
        // Still 120 x 60 for orientations 5 to 8, where the thumbnail compared below is 60 x 120.
        EXPECT_EQ(values.Value("Width"), "120");
        EXPECT_EQ(values.Value("Height"), "60");

        const Thumbnail thumbnail = Thumbnail::Extract(ExtractImageContent, photo);
        ASSERT_EQ(thumbnail.status, 0);
        const std::string upright = temp / "upright.ppm";
        // A depth of 8 gives one byte a channel, which the pixel arithmetic below relies on.
        RunCommand({"convert", photo, "-auto-orient", "-depth", "8", upright}, &status);
        ASSERT_EQ(status, 0);
        const std::string ppm = testing_support::ReadFile(upright);
        int32 width = 0, height = 0, maximum = 0, headerLength = 0;
        // %n stores how many characters were read but does not count as a conversion, so success
        // is 3, not 4.
        ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &headerLength), 3);
        ASSERT_EQ(thumbnail.width, width);
        ASSERT_EQ(thumbnail.height, height);
        // The one byte skipped is the whitespace that ends the PPM header; the pixels start right
        // after it.
        const uint8* pixels = reinterpret_cast<const uint8*>(ppm.data()) + headerLength + 1;
        int32 far = 0;
        // Samples every fourth pixel both ways: 30 columns by 15 rows, 450 pixels, for the upright
        // 120 x 60 picture.
        for (int32 y = 2; y < height; y += 4) {
            for (int32 x = 2; x < width; x += 4) {
                const uint8* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 3;
                // Red lies in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so channels 0, 1
                // and 2 are shifted down by 16, 8 and 0.
                const uint32 ours = thumbnail.Pixel(x, y);
                for (int32 channel = 0; channel < 3; ++channel)
                    far += std::abs(int32(ours >> (16 - 8 * channel) & 0xFF) - int32(p[channel])) > 60;
            }
        }
        // Differences up to 60 a channel are tolerated, while a quarter in the wrong place is off
        // by about 255 in at least one: red against white differs that much in green and blue.
        EXPECT_EQ(far, 0);
    }
}

} // namespace
