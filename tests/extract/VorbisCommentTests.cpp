// Vorbis comments as values: FLAC files tagged by flac and metaflac (with a cue sheet), Ogg
// files tagged by oggenc, and comment blocks made with libFLAC's own functions.
#include "extract/FLACMetadata.h"

#include <gtest/gtest.h>

#include <FLAC/metadata.h>

#include <cstring>

#include "extract/MetadataValueList.h"
#include "extract/VorbisCommentMetadata.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/support/TempFolder.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

// An ASSERT macro only returns from the function it stands in, so a tool that fails marks the test
// as failed but the calling test goes on to its next line. The macro also needs a function that
// returns void, which is why the status is checked here and not handed back.
void run(const std::vector<std::string>& arguments)
{
    int status = 0;
    RunCommand(arguments, &status);
    ASSERT_EQ(status, 0) << arguments[0] << " failed; scripts/install-deps installs it";
}

// The values after the four stream values and before "Format" and "Duration".
std::vector<std::string> blockLines(const std::string& path)
{
    // This function returns a value, so it can't use the ASSERT macros: it notes the failure with
    // EXPECT and then leaves by hand. With fewer than six lines the range from begin() + 4 to
    // end() - 2 would run backwards. Exactly six lines give an empty result, so callers check for
    // that.
    const ExtractedValues values = ExtractMetadata(path);
    EXPECT_EQ(values.status, 0) << path;
    EXPECT_GE(values.lines.size(), 6u) << path;
    if (values.lines.size() < 6)
        return {};
    return std::vector<std::string>(values.lines.begin() + 4, values.lines.end() - 2);
}

// Puts "-T" before each comment, as flac expects: {"A=1", "B=2"} becomes -T A=1 -T B=2. The order
// is kept, and the expected values depend on it.
std::vector<std::string> tagArguments(const std::vector<std::string>& comments)
{
    std::vector<std::string> arguments;
    for (const std::string& comment : comments)
        arguments.insert(arguments.end(), {"-T", comment});
    return arguments;
}

TEST(VorbisComments, FLACCommentRules)
{
    TempFolder temp;
    const std::string wav = temp / "tone.wav";
    audio_fixtures::SoxTones(wav, 44100, 2, 0.2, {"-b", "16"});
    // ALBUM_ARTIST and ALBUMARTIST differ in the result only by a capital. ARTISTS alone comes out
    // as Artist after the title, though it was written first; it is dropped when ARTIST follows it
    // and kept when ARTIST precedes it. The upper-case picture comments give no value, while
    // lower-case coverart is kept as text. A date also gives a year, "08" is read as decimal 8 and
    // "3/12" as 3, and only the first '=' separates name from value, so MY_own_TAG has the value
    // "v=w".
    const struct {
        std::vector<std::string> comments;
        std::vector<std::string> values;
    } cases[] = {
        {{"ALBUM_ARTIST=X", "ALBUMARTIST=X", "TRACKNUMBER=7", "DATE=1999-05-01"},
            {"Album Artist = X", "Album artist = X", "Track = 7", "Date = 1999-05-01", "Year = 1999"}},
        {{"ARTISTS=A; B", "TITLE=Song"}, {"Title = Song", "Artist = A; B"}},
        {{"ARTISTS=A; B", "ARTIST=C"}, {"Artist = C"}},
        {{"ARTIST=C", "ARTISTS=A; B"}, {"Artist = C", "Artist = A; B"}},
        {{"COVERART=abc", "COVERARTMIME=image/png", "METADATA_BLOCK_PICTURE=xyz", "coverart=kept"}, {"Coverart = kept"}},
        {{"TRACKNUMBER=08", "tracknumber=3/12", "DATE=2001", "date=20", "MY_own_TAG=v=w"},
            {"Track = 8", "Track = 3", "Date = 2001", "Year = 2001", "Date = 20", "Year = 20", "My Own Tag = v=w"}},
    };
    for (const auto& c : cases) {
        const std::string flac = temp / "tagged.flac";
        // Every round writes the same output name, and flac refuses to replace an existing file
        // without -f.
        std::vector<std::string> arguments = {"flac", "-s", "-f", "--no-seektable", "--no-padding"};
        const std::vector<std::string> tags = tagArguments(c.comments);
        arguments.insert(arguments.end(), tags.begin(), tags.end());
        arguments.insert(arguments.end(), {wav, "-o", flac});
        run(arguments);
        const std::vector<std::string> lines = blockLines(flac);
        // blockLines returns nothing when the extraction failed; lines[0] and begin() + 1 need at
        // least one element.
        ASSERT_FALSE(lines.empty());
        // Only the start is compared, because the rest of the vendor text depends on the installed
        // libFLAC.
        EXPECT_TRUE(lines[0].starts_with("Vendor = reference libFLAC")) << lines[0];
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.values) << c.comments[0];
    }
}

