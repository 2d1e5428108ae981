// Shortening rich text with "...": the longest part that fits, cuts on whole characters
// (never inside a UTF-8 character or an escaped '['), and the markup-aware form that keeps
// every tag and removes only visible characters.
#include <gtest/gtest.h>

#include <string>

#include "RichTextTestSupport.h"

namespace {

// Shortens rich text with WrapToWidth, whose arguments are the width limit, whether to cut at the
// start, and whether to honour markup, then checks the Text() and Width() that result. For plain
// cuts at the end the expected string comes from brute force: characterEnds lists the allowed byte
// positions and expectedKeepingStart measures the candidates with the same font. The other cases
// check properties of the result or fixed strings. SetUp takes the font that every test draws with
// and TearDown releases it.
class RichTextTruncateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFont = SharedFonts()->GetFont("system", 0, 12, 0);
        ASSERT_NE(fFont, nullptr);
    }
    void TearDown() override { fFont->Release(); }

    // Measures its argument as plain text and drops the fraction of a pixel, so brackets of tags
    // would count as visible. The callers pass unmarked text only.
    int32 width(const std::string& text) const { return PlainWidth(text, fFont); }

    // The expected result by trying every cut, longest kept part first (cuts only at the
    // given byte positions).
    std::string expectedKeepingStart(const std::string& text, const std::vector<size_t>& cuts,
        int32 maxWidth) const
    {
        // The condition tests i before lowering it: three cuts give indices 2 and 1. Index 0 is
        // never measured; it is the fallback below, which keeps one character however narrow the
        // limit. The list must therefore not be empty.
        for (size_t i = cuts.size(); i-- > 1;) {
            if (width(text.substr(0, cuts[i])) + width("...") <= maxWidth)
                return text.substr(0, cuts[i]) + "...";
        }
        return text.substr(0, cuts[0]) + "...";
    }

    PFont* fFont = nullptr;
};

