// Frames made and replaced in a tag: their bytes, where they go, and pictures from files.
#include <gtest/gtest.h>

#include "TagBytes.h"
#include "extract/ID3v2Content.h"
#include "extract/ID3v2Edit.h"
#include "extract/ID3v2Writer.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace tag_bytes;

// Makes frames and sets them in tags, then compares the result byte for byte with frames put
// together by the Frame3 helper. bytesOf runs a frame through the writer, so making and writing
// are tested together. Tags are loaded from memory, edited and turned back into bytes by joining
// their frames in order, which shows a moved or altered neighbour as well as a wrong edit.
// Pictures come from files in a temporary folder and are read back through the parser.
std::string bytesOf(const ID3v2Frame& frame)
{
    std::vector<uint8> out;
    WriteID3v2FrameTo(frame, out);
    return std::string(out.begin(), out.end());
}

TEST(ID3v2Edit, MadeFrames)
{
    struct Case {
        const char* name;
        ID3v2Frame frame;
        std::string bytes;
    };
    // The encoding passed in is a request: the cases show when the frame gets a different one.
    const auto text = [](const char* t, uint8 encoding, const char* id) {
        ID3v2Frame frame;
        MakeID3v2TextFrame(t, encoding, id, frame);
        return frame;
    };
    const auto comment = [](const char* t, uint8 encoding) {
        ID3v2Frame frame;
        MakeID3v2CommentFrame(t, encoding, frame);
        return frame;
    };
    const auto picture = [](const std::string& image, const char* mime) {
        ID3v2Frame frame;
        MakeID3v2PictureFrame(Bytes(image), mime, int64(image.size()), frame);
        return frame;
    };
    // The first content byte is the encoding, 0 for Latin-1 and 1 for UTF-16 with a byte-order
    // mark. The bytes C3 A9 become E9 in Latin-1, but U+6771 has no place there, so it is written
    // as FF FE 71 67 even though 0 was asked for. A request for 3 also ends as UTF-16. Texts
    // holding a NUL are given their length, or the literal would be cut short.
    const Case cases[] = {
        {"ASCII text", text("Abc", 0, "TALB"), Frame3("TALB", std::string("\0Abc", 4))},
        {"Latin-1 text", text("\xC3\xA9", 0, "TPE1"), Frame3("TPE1", std::string("\0\xE9", 2))},
        {"text beyond Latin-1", text("\xE6\x9D\xB1", 0, "TIT2"), Frame3("TIT2", "\x01\xFF\xFE\x71\x67")},
        {"UTF-16 asked for", text("\xC3\xA9", 1, "TIT2"), Frame3("TIT2", std::string("\x01\xFF\xFE\xE9\0", 5))},
        {"UTF-8 asked for, which ID3v2.3 lacks", text("A", 3, "TIT2"), Frame3("TIT2", std::string("\x01\xFF\xFE" "A\0", 5))},
        {"empty text", text("", 0, "TCON"), Frame3("TCON", std::string("\0", 1))},
        {"no text", text(nullptr, 0, "TCON"), Frame3("TCON", std::string("\0", 1))},
        {"comment", comment("X", 0), Frame3("COMM", std::string("\0eng\0X", 6))},
        {"UTF-16 comment", comment("\xE6\x9D\xB1", 0),
            Frame3("COMM", std::string("\x01" "eng\xFF\xFE\0\0\xFF\xFE\x71\x67", 12))},
        {"picture", picture("\x89PNG", "image/png"), Frame3("APIC", std::string("\0image/png\0\x03\0\x89PNG", 17))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytesOf(c.frame), c.bytes) << c.name;
}

TEST(ID3v2Edit, SetFramesReplaceInPlaceOrAppend)
{
    // The title frame carries 0x20 in both flag bytes; after the edit the first is kept and the
    // second is 0.
    const std::string bytes = Tag(3, 0,
        Frame3("TIT2", std::string("\0Old", 4), 0x20, 0x20) + Frame3("TPE1", std::string("\0A", 2))
            + Frame3("COMM", std::string("\0deu\0alt", 8)));
    std::unique_ptr<ID3v2Tag> tag = LoadID3v2TagFromBuffer(Bytes(bytes), int64(bytes.size()));
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(SetID3v2TextFrame("TIT2", "New", 0, tag.get()));
    // The old comment is in "deu" and the new one in "eng", yet it is replaced in its place, not
    // added as a second comment.
    EXPECT_TRUE(SetID3v2TextFrame("COMM", "neu", 0, tag.get()));
    // The tag has no composer frame, so this one goes to the end.
    EXPECT_TRUE(SetID3v2TextFrame("TCOM", "Bach", 0, tag.get()));
    // A picture frame's name, a name of three letters and a null tag are all refused, and the
    // comparison below shows that the tag was left alone.
    EXPECT_FALSE(SetID3v2TextFrame("APIC", "x", 0, tag.get()));
    EXPECT_FALSE(SetID3v2TextFrame("TIT", "x", 0, tag.get()));
    EXPECT_FALSE(SetID3v2TextFrame("TIT2", "x", 0, nullptr));
    std::string frames;
    for (const ID3v2Frame& frame : tag->frames)
        frames += bytesOf(frame);
    EXPECT_EQ(frames,
        Frame3("TIT2", std::string("\0New", 4), 0x20, 0) + Frame3("TPE1", std::string("\0A", 2))
            + Frame3("COMM", std::string("\0eng\0neu", 8)) + Frame3("TCOM", std::string("\0Bach", 5)));
    // The computed size has to agree with the bytes the writer puts out for the same frames.
    EXPECT_EQ(ID3v2FramesSize(*tag), int64(frames.size()));
}

// The user's comment is the first comment without a description, in any language; the
// comments other programs keep their data in stay as they are.
TEST(ID3v2Edit, TheCommentIsTheOneWithoutADescription)
{
    // The description stands between the language and the next NUL, here "iTunSMPB"; it is what
    // marks the comment as another program's.
    const std::string smpb = Frame3("COMM", std::string("\0engiTunSMPB\0 00000000 00000210", 30));
    const std::string norm = Frame3("COMM", std::string("\0engiTunNORM\0 00000250", 22));
    // The length of 20 takes in the literal's own closing NUL, which must not show up in the
    // comment as read.
    const std::string user = Frame3("COMM", std::string("\0deu\0mein Kommentar", 20));
    // In UTF-16 an empty description still takes four bytes, a byte-order mark and a two-byte NUL,
    // so it has to be recognised by its text and not by its length.
    const std::string utf16User = Frame3("COMM", std::string("\x01" "eng\xFF\xFE\0\0\xFF\xFEo\0k\0", 14));
    // The content ends right after the language, without even the NUL of a description. It still
    // counts as the user's comment, reads as empty text and is replaced by an edit.
    const std::string bare = Frame3("COMM", std::string("\0eng", 4));
    struct Case {
        const char* name;
        std::string frames;
        std::string comment;     // as read; "<none>" without one
        std::string afterEdit;   // the frames after the comment is set to "neu"
    };
    const std::string written = Frame3("COMM", std::string("\0eng\0neu", 8));
    const Case cases[] = {
        {"after iTunes' comments", smpb + norm + user, "mein Kommentar", smpb + norm + written},
        {"before them", user + smpb, "mein Kommentar", written + smpb},
        {"UTF-16, its empty description with a byte-order mark", smpb + utf16User, "ok", smpb + written},
        {"a comment without text", bare + smpb, "", written + smpb},
        {"only described comments", smpb + norm, "<none>", smpb + norm + written},
        {"none", Frame3("TIT2", std::string("\0T", 2)), "<none>", Frame3("TIT2", std::string("\0T", 2)) + written},
    };
    for (const Case& c : cases) {
        const std::string bytes = Tag(3, 0, c.frames);
        std::unique_ptr<ID3v2Tag> tag = LoadID3v2TagFromBuffer(Bytes(bytes), int64(bytes.size()));
        ASSERT_NE(tag, nullptr) << c.name;
        // The comment is read before the edit below replaces it, so one tag serves both checks.
        const std::optional<ID3v2CommentContent> comment = ParseID3v2CommentFrame(ID3v2CommentFrame(tag.get()));
        EXPECT_EQ(comment ? comment->Comment() : "<none>", c.comment) << c.name;
        EXPECT_TRUE(SetID3v2TextFrame("COMM", "neu", 0, tag.get()));
        std::string frames;
        for (const ID3v2Frame& frame : tag->frames)
            frames += bytesOf(frame);
        // Comparing all frames shows that the described comments kept their bytes and their order.
        EXPECT_EQ(frames, c.afterEdit) << c.name;
    }
}

TEST(ID3v2Edit, PicturesFromFiles)
{
    testing_support::TempFolder folder;
    // Only a name that ends in lower-case ".png" gives PNG, and everything else falls back to
    // JPEG. A ".png" in the folder's name or before the last extension does not count.
    const std::pair<const char*, const char*> types[] = {
        {"cover.png", "image/png"}, {"cover.jpg", "image/jpeg"}, {"cover.PNG", "image/jpeg"},
        {"cover", "image/jpeg"}, {"cover.png.jpg", "image/jpeg"}, {"some.png/cover", "image/jpeg"},
    };
    for (const auto& [name, mime] : types)
        EXPECT_STREQ(PictureMimeType(name), mime) << name;

    ID3v2Tag tag;
    // The image is 8 + 3000 = 3008 bytes long and contains line breaks, so a read that stops early
    // or translates text would show.
    const std::string image = "\x89PNG\r\n\x1A\n" + std::string(3000, '\x01');
    testing_support::WriteFile(folder / "cover.png", image);
    ASSERT_TRUE(SetID3v2PictureFromFile((folder / "cover.png").c_str(), &tag));
    std::optional<ID3v2PictureContent> picture = ParseID3v2PictureFrame(ID3v2PictureFrame(&tag));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->mimeType, "image/png");
    EXPECT_EQ(picture->pictureType, 3);
    EXPECT_EQ(std::string(picture->picture.begin(), picture->picture.end()), image);

    // A missing file and a folder both fail before the tag is touched: the earlier picture is
    // still there with its full size, and no second frame was added.
    EXPECT_FALSE(SetID3v2PictureFromFile((folder / "missing.jpg").c_str(), &tag));
    EXPECT_FALSE(SetID3v2PictureFromFile(folder.Path().c_str(), &tag));
    picture = ParseID3v2PictureFrame(ID3v2PictureFrame(&tag));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->PictureSize(), int32(image.size()));
    EXPECT_EQ(tag.frames.Count(), 1);
}

TEST(ID3v2Edit, WrittenHeader)
{
    ID3v2Header header;
    // An ID3v2 header stores the size with seven bits to a byte, so a value above 127 is needed to
    // test the split: 2348 is 18 * 128 + 44.
    header.tagSize = 2048 + 300;
    std::vector<uint8> out;
    WriteID3v2HeaderTo(header, out);
    EXPECT_EQ(std::string(out.begin(), out.end()), Header(3, 0, 2048 + 300));
}

} // namespace