TEST(VorbisComments, FLACCueSheetImportedByMetaflac)
{
    TempFolder temp;
    const std::string wav = temp / "tone.wav";
    // 44100 Hz, 16 bit stereo is the audio CD format, which goes with the expected "IsCD = 1". One
    // second is long enough for both tracks of the cue sheet.
    audio_fixtures::SoxTones(wav, 44100, 2, 1, {"-b", "16"});
    const std::string flac = temp / "cd.flac";
    run({"flac", "-s", "-f", "--no-seektable", "--no-padding", wav, "-o", flac});
    const std::string cue = temp / "cd.cue";
    // Index times are minutes, seconds and CD frames of 1/75 second. The second track therefore
    // starts at 30/75 = 0.4 s, which is sample 17640, inside the tone.
    testing_support::WriteFile(cue, "CATALOG 1234567890123\nFILE \"tone.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                    "  TRACK 02 AUDIO\n    INDEX 01 00:00:30\n");
    run({"metaflac", "--import-cuesheet-from=" + cue, flac});
    const std::vector<std::string> lines = blockLines(flac);
    // The vendor line and the three cue sheet values. The size must be right before begin() + 1 is
    // used below.
    ASSERT_EQ(lines.size(), 4u);
    // Two tracks and the lead-out.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
        (std::vector<std::string>{"Catalog = 1234567890123", "IsCD = 1", "Tracks = 3"}));
}

// Comments that the taggers refuse to write: no '=' at all, an empty comment, names with
// bytes beyond ASCII (which separate words when names are capitalized).
TEST(VorbisComments, CommentsWithoutEqualsSignGiveTheirTextAsNameAndValue)
{
    // libFLAC's own functions refuse such comments: the block is laid out by hand.
    std::string texts[] = {"noequals", "", "TRACKNUMBER", "ÄRTIST=Ünïcode"};
    // The entries hold a length and a pointer into the strings above, not copies, so texts and
    // vendor must outlive the block.
    FLAC__StreamMetadata_VorbisComment_Entry entries[4];
    for (int i = 0; i < 4; ++i)
        entries[i] = {FLAC__uint32(texts[i].size()), reinterpret_cast<FLAC__byte*>(texts[i].data())};
    std::string vendor = "vendor";
    FLAC__StreamMetadata block = {};
    block.type = FLAC__METADATA_TYPE_VORBIS_COMMENT;
    block.data.vorbis_comment.vendor_string = {FLAC__uint32(vendor.size()), reinterpret_cast<FLAC__byte*>(vendor.data())};
    block.data.vorbis_comment.num_comments = 4;
    block.data.vorbis_comment.comments = entries;
    MetadataValueList flacValues;
    OnFLACMetadata(flacValues, &block);
    // "TRACKNUMBER" has itself as its value, and a text that doesn't start with a digit gives
    // track 0. In the last name the two bytes of the first letter end a word, so the R after them
    // is a capital again.
    EXPECT_EQ(LinesOf(flacValues).lines,
        (std::vector<std::string>{"Vendor = vendor", "Noequals = noequals", " = ", "Track = 0", "ÄRtist = Ünïcode"}));

    // Arrays instead of literals, since the function takes pointers to writable characters.
    char noEquals[] = "noequals";
    char empty[] = "";
    char isrcLower[] = "isrc=XY";
    char isrc[] = "ISRC=XY";
    char track[] = "TRACKNUMBER=08";
    char* comments[] = {noEquals, empty, isrcLower, isrc, track};
    MetadataValueList oggValues;
    AddOggCommentValues(comments, 5, oggValues);
    // Unlike the FLAC rules, an upper-case ISRC keeps its name here, while lower-case isrc gets
    // only a first capital.
    EXPECT_EQ(LinesOf(oggValues).lines,
        (std::vector<std::string>{"Noequals = noequals", " = ", "Isrc = XY", "ISRC = XY", "Track = 8"}));
}

TEST(VorbisComments, OggCommentRules)
{
    TempFolder temp;
    const std::string wav = temp / "tone.wav";
    audio_fixtures::SoxTones(wav, 44100, 2, 0.2, {"-b", "16"});
    const std::string ogg = temp / "tagged.ogg";
    run({"oggenc", "-Q", "-c", "isrc=XY", "-c", "ISRC=XY", "-c", "TRACKNUMBER=08", "-c", "tracknumber=3/12", "-c",
        "ALBUMARTIST=Z", "-c", "ALBUM_ARTIST=W", "-c", "DATE=2001", wav, "-o", ogg});
    const ExtractedValues values = ExtractMetadata(ogg);
    ASSERT_EQ(values.status, 0);
    // Ogg files list "Format" right after the four stream values and the comments after it, so
    // blockLines doesn't fit. Six lines make index 5 valid and begin() + 6 at most the end.
    ASSERT_GE(values.lines.size(), 6u);
    EXPECT_EQ(values.Names()[4], "Format");
    EXPECT_TRUE(values.lines[5].starts_with("Vendor = Xiph.Org libVorbis")) << values.lines[5];
    // Names keep their underscore and get one capital, so ALBUM_ARTIST gives "Album_artist" where
    // the FLAC rules give "Album Artist".
    EXPECT_EQ(std::vector<std::string>(values.lines.begin() + 6, values.lines.end()),
        (std::vector<std::string>{"Isrc = XY", "ISRC = XY", "Track = 8", "Track = 3", "Albumartist = Z", "Album_artist = W",
            "Date = 2001", "Year = 2001"}));
    // The printed lines look the same for numbers and texts, so the types are checked apart from
    // them.
    EXPECT_EQ(values.Type("Track"), kMetadataInteger);
    EXPECT_EQ(values.Type("Year"), kMetadataInteger);
    EXPECT_EQ(values.Type("Isrc"), kMetadataText);
}

} // namespace