// Needs at least one byte of text, and two characters if the result is to hold a cut. For the
// bytes 61 C3 A9 it collects 1 and 3, skips 2, and drops 3 at the end, leaving {1}.
std::vector<size_t> characterEnds(const std::string& text)
{
    std::vector<size_t> ends;
    for (size_t i = 1; i <= text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so a position is a character end when
        // the byte after it is not one of them.
        if (i == text.size() || (uint8(text[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    }
    ends.pop_back(); // the whole text is no cut
    return ends;
}

TEST_F(RichTextTruncateTest, KeepsTheLongestStartThatFitsWithTheEllipsis)
{
    const std::string letters = "abcdefgh";
    // Guards the premise: if the letters fitted in 40 pixels, nothing would be shortened and the
    // comparison would mean nothing.
    ASSERT_GT(width(letters), 40);
    RichText text(letters.c_str(), fFont, 0xFF000000);
    text.WrapToWidth(40, false, false);
    EXPECT_EQ(text.Text(), expectedKeepingStart(letters, characterEnds(letters), 40));
    EXPECT_LE(text.Width(), 40);
}

TEST_F(RichTextTruncateTest, KeepsTheEndWhenAskedFromTheStart)
{
    const std::string letters = "abcdefghijkl";
    RichText text(letters.c_str(), fFont, 0xFF000000);
    text.WrapToWidth(50, true, false);
    const std::string result = text.Text();
    ASSERT_EQ(result.substr(0, 3), "...");
    const std::string tail = result.substr(3);
    EXPECT_EQ(letters.substr(letters.size() - tail.size()), tail);
    EXPECT_LE(text.Width(), 50);
    // One more character would not have fitted.
    EXPECT_GT(width("..." + letters.substr(letters.size() - tail.size() - 1)), 50);
}

TEST_F(RichTextTruncateTest, LeavesTextAloneWhenNothingIsToBeDone)
{
    // A limit of zero or below counts as no limit, not as room for nothing.
    const struct {
        const char* text;
        int32 maxWidth;
    } cases[] = {
        {"abcdefgh", 0},
        {"abcdefgh", -5},
        {"fits", 1000},
        {"", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RichText text(c.text, fFont, 0xFF000000);
        text.WrapToWidth(c.maxWidth, false, false);
        EXPECT_STREQ(text.Text(), c.text);
    }
}

TEST_F(RichTextTruncateTest, NeverCutsInsideAUTF8Character)
{
    // Mixes characters of two, three and four bytes, and the different limits move the cut along
    // them.
    const std::string text = "äöüßéèêñ€𝄞äöüßéèêñ";
    for (int32 maxWidth : {20, 33, 47, 60, 75}) {
        SCOPED_TRACE(maxWidth);
        RichText shortened(text.c_str(), fFont, 0xFF000000);
        shortened.WrapToWidth(maxWidth, false, false);
        EXPECT_EQ(shortened.Text(), expectedKeepingStart(text, characterEnds(text), maxWidth));
        RichText fromStart(text.c_str(), fFont, 0xFF000000);
        fromStart.WrapToWidth(maxWidth, true, false);
        // Skips the three dots; a tail that began with a continuation byte would show a split
        // character.
        const std::string tail = std::string(fromStart.Text()).substr(3);
        EXPECT_TRUE(tail.empty() || (uint8(tail[0]) & 0xC0) != 0x80) << tail;
    }
}

TEST_F(RichTextTruncateTest, MarkupAwareKeepsTagsAndRemovesVisibleCharacters)
{
    RichText text("[b]abcdefghij[/b]klm", fFont, 0xFF000000);
    text.WrapToWidth(60, false, true);
    const std::string result = text.Text();
    EXPECT_EQ(result.substr(0, 3), "[b]");
    // The dots stand inside the bold run, before its closing tag, although the removed characters
    // lie on both sides of that tag.
    EXPECT_NE(result.find("...[/b]"), std::string::npos) << result;
    EXPECT_EQ(result.find("klm"), std::string::npos) << result;
    EXPECT_LE(text.Width(), 60);

    RichText fromStart("[b]abcdefghij[/b]klm", fFont, 0xFF000000);
    fromStart.WrapToWidth(60, true, true);
    const std::string tail = fromStart.Text();
    EXPECT_EQ(tail.substr(0, 6), "[b]...") << tail;
    EXPECT_NE(tail.find("[/b]klm"), std::string::npos) << tail;
    EXPECT_LE(fromStart.Width(), 60);
}

TEST_F(RichTextTruncateTest, MarkupAwareLeavesOneCharacterAtLeast)
{
    RichText text("[b]abcdef[/b]", fFont, 0xFF000000);
    text.WrapToWidth(1, false, true);
    EXPECT_STREQ(text.Text(), "[b]a...[/b]");
    RichText wrapped("[i]ab\ncd[/i]", fFont, 0xFF000000);
    wrapped.WrapToWidth(1, true, true);
    // The line break goes with the removed characters, so only the last letter is left between the
    // tags.
    EXPECT_STREQ(wrapped.Text(), "[i]...d[/i]");
}

TEST_F(RichTextTruncateTest, AnEscapedBracketIsOneCharacter)
{
    const std::string raw = "[[[[[[[[[[[[[[[[[[[[";
    const PString escaped = RichText::Escape(raw.c_str());
    for (bool markupAware : {false, true}) {
        for (bool fromStart : {false, true}) {
            SCOPED_TRACE(testing::Message() << markupAware << fromStart);
            RichText text(escaped, fFont, 0xFF000000);
            text.WrapToWidth(40, fromStart, markupAware);
            std::string result = text.Text();
            const size_t dots = result.find("...");
            ASSERT_NE(dots, std::string::npos);
            // Taking the dots out, at whichever end they stand, leaves just the kept escapes of
            // three bytes each.
            result.erase(dots, 3);
            // Only whole escapes are left, and at least one was removed.
            ASSERT_EQ(result.size() % 3, 0u) << result;
            for (size_t i = 0; i < result.size(); i += 3)
                EXPECT_EQ(result.substr(i, 3), "[[]");
            EXPECT_LT(result.size(), escaped.Length());
            EXPECT_LE(text.Width(), 40);
        }
    }
}

} // namespace
